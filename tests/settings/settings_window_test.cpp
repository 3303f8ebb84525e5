// The settings window's frame step in headless frames: it loads, saves, discards and reloads,
// and the main window's account list opens it.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/overview_refresh.h"
#include "client/client.h"
#include "client/login.h"
#include "records/account.h"
#include "records/accounts_file.h"
#include "records/log.h"
#include "settings/list_editors.h"
#include "settings/settings_window.h"
#include "tests/records/test_keys.h"
#include "tests/settings/settings_test_data.h"
#include "tests/support/json_text.h"
#include "tests/support/temp_dir.h"
#include "tests/toolkit/headless_ui.h"
#include "tests/ui_main/ui_test_support.h"
#include "ui_main/main_window.h"

namespace omra {
namespace {

using test::j;
using test::test_data;

// Draws settings_window_step for two accounts, ana@s1 at index 0 and bo@s2 at index 1, and counts
// how often each hook runs.
struct WindowFixture : ::testing::Test {
  WindowFixture() {
    // The registry's own loader; the accounts file is not written by these tests.
    hooks.open_account_settings = [this](AppState& a, std::size_t i) {
      ++opened;
      program_settings_hooks().open_account_settings(a, i);
    };
    // Saving only counts and reports success; nothing reaches disk.
    hooks.save_accounts = [this](const AppState&) {
      ++saved;
      return true;
    };
  }
  // One frame of the window; `body` is what settle and click redraw.
  void draw() { settings_window_step(*app, data, hooks); }
  std::function<void()> body = [this] { draw(); };
  test::HeadlessUi ui{false};
  std::unique_ptr<AppState> app = test::app_with({{"ana", "s1"}, {"bo", "s2"}});
  SettingsData data = test_data();
  SettingsHooks hooks;
  int opened = 0;
  int saved = 0;
};

TEST_F(WindowFixture, ClosedDrawsNothing) {
  ui.settle(body);
  // With no settings_account set, no footer is drawn and the loader hook never runs.
  EXPECT_TRUE(ui.items("Đóng").empty());
  EXPECT_EQ(opened, 0);
}

TEST_F(WindowFixture, OpenAndCloseLogsNothing) {
  app->editor.settings_account = 1;
  ui.settle(body);
  // Several settled frames load the account only once, and the label is user@server.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(app->editor.settings_label, "bo@s2");
  ASSERT_TRUE(ui.click("Đóng", body));
  // Closing clears the account, the draft and the label together, and an unedited close writes no
  // log line.
  EXPECT_FALSE(app->editor.settings_account);
  EXPECT_FALSE(app->editor.settings_draft);
  EXPECT_FALSE(app->editor.settings_label);
  EXPECT_TRUE(test::log_lines(*app).empty());
}

TEST_F(WindowFixture, AnEditClosedUnsavedIsDiscardedWithOneLine) {
  const Json before = clone_account_cfg(*app->accounts[0]);
  app->editor.settings_account = 0;
  ui.settle(body);
  ASSERT_TRUE(ui.click("🎒 Thu Thập", body));
  // This click leaves vars.thu false, as the save test below reads back.
  ASSERT_TRUE(ui.click("Thư — nhận đính kèm##thu", body));
  ASSERT_TRUE(ui.click("Đóng", body));
  EXPECT_EQ(
      test::count_lines_ending(*app, "Đã đóng Cài đặt của ana@s1 — thay đổi chưa lưu đã huỷ."), 1u);
  // The account's settings are untouched, and the save hook never ran.
  EXPECT_TRUE(json_equal(clone_account_cfg(*app->accounts[0]), before));
  EXPECT_EQ(saved, 0);
}

TEST_F(WindowFixture, SaveThenCloseLogsOnlyTheSave) {
  app->editor.settings_account = 0;
  ui.settle(body);
  ASSERT_TRUE(ui.click("🎒 Thu Thập", body));
  ASSERT_TRUE(ui.click("Thư — nhận đính kèm##thu", body));
  ASSERT_TRUE(ui.click("💾 Lưu cài đặt", body));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(clone_account_cfg(*app->accounts[0])["vars"]["thu"], false);
  EXPECT_EQ(test::count_lines_ending(*app, "[ana@s1] Đã lưu cài đặt của ana@s1."), 1u);
  ASSERT_TRUE(ui.click("Đóng", body));
  // Closing after a save adds no discard line, so the save's line is the only one.
  EXPECT_EQ(test::log_lines(*app).size(), 1u);
}

// The overview refresh that opening the window starts lands while the window is open, as it
// does against a game server.
struct RefreshWhileOpen : WindowFixture {
  // Logs a client in to the fake game origin and stores its session on the account, so opening the
  // window can start an overview refresh. The scripted reply has two generals, building 13 at
  // level 4, and 13 in nhaDang.
  void SetUp() override {
    account = app->accounts[0];
    auto c = new_client();
    ASSERT_TRUE(portal_login(c, account->user, account->password, account->server));
    c->keepalive_stop->store(true);
    ASSERT_TRUE(store_session(*account, session_generation(*account), c, nullptr));
    origin.server.script(
        "overview_state",
        test::FakeReply::json(
            {{"ok", true},
             {"result",
              {{"meta",
                j(R"({"tuong":[{"gi":1,"ten":"Na Tra","cap":3},{"gi":2,"ten":"Dương","cap":1}],
                             "nhaCap":{"13":4},"nhaDang":[13]})")}}}}));
  }
  // Opens the window on the settings the game sent before and waits for the refresh.
  void open_and_refresh() {
    // Puts the older lists back before each case, so every case loads the same copy however the
    // last one saved.
    account->cfg.edit([](Json& cfg) {
      cfg["tuong_ds"] = j(R"([{"cap":3,"gi":1,"gioi":0,"icon":0,"ten":"Na Tra"}])");
      cfg["nha_cap"] = j(R"({"13":1})");
      cfg["nha_dang"] = Json::array();
    });
    // Counting the calls before opening lets the wait below tell this case's refresh from earlier
    // ones.
    const std::size_t refreshes = origin.server.count("overview_state");
    app->editor.settings_account = 0;
    ui.settle(body);
    ASSERT_TRUE(origin.server.wait_for("overview_state", refreshes + 1));
    // Waits until the refresh has written into the account's settings. The settle after it draws
    // one more time with those settings stored.
    ASSERT_TRUE(
        test::wait_until([&] { return clone_account_cfg(*account)["nha_dang"] == j("[13]"); }));
    ui.settle(body);
  }
  test::GameOrigin origin;
  std::shared_ptr<Account> account;
};

TEST_F(RefreshWhileOpen, ASaveKeepsTheGamesListsUnlessEdited) {
  // What the refresh writes into an empty settings object, built with the same apply_overview so
  // the expectations follow its format.
  const Json fresh = [] {
    Json cfg = Json::object();
    apply_overview(cfg,
                   j(R"({"tuong":[{"gi":1,"ten":"Na Tra","cap":3},{"gi":2,"ten":"Dương","cap":1}],
                              "nhaCap":{"13":4},"nhaDang":[13]})"));
    return cfg;
  }();
  struct Case {
    const char* edited;  // the member the editor changes, or nullptr
    const char* value;
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {"tuong_ds", R"([{"cap":9,"gi":5,"gioi":1,"icon":2,"ten":"Tự"}])"},
      {"nha_cap", R"({"13":2})"},
      {"nha_dang", "[7]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited ? c.edited : "no edit");
    open_and_refresh();
    // Until a save, the window keeps the copy it loaded.
    EXPECT_EQ(app->editor.settings_draft->working["nha_cap"], j(R"({"13":1})"));
    // The edit goes straight into the draft's working copy, as an editor widget would.
    if (c.edited) app->editor.settings_draft->working[c.edited] = j(c.value);
    ASSERT_TRUE(ui.click("💾 Lưu cài đặt", body));
    const Json stored = clone_account_cfg(*account);
    // Each list member holds the edited value if it is the one changed, and otherwise the
    // refreshed value, never the older loaded one.
    for (const char* member : {"tuong_ds", "nha_cap", "nha_dang"}) {
      const bool own = c.edited && std::string_view(c.edited) == member;
      EXPECT_EQ(stored[member], own ? j(c.value) : fresh[member]) << member;
    }
    // The window now shows what was stored, and a second save keeps it.
    const Json& shown = app->editor.settings_draft->working;
    // After a save, the draft's working copy is replaced by what was stored.
    EXPECT_TRUE(json_equal(shown, stored));
    if (!c.edited) {
      // Without an edit, the draft now reports building 13 at the refresh's level 4.
      EXPECT_EQ(building_state_text(building_level(shown, 13), true), "đang xây · cấp 4");
    }
    // A second save with nothing changed in between must store the same settings again.
    ASSERT_TRUE(ui.click("💾 Lưu cài đặt", body));
    EXPECT_TRUE(json_equal(clone_account_cfg(*account), stored));
    ASSERT_TRUE(ui.click("Đóng", body));
  }
  // Four cases with two saves each give eight saves and eight save lines. There is no discard
  // line, since every close follows a save.
  EXPECT_EQ(saved, 8);
  EXPECT_EQ(test::count_lines_ending(*app, "[ana@s1] Đã lưu cài đặt của ana@s1."), 8u);
  EXPECT_EQ(test::count_lines_containing(*app, "thay đổi chưa lưu"), 0u);
}

// Saves through the accounts file into a store of the test's choosing.
struct SaveToFile : WindowFixture {
  SaveToFile() {
    // Saves go through save_accounts_to into the fixture's temporary store, and its result is what
    // the window sees.
    hooks.save_accounts = [this](const AppState& a) {
      ++saved;
      return save_accounts_to(store, a.accounts, 5, false, a.log);
    };
  }
  test::TempDir dir;
  AccountsStore store{dir / "accounts.json", dir / "dodere_cfg.json", test::keys_in(dir)};
};

TEST_F(SaveToFile, AFailedSaveLogsOnlyTheFilesFailureLine) {
  struct Case {
    const char* what;
    std::filesystem::path file;
    std::vector<std::string> lines;  // what the save logs, without the time of day
  };
  // A folder named accounts.json makes the first case fail, and the "ok" folder lets the third
  // case write.
  std::filesystem::create_directories(dir / "accounts.json");
  std::filesystem::create_directories(dir / "ok");
  const Case cases[] = {
      {"the file is a folder",
       dir / "accounts.json",
       {"✖ Lưu cấu hình thất bại: " + (dir / "accounts.json").string() +
        " không phải tệp thường mà là một thư mục"}},
      {"the folder is missing",
       dir / "missing" / "accounts.json",
       {"✖ Lưu cấu hình thất bại: No such file or directory"}},
      {"a writable folder",
       dir / "ok" / "accounts.json",
       {"Đã lưu cấu hình + danh sách account.", "[ana@s1] Đã lưu cài đặt của ana@s1."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the accounts file's path changes from one case to the next.
    store.accounts_file = c.file;
    app->editor.settings_account = 0;
    ui.settle(body);
    ASSERT_TRUE(ui.click("🎒 Thu Thập", body));
    ASSERT_TRUE(ui.click("Thư — nhận đính kèm##thu", body));
    const std::size_t before = test::log_lines(*app).size();
    ASSERT_TRUE(ui.click("💾 Lưu cài đặt", body));
    std::vector<std::string> logged;
    // The first 11 characters of each line are dropped to match the expected lines, then the lines
    // logged before the save are removed.
    for (const std::string& line : test::log_lines(*app)) logged.push_back(line.substr(11));
    logged.erase(logged.begin(), logged.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(logged, c.lines);
    // The settings in memory are the saved ones either way.
    EXPECT_EQ(clone_account_cfg(*app->accounts[0])["vars"]["thu"], false);
    ASSERT_TRUE(ui.click("Đóng", body));
    // Removing vars.thu puts the setting back, so the next case's click makes the same edit.
    app->accounts[0]->cfg.edit([](Json& cfg) { cfg["vars"].erase("thu"); });
  }
  // Each of the three cases calls the hook once, whether the write failed or not.
  EXPECT_EQ(saved, 3);
}

TEST_F(WindowFixture, AnotherAccountAtTheIndexReloadsAndAPastIndexWaits) {
  app->editor.settings_account = 1;
  ui.settle(body);
  ASSERT_TRUE(ui.click("🎒 Thu Thập", body));
  ASSERT_TRUE(ui.click("Thư — nhận đính kèm##thu", body));
  // The open account is removed; nothing is at index 1 any more.
  app->accounts.erase(app->accounts.begin() + 1);
  ui.settle(body);
  // With nothing at index 1, the window draws nothing but keeps its index.
  EXPECT_TRUE(ui.items("Đóng").empty());
  EXPECT_EQ(app->editor.settings_account, 1u);
  // A new account reaches index 1: the window shows it, reloaded, without a log line.
  app->accounts.push_back(test::new_account("cu", "s3"));
  ui.settle(body);
  EXPECT_EQ(app->editor.settings_label, "cu@s3");
  // The draft's tag and working copy follow the new account, so bo's unsaved edit is gone.
  EXPECT_EQ(app->editor.settings_draft->tag, "cu@s3");
  EXPECT_TRUE(
      json_equal(app->editor.settings_draft->working, clone_account_cfg(*app->accounts[1])));
  EXPECT_EQ(ui.items("Đóng").size(), 1u);
  // Neither the removal nor the reload logs a discard line, though bo's edit was unsaved.
  EXPECT_TRUE(test::log_lines(*app).empty());
}

TEST_F(WindowFixture, TheAccountListMenuOfTheMainWindowOpensIt) {
  // Runs the whole main window each frame, with the settings window step as its hook.
  auto frame = [this] {
    FrameContext fc;
    update(*app, fc, [this](AppState& a) { settings_window_step(a, data, hooks); });
  };
  ui.settle(frame);
  EXPECT_TRUE(ui.items("💾 Lưu cài đặt").empty());
  ASSERT_TRUE(ui.click("bo", frame, 1));
  ui.settle(frame, 2);
  // The menu entry opens the window for bo and also selects that account.
  ASSERT_TRUE(ui.click("⚙ Cài đặt — bo@s2", frame));
  EXPECT_EQ(app->selected, 1u);
  EXPECT_EQ(app->editor.settings_label, "bo@s2");
  EXPECT_EQ(ui.items("💾 Lưu cài đặt").size(), 1u);
  ASSERT_TRUE(ui.click("Đóng", frame));
  ui.settle(frame);
  // After closing, the footer is gone from the main window's frame.
  EXPECT_TRUE(ui.items("💾 Lưu cài đặt").empty());
}

}  // namespace
}  // namespace omra
