/*
 * Checks the city context's server-backed reads and its phase driver. The rule table is fetched on
 * demand, and only a successful reply is cached. A failed fetch, or a context without a client,
 * yields an empty object. Player reads fall back to empty values when the document is missing or
 * oddly shaped. The last test runs the phase-two driver through the shared phase-table runner.
 */
#include "planner/city_context.h"

#include <array>
#include <type_traits>

#include "engine/gateway.h"
#include "engine/phase_table.h"
#include "planner/pha2_driver.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

class CityContextTest : public ContextFixture {
 protected:
  CityContextTest() : ContextFixture(StartingPlayer::none) {}
};

// Compile-time check that pha2_driver has exactly the PhaseDriver type, which a phase-table row
// needs.
static_assert(std::is_same_v<decltype(&pha2_driver), PhaseDriver>);

TEST_F(CityContextTest, RuleTablesAreFetchedOnceOrEmptyOnError) {
  server.script(test::role_path("rule_table"), FakeReply::json({{"message", "bảo trì"}}, 503));
  EXPECT_EQ(*ctx_static_document(ctx), Json::object());
  server.script(test::role_path("rule_table"), FakeReply::json({{"buildLimit", {{"15", 2}}}}));
  EXPECT_EQ(*ctx_static_document(ctx), (Json{{"buildLimit", {{"15", 2}}}}));
  EXPECT_EQ(*ctx_static_document(ctx), (Json{{"buildLimit", {{"15", 2}}}}));
  // Two requests in all: the failed one and the first success. The repeat read came from the
  // cache.
  EXPECT_EQ(server.count(test::role_path("rule_table")), 2u);
  // Neither the failed fetch nor the cached read writes an output line.
  EXPECT_TRUE(lines.empty());

  // A default AutoCtx has no client, so the rule table reads as an empty object.
  AutoCtx without_client;
  EXPECT_EQ(*ctx_static_document(without_client), Json::object());
}

TEST_F(CityContextTest, PlayerReadsAreLenient) {
  EXPECT_EQ(*ctx_player(ctx), Json::object());
  EXPECT_EQ(ctx_current_city(ctx), Json::object());
  EXPECT_TRUE(player_generals(ctx).empty());
  set_player(Json{{"generals", {{{"id", 7}}, 3}},
                  {"currentCityId", 2},
                  {"cities", {{{"cityId", 1}, {"isMain", true}}, {{"cityId", 2}}}}});
  // Generals come back as stored, including the non-object 3.
  EXPECT_EQ(player_generals(ctx), (Json::array_t{Json{{"id", 7}}, 3}));
  // The current city is the one whose cityId equals currentCityId, not the one marked isMain.
  EXPECT_EQ(ctx_current_city(ctx), (Json{{"cityId", 2}}));
  // A generals value that is an object rather than an array reads as empty.
  set_player(Json{{"generals", {{"id", 7}}}});
  EXPECT_TRUE(player_generals(ctx).empty());
}

// In the round's phase table, the driver runs for a technology list alone and, with every
// switch off, writes only its header.
TEST_F(CityContextTest, DriverFitsThePhaseTable) {
  run_phase_drivers(std::array{PhaseRow{"p2_", pha2_driver}}, ctx,
                    Json{{"p2_tu_dong", false},
                         {"p2_chua_thuong", false},
                         {"p2_sua_tuong", false},
                         {"p2_chieu_mo", false},
                         {"p2_tech", {31, 32, 33, 34}},
                         {"p2_muc_tieu_linh", Json::object()}});
  EXPECT_EQ(lines, std::vector<std::string>{"— Pha 2: Phát triển thành —"});
  EXPECT_TRUE(sent().empty());
}

}  // namespace
}  // namespace omra::test
