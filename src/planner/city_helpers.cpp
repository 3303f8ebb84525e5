/*
 * Reads rule tables and player documents for the planner: building and research costs, whether the
 * player can pay them, which resource is shortest, names for types and technologies, and lookups
 * over a city's building list. Missing or wrongly typed members give empty or neutral results
 * rather than errors, and integer sums and differences saturate instead of wrapping.
 */
#include "planner/city_helpers.h"

#include <algorithm>

#include "data/json_fields.h"
#include "data/saturating.h"
#include "engine/names.h"
#include "engine/quests.h"

namespace omra {
namespace {

// int_keys_below_cap drops technologies at this level or above.
constexpr std::int64_t kTechLevelCap = 30;

// A cost amount or a held amount as a double: numbers as they are, else 0.
double number_double(const Json& v) {
  // Any non-number, numeric text included, reads as 0.
  return v.is_number() ? v.get<double>() : 0.0;
}

const Json& resources_of(const Json& player) {
  return json_member(player, "resources");
}

// tech_name treats a name made only of ASCII characters without spaces as replaceable.
bool is_ascii_without_blank(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80 || c == ' ') return false;
  return true;
}

std::string_view trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = s.find_first_not_of(kSpace);
  // A string made only of blanks trims to an empty view.
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kSpace);
  return s.substr(first, last - first + 1);
}

}  // namespace

// The costs are keyed by the type as text, then by the level as text; any gap gives an empty
// object, which usable_cost rejects.
Json build_cost(const Json& rules, std::int64_t type, std::int64_t level) {
  const Json& by_type = json_member(rules, "buildCost");
  const Json& by_level = json_member(by_type, std::to_string(type));
  if (!by_level.is_object()) return Json::object();
  const auto it = by_level.find(std::to_string(level));
  if (it == by_level.end()) return Json::object();
  return *it;
}

bool usable_cost(const Json& cost) {
  return cost.is_object() && !cost.empty();
}

// Lists each resource held below its cost together with the amount missing, e.g. a cost of 500
// with 200 held gives ("wood", 300).
Shortfall resource_shortfall(const Json& player, const Json& cost) {
  Shortfall out;
  if (!cost.is_object()) return out;
  const Json& resources = resources_of(player);
  for (const auto& [key, amount] : cost.items()) {
    const std::int64_t needed = number_i64(amount);
    const std::int64_t held = json_i64(resources, key);
    if (held < needed) out.emplace_back(key, sat_sub(needed, held));
  }
  return out;
}

// A cost that is not an object counts as payable.
bool can_afford(const Json& player, const Json& cost) {
  if (!cost.is_object()) return true;
  const Json& resources = resources_of(player);
  for (const auto& [key, amount] : cost.items()) {
    const Json& held = json_member(resources, key);
    // Held text may be any decimal number here, unlike the shortfall's integer reader.
    const double have = held.is_string() ? quest_number(held) : number_double(held);
    // The negated comparison also refuses when either side is NaN.
    if (!(have >= number_double(amount))) return false;
  }
  return true;
}

std::optional<std::string> scarcest_resource(const Json& player, const Json& cost) {
  const Shortfall shortfall = resource_shortfall(player, cost);
  std::optional<std::string> best;
  double best_share = 0.0;
  for (const auto& [key, missing] : shortfall) {
    const Json& amount = json_member(cost, key);
    const double base = amount.is_number() ? amount.get<double>() : 1.0;
    // A base below 1, or a non-number, divides as 1.
    const double share = static_cast<double>(missing) / std::max(base, 1.0);
    // The largest missing share of its own cost wins, e.g. 300 of 500 (0.6) beats 100 of 1000
    // (0.1); because the test is not strictly greater, a later equal share replaces an earlier
    // one.
    if (!best || !(best_share > share)) {
      best = key;
      best_share = share;
    }
  }
  return best;
}

std::string shortfall_text(const Shortfall& shortfall) {
  std::string out = "[";
  for (std::size_t i = 0; i < shortfall.size(); ++i) {
    if (i > 0) out += ", ";
    // Writes pairs such as [("wood", 300), ("iron", 40)].
    out += "(\"" + shortfall[i].first + "\", " + std::to_string(shortfall[i].second) + ")";
  }
  return out + "]";
}

