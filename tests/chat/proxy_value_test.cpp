#include "chat/proxy_value.h"

#include <gtest/gtest.h>

#include "tests/support/client_error_printer.h"

namespace omra {
namespace {

struct ProxyCase {
  const char* value;
  const char* host;
  std::uint16_t port;
  std::optional<std::string> credentials;
};

TEST(ProxyValue, ParsesHostPortAndCredentials) {
  const ProxyCase cases[] = {
      {"http://user:secret@proxy.example:8080/some/path", "proxy.example", 8080, "user:secret"},
      {"proxy.example:8080", "proxy.example", 8080, std::nullopt},
      {"HTTP://proxy.example", "proxy.example", 3128, std::nullopt},
      {"http://proxy.example:99999", "proxy.example:99999", 3128, std::nullopt},
      {"http://proxy.example:+81", "proxy.example", 81, std::nullopt},
      {"http://proxy.example:", "proxy.example:", 3128, std::nullopt},
      // The credentials run to the last "@".
      {"http://me@home:pw@proxy.example:1", "proxy.example", 1, "me@home:pw"},
      // Percent-decoded before Base64; an encoded ":" stays inside the user name.
      {"http://us%3Aer:p%40ss%zz@p:2", "p", 2, "us:er:p@ss%zz"},
      {"http://[::1]:3129", "::1", 3129, std::nullopt},
      {"[::1]", "::1", 3128, std::nullopt},
      {"http://token@p", "p", 3128, "token"},
  };
  for (const auto& c : cases) {
    const auto got = parse_proxy_value(c.value);
    ASSERT_TRUE(got.has_value()) << c.value;
    EXPECT_EQ(*got, (ProxyTarget{c.host, c.port, c.credentials})) << c.value;
  }
}

TEST(ProxyValue, RefusesOtherSchemesAndMissingHost) {
  for (const char* bad : {"https://proxy.example:443", "socks5://127.0.0.1:1080", "ftp://x",
                          "http://", "http://user@:8080"}) {
    const auto got = parse_proxy_value(bad);
    ASSERT_FALSE(got.has_value()) << bad;
    EXPECT_EQ(got.error().kind, ErrorKind::bad_setting) << bad;
  }
  EXPECT_NE(parse_proxy_value("socks5://h").error().message.find("socks5"), std::string::npos);
}

TEST(ProxyValue, ConnectRequestBytes) {
  ProxyTarget proxy{"p", 8080, std::nullopt};
  EXPECT_EQ(proxy_connect_request(proxy, "game.example", 443),
            "CONNECT game.example:443 HTTP/1.1\r\nHost: game.example:443\r\n\r\n");
  proxy.credentials = "user:secret";
  EXPECT_EQ(proxy_connect_request(proxy, "game.example", 443),
            "CONNECT game.example:443 HTTP/1.1\r\nHost: game.example:443\r\n"
            "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n");
}

TEST(ProxyValue, OnlyASuccessStatusLineOpensTheTunnel) {
  const std::pair<const char*, bool> cases[] = {
      {"HTTP/1.1 200 Connection established\r\n\r\n", true},
      {"HTTP/1.0 200\r\n\r\n", true},
      {"HTTP/1.1 204 No Content\r\n\r\n", true},
      {"HTTP/1.1 407 Proxy Authentication Required\r\nX: 200\r\n\r\n", false},
      {"HTTP/1.1 403 Forbidden 200\r\n\r\n", false},
      {"HTTP/1.1 2000 Nope\r\n\r\n", false},
      {"HTTP/2 200\r\n\r\n", false},
      {"XHTTP/1.1 200 OK\r\n\r\n", false},
      {" 200", false},
      {"", false},
  };
  for (const auto& [reply, opens] : cases)
    EXPECT_EQ(proxy_reply_opens_tunnel(reply), opens) << reply;
}

}  // namespace
}  // namespace omra
