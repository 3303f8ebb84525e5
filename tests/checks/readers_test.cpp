// What the Pha 4 to Pha 6 checks read from their replies and from the player.

#include <gtest/gtest.h>

#include "checks/pha4_readers.h"
#include "checks/pha5_readers.h"
#include "checks/pha6_readers.h"

namespace omra {
namespace {

// Parses a JSON literal, since the cases below write replies and players as raw strings.
Json J(const char* text) {
  return Json::parse(text);
}

// Counts the longer of the alerts and list arrays. A member that is not an array counts nothing,
// and a non-object reply counts 0.
TEST(Pha4Readers, BeaconTakesTheLongerList) {
  EXPECT_EQ(beacon_alert_count(J(R"({"alerts": [1, 2], "list": [1, 2, 3, 4, 5]})")), 5u);
  EXPECT_EQ(beacon_alert_count(J(R"({"alerts": [1, 2, 3], "list": "x"})")), 3u);
  EXPECT_EQ(beacon_alert_count(J(R"([1, 2])")), 0u);
  EXPECT_EQ(beacon_alert_count(J(R"({})")), 0u);
}

// Members holding text, null or true are passed over for the next candidate, and luotFree wins
// over remaining. Fractions truncate (2.9 gives 2) and huge values clamp to INT64_MAX. No usable
// member, or a non-object reply, gives nullopt.
TEST(Pha4Readers, FreeRefreshCount) {
  const struct {
    const char* reply;
    std::optional<std::int64_t> free;
  } cases[] = {
      {R"({"free": 1, "tiles": [1, 2, 3]})", 1},
      {R"({"free": 0})", 0},
      {R"({"freeLeft": "5", "conLuot": 2})", 2},
      {R"({"remaining": 4, "luotFree": 3})", 3},
      {R"({"freeLeft": null, "remaining": 2.9})", 2},
      {R"({"free": true, "x": 1})", std::nullopt},
      {R"({"tiles": []})", std::nullopt},
      {R"({"free": 1e300})", INT64_MAX},
      {R"([{"free": 1}])", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(npc_free_refreshes(J(c.reply)), c.free) << c.reply;
}

// The count comes from whichever array member sorts first, even when that array is empty. With no
// array member the count is 0.
TEST(Pha4Readers, TilesAreTheFirstArrayInKeyOrder) {
  EXPECT_EQ(npc_tile_count(J(R"({"free": 1, "tiles": [1, 2, 3]})")), 3u);
  // "a" sorts before "z", whatever order the reply wrote them in.
  EXPECT_EQ(npc_tile_count(J(R"({"z": [1], "a": [], "b": [1, 2]})")), 0u);
  EXPECT_EQ(npc_tile_count(J(R"({"free": 1})")), 0u);
  EXPECT_EQ(npc_tile_count(J(R"([1, 2])")), 0u);
}

// A non-empty list array is counted; otherwise targets is counted when it is an array, and
// anything else gives 0.
TEST(Pha4Readers, SubCitiesListThenTargets) {
  EXPECT_EQ(sub_city_count(J(R"({"list": [], "targets": [1, 2, 3]})")), 3u);
  EXPECT_EQ(sub_city_count(J(R"({"list": [1], "targets": [1, 2, 3]})")), 1u);
  EXPECT_EQ(sub_city_count(J(R"({"list": {"a": 1}, "targets": "x"})")), 0u);
  EXPECT_EQ(sub_city_count(J(R"(7)")), 0u);
}

// floor is used whenever it is present, and tang only without it. A leading blank in text reads 0,
// while a leading plus sign is accepted. −1e300 clamps to INT64_MIN.
TEST(Pha5Readers, TowerFloor) {
  EXPECT_EQ(tower_floor(J(R"({"floor": 12, "tang": 15})")), 12);
  EXPECT_EQ(tower_floor(J(R"({"tang": 15})")), 15);
  EXPECT_EQ(tower_floor(J(R"({"floor": " 9"})")), 0);
  EXPECT_EQ(tower_floor(J(R"({"floor": "+9", "tang": 15})")), 9);
  // Present but null: "floor" still wins.
  EXPECT_EQ(tower_floor(J(R"({"floor": null, "tang": 15})")), 0);
  EXPECT_EQ(tower_floor(J(R"({"floor": -1e300})")), INT64_MIN);
  EXPECT_EQ(tower_floor(J(R"([])")), 0);
}

// A present giaiDoan decides the stage, and empty text shows "?". Otherwise phase is printed,
// whether text or number. A non-object reply gives nullopt.
TEST(Pha5Readers, TournamentStage) {
  EXPECT_EQ(tournament_stage(J(R"({"giaiDoan": "", "phase": "2"})")), "?");
  EXPECT_EQ(tournament_stage(J(R"({"giaiDoan": "báo danh"})")), "báo danh");
  EXPECT_EQ(tournament_stage(J(R"({"phase": 3})")), "3");
  EXPECT_EQ(tournament_stage(J(R"({})")), "?");
  EXPECT_EQ(tournament_stage(J(R"([1])")), std::nullopt);
  EXPECT_EQ(tournament_stage(J(R"("x")")), std::nullopt);
}

// An empty or missing message falls back to the fixed read-state text.
TEST(Pha5Readers, CrossServerText) {
  EXPECT_EQ(cross_server_text(J(R"({"message": "Chưa mở"})")), "Chưa mở");
  EXPECT_EQ(cross_server_text(J(R"({"message": ""})")), "đã đọc trạng thái");
  EXPECT_EQ(cross_server_text(J(R"({"state": 1})")), "đã đọc trạng thái");
}

// A null or missing guild defers to league. A guild of 0, 0.0, false, empty text or an empty
// object means none and hides the league. Other values come back as JSON, as 12 shows.
TEST(Pha6Readers, GuildOrLeague) {
  const struct {
    const char* player;
    std::optional<const char*> guild;
  } cases[] = {
      {R"({"guild": null, "league": {"id": 3}})", R"({"id": 3})"},
      {R"({"league": "Long Môn"})", R"("Long Môn")"},
      {R"({"guild": "Long Môn", "league": {"id": 3}})", R"("Long Môn")"},
      {R"({"guild": 0, "league": {"id": 3}})", std::nullopt},
      {R"({"guild": false, "league": {"id": 3}})", std::nullopt},
      {R"({"guild": "", "league": {"id": 3}})", std::nullopt},
      {R"({"guild": {}, "league": {"id": 3}})", std::nullopt},
      {R"({"guild": 0.0})", std::nullopt},
      {R"({"guild": 12})", "12"},
      {R"({"guild": null, "league": null})", std::nullopt},
      {R"({})", std::nullopt},
      {R"([])", std::nullopt},
  };
  // Presence is checked first, then the returned JSON value.
  for (const auto& c : cases) {
    const auto g = player_guild(J(c.player));
    ASSERT_EQ(g.has_value(), c.guild.has_value()) << c.player;
    if (g) {
      EXPECT_EQ(*g, J(*c.guild)) << c.player;
    }
  }
}

}  // namespace
}  // namespace omra
