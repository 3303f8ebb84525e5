// The descriptors one account's agent holds, counted from /proc while the fake server in this
// process holds the other ends: at most four while requests run, also several at once, and its
// two connections and nothing else once it has been idle for the linger time. And a request that
// finds no free descriptor says that this machine's limit was met, not the network.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/http_request.h"
#include "client/login.h"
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

TEST_P(Descriptors, AnAccountHoldsTwoWhenIdleAndFourWhileItsRequestsRun) {
  ClientOptions o = test::test_options(server_);
  o.multi_linger = 100ms;
  const auto c = new_client(o);
  // The keep-alive thread of a logged-in client lets the agent go idle (this one never sends:
  // it has no token).
  start_keep_alive(c);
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
  EXPECT_LE(most_total_.load(), 4u);
  // Between the requests of a burst the multi handle stays.
  EXPECT_EQ(test::count_sockets(server_.port()).unix_sockets, 2u);
  EXPECT_TRUE(test::eventually([&] {
    return test::count_sockets(server_.port()).unix_sockets == 0;
  })) << "nothing but connections once idle";
  EXPECT_LE(test::count_sockets(server_.port()).tcp_to_port, 2u);
  c->keepalive_stop->store(true);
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

TEST(DescriptorShortage, IsReportedAsThisMachinesLimitAndNothingIsSent) {
  FakeGameServer server;
  // None spare: the transfer's wake-up pair fails; two: its connection does.
  for (const int spare : {0, 2}) {
    for (const bool is_read : {true, false}) {
      SCOPED_TRACE(testing::Message() << "spare " << spare << (is_read ? " read" : " write"));
      ASSERT_TRUE(test::eventually([&] { return settled(server); }));
      const auto c = new_client(test::test_options(server));
      Result<Json> r = ClientError{ErrorKind::network, ""};
      std::size_t limit = 0;
      {
        const test::SpareDescriptors low(spare);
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
      // With descriptors free again the same client goes on.
      EXPECT_TRUE(read(*c, test::role_path("player")));
      server.clear_requests();
    }
  }
}

}  // namespace
}  // namespace omra
