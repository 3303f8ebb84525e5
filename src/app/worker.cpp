#include "app/worker.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/account_login.h"
#include "app/overview_refresh.h"
#include "client/client.h"
#include "client/commands.h"
#include "data/detached_thread.h"
#include "data/saturating.h"
#include "data/thread_stack.h"
#include "engine/round.h"
#include "records/account.h"
#include "records/log.h"

namespace omra {
namespace {

enum class PassEnd { kStopped, kLoginFailed };

struct WorkerRefs {
  std::shared_ptr<Account> account;
  std::shared_ptr<LogSink> log;
  std::shared_ptr<RoundInterval> loop_min;
  RoundPlan plan;
  WorkerOptions options;
};

bool stop_requested(const Account& account) {
  return account.stop_requested();
}

// One sleep to the end of the interval, which a stop request ends at once: an account that
// waits wakes only when its next round is due.
void wait_round_interval(const WorkerRefs& w) {
  std::int64_t units = w.loop_min->get();
  if (units < 0) units = 0;
  const std::int64_t pauses = sat_mul(units, w.options.pauses_per_unit);
  const std::chrono::milliseconds length(sat_mul(pauses, w.options.pause.count()));
  release_unused_stack();
  (void)w.account->wait_for_stop(length);
}

void refresh_player(const WorkerRefs& w) {
  const AccountSession session = account_session(*w.account);
  if (!session.client) return;
  // A failed read leaves the account's copy as it is; one that lands after a logout or a newer
  // login stores nothing.
  if (Result<JsonPtr> player = fetch_merged_player(*session.client); player && *player)
    store_player(*w.account, session.stamp, std::move(*player));
}

// Rounds until a stop request or a failed login.
PassEnd serve(const WorkerRefs& w) {
  Account& account = *w.account;
  const std::string tag = account_tag(account);
  if (stop_requested(account)) return PassEnd::kStopped;
  for (;;) {
    if (!account_has_client(account)) {
      // A protected text that could not be unprotected is never sent as a password.
      if (account.password_unreadable) {
        log_line(w.log, tag, unreadable_password_line(account));
        return PassEnd::kLoginFailed;
      }
      const std::shared_ptr<Client> client = new_client(w.options.client);
      Result<std::optional<AccountLogin>> login = log_in_account(account, client, w.log);
      if (!login) {
        log_line(w.log, tag, "✖ Đăng nhập lại " + tag + " thất bại: " + login.error().message);
        return PassEnd::kLoginFailed;
      }
      if (*login) publish_login(account, (*login)->stamp, (*login)->player);
      // A stop or a logout that came during the login wins over it.
      if (stop_requested(account)) return PassEnd::kStopped;
      if (!*login) continue;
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
  const std::function<void()> on_end = [&w] {
    if (w.options.thread_probe) w.options.thread_probe(-1);
  };
  for (;;) {
    const PassEnd end = serve(w);
    const AfterPass next = account.finish_pass(end == PassEnd::kLoginFailed, generation, on_end);
    if (next == AfterPass::kGoOn) continue;
    if (next == AfterPass::kEndSwitchedOff && w.options.switched_off) w.options.switched_off();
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
  const std::optional<AutoRun> run = account->start_run();
  if (!run) return;
  const std::string tag = account_tag(*account);
  log_line(log, tag, "▶ Bắt đầu auto " + tag + " (chạy song song, không chờ acc khác).");
  if (run->spawn_worker)
    spawn_worker(WorkerRefs{account, log, loop_min, plan, std::move(options)}, run->number);
}

void stop_auto(const std::shared_ptr<LogSink>& log, const std::shared_ptr<Account>& account) {
  if (!account->request_stop()) return;
  const std::string tag = account_tag(*account);
  log_line(log, tag, "Đã dừng auto " + tag + ".");
}

}  // namespace omra
