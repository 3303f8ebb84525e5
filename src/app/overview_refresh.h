#pragma once
// The account's generals and buildings read from the game into its settings object, so the
// settings window and the automation offer the account's own.

#include <memory>

#include "data/json.h"

namespace omra {

struct Account;

// The settings object with the lists of one overview "meta" applied: "tuong_ds" from a
// non-empty "tuong" array, "nha_cap" and "nha_dang" when "meta" has "nhaCap".
void apply_overview(Json& cfg, const Json& meta);

// Sends the overview command on the account's client (none: nothing is sent) and applies it;
// no account lock is held during the request. No result, no log line.
void refresh_overview(Account& account);

// Thread body: the refresh, then the account reference is released.
void refresh_overview_job(const std::shared_ptr<Account>& account);

}  // namespace omra
