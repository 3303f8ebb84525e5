#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "images/image_cache.h"
#include "tests/images/image_cache_fixture.h"
#include "tests/images/test_images.h"
#include "tests/support/eventually.h"

namespace omra {
namespace {

TEST_F(ImageCacheTest, OneDownloadWhileShownEveryFrame) {
  server_.script(webp_path(1, 4),
                 FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp")
                     .after(std::chrono::milliseconds(300)));
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_FALSE(image_lookup(cache_, {1, 4}));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  settle();
  EXPECT_TRUE(image_lookup(cache_, {1, 4}));
  EXPECT_EQ(server_.count(webp_path(1, 4)), 1u);
}

TEST_F(ImageCacheTest, ASlowPortraitHoldsUpNeitherAnotherNorTheLookup) {
  server_.script(webp_path(1, 2),
                 FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp")
                     .after(std::chrono::seconds(3)));
  server_.script(webp_path(1, 3),
                 FakeReply::text(webp_bytes(2, 2, test_pixels(2, 2)), 200, "image/webp"));
  EXPECT_FALSE(image_lookup(cache_, {1, 2}));
  EXPECT_FALSE(image_lookup(cache_, {1, 3}));
  // The fast one arrives while the slow one is still in flight.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!image_lookup(cache_, {1, 3}) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(image_lookup(cache_, {1, 3}));
  settle();
  EXPECT_TRUE(image_lookup(cache_, {1, 2}));
}

TEST_F(ImageCacheTest, TenKeysAtOnceNeverRunMoreThanFourDownloads) {
  // The server holds every portrait until the test lets them go, and counts those it holds.
  struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int holding = 0;
    int most = 0;
    void let_go() {
      {
        std::lock_guard lock(m);
        open = true;
      }
      cv.notify_all();
    }
  };
  auto gate = std::make_shared<Gate>();
  // Also when an assertion ends the test early: the server cannot stop while it holds requests.
  struct LetGoAtEnd {
    std::shared_ptr<Gate> gate;
    ~LetGoAtEnd() { gate->let_go(); }
  } let_go_at_end{gate};
  const std::string picture = webp_bytes(2, 2, test_pixels(2, 2));
  for (int icon = 1; icon <= 10; ++icon) {
    server_.script_handler(webp_path(6, icon), [gate, picture](const auto&) {
      std::unique_lock lock(gate->m);
      gate->most = std::max(gate->most, ++gate->holding);
      gate->cv.wait(lock, [&] { return gate->open; });
      --gate->holding;
      return FakeReply::text(picture, 200, "image/webp");
    });
  }
  const auto requests = [&] {
    std::size_t n = 0;
    for (int icon = 1; icon <= 10; ++icon) n += server_.count(webp_path(6, icon));
    return n;
  };

  for (int icon = 1; icon <= 10; ++icon) EXPECT_FALSE(image_lookup(cache_, {6, icon}));
  // Every key is in flight, four of them at the server.
  EXPECT_EQ(cache_->pending(), 10u);
  ASSERT_TRUE(test::eventually([&] { return requests() >= 4; }));
  ASSERT_EQ(requests(), 4u);
  // Shown again while they wait, the others start nothing either; a fifth request would have
  // arrived by now.
  for (int frame = 0; frame < 40; ++frame) {
    for (int icon = 1; icon <= 10; ++icon) EXPECT_FALSE(image_lookup(cache_, {6, icon}));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(requests(), 4u);
  EXPECT_EQ(cache_->pending(), 10u);

  gate->let_go();
  settle();
  EXPECT_EQ(requests(), 10u);
  for (int icon = 1; icon <= 10; ++icon) {
    EXPECT_TRUE(image_lookup(cache_, {6, icon})) << icon;
    EXPECT_EQ(server_.count(webp_path(6, icon)), 1u) << icon;
  }
  std::lock_guard lock(gate->m);
  EXPECT_EQ(gate->most, 4);
}

// Every frame looks up every portrait of a long list while the downloads finish one after
// another: however a download's end and a lookup interleave, each portrait is fetched once and
// uploaded once.
TEST_F(ImageCacheTest, ManyPortraitsFinishingWhileShownAreFetchedAndKeptOnce) {
  constexpr int kKeys = 200;
  const std::string picture = webp_bytes(2, 2, test_pixels(2, 2));
  for (int icon = 1; icon <= kKeys; ++icon)
    server_.script(webp_path(7, icon), FakeReply::text(picture, 200, "image/webp"));
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    server_.clear_requests();
    std::map<std::string, int> uploads;
    const auto cache = std::make_shared<ImageCache>(
        ImageSource{server_.origin(), kWebp, kPng, FetchOptions{}, std::string()},
        [&uploads](const DecodedImage&, const std::string& name) {
          return reinterpret_cast<void*>(static_cast<std::uintptr_t>(++uploads[name]));
        });
    const auto all_ready = [&] {
      int ready = 0;
      for (int icon = 1; icon <= kKeys; ++icon) ready += image_lookup(cache, {7, icon}) ? 1 : 0;
      return ready == kKeys;
    };
    ASSERT_TRUE(
        test::eventually(all_ready, std::chrono::seconds(60), std::chrono::milliseconds(0)));
    // A second download of a key, had one started, has ended too.
    ASSERT_TRUE(test::eventually([&] { return cache->running_downloads() == 0; }));
    for (int icon = 1; icon <= kKeys; ++icon) {
      EXPECT_EQ(server_.count(webp_path(7, icon)), 1u) << icon;
      EXPECT_EQ(uploads[texture_name({7, icon})], 1) << icon;
    }
  }
}

}  // namespace
}  // namespace omra
