// The 10-second player refresh of the selected account.

#include <gtest/gtest.h>

#include "client/client.h"
#include "client/endpoints.h"
#include "client/login.h"
#include "data/json_fields.h"
#include "ui_main/ui_logic.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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
    client->keepalive_stop->store(true);
    ASSERT_TRUE(store_session(*account, session_generation(*account), client, nullptr));
  }

  std::size_t fetches() { return origin.server.count(builtin_endpoints().path("player")); }

  test::GameOrigin origin;
  std::unique_ptr<AppState> app;
  std::shared_ptr<Account> account;
};

TEST_F(PlayerRefresh, TickEveryTenSecondsConsumedEvenWithoutAJob) {
  const Clock::time_point t0 = app->last_refresh;
  EXPECT_FALSE(player_refresh_tick(*app, t0 + 9999ms));
  EXPECT_EQ(app->last_refresh, t0);
  EXPECT_FALSE(player_refresh_tick(*app, t0 + 10s));  // due, but not logged in
  EXPECT_EQ(app->last_refresh, t0 + 10s);
  app->selected = 3;
  EXPECT_FALSE(player_refresh_tick(*app, t0 + 20s));
  EXPECT_EQ(app->last_refresh, t0 + 20s);
}

TEST_F(PlayerRefresh, StoresTheFetchedDocument) {
  log_in();
  Json player = testing::FakeGameServer::default_player();
  player["name"] = "Mới";
  origin.server.script(builtin_endpoints().path("player"),
                       testing::FakeReply::json({{"player", player}, {"snap", "s1.9"}}));
  ASSERT_TRUE(player_refresh_tick(*app, app->last_refresh + 10s));
  EXPECT_TRUE(test::wait_until([&] {
    const JsonPtr p = account->player.get();
    return p && json_string(*p, "name") == "Mới";
  }));
  EXPECT_TRUE(test::log_lines(*app).empty());
}

TEST_F(PlayerRefresh, RunningAccountGetsNone) {
  log_in();
  account->running = true;
  EXPECT_FALSE(player_refresh_tick(*app, app->last_refresh + 10s));
  EXPECT_EQ(fetches(), 0u);
}

TEST_F(PlayerRefresh, AtMostOneInFlight) {
  log_in();
  origin.server.script(builtin_endpoints().path("player"),
                       testing::FakeReply::json({{"player", {{"name", "chậm"}}}}).after(1500ms));
  ASSERT_TRUE(player_refresh_tick(*app, app->last_refresh + 10s));
  ASSERT_TRUE(origin.server.wait_for(builtin_endpoints().path("player"), 1));
  // The next tick finds the first still waiting: no second request, so an older reply can
  // never be stored after a newer one.
  EXPECT_FALSE(player_refresh_tick(*app, app->last_refresh + 10s));
  EXPECT_TRUE(test::wait_until([&] {
    const JsonPtr p = account->player.get();
    return p && json_string(*p, "name") == "chậm";
  }));
  EXPECT_TRUE(test::wait_until([&] { return player_refresh_tick(*app, app->last_refresh + 10s); }));
  EXPECT_TRUE(origin.server.wait_for(builtin_endpoints().path("player"), 2));
}

TEST_F(PlayerRefresh, FailureOrNoDocumentKeepsTheOldOne) {
  log_in();
  const auto old = std::make_shared<const Json>(Json{{"name", "cũ"}});
  account->player.set(old);
  origin.server.script_sequence(builtin_endpoints().path("player"),
                                {testing::FakeReply::json({{"message", "lỗi"}}, 500),
                                 testing::FakeReply::json({{"snap", "s1.3"}})});
  ASSERT_TRUE(player_refresh_tick(*app, app->last_refresh + 10s));
  ASSERT_TRUE(test::wait_until([&] { return player_refresh_tick(*app, app->last_refresh + 10s); }));
  ASSERT_TRUE(test::wait_until([&] { return player_refresh_tick(*app, app->last_refresh + 10s); }));
  EXPECT_EQ(account->player.get(), old);
  EXPECT_TRUE(test::log_lines(*app).empty());
}

}  // namespace
}  // namespace omra
