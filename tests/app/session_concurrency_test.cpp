// The session generation and stamp: a login that started before a logout never stores its late
// session, a player read under one session is never stored into another, and every session that
// is replaced or refused has its keep-alive stopped.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "app/login_jobs.h"
#include "jobs_fixture.h"
#include "records/account.h"
#include "records/log.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;

std::vector<std::shared_ptr<Client>> clients(std::size_t n) {
  ClientOptions o;
  o.endpoints = std::make_shared<const Endpoints>(builtin_endpoints());
  std::vector<std::shared_ptr<Client>> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(new_client(o));
  return out;
}

TEST(SessionGeneration, ALateStoreLosesToALogout) {
  auto account = make_account("an", "pw", "s1", Json::object());
  const auto c = clients(3);
  const std::uint64_t before = session_generation(*account);
  ASSERT_TRUE(store_session(*account, before, c[0], make_auto_ctx(c[0], nullptr)));

  // A login starts, then the account is logged out.
  const std::uint64_t login_started = session_generation(*account);
  const AccountSession taken = take_session(*account);
  EXPECT_EQ(taken.client, c[0]);
  EXPECT_FALSE(account_has_client(*account));
  EXPECT_FALSE(account_ctx(*account));

  EXPECT_FALSE(store_session(*account, login_started, c[1], make_auto_ctx(c[1], nullptr)));
  EXPECT_FALSE(account_has_client(*account));
  EXPECT_TRUE(c[1]->keepalive_stop->load());

  // Removal advances the generation the same way.
  const std::uint64_t g = session_generation(*account);
  advance_session_generation(*account);
  EXPECT_FALSE(store_session(*account, g, c[2], nullptr));
  EXPECT_TRUE(c[2]->keepalive_stop->load());
}

TEST(SessionGeneration, ALogoutBeforeTheLoginIsPublishedWins) {
  auto account = make_account("an", "pw", "s1", Json::object());
  const auto c = clients(2);
  const auto player = std::make_shared<const Json>(Json{{"name", "A"}});
  // The logout lands between the login's store and its publish, and writes its state first.
  const auto stamp =
      store_session(*account, session_generation(*account), c[0], make_auto_ctx(c[0], nullptr));
  ASSERT_TRUE(stamp);
  (void)take_session(*account);
  account->status.set(std::string(kStatusLoggedOut));
  EXPECT_FALSE(publish_login(*account, *stamp, player));
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  EXPECT_EQ(account_player(*account), nullptr);

  // A login whose session still stands is published.
  const auto stamp2 =
      store_session(*account, session_generation(*account), c[1], make_auto_ctx(c[1], nullptr));
  ASSERT_TRUE(stamp2);
  EXPECT_TRUE(publish_login(*account, *stamp2, player));
  EXPECT_EQ(account->status.get(), kStatusLoggedIn);
  EXPECT_EQ(account_player(*account), player);
}

// Two logins at once (the worker's and the menu's): the one stored last holds the session, and
// the other's publish, however late, does not show its player over the newer one's.
TEST(SessionGeneration, AnOlderLoginPublishedLateLeavesTheNewerOnesPlayer) {
  auto account = make_account("an", "pw", "s1", Json::object());
  const auto c = clients(2);
  const auto older = std::make_shared<const Json>(Json{{"name", "cũ"}});
  const auto newer = std::make_shared<const Json>(Json{{"name", "mới"}});
  const std::uint64_t g = session_generation(*account);
  const auto first = store_session(*account, g, c[0], make_auto_ctx(c[0], nullptr));
  const auto second = store_session(*account, g, c[1], make_auto_ctx(c[1], nullptr));
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(publish_login(*account, *second, newer));
  EXPECT_FALSE(publish_login(*account, *first, older));
  EXPECT_EQ(account_player(*account), newer);
  EXPECT_EQ(account->status.get(), kStatusLoggedIn);
  EXPECT_EQ(account_client(*account), c[1]);
}

