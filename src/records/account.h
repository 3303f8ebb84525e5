#pragma once
// One game account the user keeps in the tool, shared by the window and every thread that
// serves it. Each mutable field sits behind its own mutex; the flags and the round counter are
// atomic. Identity is (user, server), compared byte for byte.
//
// The session (client, automation context and the player document read under it) is one unit
// under one lock, with a generation that logout and removal advance: a login that started under
// an older generation never stores its late session over a logout. Every stored session and
// every logout gives the session a new stamp: a player read under one stamp is stored only while
// the session still has it, so a read that lands after a logout or a newer login stores nothing.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/guarded.h"
#include "data/json.h"
#include "data/shared_document.h"
#include "data/stop_flag.h"
#include "records/auto_ctx.h"

namespace omra {

struct Client;

inline constexpr std::string_view kStatusLoggedOut = "Chưa đăng nhập";
inline constexpr std::string_view kStatusLoggedIn = "Đã đăng nhập";

// Names one state of an account's session; a read takes it with the client it reads on and
// hands it to the store.
struct SessionStamp {
  std::uint64_t value = 0;
  friend bool operator==(SessionStamp, SessionStamp) = default;
};

struct AccountSession {
  // Both empty when not logged in.
  std::shared_ptr<Client> client;
  std::shared_ptr<AutoCtx> ctx;
  // The last player document read under this session and stored; nullptr = none.
  JsonPtr player;
  std::uint64_t generation = 0;
  SessionStamp stamp;
};

// A run of automation that Account::start_run switched on.
struct AutoRun {
  // The run's number; a worker serves the newest.
  std::uint64_t number = 0;
  // No worker is alive: the caller starts one for the run. Otherwise the one alive (ending
  // after a stop) takes the run over.
  bool spawn_worker = false;
};

// What a worker does after a pass of rounds.
enum class AfterPass {
  kGoOn,
  kEnd,
  // Ends after its failed login switched automation off.
  kEndSwitchedOff,
};

struct Account {
  Account(std::string user, std::string password, std::string server, JsonPtr cfg,
          std::string protected_password = {}, bool password_unreadable = false);
  Account(const Account&) = delete;
  Account& operator=(const Account&) = delete;

  const std::string user;
  // Clear text, only ever sent to the game's login; empty when the password is unreadable.
  const std::string password;
  const std::string server;
  // The protected form the accounts file held, written back unchanged at every save (empty:
  // the next save protects `password`).
  const std::string protected_password;
  // protected_password cannot be recovered by this user on this machine: it is never sent, and
  // logging the account in fails.
  const bool password_unreadable;

  // The settings object (complete, see normalize_cfg). Accounts of the file without settings of
  // their own share the template's document until theirs is changed; a round reads it as it
  // stands, without a copy.
  SharedDocument cfg;
  Guarded<std::string> status{std::string(kStatusLoggedOut)};

  // Rounds started since the account was loaded.
  std::atomic<std::uint64_t> round_counter{0};
  // Set while the window's player refresh of this account is in flight: one at a time, so an
  // older reply never lands after a newer one.
  std::atomic<bool> player_refresh_in_flight{false};

  // Runs f on the session under its lock and returns what f returns; f only reads, and must not
  // block or take another lock.
  template <class F>
  auto read_session(F&& f) const {
    return session_.with([&](const AccountSession& s) { return std::forward<F>(f)(s); });
  }

  // Automation: switched on by a start, off by a stop or by its worker after a failed login.
  bool running() const { return running_.load(); }
  // The last stop has asked the worker to end after its round, or at once during its wait.
  bool stop_requested() const { return stop_requested_.load(); }
  // The worker's wait between rounds: until a stop or `length` has passed. True on a stop.
  bool wait_for_stop(std::chrono::milliseconds length) const {
    return stop_requested_.wait_for(length);
  }
  // A worker thread serves the account, or is still ending after a stop.
  bool worker_alive() const { return worker_alive_.load(); }

