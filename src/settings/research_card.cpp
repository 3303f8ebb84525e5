/*
 * Draws the research card. Levels come from the player's "availableTechnologies", which is empty
 * when there is no player or the member is not an object. One checkbox row is drawn per entry of
 * kTechTable, and the row's group label is printed when the group differs from the previous row's.
 * Toggles edit a local copy of the selected ids, and store_techs writes it back only when
 * something changed.
 */
#include "settings/research_card.h"

#include <imgui.h>
#include <algorithm>
#include <string>

#include "data/json_fields.h"
#include "settings/settings_widgets.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"

namespace omra {

void tech_select_row_ui(bool checked, std::string_view name, bool& changed,
                        std::vector<std::int64_t>& selected, std::int64_t id, const Json& levels,
                        std::string_view description) {
  // A fixed 24-by-20 gap indents each row under its group heading.
  ImGui::Dummy(ImVec2(24, 20));
  ImGui::SameLine();
  // The "##tech" suffix with the id keeps rows apart even when two technologies share a name.
  const std::string label = std::string(name) + "##tech" + std::to_string(id);
  if (settings_ui::colour_checkbox(label.c_str(), &checked, settings_ui::kCardText)) {
    changed = true;
    toggle_tech(selected, id, checked);
  }
  ImGui::SameLine();
  // The level is read under the decimal text of the id from the levels object.
  const std::int64_t level = json_i64(levels, std::to_string(id));
  ui::text(fill_template(research_text::kLevel, {std::to_string(level), description}),
           settings_ui::kCardHint);
}

void research_card_ui(Json& working, const Json* player) {
  settings_ui::card_heading(research_text::kHeading);
  Json levels = Json::object();
  if (player != nullptr) {
    const Json& available = json_member(*player, "availableTechnologies");
    if (available.is_object()) levels = available;
  }
  std::vector<std::int64_t> selected = selected_techs(working);
  bool changed = false;
  std::string_view previous_group;
  for (const TechRow& row : kTechTable) {
    // Groups are compared only with the previous row, so a group's rows must be adjacent in
    // kTechTable to share one heading.
    if (row.group != previous_group) settings_ui::bold_dark_text(upper_text(row.group));
    previous_group = row.group;
    const bool checked = std::find(selected.begin(), selected.end(), row.id) != selected.end();
    tech_select_row_ui(checked, row.name, changed, selected, row.id, levels, row.description);
    ui::space(1);
  }
  if (changed) store_techs(working, std::move(selected));
}

}  // namespace omra
