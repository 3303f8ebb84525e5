/*
 * Saves the record's accounts and options; without a round-interval object, kDefaultLoopMin is
 * written.
 */
#include "app/save_accounts.h"

#include <cstdint>

#include "records/accounts_file.h"

namespace omra {

bool save_accounts(const AppState& app) {
  const std::int64_t loop_min = app.loop_min ? app.loop_min->get() : kDefaultLoopMin;
  return save_accounts_to(accounts_store(), app.accounts, loop_min, app.auto_on_open, app.log);
}

}  // namespace omra
