/*
 * Drives auto_develop through a context fixture that starts with no player. Each test puts a city
 * player in place and fills rules_ with buildCost, buildLimit and buildRequire tables, and run()
 * installs those rules just before the call. The test then compares the logged lines and the
 * commands the fake server received. Within one run the building step is logged before research
 * and training, and the player in a build reply is what research then sees. choose_research is
 * also checked on its own, for its candidate and its blocked technology.
 */
#include "planner/auto_develop.h"

#include "planner/city_helpers.h"

#include <limits>

#include "data/saturating.h"
#include "tests/planner/city_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

using Buildings = std::vector<std::tuple<int, int, int>>;

// The line logged when the building step finds nothing it can do; several tests below expect it as
// the first or only line.
const char* const kNothing =
    "  · Tự phát triển: chưa việc nào khả thi — tích tài nguyên (giữ sàn 300), chờ sản lượng bù";

// One buildRequire entry. The tests use kind 0 for an official level (officialLevel 1 against
// value 5 gives the "Quan chức cấp 5" wait), kind 1 for a building and value as its level, and
// kind 4 for an item.
Json requirement(int kind, int id, int value) {
  return Json{{"type", kind}, {"namedId", id}, {"value", value}};
}

// An empty soldier target map, so the run trains nothing; SoldierTargetsNeedIntegerKeysAndNumbers
// shows the empty case adds no training line.
Json no_targets() {
  return Json{{"p2_muc_tieu_linh", Json::object()}};
}

// rules_ is edited freely between cases because run() installs it anew each time.
class AutoDevelopTest : public ContextFixture {
 protected:
  AutoDevelopTest() : ContextFixture(StartingPlayer::none) {}

  // set_rules must come first, or auto_develop would read the tables installed by the previous
  // case.
  void run(const Json& vars = no_targets()) {
    set_rules(rules_);
    auto_develop(ctx, vars);
  }
  // buildCost is keyed by type id, then by the level being reached, both as strings; research
  // costs sit here too, under the technology id.
  Json rules_ = Json::object();
};

TEST_F(AutoDevelopTest, BusyBuildingBlocksBuildingButNotResearchOrTraining) {
  Json player = city_player({{13, 3, 2}, {15, 1, 3}, {20, 1, 4}, {23, 1, 5}},
                            Json{{"gold", 5000}, {"food", 5000}});
  // Status 1 marks Nhà dân (position 3) as busy; its level-2 cost of 10 gold is affordable, so
  // only this status holds the building step back.
  player["cities"][0]["buildings"][1]["status"] = 1;
  player["availableTechnologies"] = {{"31", 0}};
  set_player(player);
  rules_["buildCost"]["15"]["2"] = {{"gold", 10}};
  rules_["buildCost"]["31"]["1"] = {{"gold", 10}};
  // Training needs Trại lính (type 23 here) and research needs Tu Tiên Viện (type 20), both in the
  // city above.
  run(Json{{"p2_muc_tieu_linh", {{"1000", 5}}}});
  EXPECT_EQ(take_lines(), (Lines{"  · Tự phát triển: đang xây Nhà dân — chờ",
                                 "  ✔ Tự phát triển: nghiên cứu Kỹ thuật canh tác cấp 0 → 1 — xong",
                                 "  · Huấn luyện: báo giá 5 Trường Kích Binh: {}",
                                 "  ✔ Huấn luyện: 5 Trường Kích Binh — xong"}));
  // No building_upgrade is sent, yet research and the quote-then-train pair still go out, in that
  // order.
  EXPECT_EQ(sent(),
            (Sent{{"tech_research", {{"name", 31}}},
                  {"training_quote_state", {{"cityId", 1}, {"soldierId", 1000}, {"amount", 5}}},
                  {"soldier_train", {{"soldierId", 1000}, {"amount", 5}}}}));
}

// Phủ quan 4 needs official level 5 while the player has 1, so it waits, and the Nhà dân upgrade
// still runs in the same step.
TEST_F(AutoDevelopTest, PhuQuanMissingAConditionLetsOtherWorkGoOn) {
  Json player = city_player({{13, 3, 2}, {15, 1, 3}}, Json{{"gold", 1000}});
  player["officialLevel"] = 1;
  set_player(player);
  rules_["buildCost"]["13"]["4"] = {{"gold", 100}};
  rules_["buildRequire"]["13"]["4"] = Json::array({requirement(0, 2, 5)});
  rules_["buildCost"]["15"]["2"] = {{"gold", 100}};
  run();
  EXPECT_EQ(take_lines(),
            (Lines{"  · Tự phát triển: Phủ quan cấp 4 còn thiếu điều kiện Quan chức cấp 5 — chờ",
                   "  ✔ Tự phát triển: nâng Nhà dân → cấp 2 — xong"}));
  EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"position", 3}}}}));
}

