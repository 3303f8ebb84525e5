/*
 * Tests the display names: troop names from kTroopTable with "#id" for unlisted ids, type names by
 * id with the same fallback, resource labels, and the resource summary line. hash_id builds the
 * expected "#id" text.
 */
#include "engine/names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace omra {
namespace {

// "#" and the id, built by appending (g++ 12 warns falsely about "#" + text at -O2).
std::string hash_id(std::uint64_t id) {
  std::string s = "#";
  s += std::to_string(id);
  return s;
}

TEST(TroopName, KnownAndUnknownIds) {
  const struct {
    std::uint64_t id;
    const char* name;
  } cases[] = {
      {1000, "Trường Kích Binh"},
      {1003, "Kỵ Binh"},
      {1013, "Yêu Tộc Kỵ Binh"},
      {1030, "Tiên Tộc Trường Kích Binh"},
      {1043, "Thiên Đình Kỵ"},
      {1053, "Âm Dương Kỵ"},
      {1063, "Cấm Vệ Quân"},
      {999, "#999"},
      {1004, "#1004"},
      {1062, "#1062"},
      {1064, "#1064"},
      {0, "#0"},
      // id - 1000 wraps for ids below 1000; the range test must not let 936 alias 1000 + 2^64.
      {std::numeric_limits<std::uint64_t>::max(), "#18446744073709551615"},
  };
  for (const auto& c : cases) EXPECT_EQ(troop_name(c.id), c.name) << c.id;
}

TEST(TroopName, TableIsAscendingAndEveryRowResolves) {
  std::set<std::uint64_t> seen;
  std::uint64_t last = 0;
  for (const TroopRow& row : kTroopTable) {
    // The table must be strictly ascending from above 0, and each row must resolve to its own
    // name.
    EXPECT_GT(row.id, last);
    last = row.id;
    EXPECT_EQ(troop_name(row.id), row.name);
    seen.insert(row.id);
  }
  // Every id in the masked range that is not a row falls back to "#id".
  for (std::uint64_t id = 1000; id < 1064; ++id)
    if (!seen.count(id)) {
      // An id between 1000 and 1063 that is not a row must fall back to "#id".
      EXPECT_EQ(troop_name(id), hash_id(id));
    }
}

TEST(NamedTypeName, ListedIdsAndGaps) {
  const struct {
    std::uint64_t id;
    const char* name;
  } cases[] = {
      {0, "—"},
      {1, "Uy danh"},
      {8, "Đồng"},
      {9, "Ruộng lúa"},
      {13, "Phủ quan"},
      {21, "Lò rèn"},
      {30, "Tường thành"},
      {31, "Kỹ thuật canh tác"},
      {34, "Kỹ thuật luyện kim"},
      {64, "Dân số"},
      {200, "Bệnh viện"},
      {35, "#35"},
      {63, "#63"},
      {65, "#65"},
      {199, "#199"},
      {201, "#201"},
  };
  for (const auto& c : cases) EXPECT_EQ(named_type_name(c.id), c.name) << c.id;
  // Across ids 0 to 300, exactly 37 resolve to a listed name, counting 0's dash. Adding or
  // removing a name changes this count.
  int listed = 0;
  for (std::uint64_t id = 0; id <= 300; ++id)
    if (named_type_name(id) != hash_id(id)) {
      ++listed;
    }
  EXPECT_EQ(listed, 37);
}

TEST(ResourceLabel, KnownKeysAndPassThrough) {
  // Only these five lower-case keys are translated. Case matters, and any other key comes back
  // unchanged.
  EXPECT_EQ(resource_label("gold"), "vàng");
  EXPECT_EQ(resource_label("food"), "lương");
  EXPECT_EQ(resource_label("wood"), "gỗ");
  EXPECT_EQ(resource_label("stone"), "đá");
  EXPECT_EQ(resource_label("iron"), "đồng");
  EXPECT_EQ(resource_label("population"), "population");
  EXPECT_EQ(resource_label("Gold"), "Gold");
  EXPECT_EQ(resource_label(""), "");
}

TEST(ResourceLines, NumbersOnlyNonZeroInKeyOrder) {
  const struct {
    const char* name;
    Json value;
    const char* text;
  } cases[] = {
      {"mixed kinds", Json{{"food", 1200}, {"gold", 0}, {"iron", "5"}, {"wood", 3.9}},
       "lương 1200, gỗ 3"},
      {"not an object", Json::array({1, 2}), ""},
      {"empty", Json::object(), ""},
      {"negative and unknown key", Json{{"stone", -5}, {"gem", 7}}, "gem 7, đá -5"},
      {"double toward zero", Json{{"gold", -0.9}, {"food", -1.9}}, "lương -1"},
      {"saturates", Json{{"gold", std::numeric_limits<std::uint64_t>::max()}, {"iron", -1e300}},
       "vàng 9223372036854775807, đồng -9223372036854775808"},
      {"NaN and bool skipped",
       Json{{"gold", std::numeric_limits<double>::quiet_NaN()}, {"food", true}}, ""},
  };
  // Text, bools and NaN are skipped, and doubles are cut toward zero: 3.9 shows 3, and -0.9
  // becomes 0 and is dropped. Unsigned max and -1e300 saturate to the int64 limits. Entries follow
  // key order, so "gem" comes before "stone".
  for (const auto& c : cases) EXPECT_EQ(resource_lines(c.value), c.text) << c.name;
}

}  // namespace
}  // namespace omra
