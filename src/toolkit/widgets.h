#pragma once
// Drawing helpers shared by the panels: coloured and sized text, filled buttons, framed groups
// and fixed-size cells. Thin wrappers over the toolkit; no state of the program.
//
// Every cell of a fixed width keeps its text inside itself the same way: a text too wide for
// it ends with "…" at its edge and shows whole on hover (fitted_text); a figure is never cut
// but written shorter (figure_box).

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <imgui.h>

#include "toolkit/colors.h"

namespace omra::ui {

// The font if it is installed, else the current one (tests may run with the default font).
ImFont* font_or_current(ImFont* font);

void text(std::string_view s, colour::Rgba colour, ImFont* font = nullptr);
void strong_text(std::string_view s, colour::Rgba colour);
// Wrapped at the available width.
void wrapped_text(std::string_view s, colour::Rgba colour, ImFont* font = nullptr);

// After the last line of a list that keeps to its end: room for what the line's glyphs in
// `font` hang below its height (descenders, dots below, emoji) and the spacing under that, or
// the line's lowest rows are cut off at the end.
void room_below_last_line(std::string_view line, ImFont* font);

// Left column of a form grid: the label in the form colour, then the cursor at the field column.
void form_label(std::string_view label, float column);

// A button filled with `fill`; true when clicked.
bool filled_button(const char* label, colour::Rgba fill);

// `s` painted in the current font with its top left at `pos`, cut so that it ends with "…" by
// `right` when it is wider. True when it was cut: the caller then shows it on hover.
bool fitted_text(std::string_view s, ImVec2 pos, float right, colour::Rgba colour);

// `s` as a tooltip while the last item is hovered, wrapped within the window.
void text_on_hover(std::string_view s);

// `s` in a cell of the given size, centred or from the left edge, vertically centred. A text
// wider than the cell is cut to it, ending in "…", and shown whole as a tooltip on hover.
void cell_text(std::string_view s, colour::Rgba colour, ImVec2 size, bool centred,
               ImFont* font = nullptr);

// A selectable cell of the given size showing `s` from its left edge in `colour` and `font`,
// cut with "…" when wider; true when clicked. Its hover shows `hover`, or when that is empty
// the whole text when it was cut. The item keeps `s` as its label.
bool selectable_cell(std::string_view s, bool selected, ImVec2 size, colour::Rgba colour,
                     ImFont* font = nullptr, std::string_view hover = {});

// A rounded box of the given size with `s` painted 4 points from its left edge, centred
// vertically, in `font` at its size; a text too long for the box ends with "…" and shows whole
// on hover.
void value_box(std::string_view s, ImVec2 size, colour::Rgba fill, float rounding, colour::Rgba ink,
               ImFont* font);

// The same box for a figure, which is never cut into another number: when `exact` does not
// fit, the first of the `shorter` forms that fits is painted (the last one, ending with "…",
// when none does) and the exact figure shows on hover.
void figure_box(std::string_view exact, std::span<const std::string> shorter, ImVec2 size,
                colour::Rgba fill, float rounding, colour::Rgba ink, ImFont* font);

// A combo box `width` wide showing `shown`, after what `lead` draws at the box's left (a
// portrait, at most the box's height); a shown text too long for the box ends with "…" and
// shows whole on hover. `options` fills the open list.
void combo_box(const char* id, std::string_view shown, float width,
               const std::function<void()>& options, const std::function<void()>& lead = {});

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

// Esc closes the open combo list or pop-up on top, so the next click is not spent closing it.
// Call before the frame's widgets.
void close_popup_on_escape();

// Vertical space of `h` points.
void space(float h);

}  // namespace omra::ui
