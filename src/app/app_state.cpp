/*
 * Maps the selection index to its account, or null past the end.
 */
#include "app/app_state.h"

namespace omra {

std::shared_ptr<Account> selected_account(const AppState& app) {
  return app.selected < app.accounts.size() ? app.accounts[app.selected] : nullptr;
}

}  // namespace omra
