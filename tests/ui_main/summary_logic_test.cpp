/*
 * Tests account_summary, which turns a player JSON document into a Summary of four groups of five
 * rows, each row holding a label, a value text, a colour name and a list of shorter forms;
 * blank_summary gives the same rows with every value "—". The helpers flatten a Summary into a
 * label-to-value map, so each test reads one figure by its label. Cases cover non-object input,
 * how the main city is chosen, morale fallbacks, guild and activity forms, thousands grouping,
 * sums that wrap, the capped level and the shorter forms used in a narrow box.
 */
#include "ui_main/summary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace omra {
namespace {

// label -> value, over all four groups.
std::map<std::string, std::string> values(const Summary& s) {
  // The twenty labels checked below are all distinct, so no row overwrites another in the map.
  std::map<std::string, std::string> out;
  for (const auto& g : s)
    for (const auto& r : g) out[r.label] = r.value;
  return out;
}

std::string value_of(const char* player_json, const char* label) {
  // A label with no row comes back as "", because operator[] inserts an empty value.
  return values(account_summary(Json::parse(player_json)))[label];
}

TEST(AccountSummary, LabelsAndColoursInOrder) {
  const Summary s = account_summary(Json::object());
  const char* labels[4][5] = {
      {"NV", "Thành", "Quan", "Lực chiến", "Bang"},
      {"Xu", "Vàng", "Bạc", "Lương", "Gỗ"},
      {"Đá", "Đồng", "Dân", "Tâm", "Thư"},
      {"Tướng", "Túi", "Tổng quân", "Hoạt lực", "Uy danh"},
  };
  const char* colours[4][5] = {
      {"grey", "green", "grey", "purple", "grey"},
      {"orange", "green", "green", "grey", "grey"},
      {"grey", "grey", "grey", "green", "grey"},
      {"grey", "grey", "peach", "purple", "grey"},
  };
  // Checks position as well as content, so reordering rows or groups fails here even when every
  // label is still present.
  for (int g = 0; g < 4; ++g) {
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(s[g][r].label, labels[g][r]);
      EXPECT_EQ(s[g][r].colour, colours[g][r]) << labels[g][r];
    }
  }
}

// Every non-object document gets the same defaults as "{}": "—" for missing texts, "0" for missing
// figures, "0/0" for population, an empty activity and " - 1" for an empty name at level 0.
TEST(AccountSummary, EmptyObjectAndNonObjects) {
  for (const char* doc : {"{}", "null", "[1,2]", "5", "\"x\""}) {
    auto v = values(account_summary(Json::parse(doc)));
    EXPECT_EQ(v["NV"], " - 1") << doc;
    EXPECT_EQ(v["Thành"], "—");
    EXPECT_EQ(v["Quan"], "—");
    EXPECT_EQ(v["Bang"], "—");
    EXPECT_EQ(v["Dân"], "0/0");
    EXPECT_EQ(v["Hoạt lực"], "");
    for (const char* zero : {"Lực chiến", "Xu", "Vàng", "Bạc", "Lương", "Gỗ", "Đá", "Đồng", "Tâm",
                             "Thư", "Tướng", "Túi", "Tổng quân", "Uy danh"}) {
      EXPECT_EQ(v[zero], "0") << zero << " in " << doc;
    }
  }
}

TEST(AccountSummary, MainCity) {
  struct Case {
    const char* doc;
    const char* city;
  };
  // A city counts as main when "isMain" is true, any double (even 0.0) or a nonzero integer;
  // integer 0 and text do not count. With no main city the first element is used, and an empty
  // name, an empty or non-array list, or a first element without a name all give "—".
  const Case cases[] = {
      {R"({"cities":[{"name":"A"},{"name":"B","isMain":true}]})", "B"},
      {R"({"cities":[{"name":"A","isMain":0},{"name":"B"}]})", "A"},    // none is main: the first
      {R"({"cities":[{"name":"A"},{"name":"B","isMain":0.0}]})", "B"},  // a double always counts
      {R"({"cities":[{"name":"A"},{"name":"B","isMain":18446744073709551615}]})", "B"},
      {R"({"cities":[{"name":"A"},{"name":"B","isMain":"1"}]})", "A"},  // text never counts
      {R"({"cities":[{"name":"A"},{"name":"B","isMain":-1}]})", "B"},
      {R"({"cities":[{"name":""}]})", "—"},
      {R"({"cities":[]})", "—"},
      {R"({"cities":{"name":"A"}})", "—"},
      {R"({"cities":[7,{"name":"B"}]})", "—"},  // the first element is taken, and it has no name
  };
  for (const Case& c : cases) EXPECT_EQ(value_of(c.doc, "Thành"), c.city) << c.doc;
}

