// The add-account form's two buttons.

#include "ui_main/account_form.h"

#include "app/login_jobs.h"
#include "app/registry.h"
#include "records/account.h"

namespace omra {

bool press_form_login(AppState& app) {
  const AccountForm& form = app.account_form;
  // Without a user name nothing is added and no login starts.
  if (form.add_user.empty()) return false;
  // The index of the account, new or found; it is selected and its login is started.
  const std::size_t i = add_account(app, form.add_user, form.add_password, form.add_server);
  app.selected = i;
  spawn_login(app.log, app.accounts[i]);
  return true;
}

void press_form_register(AppState& app) {
  const AccountForm& form = app.account_form;
  RegistrationForm& reg = app.registration;
  reg.reg_user = form.add_user;
  reg.reg_password = form.add_password;
  reg.reg_server = form.add_server;
  // The form is copied as it is, empty fields included; the flag opens the window.
  reg.register_open = true;
}

}  // namespace omra
