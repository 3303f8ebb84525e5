/*
 * Converts between stored JSON values and the vectors the list editors work on. Reading is
 * lenient: malformed elements are skipped or replaced with defaults, and it never fails. Writing
 * always uses the json_int number form, so a value that is written and then read back compares
 * equal to what the editor holds.
 */
#include "settings/list_editors.h"

#include <algorithm>
#include <utility>

#include "settings/json_int.h"
#include "settings/pickers.h"
#include "toolkit/format.h"

namespace omra {
namespace {

// An integer in the signed 64-bit range (doubles do not count).
std::optional<std::int64_t> signed_integer(const Json& v) {
  // Unsigned values above INT64_MAX are rejected; for example, 9223372036854775808 gives nullopt.
  // Doubles such as 3.0 also give nullopt, because neither integer test accepts them.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

// "soDoiVip" is tried first, and a missing or non-integer "soDoiVip" falls through to "soDoi". For
// example, {"soDoiVip":3,"soDoi":2} gives 3, and {"soDoi":2} gives 2.
std::uint64_t team_limit(const Json& descriptor) {
  for (const char* key : {"soDoiVip", "soDoi"})
    if (const auto v = signed_integer(json_member(descriptor, key)))
      return static_cast<std::uint64_t>(*v);
  return 1;
}

// A non-array value or an empty array gives one team of empty slots, so the editor always shows at
// least one row.
std::vector<Team> teams_from_value(const Json& value, std::int64_t slots) {
  std::vector<Team> teams;
  if (value.is_array() && !value.empty()) {
    for (const Json& e : value) teams.push_back(slots_from_value(e, slots));
  } else {
    teams.push_back(slots_from_value(nullptr, slots));
  }
  return teams;
}

Json stored_teams(const std::vector<Team>& teams) {
  Json out = Json::array();
  for (const Team& t : teams) out.push_back(stored_slots(t));
  return out;
}

// Each element of "ds" yields exactly one entry, even a malformed one. Such an entry has id 0 and
// an empty name.
std::vector<CatalogueEntry> building_catalogue(const Json& descriptor) {
  std::vector<CatalogueEntry> out;
  const Json& ds = json_member(descriptor, "ds");
  if (!ds.is_array()) return out;
  for (const Json& e : ds) {
    CatalogueEntry entry;
    if (e.is_array()) {
      const Json& id = json_element(e, 0);
      // An unsigned id too large for int64 passes is_number_integer, but signed_integer rejects
      // it, so the entry's id becomes 0.
      if (id.is_number_integer()) entry.id = signed_integer(id).value_or(0);
      const Json& name = json_element(e, 1);
      if (name.is_string()) {
        entry.name = name.get<std::string>();
      } else if (name.is_number()) {
        // A numeric name is shown as its JSON text; for example, 5 becomes "5".
        entry.name = dump_json(name);
      }
    }
    out.push_back(std::move(entry));
  }
  return out;
}

std::map<std::int64_t, std::string> building_names(const std::vector<CatalogueEntry>& catalogue) {
  std::map<std::int64_t, std::string> names;
  for (const CatalogueEntry& e : catalogue) names[e.id] = e.name;
  return names;
}

// A bare integer becomes a target of 1, and [id, target] keeps its target when that is an integer,
// else 1. For example, [7, [9, 12], [3], "x"] gives {7,1}, {9,12} and {3,1}. "x" is skipped, and
// duplicate ids are kept.
std::vector<BuildingEntry> first_id_list(const Json& value) {
  std::vector<BuildingEntry> out;
  if (!value.is_array()) return out;
  for (const Json& e : value) {
    if (const auto id = signed_integer(e)) {
      out.push_back({*id, 1});
    } else if (e.is_array() && !e.empty()) {
      if (const auto first = signed_integer(e[0]))
        out.push_back({*first, signed_integer(json_element(e, 1)).value_or(1)});
    }
  }
  return out;
}

// Entries are always written in pair form, so a bare id that was read becomes [id, 1].
Json stored_buildings(const std::vector<BuildingEntry>& entries) {
  Json out = Json::array();
  for (const BuildingEntry& e : entries)
    out.push_back(Json::array({json_int(e.id), json_int(e.target)}));
  return out;
}

// "nha_cap" is keyed by the decimal text of the id; for example, id 12 is looked up as "12".
std::optional<std::int64_t> building_level(const Json& working, std::int64_t id) {
  const Json& levels = json_member(working, "nha_cap");
  if (!levels.is_object()) return std::nullopt;
  return signed_integer(json_member(levels, std::to_string(id)));
}

std::vector<std::int64_t> buildings_under_construction(const Json& working) {
  std::vector<std::int64_t> out;
  const Json& busy = json_member(working, "nha_dang");
  if (busy.is_array())
    for (const Json& e : busy) out.push_back(slot_id(e));
  return out;
}

std::string building_state_text(std::optional<std::int64_t> level, bool under_construction) {
  // A missing level wins, so a building listed in "nha_dang" without a "nha_cap" level shows "chưa
  // có".
  if (!level) return std::string(list_text::kBuildingMissing);
  return fill_template(under_construction ? list_text::kBuildingBusy : list_text::kBuildingLevel,
                       {std::to_string(*level)});
}

std::vector<CatalogueEntry> building_candidates(const std::vector<CatalogueEntry>& catalogue,
                                                const std::vector<BuildingEntry>& entries) {
  std::vector<CatalogueEntry> out;
  for (const CatalogueEntry& c : catalogue) {
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&c](const BuildingEntry& e) { return e.id == c.id; });
    if (!listed) out.push_back(c);
  }
  return out;
}

// The swap runs first, so `remove` refers to positions after the swap. For example, [A,B,C] with
// swap 0 and remove 0 becomes [B,A,C] and then [A,C]. An index out of range is ignored.
bool apply_building_requests(std::vector<BuildingEntry>& entries, const BuildingRequests& r) {
  bool changed = false;
  if (r.swap_with_next && *r.swap_with_next + 1 < entries.size()) {
    std::swap(entries[*r.swap_with_next], entries[*r.swap_with_next + 1]);
    changed = true;
  }
  if (r.remove && *r.remove < entries.size()) {
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*r.remove));
    changed = true;
  }
  return changed;
}

}  // namespace omra
