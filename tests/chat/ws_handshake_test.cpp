/*
 * Tests the client side of the WebSocket opening handshake. It checks the percent-encoded upgrade
 * path, the exact request bytes, key generation, the accept value, validation of the server's
 * reply and host name rules.
 */
#include "chat/ws_handshake.h"

#include <gtest/gtest.h>

#include <set>

#include "data/percent_encode.h"
#include "tests/support/client_error_printer.h"

namespace omra {
namespace {

TEST(WsHandshake, TokenIsPercentEncodedIntoThePath) {
  // Unreserved characters pass through unchanged; every other byte, including each UTF-8 byte,
  // becomes % with two uppercase hex digits.
  EXPECT_EQ(percent_encode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(percent_encode("a+b/c= \xC3\xA9"), "a%2Bb%2Fc%3D%20%C3%A9");
  EXPECT_EQ(upgrade_path("/s1", "/realtime/", "t+k/n"), "/s1/realtime/t%2Bk%2Fn");
}

// Headers must come in this exact order, with CRLF line ends and a blank line at the end.
TEST(WsHandshake, RequestBytes) {
  EXPECT_EQ(
      upgrade_request("/p/tok", "game.example", "a2V5a2V5a2V5a2V5a2V5YQ==", "https://game.example"),
      "GET /p/tok HTTP/1.1\r\nHost: game.example\r\nUpgrade: websocket\r\n"
      "Connection: Upgrade\r\nSec-WebSocket-Key: a2V5a2V5a2V5a2V5a2V5YQ==\r\n"
      "Sec-WebSocket-Version: 13\r\nOrigin: https://game.example\r\n\r\n");
}

TEST(WsHandshake, KeysAreRandom24CharacterBase64) {
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    const auto key = make_websocket_key();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->size(), 24u);
    // Base64 of 16 random bytes gives 24 characters, ending in two padding characters; the set
    // then checks that all 8 keys differ.
    EXPECT_EQ(key->substr(22), "==");
    keys.insert(*key);
  }
  EXPECT_EQ(keys.size(), 8u);
}

TEST(WsHandshake, AcceptValueOfTheProtocolExample) {
  // The key and accept pair is the example from the WebSocket standard.
  EXPECT_EQ(websocket_accept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WsHandshake, ReplyChecks) {
  const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
  const std::string good_accept = "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n";
  // The kind of the failure; none for a reply that opens the link.
  constexpr std::optional<ErrorKind> kOpens;
  constexpr auto kRefused = ErrorKind::refused;
  constexpr auto kWrong = ErrorKind::unexpected_reply;
  // A reply opens the link only with HTTP/1.1 and a status of exactly 101. Header names and values
  // match without regard to case, and Connection may list several tokens. A wrong status line is
  // refused; a missing Upgrade header, missing upgrade token or missing or wrong accept value is
  // an unexpected reply.
  const std::pair<std::string, std::optional<ErrorKind>> cases[] = {
      {"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" +
           good_accept + "\r\n",
       kOpens},
      {"HTTP/1.1 101\r\nupgrade: WebSocket\r\nconnection: keep-alive, UPGRADE\r\n" + good_accept +
           "\r\n",
       kOpens},
      {"HTTP/1.1 401 Unauthorized 101\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" +
           good_accept + "\r\n",
       kRefused},
      {"HTTP/1.1 1010 Nope\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + good_accept + "\r\n",
       kRefused},
      {"HTTP/1.0 101 Switching\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + good_accept +
           "\r\n",
       kRefused},
      {"HTTP/1.1 101 OK\r\nConnection: Upgrade\r\n" + good_accept + "\r\n", kWrong},
      {"HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: keep-alive\r\n" + good_accept + "\r\n",
       kWrong},
      {"HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", kWrong},
      {"HTTP/1.1 101 OK\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Accept: AAAAAAAAAAAAAAAAAAAAAAAAAAA=\r\n\r\n",
       kWrong},
  };
  for (const auto& [reply, kind] : cases) {
    const auto checked = check_upgrade_reply(reply, key);
    // has_value is true exactly when no error kind is expected.
    ASSERT_EQ(checked.has_value(), !kind) << reply;
    if (kind) {
      EXPECT_EQ(checked.error().kind, *kind) << reply;
    }
  }
}

TEST(WsHandshake, DnsNames) {
  // Labels are ASCII letters, digits and hyphens, must not start or end with a hyphen and must not
  // be empty; one trailing dot is allowed, but ports, paths, IPv6 literals and non-ASCII are
  // rejected.
  const std::pair<const char*, bool> cases[] = {
      {"localhost", true},
      {"game.example", true},
      {"a-b.c9.example.", true},
      {"", false},
      {"-a.example", false},
      {"a-.example", false},
      {"a..example", false},
      {"under_score.example", false},
      {"game.example:443", false},
      {"game.example/x", false},
      {"::1", false},
      {"h\xC3\xA9.example", false},
  };
  for (const auto& [host, ok] : cases) EXPECT_EQ(is_valid_dns_name(host), ok) << host;
  // 63 characters is the longest label accepted.
  EXPECT_FALSE(is_valid_dns_name(std::string(64, 'a') + ".example"));
  EXPECT_TRUE(is_valid_dns_name(std::string(63, 'a') + ".example"));
}

}  // namespace
}  // namespace omra
