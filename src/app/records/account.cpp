/*
 * Builds accounts and holds their shared parts: a count of running-flag flips across the process,
 * and the session slot (client, automation context, generation) that each accessor reads or swaps
 * inside session.with. The generation orders logins against logouts. take_session and
 * advance_session_generation raise it. store_session and store_session_player store only for the
 * generation a login began with, so a login that ends after a logout or a newer login leaves the
 * newer state in place. Keep-alive flags of dropped clients are set after the guarded section.
 */
#include "app/records/account.h"

#include <utility>

#include "client/client.h"

namespace omra {
namespace {

// One counter for every RunningFlag in the process. It grows only when a flag really flips, so a
// reader comparing two reads of running_flag_changes can tell whether any account started or
// stopped in between.
std::atomic<std::uint64_t> g_running_flag_changes{0};

void stop_keep_alive(const std::shared_ptr<Client>& client) {
  if (client) client->keepalive_stop->store(true);
}

}  // namespace

Account::Account(std::string user_, std::string password_, std::string server_, JsonPtr cfg_,
                 std::string protected_password_, bool password_unreadable_)
    : user(std::move(user_)),
      password(std::move(password_)),
      server(std::move(server_)),
      protected_password(std::move(protected_password_)),
      password_unreadable(password_unreadable_),
      cfg(std::move(cfg_)) {}

// Returns the previous value. Switching an off flag on returns false and counts one change;
// setting it on a second time returns true and counts nothing.
bool RunningFlag::exchange(bool on) {
  const bool was = on_.exchange(on);
  if (was != on) g_running_flag_changes.fetch_add(1);
  return was;
}

std::uint64_t running_flag_changes() {
  return g_running_flag_changes.load();
}

std::shared_ptr<Account> make_account(std::string user, std::string password, std::string server,
                                      Json cfg, std::string protected_password,
                                      bool password_unreadable) {
  return make_account(std::move(user), std::move(password), std::move(server),
                      std::make_shared<const Json>(std::move(cfg)), std::move(protected_password),
                      password_unreadable);
}

std::shared_ptr<Account> make_account(std::string user, std::string password, std::string server,
                                      JsonPtr cfg, std::string protected_password,
                                      bool password_unreadable) {
  return std::make_shared<Account>(std::move(user), std::move(password), std::move(server),
                                   std::move(cfg), std::move(protected_password),
                                   password_unreadable);
}

std::string account_tag(const Account& account) {
  return account.user + "@" + account.server;
}

bool account_has_client(const Account& account) {
  return account.session.with([](const AccountSession& s) { return s.client != nullptr; });
}

std::shared_ptr<Client> account_client(const Account& account) {
  return account.session.with([](const AccountSession& s) { return s.client; });
}

std::shared_ptr<AutoCtx> account_ctx(const Account& account) {
  return account.session.with([](const AccountSession& s) { return s.ctx; });
}

// A copy the caller may change freely; account_cfg instead hands out the shared pointer to the
// current settings.
Json clone_account_cfg(const Account& account) {
  return account.cfg.get();
}

JsonPtr account_cfg(const Account& account) {
  return account.cfg.snapshot();
}

std::uint64_t session_generation(const Account& account) {
  return account.session.with([](const AccountSession& s) { return s.generation; });
}

bool store_session(Account& account, std::uint64_t generation, std::shared_ptr<Client> client,
                   std::shared_ptr<AutoCtx> ctx) {
  AccountSession replaced;
  bool same_client = false;
  const bool stored = account.session.with([&](AccountSession& s) {
    if (s.generation != generation) return false;
    same_client = s.client == client;
    replaced.client = std::exchange(s.client, std::move(client));
    replaced.ctx = std::exchange(s.ctx, std::move(ctx));
    return true;
  });
  // Outside the lock: the references released here may be the last ones.
  if (stored) {
    // Storing the same client again keeps it running; only a client that is really replaced has
    // its keep-alive stopped.
    if (!same_client) stop_keep_alive(replaced.client);
  } else {
    // Refused because the generation moved on. The lambda returned before moving `client`, so it
    // still holds the new client, which no session keeps.
    stop_keep_alive(client);
  }
  return stored;
}

void publish_login(Account& account, std::uint64_t generation, JsonPtr player) {
  account.player.set(std::move(player));
  account.status.set(std::string(kStatusLoggedIn));
  // The logged-in state is published first. It is undone only when the session has moved to
  // another generation and holds no client, so a newer login that already stored its client keeps
  // the logged-in status.
  if (session_generation(account) != generation && !account_has_client(account)) {
    account.player.set(nullptr);
    account.status.set(std::string(kStatusLoggedOut));
  }
}

bool store_session_player(Account& account, std::uint64_t generation, const Client& client,
                          JsonPtr player, const std::function<void()>& after_store) {
  const auto current = [&] {
    return account.session.with([&](const AccountSession& s) {
      return s.generation == generation && s.client.get() == &client;
    });
  };
  if (!current()) return false;
  // The pointer this store puts in, kept because `player` is moved into the slot; the rollback
  // below compares against it.
  const JsonPtr stored = player;
  JsonPtr replaced =
      account.player.with([&](JsonPtr& p) { return std::exchange(p, std::move(player)); });
  if (after_store) after_store();
  if (current()) return true;
  // A logout or login changed the session meanwhile: put back what this store replaced unless
  // something was stored since. Their own store of the player follows their session change.
  account.player.with([&](JsonPtr& p) {
    if (p == stored) p = std::move(replaced);
  });
  return false;
}

// For example, at generation 4 the returned session carries 4 and the account goes on with 5, so
// store_session refuses a login that began at 4.
AccountSession take_session(Account& account) {
  return account.session.with([](AccountSession& s) {
    AccountSession out{std::exchange(s.client, nullptr), std::exchange(s.ctx, nullptr),
                       s.generation};
    ++s.generation;
    return out;
  });
}

void advance_session_generation(Account& account) {
  account.session.with([](AccountSession& s) { ++s.generation; });
}

}  // namespace omra
