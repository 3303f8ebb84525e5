#include "app/registry.h"

#include <string>

#include "app/app_state.h"
#include "app/overview_refresh.h"
#include "app/records/account.h"
#include "app/records/settings_defaults.h"
#include "data/detached_thread.h"

namespace omra {

std::size_t add_account(AppState& app, std::string_view user, std::string_view password,
                        std::string_view server) {
  for (std::size_t i = 0; i < app.accounts.size(); ++i) {
    if (app.accounts[i]->user == user && app.accounts[i]->server == server) return i;
  }
  app.accounts.push_back(make_account(std::string(user), std::string(password), std::string(server),
                                      normalize_cfg(Json::object())));
  return app.accounts.size() - 1;
}

void open_account_settings(AppState& app, std::size_t index) {
  app.settings_account = index;
  app.settings_section = "hn";
  if (index >= app.accounts.size()) return;
  const std::shared_ptr<Account>& account = app.accounts[index];
  Json cfg = clone_account_cfg(*account);
  const std::string tag = account_tag(*account);
  // Only text: a number here is no training or sell list.
  const auto text_of = [&](const char* key) {
    const Json& v = json_member(cfg, key);
    return v.is_string() ? v.get<std::string>() : std::string();
  };
  app.troops_text = text_of("troops");
  app.sell_text = text_of("sell");
  app.settings_draft = SettingsDraft{tag, cfg, std::move(cfg)};
  app.edit_texts.clear();
  app.settings_label = tag;
  if (account_has_client(*account)) {
    start_detached_or_abort([account] { refresh_overview_job(account); });
  }
}

}  // namespace omra
