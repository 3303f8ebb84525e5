/*
 * Drives the Pha 3 check through the context fixture against a scripted fake server, then compares
 * the exact requests sent and the exact report lines written. Each test loads a player, may script
 * replies or refusals per command, runs pha3_driver with a set of switch variables, and reads
 * sent_requests() and lines. The cases pin which switches send requests and which only report.
 * They also pin how the general list, the current city's buildings and the sell whitelist gate
 * each step, and that a failed read still writes its report line after its error line.
 */
#include <gtest/gtest.h>

#include "checks/drivers.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

const char* const kHeader = "— Pha 3: Tướng & trang bị —";
// Written right after the header whenever the player has no general list, even with every switch
// off, so it opens every no-generals case below.
const char* const kNoGenerals =
    "  · Tướng: chưa có tướng nào — nâng cấp/trang bị/ma trận đều bỏ qua";

// Goods index served as the rule table. 101 and 7 resolve by name, and 8 has no text name. 501 and
// 502 differ only in case, so the token "Ngọc Bội" names two goods and is reported unknown instead
// of selling 502 from the bag.
Json rules_with_goods() {
  return {{"goodsIndex",
           {{"101", {{"n", "Đá Cường Hóa"}}},
            {"7", {{"n", "Lệnh Bài"}}},
            {"8", {{"x", 1}}},
            {"501", {{"n", "Ngọc Bội"}}},
            {"502", {{"n", "ngọc bội"}}}}}};
}

// The current city (2) has no forge; the main city listed first has one.
Json player_with(Json generals, Json bag = Json::array()) {
  // The forge is building 21 and is looked up only in the current city, so with this player the
  // forge switch writes its skip line and sends nothing, even though the main city has 21.
  return {{"currentCityId", 2},
          {"cities",
           {{{"cityId", 1}, {"isMain", true}, {"buildings", {{{"named", 21}}}}},
            {{"cityId", 2}, {"buildings", {{{"named", 13}}, {{"named", 16}}}}}}},
          {"generals", std::move(generals)},
          {"bag", std::move(bag)}};
}

// General 7 has a name, while general 9 has none and is labelled by its id in the equip lines.
// General 7, listed first, is the one divine_general is sent for.
const Json kTwoGenerals = Json::parse(R"([{"gi": 7, "name": "Khương Tử Nha"}, {"gi": 9}])");

class Pha3Driver : public ContextFixture {};

