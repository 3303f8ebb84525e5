/*
 * Keeps an account's automation switches and its login session consistent across threads.
 * start_run, request_stop and finish_pass change running_, stop_requested_ and worker_alive_ only
 * inside worker_runs_'s lock, so a start, a stop and a worker's ending are seen in one order.
 * Every session write goes through session_'s lock. store_session checks the generation and
 * store_player checks the stamp. take_session and advance_session_generation move the generation
 * on, so a login or player read that began before a logout stores nothing after it. Keep-alives of
 * clients that are dropped are stopped after the lock is released.
 */
#include "records/account.h"

#include <utility>

#include "client/client.h"
#include "client/login.h"

namespace omra {
namespace {

// A refused store or a replaced empty session can hand in a null client, which is skipped;
// otherwise only the client's stop flag is set.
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

// exchange returns the old value, so when automation was already on nothing changes and nullopt
// comes back. Otherwise the counter goes up under the lock: a counter of 3 gives run 4.
// spawn_worker is true only when worker_alive_ was false, and the same exchange marks the worker
// alive. Clearing stop_requested_ lets a worker still ending after a stop see the new run in
// finish_pass and go on.
std::optional<AutoRun> Account::start_run() {
  return worker_runs_.with([&](std::uint64_t& runs) -> std::optional<AutoRun> {
    if (running_.exchange(true)) return std::nullopt;
    stop_requested_.store(false);
    return AutoRun{++runs, !worker_alive_.exchange(true)};
  });
}

// Inside the same lock as finish_pass, so a stop cannot fall between that function's check of
// running_ and stop_requested_ and the decision it takes on them.
bool Account::request_stop() {
  return worker_runs_.with([&](const std::uint64_t&) {
    if (!running_.load()) return false;
    stop_requested_.store(true);
    running_.store(false);
    return true;
  });
}

// runs == run means no new start has come since this worker adopted its run. Example: the worker
// serves run 4, a stop and then a start make the counter 5, and the login fails. Run 5 stays on,
// the start has cleared stop_requested_, and the worker goes on with run = 5.
AfterPass Account::finish_pass(bool login_failed, std::uint64_t& run,
                               const std::function<void()>& on_end) {
  return worker_runs_.with([&](const std::uint64_t& runs) {
    bool switched_off = false;
    if (login_failed && runs == run) {
      running_.store(false);
      switched_off = true;
    }
    // A start that came while the worker was ending is served by it.
    if (running_.load() && !stop_requested_.load()) {
      // Adopting the newest number lets this worker's next failed login match the counter again.
      run = runs;
      return AfterPass::kGoOn;
    }
    // on_end runs under the lock and before worker_alive_ goes false. A start that comes
    // afterwards therefore spawns a new worker only once on_end has finished.
    if (on_end) on_end();
    worker_alive_.store(false);
    return switched_off ? AfterPass::kEndSwitchedOff : AfterPass::kEnd;
  });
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

// One lock read for all five fields. Separate calls to account_client and account_player could
// each see a different session.
AccountSession account_session(const Account& account) {
  return account.read_session([](const AccountSession& s) { return s; });
}

bool account_has_client(const Account& account) {
  return account.read_session([](const AccountSession& s) { return s.client != nullptr; });
}

std::shared_ptr<Client> account_client(const Account& account) {
  return account.read_session([](const AccountSession& s) { return s.client; });
}

std::shared_ptr<AutoCtx> account_ctx(const Account& account) {
  return account.read_session([](const AccountSession& s) { return s.ctx; });
}

JsonPtr account_player(const Account& account) {
  return account.read_session([](const AccountSession& s) { return s.player; });
}

Json clone_account_cfg(const Account& account) {
  return account.cfg.get();
}

JsonPtr account_cfg(const Account& account) {
  return account.cfg.snapshot();
}

std::uint64_t session_generation(const Account& account) {
  return account.read_session([](const AccountSession& s) { return s.generation; });
}

// Example: a login reads generation 7, and a logout's take_session makes it 8. This store then
// returns nullopt, and the client it brought has its keep-alive stopped below.
std::optional<SessionStamp> store_session(Account& account, std::uint64_t generation,
                                          std::shared_ptr<Client> client,
                                          std::shared_ptr<AutoCtx> ctx, bool start_keep_alive) {
  AccountSession replaced;
  bool same_client = false;
  const std::optional<SessionStamp> stored =
      account.session_.with([&](AccountSession& s) -> std::optional<SessionStamp> {
        if (s.generation != generation) return std::nullopt;
        // Compared before the exchange, so storing the same client again does not stop its own
        // keep-alive afterwards.
        same_client = s.client == client;
        // Under the lock, so a logout, which takes the session under it, comes after the start
        // and stops the thread.
        if (start_keep_alive && client) omra::start_keep_alive(client);
        // The old client and context are moved into `replaced` so they are released after the
        // lock. s.player is left as it is.
        replaced.client = std::exchange(s.client, std::move(client));
        replaced.ctx = std::exchange(s.ctx, std::move(ctx));
        // A new stamp on every stored session, so a player read under the previous session no
        // longer matches in store_player.
        ++s.stamp.value;
        return s.stamp;
      });
  // Outside the lock: the references released here may be the last ones.
  if (stored) {
    if (!same_client) stop_keep_alive(replaced.client);
  } else {
    // On refusal the lambda returned before its move, so `client` still holds the caller's
    // reference.
    stop_keep_alive(client);
  }
  return stored;
}

std::optional<SessionStamp> store_session(Account& account, std::uint64_t generation,
                                          std::shared_ptr<Client> client,
                                          std::shared_ptr<AutoCtx> ctx) {
  return store_session(account, generation, std::move(client), std::move(ctx), false);
}

std::optional<SessionStamp> store_logged_in_session(Account& account, std::uint64_t generation,
                                                    std::shared_ptr<Client> client,
                                                    std::shared_ptr<AutoCtx> ctx) {
  return store_session(account, generation, std::move(client), std::move(ctx), true);
}

bool store_player(Account& account, SessionStamp read_under, JsonPtr player) {
  // The check and the store are one step: no logout or login can come between them.
  const bool stored = account.session_.with([&](AccountSession& s) {
    // A different stamp means that a store_session or a take_session came after the read, so the
    // document is refused.
    if (s.stamp != read_under) return false;
    std::swap(s.player, player);
    return true;
  });
  // `player` now holds the replaced document (or the refused one); freed outside the lock.
  return stored;
}

bool publish_login(Account& account, SessionStamp stamp, JsonPtr player) {
  // Order: player stored, status set, then the client checked again. A take_session after the
  // store leaves no client, so the status written here is put back to logged out and false comes
  // back.
  if (!store_player(account, stamp, std::move(player))) return false;
  account.status.set(std::string(kStatusLoggedIn));
  if (account_has_client(account)) return true;
  account.status.set(std::string(kStatusLoggedOut));
  return false;
}

AccountSession take_session(Account& account) {
  return account.session_.with([](AccountSession& s) {
    // The old generation and stamp leave with the session, so the caller sees the values the
    // session had before the logout.
    AccountSession out{std::exchange(s.client, nullptr), std::exchange(s.ctx, nullptr),
                       std::exchange(s.player, nullptr), s.generation, s.stamp};
    // The generation refuses pending store_session calls, and the stamp refuses pending
    // store_player calls. Both are needed.
    ++s.generation;
    ++s.stamp.value;
    return out;
  });
}

void advance_session_generation(Account& account) {
  // The stamp is left as it is, so a player read under the current session can still be stored.
  account.session_.with([](AccountSession& s) { ++s.generation; });
}

}  // namespace omra
