/*
 * Edits the application record's account list and ties the automation switches to its running
 * count. Each start and stop is noted, and a worker that switches itself off reaches the count
 * through the notifier it is given.
 */
#include "app/registry.h"

#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/overview_refresh.h"
#include "app/worker.h"
#include "data/detached_thread.h"
#include "records/account.h"
#include "records/settings_defaults.h"

namespace omra {

std::size_t add_account(AppState& app, std::string_view user, std::string_view password,
                        std::string_view server) {
  for (std::size_t i = 0; i < app.accounts.size(); ++i) {
    // Matched on user and server only; the password passed for an existing account is ignored.
    if (app.accounts[i]->user == user && app.accounts[i]->server == server) return i;
  }
  app.accounts.push_back(make_account(std::string(user), std::string(password), std::string(server),
                                      normalize_cfg(Json::object())));
  return app.accounts.size() - 1;
}

void open_account_settings(AppState& app, std::size_t index) {
  app.editor.open(index);
  if (index >= app.accounts.size()) return;
  const std::shared_ptr<Account>& account = app.accounts[index];
  app.editor.load(account_tag(*account), clone_account_cfg(*account));
  if (account_has_client(*account)) {
    // The lambda holds its own reference, so the account lives until the refresh ends even if the
    // list drops it.
    start_detached_or_abort([account] { refresh_overview_job(account); });
  }
}

void start_auto(AppState& app, const std::shared_ptr<Account>& account) {
  WorkerOptions options;
  options.switched_off = app.running_count.change_notifier();
  start_auto(app.log, app.loop_min, account, app.round_plan, std::move(options));
  app.running_count.note_change();
}

void stop_auto(AppState& app, const std::shared_ptr<Account>& account) {
  stop_auto(app.log, account);
  app.running_count.note_change();
}

}  // namespace omra
