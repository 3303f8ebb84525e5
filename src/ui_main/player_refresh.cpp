// The player refresh of the selected account: every 10 s while it is logged in and idle, one
// fetch on a job thread, at most one in flight per account.

#include "ui_main/player_refresh.h"

#include "client/commands.h"
#include "data/detached_thread.h"
#include "records/account.h"

namespace omra {
namespace {

void fetch_player_job(const std::shared_ptr<Client>& client,
                      const std::shared_ptr<Account>& account, SessionStamp stamp) {
  // A reply that lands after a logout or a new login is dropped.
  if (Result<JsonPtr> player = fetch_merged_player(*client); player && *player)
    store_player(*account, stamp, std::move(*player));
  // Errors and replies without a document change nothing and are not logged.
  account->player_refresh_in_flight.store(false);
}

}  // namespace

bool player_refresh_tick(AppState& app, std::chrono::steady_clock::time_point now,
                         std::chrono::milliseconds period) {
  if (now - app.last_refresh < period) return false;
  app.last_refresh = now;
  const std::shared_ptr<Account> account = selected_account(app);
  if (!account || !account_has_client(*account) || account->running()) return false;
  // The client and the stamp it reads under, in one read.
  AccountSession session = account_session(*account);
  if (!session.client) return false;  // logged out since the check
  // An older request still runs: it may not win later.
  if (account->player_refresh_in_flight.exchange(true)) return false;
  start_detached_or_abort([client = std::move(session.client), account, stamp = session.stamp] {
    fetch_player_job(client, account, stamp);
  });
  return true;
}

}  // namespace omra
