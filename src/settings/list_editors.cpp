/*
 * Draws the two list editors of a task card. Each frame, every editor rebuilds its list from the
 * stored value and edits a local copy. Only when something changed is the whole list written back
 * through set_ts_value. Building rows do not change the list while it is drawn; they record a swap
 * or a removal in BuildingRequests, which is applied after the loop so that row indices stay
 * valid. The caller owns building_add_choice and keeps it across frames, so each task remembers
 * which building its add box has selected.
 */
#include "settings/list_editors.h"

#include <imgui.h>
#include <algorithm>

#include "settings/pickers.h"
#include "settings/settings_widgets.h"
#include "settings/task_card.h"
#include "toolkit/format.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

using settings_ui::kCardHint;
using settings_ui::kCardText;

// Copies the view into a std::string, so that c_str() gives a terminated string for ImGui.
std::string u(std::string_view s) {
  return std::string(s);
}

// One team row; true when a slot changed or the team was cleared.
bool team_row_ui(std::string_view task, std::string_view key, std::size_t t, Team& team,
                 const GeneralChoices& generals, const SettingsData& data) {
  // Each slot is edited through a copy and compared afterwards, because id_combo changes only the
  // value it is given.
  bool changed = false;
  settings_ui::label_box(fill_template(list_text::kTeam, {std::to_string(t + 1)}), kCardText, 44,
                         false);
  for (std::size_t s = 0; s < team.size(); ++s) {
    std::int64_t slot = team[s];
    // The id joins task, key, team index and slot index, e.g. "doi_T_k_1_3", so that combos on
    // different cards, teams and slots never share ImGui state.
    const std::string id = "doi_" + std::string(task) + "_" + std::string(key) + "_" +
                           std::to_string(t) + "_" + std::to_string(s);
    id_combo(id, generals, slot, data);
    ImGui::SameLine();
    if (slot != team[s]) {
      team[s] = slot;
      changed = true;
    }
  }
  // The clear buttons all have the same label, so the team index is pushed to keep one button
  // apart from another.
  ImGui::PushID(static_cast<int>(t));
  if (settings_ui::card_button(u(list_text::kClearTeam).c_str())) {
    // -1 marks an empty slot. stored_slots drops these, so a cleared team is stored as an empty
    // array.
    std::fill(team.begin(), team.end(), -1);
    changed = true;
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", u(list_text::kClearTeamHover).c_str());
  ImGui::PopID();
  return changed;
}

// The add button is drawn only while there are fewer teams than `limit`, but the maximum hint is
// always shown. A new team starts with `slots` empty slots.
bool team_add_ui(std::vector<Team>& teams, std::uint64_t limit, std::int64_t slots) {
  bool changed = false;
  if (teams.size() < limit) {
    if (settings_ui::card_button(u(list_text::kAddTeam).c_str())) {
      teams.emplace_back(static_cast<std::size_t>(slots), -1);
      changed = true;
    }
    ImGui::SameLine();
  }
  ui::text(fill_template(list_text::kTeamMax, {std::to_string(limit)}), kCardHint);
  return changed;
}

// A building missing from the catalogue is shown as "#{id}".
std::string building_name(const std::map<std::int64_t, std::string>& names, std::int64_t id) {
  const auto it = names.find(id);
  if (it != names.end()) return it->second;
  return fill_template(list_text::kBuilding, {std::to_string(id)});
}

void building_row_ui(std::size_t i, std::vector<BuildingEntry>& entries,
                     const std::map<std::int64_t, std::string>& names, const Json& working,
                     const std::vector<std::int64_t>& busy, BuildingRequests& requests,
                     bool& changed) {
  BuildingEntry& e = entries[i];
  ImGui::PushID(static_cast<int>(i));
  // The up button on row i asks to swap rows i-1 and i, and it does nothing on the first row. For
  // example, pressing up on row 2 sets swap_with_next to 1, which swaps rows 1 and 2.
  if (settings_ui::card_button(u(list_text::kUp).c_str()) && i > 0) requests.swap_with_next = i - 1;
  ImGui::SameLine();
  // The down button on the last row does nothing.
  if (settings_ui::card_button(u(list_text::kDown).c_str()) && i + 1 < entries.size())
    requests.swap_with_next = i;
  ImGui::SameLine();
  settings_ui::label_box(building_name(names, e.id), kCardText, 130, false);
  // The building counts as under construction when its id appears in "nha_dang".
  const bool under = std::find(busy.begin(), busy.end(), e.id) != busy.end();
  settings_ui::label_box(building_state_text(building_level(working, e.id), under), kCardHint, 105,
                         false);
  ui::text(list_text::kTarget, kCardText);
  ImGui::SameLine();
  // The target is edited as a double with AlwaysClamp between 1 and 30. It is cast back to an
  // integer, and the cast drops any fraction.
  double target = static_cast<double>(e.target);
  const double lo = 1, hi = 30;
  ImGui::SetNextItemWidth(60);
  if (ImGui::DragScalar("##target", ImGuiDataType_Double, &target, 1.0f, &lo, &hi, "%.0f",
                        ImGuiSliderFlags_AlwaysClamp)) {
    e.target = static_cast<std::int64_t>(target);
    changed = true;
  }
  ImGui::SameLine();
  // The removal is applied after the loop, and after any swap, in apply_building_requests.
  if (settings_ui::card_button(u(list_text::kRemove).c_str())) requests.remove = i;
  ImGui::PopID();
}

// Each option shows the building's current level from "nha_cap" when it is known. A click writes
// the id through `chosen`, which refers into the caller's map.
void building_add_options_ui(const std::vector<CatalogueEntry>& candidates, const Json& working,
                             std::int64_t& chosen) {
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const CatalogueEntry& c = candidates[i];
    const auto level = building_level(working, c.id);
    const std::string label =
        level ? fill_template(list_text::kCandidate, {c.name, std::to_string(*level)}) : c.name;
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(label.c_str(), c.id == chosen)) chosen = c.id;
    ImGui::PopID();
  }
}

