#include "data/stop_flag.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "tests/support/eventually.h"
#include "tests/support/threads.h"

namespace omra {
namespace {

using namespace std::chrono_literals;

// A thread that sleeps on the flag for `length`; its answer once it wakes.
std::future<bool> sleeper(const StopFlag& flag, std::chrono::milliseconds length) {
  return std::async(std::launch::async, [&flag, length] { return flag.wait_for(length); });
}

// Once the sleepers are in their waits, so what the test does next comes during the wait.
void until_asleep() {
  ASSERT_TRUE(test::eventually(test::other_threads_asleep));
}

TEST(StopFlag, SettingItEndsEveryWaitAtOnce) {
  StopFlag flag;
  // Far longer than any test runs, and a length past what the clock can add.
  auto hour = sleeper(flag, 1h);
  auto ages = sleeper(flag, std::chrono::milliseconds::max());
  until_asleep();
  flag.store(true);
  EXPECT_TRUE(hour.get());
  EXPECT_TRUE(ages.get());
  EXPECT_TRUE(flag.load());
  // Already set: no wait at all.
  EXPECT_TRUE(flag.wait_for(1h));
}

TEST(StopFlag, AWaitNotEndedLastsItsLength) {
  StopFlag flag;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(flag.wait_for(30ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
  EXPECT_FALSE(flag.wait_for(-5ms));
  EXPECT_FALSE(flag.load());
}

// A stop and at once a new start, as the user may press them: the wait that the stop came in
// still ends.
TEST(StopFlag, ASetClearedAgainStillEndsTheWaitItCameIn) {
  StopFlag flag;
  auto asleep = sleeper(flag, 1h);
  until_asleep();
  flag.store(true);
  flag.store(false);
  EXPECT_TRUE(asleep.get());
  EXPECT_FALSE(flag.load());
  // A later wait is not ended by that old set.
  EXPECT_FALSE(flag.wait_for(10ms));
}

}  // namespace
}  // namespace omra
