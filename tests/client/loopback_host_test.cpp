// Plain http goes out only to this machine: the rule is decided on the host the request goes to.

#include "client/loopback_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "client/client.h"
#include "client/http_request.h"
#include "client_fixture.h"
#include "tests/support/client_error_printer.h"
#include "tests/support/raw_http_capture.h"

namespace omra {
namespace {

// A proxy is set that would read whatever it is given; plain http to this machine never goes
// to it (it would carry the password and the token in clear text), and plain http to any other
// host is refused before anything goes out.
TEST(LoopbackRule, PlainHttpGoesOnlyToThisMachineAndNeverThroughAProxy) {
  test::RawHttpCapture proxy(R"({"ok": true})");
  for (const char* v : {"https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  struct Case {
    const char* host;
    const char* listen_on;  // nullptr: refused before anything goes out
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"127.1.2.3", "127.1.2.3"},
      {"localhost", "127.0.0.1"},
      {"[::1]", "::1"},
      {"127.attacker.example", nullptr},
      {"127.0.0.1.nip.example", nullptr},
      {"localhost.example", nullptr},
      // The URL parser reads the hexadecimal form as 127.0.0.1, and that is where it goes.
      {"0x7f000001", "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    std::optional<test::FakeGameServer> server;
    if (c.listen_on)
      server.emplace(test::FakeServerOptions{.endpoints = nullptr, .host = c.listen_on});
    const int port = server ? server->port() : 8080;
    setenv("HTTPS_PROXY", proxy.origin().c_str(), 1);
    const auto client =
        new_client({.endpoints = test::endpoints_at("http://" + std::string(c.host) + ":" +
                                                    std::to_string(port))});
    unsetenv("HTTPS_PROXY");
    ASSERT_EQ(client->proxy, proxy.origin());
    const auto r =
        http_request(*client, HttpMethod::post, test::role_path("portal_login"),
                     Json{{"password", "clear"}, {"username", "u"}}, std::nullopt, SendRule::read);
    if (c.listen_on == nullptr) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(),
                (ClientError{ErrorKind::bad_setting,
                             "Lỗi mạng: chỉ cho phép https:// (http:// chỉ với máy cục bộ)"}));
    } else {
      ASSERT_TRUE(r) << r.error().message;
      const auto got = server->requests_to(test::role_path("portal_login"));
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].json, (Json{{"password", "clear"}, {"username", "u"}}));
    }
    EXPECT_TRUE(proxy.requests().empty()) << proxy.requests().front();
  }
}

// Https keeps the proxy: the capturing proxy is asked for a tunnel to the origin.
TEST(LoopbackRule, HttpsToThisMachineStillGoesThroughTheProxy) {
  test::RawHttpCapture proxy(R"({"ok": true})");
  for (const char* v : {"https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  test::FakeGameServer server({.endpoints = nullptr, .tls = true});
  setenv("HTTPS_PROXY", proxy.origin().c_str(), 1);
  const auto client = new_client(test::fake_server_options(server));
  unsetenv("HTTPS_PROXY");
  const auto r = http_request(*client, HttpMethod::get, test::role_path("player"), std::nullopt,
                              std::nullopt, SendRule::read);
  // The capture answers the tunnel request and closes, so no reply ever comes.
  ASSERT_FALSE(r);
  const auto sent = proxy.requests();
  ASSERT_FALSE(sent.empty());
  const std::string target = "127.0.0.1:" + std::to_string(server.port());
  for (const auto& request : sent)
    EXPECT_EQ(request.rfind("CONNECT " + target + " HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_TRUE(server.requests().empty());
}

TEST(LoopbackRule, OnlyExactLiterals) {
  for (const char* host : {"LocalHost", "127.255.255.255", "127.0.0.001"})
    EXPECT_TRUE(is_loopback_host(host)) << host;
  for (const char* host :
       {"", "localhost.", "127.0.0.1.", "127.0.0", "127.0.0.1.2", "127.256.0.1", "0127.0.0.1",
        "128.0.0.1", "127..0.1", "127.0.0.1:80", "[::2]", "::1", "[::ffff:127.0.0.1]"})
    EXPECT_FALSE(is_loopback_host(host)) << host;
}

}  // namespace
}  // namespace omra
