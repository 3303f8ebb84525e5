/*
 * Keeps windows inside the display. fit_inside shrinks a rectangle and then moves it, and
 * place_inside_main_window uses it to centre a new window or pull an existing one back in.
 */
#include "toolkit/window_placement.h"

#include <imgui_internal.h>

#include <algorithm>

namespace omra::ui {

WindowRect fit_inside(const WindowRect& r, ImVec2 area) {
  WindowRect out;
  out.size = ImVec2(std::min(r.size.x, area.x), std::min(r.size.y, area.y));
  // Shrinking first keeps area minus size at 0 or more, so the bounds passed to clamp stay
  // ordered. For example, an area 800 wide and a window 300 wide at x 600 give x 500.
  out.pos = ImVec2(std::clamp(r.pos.x, 0.0f, area.x - out.size.x),
                   std::clamp(r.pos.y, 0.0f, area.y - out.size.y));
  return out;
}

void place_inside_main_window(const char* title, ImVec2 first_size) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const ImGuiWindow* window = ImGui::FindWindowByName(title);
  if (window == nullptr) {
    const ImVec2 centred((display.x - first_size.x) / 2, (display.y - first_size.y) / 2);
    const WindowRect first = fit_inside({centred, first_size}, display);
    ImGui::SetNextWindowPos(first.pos, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(first.size, ImGuiCond_FirstUseEver);
    return;
  }
  // The main window may have shrunk, or the user dragged the window past its edge.
  const WindowRect now{window->Pos, window->SizeFull};
  const WindowRect fitted = fit_inside(now, display);
  // Only what changed is set, so a window that lies inside the area stays free to move and resize.
  if (fitted.size.x != now.size.x || fitted.size.y != now.size.y)
    ImGui::SetNextWindowSize(fitted.size);
  if (fitted.pos.x != now.pos.x || fitted.pos.y != now.pos.y) ImGui::SetNextWindowPos(fitted.pos);
}

}  // namespace omra::ui
