// How requests meet connections, counted from the fake server's own log: a read goes on the
// wire at most three times and a write once, also when the client holds several kept-alive
// connections whose next one the HTTP client would try on its own; writes reuse a recent
// connection; a client holds at most two connections, also while more requests run at once;
// over TLS a new connection resumes the session of an earlier one. Each case runs over http and
// over https.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/http_request.h"
#include "client_fixture.h"
#include "tests/support/client_error_printer.h"

namespace omra {
namespace {

using namespace std::chrono_literals;
using test::FakeGameServer;
using test::FakeReply;

const std::string& kRead = test::role_path("cross_server_state");
const std::string& kWrite = test::role_path("command");

Result<Json> read(Client& c, const std::string& path = kRead) {
  return http_request(c, HttpMethod::get, path, std::nullopt, std::string("tok"), SendRule::read);
}

Result<Json> write(Client& c) {
  return http_request(c, HttpMethod::post, kWrite,
                      Json{{"command", "city_appease"}, {"args", {{"c", 1}}}}, std::string("tok"),
                      SendRule::write);
}

class Connections : public ::testing::Test {
 protected:
  explicit Connections(bool tls)
      : server_({.keep_alive_seconds = 30, .endpoints = nullptr, .tls = tls}) {
    // Held until the two requests of its burst are in, so two connections are open at once.
    server_.script_handler("/hold", [this](const test::RecordedRequest&) {
      const std::size_t in = server_.count("/hold");
      server_.wait_for("/hold", (in + 1) / 2 * 2, 10s);
      return FakeReply::json({{"ok", true}});
    });
    // Notes how many connections the client holds while a request is being answered.
    server_.script_handler("/slow", [this](const test::RecordedRequest&) {
      const std::size_t open = server_.client_sockets();
      std::size_t seen = most_open_.load();
      while (open > seen && !most_open_.compare_exchange_weak(seen, open)) {
      }
      return FakeReply::json({{"ok", true}}).after(30ms);
    });
  }

  std::shared_ptr<Client> client(ClientOptions o) { return new_client(std::move(o)); }
  std::shared_ptr<Client> client() { return client(test::test_options(server_)); }

  // Two requests at once, then writes and reads one after another: the client is left with
  // kept-alive connections to choose from, as after a round.
  void warm_up(Client& c) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) threads.emplace_back([&] { EXPECT_TRUE(read(c, "/hold")); });
    for (auto& t : threads) t.join();
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(write(c));
      ASSERT_TRUE(read(c));
    }
    ASSERT_EQ(server_.client_sockets(), 2u) << "kept-alive connections before the fault";
    server_.clear_requests();
  }

  FakeGameServer server_;
  std::atomic<std::size_t> most_open_{0};
};

class HttpConnections : public Connections, public ::testing::WithParamInterface<bool> {
 protected:
  HttpConnections() : Connections(GetParam()) {}
};

class TlsSessions : public Connections {
 protected:
  TlsSessions() : Connections(true) {}
};

TEST_P(HttpConnections, ReadWhoseRepliesAreAllDroppedGoesOutThreeTimes) {
  const auto c = client();
  warm_up(*c);
  server_.script(kRead, FakeReply::drop());
  const auto r = read(*c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, ErrorKind::network) << r.error().message;
  // The failure of the send, never the refusal of the HTTP client's own resend.
  EXPECT_EQ(r.error().message.find("pre-request"), std::string::npos) << r.error().message;
  const auto sent = server_.requests_to(kRead);
  ASSERT_EQ(sent.size(), 3u);
  // The first on a kept-alive connection, the resends on new ones.
  EXPECT_GT(sent[0].earlier_on_connection, 0);
  EXPECT_EQ(sent[1].earlier_on_connection, 0);
  EXPECT_EQ(sent[2].earlier_on_connection, 0);
}

TEST_P(HttpConnections, WriteWhoseReplyIsDroppedGoesOutOnce) {
  const auto c = client();
  warm_up(*c);
  server_.script("city_appease", FakeReply::drop());
  const auto w = write(*c);
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error().kind, ErrorKind::lost_write) << w.error().message;
  const auto sent = server_.requests_to("city_appease");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_GT(sent[0].earlier_on_connection, 0) << "the write went on a kept-alive connection";
  // The failure of the send, worded as on a connection of its own, never the refusal of the
  // HTTP client's own resend.
  const auto alone = write(*client());
  ASSERT_FALSE(alone);
  EXPECT_EQ(w.error().message, alone.error().message);
}

