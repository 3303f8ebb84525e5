/*
 * Tests unlock_chain and smart_develop, which take one step toward a blocked build target.
 * unlock_chain looks up the unmet prerequisites of (type, level). It then raises the highest
 * existing building of a needed type by one level, builds a missing one on a free tile, waits for
 * resources, or recurses into that prerequisite with a nested label, up to kUnlockMaxDepth. When a
 * resource is short it can turn to smart_develop, which builds or raises a field producing that
 * resource. A false result comes with no lines in these cases.
 */
#include "planner/unlock_chain.h"

#include "planner/city_context.h"
#include "tests/planner/city_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

Json requirement(int kind, int id, int value) {
  return Json{{"type", kind}, {"namedId", id}, {"value", value}};
}

// 100000 of each resource covers every cost these tests list except the 1000000 prices.
Json rich() {
  return Json{
      {"gold", 100000}, {"food", 100000}, {"wood", 100000}, {"stone", 100000}, {"iron", 100000}};
}

class UnlockChainTest : public ContextFixture {
 protected:
  UnlockChainTest() : ContextFixture(StartingPlayer::none) {}

  // Runs the chain for (type, level) on the city now in the session.
  bool chain(std::int64_t type, std::int64_t level, const std::string& label, int depth = 0) {
    // The city is copied out of the session on every call, so a set_player between calls is seen;
    // buildings refers into that copy and is used only within this call.
    const Json city = ctx_current_city(ctx);
    const Json& buildings = city_buildings(city);
    return unlock_chain(ctx, rules_, type, level, buildings_by_type(buildings), buildings, label,
                        depth);
  }
  bool develop(const std::string& resource, const std::string& label) {
    const Json city = ctx_current_city(ctx);
    const Json& buildings = city_buildings(city);
    return smart_develop(ctx, rules_, resource, buildings_by_type(buildings), buildings, label);
  }
  // Tests fill buildRequire and buildCost here directly; it starts as an empty object, so no rule
  // applies until one is set.
  Json rules_ = Json::object();
};

TEST_F(UnlockChainTest, RaisesTheHighestOfThePrerequisiteTypeByOneLevel) {
  // Phủ quan 6 needs Trại lính 5 (and a Kho the chain does not reach this run). Only the next
  // level of the highest Trại lính has a cost the city can pay, so the label, the cost checked
  // and the building upgraded must all be that one.
  const struct {
    const char* name;
    std::vector<std::tuple<int, int, int>> barracks;
    int level;
    int position;
  } cases[] = {
      {"two, the higher first", {{23, 2, 7}, {23, 1, 8}}, 3, 7},
      {"two, the higher second", {{23, 1, 7}, {23, 3, 8}}, 4, 8},
      {"three at different levels", {{23, 2, 7}, {23, 4, 8}, {23, 1, 9}}, 5, 8},
      {"three, the highest twice: the first of them", {{23, 1, 7}, {23, 3, 8}, {23, 3, 9}}, 4, 8},
  };
  for (const auto& c : cases) {
    reset();
    rules_ = Json::object();
    rules_["buildRequire"]["13"]["6"] = Json::array({requirement(1, 23, 5), requirement(1, 18, 3)});
    // Example: barracks at levels 2 and 1 make tile 7 the highest at level 2, so level 3 is the
    // cheap one and tile 7 is upgraded.
    for (int level = 2; level <= 5; ++level)
      rules_["buildCost"]["23"][std::to_string(level)] = {
          {"gold", level == c.level ? 10 : 1000000}};
    std::vector<std::tuple<int, int, int>> buildings{{13, 5, 2}};
    buildings.insert(buildings.end(), c.barracks.begin(), c.barracks.end());
    set_player(city_player(buildings, rich()));
    EXPECT_TRUE(chain(13, 6, "Phủ quan cấp 6")) << c.name;
    EXPECT_EQ(take_lines(), Lines{"  ✔ Tự phát triển (giải khoá): nâng Trại lính → cấp " +
                                  std::to_string(c.level) + " mở đường cho Phủ quan cấp 6 — xong"})
        << c.name;
    EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"position", c.position}}}})) << c.name;
  }
}

TEST_F(UnlockChainTest, NothingToUnlockOrAlreadyHighEnough) {
  set_player(city_player({{13, 5, 2}, {18, -3, 3}}, rich()));
  EXPECT_FALSE(chain(13, 6, "Phủ quan cấp 6"));  // no rule tables: nothing to unlock
  // Kho at level -3 is below the 0 required, but its next level (1) is above it.
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 18, 0)});
  EXPECT_FALSE(chain(16, 1, "xây Chợ"));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(sent().empty());
}

TEST_F(UnlockChainTest, PhuQuanGateIsRaisedWithoutACost) {
  // Nhà dân 9 waits for Phủ quan 9; with no cost listed the chain still raises it one level.
  set_player(city_player({{13, 5, 2}}, rich()));
  // Phủ quan 5 is raised one level to 6, not straight to the 9 required.
  EXPECT_TRUE(chain(15, 9, "xây Nhà dân"));
  EXPECT_EQ(take_lines(), Lines{"  ✔ Tự phát triển (giải khoá): nâng Phủ quan → cấp 6 mở đường "
                                "cho xây Nhà dân — xong"});
  EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"position", 2}}}}));
}

