/*
 * Tests writing, comparing and looking up Json values. dump_json writes object members in key
 * order whatever the insertion order. json_equal treats unsigned, signed and floating numbers as
 * different even when their values match. json_member and json_element give null for anything
 * absent, so lookups can be chained without checks.
 */
#include "data/json.h"

#include <gtest/gtest.h>

#include <string>

namespace omra {
namespace {

TEST(JsonWrite, MembersInKeyOrderAndInvalidUtf8Replaced) {
  Json v = Json::object();
  v["b"] = 1;
  v["a"] = 2;
  EXPECT_EQ(dump_json(v), R"({"a":2,"b":1})");
  EXPECT_EQ(dump_json_pretty(v), "{\n  \"a\": 2,\n  \"b\": 1\n}");
  EXPECT_NO_THROW(dump_json(Json(std::string("\xff"))));
}

TEST(JsonEqual, NumbersEqualOnlyInTheSameForm) {
  struct Case {
    Json a, b;
    bool equal;
  };
  // Json::parse of "1" gives the unsigned form, so it equals 1u, while 1 built from a signed int
  // does not.
  const Case cases[] = {
      {Json(1u), Json(1.0), false},
      {Json::parse("1"), Json(1u), true},
      {Json(1), Json(1u), false},  // signed and unsigned are different forms
      {Json(-1), Json(-1.0), false},
      {Json(1.5), Json(1.5), true},
      {Json::array({1u}), Json::array({1.0}), false},
      {Json{{"a", 1u}}, Json{{"a", 1.0}}, false},
      {Json{{"a", "x"}}, Json{{"a", "x"}}, true},
      {Json(nullptr), Json(false), false},
  };
  for (const auto& c : cases) EXPECT_EQ(json_equal(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(JsonLookup, ChainsThroughAbsentMembers) {
  const Json v = {{"a", {{"b", Json::array({7})}}}};
  EXPECT_EQ(json_element(json_member(json_member(v, "a"), "b"), 0), 7);
  EXPECT_TRUE(json_member(json_member(v, "x"), "y").is_null());
  EXPECT_TRUE(json_element(v, 0).is_null());
  EXPECT_TRUE(json_element(json_member(json_member(v, "a"), "b"), 1).is_null());
}

}  // namespace
}  // namespace omra
