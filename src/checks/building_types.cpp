/*
 * Scans the city's "buildings" array for an entry whose "named" integer equals the type, and
 * returns false when there is no such array.
 */
#include "checks/building_types.h"

#include "data/json_fields.h"

namespace omra {

bool has_building_type(const Json& city, std::int64_t type) {
  const Json& buildings = json_member(city, "buildings");
  if (!buildings.is_array()) return false;
  for (const Json& b : buildings)
    if (json_i64(b, "named") == type) return true;
  return false;
}

}  // namespace omra