TEST_F(UnlockChainTest, NewPrerequisitesTakeTheirOwnTiles) {
  // Buildings take the lowest free tile from 2 to 40 and fields from 41 to 73. With tile 3 held by
  // type 15, Kho gets 4; with 41 held, Trại gỗ gets 42. Type 30 never gets a tile, yet the chain
  // still returns true after logging.
  const struct {
    const char* name;
    int type;
    std::vector<std::tuple<int, int, int>> buildings;
    bool sends;
    Json args;
    const char* line;
  } cases[] = {
      {"a building takes the lowest free tile of 2 to 40",
       18,
       {{13, 3, 2}, {15, 1, 3}, {9, 1, 41}},
       true,
       Json{{"name", 18}, {"position", 4}},
       "  ✔ Tự phát triển (giải khoá): xây Kho (ô 4) mở đường cho xây Chợ — xong"},
      {"a field takes the lowest free tile of 41 to 73",
       10,
       {{13, 3, 2}, {9, 1, 41}},
       true,
       Json{{"name", 10}, {"position", 42}},
       "  ✔ Tự phát triển (giải khoá): xây Trại gỗ (ô 42) mở đường cho xây Chợ — xong"},
      {"the wall is never built",
       30,
       {{13, 3, 2}},
       false,
       nullptr,
       "  · Tự phát triển (giải khoá): Tường thành chưa có ô — bỏ qua"},
  };
  for (const auto& c : cases) {
    reset();
    rules_ = Json::object();
    rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, c.type, 1)});
    set_player(city_player(c.buildings, rich()));
    EXPECT_TRUE(chain(16, 1, "xây Chợ")) << c.name;
    EXPECT_EQ(take_lines(), Lines{c.line}) << c.name;
    EXPECT_EQ(sent(), (c.sends ? Sent{{"building_upgrade", c.args}} : Sent{})) << c.name;
  }
}

TEST_F(UnlockChainTest, NoFreeTileStops) {
  std::vector<std::tuple<int, int, int>> full{{13, 3, 2}};
  // Every field tile from 41 to 73 is taken, so a new Mỏ đá, a field, finds no tile even though
  // building tiles 3 to 40 are free.
  for (int tile = 41; tile <= 73; ++tile) full.emplace_back(9, 1, tile);
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 11, 1)});
  set_player(city_player(full, rich()));
  EXPECT_TRUE(chain(16, 1, "xây Chợ"));
  EXPECT_EQ(take_lines(), Lines{"  · Tự phát triển (giải khoá): hết ô trống cho Mỏ đá"});
  EXPECT_TRUE(sent().empty());
}

TEST_F(UnlockChainTest, WaitsForResourcesWhenGoldIsScarcest) {
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 18, 1)});
  rules_["buildCost"]["18"]["1"] = {{"gold", 1200}, {"wood", 40}};
  set_player(city_player({{13, 3, 2}}, Json{{"gold", 0}, {"wood", 5}}));
  EXPECT_TRUE(chain(16, 1, "xây Chợ"));
  // Shortfalls are cost minus holding per resource: 1200 gold minus 0, and 40 wood minus 5 is 35.
  // Gold is the scarcest and no field yields gold, so the chain waits instead of developing.
  EXPECT_EQ(take_lines(), Lines{"  · Tự phát triển (giải khoá): chờ tài nguyên cho Kho cấp 1 (mở "
                                "đường xây Chợ) — thiếu [(\"gold\", 1200), (\"wood\", 35)]"});
  EXPECT_TRUE(sent().empty());
}

TEST_F(UnlockChainTest, RaisesProductionOfTheScarcestResource) {
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 18, 1)});
  rules_["buildCost"]["18"]["1"] = {{"gold", 10}, {"stone", 400}};
  rules_["buildCost"]["11"]["3"] = {{"gold", 5}};
  // Stone is short by 400 while 100 gold covers the 10, so the chain raises a Mỏ đá. Both sit at
  // level 2, and level 3 costs 5 gold.
  set_player(city_player({{13, 3, 2}, {11, 2, 50}, {11, 2, 44}}, Json{{"gold", 100}}));
  EXPECT_TRUE(chain(16, 1, "xây Chợ"));
  EXPECT_EQ(take_lines(), Lines{"  ✔ Tự phát triển (thông minh): thiếu đá để lo tiền đề Kho → "
                                "nâng Mỏ đá → cấp 3 tăng sản lượng đá — xong"});
  // Two fields of the same lowest level: the one listed first.
  EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"position", 50}}}}));
}

