/*
 * Tests the pure city helpers over rule tables and player documents. These cover cost lookups,
 * resource shortfalls and affordability, and picking the scarcest resource. They also cover
 * technology names, integer-keyed maps, and grouping buildings by type and position. Each test
 * feeds table-driven cases, and several pin down how leniently numbers are read. For example, the
 * same text amount counts as 0 in one helper and as a number in another.
 */
#include "planner/city_helpers.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/saturating.h"

namespace omra {
namespace {

// Places resources where the helpers read them, under "resources" of a player document.
Json player_with(Json resources) {
  return Json{{"resources", std::move(resources)}};
}

TEST(BuildCost, LooksUpTypeThenLevelAndKeepsWhatIsStored) {
  const Json rules = Json::parse(R"({"buildCost": {
      "13": {"2": {"gold": 100}, "3": 7, "4": null},
      "15": []}})");
  // Lookup is buildCost[type][level] with both numbers as decimal keys. A stored value comes back
  // unchanged even when it is not an object or is null. Any missing or non-object step gives an
  // empty object.
  const struct {
    std::int64_t type, level;
    Json expected;
  } cases[] = {
      {13, 2, Json{{"gold", 100}}},
      {13, 3, 7},               // not an object, as stored
      {13, 4, nullptr},         // present null stays null
      {13, 5, Json::object()},  // missing level
      {14, 1, Json::object()},  // missing type
      {15, 0, Json::object()},  // type step not an object
      {-13, 2, Json::object()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(build_cost(rules, c.type, c.level), c.expected) << c.type << "/" << c.level;
  // Rules that are not an object also give an empty object.
  EXPECT_EQ(build_cost(Json::array(), 13, 2), Json::object());
  // usable_cost accepts any non-empty object, even one whose amounts are zero. It refuses an empty
  // object and non-objects.
  EXPECT_TRUE(usable_cost(Json{{"gold", 0}}));
  EXPECT_FALSE(usable_cost(Json::object()));
  EXPECT_FALSE(usable_cost(Json(5)));
}

TEST(Shortfall, ReadsAmountsStrictlyAndSaturates) {
  // The shortfall lists each resource still needed, sorted by key. Cost text counts as 0 needed,
  // while held integer text is read: "500" against 600 leaves 100. Held "5e2" is not integer text,
  // so it counts as 0. A double cost truncates: 12.9 needs 12, and with 10 held, 2 is short.
  const struct {
    const char* name;
    Json resources;
    Json cost;
    Shortfall expected;
  } cases[] = {
      {"two short in key order",
       Json{{"gold", 100}, {"wood", 5}},
       Json{{"wood", 40}, {"gold", 1300}, {"food", 1}},
       {{"food", 1}, {"gold", 1200}, {"wood", 35}}},
      {"text cost counts as 0 needed", Json::object(), Json{{"gold", "100"}}, {}},
      {"integer text held counts", Json{{"gold", "500"}}, Json{{"gold", 600}}, {{"gold", 100}}},
      {"exponent text held counts as 0",
       Json{{"gold", "5e2"}},
       Json{{"gold", 600}},
       {{"gold", 600}}},
      {"double cost truncated", Json{{"gold", 10}}, Json{{"gold", 12.9}}, {{"gold", 2}}},
      {"cost not an object", Json{{"gold", 0}}, Json(100), {}},
      {"huge need against negative holding saturates",
       Json{{"gold", std::numeric_limits<std::int64_t>::min()}},
       Json{{"gold", std::numeric_limits<std::uint64_t>::max()}},
       {{"gold", std::numeric_limits<std::int64_t>::max()}}},
      {"enough is not short", Json{{"gold", 100}}, Json{{"gold", 100}}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resource_shortfall(player_with(c.resources), c.cost), c.expected) << c.name;
  // A player that is not an object holds nothing, so the whole cost is short.
  EXPECT_EQ(resource_shortfall(Json::array(), Json{{"gold", 1}}), (Shortfall{{"gold", 1}}));
}

TEST(CanAfford, ReadsTextAsAnyDecimalNumber) {
  // Unlike resource_shortfall, held text parses as any decimal number here, so "5e2" covers 500.
  // Held text that cannot be parsed, or a held value of another kind, counts as 0. Held "nan"
  // fails even a cost of 0. A cost that is not an object needs nothing.
  const struct {
    const char* name;
    Json resources;
    Json cost;
    bool expected;
  } cases[] = {
      {"enough", Json{{"gold", 100}}, Json{{"gold", 100}}, true},
      {"one short", Json{{"gold", 99}}, Json{{"gold", 100}}, false},
      {"text cost needs nothing", Json::object(), Json{{"gold", "100"}}, true},
      {"exponent text held", Json{{"gold", "5e2"}}, Json{{"gold", 500}}, true},
      {"integer text held", Json{{"gold", "500"}}, Json{{"gold", 501}}, false},
      {"unparsable text held is 0", Json{{"gold", "lots"}}, Json{{"gold", 1}}, false},
      {"held of another kind is 0", Json{{"gold", Json::array()}}, Json{{"gold", 0}}, true},
      {"nan text makes it false", Json{{"gold", "nan"}}, Json{{"gold", 0}}, false},
      {"cost null", Json::object(), nullptr, true},
      {"cost a number", Json::object(), 5, true},
      {"empty cost", Json::object(), Json::object(), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(can_afford(player_with(c.resources), c.cost), c.expected) << c.name;
  // A player with no resources cannot cover a positive cost.
  EXPECT_FALSE(can_afford(Json::object(), Json{{"gold", 1}}));
}

TEST(ScarcestResource, LargestShareAndLaterKeyOnTies) {
  // The winner is the resource with the largest missing amount divided by its cost, or nullopt
  // when nothing is short. Gold missing 10 of 10 beats wood missing 10 of 100. Shares of 50/100
  // and 5/10 tie, and the later key, wood, wins. Food's cost of 0.5 is divided by 1, which leaves
  // gold the larger share.
  const struct {
    const char* name;
    Json resources;
    Json cost;
    std::optional<std::string> expected;
  } cases[] = {
      {"nothing missing", Json{{"gold", 10}}, Json{{"gold", 10}}, std::nullopt},
      {"larger share wins", Json{{"gold", 0}, {"wood", 90}}, Json{{"gold", 10}, {"wood", 100}},
       "gold"},
      {"equal shares: the later key", Json{{"gold", 50}, {"wood", 5}},
       Json{{"gold", 100}, {"wood", 10}}, "wood"},
      {"cost below 1 divides by 1", Json{{"food", 0}, {"gold", 0}},
       Json{{"food", 0.5}, {"gold", 1}}, "gold"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scarcest_resource(player_with(c.resources), c.cost), c.expected) << c.name;
}

TEST(ShortfallText, ListNotation) {
  // Renders ("key", amount) pairs in a bracketed list, and [] when empty.
  EXPECT_EQ(shortfall_text({}), "[]");
  EXPECT_EQ(shortfall_text({{"gold", 1200}, {"wood", 35}}), R"([("gold", 1200), ("wood", 35)])");
}

TEST(TechName, TableNameOrDescribeBeforeLevelOne) {
  // A name in the built-in table wins over the rules, as with 31. Otherwise the trimmed text of
  // techLevel[id]["1"]["describe"] before its level-one marker is used. Text without the marker,
  // non-text or a missing entry gives "#" followed by the id.
  const Json rules = Json::parse(R"({"techLevel": {
      "31": {"1": {"describe": "Khác cấp 1"}},
      "40": {"1": {"describe": "  Binh pháp cấp 1 tăng công"}},
      "41": {"1": {"describe": "Không có mốc"}},
      "42": {"1": {"describe": 5}}}})");
  EXPECT_EQ(tech_name(rules, 31), "Kỹ thuật canh tác");  // a table name with blanks stays
  EXPECT_EQ(tech_name(rules, 40), "Binh pháp");
  EXPECT_EQ(tech_name(rules, 41), "#41");
  EXPECT_EQ(tech_name(rules, 42), "#42");
  EXPECT_EQ(tech_name(rules, 43), "#43");
  EXPECT_EQ(tech_name(Json(nullptr), -3), "#-3");
  // type_name maps a building type number to its table name.
  EXPECT_EQ(type_name(200), "Bệnh viện");
}

TEST(IntegerKeys, SignedDecimalsInRangeOnly) {
  // Accepted: one optional sign, then only decimal digits, within int64. "-0" reads as 0. One past
  // int64 max is refused, as are empty keys, lone or doubled signs, trailing letters and leading
  // spaces.
  const struct {
    const char* key;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {"31", 31},
      {"+7", 7},
      {"-7", -7},
      {"0", 0},
      {"-0", 0},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"1a", std::nullopt},
      {" 1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(integer_key(c.key), c.expected) << c.key;
}

TEST(IntegerKeys, TechnologyLevelsBelowCapAndTargets) {
  // Keys that are not integers are dropped, and so is the text value "5". A double truncates (2.7
  // to 2), and 1e300 saturates to kI64Max. Results are sorted by key. The below-cap variant keeps
  // 29 but drops 30 and kI64Max.
  const Json techs = Json::parse(R"({"31": 29, "32": 30, "33": "5", "34": 2.7, "x": 1,
                                    "-2": -4, "35": 1e300})");
  using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(int_keys_below_cap(techs), (Pairs{{-2, -4}, {31, 29}, {34, 2}}));
  EXPECT_EQ(int_keys(techs), (Pairs{{-2, -4}, {31, 29}, {32, 30}, {34, 2}, {35, kI64Max}}));
  // Input that is not an object gives an empty list.
  EXPECT_TRUE(int_keys(Json::array({1, 2})).empty());
  EXPECT_TRUE(int_keys_below_cap(Json("31")).empty());
}

TEST(Buildings, GroupsLevelsPositionsAndFreeTiles) {
  // Buildings are grouped by "named", reading numeric text such as "13". The level per type is the
  // highest (type 9 gives 5), and negatives are kept. An entry without a level counts as 0, and
  // one without a position adds position 0. Free tiles are searched upward from the lower bound: 2
  // and 3 are taken, so 4 is free, and 41 and 42 are taken, so 43 is free. When every tile up to
  // the upper bound is taken, the result is nullopt.
  const Json buildings = Json::parse(R"([
      {"named": 9, "level": 3, "position": 41}, {"named": 9, "level": 5, "position": 42},
      {"named": "13", "level": "4", "position": 2}, {"named": 15, "level": -2, "position": 3},
      {"named": 18}])");
  const BuildingsByType by_type = buildings_by_type(buildings);
  ASSERT_EQ(by_type.at(9).size(), 2u);
  EXPECT_EQ(by_type.at(13).size(), 1u);
  const LevelsByType levels = levels_by_type(by_type);
  EXPECT_EQ(levels.at(9), 5);
  EXPECT_EQ(levels.at(13), 4);
  EXPECT_EQ(levels.at(15), -2);
  EXPECT_EQ(levels.at(18), 0);
  EXPECT_EQ(collect_positions(buildings), (std::set<std::int64_t>{0, 2, 3, 41, 42}));
  EXPECT_EQ(lowest_free_tile(buildings, 2, 40), 4);
  EXPECT_EQ(lowest_free_tile(buildings, 41, 73), 43);
  EXPECT_EQ(lowest_free_tile(buildings, 2, 3), std::nullopt);
  EXPECT_TRUE(buildings_by_type(Json("x")).empty());
  // Text counts as 0 and 2.5 truncates to 2, so the total is 100 + 0 + 2 = 102.
  EXPECT_EQ(cost_total(Json{{"gold", 100}, {"wood", "5"}, {"food", 2.5}}), 102);
  // The sum saturates at kI64Max instead of wrapping.
  EXPECT_EQ(cost_total(Json{{"a", kI64Max}, {"b", kI64Max}}), kI64Max);
}

}  // namespace
}  // namespace omra
