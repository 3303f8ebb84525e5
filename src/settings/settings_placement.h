#pragma once
// Where the settings window goes: 980 x 620 in the middle of the main window when it is first
// shown, and every frame kept inside the main window's client area, shrunk where that is
// smaller, so its footer and close button are always in reach.

#include <imgui.h>

namespace omra {

inline constexpr float kSettingsWindowWidth = 980;
inline constexpr float kSettingsWindowHeight = 620;

struct WindowRect {
  ImVec2 pos;
  ImVec2 size;
};

// `r` shrunk to at most `area` and then moved as little as needed to lie inside the area at
// (0, 0).
WindowRect fit_inside(const WindowRect& r, ImVec2 area);

// Sets the next window's place and size for the window of that title: the first size centred
// on first use, later a correction only when the window does not lie inside.
void place_settings_window(const char* title);

}  // namespace omra
