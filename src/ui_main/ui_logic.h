#pragma once
// What the window's buttons and lists do, as plain functions over the application record: no
// toolkit calls, so each rule is tested directly. The panels draw and call these.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "ui_main/account_list.h"
#include "ui_main/army.h"
#include "ui_main/summary.h"

namespace omra {

// --- Account list (rows, menu actions) ---

// One row per account, in list order.
std::vector<AccountRowView> account_rows(const AppState& app);

// A primary click on row i: select it and copy its credentials into the add-account form.
void select_row(AppState& app, std::size_t row);

// Carries out the menu's choice of this frame; the list has not changed since it was drawn.
void carry_out_account_action(AppState& app, const PendingAction& action);

// --- Add-account form ---

// "Đăng nhập": with a user name, adds (or finds) the account, selects it and starts its login.
// Returns whether a login was started.
bool press_form_login(AppState& app);

// "Đăng ký": copies the form into the registration fields and opens the window.
void press_form_register(AppState& app);

// --- Run controls ---

inline constexpr std::int64_t kRoundIntervalMin = 0;
inline constexpr std::int64_t kRoundIntervalMax = 120;

std::int64_t read_round_interval(const AppState& app);
// Writes the value, kept within 0 to 120, back under the cell's mutex.
void write_round_interval(AppState& app, std::int64_t minutes);

void start_selected(AppState& app);
void start_all(AppState& app);
void stop_selected(AppState& app);
void stop_all(AppState& app);

// Accounts whose running flag is set.
std::size_t running_count(const AppState& app);

// Per-frame automatic start: fires once per run while the option is on.
void auto_start_step(AppState& app);

// "💾 Lưu cấu hình".
void save_configuration(AppState& app);

// --- Registration window ---

// "{} · {}" of the profession's class and attribute; a value outside the table shows row 0.
std::string profession_label(std::int64_t profession);
// The region's name; a value outside 1 to 16 shows "Kinh Châu".
std::string region_label(std::int64_t area);
std::string gender_label(std::int64_t gender);

// The "tao_nv" object the registration stores: the name trimmed, the three choices as they are.
Json lord_choices(const AppState& app);

// "Đăng ký" of the window: with a user name, adds (or finds) the account, selects it, stores
// its lord choices, logs the start line, starts the registration job and closes the window.
// Returns whether a registration was started.
bool request_registration(AppState& app);

// --- Overview ---

enum class OverviewKind { no_account, no_player, player };

struct OverviewModel {
  OverviewKind kind = OverviewKind::no_account;
  std::string not_logged_in_line;  // no_player: "user · SERVER — chưa đăng nhập"
  BadgeView badge;                 // player
  Summary summary;                 // blank when there is no document
  std::vector<ArmyCell> army;      // 25 cells, all 0 when there is no document
};

OverviewModel overview_model(const AppState& app);

// --- Log panel ---

// Lines of the shared log that pass the filter, oldest first.
std::vector<std::string> visible_log_lines(const AppState& app);

// --- Player refresh (every 10 s for the selected, logged-in, idle account) ---

// Starts the refresh job when the tick is due and the account qualifies; the tick is consumed
// either way. A job already in flight for the account means no new one. Returns whether a job
// was started.
bool player_refresh_tick(AppState& app, std::chrono::steady_clock::time_point now,
                         std::chrono::milliseconds period = std::chrono::seconds(10));

}  // namespace omra
