// One client's requests from several threads at once over TLS: the agent's handles share TLS
// sessions under their locks (run under ThreadSanitizer in CI).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "client/client.h"
#include "client/http_request.h"
#include "client_fixture.h"

namespace omra {
namespace {

TEST(HttpAgentConcurrency, TlsReadsAndWritesFromSeveralThreads) {
  test::FakeGameServer server({.keep_alive_seconds = 30, .endpoints = nullptr, .tls = true});
  {
    const auto c = new_client(test::test_options(server));
    constexpr int kThreads = 6;
    constexpr int kEach = 20;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kEach; ++i) {
          const bool write = (t + i) % 2 == 0;
          const auto r =
              write ? http_request(*c, HttpMethod::post, test::role_path("command"),
                                   Json{{"command", "city_appease"}}, "tok", SendRule::write)
                    : http_request(*c, HttpMethod::get, test::role_path("player"), std::nullopt,
                                   "tok", SendRule::read);
          if (!r) ++failed;
        }
      });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(server.requests().size(), std::size_t{kThreads * kEach});
    EXPECT_LE(server.client_sockets(), 2u);
  }
}

}  // namespace
}  // namespace omra
