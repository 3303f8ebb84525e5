#include "app/worker.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "app/login_jobs.h"
#include "app/overview_refresh.h"
#include "app/records/account.h"
#include "app/records/auto_ctx.h"
#include "app/records/log.h"
#include "client/client.h"
#include "client/commands.h"
#include "client/login.h"
#include "data/detached_thread.h"
#include "data/saturating.h"
#include "engine/round.h"

namespace omra {
namespace {

// Start, stop and the worker's last step are decided under one small mutex per account, so a
// start can never fall between the worker's "I am ending" and its thread's end. The generation
// counts the starts that switched automation on; a worker serves the newest one.
struct WorkerControl {
  std::mutex mutex;
  std::uint64_t generation = 0;
};

std::shared_ptr<WorkerControl> control_of(const std::shared_ptr<Account>& account) {
  using Table = std::map<std::weak_ptr<Account>, std::shared_ptr<WorkerControl>, std::owner_less<>>;
  // Never destroyed: detached workers may still use it while the program exits.
  static auto& table = *new Guarded<Table>();
  return table.with([&](Table& t) {
    const auto it = t.find(account);
    if (it != t.end()) return it->second;
    // Entries of accounts that are gone cannot have a live worker (it holds its account).
    std::erase_if(t, [](const auto& entry) { return entry.first.expired(); });
    return t.emplace(account, std::make_shared<WorkerControl>()).first->second;
  });
}

enum class PassEnd { kStopped, kLoginFailed };

struct WorkerRefs {
  std::shared_ptr<Account> account;
  std::shared_ptr<LogSink> log;
  std::shared_ptr<RoundInterval> loop_min;
  RoundPlan plan;
  WorkerOptions options;
  std::shared_ptr<WorkerControl> control;
};

bool stop_requested(const Account& account) {
  return account.stop_requested.load();
}

// Logs the account in on a new client. Returns false when the login failed; `stored` tells
// whether the session was kept (a logout during the login wins and drops it).
bool log_in(const WorkerRefs& w, const std::string& tag, bool* stored) {
  Account& account = *w.account;
  // A protected text that could not be unprotected is never sent as a password.
  if (account.password_unreadable) {
    log_line(w.log, tag, unreadable_password_line(account));
    return false;
  }
  const std::uint64_t generation = session_generation(account);
  std::shared_ptr<Client> client = new_client(w.options.client);
  Result<JsonPtr> player = portal_login(client, account.user, account.password, account.server);
  if (!player) {
    log_line(w.log, tag, "✖ Đăng nhập lại " + tag + " thất bại: " + player.error().message);
    return false;
  }
  std::shared_ptr<AutoCtx> ctx = make_auto_ctx(client, make_log_fn(w.log, tag));
  *stored = store_session(account, generation, client, std::move(ctx));
  if (*stored) publish_login(account, generation, *player);
  return true;
}

void wait_round_interval(const WorkerRefs& w) {
  std::int64_t units = w.loop_min->get();
  if (units < 0) units = 0;
  const std::int64_t pauses = sat_mul(units, w.options.pauses_per_unit);
  for (std::int64_t i = 0; i < pauses; ++i) {
    if (stop_requested(*w.account)) return;
    std::this_thread::sleep_for(w.options.pause);
  }
}

void refresh_player(const WorkerRefs& w) {
  const std::shared_ptr<Client> client = account_client(*w.account);
  if (!client) return;
  Result<JsonPtr> fetched = fetch_player(*client);
  if (!fetched || !*fetched) return;
  // The merged copy: members the reply listed as unchanged stay in the account's document.
  if (JsonPtr merged = cached_player(*client)) w.account->player.set(std::move(merged));
}

// Rounds until a stop request or a failed login.
PassEnd serve(const WorkerRefs& w) {
  Account& account = *w.account;
  const std::string tag = account_tag(account);
  if (stop_requested(account)) return PassEnd::kStopped;
  for (;;) {
    if (!account_has_client(account)) {
      bool stored = false;
      if (!log_in(w, tag, &stored)) return PassEnd::kLoginFailed;
      // A stop or a logout that came during the login wins over it.
      if (stop_requested(account)) return PassEnd::kStopped;
      if (!stored) continue;
      refresh_overview(account);
    }
    const std::uint64_t round = account.round_counter.fetch_add(1) + 1;
    run_round(w.plan, w.account, w.log, round);
    wait_round_interval(w);
    if (stop_requested(account)) return PassEnd::kStopped;
    refresh_player(w);
    if (stop_requested(account)) return PassEnd::kStopped;
  }
}

void auto_worker_loop(WorkerRefs w, std::uint64_t generation) {
  Account& account = *w.account;
  if (w.options.thread_probe) w.options.thread_probe(1);
  for (;;) {
    const PassEnd end = serve(w);
    std::lock_guard lock(w.control->mutex);
    // A failed login ends the run it served, not one a later start began.
    if (end == PassEnd::kLoginFailed && w.control->generation == generation)
      account.running.store(false);
    // Last step: a start that came while this worker was ending is served by it.
    if (account.running.load() && !account.stop_requested.load()) {
      generation = w.control->generation;
      continue;
    }
    if (w.options.thread_probe) w.options.thread_probe(-1);
    account.worker_alive.store(false);
    return;
  }
}

void spawn_worker(WorkerRefs refs, std::uint64_t generation) {
  auto loop = [refs = std::move(refs), generation]() mutable {
    auto_worker_loop(std::move(refs), generation);
  };
  start_detached_or_abort(std::move(loop), "luồng auto");
}

}  // namespace

void start_auto(const std::shared_ptr<LogSink>& log, const std::shared_ptr<RoundInterval>& loop_min,
                const std::shared_ptr<Account>& account, const RoundPlan& plan,
                WorkerOptions options) {
  const std::shared_ptr<WorkerControl> control = control_of(account);
  std::uint64_t generation = 0;
  bool spawn = false;
  {
    std::lock_guard lock(control->mutex);
    if (account->running.exchange(true)) return;
    account->stop_requested.store(false);
    generation = ++control->generation;
    // A worker still alive (finishing after a stop) takes this run over.
    spawn = !account->worker_alive.exchange(true);
  }
  const std::string tag = account_tag(*account);
  log_line(log, tag, "▶ Bắt đầu auto " + tag + " (chạy song song, không chờ acc khác).");
  if (spawn)
    spawn_worker(WorkerRefs{account, log, loop_min, plan, std::move(options), control}, generation);
}

void stop_auto(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account) {
  const std::shared_ptr<WorkerControl> control = control_of(account);
  {
    std::lock_guard lock(control->mutex);
    if (!account->running.load()) return;
    account->stop_requested.store(true);
    account->running.store(false);
  }
  const std::string tag = account_tag(*account);
  log_line(log, tag, "Đã dừng auto " + tag + ".");
}

void stop_auto(const AppState& app, const std::shared_ptr<Account>& account) {
  stop_auto(app.log, account);
}

}  // namespace omra
