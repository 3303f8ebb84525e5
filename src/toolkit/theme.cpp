/*
 * Starts from the toolkit's dark colours and makes window and pop-up backgrounds fully opaque.
 */
#include "toolkit/theme.h"

#include <imgui.h>

namespace omra::ui {

void apply_theme() {
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.Colors[ImGuiCol_WindowBg].w = 1.0f;
  style.Colors[ImGuiCol_PopupBg].w = 1.0f;
}

}  // namespace omra::ui
