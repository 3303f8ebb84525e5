// Whole rounds with every Pha 1 task on, against the fake game server, compared with golden
// transcripts (requests, then log lines).

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pha1_block.h"
#include "engine/round.h"
#include "engine/switches.h"
#include "tests/engine/golden.h"
#include "tests/support/context_fixture.h"

namespace omra::test {
namespace {

// Every Pha 1 switch on, every Pha 2 to Pha 6 switch off and no technology list, so the round
// holds the Pha 1 block and nothing else.
Json pha1_only_cfg() {
  Json vars = Json::object();
  for (const SwitchRow& row : kPha1Rows) vars[std::string(row.key)] = true;
  for (const SwitchSection& section : kPhaSections)
    for (const SwitchRow& row : section.rows) vars[std::string(row.key)] = false;
  return Json{{"vars", vars}, {"p2_tech", Json::array()}};
}

FakeReply meta(const Json& m) {
  return FakeReply::json({{"ok", true}, {"result", {{"meta", m}}}});
}

FakeReply accepted(const std::string& message) {
  return FakeReply::json({{"ok", true}, {"result", {{"message", message}}}});
}

class Pha1Round : public ContextFixture {
 protected:
  void run(Json cfg) {
    account->cfg.set(std::move(cfg));
    // No phase drivers: the switches keep them from being due anyway.
    run_round(RoundPlan{}, account, sink, 1);
  }
};

// Something is due in every task: claims accepted, one refused and one whose reply is lost
// (sent once, never again). Appeasement acts on the current city, listed after the main one.
TEST_F(Pha1Round, EveryTaskClaims) {
  server.script("online_gift_state",
                meta({{"giay", 700},
                      {"quaHan", 0},
                      {"moc", Json::array({{{"so", 1}, {"giay", 300}, {"tt", 2}},
                                           {{"so", 2}, {"giay", 600}, {"tt", 0}},
                                           {{"so", 3}, {"giay", 900}, {"tt", 0}}})}}));
  server.script("online_gift_claim", accepted("Nhận 50 Xu"));
  server.script(
      "daily_gift_state",
      meta({{"napHomNay", 100},
            {"moc",
             Json::array(
                 {{{"nhanDuoc", true}, {"daNhan", false}, {"ten", "Mốc 10 Xu"}, {"ma", "m10"}},
                  {{"nhanDuoc", true}, {"daNhan", true}, {"ma", "m20"}},
                  {{"nhanDuoc", 1}, {"daNhan", 0}, {"ma", "m50"}}})}}));
  server.script_handler("daily_gift_claim", [](const RecordedRequest& r) {
    if (r.json && (*r.json)["args"]["ma"] == "m50")
      return FakeReply::json({{"ok", false}, {"message", "Chưa đủ mốc nạp"}});
    return accepted("");
  });
  server.script("check_in_state", meta({{"hien", true}, {"choNhan", true}, {"dem", 3}}));
  server.script("check_in", accepted("Điểm danh thành công"));
  server.script("welfare_state", meta({{"tab", {{"ngay", {{"mienPhi", {{"daNhan", false}}}}}}}}));
  server.script("welfare_claim", FakeReply::drop());
  server.script("mail_list", meta({{"mails", Json::array({{{"tieuDe", "a"}},
                                                          {{"tieuDe", "b"}, {"coQua", 1}},
                                                          {{"tieuDe", "c"}}})}}));
  server.script("mail_claim_all", accepted("Đã nhận 1 thư"));
  Json player = FakeGameServer::default_player();
  player["currentCityId"] = 1002;
  player["cities"][0]["morale"] = 90;
  player["cities"].push_back(
      {{"cityId", 1002}, {"name", "Tây Kỳ"}, {"morale", 40}, {"lastAppeaseAt", 0}});
  serve_player(player);
  server.script("city_appease", accepted("Dân tâm +10"));

  run(pha1_only_cfg());
  EXPECT_EQ(server.count("welfare_claim"), 1u);
  expect_golden("pha1_every_task_claims", transcript());
}

// Nothing is due anywhere, one query fails, and the threshold comes from numeric text.
TEST_F(Pha1Round, NothingDue) {
  server.script("online_gift_state", FakeReply::json({{"message", "bảo trì"}}, 503));
  server.script(
      "daily_gift_state",
      meta({{"napHomNay", 0}, {"moc", Json::array({{{"nhanDuoc", false}, {"ma", "m10"}}})}}));
  server.script("check_in_state", meta({{"hien", true}, {"choNhan", false}, {"dem", 5}}));
  server.script("welfare_state", meta({{"tab", {{"ngay", {{"mienPhi", {{"daNhan", 1}}}}}}}}));
  server.script("mail_list",
                meta({{"mails", Json::array({{{"tieuDe", "a"}, {"items", nullptr}}})}}));
  Json player = FakeGameServer::default_player();
  player["cities"][0]["morale"] = 60;
  serve_player(player);

  Json cfg = pha1_only_cfg();
  cfg["nguong_an_dan"] = "55";
  run(cfg);
  EXPECT_EQ(server.count("city_appease"), 0u);
  expect_golden("pha1_nothing_due", transcript());
}

// A switch alone on runs its own task and no other: the settings window shows the switch by
// its caption, so the wrong task behind it would act where the user did not ask.
TEST_F(Pha1Round, EachSwitchRunsItsOwnTask) {
  Json player = FakeGameServer::default_player();
  player["cities"][0]["morale"] = 40;
  player["quests"] = Json::array({{{"name", "Xây nhà"}, {"done", true}}});
  serve_player(player);
  const struct {
    std::string_view key;
    std::string_view role;  // of the one command the task sends here
  } cases[] = {
      {"qua_online", "online_gift_state"},
      {"qua_moi_ngay", "daily_gift_state"},
      {"diem_danh", "check_in_state"},
      {"phuc_loi", "welfare_state"},
      {"thu", "mail_list"},
      {"nhiem_vu", "quest_claim"},
      {"an_dan", "appease"},
  };
  static_assert(std::size(cases) == kPha1Rows.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Json cfg = pha1_only_cfg();
    for (const SwitchRow& row : kPha1Rows) cfg["vars"][std::string(row.key)] = row.key == c.key;
    reset();
    run(cfg);
    std::vector<std::string> commands;
    for (const SentCommand& s : sent()) commands.push_back(s.command);
    EXPECT_EQ(commands, std::vector<std::string>{cmd(c.role)});
  }
}

}  // namespace
}  // namespace omra::test
