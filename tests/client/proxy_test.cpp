// Requests of a Client through a real HTTP proxy on loopback.

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/client.h"
#include "client/commands.h"
#include "client/http_request.h"
#include "client/login.h"
#include "client_fixture.h"
#include "tests/support/tinyproxy.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::TinyProxy;

class ThroughProxy : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    for (const char* v : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy", "http_proxy",
                          "HTTP_PROXY", "no_proxy", "NO_PROXY"})
      unsetenv(v);
  }
  std::shared_ptr<Client> client_with(const char* variable, const std::string& proxy) {
    setenv(variable, proxy.c_str(), 1);
    auto c = new_client(test::test_options(server_));
    clear();
    return c;
  }
  static bool via_proxy(const test::RecordedRequest& r) {
    return r.header("via").value_or("").find(TinyProxy::kViaName) != std::string::npos;
  }
  FakeGameServer server_;
};

TEST_F(ThroughProxy, RequestsGoThroughTheNamedProxy) {
  TinyProxy proxy(TinyProxy::Credentials{"omra", "s3cret"});
  const auto c = client_with("HTTPS_PROXY", proxy.url());
  ASSERT_EQ(c->proxy, proxy.url());
  const auto player = portal_login(c, "an", "p", "s2");
  c->keepalive_stop->store(true);
  ASSERT_TRUE(player) << player.error().message;
  ASSERT_TRUE(send_command(*c, "x_state", Json::object()));
  ASSERT_TRUE(fetch_player(*c));
  const auto reqs = server_.requests();
  ASSERT_GE(reqs.size(), 4u);
  for (const auto& r : reqs) EXPECT_TRUE(via_proxy(r)) << r.target;
  EXPECT_NE(proxy.log().find(server_.endpoints_for_test().path("player")), std::string::npos);
}

TEST_F(ThroughProxy, LowerCaseAllProxyToo) {
  TinyProxy proxy;
  const auto c = client_with("all_proxy", proxy.url());
  ASSERT_TRUE(http_request(*c, "GET", "/api/game/player", std::nullopt, std::nullopt, true));
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_TRUE(via_proxy(server_.requests()[0]));
}

TEST_F(ThroughProxy, EmptyHttpsProxyMeansDirect) {
  TinyProxy proxy;
  setenv("ALL_PROXY", proxy.url().c_str(), 1);
  const auto c = client_with("HTTPS_PROXY", "");
  ASSERT_TRUE(http_request(*c, "GET", "/api/game/player", std::nullopt, std::nullopt, true));
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_FALSE(via_proxy(server_.requests()[0]));
}

// Only the four variables choose: the HTTP client's own lookup of http_proxy and no_proxy
// stays off, whatever the environment holds.
TEST_F(ThroughProxy, TheHttpClientsOwnEnvironmentLookupIsOff) {
  TinyProxy proxy;
  struct Case {
    std::vector<std::pair<const char*, std::string>> env;
    bool via;
  };
  const std::vector<Case> cases = {
      {{{"http_proxy", proxy.url()}, {"HTTP_PROXY", proxy.url()}}, false},
      {{{"HTTPS_PROXY", proxy.url()}, {"no_proxy", "*"}, {"NO_PROXY", "127.0.0.1"}}, true},
  };
  for (const auto& k : cases) {
    clear();
    for (const auto& [name, value] : k.env) setenv(name, value.c_str(), 1);
    // Still set while the requests go, where the HTTP client would look.
    const auto c = new_client(test::test_options(server_));
    server_.clear_requests();
    ASSERT_TRUE(http_request(*c, "GET", "/api/game/player", std::nullopt, std::nullopt, true));
    ASSERT_EQ(server_.requests().size(), 1u);
    EXPECT_EQ(via_proxy(server_.requests()[0]), k.via) << k.env[0].first;
  }
}

TEST_F(ThroughProxy, RefusedCredentialsAreAnErrorWithoutThePassword) {
  TinyProxy proxy(TinyProxy::Credentials{"omra", "s3cret"});
  const std::string wrong = "http://omra:hunter22@127.0.0.1:" + std::to_string(proxy.port());
  const auto c = client_with("HTTPS_PROXY", wrong);
  const auto r = http_request(*c, "GET", "/api/game/player", std::nullopt, std::nullopt, true);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message.find("hunter22"), std::string::npos) << r.error().message;
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace omra
