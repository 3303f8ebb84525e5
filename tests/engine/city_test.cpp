/*
 * Tests the rule that picks the player's current city from "cities": the entry whose cityId
 * matches currentCityId, else an entry marked main, else the first entry. find_current_city
 * returns a pointer into the player document or null. current_city returns the same entry, or an
 * empty object when there is none.
 */
#include "engine/city.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

// isMain is added only when given, so the default null leaves the member out.
Json city(Json id, Json is_main = nullptr) {
  Json c{{"cityId", std::move(id)}};
  if (!is_main.is_null()) c["isMain"] = std::move(is_main);
  return c;
}

// An absent currentCityId matches an entry that also lacks cityId. A "cities" that is an object
// rather than a list yields no city.
TEST(CurrentCity, ChoiceRule) {
  const struct {
    const char* name;
    Json player;
    int expected;  // position in "cities", -1 for none
  } cases[] = {
      {"current wins over a main city listed first",
       Json{{"currentCityId", 7}, {"cities", {city(5, true), city(7)}}}, 1},
      {"current id given as text", Json{{"currentCityId", "7"}, {"cities", {city(5), city(7)}}}, 1},
      {"no match: the main city", Json{{"currentCityId", 9}, {"cities", {city(5), city(6, 1)}}}, 1},
      {"isMain as a double counts, 0.0 too",
       Json{{"currentCityId", 9}, {"cities", {city(5, "1"), city(6, 0.0)}}}, 1},
      {"no match, no main: the first city",
       Json{{"currentCityId", 9}, {"cities", {city(5, false), city(6, "1")}}}, 0},
      {"missing currentCityId matches a city without cityId",
       Json{{"cities", {city(5, true), Json{{"name", "x"}}}}}, 1},
      {"no cities", Json{{"currentCityId", 7}}, -1},
      {"cities not a list", Json{{"cities", Json{{"7", city(7)}}}}, -1},
      {"empty list", Json{{"cities", Json::array()}}, -1},
      {"player not an object", Json::array(), -1},
  };
  for (const auto& c : cases) {
    const Json* found = find_current_city(c.player);
    const Json& chosen = current_city(c.player);
    if (c.expected < 0) {
      EXPECT_EQ(found, nullptr) << c.name;
      EXPECT_TRUE(chosen.is_object() && chosen.empty()) << c.name;
      continue;
    }
    // The address is compared, so the result must point into the player's own array, not at a
    // copy.
    EXPECT_EQ(found, &c.player["cities"][static_cast<std::size_t>(c.expected)]) << c.name;
    EXPECT_EQ(found, &chosen) << c.name;
  }
}

}  // namespace
}  // namespace omra
