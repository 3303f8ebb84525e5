// The player refresh of the selected account: every 10 s while it is logged in and idle, one
// fetch on a job thread, at most one in flight per account.

#include "ui_main/player_refresh.h"

#include <cstdint>
#include <mutex>
#include <set>

#include "app/records/account.h"
#include "client/commands.h"
#include "data/detached_thread.h"

namespace omra {
namespace {

// Accounts with a refresh in flight. A job keeps its account alive until it has left the set,
// so an address in it always names the account it was entered for.
struct InFlight {
  std::mutex mutex;
  std::set<const Account*> accounts;
};

InFlight& in_flight() {
  static InFlight* const set = new InFlight();
  return *set;
}

bool enter(const Account* a) {
  std::lock_guard lock(in_flight().mutex);
  return in_flight().accounts.insert(a).second;
}

void leave(const Account* a) {
  std::lock_guard lock(in_flight().mutex);
  in_flight().accounts.erase(a);
}

void fetch_player_job(std::shared_ptr<Client> client, std::shared_ptr<Account> account,
                      std::uint64_t generation) {
  auto fetched = fetch_player(*client);
  if (fetched && *fetched) {
    // The client's merged copy keeps members that the reply marked as unchanged.
    JsonPtr merged = cached_player(*client);
    // A reply that lands after a logout or a new login is dropped.
    store_session_player(*account, generation, *client,
                         merged ? std::move(merged) : std::move(*fetched));
  }
  // Errors and replies without a document change nothing and are not logged.
  leave(account.get());
}

}  // namespace

bool player_refresh_tick(AppState& app, std::chrono::steady_clock::time_point now,
                         std::chrono::milliseconds period) {
  if (now - app.last_refresh < period) return false;
  app.last_refresh = now;
  const std::shared_ptr<Account> account = selected_account(app);
  if (!account || !account_has_client(*account) || account->running.load()) return false;
  // Read before the client: a session that changes in between stores nothing.
  const std::uint64_t generation = session_generation(*account);
  std::shared_ptr<Client> client = account_client(*account);
  if (!client) return false;                // logged out since the check
  if (!enter(account.get())) return false;  // an older request still runs: it may not win later
  start_detached_or_abort([client = std::move(client), account, generation]() mutable {
    fetch_player_job(std::move(client), account, generation);
  });
  return true;
}

}  // namespace omra
