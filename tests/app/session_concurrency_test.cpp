// The session generation: a login that started before a logout never stores its late session,
// and every session that is replaced or refused has its keep-alive stopped.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "app/login_jobs.h"
#include "app/records/account.h"
#include "app/records/log.h"
#include "jobs_fixture.h"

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
  const std::uint64_t g = session_generation(*account);
  ASSERT_TRUE(store_session(*account, g, c[0], make_auto_ctx(c[0], nullptr)));
  (void)take_session(*account);
  account->player.set(nullptr);
  account->status.set(std::string(kStatusLoggedOut));
  publish_login(*account, g, player);
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  EXPECT_EQ(account->player.get(), nullptr);

  // A login whose session still stands is published.
  const std::uint64_t g2 = session_generation(*account);
  ASSERT_TRUE(store_session(*account, g2, c[1], make_auto_ctx(c[1], nullptr)));
  publish_login(*account, g2, player);
  EXPECT_EQ(account->status.get(), kStatusLoggedIn);
  EXPECT_EQ(account->player.get(), player);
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
  const auto log_out = [](Account& a) {
    (void)take_session(a);
    a.player.set(nullptr);
  };
  const auto log_in = [&](Account& a, const std::shared_ptr<Client>& client) {
    const std::uint64_t g = session_generation(a);
    ASSERT_TRUE(store_session(a, g, client, make_auto_ctx(client, nullptr)));
    publish_login(a, g, fresh_login);
  };
  const Case cases[] = {
      {"nothing", [](Account&) {}, true, late},
      {"a logout", log_out, false, nullptr},
      {"a new login over the session", [&](Account& a) { log_in(a, c[1]); }, false, fresh_login},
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
    const std::uint64_t g = session_generation(*account);
    ASSERT_TRUE(store_session(*account, g, c[0], make_auto_ctx(c[0], nullptr)));
    const std::uint64_t started = session_generation(*account);
    k.meanwhile(*account);
    EXPECT_EQ(store_session_player(*account, started, *c[0], late), k.stored);
    EXPECT_EQ(account->player.get(), k.player_after);
  }
}

// The session changes between the store and the check after it, as a logout or a login racing
// the store would: the store is undone, unless the other side has stored its own player since.
TEST(SessionGeneration, ASessionChangedJustAfterTheStoreUndoesIt) {
  const auto c = clients(2);
  const auto earlier = std::make_shared<const Json>(Json{{"name", "trước"}});
  const auto late = std::make_shared<const Json>(Json{{"name", "muộn"}});
  const auto fresh_login = std::make_shared<const Json>(Json{{"name", "mới"}});
  const auto log_in = [&](Account& a, const std::shared_ptr<Client>& client) {
    const std::uint64_t g = session_generation(a);
    ASSERT_TRUE(store_session(a, g, client, make_auto_ctx(client, nullptr)));
    publish_login(a, g, fresh_login);
  };
  struct Case {
    const char* what;
    std::function<void(Account&)> between;
    JsonPtr player_after;
  };
  const Case cases[] = {
      // Its own store of the player follows; until then the account shows what it showed.
      {"a logout, before it stores the player", [](Account& a) { (void)take_session(a); }, earlier},
      {"a logout that has stored the player",
       [](Account& a) {
         (void)take_session(a);
         a.player.set(nullptr);
       },
       nullptr},
      {"a new login over the session", [&](Account& a) { log_in(a, c[1]); }, fresh_login},
      {"a logout and a login on the same client",
       [&](Account& a) {
         (void)take_session(a);
         log_in(a, c[0]);
       },
       fresh_login},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto account = make_account("an", "pw", "s1", Json::object());
    ASSERT_TRUE(
        store_session(*account, session_generation(*account), c[0], make_auto_ctx(c[0], nullptr)));
    account->player.set(earlier);
    const std::uint64_t started = session_generation(*account);
    EXPECT_FALSE(
        store_session_player(*account, started, *c[0], late, [&] { k.between(*account); }));
    EXPECT_EQ(account->player.get(), k.player_after);
  }
}

TEST(SessionGeneration, ARefreshRacingALogoutNeverOutlivesIt) {
  const auto c = clients(1);
  for (int round = 0; round < 200; ++round) {
    auto account = make_account("an", "pw", "s1", Json::object());
    ASSERT_TRUE(store_session(*account, session_generation(*account), c[0], nullptr));
    const std::uint64_t started = session_generation(*account);
    std::thread refresh([&] {
      for (int i = 0; i < 20; ++i)
        store_session_player(*account, started, *c[0], std::make_shared<const Json>(Json(i)));
    });
    std::thread logout([&] {
      std::this_thread::yield();
      (void)take_session(*account);
      account->player.set(nullptr);
    });
    refresh.join();
    logout.join();
    ASSERT_EQ(account->player.get(), nullptr) << "round " << round;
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
      const AccountSession s = account->session.get();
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
  std::thread job([&] { login_job(log, account, options()); });
  ASSERT_TRUE(server.wait_for(test::role_path("ticket_exchange"), 1));
  // The user logs the account out while the exchange is in flight.
  AccountSession s = take_session(*account);
  account->player.set(nullptr);
  account->status.set(std::string(kStatusLoggedOut));
  job.join();

  EXPECT_FALSE(account_has_client(*account));
  EXPECT_FALSE(account->player.get());
  EXPECT_EQ(account->status.get(), kStatusLoggedOut);
  EXPECT_EQ(server.count("lord_create"), 0u);
  EXPECT_EQ(server.count("overview_state"), 0u);
  for (const std::string& line : lines()) EXPECT_EQ(line.find("✔"), std::string::npos) << line;
  // No keep-alive of the dropped session after the job is over (they come every 20 ms).
  const std::size_t keep_alives = server.count(test::role_path("keep_alive"));
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(server.count(test::role_path("keep_alive")), keep_alives);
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
      account->player.set(nullptr);
      account->status.set(std::string(kStatusLoggedOut));
      std::this_thread::sleep_for(2ms);
    }
  });
  for (auto& j : jobs) j.join();
  logouts.join();
  const AccountSession s = account->session.get();
  EXPECT_EQ(s.client == nullptr, s.ctx == nullptr);
  // A job finishing after the last logout never shows a session that is not there.
  if (!s.client) {
    EXPECT_EQ(account->status.get(), kStatusLoggedOut);
    EXPECT_EQ(account->player.get(), nullptr);
  }
  if (s.client) {
    EXPECT_EQ(s.ctx->client, s.client);
    EXPECT_FALSE(s.client->keepalive_stop->load());
  }
}

}  // namespace
}  // namespace omra
