/*
 * Runs whole rounds through run_round against the fake game server and checks golden transcripts
 * or request counts. The fixture's run adds an empty p2_tech, stores the settings in the account
 * and runs with kProbes. The phase and extended-task drivers in kProbes only log that they were
 * called and with what, so a transcript shows which phases were reached and with which variables.
 * pha1_off and phases_off switch tasks off so that each case shows only its own behaviour.
 */
#include "engine/round.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/extended_catalogue.h"
#include "engine/pha1_block.h"
#include "engine/round_plan.h"
#include "engine/switches.h"
#include "tests/engine/golden.h"
#include "tests/support/account_player.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

// Every Pha 1 switch off, so a case shows only what it is about.
Json pha1_off() {
  Json vars = Json::object();
  for (const SwitchRow& row : kPha1Rows) vars[std::string(row.key)] = false;
  return vars;
}

// Every Pha 2 to Pha 6 switch off as well, so no phase is due by its switches.
Json phases_off(Json vars) {
  for (const SwitchSection& section : kPhaSections)
    for (const SwitchRow& row : section.rows) vars[std::string(row.key)] = false;
  return vars;
}

// The plan's drivers only say that they were called, and with what.
void extended_probe(const AutoCtx& ctx, const std::string& code, const Json&) {
  ctx.log("  · (thử) việc mở rộng " + code);
}
template <int N>
void phase_probe(const AutoCtx& ctx, const Json& vars) {
  ctx.log("  · (thử) Pha " + std::to_string(N) + " " + dump_json(vars["p2_muc_tieu_linh"]) + " " +
          dump_json(vars["p3_ban_tokens"]));
}

// One probe per phase prefix from p2_ to p6_, plus the extended-task probe.
const RoundPlan kProbes{
    .phases = {{
        {"p2_", phase_probe<2>},
        {"p3_", phase_probe<3>},
        {"p4_", phase_probe<4>},
        {"p5_", phase_probe<5>},
        {"p6_", phase_probe<6>},
    }},
    .extended_tasks = extended_probe,
};

class Round : public ContextFixture {
 protected:
  void run(Json cfg, std::uint64_t number = 1) {
    // emplace keeps any p2_tech the case sets itself. The empty list stops the default technology
    // list from making Pha 2 due, as DefaultTechnologyListAloneRunsPha2 shows by bypassing this.
    cfg.emplace("p2_tech", Json::array());
    account->cfg.set(std::move(cfg));
    run_round(kProbes, account, sink, number);
  }
};

// The assistant state reply carries its check entries under result.meta. The round number 7 goes
// into the transcript.
TEST_F(Round, AssistantSaveCheckRunWithXu) {
  server.script("assistant_config_state",
                FakeReply::json({{"result",
                                  {{"meta",
                                    {{"kiem", Json::array()},
                                     {"ds", {{{"ma", "thu_thue"}, {"ly", "chưa tới giờ"}}}}}}}}}));
  server.script("assistant_run", FakeReply::json({{"result", {{"message", "Đã chạy 2 việc"}}}}));
  run(Json{{"chon", {{"thu_thue", 1}, {"xay_nha", true}, {"bo_qua", 0}}},
           {"xu", {{"thu_thue", true}, {"xay_nha", 0}}},
           {"ts", {{"xay_nha", {{"so_lan", 3}}}}},
           {"vars", phases_off(pha1_off())}},
      7);
  expect_golden("assistant_with_xu", transcript());
}

// The state reply here has kiem directly under result, with no meta, and its entries use ten/chu
// and ma/ly as their name and reason keys.
TEST_F(Round, AssistantWithoutXuAndCheckEntries) {
  server.script("assistant_config_state",
                FakeReply::json({{"result",
                                  {{"kiem",
                                    {{{"ten", "Thu thuế"}, {"chu", "hết lượt"}},
                                     {{"ma", "xay_nha"}, {"ly", "thiếu gỗ"}}}}}}}));
  run(Json{{"chon", {{"thu_thue", 1}, {"xay_nha", "có"}}},
           {"xu", {{"thu_thue", "1"}}},
           {"vars", phases_off(pha1_off())}});
  expect_golden("assistant_without_xu", transcript());
}

