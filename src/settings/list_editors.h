#pragma once
// The editors of the two list parameters of a task card: teams of generals ("doi") and the
// ordered building list with target levels ("dsNha"). list_editors_logic.cpp reads the values
// from what is stored and writes them back whole; list_editors.cpp draws the editors.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json.h"
#include "settings/choices.h"
#include "settings/settings_data.h"

namespace omra {

namespace list_text {
inline constexpr std::string_view kTeam = "Đội {}:";
inline constexpr std::string_view kClearTeam = "✖";
inline constexpr std::string_view kClearTeamHover = "Xoá trắng đội này";
inline constexpr std::string_view kAddTeam = "+ Thêm đội";
inline constexpr std::string_view kTeamMax = "tối đa {} đội";
inline constexpr std::string_view kUp = "↑";
inline constexpr std::string_view kDown = "↓";
inline constexpr std::string_view kBuilding = "#{}";
inline constexpr std::string_view kBuildingLevel = "cấp {}";
inline constexpr std::string_view kBuildingBusy = "đang xây · cấp {}";
inline constexpr std::string_view kBuildingMissing = "chưa có";
inline constexpr std::string_view kTarget = "→ đích";
inline constexpr std::string_view kRemove = "✖";
inline constexpr std::string_view kAddShown = "+ Thêm: {}";
inline constexpr std::string_view kCandidate = "{} (cấp {})";
inline constexpr std::string_view kAdd = "＋ Thêm";
}  // namespace list_text

// ---- Teams
using Team = std::vector<std::int64_t>;

// "soDoiVip", else "soDoi", when an integer in the signed range; else 1. Used unsigned.
std::uint64_t team_limit(const Json& descriptor);
// One team per element of a non-empty array (non-arrays give empty teams), else one empty
// team; every team cut or padded to `slots`.
std::vector<Team> teams_from_value(const Json& value, std::int64_t slots);
// Each team as the array of its filled slots.
Json stored_teams(const std::vector<Team>& teams);

// ---- Buildings
struct CatalogueEntry {
  std::int64_t id = 0;
  std::string name;
};
struct BuildingEntry {
  std::int64_t id = 0;
  std::int64_t target = 1;
  friend bool operator==(const BuildingEntry&, const BuildingEntry&) = default;
};

// The building list lives under this name whatever the descriptor's "k".
inline constexpr std::string_view kBuildingListKey = "dsNha";
inline constexpr std::int64_t kAddedTarget = 30;

std::vector<CatalogueEntry> building_catalogue(const Json& descriptor);
// Id -> name; a later entry with the same id wins.
std::map<std::int64_t, std::string> building_names(const std::vector<CatalogueEntry>& catalogue);
std::vector<BuildingEntry> first_id_list(const Json& value);
Json stored_buildings(const std::vector<BuildingEntry>& entries);

// "nha_cap"[id] when it holds an integer in the signed range.
std::optional<std::int64_t> building_level(const Json& working, std::int64_t id);
// "nha_dang" as ids (a non-number is -1).
std::vector<std::int64_t> buildings_under_construction(const Json& working);
// "đang xây · cấp {}", "cấp {}" or "chưa có".
std::string building_state_text(std::optional<std::int64_t> level, bool under_construction);
// Catalogue entries not in the list, in catalogue order.
std::vector<CatalogueEntry> building_candidates(const std::vector<CatalogueEntry>& catalogue,
                                                const std::vector<BuildingEntry>& entries);

// The frame's requests on the list: one swap (i with i + 1) and one removal, swap first.
struct BuildingRequests {
  std::optional<std::size_t> swap_with_next;
  std::optional<std::size_t> remove;
};
// True when anything changed.
bool apply_building_requests(std::vector<BuildingEntry>& entries, const BuildingRequests& r);

// ---- Drawing

void team_list_ui(Json& working, std::string_view task, std::string_view key,
                  const Json& descriptor, const Json& current, const GeneralChoices& generals,
                  const SettingsData& data);

// Reads and stores the list under "dsNha" whatever the descriptor's key.
void building_list_ui(Json& working, std::string_view task, const Json& descriptor,
                      std::map<std::string, std::int64_t>& building_add_choice,
                      const SettingsData& data);

}  // namespace omra