  // A start: switches automation on unless it is on already (then nothing). The new run, and
  // whether the caller is to start its worker.
  std::optional<AutoRun> start_run();
  // A stop: switches automation off and asks the worker to stop. False when it was off.
  bool request_stop();
  // The worker's last step after a pass of `run`'s rounds. A failed login switches off that
  // run, not one a later start began. A run still on and no stop asked: the worker goes on
  // with the newest run, whose number `run` becomes. Otherwise the account has no worker alive
  // any more; `on_end` runs just before that, under the same lock.
  AfterPass finish_pass(bool login_failed, std::uint64_t& run, const std::function<void()>& on_end);

 private:
  // Changed only by the three operations above, together under worker_runs_'s lock, so that
  // at most one worker per account is ever alive and a start can never fall between the
  // worker's "I am ending" and its thread's end.
  std::atomic<bool> running_{false};
  // The worker sleeps on it between rounds.
  StopFlag stop_requested_;
  std::atomic<bool> worker_alive_{false};
  // The starts that switched automation on; a worker serves the newest.
  Guarded<std::uint64_t> worker_runs_;

  // Changed only through the session functions below, which keep its rules.
  Guarded<AccountSession> session_;

  friend std::optional<SessionStamp> store_session(Account& account, std::uint64_t generation,
                                                   std::shared_ptr<Client> client,
                                                   std::shared_ptr<AutoCtx> ctx,
                                                   bool start_keep_alive);
  friend bool store_player(Account& account, SessionStamp read_under, JsonPtr player);
  friend AccountSession take_session(Account& account);
  friend void advance_session_generation(Account& account);
};

// A new record: status "Chưa đăng nhập", no player, no session, counter 0, automation off.
std::shared_ptr<Account> make_account(std::string user, std::string password, std::string server,
                                      Json cfg, std::string protected_password = {},
                                      bool password_unreadable = false);
// The same with a settings document that others may share.
std::shared_ptr<Account> make_account(std::string user, std::string password, std::string server,
                                      JsonPtr cfg, std::string protected_password = {},
                                      bool password_unreadable = false);

// "user@server", the account's name in the log, the log filter, the settings editor and the
// chat link.
std::string account_tag(const Account& account);

// A copy of the session as it is now: client, context, player, generation and stamp together.
AccountSession account_session(const Account& account);
bool account_has_client(const Account& account);
// A new reference to the session's client / context / player (nullptr when none).
std::shared_ptr<Client> account_client(const Account& account);
std::shared_ptr<AutoCtx> account_ctx(const Account& account);
JsonPtr account_player(const Account& account);
// A deep copy of the settings object.
Json clone_account_cfg(const Account& account);
// The settings object as it stands, shared.
JsonPtr account_cfg(const Account& account);

// The generation a login job or worker reads before it logs in.
std::uint64_t session_generation(const Account& account);

// Stores a new session when the generation still is `generation`; the session it replaces, or
// the one it does not store, has its keep-alive stopped. The stamp of the stored session, or
// nothing when it was not stored. The player document stays as it was until the login
// publishes its own.
std::optional<SessionStamp> store_session(Account& account, std::uint64_t generation,
                                          std::shared_ptr<Client> client,
                                          std::shared_ptr<AutoCtx> ctx);
// As store_session, and the stored client's keep-alive starts in the same step: a session that
// is not stored never sends one, and a logout that takes the session stops it.
std::optional<SessionStamp> store_logged_in_session(Account& account, std::uint64_t generation,
                                                    std::shared_ptr<Client> client,
                                                    std::shared_ptr<AutoCtx> ctx);

// The one way a player document reaches the account: stored while the session still has the
// stamp `read_under`, which the reader took with the client it read on. A read that lands after
// a logout or a newer login stores nothing. Returns whether it was stored.
bool store_player(Account& account, SessionStamp read_under, JsonPtr player);

// After a stored login: the login's player document and status "Đã đăng nhập", unless a logout
// or a newer login has come since. A logout between the two writes has written its status
// first; it is put back, so a logout always leaves the account logged out. Returns whether the
// login was published.
bool publish_login(Account& account, SessionStamp stamp, JsonPtr player);

// Takes the session out (logout) with its player and advances the generation, so logins in
// flight store nothing. The caller hands the client to the logout job.
AccountSession take_session(Account& account);

// Advances the generation without touching the stored session (removal: the client of a
// removed account is not logged out, but no late login may store into it).
void advance_session_generation(Account& account);

}  // namespace omra
