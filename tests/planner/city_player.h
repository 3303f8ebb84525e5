#pragma once
// A player document with one city, for the city tasks' tests.

#include <tuple>
#include <utility>
#include <vector>

#include "data/json.h"

namespace omra::test {

// A player whose only city (id 1) holds the buildings (type, level, position) and the resources.
inline Json city_player(const std::vector<std::tuple<int, int, int>>& buildings,
                        Json resources = Json::object(), Json city_extra = Json::object()) {
  Json list = Json::array();
  for (const auto& [type, level, position] : buildings)
    list.push_back({{"named", type}, {"level", level}, {"position", position}});
  Json city{{"cityId", 1}, {"buildings", list}};
  for (const auto& [k, v] : city_extra.items()) city[k] = v;
  return Json{{"currentCityId", 1}, {"cities", {city}}, {"resources", std::move(resources)}};
}

}  // namespace omra::test
