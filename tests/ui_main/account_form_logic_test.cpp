// The add-account form's rules.

#include "ui_main/account_form.h"

#include <gtest/gtest.h>

#include "client/endpoints.h"
#include "data/json_fields.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;

// Looked up once on first use and shared by every test that waits for a login request.
const std::string& login_path() {
  static const std::string p = builtin_endpoints().path("portal_login");
  return p;
}

// With no user set, the press returns false, adds no account and writes no log line.
TEST(FormLogin, EmptyUserDoesNothing) {
  auto app = app_with({});
  app->account_form.add_password = "x";
  EXPECT_FALSE(press_form_login(*app));
  EXPECT_TRUE(app->accounts.empty());
  EXPECT_TRUE(test::log_lines(*app).empty());
}

// An account already listed for the same user and server is reused, not duplicated. Its stored
// password is sent instead of the typed one, and the selection moves to its index.
TEST(FormLogin, ListedAccountLogsInWithItsStoredPassword) {
  test::GameOrigin origin;
  auto app = app_with({});
  app->accounts.push_back(test::new_account("a", "s1", "cũ"));
  app->accounts.push_back(test::new_account("b", "s2", "mật"));
  app->selected = 0;
  app->account_form.add_user = "b";
  app->account_form.add_password = "đã gõ";
  app->account_form.add_server = "s2";
  EXPECT_TRUE(press_form_login(*app));
  EXPECT_EQ(app->accounts.size(), 2u);
  EXPECT_EQ(app->selected, 1u);
  // Waits until the origin's server has received one request to the login path, then reads the
  // password from its JSON body.
  ASSERT_TRUE(origin.server.wait_for(login_path(), 1));
  const auto req = origin.server.requests_to(login_path()).at(0);
  ASSERT_TRUE(req.json.has_value());
  EXPECT_EQ(json_string(*req.json, "password"), "mật");
}

TEST(FormLogin, NewAccountIsAddedAndSelected) {
  test::GameOrigin origin;
  auto app = app_with({{"a", "s1"}});
  app->account_form.add_user = "a";
  app->account_form.add_password = "p";
  // The same user on another server counts as a separate account, so it is appended at index 1 and
  // selected.
  app->account_form.add_server = "s3";  // same user on another server: another account
  EXPECT_TRUE(press_form_login(*app));
  ASSERT_EQ(app->accounts.size(), 2u);
  EXPECT_EQ(app->accounts[1]->server, "s3");
  EXPECT_EQ(app->selected, 1u);
  EXPECT_TRUE(origin.server.wait_for(login_path(), 1));
}

// Pressing register opens the registration with the form's user, password and server copied in,
// while the lord name and area already chosen stay untouched.
TEST(FormRegister, CopiesTheFormAndKeepsTheLordChoices) {
  auto app = app_with({});
  app->account_form.add_user = "u";
  app->account_form.add_password = "p";
  app->account_form.add_server = "e1";
  app->registration.reg_name = "Lý";
  app->registration.reg_area = 5;
  press_form_register(*app);
  EXPECT_TRUE(app->registration.register_open);
  EXPECT_EQ(app->registration.reg_user, "u");
  EXPECT_EQ(app->registration.reg_password, "p");
  EXPECT_EQ(app->registration.reg_server, "e1");
  EXPECT_EQ(app->registration.reg_name, "Lý");
  EXPECT_EQ(app->registration.reg_area, 5);
}

}  // namespace
}  // namespace omra
