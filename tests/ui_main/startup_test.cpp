// Start-up: the forms prefilled from the first account, and the record built from the file.

#include <gtest/gtest.h>

#include "app/startup.h"
#include "ui_test_support.h"

namespace omra {
namespace {

// With no accounts, prefill_forms resets both forms to defaults: empty texts, server "s1", gender
// 1, profession 0 and area 13. The preset "x" shows that a stale user is cleared, not kept.
TEST(PrefillForms, WithoutAccounts) {
  auto app = test::app_with({});
  app->add_user = "x";
  prefill_forms(*app);
  EXPECT_EQ(app->add_user, "");
  EXPECT_EQ(app->add_password, "");
  EXPECT_EQ(app->add_server, "s1");
  EXPECT_EQ(app->reg_user, "");
  EXPECT_EQ(app->reg_server, "s1");
  EXPECT_EQ(app->reg_name, "");
  EXPECT_EQ(app->reg_gender, 1);
  EXPECT_EQ(app->reg_profession, 0);
  EXPECT_EQ(app->reg_area, 13);
}

TEST(PrefillForms, FromTheFirstAccountAndItsLordChoices) {
  struct Case {
    const char* tao_nv;  // nullptr: no member
    const char* name;
    std::int64_t gender, profession, area;
  };
  // The first account's "tao_nv" fills the register choices. A missing member, an empty object or
  // an array keeps the defaults 1, 0 and 13, but an object without "vung" gives area 0. A numeric
  // name reads as "5", and 7.9 is cut to 7.
  const Case cases[] = {
      {nullptr, "", 1, 0, 13},
      {"{}", "", 1, 0, 13},
      {R"({"ten":"Lý","gioi_tinh":0,"nghe":2,"vung":4})", "Lý", 0, 2, 4},
      {R"({"ten":"Lý","gioi_tinh":0,"nghe":2})", "Lý", 0, 2, 0},  // no "vung": 0
      {R"({"ten":5,"gioi_tinh":"1","nghe":null,"vung":7.9})", "5", 1, 0, 7},
      {"[1]", "", 1, 0, 13},
  };
  for (const Case& c : cases) {
    auto app = test::app_with({});
    app->accounts.push_back(test::new_account("an", "s2", "mật"));
    // A second account with a different user, server and password makes any read from the wrong
    // account show up.
    app->accounts.push_back(test::new_account("bình", "s3", "khác"));
    if (c.tao_nv != nullptr) {
      // The member is set through the account's config callback, and only when the case has one.
      app->accounts[0]->cfg.with([&](Json& cfg) { cfg["tao_nv"] = Json::parse(c.tao_nv); });
    }
    prefill_forms(*app);
    EXPECT_EQ(app->add_user, "an");
    EXPECT_EQ(app->add_password, "mật");
    EXPECT_EQ(app->add_server, "s2");
    EXPECT_EQ(app->reg_user, "an");
    EXPECT_EQ(app->reg_password, "mật");
    EXPECT_EQ(app->reg_server, "s2");
    const char* shown = c.tao_nv ? c.tao_nv : "none";
    EXPECT_EQ(app->reg_name, c.name) << shown;
    EXPECT_EQ(app->reg_gender, c.gender) << shown;
    EXPECT_EQ(app->reg_profession, c.profession) << shown;
    EXPECT_EQ(app->reg_area, c.area) << shown;
  }
}

// A fresh AppState starts on the first account, with no settings account, the "Tất cả" chat tab,
// the "hn" settings section, all log lines shown, nothing auto-started, the register form closed
// and a loop of 5 minutes.
TEST(AppState, InitialValues) {
  const AppState app;
  EXPECT_EQ(app.selected, 0u);
  EXPECT_FALSE(app.settings_account.has_value());
  EXPECT_EQ(app.chat_tab, "Tất cả");
  EXPECT_EQ(app.settings_section, "hn");
  EXPECT_TRUE(app.log_show_all);
  EXPECT_FALSE(app.auto_started);
  EXPECT_FALSE(app.register_open);
  EXPECT_EQ(app.loop_min->get(), 5);
  // The last chat send starts at least ten seconds before construction.
  EXPECT_LE(app.last_chat_send, std::chrono::steady_clock::now() - std::chrono::seconds(10));
}

}  // namespace
}  // namespace omra