TEST(AccountSummary, Morale) {
  // Morale comes from the main city when it has the member and from the player otherwise; a null
  // in the city gives 0 and does not fall back.
  EXPECT_EQ(value_of(R"({"morale":50,"cities":[{"isMain":true,"morale":80}]})", "Tâm"), "80");
  EXPECT_EQ(value_of(R"({"morale":50,"cities":[{"isMain":true}]})", "Tâm"), "50");
  EXPECT_EQ(value_of(R"({"morale":50,"cities":[{"isMain":true,"morale":null}]})", "Tâm"), "0");
  EXPECT_EQ(value_of(R"({"morale":-5})", "Tâm"), "-5");  // plain form, no grouping
}

TEST(AccountSummary, GuildAndActivity) {
  struct Case {
    const char* doc;
    const char* label;
    const char* value;
  };
  // A guild string is shown as it is, even when empty, and an object shows its "name" or "—" when
  // that is empty. Activity shows an object's "so", a null as empty, and any other value as its
  // JSON text, quotes included.
  const Case cases[] = {
      {R"({"guild":""})", "Bang", ""},
      {R"({"guild":"Rồng"})", "Bang", "Rồng"},
      {R"({"guild":{"name":""}})", "Bang", "—"},
      {R"({"guild":{"name":"X"}})", "Bang", "X"},
      {R"({"guild":5})", "Bang", "—"},
      {R"({"guild":[1]})", "Bang", "—"},
      {R"({"hoatLuc":{"so":12}})", "Hoạt lực", "12"},
      {R"({"hoatLuc":7})", "Hoạt lực", "7"},
      {R"({"hoatLuc":"đầy"})", "Hoạt lực", "\"đầy\""},
      {R"({"hoatLuc":true})", "Hoạt lực", "true"},
      {R"({"hoatLuc":null})", "Hoạt lực", ""},
      {R"({"hoatLuc":[1,2]})", "Hoạt lực", "[1,2]"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_of(c.doc, c.label), c.value) << c.doc;
}

TEST(AccountSummary, Figures) {
  const char* doc = R"({
    "name":"Lý Long","level":0,"officialTitle":"Huyện lệnh","power":1234567,"money":-1500,
    "reportUnread":1234567,"reputation":1000,"populationLimit":20000,
    "resources":{"gold":1000,"silver":2,"food":"12345","wood":3.9,"stone":-7,"iron":0,
                 "population":15000},
    "generals":[{},{},{}],"bag":[1],
    "cities":[{"soldiers":[{"soldierId":1000,"count":5},{"count":"12"}]},
              {"soldiers":[{"soldierId":1001,"count":1000}]}]
  })";
  auto v = values(account_summary(Json::parse(doc)));
  // The level is shown plus one, so level 0 reads "1".
  EXPECT_EQ(v["NV"], "Lý Long - 1");
  EXPECT_EQ(v["Quan"], "Huyện lệnh");
  EXPECT_EQ(v["Lực chiến"], "1.234.567");
  EXPECT_EQ(v["Xu"], "-1.500");
  // Unread letters are the one figure here printed without grouping.
  EXPECT_EQ(v["Thư"], "1234567");
  EXPECT_EQ(v["Uy danh"], "1.000");
  EXPECT_EQ(v["Vàng"], "1.000");
  EXPECT_EQ(v["Bạc"], "2");
  EXPECT_EQ(v["Lương"], "12.345");  // numeric text is read
  // 3.9 is cut to 3, not rounded.
  EXPECT_EQ(v["Gỗ"], "3");
  EXPECT_EQ(v["Đá"], "-7");
  EXPECT_EQ(v["Dân"], "15.000/20.000");  // population from resources, limit from the player
  EXPECT_EQ(v["Tướng"], "3");
  EXPECT_EQ(v["Túi"], "1");
  // 5 + "12" + 1000 = 1017, summed over both cities.
  EXPECT_EQ(v["Tổng quân"], "1.017");  // every city, numeric text included
}

