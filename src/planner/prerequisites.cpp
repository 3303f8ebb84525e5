/*
 * Turns the rule table's "buildRequire" entries into what blocks a level. unmet_prerequisites
 * works from ready-made per-type levels and keeps only building requirements, for the unlock
 * chain. unmet_requirement_texts rebuilds those levels from the player's current city and also
 * checks official rank, population, technologies and items, writing each as a readable text. Both
 * put the Phủ quan check first.
 */
#include "planner/prerequisites.h"

#include <algorithm>

#include "data/json_fields.h"
#include "engine/city.h"

namespace omra {
namespace {

// The building types that may not rise above Phủ quan.
bool gated_by_phu_quan(std::int64_t type) {
  return (type >= 9 && type <= 12) || (type >= 14 && type <= 30) || type == 200;
}

const Json& requirement_list(const Json& rules, std::int64_t type, std::int64_t level) {
  // Both keys are the type and level as decimal text; a missing step fails the callers' is_array
  // check and adds no requirements.
  const Json& by_level = json_member(json_member(rules, "buildRequire"), std::to_string(type));
  return json_member(by_level, std::to_string(level));
}

// Phủ quan counts as at least level 1, also when the city has none.
std::int64_t phu_quan_level(const LevelsByType& levels) {
  const auto it = levels.find(kPhuQuanType);
  // A missing entry, level 0 and level 1 all give 1, so a gated type may reach level 1 without Phủ
  // quan but level 2 asks for Phủ quan 2.
  if (it == levels.end() || it->second < 2) return 1;
  return it->second;
}

}  // namespace

std::vector<std::pair<std::int64_t, std::int64_t>> unmet_prerequisites(const Json& rules,
                                                                       std::int64_t type,
                                                                       std::int64_t level,
                                                                       const LevelsByType& levels) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  // The gate asks Phủ quan for the target level itself: raising a gated type to level 5 while Phủ
  // quan is at 4 yields (13, 5).
  if (gated_by_phu_quan(type) && phu_quan_level(levels) < level)
    out.emplace_back(kPhuQuanType, level);
  const Json& list = requirement_list(rules, type, level);
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    // Only kind 1 entries, building levels, are kept here; the other kinds are reported by
    // unmet_requirement_texts.
    if (json_i64(entry, "type") != 1) continue;
    const std::int64_t id = json_i64(entry, "namedId");
    const std::int64_t value = json_i64(entry, "value");
    const auto it = levels.find(id);
    // An absent type counts as level 0, so any required value of 1 or more is unmet.
    const std::int64_t held = it == levels.end() ? 0 : it->second;
    if (held < value) out.emplace_back(id, value);
  }
  return out;
}

std::vector<std::string> unmet_requirement_texts(const Json& player, const Json& rules,
                                                 std::int64_t type, std::int64_t level) {
  LevelsByType levels;
  const Json& buildings = city_buildings(current_city(player));
  for (const Json& b : buildings) {
    // Several buildings of one type keep the highest level; operator[] starts a new type at 0
    // before the max.
    std::int64_t& held = levels[json_i64(b, "named")];
    held = std::max(held, json_i64(b, "level"));
  }

  std::vector<std::string> out;
  const std::int64_t phu_quan = phu_quan_level(levels);
  if (type != kPhuQuanType && phu_quan < level)
    out.push_back("Phủ quan cấp " + std::to_string(level));

  const Json& list = requirement_list(rules, type, level);
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    const std::int64_t kind = json_i64(entry, "type");
    const std::int64_t id = json_i64(entry, "namedId");
    const std::int64_t value = json_i64(entry, "value");
    const std::string amount = std::to_string(value);
    switch (kind) {
      case 0:
        // Kind 0 checks player-wide values: id 2 against officialLevel and id 64 against the
        // population resource; other ids add nothing.
        if (id == 2 && json_i64(player, "officialLevel") < value)
          out.push_back("Quan chức cấp " + amount);
        else if (id == 64 && json_i64(json_member(player, "resources"), "population") < value)
          out.push_back("Dân số " + amount);
        break;
      case 1: {
        const auto it = levels.find(id);
        // An absent type is unmet only when the required level is at least 1.
        if (it != levels.end() ? it->second < value : value >= 1)
          out.push_back(type_name(id) + " cấp " + amount);
        break;
      }
      case 3: {
        const Json& techs = json_member(player, "availableTechnologies");
        // Technology levels are looked up by id as text; an absent technology reads as 0.
        if (json_i64(techs, std::to_string(id)) < value)
          out.push_back(type_name(id) + " cấp " + amount);
        break;
      }
      case 4:
        // The inventory is not consulted: an item always stands in the way.
        out.push_back("Vật phẩm #" + std::to_string(id) + " ×" + amount);
        break;
      default:
        break;
    }
  }
  return out;
}

std::string join_texts(const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += "; ";
    out += texts[i];
  }
  return out;
}

}  // namespace omra
