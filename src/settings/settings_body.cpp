/*
 * Draws the settings body for the section in editor.settings_section. The collection section shows
 * only the Pha 1 card of switches and the threshold. Any other section shows, in order: one task
 * card per catalogue task of that group, the kSectionCards entries for that section, then the
 * troops card for "ll" or the research card for "ng". Widgets write into `working` only on the
 * frame they report a change, through set_switch, set_threshold or a direct member assignment.
 */
#include "settings/settings_body.h"

#include <imgui.h>
#include <misc/cpp/imgui_stdlib.h>

#include <string>

#include "data/json_fields.h"
#include "engine/pha1_block.h"
#include "settings/research_card.h"
#include "settings/settings_frame.h"
#include "settings/settings_widgets.h"
#include "settings/task_card.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

using settings_ui::kCardText;

// The indent of the collection card's rows: its switches and its threshold start on one edge.
void pha1_indent() {
  // A 24 x 20 spacer followed by SameLine leaves the cursor 24 to the right on the same row.
  ImGui::Dummy(ImVec2(24, 20));
  ImGui::SameLine();
}

void vars_toggle_row_ui(bool shown, std::string_view caption, std::string_view key, Json& working) {
  pha1_indent();
  // The text before "##" is the visible caption; the key after it makes the widget id unique even
  // when two captions match.
  const std::string label = std::string(caption) + "##" + std::string(key);
  // `shown` is a local copy, so the stored value changes only when the box reports a click.
  if (settings_ui::colour_checkbox(label.c_str(), &shown, kCardText))
    set_switch(working, key, shown);
}

void appease_threshold_ui(Json& working) {
  // The field starts at the stored value, or 70. AlwaysClamp holds any drag or typed value within
  // 0 to 100. set_threshold then stores an integer, so 70.6 is saved as 70.
  double v = threshold_shown(working);
  const double lo = 0, hi = 100;
  ImGui::SetNextItemWidth(settings_ui::kFieldWidth);
  if (ImGui::DragScalar("##nguong_an_dan", ImGuiDataType_Double, &v, 1.0f, &lo, &hi, "%g",
                        ImGuiSliderFlags_AlwaysClamp))
    set_threshold(working, v);
}

void text_field_ui(const char* id, std::string& text, std::string_view member, Json& working) {
  ImGui::SetNextItemWidth(settings_ui::kFieldWidth);
  // The text is kept in the editor between frames, so half-typed input survives. Every edit copies
  // the whole string into the member.
  if (ImGui::InputText(id, &text)) working[std::string(member)] = text;
}

void pha1_card_ui(Json& working) {
  settings_ui::begin_card();
  settings_ui::card_heading(body_text::kPha1Heading);
  for (const SwitchRow& row : kPha1Rows) {
    vars_toggle_row_ui(switch_shown(working, row.key, row.default_on), row.caption, row.key,
                       working);
    ui::space(2);
  }
  pha1_indent();
  settings_ui::settings_row(
      body_text::kThreshold, [&] { appease_threshold_ui(working); }, body_text::kThresholdHint);
  ui::space(2);
  settings_ui::end_card();
}

void section_toggles_ui(const SectionCard& card, Json& working) {
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5, 2));
  // The table id includes the heading, so the two cards of one section, such as "nc", get distinct
  // tables.
  const std::string id = "phu_" + std::string(card.heading);
  // TableNextColumn fills left, then right, then starts a new row; 5 keys give 3 rows, the last
  // with one cell.
  if (ImGui::BeginTable(id.c_str(), 2, ImGuiTableFlags_SizingFixedFit)) {
    for (const std::string_view key : card.keys) {
      const auto row = phase_switch_row(key);
      ImGui::TableNextColumn();
      // A key missing from the round's table is shown off by default, with the key itself as its
      // caption.
      bool on = switch_shown(working, key, row ? row->default_on : false);
      const std::string label = std::string(row ? row->caption : key) + "##" + std::string(key);
      if (settings_ui::colour_checkbox(label.c_str(), &on, kCardText)) set_switch(working, key, on);
    }
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();
}

}  // namespace

void settings_body_ui(SettingsEditor& editor, Json& working, const GeneralChoices& generals,
                      const Json* player, const SettingsData& data) {
  const std::string section = editor.settings_section;
  // The early return keeps task cards and switch cards out of the collection section.
  if (section == kCollectSection) {
    pha1_card_ui(working);
    return;
  }
  for (const Json& task : find_by_nhom(data.tasks, section)) {
    settings_ui::begin_card();
    // Passing the editor's texts and building choice by reference lets the task card's input state
    // persist across frames.
    task_card_ui(working, json_string(task, "ma"), task, generals,
                 {editor.edit_texts, editor.building_add_choice}, data);
    settings_ui::end_card();
    ui::space(6);
  }
  for (const SectionCard& card : kSectionCards) {
    if (card.section != section) continue;
    settings_ui::begin_card();
    settings_ui::card_heading(card.heading);
    section_toggles_ui(card, working);
    // Only the card whose heading equals kSellCardHeading gets the sell row.
    if (card.heading == kSellCardHeading) {
      ui::space(4);
      settings_ui::settings_row(
          body_text::kSell, [&] { text_field_ui("##sell", editor.sell_text, "sell", working); },
          body_text::kSellHint);
    }
    settings_ui::end_card();
    ui::space(6);
  }
  // These extra cards come after all the section's switch cards.
  if (section == "ll") {
    settings_ui::begin_card();
    settings_ui::card_heading(body_text::kTroopsHeading);
    settings_ui::settings_row(
        body_text::kTroops,
        [&] { text_field_ui("##troops", editor.troops_text, "troops", working); },
        body_text::kTroopsHint);
    settings_ui::end_card();
    ui::space(6);
  } else if (section == "ng") {
    settings_ui::begin_card();
    research_card_ui(working, player);
    settings_ui::end_card();
  }
}

}  // namespace omra
