/*
 * Tests pha2_driver, which reads a vars object of switches and runs the enabled Pha 2 steps on the
 * current city after logging a header line. The only helper turns off every boolean switch except
 * one, so most tests exercise a single step. The last test turns every switch on and checks the
 * order: development, training, healing, wall repair, then the tavern. It also checks that a
 * refused step does not stop the ones after it.
 */
#include "planner/pha2_driver.h"

#include "tests/planner/city_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

class Pha2DriverTest : public ContextFixture {
 protected:
  Pha2DriverTest() : ContextFixture(StartingPlayer::none) {}
};

const char* const kHeader = "— Pha 2: Phát triển thành —";

// Four boolean switches start false, p2_tech lists four technology ids and the soldier target map
// is empty; for example only("p2_sua_tuong") enables wall repair alone.
Json only(const char* key) {
  Json vars{{"p2_tu_dong", false},
            {"p2_chua_thuong", false},
            {"p2_sua_tuong", false},
            {"p2_chieu_mo", false},
            {"p2_tech", Json::array({31, 32, 33, 34})},
            {"p2_muc_tieu_linh", Json::object()}};
  vars[key] = true;
  return vars;
}

TEST_F(Pha2DriverTest, OnlyHealingRunsHealingAlone) {
  set_player(city_player({{200, 1, 5}}, Json::object(), Json{{"endurance", 10}}));
  pha2_driver(ctx, only("p2_chua_thuong"));
  EXPECT_EQ(take_lines(), (Lines{kHeader, "  ✔ Chữa thương (thường) — xong"}));
  EXPECT_EQ(sent(), (Sent{{"hospital_heal", {{"mode", "normal"}}}}));
}

TEST_F(Pha2DriverTest, SwitchesFollowTheFlagRule) {
  set_player(city_player({{200, 1, 5}}));
  // Which values count as on: integer 2 and double 0.0 enable healing, while integer 0, the text
  // "1", null, an absent key or a non-object vars do not; the header is logged either way.
  const struct {
    const char* name;
    Json vars;
    bool heals;
  } cases[] = {
      {"vars not an object", Json::array({"p2_chua_thuong"}), false},
      {"absent", Json::object(), false},
      {"integer 0", Json{{"p2_chua_thuong", 0}}, false},
      {"text", Json{{"p2_chua_thuong", "1"}}, false},
      {"null", Json{{"p2_chua_thuong", nullptr}}, false},
      {"integer 2", Json{{"p2_chua_thuong", 2}}, true},
      {"double 0.0", Json{{"p2_chua_thuong", 0.0}}, true},
  };
  for (const auto& c : cases) {
    reset();
    // The player is set once before the loop, yet integer 2 is expected to heal, so these cases
    // rely on reset leaving that player in place.
    pha2_driver(ctx, c.vars);
    EXPECT_EQ(sent().size(), c.heals ? 1u : 0u) << c.name;
    EXPECT_EQ(take_lines().front(), kHeader) << c.name;
  }
}

TEST_F(Pha2DriverTest, WallRepairBelowThreshold) {
  // The threshold is 90: endurance of 90 or more skips, below it sends wall_repair. A double of
  // 1e300 prints as the largest signed 64-bit value, any text reads as 0 and repairs, a negative
  // value repairs, and null or absent endurance skips.
  const struct {
    const char* name;
    Json city;  // city members besides cityId and buildings
    const char* line;
    bool repairs;
  } cases[] = {
      {"at threshold", Json{{"endurance", 90}}, "  · Sửa tường: độ bền 90 ≥ 90 — bỏ qua", false},
      {"above, as a double", Json{{"endurance", 1e300}},
       "  · Sửa tường: độ bền 9223372036854775807 ≥ 90 — bỏ qua", false},
      {"just below", Json{{"endurance", 89}}, "  ✔ Sửa tường (độ bền 89) — xong", true},
      {"text reads 0", Json{{"endurance", "abc"}}, "  ✔ Sửa tường (độ bền 0) — xong", true},
      {"numeric text reads 0 too", Json{{"endurance", "95"}}, "  ✔ Sửa tường (độ bền 0) — xong",
       true},
      {"negative", Json{{"endurance", -5}}, "  ✔ Sửa tường (độ bền -5) — xong", true},
      {"null", Json{{"endurance", nullptr}}, "  · Sửa tường: không rõ độ bền tường — bỏ qua",
       false},
      {"absent", Json::object(), "  · Sửa tường: không rõ độ bền tường — bỏ qua", false},
  };
  for (const auto& c : cases) {
    reset();
    // No buildings are given, and the repairs still happen, so wall repair needs no building in
    // the city.
    set_player(city_player({}, Json::object(), c.city));
    pha2_driver(ctx, only("p2_sua_tuong"));
    EXPECT_EQ(take_lines(), (Lines{kHeader, c.line})) << c.name;
    EXPECT_EQ(sent(), (c.repairs ? Sent{{"wall_repair", Json::object()}} : Sent{})) << c.name;
  }
}