// Only extended tasks are chosen, so they go to the extended probe and no assistant_save request
// is sent.
TEST_F(Round, OnlyExtendedTasksSelected) {
  ASSERT_TRUE(is_extended_task("qua_thieu"));
  ASSERT_TRUE(is_extended_task("dao_mo_xu"));
  run(Json{{"chon", {{"qua_thieu", 1}, {"dao_mo_xu", 1}}}, {"vars", phases_off(pha1_off())}});
  EXPECT_EQ(server.count("assistant_save"), 0u);
  expect_golden("only_extended", transcript());
}

// The handler refuses the claim for index 4. Index 1 is already claimed and index 2 is unfinished,
// so the golden transcript shows which claims went out.
TEST_F(Round, QuestsClaimedWithARefusal) {
  Json player = FakeGameServer::default_player();
  player["quests"] = Json::array({
      {{"name", "Xây Ruộng lúa"}, {"progress", "3"}, {"target", "3"}},
      {{"name", "Đã nhận rồi"}, {"done", true}, {"claimed", true}},
      {{"name", "Chưa xong"}, {"progress", 1}, {"target", 5}},
      {{"done", 1}},
      {{"name", "Bị từ chối"}, {"done", true}},
  });
  serve_player(player);
  server.script_handler("quest_claim", [](const RecordedRequest& r) {
    if (r.json && (*r.json)["args"]["index"] == 4)
      return FakeReply::json({{"ok", false}, {"message", "Nhiệm vụ đã hết hạn"}});
    return FakeReply::json({{"result", {{"message", "Đã nhận thưởng"}}}});
  });
  Json vars = pha1_off();
  vars["nhiem_vu"] = true;
  run(Json{{"vars", phases_off(vars)}});
  expect_golden("quests_claimed", transcript());
}

TEST_F(Round, NoQuestToClaim) {
  Json vars = pha1_off();
  vars["nhiem_vu"] = 1;
  run(Json{{"vars", phases_off(vars)}});
  expect_golden("quests_none", transcript());
}

// A refusal, a server error and dropped replies are each met by a single request. Both finished
// quests get one claim each, and nothing is sent a second time.
TEST_F(Round, RefusalsAndLostRepliesAreNotResent) {
  server.script("assistant_save", FakeReply::json({{"ok", false}, {"message", "Sai cấu hình"}}));
  server.script("assistant_config_state", FakeReply::json({{"message", "lỗi máy chủ"}}, 500));
  server.script("assistant_run", FakeReply::drop());
  server.script("quest_claim", FakeReply::drop());
  Json player = FakeGameServer::default_player();
  player["quests"] =
      Json::array({{{"name", "A"}, {"done", true}}, {{"name", "B"}, {"done", true}}});
  serve_player(player);
  Json vars = pha1_off();
  vars["nhiem_vu"] = true;
  run(Json{{"chon", {{"thu_thue", 1}}}, {"vars", phases_off(vars)}});
  EXPECT_EQ(server.count("assistant_save"), 1u);
  EXPECT_EQ(server.count("assistant_run"), 1u);
  EXPECT_EQ(server.count("quest_claim"), 2u);
  expect_golden("refusals_and_lost_replies", transcript());
}

// p4_mapnpc makes Pha 4 due, so the probe still runs after the player read fails. The troops and
// sell texts show up in its logged variables.
TEST_F(Round, PlayerReadFailureSkipsPha1ButNotThePhases) {
  // The opening read fails too; only the Pha 1 block reports it.
  server.script(test::role_path("player"), FakeReply::json({{"message", "bảo trì"}}, 503));
  Json vars = phases_off(Json::object());
  vars["p4_mapnpc"] = true;
  run(Json{{"vars", vars}, {"troops", "Kỵ Binh: 5"}, {"sell", "Kiếm gỗ, "}});
  expect_golden("player_read_fails", transcript());
}

// The troops text names one known troop and one unknown, and the sell text has a single item.
TEST_F(Round, PhaseDriversGetTheVariables) {
  Json vars = phases_off(pha1_off());
  run(Json{{"vars", vars}, {"troops", "trường kích binh:80, Rồng: 1"}, {"sell", "Áo vải"}});
  // Pha 2 by its training target, Pha 3 by its sell list, the others not at
  // all.
  expect_golden("phase_drivers", transcript());
}

// Only the phase switches are set, so every Pha 1 switch keeps its default and runs against the
// fake server's default replies.
TEST_F(Round, EveryPha1TaskOnWithDefaultReplies) {
  // Nothing to collect anywhere; the city has no morale, so it is appeased.
  run(Json{{"vars", phases_off(Json::object())}});
  expect_golden("pha1_all_on_defaults", transcript());
}

