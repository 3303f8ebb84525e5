#include <gtest/gtest.h>

#include <cstdlib>

#include "images/image_cache.h"
#include "tests/images/image_cache_fixture.h"
#include "tests/images/test_images.h"
#include "tests/support/test_authority.h"
#include "tests/support/tinyproxy.h"

namespace omra {
namespace {

using test::TinyProxy;

// Downloads read the proxy from the environment when they start, as the game client does. The
// portraits are served over https: plain http to this machine never takes a proxy
// (image_fetch_test.cpp).
class ImageThroughProxy : public ImageCacheTest {
 protected:
  ImageThroughProxy() {
    clear();
    FetchOptions trusting;
    trusting.ca_pem = test::test_authority().ca_pem;
    env_cache_ = std::make_shared<ImageCache>(
        ImageSource{tls_.origin(), kWebp, kPng, trusting, std::nullopt},
        [](const DecodedImage&, const std::string&) { return reinterpret_cast<void*>(1); });
    tls_.script(webp_path(1, 8),
                FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp"));
  }
  ~ImageThroughProxy() override { clear(); }
  static void clear() {
    for (const char* v : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  }
  void fetch() {
    EXPECT_FALSE(image_lookup(env_cache_, {1, 8}));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (env_cache_->pending() != 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(image_lookup(env_cache_, {1, 8}));
  }
  // The tunnels to the portrait server that the proxy's log shows it was asked for.
  std::size_t tunnels(const TinyProxy& proxy) const {
    const std::string request = "CONNECT 127.0.0.1:" + std::to_string(tls_.port()) + " HTTP/1.1";
    const std::string log = proxy.log();
    std::size_t n = 0;
    for (std::size_t at = log.find(request); at != std::string::npos;
         at = log.find(request, at + 1))
      ++n;
    return n;
  }
  FakeGameServer tls_{{.endpoints = nullptr, .tls = true}};
  std::shared_ptr<ImageCache> env_cache_;
};

TEST_F(ImageThroughProxy, TheEnvironmentsProxyCarriesTheDownload) {
  TinyProxy proxy(TinyProxy::Credentials{"omra", "s3cret"});
  setenv("HTTPS_PROXY", proxy.url().c_str(), 1);
  fetch();
  EXPECT_EQ(tls_.requests_to(webp_path(1, 8)).size(), 1u);
  EXPECT_EQ(tunnels(proxy), 1u) << proxy.log();
}

TEST_F(ImageThroughProxy, AProxyValueThatCannotBeUsedMeansDirect) {
  setenv("HTTPS_PROXY", "ftp://127.0.0.1:1", 1);
  fetch();
  EXPECT_EQ(tls_.requests_to(webp_path(1, 8)).size(), 1u);
}

}  // namespace
}  // namespace omra
