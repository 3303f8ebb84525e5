#pragma once
// Where a window over the main window goes (the settings and registration windows): its first
// size centred in the main window when it is first shown, and every frame kept inside the main
// window's client area, shrunk where that is smaller, so its buttons and close button are
// always in reach.

#include <imgui.h>

namespace omra::ui {

struct WindowRect {
  ImVec2 pos;
  ImVec2 size;
};

// `r` shrunk to at most `area` and then moved as little as needed to lie inside the area at
// (0, 0).
WindowRect fit_inside(const WindowRect& r, ImVec2 area);

// Sets the next window's place and size for the window of that title: `first_size` centred on
// first use, later a correction only when the window does not lie inside.
void place_inside_main_window(const char* title, ImVec2 first_size);

}  // namespace omra::ui
