// The 10-second player refresh of the selected account.

#include "ui_main/player_refresh.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "client/client.h"
#include "client/endpoints.h"
#include "client/login.h"
#include "data/json_fields.h"
#include "tests/support/account_player.h"
#include "ui_main/account_list.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each test gets one account, "an" on s1, and the fake game origin answers its logins and player
// reads.
class PlayerRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    app = test::app_with({{"an", "s1"}});
    account = app->accounts[0];
  }

  // Logs the account in against the fake server and stores the session.
  void log_in() {
    auto client = new_client();
    auto player = portal_login(client, account->user, account->password, account->server);
    ASSERT_TRUE(player) << player.error().message;
    // The client's keepalive stop flag is set before the session is stored, and store_session
    // takes the account's current generation.
    client->keepalive_stop->store(true);
    ASSERT_TRUE(store_session(*account, session_generation(*account), client, nullptr));
  }

  // Counts the requests the fake server has received on the player path.
  std::size_t fetches() { return origin.server.count(builtin_endpoints().path("player")); }

  test::GameOrigin origin;
  std::unique_ptr<AppState> app;
  std::shared_ptr<Account> account;
};

TEST_F(PlayerRefresh, TickEveryTenSecondsConsumedEvenWithoutAJob) {
  const Clock::time_point t0 = app->last_refresh;
  // 9999 ms is one millisecond short of the period, so nothing is consumed and last_refresh stays
  // put.
  EXPECT_FALSE(player_refresh_tick(*app, t0 + 9999ms));
  EXPECT_EQ(app->last_refresh, t0);
  // Once due, the slot is consumed and last_refresh moves forward, yet no job starts without a
  // session.
  EXPECT_FALSE(player_refresh_tick(*app, t0 + 10s));  // due, but not logged in
  EXPECT_EQ(app->last_refresh, t0 + 10s);
  // Index 3 is outside the one-account list; the tick still moves last_refresh.
  app->selected = 3;
  EXPECT_FALSE(player_refresh_tick(*app, t0 + 20s));
  EXPECT_EQ(app->last_refresh, t0 + 20s);
}

TEST_F(PlayerRefresh, StoresTheFetchedDocument) {
  log_in();
  Json player = test::FakeGameServer::default_player();
  player["name"] = "Mới";
  // The reply carries the document under "player"; a true tick only means a job started, so the
  // test waits until the stored document has the new name.
  origin.server.script(builtin_endpoints().path("player"),
                       test::FakeReply::json({{"player", player}, {"snap", "s1.9"}}));
  ASSERT_TRUE(player_refresh_tick(*app, app->last_refresh + 10s));
  EXPECT_TRUE(test::wait_until([&] {
    const JsonPtr p = account_player(*account);
    return p && json_string(*p, "name") == "Mới";
  }));
  // A successful refresh writes nothing to the log.
  EXPECT_TRUE(test::log_lines(*app).empty());
}

TEST_F(PlayerRefresh, RunningAccountGetsNone) {
  log_in();
  ASSERT_TRUE(account->start_run());
  // For a running account the tick returns false and the server never sees a player request.
  EXPECT_FALSE(player_refresh_tick(*app, app->last_refresh + 10s));
  EXPECT_EQ(fetches(), 0u);
}

TEST_F(PlayerRefresh, AtMostOneInFlight) {
  log_in();
  origin.server.script(builtin_endpoints().path("player"),
                       test::FakeReply::json({{"player", {{"name", "chậm"}}}}).after(1500ms));
  ASSERT_TRUE(player_refresh_tick(*app, app->last_refresh + 10s));
  ASSERT_TRUE(origin.server.wait_for(builtin_endpoints().path("player"), 1));
  // The next tick finds the first still waiting: no second request, so an older reply can
  // never be stored after a newer one.
  EXPECT_FALSE(player_refresh_tick(*app, app->last_refresh + 10s));
  EXPECT_TRUE(test::wait_until([&] {
    const JsonPtr p = account_player(*account);
    return p && json_string(*p, "name") == "chậm";
  }));
  // The stored document can appear before the job has fully ended, so ticking is retried until one
  // starts the second fetch.
  EXPECT_TRUE(test::wait_until([&] { return player_refresh_tick(*app, app->last_refresh + 10s); }));
  EXPECT_TRUE(origin.server.wait_for(builtin_endpoints().path("player"), 2));
}

