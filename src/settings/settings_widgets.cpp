#include "settings/settings_widgets.h"

#include <algorithm>

#include "ui_main/toolkit/fonts.h"
#include "ui_main/toolkit/widgets.h"

namespace omra::settings_ui {

void begin_card() {
  const float width = std::max(ImGui::GetContentRegionAvail().x - 20.0f, 200.0f);
  ui::FrameStyle style;
  style.margin = 10;
  style.fill = kCardFill;
  style.rounding = 6;
  style.min_inner_width = width;
  ui::begin_frame(style);
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
}

void end_card() {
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
  const float used = ImGui::GetItemRectMax().x - start.x;
  ImGui::SameLine(0, 0);
  if (used < width) ImGui::Dummy(ImVec2(width - used, 20));
  ImGui::SameLine();
}

void hint_box(std::string_view hint) {
  const float width = std::clamp(ImGui::GetContentRegionAvail().x, 140.0f, 430.0f);
  ui::cell_text(hint, kCardHint, ImVec2(width, 20), false);
}

void settings_row(std::string_view label, bool centred_label, const std::function<void()>& editor,
                  std::string_view hint) {
  label_box(label, kCardText, kLabelWidth, centred_label);
  editor_box(kEditorWidth, editor);
  if (!hint.empty()) {
    hint_box(hint);
  } else {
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
  if (first_) {
    first_ = false;
    return;
  }
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  const float after_last = ImGui::GetItemRectMax().x + spacing;
  if (after_last + width <= right) ImGui::SameLine();
}

}  // namespace omra::settings_ui
