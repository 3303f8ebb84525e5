#include <gtest/gtest.h>

#include <chrono>

#include "app/worker.h"

namespace omra {
namespace {

// One unit of "loop_min" is one minute, as the editor's "phút" says: 120 pauses of 500 ms, with
// the stop request looked at before each.
TEST(WorkerOptions, OneUnitOfTheRoundIntervalIsOneMinute) {
  const WorkerOptions defaults;
  EXPECT_EQ(defaults.pause, std::chrono::milliseconds(500));
  EXPECT_EQ(defaults.pauses_per_unit * defaults.pause, std::chrono::minutes(1));
}

}  // namespace
}  // namespace omra
