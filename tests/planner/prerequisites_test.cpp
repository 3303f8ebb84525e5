/*
 * Tests the prerequisite queries. unmet_prerequisites maps a rules table and building levels to
 * the (type, level) building pairs still missing. unmet_requirement_texts checks a player's
 * current city against each requirement kind and returns readable labels. Both add a Phủ quan rule
 * to the buildRequire entries: any target other than Phủ quan needs Phủ quan at the target level.
 * A missing or level-0 Phủ quan counts as 1.
 */
#include "planner/prerequisites.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
using Texts = std::vector<std::string>;

// In the expected texts, kind 0 with id 2 reads as official level and id 64 as population. Kind 1
// is a building type, 3 a technology and 4 an item.
Json requirement(int kind, int id, int value) {
  return Json{{"type", kind}, {"namedId", id}, {"value", value}};
}

// A player whose current city has the given (type, level) buildings.
Json player_with(std::vector<std::pair<int, int>> buildings, Json extra = Json::object()) {
  Json list = Json::array();
  // Positions start at 2 and rise by one per building, so the first building sits on tile 2.
  int position = 2;
  for (const auto& [type, level] : buildings)
    list.push_back({{"named", type}, {"level", level}, {"position", position++}});
  Json player = Json{{"currentCityId", 1}, {"cities", {{{"cityId", 1}, {"buildings", list}}}}};
  // Extra members such as resources, officialLevel or availableTechnologies are copied to the top
  // level of the player.
  for (const auto& [k, v] : extra.items()) player[k] = v;
  return player;
}

