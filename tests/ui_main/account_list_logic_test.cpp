// The account list's rows, the row click and the four menu actions.

#include "ui_main/account_list.h"

#include <gtest/gtest.h>

#include "client/client.h"
#include "client/endpoints.h"
#include "tests/support/account_player.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;
using test::count_lines_ending;

TEST(AccountRowView, ColoursFollowSelectionAndClient) {
  struct Case {
    bool has_client;
    bool selected;
    colour::Rgba user;
    colour::Rgba status;
  };
  const Case cases[] = {
      {false, false, 0xffd6eaf5, 0xff667a8a},
      {true, false, 0xffd6eaf5, 0xff4ac76a},
      {false, true, 0xff4cb6e8, 0xff667a8a},
      {true, true, 0xff4cb6e8, 0xff4ac76a},
  };
  for (const Case& c : cases) {
    const AccountRowView v = account_row_view("an", "s2", "Đã đăng nhập", c.has_client, c.selected);
    EXPECT_EQ(v.user, "an");
    EXPECT_EQ(v.server, "s2");
    EXPECT_EQ(v.status, "Đã đăng nhập");
    EXPECT_EQ(v.user_colour, c.user);
    EXPECT_EQ(v.server_colour, 0xff667a8au);
    EXPECT_EQ(v.status_colour, c.status);
  }
}

TEST(AccountRow, TextsAndColoursOfTheAccount) {
  auto app = app_with({{"an", "s1"}, {"bình", "e1"}});
  app->selected = 1;
  app->accounts[0]->status.set("Đã đăng nhập");
  const AccountRowView rows[] = {account_row(*app, 0), account_row(*app, 1)};
  EXPECT_EQ(rows[0].user, "an");
  EXPECT_EQ(rows[0].user_colour, colour::kCream);
  EXPECT_EQ(rows[0].status, "Đã đăng nhập");
  EXPECT_EQ(rows[0].status_colour, colour::kGreyBrown);  // the colour follows the client
  EXPECT_EQ(rows[1].user, "bình");
  EXPECT_EQ(rows[1].server, "e1");
  EXPECT_EQ(rows[1].user_colour, colour::kAmber);
  EXPECT_EQ(rows[1].status, "Chưa đăng nhập");
}

TEST(SelectRow, CopiesTheStoredCredentials) {
  auto app = std::make_unique<AppState>();
  app->log = make_log_sink(-1);
  app->accounts.push_back(test::new_account("an", "s3", "bí mật"));
  app->account_form.add_user = "khác";
  app->account_form.add_password = "gõ vào";
  select_row(*app, 0);
  EXPECT_EQ(app->selected, 0u);
  EXPECT_EQ(app->account_form.add_user, "an");
  EXPECT_EQ(app->account_form.add_password, "bí mật");
  EXPECT_EQ(app->account_form.add_server, "s3");
}

TEST(AccountMenu, FourActionsInOrder) {
  const auto items = account_menu_items(account_tag(*test::new_account("an", "s2")));
  EXPECT_EQ(items[0].label, "⚙ Cài đặt — an@s2");
  EXPECT_EQ(items[0].action, "settings");
  EXPECT_EQ(items[1].label, "Đăng nhập");
  EXPECT_EQ(items[1].action, "login");
  EXPECT_EQ(items[2].label, "Đăng xuất");
  EXPECT_EQ(items[2].action, "logout");
  EXPECT_EQ(items[3].label, "Xoá acc");
  EXPECT_EQ(items[3].action, "remove");
}

TEST(RemoveAccount, SelectionAfterRemoval) {
  struct Case {
    std::size_t selected;
    std::size_t removed;
    std::vector<std::string> left;
    std::size_t selected_after;
  };
  const Case cases[] = {
      {2, 0, {"B", "C"}, 1},  // C stays selected
      {1, 0, {"B", "C"}, 1},  // B was selected: the one that followed (C) now is
      {2, 2, {"A", "B"}, 1},  // C removed while selected: B
      {0, 0, {"B", "C"}, 0}, {7, 1, {"A", "C"}, 6},  // a selection past the end moves down by one
  };
  for (const Case& c : cases) {
    auto app = app_with({{"A", "s1"}, {"B", "s1"}, {"C", "s1"}});
    app->selected = c.selected;
    carry_out_account_action(*app, {kActionRemove, c.removed});
    std::vector<std::string> left;
    for (const auto& a : app->accounts) left.push_back(a->user);
    EXPECT_EQ(left, c.left) << "removed " << c.removed;
    EXPECT_EQ(app->selected, c.selected_after) << "removed " << c.removed;
  }
}

