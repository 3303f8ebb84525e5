// Every driver with every switch on over documents of the wrong kinds and out-of-range numbers:
// nothing may crash or trip the undefined-behaviour checks, and every step still reports.

#include <gtest/gtest.h>

#include "checks/drivers.h"
#include "engine/switches.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

Json all_switches_on() {
  Json vars = Json::object();
  for (const SwitchSection& section : kPhaSections)
    for (const SwitchRow& row : section.rows) vars[std::string(row.key)] = true;
  vars["p3_ban_tokens"] = {"99999999999999999999", "-5", "Ngọc", "", " ", "+1"};
  return vars;
}

class HostileDocuments : public ContextFixture {};

TEST_F(HostileDocuments, EveryDriverCarriesOn) {
  serve_rules(Json::parse(R"({"goodsIndex": {
      "99999999999999999999": {"n": "Ngọc"}, "-9223372036854775808": {"n": " "},
      "x": 3, "1": {"n": ["a"]}}})"));
  const Json players[] = {
      Json::parse(R"({
        "currentCityId": 1e300,
        "cities": [{"cityId": -1e300, "buildings": [{"named": 1e300}, 5, {"named": [21]}]},
                   {"cityId": 18446744073709551615, "isMain": 1.5,
                    "buildings": {"named": 16}}],
        "generals": [{"gi": 1e300, "name": 5}, {"gi": "abc"}, 7, null,
                     {"gi": -9223372036854775808}],
        "bag": [{"goodsId": 1e300, "num": 1e300}, {"goodsId": 0, "num": -1e300},
                {"goodsId": "-9223372036854775808", "num": 18446744073709551615}, "x"],
        "guild": [0], "league": {"id": 1}})"),
      Json::parse(R"({"cities": "x", "generals": {"gi": 1}, "bag": {"goodsId": 0},
                      "guild": {"a": null}})"),
  };
  reply_meta("beacon_tower", {{"alerts", "x"}, {"list", {{"a", 1}}}});
  reply_meta("map_npc", {{"free", 1e300}, {"a", Json::array()}});
  reply_meta("sub_city", Json::array({1}));
  reply_meta("tower", {{"floor", -1e300}});
  reply_meta("tournament", {{"giaiDoan", {{"a", 1}}}});
  server.script(client->endpoints->path("cross_server_state"), FakeReply::json(Json::array()));
  const Json vars = all_switches_on();
  // Only the first player's {"goodsId": 0} item is named (by the overflowing token and key,
  // which read 0); its entry "x" is no item and is never sold.
  const std::size_t sales[] = {1, 0};
  for (std::size_t i = 0; i < std::size(players); ++i) {
    load_player(players[i]);
    pha3_driver(ctx, vars);
    pha4_driver(ctx, vars);
    pha5_driver(ctx, vars);
    pha6_driver(ctx, vars);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "  · Panel sự kiện: đã kiểm tra — không nhận/đổi thưởng mốc");
    // A count far out of range saturates and still asks for the refresh.
    EXPECT_EQ(server.count(cmd("map_npc_refresh")), 1u);
    EXPECT_EQ(server.count(cmd("sell_goods")), sales[i]);
  }
}

}  // namespace
}  // namespace omra::test
