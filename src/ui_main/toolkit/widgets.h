#pragma once
// Drawing helpers shared by the panels: coloured and sized text, filled buttons, framed groups
// and fixed-size cells. Thin wrappers over the toolkit; no state of the program.

#include <string_view>

#include <imgui.h>

#include "ui_main/toolkit/colors.h"

namespace omra::ui {

// The font if it is installed, else the current one (tests may run with the default font).
ImFont* font_or_current(ImFont* font);

void text(std::string_view s, colour::Rgba colour, ImFont* font = nullptr);
void strong_text(std::string_view s, colour::Rgba colour);
// Wrapped at the available width.
void wrapped_text(std::string_view s, colour::Rgba colour, ImFont* font = nullptr);

// Left column of a form grid: the label in the form colour, then the cursor at the field column.
void form_label(std::string_view label, float column);

// A button filled with `fill`; true when clicked.
bool filled_button(const char* label, colour::Rgba fill);

// `s` in a cell of the given size, centred or from the left edge, vertically centred. A text
// wider than the cell is cut to it, ending in "…", and shown whole as a tooltip on hover.
void cell_text(std::string_view s, colour::Rgba colour, ImVec2 size, bool centred,
               ImFont* font = nullptr);

// A rounded box of the given size with `s` painted 4 points from its left edge, centred
// vertically, in `font` at its size.
void value_box(std::string_view s, ImVec2 size, colour::Rgba fill, float rounding, colour::Rgba ink,
               ImFont* font);

struct FrameStyle {
  float margin = 8;
  colour::Rgba fill = 0;  // 0 = none
  float rounding = 0;
  float outline_width = 0;  // 0 = none
  colour::Rgba outline = 0;
  float min_inner_width = 0;
};

// A group with a background drawn behind its content once the content's size is known.
// Frames nest; every begin_frame needs its end_frame.
void begin_frame(const FrameStyle& style);
void end_frame();

// Vertical space of `h` points.
void space(float h);

}  // namespace omra::ui
