// The run controls and the automatic start.

#include "ui_main/run_controls.h"

#include <algorithm>

#include "app/records/account.h"
#include "app/records/log.h"
#include "app/worker.h"
#include "ui_main/texts.h"
#include "ui_main/toolkit/format.h"

namespace omra {

std::int64_t read_round_interval(const AppState& app) {
  return app.loop_min->get();
}

void write_round_interval(AppState& app, std::int64_t minutes) {
  app.loop_min->set(std::clamp(minutes, kRoundIntervalMin, kRoundIntervalMax));
}

void start_selected(AppState& app) {
  if (const std::shared_ptr<Account> a = selected_account(app))
    start_auto(app.log, app.loop_min, a, app.round_plan);
}

void start_all(AppState& app) {
  const std::vector<std::shared_ptr<Account>> all = app.accounts;
  for (const auto& a : all) start_auto(app.log, app.loop_min, a, app.round_plan);
  log_line(app.log, std::nullopt,
           fill_template(text::kAutoAllStarted, {std::to_string(all.size())}));
}

void stop_selected(AppState& app) {
  if (const std::shared_ptr<Account> a = selected_account(app)) stop_auto(app.log, a);
}

void stop_all(AppState& app) {
  for (const auto& a : app.accounts) stop_auto(app.log, a);
  log_line(app.log, std::nullopt, std::string(text::kAllStopped));
}

std::size_t running_count(const AppState& app) {
  // Read before counting: a change while counting makes the next call count again.
  const std::uint64_t changes = running_flag_changes();
  AppState::RunningCount& counted = app.running_counted;
  if (counted.flag_changes != changes || counted.accounts != app.accounts.size()) {
    counted.running = static_cast<std::size_t>(std::count_if(
        app.accounts.begin(), app.accounts.end(), [](const auto& a) { return a->running.load(); }));
    counted.flag_changes = changes;
    counted.accounts = app.accounts.size();
  }
  return counted.running;
}

void auto_start_step(AppState& app) {
  if (!app.auto_on_open || app.auto_started) return;
  app.auto_started = true;
  const std::vector<std::shared_ptr<Account>> all = app.accounts;
  for (const auto& a : all) start_auto(app.log, app.loop_min, a, app.round_plan);
}

}  // namespace omra
