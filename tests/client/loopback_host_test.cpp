// Plain http goes out only to this machine: the rule is decided on the host the request goes to.

#include "client/loopback_host.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/client.h"
#include "client/http_request.h"
#include "client_fixture.h"
#include "tests/support/raw_http_capture.h"

namespace omra {
namespace {

// Every request goes through a capturing proxy, so a host needs no name service to be seen
// leaving, and what leaves is the request line the proxy reads.
TEST(LoopbackRule, PlainHttpLeavesOnlyForThisMachine) {
  test::RawHttpCapture proxy(R"({"ok": true})");
  for (const char* v : {"https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  struct Case {
    const char* host;
    const char* sent_as;  // nullptr: refused before anything goes out
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"127.1.2.3", "127.1.2.3"},
      {"localhost", "localhost"},
      {"[::1]", "[::1]"},
      {"127.attacker.example", nullptr},
      {"127.0.0.1.nip.example", nullptr},
      {"localhost.example", nullptr},
      // The URL parser reads the hexadecimal form as 127.0.0.1, and that is where it goes.
      {"0x7f000001", "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    const std::size_t before = proxy.requests().size();
    setenv("HTTPS_PROXY", proxy.origin().c_str(), 1);
    const auto client =
        new_client({.endpoints = test::endpoints_at(std::string("http://") + c.host + ":8080")});
    unsetenv("HTTPS_PROXY");
    const auto r = http_request(*client, "POST", "/api/portal/login",
                                Json{{"password", "clear"}, {"username", "u"}}, std::nullopt, true);
    const auto sent = proxy.requests();
    if (c.sent_as == nullptr) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(),
                (ClientError{ErrorKind::bad_setting,
                             "Lỗi mạng: chỉ cho phép https:// (http:// chỉ với máy cục bộ)"}));
      EXPECT_EQ(sent.size(), before);
    } else {
      ASSERT_TRUE(r) << r.error().message;
      ASSERT_EQ(sent.size(), before + 1);
      EXPECT_EQ(
          sent.back().rfind(
              std::string("POST http://") + c.sent_as + ":8080/api/portal/login HTTP/1.1\r\n", 0),
          0u)
          << sent.back();
    }
  }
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
