#pragma once
// The side panel's add-account form (user, password, server) and its two buttons. The form
// draws (account_form.cpp) and its buttons do what account_form_logic.cpp says.

#include "app/app_state.h"

namespace omra {

// "Đăng nhập": with a user name, adds (or finds) the account, selects it and starts its login.
// Returns whether a login was started.
bool press_form_login(AppState& app);

// "Đăng ký": copies the form into the registration fields and opens the window.
void press_form_register(AppState& app);

// Drawing. Enter in the form's user or password field presses "Đăng nhập".
void account_form_ui(AppState& app);
void account_form_buttons_ui(AppState& app);

}  // namespace omra
