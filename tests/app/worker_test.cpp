#include "app/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/commands.h"
#include "data/json_fields.h"
#include "records/account.h"
#include "records/auto_ctx.h"
#include "records/log.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/quiet_cfg.h"
#include "tests/support/threads.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using test::eventually;
using test::FakeGameServer;
using test::FakeReply;
using test::quiet_cfg;

struct WorkerFixture : ::testing::Test {
  FakeGameServer server;
  std::shared_ptr<LogSink> log = make_log_sink(-1);
  std::shared_ptr<RoundInterval> loop_min = std::make_shared<RoundInterval>(0);
  std::shared_ptr<Account> account = make_account("tester", "pw", "s1", quiet_cfg());
  // The round's own work and the Pha 1 block: what the worker does around them is the subject.
  const RoundPlan plan{};

  WorkerOptions options(int pauses = 1, std::chrono::milliseconds pause = 1ms) {
    WorkerOptions o;
    o.pauses_per_unit = pauses;
    o.pause = pause;
    o.client.endpoints = server.shared_endpoints_for_test();
    o.client.request_timeout = 10s;
    return o;
  }

  std::vector<std::string> lines_with(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& e : log->snapshot())
      if (e.line.find(part) != std::string::npos) out.push_back(e.line);
    return out;
  }

  void stop_and_wait() {
    stop_auto(log, account);
    ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }));
  }

  ~WorkerFixture() override {
    stop_auto(log, account);
    eventually([&] { return !account->worker_alive(); });
  }
};

TEST_F(WorkerFixture, LogsInRunsRoundsAndStops) {
  start_auto(log, loop_min, account, plan, options());
  start_auto(log, loop_min, account, plan, options());  // already running: nothing
  ASSERT_TRUE(eventually([&] { return lines_with("✔ Vòng 3 xong").size() == 1; }));
  stop_and_wait();
  EXPECT_FALSE(account->running());
  EXPECT_EQ(lines_with("▶ Bắt đầu auto tester@s1 (chạy song song, không chờ acc khác).").size(),
            1u);
  EXPECT_EQ(lines_with("Đã dừng auto tester@s1.").size(), 1u);
  EXPECT_EQ(server.count(test::role_path("portal_login")), 1u);
  EXPECT_EQ(server.count("overview_state"), 1u);
  EXPECT_TRUE(account_has_client(*account));
  EXPECT_EQ(account->status.get(), kStatusLoggedIn);
  // Stopping does not log out: the next start reuses the session and numbers go on.
  const std::uint64_t done = account->round_counter.load();
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(
      eventually([&] { return !lines_with("— Vòng " + std::to_string(done + 1) + " ·").empty(); }));
  stop_and_wait();
  EXPECT_EQ(server.count(test::role_path("portal_login")), 1u);
}

void pha2_probe(const AutoCtx& ctx, const Json&) {
  ctx.log("  · (thử) Pha 2");
}
void extended_probe(const AutoCtx& ctx, const std::string& code, const Json&) {
  ctx.log("  · (thử) việc mở rộng " + code);
}

TEST_F(WorkerFixture, RoundsRunThePlanOfTheStart) {
  Json cfg = quiet_cfg();
  cfg["chon"]["qua_thieu"] = 1;
  cfg["p2_tech"] = Json::array({31});
  account->cfg.set(cfg);
  RoundPlan probes;
  probes.phases[0] = {"p2_", pha2_probe};
  probes.extended_tasks = extended_probe;
  start_auto(log, loop_min, account, probes, options());
  ASSERT_TRUE(eventually([&] { return lines_with("✔ Vòng 2 xong").size() == 1; }));
  stop_and_wait();
  EXPECT_GE(lines_with("(thử) Pha 2").size(), 2u);
  EXPECT_GE(lines_with("(thử) việc mở rộng qua_thieu").size(), 2u);
}

TEST_F(WorkerFixture, LogsInAgainAfterALogout) {
  loop_min->set(-5);  // below 0 counts as 0: rounds follow each other
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(eventually([&] { return account->round_counter.load() >= 2; }));
  stop_and_wait();
  AccountSession taken = take_session(*account);
  ASSERT_TRUE(taken.client);
  taken.client->keepalive_stop->store(true);
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(eventually([&] { return server.count(test::role_path("portal_login")) == 2; }));
  ASSERT_TRUE(eventually([&] { return account_has_client(*account); }));
  stop_and_wait();
}

