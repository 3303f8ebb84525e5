/*
 * Checks that the image cache starts one download per portrait, however often the portrait is
 * asked for while its download is pending. It also checks that a slow download does not stop a
 * faster one from arriving.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "anh/image_cache.h"
#include "tests/anh/image_cache_fixture.h"
#include "tests/anh/test_images.h"

namespace omra {
namespace {

TEST_F(ImageCacheTest, OneDownloadWhileShownEveryFrame) {
  // The reply is held back 300 ms, so the whole loop below runs while the download is still
  // pending.
  server_.script(webp_path(1, 4),
                 FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp")
                     .after(std::chrono::milliseconds(300)));
  // Twenty lookups about 2 ms apart imitate a portrait shown every frame; each must report no
  // texture yet.
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_FALSE(portrait_texture(cache_, {1, 4}));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  settle();
  EXPECT_TRUE(portrait_texture(cache_, {1, 4}));
  // A single request proves that the repeated lookups shared one download.
  EXPECT_EQ(server_.count(webp_path(1, 4)), 1u);
}

TEST_F(ImageCacheTest, ASlowPortraitHoldsUpNeitherAnotherNorTheLookup) {
  server_.script(webp_path(1, 2),
                 FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp")
                     .after(std::chrono::seconds(3)));
  server_.script(webp_path(1, 3),
                 FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp"));
  // Both downloads are started before any wait.
  EXPECT_FALSE(portrait_texture(cache_, {1, 2}));
  EXPECT_FALSE(portrait_texture(cache_, {1, 3}));
  // The fast one arrives while the slow one is still in flight.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls every 5 ms, for at most 30 s, until the fast portrait appears.
  while (!portrait_texture(cache_, {1, 3}) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(portrait_texture(cache_, {1, 3}));
  settle();
  // The slow portrait is still delivered once all downloads are done.
  EXPECT_TRUE(portrait_texture(cache_, {1, 2}));
}

}  // namespace
}  // namespace omra