TEST_F(Pha3Driver, EverySwitchOnAgainstTheServer) {
  serve_rules(rules_with_goods());
  load_player(player_with(kTwoGenerals, Json::parse(R"([{"goodsId": 101, "num": 3},
      {"goodsId": 5, "num": 2}, {"goodsId": 7}, {"goodsId": 502, "num": 4},
      {"goodsId": 101, "num": 1}])")));
  // quick_equip replies are used in order: the first general's call succeeds, and the second is
  // refused with a message that the report quotes.
  server.script_sequence(cmd("quick_equip"),
                         {FakeReply::json({{"ok", true}, {"result", Json::object()}}),
                          FakeReply::json({{"ok", false}, {"message", "Tướng đang hành quân"}})});
  // Three sell replies are used in sale order: a result message is quoted, a refusal is reported,
  // and an empty result reads as done.
  server.script_sequence(cmd("sell_goods"),
                         {FakeReply::json({{"ok", true}, {"result", {{"message", "Đã bán"}}}}),
                          FakeReply::json({{"ok", false}, {"message", "Vật phẩm bị khóa"}}),
                          FakeReply::json({{"ok", true}, {"result", Json::object()}})});

  // Token trace: the spaced, mixed-case name folds to 101, "7" is digits, "Bảo Rương" is unknown,
  // "Ngọc Bội" names two goods, "101" repeats and "+7" is not digits. The ids {101, 7, 101} select
  // bag items 101×3, 7 (no num, so 1) and 101×1, in bag order and each once. Items 5 and 502 stay
  // unsold.
  const Json vars{
      {"p3_xem_co_khi", true},
      {"p3_mac_nhanh", true},
      {"p3_nang_cap", true},
      {"p3_lo_ren", true},
      {"p3_than_tuong", true},
      {"p3_ban_do", true},
      {"p3_ban_tokens", {" đá  cường HÓA ", "7", "Bảo Rương", "Ngọc Bội", "101", "+7"}}};
  pha3_driver(ctx, vars);

  // The rule table is fetched after the equip calls and just before the first sale. The upgrade
  // switch only reports the general count and sends nothing.
  EXPECT_EQ(sent_requests(), (Lines{
                                 cmd("machinery_check") + " {}",
                                 cmd("quick_equip") + " {\"gi\":7}",
                                 cmd("quick_equip") + " {\"gi\":9}",
                                 "GET " + client->endpoints->path("rule_table"),
                                 cmd("sell_goods") + " {\"goodsId\":101,\"num\":3}",
                                 cmd("sell_goods") + " {\"goodsId\":7,\"num\":1}",
                                 cmd("sell_goods") + " {\"goodsId\":101,\"num\":1}",
                                 cmd("divine_general") + " {\"gi\":7}",
                             }));
  // Unknown tokens are listed once, in token order, ahead of the sale lines. The forge and divine
  // lines come last, after the sell lines.
  EXPECT_EQ(lines, (Lines{
                       kHeader,
                       "  · Cơ khí / quan cổ: đã kiểm tra cơ khí và đồ cổ",
                       "  ✔ Trang bị nhanh cho tướng Khương Tử Nha — xong",
                       "  ! Trang bị nhanh cho tướng 9 bị từ chối: Tướng đang hành quân",
                       "  · Nâng cấp tướng: 2 tướng — chỉ báo cáo, không nâng cấp",
                       "  ! Bán đồ: không nhận diện được tên/mã: Bảo Rương, Ngọc Bội, +7",
                       "  ✔ Bán đồ: Đá Cường Hóa — Đã bán",
                       "  ! Bán đồ: Lệnh Bài bị từ chối: Vật phẩm bị khóa",
                       "  ✔ Bán đồ: Đá Cường Hóa — xong",
                       "  · Lò rèn: chưa xây Lò rèn (21) — bỏ qua",
                       "  · Thần tướng (TNL training): đã kiểm tra — không học/nâng kỹ năng chiến "
                       "đấu",
                   }));
}

TEST_F(Pha3Driver, DecisionsPerSwitch) {
  serve_rules(rules_with_goods());
  // A building named by the text "21" still counts as the forge, and the general's empty name
  // falls back to its id.
  const Json forge_here = Json::parse(
      R"({"currentCityId": 5, "cities": [{"cityId": 5, "buildings": [{"named": "21"}]}],
          "generals": [{"gi": 3, "name": ""}]})");
  // These cases show the flag rule: true, 1 and 2.5 switch on, while "1", [1], 0 and absence leave
  // a switch off. Generals given as an object count as none. Non-text tokens such as 1 and null
  // are dropped, so {1, null} is an empty whitelist and even the rule table GET is skipped.
  const struct {
    const char* name;
    Json player;
    Json vars;
    Lines sent;
    Lines lines;
  } cases[] = {
      {"no generals, every general switch off",
       player_with(Json::array()),
       Json::object(),
       {},
       {kHeader, kNoGenerals}},
      {"no generals: no equipment, no divine read",
       player_with(Json::array()),
       {{"p3_mac_nhanh", true}, {"p3_nang_cap", true}, {"p3_than_tuong", true}},
       {},
       {kHeader, kNoGenerals, "  · Thần tướng (TNL training): cần 1 tướng để xem — bỏ qua"}},
      {"generals in an object are no generals",
       player_with(Json{{"gi", 1}}),
       {{"p3_mac_nhanh", true}},
       {},
       {kHeader, kNoGenerals}},
      {"a general without a name is labelled by id",
       forge_here,
       {{"p3_mac_nhanh", 1}},
       {cmd("quick_equip") + " {\"gi\":3}"},
       {kHeader, "  ✔ Trang bị nhanh cho tướng 3 — xong"}},
      {"forge in the current city is read",
       forge_here,
       {{"p3_lo_ren", 2.5}},
       {cmd("forge") + " {}"},
       {kHeader, "  · Lò rèn: đã kiểm tra lò rèn"}},
      {"switches follow the flag rule",
       forge_here,
       {{"p3_lo_ren", "1"}, {"p3_xem_co_khi", Json::array({1})}, {"p3_nang_cap", 0}},
       {},
       {kHeader}},
      {"empty whitelist sends nothing, not even the rule tables",
       forge_here,
       {{"p3_ban_do", true}, {"p3_ban_tokens", {1, nullptr}}},
       {},
       {kHeader, "  · Bán đồ thừa: danh sách trắng trống — bỏ qua (an toàn)"}},
      {"absent whitelist",
       forge_here,
       {{"p3_ban_do", true}},
       {},
       {kHeader, "  · Bán đồ thừa: danh sách trắng trống — bỏ qua (an toàn)"}},
      {"tokens without the switch sell nothing",
       forge_here,
       {{"p3_ban_tokens", {"7"}}},
       {},
       {kHeader}},
  };
  // The cases run in sequence on one fixture, and each loads its own player before running. Every
  // expectation lists only that case's requests and lines.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_player(c.player);
    pha3_driver(ctx, c.vars);
    EXPECT_EQ(sent_requests(), c.sent);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(Pha3Driver, WithoutRuleTablesOnlyDigitTokensSell) {
  // A 503 from the rule table leaves no goods index. The name "Lệnh Bài" is therefore unknown even
  // though item 7 is in the bag, while the digits "101" still sell all 4 items, labelled by id.
  serve_rules(FakeReply::json({{"message", "bảo trì"}}, 503));
  load_player(player_with(kTwoGenerals, Json::parse(R"([{"goodsId": 7, "num": 2},
      {"goodsId": 101, "num": 4}])")));
  pha3_driver(ctx, {{"p3_ban_do", true}, {"p3_ban_tokens", {"Lệnh Bài", "101"}}});
  const Lines requests = sent_requests();
  // Only the last request is pinned, because the rule table fetch comes before it.
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), cmd("sell_goods") + " {\"goodsId\":101,\"num\":4}");
  EXPECT_EQ(lines, (Lines{kHeader, "  ! Bán đồ: không nhận diện được tên/mã: Lệnh Bài",
                          "  ✔ Bán đồ: 101 — xong"}));
}

