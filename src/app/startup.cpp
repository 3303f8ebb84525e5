#include "app/startup.h"

#include "app/full_round_plan.h"
#include "client/endpoints.h"
#include "data/json_fields.h"
#include "data/open_file_limit.h"
#include "records/account.h"
#include "records/accounts_file.h"
#include "records/log.h"

namespace omra {

std::unique_ptr<AppState> build_app_state() {
  return build_app_state(accounts_store());
}

std::unique_ptr<AppState> build_app_state(const AccountsStore& store) {
  // Every account holds connections of its own; a desktop's usual soft limit fits only a few
  // hundred of them.
  const std::optional<OpenFileLimit> limit = raise_open_file_limit();
  auto app = std::make_unique<AppState>();
  app->log = make_log_sink();
  app->round_plan = full_round_plan();
  // The limit warning is the first line, and it needs the number of accounts: what loading
  // says waits until the warning is out.
  const auto loading_log = make_log_sink(-1);
  LoadedAccounts loaded = load_accounts(store, loading_log);
  if (limit) {
    if (auto warning = open_file_limit_warning(*limit, loaded.accounts.size()))
      log_line(app->log, std::nullopt, *warning);
  }
  // A broken endpoints file is ignored; the user reads why before the built-in placeholder
  // origin fails a login.
  for (const std::string& problem : endpoints_problems()) log_line(app->log, std::nullopt, problem);
  for (LogEntry& entry : loading_log->snapshot()) app->log->add(std::move(entry));
  app->accounts = std::move(loaded.accounts);
  app->loop_min = std::make_shared<RoundInterval>(loaded.loop_min);
  app->auto_on_open = loaded.auto_on_open;
  prefill_forms(*app);
  return app;
}

void prefill_forms(AppState& app) {
  AccountForm& form = app.account_form;
  RegistrationForm& reg = app.registration;
  form = AccountForm{};
  reg.reg_name.clear();
  reg.reg_gender = kDefaultLordGender;
  reg.reg_profession = kDefaultLordProfession;
  reg.reg_area = kDefaultLordRegion;
  if (!app.accounts.empty()) {
    const Account& first = *app.accounts.front();
    form.add_user = first.user;
    form.add_password = first.password;
    form.add_server = first.server;
    first.cfg.with([&](const Json& cfg) {
      const Json& choices = json_member(cfg, "tao_nv");
      if (!choices.is_object() || choices.empty()) return;
      reg.reg_name = json_string(choices, "ten");
      reg.reg_gender = json_i64(choices, "gioi_tinh");
      reg.reg_profession = json_i64(choices, "nghe");
      reg.reg_area = json_i64(choices, "vung");
    });
  }
  reg.reg_user = form.add_user;
  reg.reg_password = form.add_password;
  reg.reg_server = form.add_server;
}

}  // namespace omra
