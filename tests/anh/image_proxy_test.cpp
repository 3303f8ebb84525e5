/*
 * Checks that image downloads use the proxy named in HTTPS_PROXY, and go direct when that value
 * names a scheme that cannot be used. The fixture clears the four proxy variables before and after
 * each test, so no setting from outside or from another test applies. It builds its own cache
 * against the fake server and scripts one image reply for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "anh/image_cache.h"
#include "tests/anh/image_cache_fixture.h"
#include "tests/anh/test_images.h"
#include "tests/support/tinyproxy.h"

namespace omra {
namespace {

using test::TinyProxy;

// Downloads read the proxy from the environment when they start, as the game client does.
class ImageThroughProxy : public ImageCacheTest {
 protected:
  ImageThroughProxy() {
    // Cleared first so that a proxy set in the test runner's environment has no effect.
    clear();
    // The upload function returns a non-null handle, so a lookup reports the image as present once
    // it has been decoded.
    env_cache_ = std::make_shared<ImageCache>(
        ImageSource{server_.origin(), kWebp, kPng, FetchOptions{}, std::nullopt},
        [](const DecodedImage&, const std::string&) { return reinterpret_cast<void*>(1); });
    server_.script(webp_path(1, 8),
                   FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp"));
  }
  ~ImageThroughProxy() override { clear(); }
  static void clear() {
    // The upper- and lower-case spellings are both cleared, as either may be read.
    for (const char* v : {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) unsetenv(v);
  }
  void fetch() {
    // The first lookup finds nothing and starts the download; the loop then waits, for at most 30
    // s, until nothing is pending.
    EXPECT_FALSE(image_lookup(env_cache_, {1, 8}));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (env_cache_->pending() != 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(image_lookup(env_cache_, {1, 8}));
  }
  std::shared_ptr<ImageCache> env_cache_;
};

TEST_F(ImageThroughProxy, TheEnvironmentsProxyCarriesTheDownload) {
  // The proxy requires credentials, so the download also has to pass the credentials carried in
  // the proxy value.
  TinyProxy proxy(TinyProxy::Credentials{"omra", "s3cret"});
  setenv("HTTPS_PROXY", proxy.url().c_str(), 1);
  fetch();
  const auto reqs = server_.requests_to(webp_path(1, 8));
  ASSERT_EQ(reqs.size(), 1u);
  // The proxy adds its name to the Via header, which shows that the request went through it.
  EXPECT_NE(reqs[0].header("via").value_or("").find(TinyProxy::kViaName), std::string::npos);
}

TEST_F(ImageThroughProxy, AProxyValueThatCannotBeUsedMeansDirect) {
  // Only the scheme makes this value unusable; the download still has to succeed, reaching the
  // server directly.
  setenv("HTTPS_PROXY", "ftp://127.0.0.1:1", 1);
  fetch();
  const auto reqs = server_.requests_to(webp_path(1, 8));
  ASSERT_EQ(reqs.size(), 1u);
  // No Via header means no proxy handled the request.
  EXPECT_FALSE(reqs[0].header("via"));
}

}  // namespace
}  // namespace omra
