#pragma once
// Drawing pieces shared by the settings editors: the card frame, the fixed row layout (label
// box, editor box, hint box), coloured check boxes and a row that wraps when full.

#include <functional>
#include <string_view>

#include <imgui.h>

#include "toolkit/colors.h"

namespace omra::settings_ui {

inline constexpr colour::Rgba kCardText = colour::kCardText;
inline constexpr colour::Rgba kCardHint = colour::kHint;
inline constexpr colour::Rgba kCardFill = colour::kCardFill;
inline constexpr colour::Rgba kSaveGreen = colour::kSendGreen;

// A card of the body: margin 10, light fill, corners 6, as wide as the body allows (at least
// 200). Every begin_card needs its end_card.
void begin_card();
void end_card();
// Bold dark heading and 4 points of space.
void card_heading(std::string_view heading);

void bold_dark_text(std::string_view s);

// Label in a box of the given size (centred or from the left), then the next item follows on
// the same line.
void label_box(std::string_view s, colour::Rgba colour, float width, bool centred);
// The editor drawn from the current position, then the cursor moved to `width` past the
// start of the box, on the same line.
void editor_box(float width, const std::function<void()>& editor);
// The hint in an area 20 high, as wide as the rest of the row allows within 140 to 430.
void hint_box(std::string_view hint);

inline constexpr float kLabelWidth = 170;
inline constexpr float kEditorWidth = 250;
// Where every editor of a row ends, past the start of its box: fields, combo boxes, and number
// fields with their unit, so the editors of a card end on one right edge.
inline constexpr float kFieldWidth = 230;

// One row of the fixed shape: label box 170 x 20, its label from the left edge as every label
// of a card, editor box 250 x 20, hint when not empty.
void settings_row(std::string_view label, const std::function<void()>& editor,
                  std::string_view hint);

// A button on a card, its caption in the card's dark text so it reads on the light fill; true
// when clicked.
bool card_button(const char* label);

// A check box whose caption is drawn in `colour`; true when it changed.
bool colour_checkbox(const char* label, bool* value, colour::Rgba colour);

// Puts the next item of `width` on the current line when it still fits, else on a new one.
class WrapRow {
 public:
  void next(float width);

 private:
  bool first_ = true;
};

}  // namespace omra::settings_ui
