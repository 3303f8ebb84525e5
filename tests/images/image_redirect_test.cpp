// Portrait downloads follow up to five redirects, each only to an https:// address, and verify
// TLS there as everywhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "images/image_cache.h"
#include "tests/images/image_cache_fixture.h"
#include "tests/images/test_images.h"
#include "tests/support/eventually.h"
#include "tests/support/test_authority.h"

namespace omra {
namespace {

using test::FakeServerOptions;

FakeServerOptions tls_options() {
  FakeServerOptions o;
  o.tls = true;
  return o;
}

// A redirect with a page of its own, which is not part of the picture.
FakeReply moved(int status, const std::string& location) {
  FakeReply r = FakeReply::text("<html>Moved</html>", status);
  r.headers.emplace_back("Location", location);
  return r;
}

class ImageRedirect : public ImageCacheTest {
 protected:
  // A cache that trusts the test authority (or not).
  std::shared_ptr<ImageCache> cache_trusting(bool trusted) {
    FetchOptions fetch;
    if (trusted) fetch.ca_pem = test::test_authority().ca_pem;
    return std::make_shared<ImageCache>(
        ImageSource{server_.origin(), kWebp, kPng, fetch, std::string()},
        [](const DecodedImage&, const std::string&) { return reinterpret_cast<void*>(1); });
  }

  // Downloads the key and waits until it is no longer in flight.
  static bool shown(const std::shared_ptr<ImageCache>& cache, ImageKey key) {
    image_lookup(cache, key);
    test::eventually([&] { return cache->pending() == 0; }, std::chrono::seconds(30));
    return image_lookup(cache, key).has_value();
  }

  FakeGameServer tls_{tls_options()};
  const std::string picture_ = webp_bytes(2, 2, test_pixels(2, 2));
};

TEST_F(ImageRedirect, FollowsUpToFiveRedirectsToHttpsOnly) {
  struct Case {
    const char* what;
    int icon;
    int https_hops;  // redirects on the TLS server after the first one
    bool to_http;    // the first redirect names a plain http:// address instead
    bool trusted;    // the cache trusts the TLS server's authority
    bool shown;
  };
  const Case cases[] = {
      {"one redirect to https", 1, 0, false, true, true},
      {"five redirects", 2, 4, false, true, true},
      {"six redirects", 3, 5, false, true, false},
      {"a redirect to http", 4, 0, true, true, false},
      {"an https peer that is not trusted", 5, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string end = "/portraits/" + std::to_string(c.icon) + ".webp";
    // webp_path -> hop 0 -> hop 1 -> ... -> end, all hops but the first on the TLS server.
    std::vector<std::string> hops;
    for (int i = 0; i < c.https_hops; ++i)
      hops.push_back("/hop/" + std::to_string(c.icon) + "/" + std::to_string(i));
    hops.push_back(end);
    const std::string first = (c.to_http ? server_.origin() : tls_.origin()) + hops[0];
    server_.script(webp_path(7, c.icon), moved(302, first));
    for (std::size_t i = 0; i + 1 < hops.size(); ++i)
      tls_.script(hops[i],
                  FakeReply::redirect(i % 2 == 0 ? 301 : 307, tls_.origin() + hops[i + 1]));
    tls_.script(end, FakeReply::text(picture_, 200, "image/webp"));
    server_.script(end, FakeReply::text(picture_, 200, "image/webp"));

    EXPECT_EQ(shown(cache_trusting(c.trusted), {7, c.icon}), c.shown);
    if (c.shown) {
      EXPECT_EQ(tls_.count(end), 1u);
      EXPECT_EQ(server_.count(png_path(7, c.icon)), 0u);
    } else {
      // Never fetched where the chain was cut; the PNG candidate was tried after it.
      EXPECT_EQ(tls_.count(end) + server_.count(end), 0u);
      EXPECT_EQ(server_.count(png_path(7, c.icon)), 1u);
    }
  }
}

}  // namespace
}  // namespace omra
