#pragma once
// Read-only helpers over the rule tables and the player document that every city-development
// routine shares. None of them fails or writes a line: missing or mistyped data reads as
// empty or zero.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/json.h"

namespace omra {

// (resource key, missing amount), in the cost's key order.
using Shortfall = std::vector<std::pair<std::string, std::int64_t>>;

// Type id -> the buildings of that type, in the city's list order.
using BuildingsByType = std::map<std::int64_t, std::vector<Json>>;
// Type id -> the highest level among that type's buildings.
using LevelsByType = std::map<std::int64_t, std::int64_t>;

// "buildCost"[type][level] as stored, of whatever kind; an empty object when a step is missing.
Json build_cost(const Json& rules, std::int64_t type, std::int64_t level);

// Only an object with at least one member is a cost the planner can act on.
bool usable_cost(const Json& cost);

Shortfall resource_shortfall(const Json& player, const Json& cost);
bool can_afford(const Json& player, const Json& cost);
std::optional<std::string> scarcest_resource(const Json& player, const Json& cost);

// [("gold", 1200), ("wood", 35)]; [] when empty.
std::string shortfall_text(const Shortfall& shortfall);

// Sum of the cost's amounts (numbers only, saturating).
std::int64_t cost_total(const Json& cost);

// The type-name table's name; a negative id is "#" and the id.
std::string type_name(std::int64_t id);
std::string tech_name(const Json& rules, std::int64_t id);

// A city's "buildings" list (empty when it is not a list).
const Json& city_buildings(const Json& city);
std::set<std::int64_t> collect_positions(const Json& buildings);
BuildingsByType buildings_by_type(const Json& buildings);
LevelsByType levels_by_type(const BuildingsByType& by_type);

// A signed 64-bit decimal key: optional sign, digits, nothing else, in range.
std::optional<std::int64_t> integer_key(std::string_view key);

// (id, value) for numeric members with an integer key, in key order (soldier targets).
std::vector<std::pair<std::int64_t, std::int64_t>> int_keys(const Json& object);
// The same for members whose value is below 30 (technology levels).
std::vector<std::pair<std::int64_t, std::int64_t>> int_keys_below_cap(const Json& object);

// The lowest tile in [first, last] that no building of the list stands on.
std::optional<std::int64_t> lowest_free_tile(const Json& buildings, std::int64_t first,
                                             std::int64_t last);

}  // namespace omra