TEST_P(HttpConnections, WritesReuseARecentConnection) {
  const auto c = client();
  warm_up(*c);
  const std::size_t before = server_.connections();
  ASSERT_TRUE(read(*c));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(write(*c));
  for (const auto& r : server_.requests_to("city_appease")) EXPECT_GT(r.earlier_on_connection, 0);
  EXPECT_EQ(server_.connections(), before);
}

TEST_P(HttpConnections, WriteAfterTheServerClosedTheIdleConnectionsGoesOutOnce) {
  const auto c = client();
  warm_up(*c);
  server_.close_connections();
  const auto w = write(*c);
  const auto sent = server_.requests_to("city_appease");
  ASSERT_LE(sent.size(), 1u);
  // The closed connections are seen before anything is sent on them.
  ASSERT_TRUE(w) << w.error().message;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].earlier_on_connection, 0);
}

TEST_P(HttpConnections, WriteAfterTheReuseWindowGoesOnANewConnection) {
  auto o = test::test_options(server_);
  o.write_reuse_window = 1s;
  const auto c = client(o);
  ASSERT_TRUE(read(*c));
  ASSERT_TRUE(write(*c));
  std::this_thread::sleep_for(1200ms);
  ASSERT_TRUE(write(*c));
  const auto sent = server_.requests_to("city_appease");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_GT(sent[0].earlier_on_connection, 0);
  EXPECT_EQ(sent[1].earlier_on_connection, 0);
  EXPECT_EQ(server_.connections(), 2u);
  // Reads keep using the connection however long it was idle.
  std::this_thread::sleep_for(1200ms);
  ASSERT_TRUE(read(*c));
  EXPECT_GT(server_.requests().back().earlier_on_connection, 0);
  EXPECT_EQ(server_.connections(), 2u);
}

// What the agent hands the HTTP client for a write's window: it counts idle time in whole
// seconds and reuses while that is not greater than the limit.
TEST(WriteReuseWindow, IsHandedOverAsTheTransferCountsIdleTime) {
  const struct {
    std::chrono::seconds window;
    long max_idle;
  } cases[] = {{0s, 0}, {1s, 0}, {2s, 1}, {5s, 4}};
  for (const auto& c : cases) EXPECT_EQ(reuse_max_idle_seconds(c.window), c.max_idle);
}

// The default window as the transfer keeps it: a write after 1.3 s of idle time reuses the
// connection, one after 2.3 s does not (a window of 1 s or of 3 s would fail either half).
TEST(WriteReuseWindow, TwoSecondsByDefaultOnTheWire) {
  FakeGameServer server({.keep_alive_seconds = 30, .endpoints = nullptr, .tls = false});
  ClientOptions o = test::test_options(server);
  ASSERT_EQ(o.write_reuse_window, ClientOptions{}.write_reuse_window);
  const auto c = new_client(o);
  ASSERT_TRUE(write(*c));
  std::this_thread::sleep_for(1300ms);
  ASSERT_TRUE(write(*c));
  std::this_thread::sleep_for(2300ms);
  ASSERT_TRUE(write(*c));
  const auto sent = server.requests_to("city_appease");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].remote_port, sent[0].remote_port) << "reused within the window";
  EXPECT_EQ(sent[2].earlier_on_connection, 0) << "a new connection after the window";
  EXPECT_EQ(server.connections(), 2u);
}

TEST_P(HttpConnections, WriteAnsweredWithARedirectToItsOwnPathGoesOutOnce) {
  const auto c = client();
  warm_up(*c);
  server_.script("city_appease", FakeReply::redirect(307, kWrite));
  const auto w = write(*c);
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error(), (ClientError{ErrorKind::http_status, "HTTP 307", std::nullopt, 307}));
  EXPECT_EQ(server_.count("city_appease"), 1u);
}

TEST_P(HttpConnections, AtMostTwoConnectionsAreOpenAtAnyTime) {
  const auto c = client();
  for (int burst = 0; burst < 3; ++burst) {
    // More requests at once than connections: the others wait for a free one.
    std::vector<std::thread> threads;
    for (int i = 0; i < 5; ++i) threads.emplace_back([&] { EXPECT_TRUE(read(*c, "/slow")); });
    threads.emplace_back([&] { EXPECT_TRUE(write(*c)); });
    for (auto& t : threads) t.join();
    EXPECT_LE(server_.client_sockets(), 2u) << "burst " << burst;
  }
  EXPECT_EQ(server_.count("/slow"), 15u);
  EXPECT_LE(most_open_.load(), 2u);
  EXPECT_LE(server_.connections(), 4u) << "connections are reused across bursts";
}