TEST_F(Pha2DriverTest, TavernIsRefreshedOnlyWhenEmptyWithAFreeTurn) {
  // Waiting offers come from hotelList when it is non-empty, else from the list in the tavern_list
  // reply's meta. A free refresh is sent only when that count is 0 and freeHotel remaining is
  // above 0. Remaining as text "2" counts as 2, a non-array list counts as 0 offers, and a
  // non-object hotelState gives 0 remaining.
  const struct {
    const char* name;
    Json city;
    Json listed;  // the query's meta
    const char* status;
    bool refreshes;
  } cases[] = {
      {"offers waiting, free turns left",
       Json{{"hotelList", {1, 2}}, {"hotelState", {{"freeHotel", {{"remaining", 3}}}}}},
       Json::object(), "  · Chiêu mộ: tửu quán có 2 tướng chờ, còn 3 lượt làm mới free", false},
      {"empty list, query lists offers",
       Json{{"hotelList", Json::array()}, {"hotelState", {{"freeHotel", {{"remaining", 1}}}}}},
       Json{{"list", {7, 8, 9}}}, "  · Chiêu mộ: tửu quán có 3 tướng chờ, còn 1 lượt làm mới free",
       false},
      {"no offers, no free turn", Json{{"hotelState", {{"freeHotel", {{"remaining", 0}}}}}},
       Json{{"list", Json::array()}},
       "  · Chiêu mộ: tửu quán có 0 tướng chờ, còn 0 lượt làm mới free", false},
      {"no offers, a free turn as text",
       Json{{"hotelState", {{"freeHotel", {{"remaining", "2"}}}}}}, Json{{"list", "many"}},
       "  · Chiêu mộ: tửu quán có 0 tướng chờ, còn 2 lượt làm mới free", true},
      {"hotelState not an object", Json{{"hotelState", Json::array({1})}}, Json::object(),
       "  · Chiêu mộ: tửu quán có 0 tướng chờ, còn 0 lượt làm mới free", false},
  };
  for (const auto& c : cases) {
    reset();
    server.script("tavern_list", FakeReply::json({{"ok", true}, {"result", {{"meta", c.listed}}}}));
    set_player(city_player({}, Json::object(), c.city));
    pha2_driver(ctx, only("p2_chieu_mo"));
    Lines expected{kHeader, c.status};
    Sent requests{{"tavern_list", Json::object()}};
    if (c.refreshes) {
      expected.push_back("  ✔ Chiêu mộ: làm mới tửu quán (free) — xong");
      requests.push_back({"tavern_refresh", Json::object()});
    }
    EXPECT_EQ(take_lines(), expected) << c.name;
    EXPECT_EQ(sent(), requests) << c.name;
  }
}

