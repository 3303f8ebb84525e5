#include "data/detached_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

#include "tests/support/no_new_threads.h"

namespace omra {
namespace {

TEST(StartDetached, RunsTheBodyOnItsOwnThread) {
  std::promise<std::thread::id> ran;
  std::future<std::thread::id> id = ran.get_future();
  ASSERT_TRUE(start_detached([&ran] { ran.set_value(std::this_thread::get_id()); }));
  EXPECT_NE(id.get(), std::this_thread::get_id());

  std::promise<void> done;
  start_detached_or_abort([&done] { done.set_value(); });
  done.get_future().get();
}

TEST(StartDetached, NoThreadIsAValueAndTheBodyNeverRuns) {
  std::atomic<bool> ran{false};
  // What the body holds is let go at once, not kept by a thread that never came.
  auto held = std::make_shared<int>(0);
  {
    test::NoNewThreads no_threads;
    EXPECT_FALSE(start_detached([&ran, held] { ran.store(true); }));
  }
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_FALSE(ran.load());
  // Threads are to be had again once the system has them.
  std::promise<void> done;
  ASSERT_TRUE(start_detached([&done] { done.set_value(); }));
  done.get_future().get();
}

TEST(StartDetachedOrAbortDeathTest, NoThreadEndsTheProgramSayingWhy) {
  EXPECT_DEATH(
      {
        test::NoNewThreads no_threads;
        start_detached_or_abort([] {}, "luồng auto");
      },
      "Không tạo được luồng auto: Resource temporarily unavailable");
  EXPECT_DEATH(
      {
        test::NoNewThreads no_threads;
        start_detached_or_abort([] {});
      },
      "Không tạo được luồng: ");
}

}  // namespace
}  // namespace omra