// The connections live in the account's own share, not with the transfers: a burst after an
// idle pause goes on the connections of the burst before it, and another account never gets
// one of them.
TEST_P(HttpConnections, ConnectionsStayWithTheirAccountAcrossBursts) {
  const auto c = client();
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) threads.emplace_back([&] { EXPECT_TRUE(read(*c, "/hold")); });
  for (auto& t : threads) t.join();
  std::set<int> first;
  for (const auto& r : server_.requests()) first.insert(r.remote_port);
  ASSERT_EQ(first.size(), 2u);
  // Nothing runs for a while, as between two rounds; the client's keep-alive thread sleeps.
  std::this_thread::sleep_for(300ms);
  server_.clear_requests();
  ASSERT_TRUE(read(*c));
  ASSERT_TRUE(write(*c));
  for (const auto& r : server_.requests()) {
    EXPECT_TRUE(first.count(r.remote_port)) << r.target << " on a connection of its own";
    EXPECT_GT(r.earlier_on_connection, 0);
  }
  const auto other = client();
  server_.clear_requests();
  ASSERT_TRUE(read(*other));
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_FALSE(first.count(server_.requests()[0].remote_port)) << "another account's connection";
  EXPECT_EQ(server_.requests()[0].earlier_on_connection, 0);
}

// The limit of two holds for each account while many send at once through the same loop.
TEST_P(HttpConnections, AtMostTwoConnectionsPerAccountWhileManySendAtOnce) {
  constexpr int kAccounts = 4;
  std::vector<std::shared_ptr<Client>> clients;
  for (int i = 0; i < kAccounts; ++i) clients.push_back(client());
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::map<const Client*, std::set<int>> ports;
  server_.on_request([&](const test::RecordedRequest& r) {
    std::lock_guard lock(mutex);
    // Which account sent it: each client sends its own token.
    const std::string token = r.header("authorization").value_or("");
    ports[clients[static_cast<std::size_t>(token.back() - '0')].get()].insert(r.remote_port);
  });
  for (int i = 0; i < kAccounts; ++i)
    for (int k = 0; k < 5; ++k)
      threads.emplace_back([&, i] {
        EXPECT_TRUE(http_request(*clients[static_cast<std::size_t>(i)], HttpMethod::get, "/slow",
                                 std::nullopt, "tok" + std::to_string(i), SendRule::read));
      });
  for (auto& t : threads) t.join();
  server_.on_request(nullptr);
  ASSERT_EQ(ports.size(), static_cast<std::size_t>(kAccounts));
  for (const auto& [client, seen] : ports) EXPECT_LE(seen.size(), 2u);
  EXPECT_LE(server_.client_sockets(), 2u * kAccounts);
}

INSTANTIATE_TEST_SUITE_P(Transport, HttpConnections, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Https" : "Http"; });

// A connection opened while the client's other connection is busy resumes the session that the
// connection before it left in the shared cache. It opens only once the one before has read its
// reply, and with it the server's new ticket: OpenSSL resumes a TLS 1.3 session only once, so a
// connection that starts while another is just finishing its resumption from the same session
// makes a full handshake.
TEST_F(TlsSessions, NewConnectionsResumeTheSessionOfAnEarlierOne) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  // Held until the test lets go, so that the handle carrying it stays busy.
  server_.script_handler("/busy", [&](const test::RecordedRequest&) {
    std::unique_lock lock(mutex);
    released.wait_for(lock, 20s, [&] { return release; });
    return FakeReply::json({{"ok", true}});
  });
  const auto c = client();
  EXPECT_TRUE(read(*c));
  // The first connection is taken...
  std::thread busy([&] { EXPECT_TRUE(read(*c, "/busy")); });
  EXPECT_TRUE(server_.wait_for("/busy", 1));
  // ...so this read goes on a new one (the second and last the client may hold).
  EXPECT_TRUE(read(*c));
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  busy.join();
  std::vector<bool> resumed;
  for (const auto& r : server_.requests())
    if (r.earlier_on_connection == 0) resumed.push_back(r.tls_resumed);
  EXPECT_EQ(resumed, (std::vector<bool>{false, true}));
  EXPECT_EQ(server_.count("/busy"), 1u);
}

}  // namespace
}  // namespace omra
