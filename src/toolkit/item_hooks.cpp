/*
 * Connects the toolkit's item hooks to an ItemHooks set kept in the context's TestEngine pointer.
 * set_item_hooks installs or removes the set. Each hook calls its callback only when both the set
 * and that callback exist.
 */
#include "toolkit/item_hooks.h"

#include <cstdarg>

namespace omra {

void set_item_hooks(ImGuiContext* ctx, ItemHooks* hooks) {
  ctx->TestEngine = hooks;
  // Reporting is on only while a set is installed.
  ctx->TestEngineHookItems = hooks != nullptr;
}

}  // namespace omra

// The toolkit's hook entry points (see IMGUI_ENABLE_TEST_ENGINE in cmake/imgui.cmake).
void ImGuiTestEngineHook_ItemAdd(ImGuiContext* ctx, const ImRect& bb, ImGuiID id) {
  auto* hooks = static_cast<omra::ItemHooks*>(ctx->TestEngine);
  if (hooks != nullptr && hooks->added) hooks->added(id, bb);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* ctx, ImGuiID id, const char* label,
                                  ImGuiItemStatusFlags flags) {
  auto* hooks = static_cast<omra::ItemHooks*>(ctx->TestEngine);
  if (hooks != nullptr && hooks->info) hooks->info(id, label, flags);
}

// Logging and debug-label lookup do nothing.
void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) {
  return nullptr;
}
