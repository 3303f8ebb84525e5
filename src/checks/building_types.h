#pragma once
// The building types the Pha 3 to Pha 6 checks look for, and whether a city has put one up.

#include <cstdint>

#include "data/json.h"

namespace omra {

inline constexpr std::int64_t kMarketType = 16;
inline constexpr std::int64_t kForgeType = 21;

// True when one of the city's "buildings" has "named" (read as an integer) equal to `type`.
bool has_building_type(const Json& city, std::int64_t type);

}  // namespace omra
