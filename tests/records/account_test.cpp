#include "records/account.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace omra {
namespace {

std::shared_ptr<Account> new_account() {
  return make_account("an", "pw", "s1", Json::object());
}

// The worker-control steps in the orders start, stop and a worker's end can come in, with no
// thread: each order keeps at most one worker alive and serves the newest run.
TEST(AccountWorker, OneStartOneWorker) {
  const auto a = new_account();
  const std::optional<AutoRun> run = a->start_run();
  ASSERT_TRUE(run);
  EXPECT_TRUE(run->spawn_worker);
  EXPECT_TRUE(a->running());
  EXPECT_TRUE(a->worker_alive());
  EXPECT_FALSE(a->start_run()) << "a second start while on";
}

TEST(AccountWorker, StopThenWorkerEnds) {
  const auto a = new_account();
  std::uint64_t run = a->start_run()->number;
  EXPECT_FALSE(a->stop_requested());
  ASSERT_TRUE(a->request_stop());
  EXPECT_FALSE(a->request_stop()) << "a second stop while off";
  EXPECT_FALSE(a->running());
  EXPECT_TRUE(a->stop_requested());
  EXPECT_TRUE(a->worker_alive()) << "until the worker itself ends";
  int ended = 0;
  EXPECT_EQ(a->finish_pass(false, run, [&] { ++ended; }), AfterPass::kEnd);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(a->worker_alive());
  // The next start needs a worker of its own again.
  EXPECT_TRUE(a->start_run()->spawn_worker);
}

TEST(AccountWorker, StartWhileTheStoppedWorkerEndsIsTakenOverByIt) {
  const auto a = new_account();
  std::uint64_t run = a->start_run()->number;
  ASSERT_TRUE(a->request_stop());
  const std::optional<AutoRun> next = a->start_run();
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->spawn_worker);
  EXPECT_FALSE(a->stop_requested());
  int ended = 0;
  EXPECT_EQ(a->finish_pass(false, run, [&] { ++ended; }), AfterPass::kGoOn);
  EXPECT_EQ(run, next->number);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(a->worker_alive());
}

TEST(AccountWorker, FailedLoginSwitchesOffOnlyTheRunItServed) {
  const auto a = new_account();
  std::uint64_t run = a->start_run()->number;
  EXPECT_EQ(a->finish_pass(true, run, nullptr), AfterPass::kEndSwitchedOff);
  EXPECT_FALSE(a->running());
  EXPECT_FALSE(a->worker_alive());

  // A stop and a new start came during the failed login: the new run goes on.
  run = a->start_run()->number;
  ASSERT_TRUE(a->request_stop());
  ASSERT_TRUE(a->start_run());
  EXPECT_EQ(a->finish_pass(true, run, nullptr), AfterPass::kGoOn);
  EXPECT_TRUE(a->running());
  EXPECT_EQ(a->finish_pass(true, run, nullptr), AfterPass::kEndSwitchedOff);
  EXPECT_FALSE(a->running());
}

}  // namespace
}  // namespace omra