TEST(UnmetPrerequisites, PhuQuanGateAndBuildingEntries) {
  Json rules;
  rules["buildRequire"]["23"]["5"] = Json::array(
      {requirement(1, 13, 3), requirement(1, 18, 2), requirement(3, 40, 9), requirement(0, 2, 9)});
  rules["buildRequire"]["13"]["6"] = Json::array({requirement(1, 23, 4)});
  rules["buildRequire"]["21"]["1"] = Json{{"not", "a list"}};
  // The Phủ quan gate comes before the buildRequire entries, so a rule naming Phủ quan at a lower
  // level gives it twice, as (13,5) then (13,3). Type 40 gets no gate here, and a non-array
  // requirement list adds nothing.
  const struct {
    const char* name;
    std::int64_t type, level;
    LevelsByType levels;
    Pairs expected;
  } cases[] = {
      {"Trại lính 5 under Phủ quan 4", 23, 5, {{13, 4}, {18, 2}}, {{13, 5}}},
      {"Phủ quan named twice", 23, 5, {{13, 2}}, {{13, 5}, {13, 3}, {18, 2}}},
      {"no Phủ quan, level 1: it counts as 1", 15, 1, {}, {}},
      {"no Phủ quan, level 2", 15, 2, {}, {{13, 2}}},
      {"Phủ quan 1 below 2 counts as 1", 15, 2, {{13, 0}}, {{13, 2}}},
      {"Phủ quan itself is never gated", 13, 6, {{13, 5}, {23, 4}}, {}},
      {"Phủ quan's own entries count", 13, 6, {{13, 5}, {23, 3}}, {{23, 4}}},
      {"a technology is not gated here", 40, 3, {{13, 2}}, {}},
      {"requirement list not a list", 21, 1, {{13, 5}}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(unmet_prerequisites(rules, c.type, c.level, c.levels), c.expected) << c.name;
  // With null rules only the gate applies: level 3 of type 200 with no Phủ quan needs Phủ quan 3.
  EXPECT_EQ(unmet_prerequisites(Json(nullptr), 200, 3, {}), (Pairs{{13, 3}}));
}

TEST(UnmetRequirementTexts, EveryKindOfRequirement) {
  Json rules;
  rules["buildRequire"]["23"]["5"] = Json::array(
      {requirement(0, 2, 4), requirement(0, 64, 500), requirement(0, 7, 99), requirement(1, 18, 2),
       requirement(1, 21, 0), requirement(1, 22, 1), requirement(3, 31, 3), requirement(3, 40, 1),
       requirement(4, 777, 2), requirement(9, 1, 1)});
  const Json player = player_with({{13, 4}, {18, 1}}, Json{{"officialLevel", 3},
                                                           {"resources", {{"population", 499}}},
                                                           {"availableTechnologies", {{"31", 3}}}});
  // Entries already met or not turned into text give no label: stat id 7, building 21 at level 0,
  // technology 31 at level 3 and kind 9 are absent from the result.
  EXPECT_EQ(unmet_requirement_texts(player, rules, 23, 5),
            (Texts{"Phủ quan cấp 5", "Quan chức cấp 4", "Dân số 500", "Kho cấp 2",
                   "Xưởng chế tạo cấp 1", "#40 cấp 1", "Vật phẩm #777 ×2"}));

  const Json met = player_with({{13, 5}, {18, 2}, {22, 1}},
                               Json{{"officialLevel", 4},
                                    {"resources", {{"population", 500}}},
                                    {"availableTechnologies", {{"31", 3}, {"40", "1"}}}});
  // A technology level held as text "1" counts as met, while the item requirement still shows.
  EXPECT_EQ(unmet_requirement_texts(met, rules, 23, 5), (Texts{"Vật phẩm #777 ×2"}));
}

TEST(UnmetRequirementTexts, PhuQuanRuleCoversTechnologies) {
  const Json player = player_with({{13, 2}});
  // Unlike unmet_prerequisites, the text query gates technology 40: Phủ quan 2 blocks level 3 but
  // not level 2.
  EXPECT_EQ(unmet_requirement_texts(player, Json::object(), 40, 3), (Texts{"Phủ quan cấp 3"}));
  EXPECT_TRUE(unmet_requirement_texts(player, Json::object(), 40, 2).empty());
  EXPECT_TRUE(unmet_requirement_texts(player, Json::object(), 13, 9).empty());
  // No player at all: every level reads 0, Phủ quan counts as 1.
  EXPECT_TRUE(unmet_requirement_texts(Json(nullptr), Json::object(), 15, 1).empty());
  EXPECT_EQ(unmet_requirement_texts(Json(nullptr), Json::object(), 15, 2),
            (Texts{"Phủ quan cấp 2"}));
}

TEST(UnmetRequirementTexts, JudgesTheCurrentCityNotTheMainOne) {
  Json rules;
  rules["buildRequire"]["15"]["1"] = Json::array({requirement(1, 18, 1)});
  const Json player = Json::parse(R"({"currentCityId": 2, "cities": [
      {"cityId": 1, "isMain": true, "buildings": [{"named": 18, "level": 3}]},
      {"cityId": 2, "buildings": []}]})");
  // The main city's Kho at level 3 does not count; only the city named by currentCityId is
  // checked.
  EXPECT_EQ(unmet_requirement_texts(player, rules, 15, 1), (Texts{"Kho cấp 1"}));
}

TEST(UnmetRequirementTexts, HostileValuesStayDefined) {
  Json rules;
  rules["buildRequire"]["15"]["2"] = Json::array(
      {Json{{"type", "1"}, {"namedId", 1e300}, {"value", -1e300}},
       Json{{"type", 0}, {"namedId", 2}, {"value", std::numeric_limits<std::uint64_t>::max()}}});
  const Json player = player_with({{13, 9}}, Json{{"officialLevel", "x"}});
  // The unsigned maximum prints as the largest signed 64-bit value, and the entry with a text type
  // and out-of-range numbers yields no text.
  EXPECT_EQ(unmet_requirement_texts(player, rules, 15, 2),
            (Texts{"Quan chức cấp 9223372036854775807"}));
  EXPECT_EQ(join_texts({"a", "b"}), "a; b");
  EXPECT_EQ(join_texts({}), "");
}

}  // namespace
}  // namespace omra
