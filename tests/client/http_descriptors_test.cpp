// The descriptors one account's agent holds, counted from /proc while the fake server in this
// process holds the other ends: its connections, at most two, and nothing else, also while
// several of its requests run at once; the transfer loop's own descriptors stay as many
// whatever the number of accounts. And a request that finds no free descriptor, for the loop or
// for its connection, says that this machine's limit was met, not the network, and is not sent
// again.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/http_request.h"
#include "client/login.h"
#include "client/transfer_loop.h"
#include "tests/support/client_error_printer.h"
#include "tests/support/descriptors.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"
#include "tests/support/test_authority.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using test::FakeGameServer;
using test::FakeReply;

const std::string& kWrite = test::role_path("command");

Result<Json> read(Client& c, const std::string& path) {
  return http_request(c, HttpMethod::get, path, std::nullopt, std::string("tok"), SendRule::read);
}

Result<Json> write(Client& c) {
  return http_request(c, HttpMethod::post, kWrite,
                      Json{{"command", "city_appease"}, {"args", Json::object()}},
                      std::string("tok"), SendRule::write);
}

class Descriptors : public ::testing::TestWithParam<bool> {
 protected:
  Descriptors() : server_({.keep_alive_seconds = 30, .endpoints = nullptr, .tls = GetParam()}) {
    // What the client holds while this request is being answered.
    server_.script_handler("/count", [this](const test::RecordedRequest&) {
      const test::SocketCounts now = test::count_sockets(server_.port());
      raise(most_tcp_, now.tcp_to_port);
      raise(most_total_, now.tcp_to_port + now.unix_sockets);
      return FakeReply::json({{"ok", true}}).after(20ms);
    });
  }

  static void raise(std::atomic<std::size_t>& most, std::size_t value) {
    std::size_t seen = most.load();
    while (value > seen && !most.compare_exchange_weak(seen, value)) {
    }
  }

  FakeGameServer server_;
  std::atomic<std::size_t> most_tcp_{0};
  std::atomic<std::size_t> most_total_{0};
};

TEST_P(Descriptors, AnAccountHoldsItsConnectionsAndNothingElse) {
  // The process's transfer loop is made by the first request; its descriptors (epoll, eventfd
  // and the multi handle's own pair) are the process's, whatever the number of accounts.
  ASSERT_TRUE(read(*new_client(test::test_options(server_)), "/count"));
  ASSERT_TRUE(
      test::eventually([&] { return test::count_sockets(server_.port()).tcp_to_port == 0; }));
  const std::size_t loop_sockets = test::count_sockets(server_.port()).unix_sockets;
  const std::size_t loop_events = test::event_descriptors();
  // Accounts one after another, each with its keep-alive thread as a logged-in client has (this
  // one never sends: it has no token), so the counts are that account's.
  for (int account = 0; account < 3; ++account) {
    SCOPED_TRACE(testing::Message() << "account " << account);
    auto c = new_client(test::test_options(server_));
    start_keep_alive(c);
    most_tcp_.store(0);
    most_total_.store(0);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(read(*c, "/count"));
      ASSERT_TRUE(write(*c));
    }
    // Requests of several threads at once, as a round beside the keep-alive and a refresh.
    for (int burst = 0; burst < 3; ++burst) {
      std::vector<std::thread> threads;
      for (int i = 0; i < 4; ++i) threads.emplace_back([&] { EXPECT_TRUE(read(*c, "/count")); });
      threads.emplace_back([&] { EXPECT_TRUE(write(*c)); });
      for (auto& t : threads) t.join();
    }
    EXPECT_LE(most_tcp_.load(), 2u);
    // No wake-up pair or other socket of its own beside its connections.
    EXPECT_EQ(most_total_.load() - most_tcp_.load(), loop_sockets);
    EXPECT_EQ(test::event_descriptors(), loop_events);
    c->keepalive_stop->store(true);
    c.reset();
    ASSERT_TRUE(test::eventually([&] {
      return test::count_sockets(server_.port()).tcp_to_port == 0;
    })) << "the account's connections close with it";
  }
}

INSTANTIATE_TEST_SUITE_P(Transport, Descriptors, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

// No connection of an earlier case is still being closed, by either end: one that closes later
// would free a descriptor below the lowered limit.
bool settled(const FakeGameServer& server) {
  for (const test::ProcessSocket& s : test::process_sockets())
    if (s.peer_port >= 0 && (s.local_port == server.port() || s.peer_port == server.port()))
      return false;
  return true;
}

// First while the process has no transfer loop yet, so the loop's own descriptors (its epoll
// instance, then its eventfd) are what is missing, then with the loop running, so the
// connection is. A read that meets the shortage is handed to the loop once, not three times.
TEST(DescriptorShortage, IsReportedAsThisMachinesLimitAndNothingIsSentAgain) {
  FakeGameServer server;
  struct Case {
    const char* where;
    int spare;
  };
  for (const Case& k :
       {Case{"the loop's epoll", 0}, Case{"the loop's eventfd", 1}, Case{"the connection", 0}}) {
    for (const bool is_read : {true, false}) {
      SCOPED_TRACE(testing::Message() << k.where << (is_read ? ", read" : ", write"));
      ASSERT_TRUE(test::eventually([&] { return settled(server); }));
      const auto c = new_client(test::test_options(server));
      const bool loop_made = std::string_view(k.where) == "the connection";
      EXPECT_EQ(test::event_descriptors() > 0, loop_made);
      Result<Json> r = ClientError{ErrorKind::network, ""};
      std::size_t limit = 0;
      {
        const test::SpareDescriptors low(k.spare);
        rlimit now{};
        getrlimit(RLIMIT_NOFILE, &now);
        limit = now.rlim_cur;
        r = is_read ? read(*c, test::role_path("player")) : write(*c);
      }
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(),
                (ClientError{ErrorKind::local_failure,
                             "Chương trình đã dùng hết giới hạn tệp mở (" + std::to_string(limit) +
                                 " tệp) — lỗi tại máy này, không phải lỗi mạng"}));
      EXPECT_TRUE(server.requests().empty());
      EXPECT_EQ(c->agent.transfers(), loop_made ? 1u : 0u) << "sends tried";
      if (!loop_made) continue;
      // With descriptors free again the same client goes on.
      EXPECT_TRUE(read(*c, test::role_path("player")));
      server.clear_requests();
    }
    // The loop is made by the first request that finds its descriptors.
    if (std::string_view(k.where) == "the loop's eventfd") {
      ASSERT_TRUE(read(*new_client(test::test_options(server)), test::role_path("player")));
    }
    server.clear_requests();
  }
}

}  // namespace
}  // namespace omra
