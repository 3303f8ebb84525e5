/*
 * Builds a large player document for window tests and a frame benchmark, with no test-framework
 * dependency. It holds `cities` cities, each with ten troop types and 60 buildings, plus 300
 * generals, a 2000-item bag, resources and guild fields.
 */
#pragma once
// A large player document, for the window tests and the frame benchmark (no test framework here).

#include <string>

#include "data/json.h"

namespace omra::test {

// A player document with every part the overview reads, several cities and troop types.
inline Json large_player(int cities = 10) {
  Json list = Json::array();
  for (int c = 0; c < cities; ++c) {
    Json soldiers = Json::array();
    // Each city gets the same ten soldier ids; counts of 12345 + c make each city's figures
    // differ.
    for (int id : {1000, 1001, 1002, 1003, 1010, 1020, 1030, 1040, 1050, 1063})
      soldiers.push_back({{"soldierId", id}, {"count", 12345 + c}});
    Json buildings = Json::array();
    for (int b = 0; b < 60; ++b) buildings.push_back({{"named", b}, {"level", 10}});
    // Only city 3 is marked main, so a call with `cities` of 3 or fewer has no main city.
    list.push_back({{"cityId", c},
                    {"name", "Thành " + std::to_string(c)},
                    {"isMain", c == 3},
                    {"morale", 80},
                    {"buildings", buildings},
                    {"soldiers", soldiers}});
  }
  Json generals = Json::array();
  for (int g = 0; g < 300; ++g)
    generals.push_back({{"gi", g}, {"name", "Tướng " + std::to_string(g)}});
  Json bag = Json::array();
  // `goodsId` and `num` both equal i, running from 0 to 1999.
  for (int i = 0; i < 2000; ++i) bag.push_back({{"goodsId", i}, {"num", i}});
  return {{"name", "Lý Long"},
          {"level", 41},
          {"power", 123456789},
          {"money", 987654},
          {"officialTitle", "Thái sư"},
          {"guild", {{"name", "Phong Thần"}}},
          {"resources",
           {{"gold", 1},
            {"silver", 2},
            {"food", 3},
            {"wood", 4},
            {"stone", 5},
            {"iron", 6},
            {"population", 7}}},
          {"populationLimit", 900},
          {"cities", list},
          {"generals", generals},
          {"bag", bag},
          {"hoatLuc", {{"so", 120}}},
          {"reputation", 4567}};
}

}  // namespace omra::test