// Calls run_round directly, bypassing run, so no empty p2_tech is added and the default technology
// list alone makes Pha 2 due. The probe then logs {} and [] as the empty targets, and Pha 3 never
// runs.
TEST_F(Round, DefaultTechnologyListAloneRunsPha2) {
  account->cfg.set(Json{{"vars", phases_off(pha1_off())}});
  run_round(kProbes, account, sink, 1);
  const std::string t = transcript();
  EXPECT_NE(t.find("(thử) Pha 2 {} []"), std::string::npos) << t;
  EXPECT_EQ(t.find("(thử) Pha 3"), std::string::npos) << t;
}

// The text threshold "0" is read as the number 0. The default city's morale of 0 is not below it,
// so no appease request is sent.
TEST_F(Round, AppeasementThresholdFromNumericText) {
  Json vars = pha1_off();
  vars["an_dan"] = true;
  run(Json{{"vars", phases_off(vars)}, {"nguong_an_dan", "0"}});
  EXPECT_EQ(server.count(client->endpoints->command("appease")), 0u);
  EXPECT_NE(transcript().find("  · An dân: dân tâm 0 ≥ ngưỡng 0 — bỏ qua"), std::string::npos)
      << transcript();
}

// Every setting and player field has the wrong type or an extreme value. The round must still
// finish, and the finish line must print UINT64_MAX in full as the round number.
TEST_F(Round, HostileSettingsAndPlayerNeverStopTheRound) {
  const Json hostile_player{
      {"currentCityId", "99999999999999999999"},
      {"cities", Json::array({7,
                              nullptr,
                              {{"cityId", -1e308},
                               {"isMain", 0.0},
                               {"morale", 1e300},
                               {"lastAppeaseAt", INT64_MIN}}})},
      {"quests", Json::array({{{"progress", "1e999"}, {"target", "-inf"}, {"name", 5}},
                              {{"done", UINT64_MAX}},
                              {{"progress", std::numeric_limits<double>::quiet_NaN()}}})},
  };
  serve_player(hostile_player);
  account->cfg.set(Json{{"chon", {{"thu_thue", Json::array({1})}}},
                        {"xu", "x"},
                        {"ts", 5},
                        {"vars", Json::array({true})},
                        {"nguong_an_dan", -1e300},
                        {"troops", 12},
                        {"sell", Json::object()},
                        {"p2_tech", nullptr}});
  run_round(kProbes, account, sink, UINT64_MAX);
  const std::string t = transcript();
  EXPECT_NE(t.find("✔ Vòng 18446744073709551615 xong (1 việc Trợ thủ đã chọn)."), std::string::npos)
      << t;
  // Both finished quests are claimed, the NaN one is not.
  EXPECT_EQ(server.count("quest_claim"), 2u);
}

// With the session taken, the round sends no request at all and only logs that the account is
// logged out.
TEST_F(Round, LoggedOutAccountOnlySaysSo) {
  (void)take_session(*account);
  run(Json{{"chon", {{"thu_thue", 1}}}}, 3);
  EXPECT_TRUE(server.requests().empty());
  expect_golden("logged_out", transcript());
}

// After a round, the account holds the player that the round read from the server.
TEST_F(Round, StoresTheMergedPlayerInTheAccount) {
  Json player = FakeGameServer::default_player();
  player["name"] = "Mới";
  serve_player(player);
  run(Json{{"vars", phases_off(pha1_off())}});
  const JsonPtr stored = account_player(*account);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["name"], "Mới");
}

// The client's copy may be newer than the account's (a command reply merged a player into it),
// but a read that fails at the start or the end of the round leaves the account's as it is.
TEST_F(Round, AFailedPlayerReadLeavesTheAccountsCopy) {
  // put_player sets the account's copy and set_player the client's. The scripted failure then hits
  // every player read, and the account must keep the shown copy rather than take the client's.
  const auto shown = std::make_shared<const Json>(Json{{"name", "Đang hiện"}});
  test::put_player(*account, shown);
  set_player(Json{{"name", "Trong phiên"}});
  server.script(client->endpoints->path("player"), FakeReply::json({{"message", "bảo trì"}}, 503));
  run(Json{{"vars", phases_off(pha1_off())}});
  EXPECT_EQ(account_player(*account), shown);
}

}  // namespace
}  // namespace omra::test