TEST_F(Pha2DriverTest, FailedTavernQueryStillReports) {
  set_player(
      city_player({}, Json::object(), Json{{"hotelState", {{"freeHotel", {{"remaining", 1}}}}}}));
  refuse("tavern_query", "Bảo trì");
  pha2_driver(ctx, only("p2_chieu_mo"));
  // The failed query logs its own error line, then the step still reports 0 offers from the city
  // and, with one free turn left, refreshes.
  EXPECT_EQ(take_lines(), (Lines{kHeader, "  ! tavern_list lỗi: Bảo trì",
                                 "  · Chiêu mộ: tửu quán có 0 tướng chờ, còn 1 lượt làm mới free",
                                 "  ✔ Chiêu mộ: làm mới tửu quán (free) — xong"}));
}

// A small city of a young account, with every Pha 2 switch on: the planner upgrades Phủ
// quan and researches, then training, healing, wall repair and the tavern follow in order; a
// refused step does not stop the next.
TEST_F(Pha2DriverTest, WholeDriverRunInOrder) {
  // Tuples are (type, level, position): Phủ quan at level 2 on tile 2 is upgraded through position
  // 2 to level 3, the level priced by buildCost 13/3 below.
  Json player = city_player(
      {{13, 2, 2}, {15, 1, 3}, {20, 1, 4}, {23, 1, 5}, {200, 1, 6}, {9, 1, 41}, {10, 1, 42}},
      Json{{"gold", 5000}, {"food", 5000}, {"wood", 5000}, {"stone", 5000}, {"iron", 5000}},
      Json{{"endurance", 40},
           {"soldiers", {{{"soldierId", 1000}, {"count", 5}}}},
           {"hotelList", {1}},
           {"hotelState", {{"freeHotel", {{"remaining", 1}}}}}});
  player["availableTechnologies"] = {{"31", 0}, {"32", 2}};
  set_player(player);
  Json rules;
  rules["buildCost"]["13"]["3"] = {{"gold", 1000}, {"wood", 800}};
  rules["buildCost"]["31"]["1"] = {{"gold", 200}};
  rules["soldierCost"]["1000"] = {{"food", 50}};
  set_rules(rules);
  refuse("heal", "Không có thương binh");
  server.script("training_quote_state",
                FakeReply::json({{"ok", true}, {"result", {{"meta", {{"gold", 0}}}}}}));

  Json vars = only("p2_tu_dong");
  for (const char* key : {"p2_chua_thuong", "p2_sua_tuong", "p2_chieu_mo"}) vars[key] = true;
  // Soldier 1000 has 5 of a target of 30, so 25 are missing; the batch is capped at 20. At 50 food
  // each, 5000 food covers 100, so resources do not limit it. Target 1001 is not reached because
  // 1000 trains.
  vars["p2_muc_tieu_linh"] = {{"1000", 30}, {"1001", 10}};
  pha2_driver(ctx, vars);

  // Wall repair runs because endurance 40 is under 90. The tavern shows 1 waiting offer, so no
  // refresh follows the listing.
  EXPECT_EQ(take_lines(),
            (Lines{kHeader, "  ✔ Tự phát triển: nâng Phủ quan → cấp 3 — xong",
                   "  ✔ Tự phát triển: nghiên cứu Kỹ thuật canh tác cấp 0 → 1 — xong",
                   "  · Huấn luyện: báo giá 20 Trường Kích Binh: {\"gold\":0}",
                   "  ✔ Huấn luyện: 20 Trường Kích Binh — xong",
                   "  ! Chữa thương (thường) bị từ chối: Không có thương binh",
                   "  ✔ Sửa tường (độ bền 40) — xong",
                   "  · Chiêu mộ: tửu quán có 1 tướng chờ, còn 1 lượt làm mới free"}));
  EXPECT_EQ(sent(),
            (Sent{{"building_upgrade", {{"position", 2}}},
                  {"tech_research", {{"name", 31}}},
                  {"training_quote_state", {{"cityId", 1}, {"soldierId", 1000}, {"amount", 20}}},
                  {"soldier_train", {{"soldierId", 1000}, {"amount", 20}}},
                  {"hospital_heal", {{"mode", "normal"}}},
                  {"wall_repair", Json::object()},
                  {"tavern_list", Json::object()}}));
}

}  // namespace
}  // namespace omra::test
