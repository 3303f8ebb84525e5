#pragma once
// What stands in the way of a building or technology level: the building levels still
// missing (for the unlock chain) and every unmet requirement as the planner writes it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/json.h"
#include "planner/city_helpers.h"

namespace omra {

inline constexpr std::int64_t kPhuQuanType = 13;

// (building type, required level) pairs, Phủ quan first when it gates the target. May name a
// type twice; callers take the first pair.
std::vector<std::pair<std::int64_t, std::int64_t>> unmet_prerequisites(const Json& rules,
                                                                       std::int64_t type,
                                                                       std::int64_t level,
                                                                       const LevelsByType& levels);

// Every unmet requirement of the level, judged on the player's current city; empty when
// nothing stands in the way.
std::vector<std::string> unmet_requirement_texts(const Json& player, const Json& rules,
                                                 std::int64_t type, std::int64_t level);

// The texts joined with "; ".
std::string join_texts(const std::vector<std::string>& texts);

}  // namespace omra