std::int64_t cost_total(const Json& cost) {
  std::int64_t total = 0;
  if (!cost.is_object()) return total;
  for (const auto& [key, amount] : cost.items()) total = sat_add(total, number_i64(amount));
  return total;
}

std::string type_name(std::int64_t id) {
  // A negative id cannot be converted to the unsigned lookup, so it gets the unknown-id text.
  if (id < 0) return unknown_id_text(id);
  return named_type_name(static_cast<std::uint64_t>(id));
}

std::string tech_name(const Json& rules, std::int64_t id) {
  std::string name = type_name(id);
  // A name ending in "Tech", or one made of ASCII without spaces, is replaced by the trimmed text
  // before " cấp 1" in the level-1 description; when that text is missing, the name stands.
  const bool tech_suffix = name.size() >= 4 && name.compare(name.size() - 4, 4, "Tech") == 0;
  if (!tech_suffix && !is_ascii_without_blank(name)) return name;
  const Json& levels = json_member(json_member(rules, "techLevel"), std::to_string(id));
  const std::string describe = json_string(json_member(levels, "1"), "describe");
  const auto at = describe.find(" cấp 1");
  if (at == std::string::npos) return name;
  return std::string(trim(std::string_view(describe).substr(0, at)));
}

const Json& city_buildings(const Json& city) {
  const Json& list = json_member(city, "buildings");
  // When the buildings member is not an array, a shared empty array stands in.
  return list.is_array() ? list : empty_json_array();
}

std::set<std::int64_t> collect_positions(const Json& buildings) {
  std::set<std::int64_t> out;
  if (!buildings.is_array()) return out;
  // Buildings on the same position collapse into one entry.
  for (const Json& b : buildings) out.insert(json_i64(b, "position"));
  return out;
}

BuildingsByType buildings_by_type(const Json& buildings) {
  BuildingsByType out;
  if (!buildings.is_array()) return out;
  for (const Json& b : buildings) out[json_i64(b, "named")].push_back(b);
  return out;
}

LevelsByType levels_by_type(const BuildingsByType& by_type) {
  LevelsByType out;
  for (const auto& [type, list] : by_type) {
    std::int64_t level = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::int64_t l = json_i64(list[i], "level");
      // Keeps the highest level among the buildings of each type.
      level = i == 0 ? l : std::max(level, l);
    }
    out[type] = level;
  }
  return out;
}

// Accepts an optional sign followed by digits only: "+7" gives 7, while "7a", "-" and "" give
// nothing.
std::optional<std::int64_t> integer_key(std::string_view key) {
  std::string_view digits = key;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  bool all_zero = true;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    if (c != '0') all_zero = false;
  }
  // Parses the whole key, sign included, not just the digits.
  const std::int64_t value = parse_i64_text(key);
  // The text reader answers 0 for an overflow as well.
  if (value == 0 && !all_zero) return std::nullopt;
  return value;
}

std::vector<std::pair<std::int64_t, std::int64_t>> int_keys(const Json& object) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  if (!object.is_object()) return out;
  for (const auto& [key, value] : object.items()) {
    // Skips members whose value is not a number, as well as keys that are not integers.
    if (!value.is_number()) continue;
    if (const auto id = integer_key(key)) out.emplace_back(*id, number_i64(value));
  }
  return out;
}

std::vector<std::pair<std::int64_t, std::int64_t>> int_keys_below_cap(const Json& object) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out = int_keys(object);
  std::erase_if(out, [](const auto& member) { return member.second >= kTechLevelCap; });
  return out;
}

// Returns the first tile from first to last inclusive that no building stands on; it returns
// nothing when all are taken or when first exceeds last.
std::optional<std::int64_t> lowest_free_tile(const Json& buildings, std::int64_t first,
                                             std::int64_t last) {
  const std::set<std::int64_t> taken = collect_positions(buildings);
  for (std::int64_t tile = first; tile <= last; ++tile)
    if (taken.count(tile) == 0) return tile;
  return std::nullopt;
}

}  // namespace omra