TEST_F(WorkerFixture, FailedLoginEndsTheWorker) {
  server.script(test::role_path("portal_login"), FakeReply::json({{"message", "Sai mật khẩu"}}));
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }));
  EXPECT_FALSE(account->running());
  EXPECT_EQ(lines_with("✖ Đăng nhập lại tester@s1 thất bại: Sai mật khẩu").size(), 1u);
  EXPECT_FALSE(account_has_client(*account));
  EXPECT_EQ(account->round_counter.load(), 0u);
}

TEST_F(WorkerFixture, UnreadablePasswordIsNeverSent) {
  account = make_account("tester", "", "s1", quiet_cfg(), "omra-protected:v1:AAAA", true);
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }));
  EXPECT_FALSE(account->running());
  EXPECT_EQ(lines_with("✖ Không giải mã được mật khẩu của tester@s1").size(), 1u);
  EXPECT_TRUE(server.requests().empty());
}

// The wait is one sleep of an hour here, which the stop ends at once: the worker is gone long
// before the hour, and without its player refresh.
TEST_F(WorkerFixture, StopDuringTheWaitEndsItAtOnceWithoutPlayerRefresh) {
  loop_min->set(1);
  start_auto(log, loop_min, account, plan, options(1, 1h));
  ASSERT_TRUE(eventually([&] { return lines_with("✔ Vòng 1 xong").size() == 1; }));
  const std::size_t player_reads = server.count(test::role_path("player"));
  stop_and_wait();
  EXPECT_EQ(server.count(test::role_path("player")), player_reads);
  EXPECT_EQ(account->round_counter.load(), 1u);
}

// Between rounds a logged-in account's threads (its worker and its keep-alive, which drove the
// transfers of its requests) sleep until their deadlines: however short the pause steps of the
// old timings are, neither wakes while nothing is due.
TEST(IdleAccount, ItsThreadsDoNotWakeBeforeTheirDeadlines) {
  // The server closes idle connections after a second: then none of its threads is left.
  FakeGameServer server;
  const auto log = make_log_sink(-1);
  const auto loop_min = std::make_shared<RoundInterval>(1);
  const auto account = make_account("tester", "pw", "s1", quiet_cfg());
  WorkerOptions o;
  // An hour of 1 ms steps, for the wait between rounds and for the keep-alive's period.
  o.pauses_per_unit = 3600 * 1000;
  o.pause = 1ms;
  o.client.endpoints = server.shared_endpoints_for_test();
  o.client.keepalive_pauses = 3600 * 1000;
  o.client.keepalive_pause = 1ms;
  const auto before = test::context_switches_by_thread();
  start_auto(log, loop_min, account, RoundPlan{}, o);
  ASSERT_TRUE(eventually([&] {
    for (const auto& e : log->snapshot())
      if (e.line.find("✔ Vòng 1 xong") != std::string::npos) return true;
    return false;
  }));
  ASSERT_TRUE(eventually([&] { return server.last_requests_of_open_connections().empty(); }));
  const auto asleep = test::context_switches_by_thread();
  std::this_thread::sleep_for(200ms);
  const auto later = test::context_switches_by_thread();
  long long woken = 0;
  std::size_t watched = 0;
  for (const auto& [tid, n] : asleep) {
    if (before.count(tid) || !later.count(tid)) continue;
    ++watched;
    woken += later.at(tid) - n;
  }
  // The worker and the keep-alive thread.
  EXPECT_GE(watched, 2u);
  EXPECT_LE(woken, 2) << "wake-ups in 200 ms of " << watched << " idle threads";
  stop_auto(log, account);
  ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }));
  account_client(*account)->keepalive_stop->store(true);
}

TEST_F(WorkerFixture, WaitIsUnitsTimesPauses) {
  loop_min->set(2);
  start_auto(log, loop_min, account, plan, options(60, 2ms));  // at least 240 ms between rounds
  ASSERT_TRUE(eventually([&] { return lines_with("✔ Vòng 1 xong").size() == 1; }));
  const auto first = std::chrono::steady_clock::now();
  ASSERT_TRUE(eventually([&] { return !lines_with("— Vòng 2 ·").empty(); }));
  EXPECT_GE(std::chrono::steady_clock::now() - first, 240ms);
}

