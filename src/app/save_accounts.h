#pragma once
// The save of the window: the application record's accounts and options to accounts.json.

#include "app/app_state.h"

namespace omra {

// save_accounts_to on the accounts file of this run, with the record's accounts, round
// interval and auto-start option; logs the outcome. Returns whether the file was written.
bool save_accounts(const AppState& app);

}  // namespace omra