TEST(RemoveAccount, OnlyAccountLeavesNoSelection) {
  auto app = app_with({{"A", "s1"}});
  carry_out_account_action(*app, {kActionRemove, 0});
  EXPECT_TRUE(app->accounts.empty());
  EXPECT_EQ(selected_account(*app), nullptr);
  EXPECT_EQ(count_lines_ending(*app, "[A@s1] Đã xoá A@s1."), 1u);
}

TEST(RemoveAccount, RunningAccountIsStoppedFirst) {
  auto app = app_with({{"A", "s1"}});
  const std::shared_ptr<Account> a = app->accounts[0];
  ASSERT_TRUE(a->start_run());  // as if its worker were in a round
  const std::uint64_t generation = session_generation(*a);
  carry_out_account_action(*app, {kActionRemove, 0});
  EXPECT_FALSE(a->running());
  EXPECT_TRUE(a->stop_requested());
  EXPECT_GT(session_generation(*a), generation);  // no late login stores into it
  const auto lines = test::log_lines(*app);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("Đã dừng auto A@s1."), std::string::npos);
  EXPECT_NE(lines[1].find("Đã xoá A@s1."), std::string::npos);
}

TEST(RemoveAccount, StopsTheKeepAliveButDoesNotLogOut) {
  auto app = app_with({{"A", "s1"}});
  const std::shared_ptr<Account> a = app->accounts[0];
  auto client = new_client();
  client->keepalive_stop->store(false);
  ASSERT_TRUE(store_session(*a, session_generation(*a), client, nullptr));
  carry_out_account_action(*app, {kActionRemove, 0});
  EXPECT_TRUE(client->keepalive_stop->load());
  EXPECT_EQ(account_client(*a), client);  // the session itself is left as it was
}

TEST(LogoutAccount, WithoutClientStillStopsAndClears) {
  auto app = app_with({{"A", "s2"}});
  const std::shared_ptr<Account> a = app->accounts[0];
  ASSERT_TRUE(a->start_run());
  test::put_player(*a, std::make_shared<const Json>(Json{{"name", "x"}}));
  a->status.set("Đã đăng nhập");
  carry_out_account_action(*app, {kActionLogout, 0});
  EXPECT_FALSE(a->running());
  EXPECT_EQ(account_player(*a), nullptr);
  EXPECT_EQ(a->status.get(), "Chưa đăng nhập");
  EXPECT_EQ(count_lines_ending(*app, "[A@s2] Đã đăng xuất A@s2."), 1u);
}

TEST(LogoutAccount, TakesTheSessionOut) {
  auto app = app_with({{"A", "s1"}});
  const std::shared_ptr<Account> a = app->accounts[0];
  auto client = new_client();  // no token: the logout job sends nothing
  ASSERT_TRUE(store_session(*a, session_generation(*a), client, nullptr));
  const std::uint64_t generation = session_generation(*a);
  carry_out_account_action(*app, {kActionLogout, 0});
  EXPECT_FALSE(account_has_client(*a));
  EXPECT_EQ(account_ctx(*a), nullptr);
  EXPECT_GT(session_generation(*a), generation);
  EXPECT_TRUE(test::wait_until([&] { return client->keepalive_stop->load(); }));
}

TEST(SettingsAction, SelectsAndOpensTheEditor) {
  auto app = app_with({{"A", "s1"}, {"B", "s2"}});
  carry_out_account_action(*app, {kActionSettings, 1});
  EXPECT_EQ(app->selected, 1u);
  EXPECT_EQ(app->editor.settings_account, std::optional<std::size_t>(1));
  EXPECT_EQ(app->editor.settings_label, std::optional<std::string>("B@s2"));
  EXPECT_EQ(app->editor.settings_section, "hn");
}

TEST(LoginAction, StartsALoginEvenWhenLoggedIn) {
  test::GameOrigin origin;
  auto app = app_with({{"A", "s1"}});
  const std::shared_ptr<Account> a = app->accounts[0];
  auto old_client = new_client();
  ASSERT_TRUE(store_session(*a, session_generation(*a), old_client, nullptr));
  carry_out_account_action(*app, {kActionLogin, 0});
  ASSERT_TRUE(origin.server.wait_for(builtin_endpoints().path("portal_login"), 1));
  EXPECT_TRUE(test::wait_until([&] {
    return account_has_client(*a) && account_client(*a) != old_client &&
           a->status.get() == "Đã đăng nhập";
  }));
}

}  // namespace
}  // namespace omra
