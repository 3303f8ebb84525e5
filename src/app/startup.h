#pragma once
// Start-up without the toolkit: the shared log, the accounts file, and the forms prefilled
// from the first account.

#include <memory>

#include "app/app_state.h"
#include "records/accounts_file.h"

namespace omra {

// A new application record: the problems of the endpoints file logged, the accounts file
// loaded, the forms prefilled.
std::unique_ptr<AppState> build_app_state();
// The same with the accounts file (and key) given.
std::unique_ptr<AppState> build_app_state(const AccountsStore& store);

// Fills the add-account form and the registration fields from the first account, its lord
// choices ("tao_nv") included; without accounts, the empty defaults with server "s1".
void prefill_forms(AppState& app);

}  // namespace omra
