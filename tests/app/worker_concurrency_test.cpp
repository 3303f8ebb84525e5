#include "app/worker.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "records/account.h"
#include "records/log.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/held_request.h"
#include "tests/support/quiet_cfg.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using test::eventually;
using test::FakeGameServer;
using test::FakeReply;
using test::quiet_cfg;

// Many workers at once on a loaded machine: wait longer than the usual limit.
constexpr std::chrono::milliseconds kLimit = 60s;

// Live worker threads of one account, counted by the worker's own probe.
struct LiveCount {
  std::atomic<int> now{0};
  std::atomic<int> most{0};
  void change(int delta) {
    const int n = now.fetch_add(delta) + delta;
    int seen = most.load();
    while (n > seen && !most.compare_exchange_weak(seen, n)) {
    }
  }
};

// What the account list's "Đăng xuất" does: stop, take the session away with its player.
void log_out(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account) {
  stop_auto(log, account);
  AccountSession taken = take_session(*account);
  if (taken.client) taken.client->keepalive_stop->store(true);
  account->status.set(std::string(kStatusLoggedOut));
}

TEST(WorkerConcurrency, StartStopLogoutStormsLeaveOneWorkerAndEndStopped) {
  FakeGameServer server;
  const auto log = make_log_sink(-1);
  const auto loop_min = std::make_shared<RoundInterval>(0);
  constexpr int kAccounts = 3;
  std::array<LiveCount, kAccounts> live;
  std::vector<std::shared_ptr<Account>> accounts;
  std::vector<WorkerOptions> options(kAccounts);
  for (int i = 0; i < kAccounts; ++i) {
    accounts.push_back(make_account("storm" + std::to_string(i), "pw", "s1", quiet_cfg()));
    options[i].pauses_per_unit = 1;
    options[i].pause = 1ms;
    options[i].client.endpoints = server.shared_endpoints_for_test();
    options[i].thread_probe = [&live, i](int delta) { live[i].change(delta); };
  }

  // Waves of back-to-back operations from four threads, with a quiet spell after each wave
  // that is now and then long enough for a login and some rounds, even on a slow machine.
  std::mt19937 pace(99);
  for (int wave = 0; wave < 40; ++wave) {
    std::vector<std::thread> drivers;
    for (int d = 0; d < 4; ++d) {
      drivers.emplace_back([&, seed = wave * 4 + d] {
        std::mt19937 rng(seed);
        for (int n = 0; n < 25; ++n) {
          const int i = static_cast<int>(rng() % kAccounts);
          const unsigned pick = rng() % 10;
          if (pick < 5) {
            start_auto(log, loop_min, accounts[i], RoundPlan{}, options[i]);
          } else if (pick < 8) {
            stop_auto(log, accounts[i]);
          } else {
            log_out(log, accounts[i]);
          }
          if (rng() % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 500));
        }
      });
    }
    for (auto& t : drivers) t.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(pace() % 4 == 0 ? 150 : pace() % 10));
  }
  // Whatever state the storm left, a start brings every account to its rounds; the final stop
  // then lands while workers are busy.
  for (int i = 0; i < kAccounts; ++i)
    start_auto(log, loop_min, accounts[i], RoundPlan{}, options[i]);
  for (int i = 0; i < kAccounts; ++i)
    ASSERT_TRUE(eventually([&] { return accounts[i]->round_counter.load() > 0; }, kLimit));

  for (int i = 0; i < kAccounts; ++i) stop_auto(log, accounts[i]);
  for (int i = 0; i < kAccounts; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(eventually([&] { return !accounts[i]->worker_alive(); }, kLimit));
    EXPECT_TRUE(eventually([&] { return live[i].now.load() == 0; }, kLimit));
    EXPECT_LE(live[i].most.load(), 1);
    EXPECT_FALSE(accounts[i]->running());
    EXPECT_TRUE(accounts[i]->stop_requested());
  }
  // Nothing runs any more: the request log stands still.
  const std::size_t requests = server.requests().size();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(server.requests().size(), requests);
}

TEST(WorkerConcurrency, LogoutDuringLoginLeavesTheAccountLoggedOut) {
  FakeGameServer server;
  server.script(test::role_path("ticket_exchange"),
                FakeReply::json({{"token", "late"}, {"player", FakeGameServer::default_player()}})
                    .after(300ms));
  const auto log = make_log_sink(-1);
  const auto loop_min = std::make_shared<RoundInterval>(0);
  const auto account = make_account("late", "pw", "s1", quiet_cfg());
  WorkerOptions options;
  options.pauses_per_unit = 1;
  options.pause = 1ms;
  options.client.endpoints = server.shared_endpoints_for_test();
  // A keep-alive the late session were to keep would post within 100 ms.
  options.client.keepalive_pauses = 1;
  options.client.keepalive_pause = 100ms;

  start_auto(log, loop_min, account, RoundPlan{}, options);
  ASSERT_TRUE(server.wait_for(test::role_path("ticket_exchange"), 1));
  log_out(log, account);
  ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }, kLimit));

  EXPECT_FALSE(account_has_client(*account));
  EXPECT_EQ(account_ctx(*account), nullptr);
  EXPECT_EQ(account_player(*account), nullptr);
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  EXPECT_EQ(account->round_counter.load(), 0u);
  EXPECT_FALSE(account->running());
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(server.count(test::role_path("keep_alive")), 0u);
  EXPECT_EQ(server.count(test::role_path("player")), 0u);
}

// The worker's player read after its wait is in flight when the user logs the account out: its
// late reply must not show the logged-out account's figures again.
TEST(WorkerConcurrency, LogoutDuringThePlayerReadAfterTheWaitStoresNothing) {
  FakeGameServer server;
  const auto log = make_log_sink(-1);
  const auto loop_min = std::make_shared<RoundInterval>(0);
  const auto account = make_account("late", "pw", "s1", quiet_cfg());
  WorkerOptions options;
  options.pauses_per_unit = 1;
  options.pause = 1ms;
  options.client.endpoints = server.shared_endpoints_for_test();
  // Round 1 reads the player twice; the third read is the worker's own, after its wait.
  test::HeldRequest held(server, "player", 3);

  start_auto(log, loop_min, account, RoundPlan{}, options);
  ASSERT_TRUE(held.arrived());
  ASSERT_EQ(account->round_counter.load(), 1u);
  ASSERT_TRUE(account_player(*account));
  log_out(log, account);
  held.let_go();
  ASSERT_TRUE(eventually([&] { return !account->worker_alive(); }, kLimit));

  EXPECT_EQ(account_player(*account), nullptr);
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  EXPECT_EQ(server.count(test::role_path("player")), 3u);
}

}  // namespace
}  // namespace omra
