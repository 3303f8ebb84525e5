// The add-account form's two buttons.

#include "ui_main/account_form.h"

#include "app/login_jobs.h"
#include "app/records/account.h"
#include "app/registry.h"

namespace omra {

bool press_form_login(AppState& app) {
  if (app.add_user.empty()) return false;
  const std::size_t i = add_account(app, app.add_user, app.add_password, app.add_server);
  app.selected = i;
  spawn_login(app.log, app.accounts[i]);
  return true;
}

void press_form_register(AppState& app) {
  app.reg_user = app.add_user;
  app.reg_password = app.add_password;
  app.reg_server = app.add_server;
  app.register_open = true;
}

}  // namespace omra