TEST(SessionGeneration, ARefreshedPlayerIsStoredOnlyForItsOwnSession) {
  const auto c = clients(2);
  const auto late = std::make_shared<const Json>(Json{{"name", "muộn"}});
  const auto fresh_login = std::make_shared<const Json>(Json{{"name", "mới"}});
  struct Case {
    const char* what;
    // What happens to the account while the read is in flight.
    std::function<void(Account&)> meanwhile;
    bool stored;
    JsonPtr player_after;
  };
  const auto log_out = [](Account& a) { (void)take_session(a); };
  const auto log_in = [&](Account& a, const std::shared_ptr<Client>& client) {
    const auto stamp =
        store_session(a, session_generation(a), client, make_auto_ctx(client, nullptr));
    ASSERT_TRUE(stamp);
    publish_login(a, *stamp, fresh_login);
  };
  const Case cases[] = {
      {"nothing", [](Account&) {}, true, late},
      {"a logout", log_out, false, nullptr},
      {"a new login over the session", [&](Account& a) { log_in(a, c[1]); }, false, fresh_login},
      {"a new login on the same client", [&](Account& a) { log_in(a, c[0]); }, false, fresh_login},
      {"a logout and a login on the same client",
       [&](Account& a) {
         log_out(a);
         log_in(a, c[0]);
       },
       false, fresh_login},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto account = make_account("an", "pw", "s1", Json::object());
    ASSERT_TRUE(
        store_session(*account, session_generation(*account), c[0], make_auto_ctx(c[0], nullptr)));
    // The client and the stamp a read takes before it goes out.
    const AccountSession read = account_session(*account);
    ASSERT_EQ(read.client, c[0]);
    k.meanwhile(*account);
    EXPECT_EQ(store_player(*account, read.stamp, late), k.stored);
    EXPECT_EQ(account_player(*account), k.player_after);
  }
}

// The logout takes the player with the session, in the same step: nothing stored just before it
// outlives it.
TEST(SessionGeneration, ALogoutTakesThePlayerWithTheSession) {
  const auto c = clients(1);
  const auto shown = std::make_shared<const Json>(Json{{"name", "đang hiện"}});
  auto account = make_account("an", "pw", "s1", Json::object());
  ASSERT_TRUE(store_session(*account, session_generation(*account), c[0], nullptr));
  ASSERT_TRUE(store_player(*account, account_session(*account).stamp, shown));
  const AccountSession taken = take_session(*account);
  EXPECT_EQ(taken.player, shown);
  EXPECT_EQ(account_player(*account), nullptr);
  // A store of the logged-out state itself is still the present session's.
  EXPECT_TRUE(store_player(*account, account_session(*account).stamp, shown));
}

TEST(SessionGeneration, ARefreshRacingALogoutNeverOutlivesIt) {
  const auto c = clients(1);
  for (int round = 0; round < 200; ++round) {
    auto account = make_account("an", "pw", "s1", Json::object());
    ASSERT_TRUE(store_session(*account, session_generation(*account), c[0], nullptr));
    const SessionStamp started = account_session(*account).stamp;
    std::thread refresh([&] {
      for (int i = 0; i < 20; ++i)
        store_player(*account, started, std::make_shared<const Json>(Json(i)));
    });
    std::thread logout([&] {
      std::this_thread::yield();
      (void)take_session(*account);
    });
    refresh.join();
    logout.join();
    ASSERT_EQ(account_player(*account), nullptr) << "round " << round;
  }
}

