// The transfer loop has no thread of its own: the thread of the first transfer drives it, a
// thread that sends meanwhile waits, and the driving passes on to a transfer still running when
// the driver's ends. Requests are held at the server, so which thread drives is known; then
// many accounts' threads at once (run under ThreadSanitizer in CI).

#include "client/transfer_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/http_request.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_game_server.h"
#include "tests/support/fake_server_options.h"
#include "tests/support/held_request.h"

namespace omra {
namespace {

using namespace std::chrono_literals;

// A read of `role`'s path, or a command, on a thread of its own; its outcome kept.
class Sender {
 public:
  Sender(std::shared_ptr<Client> client, std::string role, SendRule rule = SendRule::read)
      : client_(std::move(client)), thread_([this, role = std::move(role), rule] {
          const bool read = rule == SendRule::read;
          result_ = http_request(*client_, read ? HttpMethod::get : HttpMethod::post,
                                 test::role_path(role),
                                 read ? std::nullopt : std::optional<Json>(Json{{"command", "x"}}),
                                 std::string("tok"), rule);
          ended_.store(true);
        }) {}
  ~Sender() { thread_.join(); }

  bool ended() const { return ended_.load(); }
  // Once ended().
  const Result<Json>& result() const { return result_; }

 private:
  std::shared_ptr<Client> client_;
  Result<Json> result_ = Json();
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

TEST(TransferLoop, TheDrivingPassesToATransferStillRunningWhicheverEndsFirst) {
  for (const bool driver_first : {true, false}) {
    SCOPED_TRACE(driver_first ? "the driver's transfer ends first"
                              : "the waiting transfer ends first");
    test::FakeGameServer server;
    test::HeldRequest driven(server, "player", 1);
    test::HeldRequest waiting(server, "rule_table", 1);
    {
      const Sender driver(new_client(test::test_options(server)), "player");
      ASSERT_TRUE(driven.arrived());
      const Sender other(new_client(test::test_options(server)), "rule_table");
      ASSERT_TRUE(waiting.arrived());
      test::HeldRequest& first = driver_first ? driven : waiting;
      test::HeldRequest& second = driver_first ? waiting : driven;
      const Sender& ends_first = driver_first ? driver : other;
      const Sender& ends_second = driver_first ? other : driver;
      first.let_go();
      ASSERT_TRUE(test::eventually([&] { return ends_first.ended(); }));
      EXPECT_TRUE(ends_first.result());
      EXPECT_FALSE(ends_second.ended());
      second.let_go();
      ASSERT_TRUE(test::eventually([&] { return ends_second.ended(); }));
      EXPECT_TRUE(ends_second.result());
    }
  }
}

// A transfer due to time out long before the driver's: the driver, asleep until its own
// deadline, wakes for it. A command, so the time-out is not followed by a resend.
TEST(TransferLoop, AWaitingTransferEndsAtItsOwnTimeOutWhileTheDriverSleeps) {
  test::FakeGameServer server;
  test::HeldRequest driven(server, "player", 1);
  test::HeldRequest never(server, "command", 1);
  const Sender driver(new_client(test::test_options(server)), "player");
  ASSERT_TRUE(driven.arrived());
  ClientOptions short_wait = test::test_options(server);
  short_wait.request_timeout = 300ms;
  {
    const Sender other(new_client(short_wait), "command", SendRule::write);
    ASSERT_TRUE(test::eventually([&] { return other.ended(); }));
    ASSERT_FALSE(other.result());
    EXPECT_EQ(other.result().error().kind, ErrorKind::lost_write);
    EXPECT_FALSE(driver.ended());
    never.let_go();
  }
  driven.let_go();
  ASSERT_TRUE(test::eventually([&] { return driver.ended(); }));
  EXPECT_TRUE(driver.result());
}

// The driving passes between threads at every turn: every request is answered once, none
// waits for ever.
TEST(TransferLoop, ManyAccountsSendingAtOnceAreEachAnsweredOnce) {
  test::FakeGameServer server({.keep_alive_seconds = 30, .endpoints = nullptr});
  constexpr int kAccounts = 8;
  constexpr int kThreadsEach = 2;
  constexpr int kEach = 25;
  std::vector<std::shared_ptr<Client>> clients;
  for (int a = 0; a < kAccounts; ++a) clients.push_back(new_client(test::test_options(server)));
  std::atomic<int> failed{0};
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kAccounts * kThreadsEach; ++t) {
      threads.emplace_back([&, t] {
        Client& c = *clients[static_cast<std::size_t>(t % kAccounts)];
        for (int i = 0; i < kEach; ++i) {
          const bool write = (t + i) % 3 == 0;
          const auto r =
              write ? http_request(c, HttpMethod::post, test::role_path("command"),
                                   Json{{"command", "city_appease"}}, "tok", SendRule::write)
                    : http_request(c, HttpMethod::get, test::role_path("player"), std::nullopt,
                                   "tok", SendRule::read);
          if (!r) ++failed;
        }
      });
    }
  }
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(server.requests().size(), std::size_t{kAccounts * kThreadsEach * kEach});
}

}  // namespace
}  // namespace omra