TEST_F(UnlockChainTest, OtherRequirementsMakeItWait) {
  // Kho 1 needs a technology and an item besides a Nhà dân level the city has.
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 18, 1)});
  // Nhà dân at 5 meets its entry, so only the technology and the item remain; they are joined by a
  // semicolon and the chain waits.
  rules_["buildRequire"]["18"]["1"] =
      Json::array({requirement(3, 31, 2), requirement(4, 900, 1), requirement(1, 15, 5)});
  set_player(city_player({{13, 3, 2}, {15, 5, 3}}, rich()));
  EXPECT_TRUE(chain(16, 1, "xây Chợ"));
  EXPECT_EQ(take_lines(),
            Lines{"  · Tự phát triển (giải khoá): Kho cấp 1 (mở đường xây Chợ) còn thiếu Kỹ thuật "
                  "canh tác cấp 2; Vật phẩm #900 ×1 — chờ"});
  EXPECT_TRUE(sent().empty());
}

TEST_F(UnlockChainTest, LabelsNestAndDepthIsBounded) {
  // Chợ 1 <- Kho 1 <- Khách điếm 1 <- Lò rèn 1, none built.
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 18, 1)});
  rules_["buildRequire"]["18"]["1"] = Json::array({requirement(1, 17, 1)});
  rules_["buildRequire"]["17"]["1"] = Json::array({requirement(1, 21, 1)});
  set_player(city_player({{13, 3, 2}}, rich()));
  // Each recursion wraps the previous label, so the deepest missing building, Lò rèn on free tile
  // 3, is built and its label carries the whole chain.
  EXPECT_TRUE(chain(16, 1, "xây Chợ"));
  EXPECT_EQ(take_lines(), Lines{"  ✔ Tự phát triển (giải khoá): xây Lò rèn (ô 3) mở đường cho "
                                "Khách điếm (tiền đề của Kho (tiền đề của xây Chợ)) — xong"});
  reset();
  EXPECT_TRUE(chain(16, 1, "xây Chợ", kUnlockMaxDepth));
  EXPECT_EQ(take_lines(), Lines{"  · Tự phát triển (giải khoá): chuỗi tiền đề cho xây Chợ quá sâu "
                                "— chờ vòng sau"});
  EXPECT_TRUE(sent().empty());
}

TEST_F(UnlockChainTest, CyclicRequirementsEndAtTheDepthBound) {
  rules_["buildRequire"]["16"]["1"] = Json::array({requirement(1, 18, 1)});
  rules_["buildRequire"]["18"]["1"] = Json::array({requirement(1, 16, 1)});
  set_player(city_player({{13, 3, 2}}, rich()));
  // Two types requiring each other recurse until the depth bound, leaving exactly one line, the
  // too-deep one.
  EXPECT_TRUE(chain(16, 1, "xây Chợ"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines.front().find("quá sâu"), std::string::npos);
}

TEST_F(UnlockChainTest, SmartDevelopBuildsOrUpgradesTheField) {
  rules_["buildCost"]["9"]["1"] = {{"gold", 10}};
  rules_["buildCost"]["12"]["4"] = {{"gold", 10}};
  // Food: no Ruộng lúa (type 9) exists, so one is built on field tile 42 because 41 holds the Mỏ
  // đồng. Iron: that Mỏ đồng at level 3 is raised to 4 for 10 gold.
  set_player(city_player({{13, 5, 2}, {12, 3, 41}}, Json{{"gold", 100}}));
  EXPECT_TRUE(develop("food", "thiếu lương cho Phủ quan cấp 4"));
  EXPECT_TRUE(develop("iron", "y"));
  EXPECT_FALSE(develop("gold", "z"));   // no field yields gold
  EXPECT_FALSE(develop("stone", "z"));  // no cost for a first Mỏ đá
  EXPECT_EQ(take_lines(),
            (Lines{"  ✔ Tự phát triển (thông minh): thiếu lương cho Phủ quan cấp 4 → xây Ruộng lúa "
                   "(ô 42) tăng sản lượng lương — xong",
                   "  ✔ Tự phát triển (thông minh): y → nâng Mỏ đồng → cấp 4 tăng sản lượng đồng "
                   "— xong"}));
  EXPECT_EQ(sent(), (Sent{{"building_upgrade", {{"name", 9}, {"position", 42}}},
                          {"building_upgrade", {{"position", 41}}}}));
}

TEST_F(UnlockChainTest, SmartDevelopGivesUpWhenBlockedOrShort) {
  rules_["buildCost"]["12"]["3"] = {{"gold", 1000}};
  // Mỏ đồng 3 costs 1000 against 100 gold held, and Trại gỗ 6 exceeds Phủ quan 3; both return
  // false without logging.
  rules_["buildCost"]["10"]["6"] = {{"gold", 1}};
  set_player(city_player({{13, 3, 2}, {12, 2, 41}, {10, 5, 42}}, Json{{"gold", 100}}));
  EXPECT_FALSE(develop("iron", "x"));  // unaffordable
  EXPECT_FALSE(develop("wood", "x"));  // Trại gỗ 6 is above Phủ quan 3
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace omra::test
