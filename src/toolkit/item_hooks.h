#pragma once
// The toolkit reports every item it lays out (its id and rectangle, then its label) to these
// hooks while ImGuiContext::TestEngineHookItems is set. The program never sets it; headless
// tests do, to find a widget by its label and click it.

#include <functional>

#include <imgui.h>
#include <imgui_internal.h>

namespace omra {

struct ItemHooks {
  std::function<void(ImGuiID id, const ImRect& rect)> added;
  std::function<void(ImGuiID id, const char* label, ImGuiItemStatusFlags flags)> info;
};

// Installs the hooks of a context (nullptr removes them); they must outlive their use.
void set_item_hooks(ImGuiContext* ctx, ItemHooks* hooks);

}  // namespace omra