// Resource figures are read only inside a "resources" object. Top-level gold is ignored, the
// population is never taken from the player, and the limit is never taken from resources.
TEST(AccountSummary, ResourcesOnlyFromAnObject) {
  EXPECT_EQ(value_of(R"({"resources":[1000],"gold":5})", "Vàng"), "0");
  EXPECT_EQ(value_of(R"({"population":9,"resources":{"populationLimit":9}})", "Dân"), "0/0");
}

// Two int64 maxima sum to 2^64 − 2, which wraps to −2.
TEST(AccountSummary, SoldierTotalWrapsWithoutUndefinedBehaviour) {
  // Two counts at the top of the range wrap to -2; one more wraps back past zero.
  EXPECT_EQ(value_of(R"({"cities":[{"soldiers":[{"count":9223372036854775807},
                                                {"count":9223372036854775807}]}]})",
                     "Tổng quân"),
            "-2");
  // The int64 minimum plus −1 wraps to the int64 maximum.
  EXPECT_EQ(value_of(R"({"cities":[{"soldiers":[{"count":-9223372036854775808},
                                                {"count":-1}]}]})",
                     "Tổng quân"),
            "9.223.372.036.854.775.807");
}

// The shown level is level + 1 capped at the int64 maximum, so the top value stays as it is and −1
// reads "0".
TEST(AccountSummary, LevelAtTheTopDoesNotOverflow) {
  EXPECT_EQ(value_of(R"({"name":"a","level":9223372036854775807})", "NV"),
            "a - 9223372036854775807");
  EXPECT_EQ(value_of(R"({"name":"a","level":-1})", "NV"), "a - 0");
}

// Figures from a million up carry their shorter forms for a narrow box; texts carry none.
TEST(AccountSummary, FiguresCarryTheirShorterForms) {
  const Summary s = account_summary(Json::parse(
      R"({"name":"Lý","power":1234567890,"reportUnread":2500000,"populationLimit":3000000,
          "resources":{"population":1500000,"gold":999999}})"));
  std::map<std::string, std::vector<std::string>> shorter;
  for (const auto& g : s)
    for (const auto& r : g) shorter[r.label] = r.shorter;
  using Forms = std::vector<std::string>;
  // 1234567890 gives two decimals, then one, then none.
  EXPECT_EQ(shorter["Lực chiến"], (Forms{"1,23 tỷ", "1,2 tỷ", "1 tỷ"}));
  // Unread letters get shorter forms even though their exact text is ungrouped.
  EXPECT_EQ(shorter["Thư"], (Forms{"2,5 triệu", "2 triệu"}));  // the plain form too
  // Population and limit are shortened separately and joined with "/"; the limit, 3 triệu, is
  // already in its shortest form.
  EXPECT_EQ(shorter["Dân"], (Forms{"1,5 triệu/3 triệu", "1 triệu/3 triệu"}));
  EXPECT_TRUE(shorter["Vàng"].empty());  // below a million: its digits are the shortest
  EXPECT_TRUE(shorter["NV"].empty());
  for (const auto& g : blank_summary())
    for (const auto& r : g) EXPECT_TRUE(r.shorter.empty()) << r.label;
}

// The main-army row is checked by position to confirm that the blank summary keeps the same
// layout.
TEST(BlankSummary, EveryValueIsTheDash) {
  const Summary s = blank_summary();
  for (const auto& g : s)
    for (const auto& r : g) EXPECT_EQ(r.value, "—") << r.label;
  EXPECT_EQ(s[3][2].label, "Tổng quân");
}

}  // namespace
}  // namespace omra
