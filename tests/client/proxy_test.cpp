// Requests of a Client through a real HTTP proxy on loopback, to a game server over https: plain
// http to this machine never takes a proxy (loopback_host_test.cpp).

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
  // The tunnels to the game server that the proxy's log shows it was asked for.
  std::size_t tunnels(const TinyProxy& proxy) const {
    const std::string request = "CONNECT 127.0.0.1:" + std::to_string(server_.port()) + " HTTP/1.1";
    const std::string log = proxy.log();
    std::size_t n = 0;
    for (std::size_t at = log.find(request); at != std::string::npos;
         at = log.find(request, at + 1))
      ++n;
    return n;
  }
  // Every connection the game server accepted came through the proxy.
  bool all_through(const TinyProxy& proxy) const {
    return server_.connections() > 0 && tunnels(proxy) == server_.connections();
  }
  FakeGameServer server_{{.endpoints = nullptr, .tls = true}};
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
  EXPECT_GE(server_.requests().size(), 4u);
  EXPECT_TRUE(all_through(proxy)) << proxy.log();
  // Inside the tunnel the proxy never sees a path, let alone a password.
  EXPECT_EQ(proxy.log().find(server_.endpoints_for_test().path("player")), std::string::npos);
}

TEST_F(ThroughProxy, LowerCaseAllProxyToo) {
  TinyProxy proxy;
  const auto c = client_with("all_proxy", proxy.url());
  ASSERT_TRUE(http_request(*c, HttpMethod::get, test::role_path("player"), std::nullopt,
                           std::nullopt, SendRule::read));
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_TRUE(all_through(proxy)) << proxy.log();
}

TEST_F(ThroughProxy, EmptyHttpsProxyMeansDirect) {
  TinyProxy proxy;
  setenv("ALL_PROXY", proxy.url().c_str(), 1);
  const auto c = client_with("HTTPS_PROXY", "");
  ASSERT_TRUE(http_request(*c, HttpMethod::get, test::role_path("player"), std::nullopt,
                           std::nullopt, SendRule::read));
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(tunnels(proxy), 0u);
}

// Only the four variables choose: the HTTP client's own lookup of http_proxy and no_proxy
// stays off, whatever the environment holds.
TEST_F(ThroughProxy, TheHttpClientsOwnEnvironmentLookupIsOff) {
  TinyProxy proxy;
  struct Case {
    std::vector<std::pair<const char*, std::string>> env;
    std::size_t tunnels;
  };
  const std::vector<Case> cases = {
      {{{"http_proxy", proxy.url()}, {"HTTP_PROXY", proxy.url()}}, 0},
      {{{"HTTPS_PROXY", proxy.url()}, {"no_proxy", "*"}, {"NO_PROXY", "127.0.0.1"}}, 1},
  };
  for (const auto& k : cases) {
    clear();
    for (const auto& [name, value] : k.env) setenv(name, value.c_str(), 1);
    // Still set while the requests go, where the HTTP client would look.
    const auto c = new_client(test::test_options(server_));
    const std::size_t before = tunnels(proxy);
    ASSERT_TRUE(http_request(*c, HttpMethod::get, test::role_path("player"), std::nullopt,
                             std::nullopt, SendRule::read));
    EXPECT_EQ(tunnels(proxy) - before, k.tunnels) << k.env[0].first;
  }
}

TEST_F(ThroughProxy, RefusedCredentialsAreAnErrorWithoutThePassword) {
  TinyProxy proxy(TinyProxy::Credentials{"omra", "s3cret"});
  const std::string wrong = "http://omra:hunter22@127.0.0.1:" + std::to_string(proxy.port());
  const auto c = client_with("HTTPS_PROXY", wrong);
  const auto r = http_request(*c, HttpMethod::get, test::role_path("player"), std::nullopt,
                              std::nullopt, SendRule::read);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message.find("hunter22"), std::string::npos) << r.error().message;
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
}  // namespace omra
