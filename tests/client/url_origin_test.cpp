#include "client/url_origin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace omra {
namespace {

using namespace std::string_literals;

// The origin is what the URL parser reads, the place the request goes.
TEST(UrlOrigin, AsTheUrlParserReadsIt) {
  struct Case {
    std::string url;
    std::optional<UrlOrigin> origin;
  };
  const Case cases[] = {
      {"https://Omra.Example/a?b", UrlOrigin{"https", "omra.example", "443"}},
      {"HTTP://127.0.0.1:8080", UrlOrigin{"http", "127.0.0.1", "8080"}},
      {"http://0x7f000001/x", UrlOrigin{"http", "127.0.0.1", "80"}},
      {"http://[::1]:9/", UrlOrigin{"http", "[::1]", "9"}},
      {"not a url", std::nullopt},
      {"", std::nullopt},
      // The parser would read only up to the NUL.
      {"http://127.0.0.1\0.omra.example"s, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(url_origin(c.url), c.origin) << c.url;
}

TEST(UrlOrigin, LoopbackHttpIsPlainHttpToThisMachineOnly) {
  for (const char* url : {"http://127.0.0.1:1/x", "http://LocalHost/p", "http://[::1]:8/",
                          "http://127.9.9.9", "http://0x7f000001/x"})
    EXPECT_TRUE(is_loopback_http(url)) << url;
  for (const char* url : {"https://127.0.0.1/x", "http://omra.example/x", "http://10.0.0.1/",
                          "http://localhost.example/", "ftp://127.0.0.1/", "127.0.0.1"})
    EXPECT_FALSE(is_loopback_http(url)) << url;
}

}  // namespace
}  // namespace omra
