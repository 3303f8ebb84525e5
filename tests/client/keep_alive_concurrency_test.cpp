// Keep-alive threads starting and ending beside commands, reads and logouts of the same
// clients (run under ThreadSanitizer in CI).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/commands.h"
#include "client/login.h"
#include "client_fixture.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::FakeReply;

// Polls every 5 ms, at most 2000 times (about 10 s), for the last owner of the client to go, and
// returns whether it did.
bool wait_expired(const std::weak_ptr<Client>& weak) {
  for (int i = 0; i < 2000 && !weak.expired(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return weak.expired();
}

// Four threads each own a client whose keep-alive fires after a single 2 ms pause, while a reader
// and a commander use that client; even-numbered clients log in to s2 and log out, and odd ones
// log in to s1 and are only dropped.
TEST(KeepAliveConcurrency, ClientsDroppedOrLoggedOutWhileBusy) {
  FakeGameServer server;
  server.script("x_state", FakeReply::json({{"ok", true},
                                            {"result", {{"meta", {{"n", 1}}}}},
                                            {"snap", "s1.5"},
                                            {"giuNguyen", {"cities"}},
                                            {"player", {{"level", 3}}}}));
  auto options = test::test_options(server);
  options.keepalive_pauses = 1;
  options.keepalive_pause = std::chrono::milliseconds(2);

  constexpr int kClients = 4;
  // Weak pointers, so watching the clients does not keep them alive.
  std::vector<std::weak_ptr<Client>> watched;
  std::vector<std::thread> threads;
  std::mutex watched_mutex;
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      auto c = new_client(options);
      {
        std::lock_guard lock(watched_mutex);
        watched.push_back(c);
      }
      ASSERT_TRUE(portal_login(c, "u" + std::to_string(i), "p", i % 2 ? "s1" : "s2"));
      std::atomic<bool> done{false};
      std::thread reader([&] {
        while (!done.load()) {
          const JsonPtr p = cached_player(*c);
          if (p) (void)p->size();
          (void)fetch_player(*c);
        }
      });
      std::thread commander([&] {
        for (int k = 0; k < 10; ++k) (void)command_meta(*c, "x_state", Json::object());
      });
      commander.join();
      if (i % 2 == 0) std::thread(logout_job, c).join();
      // Set only after the logout, so the reader keeps running across it.
      done.store(true);
      reader.join();
      // The last holder goes here; its keep-alive thread must notice on its own.
    });
  }
  for (auto& t : threads) t.join();
  // Every client must go by itself once its threads are joined: a keep-alive thread must not hold
  // it forever.
  for (const auto& w : watched) EXPECT_TRUE(wait_expired(w));
  // Both paths are counted, since s1 has no prefix and s2 uses /s2.
  EXPECT_GT(server.count(server.endpoints_for_test().path("keep_alive")) +
                server.count("/s2" + server.endpoints_for_test().path("keep_alive")),
            0u);
}

TEST(KeepAliveConcurrency, RestartAfterStop) {
  FakeGameServer server;
  auto options = test::test_options(server);
  options.keepalive_pauses = 1;
  options.keepalive_pause = std::chrono::milliseconds(1);
  const auto c = new_client(options);
  ASSERT_TRUE(portal_login(c, "u", "p", "s1"));
  const std::string keep = server.endpoints_for_test().path("keep_alive");
  for (int i = 0; i < 5; ++i) {
    c->keepalive_stop->store(true);
    start_keep_alive(c);
    // The count is cumulative: round i must see at least i + 1 keep-alives, so one still arrives
    // after each stop and restart.
    ASSERT_TRUE(server.wait_for(keep, static_cast<std::size_t>(i) + 1));
  }
  // Stops the last restarted thread.
  c->keepalive_stop->store(true);
}

}  // namespace
}  // namespace omra
