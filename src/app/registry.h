#pragma once
// The account list of the application record: adding an account, opening one in the settings
// editor, and switching one's automation on and off.

#include <cstddef>
#include <memory>
#include <string_view>

namespace omra {

struct Account;
struct AppState;

// The index of the account (user, server) in the list; a new account with all settings
// defaults is appended when there is none (an existing one keeps its password and settings).
std::size_t add_account(AppState& app, std::string_view user, std::string_view password,
                        std::string_view server);

// Loads the account at `index` into the settings editor and, when it has a session, refreshes
// its generals and buildings on a thread of its own. Past the end: only the index and the
// section are set.
void open_account_settings(AppState& app, std::size_t index);

// The worker's start_auto and stop_auto with the record's log, round interval and round plan;
// each is noted in the record's count of running accounts, and so is a worker that switches
// itself off.
void start_auto(AppState& app, const std::shared_ptr<Account>& account);
void stop_auto(AppState& app, const std::shared_ptr<Account>& account);

}  // namespace omra
