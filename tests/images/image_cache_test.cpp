#include "images/image_cache.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>

#include "images/image_texture.h"
#include "tests/images/image_cache_fixture.h"
#include "tests/images/test_images.h"
#include "tests/support/no_new_threads.h"

namespace omra {
namespace {

TEST(ImageKeys, KeyUrlsAndName) {
  EXPECT_EQ(make_image_key(2, 0), (ImageKey{2, 1}));
  EXPECT_EQ(make_image_key(2, -3), (ImageKey{2, 1}));
  EXPECT_EQ(make_image_key(2, 7), (ImageKey{2, 7}));
  EXPECT_EQ(texture_name({2, 7}), "tuong_2_7");
  const auto urls = image_urls("https://x.example", "/w", "/p", {2, 7});
  EXPECT_EQ(urls[0], "https://x.example/w/2/7.webp");
  EXPECT_EQ(urls[1], "https://x.example/p/2/n_hero_7.png");
  EXPECT_EQ(fit_image(40, 10).width, 20);
  EXPECT_EQ(fit_image(40, 10).height, 5);
  EXPECT_EQ(fit_image(5, 10).width, 10);
  EXPECT_EQ(fit_image(5, 10).height, 20);
}

TEST_F(ImageCacheTest, WebpFirstThenReadyOnTheNextLookup) {
  // The reply waits until the three lookups are made, so none of them can find it ready.
  std::promise<void> looked_up;
  std::shared_future<void> go = looked_up.get_future().share();
  struct LetGoAtEnd {
    std::promise<void>& p;
    bool done = false;
    void now() {
      if (!std::exchange(done, true)) p.set_value();
    }
    ~LetGoAtEnd() { now(); }
  } let_go{looked_up};
  const std::string picture = webp_bytes(4, 2, test_pixels(4, 2));
  server_.script_handler(webp_path(1, 1), [go, picture](const auto&) {
    go.wait();
    return FakeReply::text(picture, 200, "image/webp");
  });
  // Icons 0, 1 and -3 are one portrait and one download.
  EXPECT_FALSE(image_lookup(cache_, {1, 0}));
  EXPECT_FALSE(image_lookup(cache_, {1, 1}));
  EXPECT_FALSE(image_lookup(cache_, {1, -3}));
  let_go.now();
  settle();
  const auto tex = image_lookup(cache_, {1, 1});
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 4);
  EXPECT_EQ(tex->height, 2);
  EXPECT_EQ(uploads_, (std::vector<std::string>{"tuong_1_1"}));
  EXPECT_EQ(last_upload_.rgba, test_pixels(4, 2));
  // Ready: later lookups upload nothing and fetch nothing.
  EXPECT_TRUE(image_lookup(cache_, {1, 0}));
  EXPECT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(server_.count(webp_path(1, 1)), 1u);
  EXPECT_EQ(server_.count(png_path(1, 1)), 0u);
  EXPECT_EQ(cache_->state({1, 1}), ImageState::ready);
}

TEST_F(ImageCacheTest, PngWhenTheWebpCandidateFails) {
  server_.script(webp_path(2, 5), FakeReply::text("not here", 404));
  server_.script(png_path(2, 5),
                 FakeReply::text(png_bytes(3, 3, test_pixels(3, 3)), 200, "image/png"));
  EXPECT_FALSE(image_lookup(cache_, {2, 5}));
  settle();
  EXPECT_TRUE(image_lookup(cache_, {2, 5}));
  EXPECT_EQ(cache_->state({2, 5}), ImageState::ready);
  EXPECT_EQ(server_.count(webp_path(2, 5)), 1u);
  EXPECT_EQ(server_.count(png_path(2, 5)), 1u);
}

TEST_F(ImageCacheTest, BothCandidatesFailingIsFinal) {
  // A page that is no picture fails its candidate even with status 200.
  server_.script(webp_path(3, 9), FakeReply::text("<html>lỗi</html>", 200));
  server_.script(png_path(3, 9), FakeReply::text("", 200));
  EXPECT_FALSE(image_lookup(cache_, {3, 9}));
  settle();
  EXPECT_EQ(cache_->state({3, 9}), ImageState::failed);
  for (int frame = 0; frame < 50; ++frame) EXPECT_FALSE(image_lookup(cache_, {3, 9}));
  EXPECT_EQ(cache_->pending(), 0u);
  EXPECT_EQ(server_.count(webp_path(3, 9)), 1u);
  EXPECT_EQ(server_.count(png_path(3, 9)), 1u);
  EXPECT_TRUE(uploads_.empty());
}

TEST_F(ImageCacheTest, AKeyWithoutAThreadFailsAndFreesItsSlot) {
  {
    test::NoNewThreads no_threads;
    EXPECT_FALSE(image_lookup(cache_, {6, 1}));
  }
  // Failed, not left in flight to be asked for again every frame.
  EXPECT_EQ(cache_->state({6, 1}), ImageState::failed);
  EXPECT_EQ(cache_->pending(), 0u);
  EXPECT_EQ(cache_->running_downloads(), 0u);
  EXPECT_EQ(server_.count(webp_path(6, 1)), 0u);
}

TEST_F(ImageCacheTest, AHugeWebpFailsItsCandidate) {
  const std::string huge = webp_bytes(2048, 2048, solid_pixels(2048, 2048));
  ASSERT_LT(huge.size(), 2'000'000u);  // within the body cap: the size alone fails it
  server_.script(webp_path(5, 2), FakeReply::text(huge, 200, "image/webp"));
  server_.script(png_path(5, 2), FakeReply::text("", 404));
  EXPECT_FALSE(image_lookup(cache_, {5, 2}));
  settle();
  EXPECT_EQ(cache_->state({5, 2}), ImageState::failed);
  EXPECT_EQ(server_.count(png_path(5, 2)), 1u);
  EXPECT_FALSE(image_lookup(cache_, {5, 2}));
  EXPECT_TRUE(uploads_.empty());
}

TEST_F(ImageCacheTest, ALongBodyIsCutAtTheCap) {
  // A picture followed by more bytes than the cap allows: what was read up to the cap is
  // decoded (the PNG ends well before it).
  std::string body = png_bytes(2, 2, test_pixels(2, 2));
  body.append(2'100'000, 'x');
  server_.script(webp_path(4, 1), FakeReply::text("", 404));
  server_.script(png_path(4, 1), FakeReply::text(body, 200, "image/png"));
  image_lookup(cache_, {4, 1});
  settle();
  EXPECT_TRUE(image_lookup(cache_, {4, 1}));
}

}  // namespace
}  // namespace omra
