/*
 * Draws the card frame and the fixed label, editor and hint row used by the settings editors.
 * begin_card opens a frame, then pushes a wrap position, 17 colours and two style vars. end_card
 * pops them in reverse, so each begin_card needs an end_card in the same frame with balanced
 * pushes between them. settings_row pads each part to a fixed width so rows line up, and WrapRow
 * keeps items on the current line while they fit.
 */
#include "settings/settings_widgets.h"

#include <algorithm>
#include <iterator>

#include "toolkit/fonts.h"
#include "toolkit/widgets.h"

namespace omra::settings_ui {

namespace {

// The toolkit's dark theme fills its widgets with a translucent grey-blue and writes white on
// them, which over the light card reads at 3:1 and less; on a card they are light, with the
// card's dark text.
struct CardColour {
  ImGuiCol_ slot;
  colour::Rgba value;
};
// end_card pops as many colours as this array holds, so adding a row keeps pushes and pops
// balanced.
constexpr CardColour kCardColours[] = {
    {ImGuiCol_Text, colour::kCardText},
    {ImGuiCol_TextDisabled, colour::kHint},
    {ImGuiCol_FrameBg, colour::kCardField},
    {ImGuiCol_FrameBgHovered, colour::kCardFieldHovered},
    {ImGuiCol_FrameBgActive, colour::kCardFieldActive},
    {ImGuiCol_Button, colour::kCardButton},
    {ImGuiCol_ButtonHovered, colour::kCardButtonHovered},
    {ImGuiCol_ButtonActive, colour::kCardButtonActive},
    {ImGuiCol_Header, colour::kCardButton},
    {ImGuiCol_HeaderHovered, colour::kCardButtonHovered},
    {ImGuiCol_HeaderActive, colour::kCardButtonActive},
    {ImGuiCol_PopupBg, colour::kCardList},
    {ImGuiCol_Border, colour::kCardFieldBorder},
    {ImGuiCol_CheckMark, colour::kCardText},
    {ImGuiCol_SliderGrab, colour::kCardGrab},
    {ImGuiCol_SliderGrabActive, colour::kCardGrab},
    {ImGuiCol_TextSelectedBg, colour::kCardSelection},
};

}  // namespace

void begin_card() {
  // 20 is kept back from the available width, with a floor of 200; in a 150-wide region the card
  // is still 200 wide.
  const float width = std::max(ImGui::GetContentRegionAvail().x - 20.0f, 200.0f);
  ui::FrameStyle style;
  style.margin = 10;
  style.fill = kCardFill;
  style.rounding = 6;
  style.min_inner_width = width;
  ui::begin_frame(style);
  // Text wraps at the card's inner width measured from the current cursor.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  for (const CardColour& c : kCardColours) ImGui::PushStyleColor(c.slot, c.value);
  // A white field on the light card needs its outline to be seen.
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0f);
}

void end_card() {
  // Pops the two style vars pushed last in begin_card, then the colours, wrap position and frame,
  // reversing the push order.
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(static_cast<int>(std::size(kCardColours)));
  ImGui::PopTextWrapPos();
  ui::end_frame();
}

void card_heading(std::string_view heading) {
  bold_dark_text(heading);
  ui::space(4);
}

void bold_dark_text(std::string_view s) {
  ui::text(s, kCardText, ui_fonts().strong);
}

void label_box(std::string_view s, colour::Rgba colour, float width, bool centred) {
  ui::cell_text(s, colour, ImVec2(width, 20), centred);
  ImGui::SameLine();
}

void editor_box(float width, const std::function<void()>& editor) {
  const ImVec2 start = ImGui::GetCursorScreenPos();
  ImGui::BeginGroup();
  editor();
  ImGui::EndGroup();
  // The editor's used width runs from the box start to the group's right edge. An editor 230 wide
  // gets a 20-wide spacer in a 250 box; a wider one gets none and pushes the hint right.
  const float used = ImGui::GetItemRectMax().x - start.x;
  // No spacing, so the spacer sits directly after the editor.
  ImGui::SameLine(0, 0);
  if (used < width) ImGui::Dummy(ImVec2(width - used, 20));
  ImGui::SameLine();
}

void hint_box(std::string_view hint) {
  // Available 600 gives 430; available 100 still gives 140.
  const float width = std::clamp(ImGui::GetContentRegionAvail().x, 140.0f, 430.0f);
  ui::cell_text(hint, kCardHint, ImVec2(width, 20), false);
}

void settings_row(std::string_view label, const std::function<void()>& editor,
                  std::string_view hint) {
  label_box(label, kCardText, kLabelWidth, false);
  editor_box(kEditorWidth, editor);
  if (!hint.empty()) {
    hint_box(hint);
  } else {
    // With no hint, NewLine ends the line that editor_box left open with SameLine.
    ImGui::NewLine();
  }
}

bool card_button(const char* label) {
  ImGui::PushStyleColor(ImGuiCol_Text, kCardText);
  const bool clicked = ImGui::Button(label);
  ImGui::PopStyleColor();
  return clicked;
}

bool colour_checkbox(const char* label, bool* value, colour::Rgba colour) {
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  const bool changed = ImGui::Checkbox(label, value);
  ImGui::PopStyleColor();
  return changed;
}

void WrapRow::next(float width) {
  // The first item never calls SameLine, so it starts wherever the cursor already is.
  if (first_) {
    first_ = false;
    return;
  }
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  // Both edges are in screen coordinates. The next item stays on this line only if the previous
  // item's right edge, plus spacing and its width, is within the content's right edge; otherwise
  // ImGui's own line break stands.
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  const float after_last = ImGui::GetItemRectMax().x + spacing;
  if (after_last + width <= right) ImGui::SameLine();
}

}  // namespace omra::settings_ui
