// The run controls, the automatic start and the round interval.

#include "ui_main/run_controls.h"

#include <gtest/gtest.h>

#include <future>

#include "app/worker.h"
#include "client/endpoints.h"
#include "data/json_fields.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;
using test::count_lines_containing;
using test::count_lines_ending;

TEST(RoundInterval, StaysWithinZeroAndOneHundredTwenty) {
  auto app = app_with({});
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {-5, 0}, {0, 0}, {7, 7}, {120, 120}, {121, 120}, {INT64_MIN, 0}, {INT64_MAX, 120}};
  for (const auto& [in, out] : cases) {
    write_round_interval(*app, in);
    EXPECT_EQ(read_round_interval(*app), out) << in;
    EXPECT_EQ(app->loop_min->get(), out);
  }
}

TEST(StopAll, LogsAlsoWithoutAccounts) {
  auto app = app_with({});
  stop_all(*app);
  EXPECT_EQ(count_lines_ending(*app, "] Đã dừng auto tất cả."), 1u);
}

TEST(StopSelected, OnlyTheSelectedOne) {
  auto app = app_with({{"a", "s1"}, {"b", "s1"}});
  for (auto& a : app->accounts) ASSERT_TRUE(a->start_run());
  app->selected = 1;
  stop_selected(*app);
  EXPECT_TRUE(app->accounts[0]->running());
  EXPECT_FALSE(app->accounts[1]->running());
  EXPECT_EQ(update_running_count(*app), 1u);
  app->selected = 5;  // nothing selected: nothing stopped
  stop_selected(*app);
  EXPECT_EQ(update_running_count(*app), 1u);
  stop_all(*app);
  EXPECT_EQ(update_running_count(*app), 0u);
}

// The top bar counts again only after a change, not every frame: a start, a worker that switches
// its account off itself, an added or a removed account are each seen at the next count.
TEST(RunningCount, FollowsEveryChangeBetweenCounts) {
  test::GameOrigin origin;
  // The portal refuses "c", once the test lets its login through.
  std::promise<void> let_go;
  const std::shared_future<void> gate = let_go.get_future().share();
  origin.server.script_handler(
      test::role_path("portal_login"), [&origin, gate](const test::RecordedRequest& r) {
        if (!r.json || json_string(*r.json, "username") != "c")
          return origin.server.default_reply("portal_login", r);
        gate.wait();
        return test::FakeReply::json(Json{{"message", "Sai mật khẩu"}}, 401);
      });
  auto app = app_with({{"a", "s1"}, {"b", "s1"}, {"c", "s1"}});
  EXPECT_EQ(update_running_count(*app), 0u);
  for (const std::size_t i : {0u, 2u}) {
    app->selected = i;
    start_selected(*app);
  }
  EXPECT_EQ(update_running_count(*app), 2u);
  // On its worker's thread, as a re-login that failed.
  let_go.set_value();
  // The worker tells the count after it has ended: a later count sees it.
  EXPECT_TRUE(test::wait_until([&] { return update_running_count(*app) == 1u; }));
  ASSERT_TRUE(test::wait_until([&] { return !app->accounts[2]->worker_alive(); }));
  app->accounts.push_back(make_account("d", "", "s1", Json::object()));
  ASSERT_TRUE(app->accounts.back()->start_run());
  EXPECT_EQ(update_running_count(*app), 2u);
  const std::shared_ptr<Account> removed = app->accounts.front();
  app->accounts.erase(app->accounts.begin());
  EXPECT_EQ(update_running_count(*app), 1u);
  stop_all(*app);
  EXPECT_EQ(update_running_count(*app), 0u);
  stop_auto(app->log, removed);
  EXPECT_TRUE(test::wait_until([&] { return !removed->worker_alive(); }));
}

TEST(StartAll, StartsThoseNotRunningAndCountsTheList) {
  test::GameOrigin origin;
  auto app = app_with({{"a", "s1"}, {"b", "s1"}, {"c", "s1"}});
  app->loop_min->set(0);
  ASSERT_TRUE(app->accounts[1]->start_run());  // already running: left as it is
  start_all(*app);
  EXPECT_EQ(count_lines_containing(*app, "▶ Bắt đầu auto"), 2u);
  EXPECT_EQ(count_lines_containing(*app, "▶ Bắt đầu auto b@s1"), 0u);
  EXPECT_EQ(count_lines_ending(*app, "] AUTO ALL: đã mở auto song song cho 3 account."), 1u);
  EXPECT_EQ(update_running_count(*app), 3u);
  stop_all(*app);
  // b was switched on without a worker: only a's and c's end.
  EXPECT_TRUE(test::wait_until(
      [&] { return !app->accounts[0]->worker_alive() && !app->accounts[2]->worker_alive(); }));
}

TEST(StartSelected, NeedsAValidSelection) {
  test::GameOrigin origin;
  auto app = app_with({{"a", "s1"}});
  app->selected = 1;
  start_selected(*app);
  EXPECT_EQ(update_running_count(*app), 0u);
  app->selected = 0;
  start_selected(*app);
  start_selected(*app);  // twice: one start line
  EXPECT_EQ(count_lines_containing(*app, "▶ Bắt đầu auto a@s1"), 1u);
  stop_all(*app);
  test::wait_for_workers(*app);
}

TEST(AutoStart, FiresOncePerRun) {
  test::GameOrigin origin;
  auto app = app_with({{"a", "s1"}, {"b", "s2"}});
  app->auto_on_open = true;
  auto_start_step(*app);
  EXPECT_TRUE(app->auto_started);
  EXPECT_EQ(count_lines_containing(*app, "▶ Bắt đầu auto"), 2u);
  stop_all(*app);
  // Unticked and ticked again: nothing starts a second time.
  app->auto_on_open = false;
  auto_start_step(*app);
  app->auto_on_open = true;
  auto_start_step(*app);
  EXPECT_EQ(count_lines_containing(*app, "▶ Bắt đầu auto"), 2u);
  EXPECT_EQ(update_running_count(*app), 0u);
  test::wait_for_workers(*app);
}

TEST(AutoStart, OffAtStartThenTicked) {
  test::GameOrigin origin;
  auto app = app_with({{"a", "s1"}});
  auto_start_step(*app);
  EXPECT_FALSE(app->auto_started);
  EXPECT_EQ(update_running_count(*app), 0u);
  app->auto_on_open = true;
  auto_start_step(*app);
  EXPECT_EQ(update_running_count(*app), 1u);
  stop_all(*app);
  test::wait_for_workers(*app);
}

TEST(AutoStart, EmptyListStillCountsAsStarted) {
  auto app = app_with({});
  app->auto_on_open = true;
  auto_start_step(*app);
  EXPECT_TRUE(app->auto_started);
  EXPECT_TRUE(test::log_lines(*app).empty());
}

}  // namespace
}  // namespace omra
