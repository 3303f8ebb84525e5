// Portrait downloads follow the game client's loopback rule: plain http to this machine goes
// direct, never through a proxy; https and other hosts keep the proxy choice.

#include "images/image_fetch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_game_server.h"
#include "tests/support/raw_http_capture.h"
#include "tests/support/test_authority.h"

namespace omra {
namespace {

using test::FakeGameServer;
using test::FakeReply;
using test::FakeServerOptions;
using test::RawHttpCapture;

constexpr const char* kPicture = "/assets/heroes/webp/1/8.webp";

FakeReply picture() {
  return FakeReply::text("picture bytes", 200, "image/webp");
}

// The capturing proxy would answer every request with its own body; nothing may reach it.
TEST(ImageFetch, PlainHttpToThisMachineNeverGoesThroughTheProxy) {
  RawHttpCapture proxy("proxied");
  struct Case {
    const char* host;
    const char* listen_on;
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.1"}, {"127.1.2.3", "127.1.2.3"}, {"localhost", "127.0.0.1"},
      {"LocalHost", "127.0.0.1"}, {"[::1]", "::1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    FakeGameServer server(FakeServerOptions{.endpoints = nullptr, .host = c.listen_on});
    server.script(kPicture, picture());
    const std::string url =
        "http://" + std::string(c.host) + ":" + std::to_string(server.port()) + kPicture;
    FetchOptions options;
    options.proxy = proxy.origin();
    const std::optional<std::string> body = fetch_body(url, options);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "picture bytes");
    EXPECT_EQ(server.count(kPicture), 1u);
  }
  EXPECT_TRUE(proxy.requests().empty()) << proxy.requests().front();
}

TEST(ImageFetch, HttpsAndOtherHostsKeepTheProxy) {
  FakeGameServer tls(FakeServerOptions{.endpoints = nullptr, .tls = true});
  tls.script(kPicture, picture());
  const std::string tunnel = "CONNECT 127.0.0.1:" + std::to_string(tls.port()) + " HTTP/1.1\r\n";
  FetchOptions options;
  options.ca_pem = test::test_authority().ca_pem;
  {
    // The capture answers the tunnel request and closes, so the download fails there.
    RawHttpCapture proxy("proxied");
    options.proxy = proxy.origin();
    EXPECT_FALSE(fetch_body(tls.origin() + kPicture, options));
    const std::vector<std::string> sent = proxy.requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].rfind(tunnel, 0), 0u) << sent[0];
    EXPECT_EQ(tls.count(kPicture), 0u);
  }
  {
    // A redirect from this machine's plain http to https leaves the rule behind with the host.
    FakeGameServer plain;
    plain.script(kPicture, FakeReply::redirect(302, tls.origin() + kPicture));
    RawHttpCapture proxy("proxied");
    options.proxy = proxy.origin();
    EXPECT_FALSE(fetch_body(plain.origin() + kPicture, options));
    EXPECT_EQ(plain.count(kPicture), 1u);
    const std::vector<std::string> sent = proxy.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind(tunnel, 0), 0u) << sent[0];
  }
  {
    RawHttpCapture proxy("proxied");
    options.proxy = proxy.origin();
    const std::optional<std::string> body =
        fetch_body(std::string("http://omra.example") + kPicture, options);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "proxied");
    const std::vector<std::string> sent = proxy.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind(std::string("GET http://omra.example") + kPicture + " HTTP/1.1\r\n", 0),
              0u)
        << sent[0];
  }
}

}  // namespace
}  // namespace omra
