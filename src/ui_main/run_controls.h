#pragma once
// The side panel's run controls: the round interval, starting and stopping the automation of
// the selected account or of all, and the automatic start when the window opens. They draw
// (run_controls.cpp) what run_controls_logic.cpp carries out.

#include <cstddef>
#include <cstdint>

#include "app/app_state.h"

namespace omra {

inline constexpr std::int64_t kRoundIntervalMin = 0;
inline constexpr std::int64_t kRoundIntervalMax = 120;

std::int64_t read_round_interval(const AppState& app);
// Writes the value, kept within 0 to 120, back under the cell's mutex.
void write_round_interval(AppState& app, std::int64_t minutes);

void start_selected(AppState& app);
void start_all(AppState& app);
void stop_selected(AppState& app);
void stop_all(AppState& app);

// Accounts whose running flag is set: the record's count, taken again when a start or stop
// since the last one calls for it.
std::size_t update_running_count(AppState& app);

// Per-frame automatic start: fires once per run while the option is on.
void auto_start_step(AppState& app);

// Drawing.
void round_interval_ui(AppState& app);
void start_buttons_ui(AppState& app);
void stop_buttons_ui(AppState& app);

}  // namespace omra
