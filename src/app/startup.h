#pragma once
// Start-up without the toolkit: the shared log, the accounts file, and the forms prefilled
// from the first account.

#include <memory>

#include "app/app_state.h"

namespace omra {

// A new application record: an empty log, the accounts file loaded, the forms prefilled.
std::unique_ptr<AppState> build_app_state();

// Fills the add-account form and the registration fields from the first account, its lord
// choices ("tao_nv") included; without accounts, the empty defaults with server "s1".
void prefill_forms(AppState& app);

}  // namespace omra