TEST(SessionGeneration, ClientAndContextAreStoredAndTakenTogether) {
  auto account = make_account("an", "pw", "s1", Json::object());
  const auto c = clients(64);
  std::atomic<bool> done{false};
  std::atomic<int> mismatches{0};
  std::vector<std::shared_ptr<Client>> taken;

  std::thread reader([&] {
    while (!done.load()) {
      const AccountSession s = account_session(*account);
      if (s.ctx && s.ctx->client != s.client) mismatches.fetch_add(1);
      if (!s.ctx && s.client) mismatches.fetch_add(1);
    }
  });
  std::thread logout([&] {
    for (int i = 0; i < 200; ++i) {
      AccountSession s = take_session(*account);
      if (s.client) taken.push_back(std::move(s.client));
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> logins;
  for (int t = 0; t < 4; ++t) {
    logins.emplace_back([&, t] {
      for (std::size_t i = static_cast<std::size_t>(t); i < c.size(); i += 4) {
        const std::uint64_t g = session_generation(*account);
        store_session(*account, g, c[i], make_auto_ctx(c[i], nullptr));
      }
    });
  }
  for (auto& l : logins) l.join();
  logout.join();
  done.store(true);
  reader.join();

  EXPECT_EQ(mismatches.load(), 0);
  // Every client is the stored one, handed to a logout, or has its keep-alive stopped.
  const std::shared_ptr<Client> stored = account_client(*account);
  const std::set<std::shared_ptr<Client>> handed(taken.begin(), taken.end());
  for (const auto& client : c) {
    EXPECT_TRUE(client == stored || handed.count(client) || client->keepalive_stop->load());
  }
  if (stored) {
    EXPECT_FALSE(stored->keepalive_stop->load());
  }
}

class LoginRacingLogout : public test::JobsFixture {};

TEST_F(LoginRacingLogout, TheLateSessionIsNotStoredAndItsKeepAliveEnds) {
  server.script(test::role_path("ticket_exchange"),
                FakeReply(server.default_reply("ticket_exchange", {})).after(300ms));
  auto account = new_account();
  // A keep-alive due at once: one started before the session is refused would be sent.
  ClientOptions fast = options();
  fast.keepalive_pauses = 1;
  fast.keepalive_pause = 0ms;
  std::thread job([&] { login_job(log, account, fast); });
  ASSERT_TRUE(server.wait_for(test::role_path("ticket_exchange"), 1));
  // The user logs the account out while the exchange is in flight.
  AccountSession s = take_session(*account);
  account->status.set(std::string(kStatusLoggedOut));
  job.join();

  EXPECT_FALSE(account_has_client(*account));
  EXPECT_FALSE(account_player(*account));
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  EXPECT_EQ(server.count("lord_create"), 0u);
  EXPECT_EQ(server.count("overview_state"), 0u);
  for (const std::string& line : lines()) EXPECT_EQ(line.find("✔"), std::string::npos) << line;
  // The dropped session never had a keep-alive.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(server.count(test::role_path("keep_alive")), 0u);
}

TEST_F(LoginRacingLogout, ManyJobsAndLogoutsLeaveOneConsistentSession) {
  auto account = new_account();
  std::vector<std::thread> jobs;
  for (int i = 0; i < 4; ++i) jobs.emplace_back([&] { login_job(log, account, options()); });
  // As the account list's logout: the session away, then the logged-out state.
  std::thread logouts([&] {
    for (int i = 0; i < 20; ++i) {
      AccountSession s = take_session(*account);
      if (s.client) s.client->keepalive_stop->store(true);
      account->status.set(std::string(kStatusLoggedOut));
      std::this_thread::sleep_for(2ms);
    }
  });
  for (auto& j : jobs) j.join();
  logouts.join();
  const AccountSession s = account_session(*account);
  EXPECT_EQ(s.client == nullptr, s.ctx == nullptr);
  // A job finishing after the last logout never shows a session that is not there.
  if (!s.client) {
    EXPECT_EQ(account->status.get(), kStatusLoggedOut);
    EXPECT_EQ(account_player(*account), nullptr);
  }
  if (s.client) {
    EXPECT_EQ(s.ctx->client, s.client);
    EXPECT_FALSE(s.client->keepalive_stop->load());
  }
}

}  // namespace
}  // namespace omra
