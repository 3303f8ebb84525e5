/*
 * Runs the Pha 6 check against the fake server and compares the requests and report lines per
 * switch. The market sends two reads only when a market building stands in the player's current
 * city. The guild check reads only when the player has a guild, taken from guild or else league,
 * and prints it as compact JSON. A refused contract read adds an error line before its report
 * line.
 */
#include <gtest/gtest.h>

#include "checks/drivers.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

const char* const kHeader = "— Pha 6: Kinh tế & bang —";
const char* const kNoMarket = "  · Chợ/sàn: chưa xây Chợ (16) nên server chưa mở chợ — bỏ qua";
const char* const kMarketChecked = "  · Chợ/sàn: đã kiểm tra chợ — không mua theo ngưỡng giá";
const char* const kNoGuild = "  · Bang hội: chưa vào bang — đóng góp/kỹ năng bang bỏ qua";

// A market stands in the current city (2) only when `market_here`; the main city listed first
// always has one.
Json player_with(bool market_here, Json extra = Json::object()) {
  Json p{{"currentCityId", 2},
         {"cities",
          {{{"cityId", 1}, {"isMain", true}, {"buildings", {{{"named", 16}}}}},
           {{"cityId", 2},
            {"buildings",
             market_here ? Json{{{"named", 13}}, {{"named", 16}}} : Json{{{"named", 13}}}}}}}};
  // Extra members are copied over the player's members, so a case can add or override guild and
  // league.
  for (auto& [k, v] : extra.items()) p[k] = v;
  return p;
}

class Pha6Driver : public ContextFixture {};

// The market, contract, guild and panel reads go out in this order, and the refused contract still
// writes its report line.
TEST_F(Pha6Driver, EverySwitchOnAgainstTheServer) {
  load_player(player_with(true, {{"guild", {{"id", 9}, {"name", "Long Môn"}}}}));
  refuse("merchant_contract", "Chưa mở");
  pha6_driver(
      ctx,
      {{"p6_cho", true}, {"p6_hop_dong", true}, {"p6_bang", true}, {"p6_su_kien_panel", true}});
  EXPECT_EQ(sent_requests(), (Lines{cmd("market_first") + " {}", cmd("market_second") + " {}",
                                    cmd("merchant_contract") + " {}", cmd("guild") + " {}",
                                    cmd("event_panel") + " {}"}));
  EXPECT_EQ(lines,
            (Lines{
                kHeader,
                kMarketChecked,
                "  ! " + cmd("merchant_contract") + " lỗi: Chưa mở",
                "  · Hợp đồng thương nhân: đã kiểm tra hợp đồng",
                "  · Bang hội: {\"id\":9,\"name\":\"Long Môn\"} — đã kiểm tra, không đóng góp",
                "  · Panel sự kiện: đã kiểm tra — không nhận/đổi thưởng mốc",
            }));
}

// Only a null or missing guild falls through to league. Guild values 0, false, "" and {} mean no
// guild and send no guild read, even with a league present. The text "yes", null and false all
// leave switches off.
TEST_F(Pha6Driver, MarketAndGuildDecisions) {
  const struct {
    const char* name;
    Json player;
    Json vars;
    Lines sent;
    Lines lines;
  } cases[] = {
      {"a market in another city does not count",
       player_with(false),
       {{"p6_cho", true}},
       {},
       {kHeader, kNoMarket}},
      {"market in the current city",
       player_with(true),
       {{"p6_cho", true}},
       {cmd("market_first") + " {}", cmd("market_second") + " {}"},
       {kHeader, kMarketChecked}},
      {"no cities at all", Json::object(), {{"p6_cho", true}}, {}, {kHeader, kNoMarket}},
      {"null guild, league object",
       player_with(false, {{"guild", nullptr}, {"league", {{"id", 3}}}}),
       {{"p6_bang", true}},
       {cmd("guild") + " {}"},
       {kHeader, "  · Bang hội: {\"id\":3} — đã kiểm tra, không đóng góp"}},
      {"guild given as text",
       player_with(false, {{"guild", "Long Môn"}}),
       {{"p6_bang", true}},
       {cmd("guild") + " {}"},
       {kHeader, "  · Bang hội: \"Long Môn\" — đã kiểm tra, không đóng góp"}},
      {"guild 0 hides the league",
       player_with(false, {{"guild", 0}, {"league", {{"id", 3}}}}),
       {{"p6_bang", true}},
       {},
       {kHeader, kNoGuild}},
      {"guild false",
       player_with(false, {{"guild", false}}),
       {{"p6_bang", true}},
       {},
       {kHeader, kNoGuild}},
      {"guild empty text",
       player_with(false, {{"guild", ""}}),
       {{"p6_bang", true}},
       {},
       {kHeader, kNoGuild}},
      {"guild empty object",
       player_with(false, {{"guild", Json::object()}}),
       {{"p6_bang", true}},
       {},
       {kHeader, kNoGuild}},
      {"no guild member", player_with(false), {{"p6_bang", true}}, {}, {kHeader, kNoGuild}},
      {"switches off under the flag rule",
       player_with(true, {{"guild", 1}}),
       {{"p6_cho", "yes"}, {"p6_bang", nullptr}, {"p6_hop_dong", false}},
       {},
       {kHeader}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_player(c.player);
    pha6_driver(ctx, c.vars);
    EXPECT_EQ(sent_requests(), c.sent);
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace omra::test