// Only buildings not already in the list are offered, and with no candidates there is no add
// control at all. try_emplace sets the first candidate only when the task has no remembered choice
// yet.
bool building_add_ui(std::string_view task, std::vector<BuildingEntry>& entries,
                     const std::vector<CatalogueEntry>& catalogue,
                     const std::map<std::int64_t, std::string>& names, const Json& working,
                     std::map<std::string, std::int64_t>& building_add_choice) {
  const std::vector<CatalogueEntry> candidates = building_candidates(catalogue, entries);
  if (candidates.empty()) return false;
  auto [it, inserted] = building_add_choice.try_emplace(std::string(task), candidates[0].id);
  std::int64_t& chosen = it->second;
  // A remembered id that has no catalogue name shows an empty name after the "+ Thêm:" prefix.
  const auto name = names.find(chosen);
  const std::string shown =
      fill_template(list_text::kAddShown, {name == names.end() ? std::string() : name->second});
  const std::string id = "##nha_add_" + std::string(task);
  ui::combo_box(id.c_str(), shown, 200,
                [&] { building_add_options_ui(candidates, working, chosen); });
  ImGui::SameLine();
  if (!settings_ui::card_button(u(list_text::kAdd).c_str())) return false;
  // A remembered choice may already be in the list, for example because it was added on an earlier
  // frame. In that case the add is refused here instead of creating a duplicate.
  const bool listed = std::any_of(entries.begin(), entries.end(),
                                  [&](const BuildingEntry& e) { return e.id == chosen; });
  if (listed) return false;
  entries.push_back({chosen, kAddedTarget});
  return true;
}

}  // namespace

void team_list_ui(Json& working, std::string_view task, std::string_view key,
                  const Json& descriptor, const Json& current, const GeneralChoices& generals,
                  const SettingsData& data) {
  // `current` is the value the caller resolved for this parameter. Teams are read from it and
  // padded or cut to the descriptor's slot count.
  const std::int64_t slots = slots_per_entry(descriptor);
  std::vector<Team> teams = teams_from_value(current, slots);
  bool changed = false;
  for (std::size_t t = 0; t < teams.size(); ++t) {
    changed |= team_row_ui(task, key, t, teams[t], generals, data);
    ImGui::Dummy(ImVec2(0, 2));
  }
  changed |= team_add_ui(teams, team_limit(descriptor), slots);
  // The whole team list is written back, and only on a frame where a row, a clear or an add
  // changed something.
  if (changed) set_ts_value(working, task, key, stored_teams(teams));
}

void building_list_ui(Json& working, std::string_view task, const Json& descriptor,
                      std::map<std::string, std::int64_t>& building_add_choice,
                      const SettingsData& data) {
  // The task's defaults come from data.defaults when it is set, else an empty object. They are
  // handed to resolve_param together with the working settings.
  const Json defaults = data.defaults ? data.defaults(std::string(task)) : Json::object();
  std::vector<BuildingEntry> entries =
      first_id_list(resolve_param(working, task, kBuildingListKey, defaults));
  const std::vector<CatalogueEntry> catalogue = building_catalogue(descriptor);
  const auto names = building_names(catalogue);
  const auto busy = buildings_under_construction(working);
  BuildingRequests requests;
  bool changed = false;
  // The rows' ID scope is pushed before the row loop and popped before the add control, which uses
  // its own "##nha_add_" id.
  ImGui::PushID("dsNha");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    building_row_ui(i, entries, names, working, busy, requests, changed);
    ImGui::Dummy(ImVec2(0, 2));
  }
  // Requests are applied only once every row has been drawn, so the indices the rows used are
  // still correct.
  changed |= apply_building_requests(entries, requests);
  ImGui::PopID();
  changed |= building_add_ui(task, entries, catalogue, names, working, building_add_choice);
  if (changed) set_ts_value(working, task, kBuildingListKey, stored_buildings(entries));
}

}  // namespace omra