TEST_F(PlayerRefresh, FailureOrNoDocumentKeepsTheOldOne) {
  log_in();
  const auto old = std::make_shared<const Json>(Json{{"name", "cũ"}});
  test::put_player(*account, old);
  // First a 500 error, then a reply with no "player" key; each must leave the stored document
  // alone.
  origin.server.script_sequence(builtin_endpoints().path("player"),
                                {test::FakeReply::json({{"message", "lỗi"}}, 500),
                                 test::FakeReply::json({{"snap", "s1.3"}})});
  ASSERT_TRUE(player_refresh_tick(*app, app->last_refresh + 10s));
  // Each wait lasts until the previous job has finished, so the three ticks start three fetches in
  // turn.
  ASSERT_TRUE(test::wait_until([&] { return player_refresh_tick(*app, app->last_refresh + 10s); }));
  ASSERT_TRUE(test::wait_until([&] { return player_refresh_tick(*app, app->last_refresh + 10s); }));
  // The comparison is by pointer: the very same old document must still be stored, and neither
  // outcome is logged.
  EXPECT_EQ(account_player(*account), old);
  EXPECT_TRUE(test::log_lines(*app).empty());
}

// The first read of the player waits until the test lets it go; later ones fail.
struct HeldRead {
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  // Counts every call of the handler; the call that finds 0 is the one that blocks.
  std::atomic<int> reads{0};

  void let_go() {
    {
      // The flag is set under the mutex so the waiting handler cannot check it and then miss the
      // notify.
      std::lock_guard lock(m);
      released = true;
    }
    cv.notify_all();
  }
};

class LateRefresh : public PlayerRefresh {
 protected:
  // A refresh is in flight when `meanwhile` changes the session; then its reply lands. The
  // account must end with the document of the new login.
  void reply_lands_after(const std::function<void()>& meanwhile) {
    log_in();
    auto held = std::make_shared<HeldRead>();
    origin.server.script_handler(builtin_endpoints().path("player"), [held](const auto&) {
      // fetch_add returns the count before the increment, so only the first read waits, and each
      // later read gets a 500.
      if (held->reads.fetch_add(1) > 0) return test::FakeReply::json({{"message", "lỗi"}}, 500);
      std::unique_lock lock(held->m);
      // The predicate covers a let_go that comes before the wait, as well as spurious wakeups.
      held->cv.wait(lock, [&] { return held->released; });
      return test::FakeReply::json({{"player", {{"name", "muộn"}}}, {"snap", "s1.4"}});
    });
    ASSERT_TRUE(player_refresh_tick(*app, app->last_refresh + 10s));
    // The request must have reached the server before the session changes, so its reply truly
    // lands after the change.
    ASSERT_TRUE(origin.server.wait_for(builtin_endpoints().path("player"), 1));
    meanwhile();
    const auto newer = std::make_shared<const Json>(Json{{"name", "mới"}});
    // The newer document is put in place before the held reply is let go, so a late store of
    // "muộn" would replace it and fail the final check.
    test::put_player(*account, newer);
    held->let_go();
    // The next job starts only once the first has finished with its reply.
    ASSERT_TRUE(
        test::wait_until([&] { return player_refresh_tick(*app, app->last_refresh + 10s); }));
    EXPECT_EQ(account_player(*account), newer);
  }
};

TEST_F(LateRefresh, AReplyAfterALogoutIsDropped) {
  reply_lands_after([&] {
    // Logout clears the document and sets the logged-out status before the new login.
    carry_out_account_action(*app, PendingAction{kActionLogout, 0});
    ASSERT_EQ(account_player(*account), nullptr);
    ASSERT_EQ(account->status.get(), kStatusLoggedOut);
    log_in();
  });
}

TEST_F(LateRefresh, AReplyAfterANewLoginIsDropped) {
  // A fresh login with no logout in between must also make the held reply stale.
  reply_lands_after([&] { log_in(); });
}

}  // namespace
}  // namespace omra
