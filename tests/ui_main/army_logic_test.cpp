/*
 * Tests how army counts are summed from a cities document and turned into the 25 display cells. It
 * covers the table's troop order, the green or grey box by count, the row breaks, dotted thousands
 * and the shortened forms of large counts.
 */
#include "ui_main/army.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

// Id 1000 gets 5 from each of two cities, and its "amount" entry adds nothing. Ids and counts
// given as strings are still read as numbers. A city given as a string, or with soldiers given as
// an object, adds nothing.
TEST(ArmyCounts, SumsEveryCityPerTroop) {
  const Json doc = Json::parse(R"({"cities":[
      {"soldiers":[{"soldierId":1000,"count":5},{"soldierId":1000,"amount":9}]},
      {"soldiers":[{"soldierId":1000,"count":5},{"soldierId":"1063","count":"2"},7,null]},
      {"soldiers":{"soldierId":1001,"count":1}},
      "city",
      {"soldiers":[{"soldierId":4242,"count":3}]}]})");
  const ArmyCounts c = army_counts(doc);
  EXPECT_EQ(c.at(1000), 10);  // "amount" is not a count
  EXPECT_EQ(c.at(1063), 2);
  EXPECT_EQ(c.count(1001), 0u);  // soldiers must be a list
  EXPECT_EQ(c.at(4242), 3);
  EXPECT_EQ(c.at(0), 0);  // non-objects read as id 0, count 0
}

TEST(ArmyCounts, NoCities) {
  for (const char* doc : {"{}", R"({"cities":{}})", "[]", "null"})
    EXPECT_TRUE(army_counts(Json::parse(doc)).empty()) << doc;
}

// INT64_MAX plus 1 stays at INT64_MAX instead of wrapping to a negative count.
TEST(ArmyCounts, OverflowSaturates) {
  const ArmyCounts c = army_counts(Json::parse(R"({"cities":[{"soldiers":[
      {"soldierId":1000,"count":9223372036854775807},{"soldierId":1000,"count":1}]}]})"));
  EXPECT_EQ(c.at(1000), INT64_MAX);
}

TEST(ArmyCells, TableOrderColoursAndRows) {
  // With no counts, every cell shows "0" in the grey box.
  const std::vector<ArmyCell> empty = army_cells({});
  ASSERT_EQ(empty.size(), 25u);
  for (const ArmyCell& cell : empty) {
    EXPECT_EQ(cell.count, "0");
    EXPECT_EQ(cell.box, 0xffd8d8d8u);
  }
  EXPECT_EQ(empty[0].label, "Trường Kích Binh:");
  EXPECT_EQ(empty[4].label, "Yêu Tộc Trường Kích Binh:");
  EXPECT_EQ(empty[24].label, "Cấm Vệ Quân:");
  for (std::size_t i = 0; i < empty.size(); ++i) {
    // Rows end after cells 4, 8, ..., 24; the 25th stands alone and ends nothing.
    EXPECT_EQ(empty[i].ends_row, (i + 1) % 4 == 0) << i;
  }

  // Id 1063 fills the last cell and 1001 the second. A count of 1 or more turns the box green, and
  // 1234 is written with a dot as "1.234". Id 4242 has no place in the table.
  const std::vector<ArmyCell> cells = army_cells({{1000, 10}, {1063, 1234}, {4242, 1}, {1001, -3}});
  EXPECT_EQ(cells[0].count, "10");
  EXPECT_EQ(cells[0].box, 0xff4ac76au);
  EXPECT_EQ(cells[24].count, "1.234");
  EXPECT_EQ(cells[24].box, 0xff4ac76au);
  EXPECT_EQ(cells[1].count, "-3");  // below 1: grey
  EXPECT_EQ(cells[1].box, 0xffd8d8d8u);
  EXPECT_EQ(cells.size(), 25u);  // an id outside the table adds no cell
  EXPECT_TRUE(cells[24].shorter.empty());
  // Only large counts get shorter forms, each one shorter than the last: two decimals, then one,
  // then none, with a comma as the decimal mark.
  EXPECT_EQ(army_cells({{1000, 1'234'567'890}})[0].shorter,
            (std::vector<std::string>{"1,23 tỷ", "1,2 tỷ", "1 tỷ"}));
}

}  // namespace
}  // namespace omra