// Phủ quan 4 costs 100 gold and 5000 food against 1000 gold and no food. A 10-gold Ruộng lúa
// upgrade (position 41) is sent to raise food. At 50000 gold nothing can raise it, and the wait
// line reports 5000 − 0 = 5000 food missing. The affordable Nhà dân is not upgraded in either
// case.
TEST_F(AutoDevelopTest, PhuQuanShortOfResourcesWaitsForIt) {
  const struct {
    const char* name;
    Json field_cost;  // of Ruộng lúa 2
    Lines lines;
    Sent sent;
  } cases[] = {
      {"production raised",
       Json{{"gold", 10}},
       {"  ✔ Tự phát triển (thông minh): thiếu lương cho Phủ quan cấp 4 → nâng Ruộng lúa → cấp 2 "
        "tăng sản lượng lương — xong"},
       {{"building_upgrade", {{"position", 41}}}}},
      {"nothing to raise it with",
       Json{{"gold", 50000}},
       {"  · Tự phát triển: chờ Phủ quan cấp 4 — còn thiếu [(\"food\", 5000)]"},
       {}},
  };
  for (const auto& c : cases) {
    reset();
    set_player(city_player({{13, 3, 2}, {15, 1, 3}, {9, 1, 41}}, Json{{"gold", 1000}}));
    rules_["buildCost"]["13"]["4"] = {{"gold", 100}, {"food", 5000}};
    rules_["buildCost"]["15"]["2"] = {{"gold", 10}};  // affordable, but Phủ quan comes first
    rules_["buildCost"]["9"]["2"] = c.field_cost;
    run();
    EXPECT_EQ(take_lines(), c.lines) << c.name;
    EXPECT_EQ(sent(), c.sent) << c.name;
  }
}

// Gold 100 against a cost of 100 leaves 0, below the 300 floor, and the upgrade still goes out, so
// that floor does not stop Phủ quan. Phủ quan is found by type, listed second.
TEST_F(AutoDevelopTest, PhuQuanUpgradedWhenAffordable) {
  set_player(city_player({{15, 1, 3}, {13, 3, 7}}, Json{{"gold", 100}}));
  rules_["buildCost"]["13"]["4"] = {{"gold", 100}};
  run();
  EXPECT_EQ(take_lines(), Lines{"  ✔ Tự phát triển: nâng Phủ quan → cấp 4 — xong"});
  EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"position", 7}}}}));
}

// Each case starts with Phủ quan at position 2 and `have` buildings of the type from position 3.
// The cases show one Chợ or Kho and two Nhà dân wanted at most, whatever larger limit is set,
// while a smaller limit stops earlier.
TEST_F(AutoDevelopTest, NewBuildingsFollowLimitsAndWantedCounts) {
  const struct {
    const char* name;
    int type;
    int have;
    Json limit;  // "buildLimit" of the type; null for none
    bool builds;
  } cases[] = {
      {"limit 1, none yet", 16, 0, 1, true},
      {"limit 1, one already", 16, 1, 1, false},
      {"limit 2 still wants one Chợ", 16, 1, 2, false},
      {"no limit, none yet", 16, 0, nullptr, true},
      {"Nhà dân gets a second", 15, 1, 2, true},
      {"Nhà dân stops at two", 15, 2, 5, false},
      {"Nhà dân with limit 1", 15, 1, 1, false},
      {"one Kho is wanted", 18, 1, 3, false},
      {"limit given as text", 16, 1, "1", false},
  };
  for (const auto& c : cases) {
    reset();
    Buildings buildings{{13, 3, 2}};
    for (int i = 0; i < c.have; ++i) buildings.emplace_back(c.type, 1, 3 + i);
    set_player(city_player(buildings, Json{{"gold", 10000}}));
    // Reset per case, so Phủ quan 4 has no cost and is never a candidate here.
    rules_ = Json::object();
    rules_["buildCost"][std::to_string(c.type)]["1"] = {{"gold", 10}};
    if (!c.limit.is_null()) rules_["buildLimit"][std::to_string(c.type)] = c.limit;
    run();
    // The new building goes to the first position after the occupied ones: have 1 gives tile 4.
    const int tile = 3 + c.have;
    const std::string line = c.builds ? "  ✔ Tự phát triển: xây mới " + type_name(c.type) + " (ô " +
                                            std::to_string(tile) + ") — xong"
                                      : std::string(kNothing);
    EXPECT_EQ(take_lines(), Lines{line}) << c.name;
    // A new building carries its type as "name" beside the position; upgrades send the position
    // alone.
    EXPECT_EQ(sent(), (c.builds ? Sent{{"building_upgrade", {{"name", c.type}, {"position", tile}}}}
                                : Sent{}))
        << c.name;
  }
}

