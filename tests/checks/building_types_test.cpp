/*
 * Tests has_building_type against parsed city documents, including non-integer type values and a
 * buildings field that is not an array.
 */
#include "checks/building_types.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

Json J(const char* text) {
  return Json::parse(text);
}

TEST(BuildingTypes, TypeReadAsInteger) {
  // Numeric strings and fractional numbers also count as building types, read as integers.
  const Json city = J(R"({"buildings": [{"named": 13}, {"named": "21"}, {"named": 16.7}]})");
  EXPECT_TRUE(has_building_type(city, kForgeType));
  EXPECT_TRUE(has_building_type(city, kMarketType));
  EXPECT_FALSE(has_building_type(city, 9));
  // Buildings given as an object instead of an array, or missing altogether, match no type.
  EXPECT_FALSE(has_building_type(J(R"({"buildings": {"named": 16}})"), kMarketType));
  EXPECT_FALSE(has_building_type(J(R"({})"), 0));
}

}  // namespace
}  // namespace omra
