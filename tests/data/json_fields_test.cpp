/*
 * Tests the readers that pull a typed value out of one member of a JSON object. Each reader gives
 * a neutral value (0, empty string, empty array or empty object) when the parent is not an object,
 * when the member is absent, or when the member holds another kind. Most cases wrap a value under
 * the key "k" with holding and read it back, so the lookup and the conversion are tested together.
 * The integer cases run as one parameterised suite with one named test per case.
 */
#include "data/json_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace omra {
namespace {

// Builds {"k": v}; every case that uses it reads member "k" of this object.
Json holding(Json v) {
  return Json{{"k", std::move(v)}};
}

struct I64Case {
  const char* name;
  Json value;
  std::int64_t expected;
};

class JsonI64 : public ::testing::TestWithParam<I64Case> {};

TEST_P(JsonI64, ReadsMember) {
  const auto& c = GetParam();
  EXPECT_EQ(json_i64(holding(c.value), "k"), c.expected) << c.name;
}

const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Kinds, JsonI64,
    ::testing::Values(
        I64Case{"text", "42", 42}, I64Case{"plus", "+42", 42}, I64Case{"minus", "-7", -7},
        I64Case{"leading space", " 42", 0}, I64Case{"trailing space", "42 ", 0},
        I64Case{"fraction text", "4.2", 0}, I64Case{"lone plus", "+", 0},
        I64Case{"lone minus", "-", 0}, I64Case{"empty text", "", 0}, I64Case{"two signs", "+-1", 0},
        I64Case{"exponent text", "1e3", 0}, I64Case{"max text", "9223372036854775807", kMax},
        I64Case{"past max text", "9223372036854775808", 0},
        I64Case{"min text", "-9223372036854775808", kMin},
        I64Case{"past min text", "-9223372036854775809", 0},
        I64Case{"long zeros", "0000000000000000000042", 42},
        I64Case{"huge unsigned", std::numeric_limits<std::uint64_t>::max(), kMax},
        I64Case{"unsigned at max", static_cast<std::uint64_t>(kMax), kMax},
        I64Case{"signed", -12, -12}, I64Case{"double", 3.9, 3},
        I64Case{"negative double", -3.9, -3}, I64Case{"huge double", 1e300, kMax},
        I64Case{"tiny double", -1e300, kMin}, I64Case{"two to the 63", 9223372036854775808.0, kMax},
        I64Case{"nan", std::numeric_limits<double>::quiet_NaN(), 0},
        I64Case{"infinity", std::numeric_limits<double>::infinity(), kMax},
        I64Case{"true", true, 0}, I64Case{"null", nullptr, 0},
        I64Case{"array", Json::array({1}), 0}, I64Case{"object", Json{{"a", 1}}, 0}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "past max text" becomes
      // "past_max_text".
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// number_i64 is checked against to_i64 rather than against fixed values, so the two readers must
// agree on every number form.
TEST(JsonFields, NumberReaderTakesNumbersOnly) {
  // Numbers read as the integer reader reads them; numeric text is no number here.
  for (const Json& v : {Json(42), Json(-12), Json(-3.9), Json(1e300),
                        Json(std::numeric_limits<std::uint64_t>::max()),
                        Json(std::numeric_limits<double>::quiet_NaN())})
    EXPECT_EQ(number_i64(v), to_i64(v)) << v;
  for (const Json& v : {Json("42"), Json(true), Json(nullptr), Json::array({1})})
    EXPECT_EQ(number_i64(v), 0) << v;
}

// With an array as the parent, each reader gives its empty value instead of failing on the lookup.
TEST(JsonFields, MissingMembersAndNonObjectsReadNeutral) {
  const Json arr = Json::array({1, 2});
  EXPECT_EQ(json_i64(arr, "k"), 0);
  EXPECT_EQ(json_string(arr, "k"), "");
  EXPECT_TRUE(json_array(arr, "k").empty());
  EXPECT_EQ(json_object(arr, "k"), Json::object());
  const Json obj = Json::object();
  EXPECT_EQ(json_i64(obj, "missing"), 0);
  EXPECT_EQ(json_string(obj, "missing"), "");
}

TEST(JsonFields, StringReaderPrintsNumbersAsTheWriterDoes) {
  struct Case {
    Json value;
    std::string expected;
  };
  // A whole double keeps its ".0" (2.0 reads "2.0"), so integer and floating forms stay apart in
  // the text, and the largest uint64 prints in full.
  const Case cases[] = {
      {12, "12"},           {-5, "-5"},
      {2.0, "2.0"},         {0.5, "0.5"},
      {true, ""},           {nullptr, ""},
      {" a b ", " a b "},   {Json::array(), ""},
      {Json::object(), ""}, {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(holding(c.value), "k"), c.expected) << c.value;
}

// Each reader checks the member's kind as well as its presence: an array asked for as an object
// reads as an empty object.
TEST(JsonFields, ArrayAndObjectReadersCopyOnlyTheirKind) {
  const Json doc = {{"arr", {1, 2}}, {"obj", {{"a", 1}}}};
  EXPECT_TRUE(json_array(doc, "obj").empty());
  EXPECT_EQ(json_object(doc, "arr"), Json::object());
  EXPECT_EQ(json_array(doc, "arr").size(), 2u);
  EXPECT_EQ(json_object(doc, "obj"), (Json{{"a", 1}}));
  EXPECT_EQ(json_object(holding(Json::object()), "k"), Json::object());
}

}  // namespace
}  // namespace omra