// Chợ (16) is compared with Khách điếm (17, 500 gold) by the sum of their costs. When Chợ costs
// 100 food the player cannot pay, and Khách điếm is still not built although 10000 gold covers it.
TEST_F(AutoDevelopTest, OnlyTheCheapestNewBuildingIsTried) {
  const struct {
    const char* name;
    Json market_cost;  // Chợ (16), cheaper than Khách điếm (17) unless equal
    Json field_cost;   // a first Ruộng lúa
    Lines lines;
    Sent sent;
  } cases[] = {
      {"cheapest unaffordable, nothing to raise",
       Json{{"food", 100}},
       Json::object(),
       {kNothing},
       {}},
      {"cheapest unaffordable, food raised",
       Json{{"food", 100}},
       Json{{"gold", 10}},
       {"  ✔ Tự phát triển (thông minh): thiếu lương để xây Chợ → xây Ruộng lúa (ô 41) tăng sản "
        "lượng lương — xong"},
       {{"building_upgrade", {{"name", 9}, {"position", 41}}}}},
      {"equal totals: the lower type",
       Json{{"gold", 500}},
       Json::object(),
       {"  ✔ Tự phát triển: xây mới Chợ (ô 3) — xong"},
       {{"building_upgrade", {{"name", 16}, {"position", 3}}}}},
  };
  for (const auto& c : cases) {
    reset();
    // Food 0 makes any food cost unaffordable, leaving a Ruộng lúa as the only way forward.
    set_player(city_player({{13, 3, 2}}, Json{{"gold", 10000}, {"food", 0}}));
    rules_ = Json::object();
    rules_["buildCost"]["16"]["1"] = c.market_cost;
    rules_["buildCost"]["17"]["1"] = {{"gold", 500}};
    // An empty cost object offers no Ruộng lúa to build, as the first case shows.
    rules_["buildCost"]["9"]["1"] = c.field_cost;
    run();
    EXPECT_EQ(take_lines(), c.lines) << c.name;
    EXPECT_EQ(sent(), c.sent) << c.name;
  }
}

// Phủ quan 5 has no level-6 cost, so only Nhà dân (position 3) and Chợ (position 4) compete. An
// upgrade goes only if every resource it names keeps at least 300: 1000 − 701 = 299 fails, 1000 −
// 700 = 300 passes.
TEST_F(AutoDevelopTest, UpgradesKeepTheFloorAndTakeTheCheapest) {
  const struct {
    const char* name;
    Json resources;
    Json house_cost;   // Nhà dân 2
    Json market_cost;  // Chợ 2
    int position;      // 0: nothing possible
  } cases[] = {
      {"299 left is too little", Json{{"gold", 1000}}, Json{{"gold", 701}}, Json{{"gold", 700}}, 4},
      {"cheaper first", Json{{"gold", 1000}}, Json{{"gold", 200}}, Json{{"gold", 100}}, 4},
      {"equal sums keep list order", Json{{"gold", 1000}}, Json{{"gold", 100}}, Json{{"gold", 100}},
       3},
      {"a resource below 300 blocks even at amount 0", Json{{"gold", 1000}, {"wood", 299}},
       Json{{"gold", 10}, {"wood", 0}}, Json{{"wood", 0}}, 0},
      {"a resource missing blocks too", Json{{"gold", 1000}}, Json{{"iron", 0}},
       Json{{"gold", 701}}, 0},
  };
  for (const auto& c : cases) {
    reset();
    set_player(city_player({{13, 5, 2}, {15, 1, 3}, {16, 1, 4}}, c.resources));
    rules_ = Json::object();
    rules_["buildCost"]["15"]["2"] = c.house_cost;
    rules_["buildCost"]["16"]["2"] = c.market_cost;
    run();
    if (c.position == 0) {
      EXPECT_EQ(take_lines(), Lines{kNothing}) << c.name;
      EXPECT_TRUE(sent().empty()) << c.name;
      continue;
    }
    const std::string name = c.position == 3 ? "Nhà dân" : "Chợ";
    EXPECT_EQ(take_lines(), Lines{"  ✔ Tự phát triển: nâng " + name + " → cấp 2 — xong"}) << c.name;
    EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"position", c.position}}}})) << c.name;
  }
}

