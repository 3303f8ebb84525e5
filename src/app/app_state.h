#pragma once
// The application record: what the window shell owns for the whole run and hands to the
// per-frame update. Only the window thread touches its fields; what other threads share
// (accounts, the log, the round interval) is held through shared handles.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/account_forms.h"
#include "app/chat_view.h"
#include "app/running_count.h"
#include "app/settings_editor.h"
#include "data/guarded.h"
#include "engine/round_plan.h"
#include "records/account.h"

namespace omra {

struct LogSink;

// The round interval shared by the window and every worker.
using RoundInterval = Guarded<std::int64_t>;

struct AppState {
  std::vector<std::shared_ptr<Account>> accounts;
  // May be past the end of the list: then nothing is selected.
  std::size_t selected = 0;

  AccountForm account_form;
  RegistrationForm registration;
  ChatView chat;
  SettingsEditor editor;

  std::chrono::steady_clock::time_point last_refresh = std::chrono::steady_clock::now();

  std::shared_ptr<LogSink> log;
  // The log's line count drawn by the last frame: the list scrolls to its end one frame after
  // it grows, so a grown log asks for that frame at once.
  std::uint64_t log_lines_drawn = 0;
  bool log_show_all = true;
  std::shared_ptr<RoundInterval> loop_min = std::make_shared<RoundInterval>(5);
  // What every worker's rounds run; start-up puts the full plan here.
  RoundPlan round_plan;
  // The run controls' count of running accounts as last counted.
  RunningCount running_count;

  bool auto_on_open = false;
  // The automatic start of all accounts has happened in this run.
  bool auto_started = false;
};

// The selected account, or null when the selection is past the end of the list.
std::shared_ptr<Account> selected_account(const AppState& app);

}  // namespace omra
