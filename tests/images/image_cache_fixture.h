/*
 * Provides ImageCacheTest, which gives each test a fresh ImageCache. The cache fetches from the
 * fake server's origin under the WebP and PNG prefixes, and its upload callback records each
 * texture name and the last decoded image. webp_path and png_path build the same candidate paths
 * the tests script the server with.
 */
#pragma once
// A portrait cache over a fake game server on loopback, with an uploader that only records.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "images/image_cache.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_game_server.h"

namespace omra {

using test::FakeGameServer;
using test::FakeReply;

inline constexpr const char* kWebp = "/assets/heroes/webp";
inline constexpr const char* kPng = "/assets/heroes/png";

// For example, webp_path(1, 4) is "/assets/heroes/webp/1/4.webp".
inline std::string webp_path(int gioi, int icon) {
  return std::string(kWebp) + "/" + std::to_string(gioi) + "/" + std::to_string(icon) + ".webp";
}
// For example, png_path(2, 5) is "/assets/heroes/png/2/n_hero_5.png".
inline std::string png_path(int gioi, int icon) {
  return std::string(kPng) + "/" + std::to_string(gioi) + "/n_hero_" + std::to_string(icon) +
         ".png";
}

class ImageCacheTest : public ::testing::Test {
 protected:
  ImageCacheTest()
      : cache_(std::make_shared<ImageCache>(
            ImageSource{server_.origin(), kWebp, kPng, FetchOptions{}, std::string()},
            [this](const DecodedImage& img, const std::string& name) {
              uploads_.push_back(name);
              last_upload_ = img;
              // The handle is the upload count so far, so the first upload gets 1 and every handle
              // is distinct and non-null.
              return reinterpret_cast<void*>(static_cast<std::uintptr_t>(uploads_.size()));
            })) {}

  // Waits (generously) until no download is in flight.
  void settle() {
    ASSERT_TRUE(test::eventually([&] { return cache_->pending() == 0; }, std::chrono::seconds(30)));
  }

  // Declared before cache_ so that origin() is valid when the cache is built. Members are
  // destroyed in reverse order, so the cache goes before the server.
  FakeGameServer server_;
  std::vector<std::string> uploads_;
  DecodedImage last_upload_;
  std::shared_ptr<ImageCache> cache_;
};

}  // namespace omra