// The candidate's level is the current one, and blocked holds the next one. hall has Phủ quan 50,
// so only the level-30 cutoff and requirements matter. low_hall's Phủ quan 2 stops every
// technology at level 2 from going to 3.
TEST(ChooseResearch, LowestLevelThenIdWithoutRequirements) {
  const Json hall =
      Json{{"buildings", {{{"named", 20}, {"level", 1}}, {{"named", 13}, {"level", 50}}}}};
  const Json low_hall =
      Json{{"buildings", {{{"named", 20}, {"level", 1}}, {{"named", 13}, {"level", 2}}}}};
  Json rules;
  // Technology 40 at level 2 needs item 1; the 7-gold cost of 33 does not stop it being chosen,
  // since the player here holds no resources.
  rules["buildRequire"]["40"]["2"] = Json::array({requirement(4, 1, 1)});
  rules["buildCost"]["33"]["2"] = {{"gold", 7}};
  const struct {
    const char* name;
    Json player;
    Json city;
    std::optional<std::pair<std::int64_t, std::int64_t>> candidate;  // (id, level)
    std::optional<std::pair<std::int64_t, std::int64_t>> blocked;    // (id, next level)
  } cases[] = {
      {"level 29 still counts", Json{{"availableTechnologies", {{"31", 29}, {"32", 30}}}}, hall,
       std::pair{31, 29}, std::nullopt},
      {"level 30 is ignored", Json{{"availableTechnologies", {{"32", 30}}}}, hall, std::nullopt,
       std::nullopt},
      {"level, then id", Json{{"availableTechnologies", {{"40", 1}, {"31", 1}, {"33", 0}}}}, hall,
       std::pair{33, 0}, std::nullopt},
      {"blocked by an item, then the next", Json{{"availableTechnologies", {{"40", 1}, {"33", 2}}}},
       hall, std::pair{33, 2}, std::pair{40, 2}},
      {"Phủ quan 2 gates level 3", Json{{"availableTechnologies", {{"31", 2}, {"32", 2}}}},
       low_hall, std::nullopt, std::pair{31, 3}},
      {"a research running", Json{{"techResearch", 1}, {"availableTechnologies", {{"31", 0}}}},
       hall, std::nullopt, std::nullopt},
      {"an empty running entry is off",
       Json{{"techResearch", ""}, {"availableTechnologies", {{"31", 0}}}}, hall, std::pair{31, 0},
       std::nullopt},
      {"no Tu Tiên Viện", Json{{"availableTechnologies", {{"31", 0}}}},
       Json{{"buildings", {{{"named", 13}}}}}, std::nullopt, std::nullopt},
      {"technologies not an object", Json{{"availableTechnologies", {31, 0}}}, hall, std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    Json player = c.player;
    player["cities"] = Json::array({c.city});
    // The city is passed both inside player["cities"] and on its own.
    const ResearchChoice choice = choose_research(player, rules, c.city);
    ASSERT_EQ(choice.candidate.has_value(), c.candidate.has_value()) << c.name;
    if (c.candidate) {
      EXPECT_EQ(choice.candidate->id, c.candidate->first) << c.name;
      EXPECT_EQ(choice.candidate->level, c.candidate->second) << c.name;
    }
    ASSERT_EQ(choice.blocked.has_value(), c.blocked.has_value()) << c.name;
    if (c.blocked) {
      EXPECT_EQ(choice.blocked->id, c.blocked->first) << c.name;
      EXPECT_EQ(choice.blocked->next_level, c.blocked->second) << c.name;
    }
  }
}

// No set_rules here, so no cost exists. The building step logs kNothing, yet research 31 goes from
// 2 to 3 with 0 gold, since Phủ quan 3 allows level 3.
TEST_F(AutoDevelopTest, WithoutRuleTablesOnlyResearchIsSent) {
  Json player = city_player({{13, 3, 2}, {20, 1, 3}}, Json{{"gold", 0}});
  player["availableTechnologies"] = {{"31", 2}};
  set_player(player);
  auto_develop(ctx, no_targets());  // the fake server's rule tables hold empty members
  EXPECT_EQ(take_lines(),
            (Lines{kNothing, "  ✔ Tự phát triển: nghiên cứu Kỹ thuật canh tác cấp 2 → 3 — xong"}));
  EXPECT_EQ(sent(), (Sent{{"tech_research", {{"name", 31}}}}));
}

// Research 33 at level 1 needs 1000 gold and 10 stone against 100 gold. Without a Mỏ đá the step
// builds a 10-gold Chợ, leaving 90 gold. With Mỏ đá at 41 its upgrade takes the step instead. Both
// cases log the postponement after the building line.
TEST_F(AutoDevelopTest, ResearchShortOfResourcesRaisesProductionThenIsPostponed) {
  // Stone is the scarcest share of the cost (10 of 10 against 900 of 1000).
  const char* const kPostponed =
      "  · Tự phát triển: hoãn nghiên cứu Kỹ thuật khai đá — thiếu "
      "[(\"gold\", 900), (\"stone\", 10)] (đã ưu tiên tăng sản lượng)";
  const struct {
    const char* name;
    Buildings buildings;
    Lines lines;
    Sent sent;
  } cases[] = {
      {"no quarry to raise: the building step goes on",
       {{13, 3, 2}, {20, 1, 3}},
       {"  ✔ Tự phát triển: xây mới Chợ (ô 4) — xong", kPostponed},
       {{"building_upgrade", {{"name", 16}, {"position", 4}}}}},
      {"the quarry is raised and takes the building step",
       {{13, 3, 2}, {20, 1, 3}, {11, 1, 41}},
       {"  ✔ Tự phát triển (thông minh): thiếu đá để nghiên cứu Kỹ thuật khai đá → nâng Mỏ đá → "
        "cấp 2 tăng sản lượng đá — xong",
        kPostponed},
       {{"building_upgrade", {{"position", 41}}}}},
  };
  for (const auto& c : cases) {
    reset();
    Json player = city_player(c.buildings, Json{{"gold", 100}});
    player["availableTechnologies"] = {{"33", 0}};
    set_player(player);
    rules_ = Json::object();
    rules_["buildCost"]["33"]["1"] = {{"gold", 1000}, {"stone", 10}};
    rules_["buildCost"]["11"]["2"] = {{"gold", 10}};
    rules_["buildCost"]["16"]["1"] = {{"gold", 10}};  // a new Chợ, had the run been free
    run();
    EXPECT_EQ(take_lines(), c.lines) << c.name;
    EXPECT_EQ(sent(), c.sent) << c.name;
  }
}

// The upgrade reply's player holds 200 gold, so research costing 500 is 300 short. The earlier
// 1000 gold would have paid for it, which shows research reads the reply.
TEST_F(AutoDevelopTest, ResearchSeesWhatTheBuildReplySpent) {
  Json player = city_player({{13, 3, 2}, {20, 1, 3}}, Json{{"gold", 1000}});
  player["availableTechnologies"] = {{"31", 0}};
  set_player(player);
  rules_["buildCost"]["13"]["4"] = {{"gold", 800}};
  rules_["buildCost"]["31"]["1"] = {{"gold", 500}};
  Json spent = player;
  spent["resources"]["gold"] = 200;
  server.script("building_upgrade",
                FakeReply::json({{"ok", true}, {"result", Json::object()}, {"player", spent}}));
  run();
  EXPECT_EQ(take_lines(), (Lines{"  ✔ Tự phát triển: nâng Phủ quan → cấp 4 — xong",
                                 "  · Tự phát triển: hoãn nghiên cứu Kỹ thuật canh tác — thiếu "
                                 "[(\"gold\", 300)] (đã ưu tiên tăng sản lượng)"}));
}

// Lò rèn (21) takes position 4 after Phủ quan and Tu Tiên Viện; neither Lò rèn here nor Kho below
// has a cost entry, yet the unlocking build is sent.
TEST_F(AutoDevelopTest, BlockedResearchAndMissingBuildingsAreUnlocked) {
  // Research: #40 needs Lò rèn 1.
  Json player = city_player({{13, 3, 2}, {20, 1, 3}}, Json{{"gold", 1000}});
  player["availableTechnologies"] = {{"40", 0}};
  set_player(player);
  rules_["buildRequire"]["40"]["1"] = Json::array({requirement(1, 21, 1)});
  run();
  EXPECT_EQ(take_lines(), Lines{"  ✔ Tự phát triển (giải khoá): xây Lò rèn (ô 4) mở đường cho "
                                "nghiên cứu #40 — xong"});
  EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"name", 21}, {"position", 4}}}}));

  // A missing building: Chợ needs Kho 1.
  reset();
  set_player(city_player({{13, 3, 2}}, Json{{"gold", 1000}}));
  rules_ = Json::object();
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 18, 1)});
  run();
  EXPECT_EQ(take_lines(),
            Lines{"  ✔ Tự phát triển (giải khoá): xây Kho (ô 3) mở đường cho xây Chợ — xong"});
}

