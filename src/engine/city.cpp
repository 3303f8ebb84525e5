/*
 * Finds the player's current city by id, falls back to the main city and then the first city, and
 * gives callers an empty object when there is none.
 */
#include "engine/city.h"

#include "data/json_fields.h"
#include "engine/truth.h"

namespace omra {

const Json* find_current_city(const Json& player) {
  const Json& cities = json_member(player, "cities");
  if (!cities.is_array() || cities.empty()) return nullptr;
  const std::int64_t current = json_i64(player, "currentCityId");
  for (const Json& city : cities)
    if (json_i64(city, "cityId") == current) return &city;
  for (const Json& city : cities)
    if (flag_on(json_member(city, "isMain"))) return &city;
  // The emptiness test above guarantees front() has an element.
  return &cities.front();
}

const Json& current_city(const Json& player) {
  const Json* city = find_current_city(player);
  return city != nullptr ? *city : empty_json_object();
}

}  // namespace omra