// Each refused or failing read writes its error line, then the same report line a successful read
// writes. The 500 reply's error text is checked by prefix only.
TEST_F(Pha3Driver, FailedReadsStillWriteTheirLines) {
  const Json forge_here = Json::parse(
      R"({"currentCityId": 5, "cities": [{"cityId": 5, "buildings": [{"named": 21}]}],
          "generals": [{"gi": 3, "name": "Na Tra"}, {"gi": 4}]})");
  load_player(forge_here);
  refuse("machinery_check", "Chưa mở");
  refuse("forge", "Chưa mở");
  server.script(cmd("divine_general"), FakeReply::json({{"message", "lỗi"}}, 500));
  pha3_driver(ctx, {{"p3_xem_co_khi", true}, {"p3_lo_ren", true}, {"p3_than_tuong", true}});
  EXPECT_EQ(sent_requests(), (Lines{cmd("machinery_check") + " {}", cmd("forge") + " {}",
                                    cmd("divine_general") + " {\"gi\":3}"}));
  // Header, plus an error line and a report line for each of the three switches.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "  ! " + cmd("machinery_check") + " lỗi: Chưa mở");
  EXPECT_EQ(lines[2], "  · Cơ khí / quan cổ: đã kiểm tra cơ khí và đồ cổ");
  EXPECT_EQ(lines[3], "  ! " + cmd("forge") + " lỗi: Chưa mở");
  EXPECT_EQ(lines[4], "  · Lò rèn: đã kiểm tra lò rèn");
  EXPECT_TRUE(lines[5].starts_with("  ! " + cmd("divine_general") + " lỗi: ")) << lines[5];
  EXPECT_EQ(lines[6],
            "  · Thần tướng (TNL training): đã kiểm tra — không học/nâng kỹ năng chiến đấu");
}

}  // namespace
}  // namespace omra::test
