#pragma once
// The player refresh of the selected account: every 10 s while it is logged in and idle, one
// fetch on a job thread, at most one in flight per account.

#include <chrono>

#include "app/app_state.h"

namespace omra {

// Starts the refresh job when the tick is due and the account qualifies; the tick is consumed
// either way. A job already in flight for the account means no new one. Returns whether a job
// was started.
bool player_refresh_tick(AppState& app, std::chrono::steady_clock::time_point now,
                         std::chrono::milliseconds period = std::chrono::seconds(10));

}  // namespace omra
