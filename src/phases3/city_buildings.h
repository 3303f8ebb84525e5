#pragma once
// Whether a city has put up a building of a given type.

#include <cstdint>

#include "data/json.h"

namespace omra {

inline constexpr std::int64_t kMarketType = 16;
inline constexpr std::int64_t kForgeType = 21;

// True when one of the city's "buildings" has "named" (read as an integer) equal to `type`.
bool has_building_type(const Json& city, std::int64_t type);

}  // namespace omra
