// The run controls and the automatic start.

#include "ui_main/run_controls.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/registry.h"
#include "records/account.h"
#include "records/log.h"
#include "toolkit/format.h"
#include "ui_main/texts.h"

namespace omra {

std::int64_t read_round_interval(const AppState& app) {
  return app.loop_min->get();
}

void write_round_interval(AppState& app, std::int64_t minutes) {
  // A value out of range is clamped, not rejected: 150 is stored as 120 and -5 as 0.
  app.loop_min->set(std::clamp(minutes, kRoundIntervalMin, kRoundIntervalMax));
}

void start_selected(AppState& app) {
  if (const std::shared_ptr<Account> a = selected_account(app)) start_auto(app, a);
}

void start_all(AppState& app) {
  // The loop runs over a copy of the account list, so start_auto cannot disturb the iteration; the
  // logged count is the number of accounts tried, not the number that started.
  const std::vector<std::shared_ptr<Account>> all = app.accounts;
  for (const auto& a : all) start_auto(app, a);
  log_line(app.log, std::nullopt,
           fill_template(text::kAutoAllStarted, {std::to_string(all.size())}));
}

void stop_selected(AppState& app) {
  if (const std::shared_ptr<Account> a = selected_account(app)) stop_auto(app, a);
}

void stop_all(AppState& app) {
  // Each account gets stop_auto; the log line is written once after the loop, even with no
  // accounts.
  for (const auto& a : app.accounts) stop_auto(app, a);
  log_line(app.log, std::nullopt, std::string(text::kAllStopped));
}

std::size_t update_running_count(AppState& app) {
  return app.running_count.update(app.accounts);
}

void auto_start_step(AppState& app) {
  // auto_started is set before the starts, so this fires at most once per run; turning the option
  // on later still fires it once on the next frame.
  if (!app.auto_on_open || app.auto_started) return;
  app.auto_started = true;
  const std::vector<std::shared_ptr<Account>> all = app.accounts;
  for (const auto& a : all) start_auto(app, a);
}

}  // namespace omra
