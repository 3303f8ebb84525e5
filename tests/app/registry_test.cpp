/*
 * Covers the account list and the settings editor kept in AppState. add_account identifies an
 * account by its exact user and server. open_account_settings loads the chosen account into the
 * editor's draft and texts, and asks the fake server for an overview only when the account has a
 * stored session.
 */
#include "app/registry.h"

#include <gtest/gtest.h>

#include "app/app_state.h"
#include "jobs_fixture.h"

namespace omra {
namespace {

TEST(AddAccount, IdentityIsUserAndServer) {
  AppState app;
  // Repeating a user and server returns the first index and keeps its password and edited
  // settings. A different server or a differently cased user makes a new account.
  EXPECT_EQ(add_account(app, "an", "pw", "s1"), 0u);
  app.accounts[0]->cfg.edit([](Json& cfg) { cfg["sell"] = "gỗ"; });
  EXPECT_EQ(add_account(app, "an", "other", "s1"), 0u);
  EXPECT_EQ(app.accounts[0]->password, "pw");
  EXPECT_EQ(clone_account_cfg(*app.accounts[0])["sell"], "gỗ");
  EXPECT_EQ(add_account(app, "an", "pw", "s2"), 1u);
  EXPECT_EQ(add_account(app, "An", "pw", "s1"), 2u);
  ASSERT_EQ(app.accounts.size(), 3u);
  // A new account starts from normalize_cfg of an empty object, logged out, with a round counter
  // of zero.
  EXPECT_TRUE(json_equal(clone_account_cfg(*app.accounts[1]), normalize_cfg(Json::object())));
  EXPECT_EQ(app.accounts[1]->status.get(), kStatusLoggedOut);
  EXPECT_EQ(app.accounts[1]->round_counter.load(), 0u);
}

class OpenSettings : public test::JobsFixture {};

TEST_F(OpenSettings, PastTheEndOnlyRecordsIndexAndSection) {
  AppState app;
  add_account(app, "an", "pw", "s1");
  app.editor.settings_section = "ll";
  app.editor.edit_texts["a.b"] = "x";
  // Index 5 is past the single account, so only the index and the default section "hn" are set,
  // and the earlier edit text stays.
  open_account_settings(app, 5);
  EXPECT_EQ(app.editor.settings_account, std::optional<std::size_t>(5));
  EXPECT_EQ(app.editor.settings_section, "hn");
  EXPECT_FALSE(app.editor.settings_draft);
  EXPECT_FALSE(app.editor.settings_label);
  EXPECT_EQ(app.editor.edit_texts.size(), 1u);
}

TEST_F(OpenSettings, LoadsTheDraftAndRefreshesOnlyALoggedInAccount) {
  AppState app;
  add_account(app, "an", "pw", "s2");
  app.accounts[0]->cfg.edit([](Json& cfg) {
    cfg["troops"] = "Kỵ Binh:9";
    cfg["sell"] = 7;
  });
  app.editor.edit_texts["a.b"] = "x";
  app.editor.building_add_choice["xay_tro_thu"] = 13;
  app.editor.settings_draft = SettingsDraft{"old@s1", Json::object(), Json::object()};
  // The draft for another tag is replaced by copies of this account's settings. troops_text copies
  // the string, sell_text stays empty because sell is a number, edit_texts is cleared and
  // building_add_choice is kept.
  open_account_settings(app, 0);
  ASSERT_TRUE(app.editor.settings_draft);
  EXPECT_EQ(app.editor.settings_draft->tag, "an@s2");
  EXPECT_TRUE(json_equal(app.editor.settings_draft->working, clone_account_cfg(*app.accounts[0])));
  EXPECT_TRUE(json_equal(app.editor.settings_draft->loaded, clone_account_cfg(*app.accounts[0])));
  EXPECT_EQ(app.editor.troops_text, "Kỵ Binh:9");
  EXPECT_EQ(app.editor.sell_text, "");
  EXPECT_TRUE(app.editor.edit_texts.empty());
  EXPECT_EQ(app.editor.building_add_choice.size(), 1u);
  EXPECT_EQ(app.editor.settings_label, std::optional<std::string>("an@s2"));
  // No overview request goes out while the account has no session.
  EXPECT_EQ(server.count("overview_state"), 0u);

  auto client = logged_in_client(*app.accounts[0]);
  ASSERT_TRUE(
      store_session(*app.accounts[0], session_generation(*app.accounts[0]), client, nullptr));
  open_account_settings(app, 0);
  // The request can arrive after the call returns, so the test polls for it.
  EXPECT_TRUE(test::eventually([&] { return server.count("overview_state") == 1; }));
}

}  // namespace
}  // namespace omra