TEST_F(WorkerFixture, StoresTheMergedPlayerAfterItsRefresh) {
  // The worker's own refresh (the third read, after the round's two) leaves "generals" out as
  // unchanged; a stop asked while it is answered ends the worker before another round could
  // store a player, so what the account holds is the worker's doing.
  Json partial = FakeGameServer::default_player();
  partial.erase("generals");
  partial["level"] = 13;
  std::atomic<int> reads{0};
  server.script_handler(test::role_path("player"), [&](const test::RecordedRequest&) {
    if (++reads < 3)
      return FakeReply::json({{"player", FakeGameServer::default_player()}, {"snap", "s1.2"}});
    stop_auto(log, account);
    return FakeReply::json({{"player", partial}, {"snap", "s1.3"}, {"giuNguyen", {"generals"}}});
  });
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }));
  EXPECT_EQ(reads.load(), 3);
  const JsonPtr p = account_player(*account);
  ASSERT_TRUE(p);
  EXPECT_EQ(json_i64(*p, "level"), 13);
  EXPECT_TRUE(p->contains("generals"));
}

TEST_F(WorkerFixture, StartAfterStopWhileInRoundLeavesOneWorker) {
  server.script("online_gift_state", FakeReply::json({{"ok", true}}).after(200ms));
  Json cfg = quiet_cfg();
  cfg["vars"]["qua_online"] = true;
  account->cfg.set(cfg);
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(server.wait_for("online_gift_state", 1));
  stop_auto(log, account);
  start_auto(log, loop_min, account, plan, options());  // handed to the worker still in its round
  ASSERT_TRUE(server.wait_for("online_gift_state", 3));
  stop_and_wait();
  // One worker: the rounds never overlapped, so each opening line was followed by its closing.
  std::vector<std::string> frames;
  for (const auto& e : log->snapshot()) {
    if (e.line.find("— Vòng ") != std::string::npos) frames.push_back("open");
    if (e.line.find(" xong (") != std::string::npos) frames.push_back("close");
  }
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) EXPECT_NE(frames[i], frames[i + 1]) << i;
}

TEST_F(WorkerFixture, StopDuringLoginKeepsTheSessionButRunsNoRound) {
  server.script(
      test::role_path("ticket_exchange"),
      FakeReply::json({{"token", "t"}, {"player", FakeGameServer::default_player()}}).after(300ms));
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(server.wait_for(test::role_path("ticket_exchange"), 1));
  stop_auto(log, account);
  ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }));
  EXPECT_EQ(account->round_counter.load(), 0u);
  EXPECT_TRUE(account_has_client(*account));
}

// Replies are read as the game's own browser client reads them: bytes that are not UTF-8 and a
// lone surrogate in a name become U+FFFD, a figure past the double range saturates, and the
// account logs in and goes on with its rounds.
TEST_F(WorkerFixture, BadBytesAndHugeFiguresInRepliesKeepTheRoundsGoing) {
  std::string player = dump_json(FakeGameServer::default_player());
  const auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = player.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    player.replace(at, from.size(), to);
  };
  replace("Triều Ca", "Tri\xff\xc3 Ca");
  replace("Khương Tử Nha", "Khương \\ud800Tử Nha");
  replace("\"food\":50000", "\"food\":1e400");
  replace("\"gold\":1500", "\"gold\":-1e400");
  const auto raw = [](const std::string& text) {
    return FakeReply::text(text, 200, "application/json");
  };
  server.script(test::role_path("ticket_exchange"),
                raw(R"({"token": "t", "snap": "s1.1", "player": )" + player + "}"));
  server.script(test::role_path("player"), raw(R"({"snap": "s1.2", "player": )" + player + "}"));
  server.script("overview_state", raw("{\"ok\": true, \"result\": {\"ten\": \"\xed\xa0\x80\"}}"));
  start_auto(log, loop_min, account, plan, options());
  ASSERT_TRUE(eventually([&] { return lines_with("✔ Vòng 2 xong").size() == 1; }));
  stop_and_wait();
  EXPECT_TRUE(lines_with("Phản hồi").empty());
  EXPECT_TRUE(lines_with("✖").empty());
  EXPECT_GE(server.count(test::role_path("player")), 4u);

  const std::shared_ptr<Client> client = account_client(*account);
  ASSERT_TRUE(client);
  const JsonPtr p = cached_player(*client);
  ASSERT_TRUE(p);
  EXPECT_EQ(json_string(json_element(json_member(*p, "cities"), 0), "name"), "Tri\uFFFD\uFFFD Ca");
  EXPECT_EQ(json_string(json_element(json_member(*p, "generals"), 0), "name"),
            "Khương \uFFFDTử Nha");
  const Json& resources = json_member(*p, "resources");
  EXPECT_EQ(resources["food"], Json(std::numeric_limits<double>::max()));
  EXPECT_EQ(json_i64(resources, "food"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(json_i64(resources, "gold"), std::numeric_limits<std::int64_t>::min());
}

}  // namespace
}  // namespace omra