// Only "1000": 5 is accepted. A non-integer key, a string count, an array of targets or vars that
// are not an object all train nothing. With no Trại lính (23 or 24), the accepted target ends in a
// skip line after kNothing.
TEST_F(AutoDevelopTest, SoldierTargetsNeedIntegerKeysAndNumbers) {
  const struct {
    const char* name;
    Json vars;
    bool trains;
  } cases[] = {
      {"empty targets", Json{{"p2_muc_tieu_linh", Json::object()}}, false},
      {"no integer keys or numbers", Json{{"p2_muc_tieu_linh", {{"abc", 5}, {"1000", "5"}}}},
       false},
      {"targets not an object", Json{{"p2_muc_tieu_linh", {{1000, 5}}}}, false},
      {"vars not an object", Json("p2_muc_tieu_linh"), false},
      {"one target", Json{{"p2_muc_tieu_linh", {{"1000", 5}}}}, true},
  };
  for (const auto& c : cases) {
    reset();
    set_player(city_player({{13, 3, 2}}));
    run(c.vars);
    Lines expected{kNothing};
    if (c.trains) expected.push_back("  · Huấn luyện: chưa có Trại lính (23/24) — bỏ qua");
    EXPECT_EQ(take_lines(), expected) << c.name;
  }
}

// Values sit at or past the int64 limits (18446744073709551615, 1e300), are negative or carry the
// wrong type, and whole members are arrays or scalars. The test only asks that each run logs at
// least one line.
TEST_F(AutoDevelopTest, HostileDocumentsStayDefined) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  const Json players[] = {
      Json::parse(R"({"currentCityId": "x", "cities": [{"buildings": [
          {"named": 13, "level": 9223372036854775807, "position": -1},
          {"named": 15, "level": -9223372036854775808, "status": [], "position": 1e300},
          {"named": 20, "level": 1e300}, {"named": "23", "level": "x"}, 7, null]}],
          "resources": {"gold": -9223372036854775808, "food": 1e308, "wood": "nan"},
          "availableTechnologies": {"31": -9223372036854775808, "9223372036854775807": 29,
                                    "-1": 1e-300}, "techResearch": 0.0})"),
      Json::parse(R"({"cities": {"a": 1}, "resources": [1], "availableTechnologies": [1]})"),
      Json::parse(R"([1, 2, 3])"),
  };
  Json rules = Json::parse(R"({"buildCost": {
      "15": {"-9223372036854775807": {"gold": 18446744073709551615, "food": -1e300}},
      "9223372036854775807": {"-9223372036854775808": {"gold": 1}},
      "16": {"1": {"gold": 9223372036854775807, "wood": 9223372036854775807}},
      "31": {"-9223372036854775807": {"gold": "x"}}},
      "buildLimit": {"16": 1e300, "18": "x"},
      "buildRequire": {"16": {"1": [{"type": 1, "namedId": 9223372036854775807,
                                     "value": 9223372036854775807}]}}})");
  rules_ = rules;
  for (const Json& player : players) {
    reset();
    set_player(player);
    // Soldier targets at the int64 extremes, one under a negative key.
    run(Json{{"p2_muc_tieu_linh", {{"1000", kMax}, {"-5", -kMax}}}});
    EXPECT_FALSE(take_lines().empty());
  }
}

}  // namespace
}  // namespace omra::test
