// The main window in headless frames: clicks on rows and menu items, typing in the form, the
// registration window, and every panel drawn without an account and with one.

#include "ui_main/main_window.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>

#include "client/client.h"
#include "client/endpoints.h"
#include "data/json_fields.h"
#include "tests/support/account_player.h"
#include "tests/toolkit/headless_ui.h"
#include "ui_main/run_controls.h"
#include "ui_test_support.h"

namespace omra {
namespace {

using test::app_with;
using test::count_lines_ending;

// The fixture starts with three accounts: "an"@s1, "bình"@s2 and "chi"@e1. Each frame runs
// `update` with a `FrameContext` whose URL opener is replaced by a recorder, so no browser is
// started.
class Window : public ::testing::Test {
 protected:
  void frame() { ui.frame(body()); }
  std::function<void()> body() {
    return [this] {
      FrameContext fc;
      // Records the URL and keeps the failure callback so a test can call it later. The returned
      // `browser_starts` tells `update` whether the opener started.
      fc.open_url = [this](const std::string& url, const std::function<void(int)>& failed) {
        opened.push_back(url);
        browser_failed = failed;
        return browser_starts;
      };
      update(*app, fc);
      // Read back after `update` so tests can check the repaint delay the frame asked for.
      repaint_after = fc.repaint_after;
    };
  }
  // Button 1 is the right button. `nth` picks among several items with the same label.
  bool click(const std::string& label, int button = 0, std::size_t nth = 0) {
    return ui.click(label, body(), button, nth);
  }

  test::HeadlessUi ui;
  std::unique_ptr<AppState> app = app_with({{"an", "s1"}, {"bình", "s2"}, {"chi", "e1"}});
  std::vector<std::string> opened;
  bool browser_starts = true;
  std::function<void(int)> browser_failed;
  double repaint_after = 0;
};

TEST_F(Window, DrawsEveryPanelAndAsksForARepaint) {
  ui.settle(body());
  EXPECT_FALSE(ui.items("🌐 Mở web game").empty());
  EXPECT_FALSE(ui.items("💾 Lưu cấu hình").empty());
  EXPECT_FALSE(ui.items("▶ Bắt đầu Auto").empty());
  EXPECT_FALSE(ui.items("▶▶ AUTO ALL").empty());
  EXPECT_FALSE(ui.items("■ Dừng acc chọn").empty());
  EXPECT_FALSE(ui.items("■ Dừng tất cả").empty());
  EXPECT_FALSE(ui.items("Cá nhân").empty());
  EXPECT_FALSE(ui.items("Xem tất cả").empty());
  EXPECT_EQ(ui.items("an").size(), 1u);
  EXPECT_EQ(ui.items("chi").size(), 1u);
  // A repaint is always requested, and within 0.7 s.
  EXPECT_LE(repaint_after, 0.7);
  EXPECT_GT(repaint_after, 0.0);
}

TEST_F(Window, AGrownLogAsksForTheNextFrameAtOnce) {
  ui.settle(body());
  // Once settled, the frame asks for a delayed repaint.
  frame();
  EXPECT_GT(repaint_after, 0.0);
  // The list scrolls to its new end one frame late; that frame must not wait.
  log_line(app->log, std::nullopt, "dòng mới");
  // The log grew, so this frame asks for the next one at once (0) because the list reaches its end
  // one frame late. The frame after returns to a positive delay.
  frame();
  EXPECT_EQ(repaint_after, 0.0);
  frame();
  EXPECT_GT(repaint_after, 0.0);
}

TEST_F(Window, NoAccountsStillDrawsTheLog) {
  app = app_with({});
  log_line(app->log, std::nullopt, "dòng chung");
  ui.settle(body());
  EXPECT_TRUE(ui.items("an").empty());
  EXPECT_FALSE(ui.items("Xem tất cả").empty());
}

TEST_F(Window, ClickOnARowSelectsItAndFillsTheForm) {
  ui.settle(body());
  // Clicking row index 2 selects it and fills the form with that account's user, password and
  // server code.
  ASSERT_TRUE(click("chi"));
  EXPECT_EQ(app->selected, 2u);
  EXPECT_EQ(app->account_form.add_user, "chi");
  EXPECT_EQ(app->account_form.add_password, "pw");
  EXPECT_EQ(app->account_form.add_server, "e1");
}

TEST_F(Window, RightClickMenuRemovesTheRow) {
  // "chi" is selected at index 2. After row 0 is removed it moves to index 1 and the selection
  // follows it.
  app->selected = 2;
  ui.settle(body());
  ASSERT_TRUE(click("an", 1));
  // Two frames so the popup opened by the right click is shown.
  ui.settle(body(), 2);
  ASSERT_FALSE(ui.items("Xoá acc").empty()) << "the row menu did not open";
  EXPECT_FALSE(ui.items("⚙ Cài đặt — an@s1").empty());
  ASSERT_TRUE(click("Xoá acc"));
  ASSERT_EQ(app->accounts.size(), 2u);
  EXPECT_EQ(app->accounts[0]->user, "bình");
  EXPECT_EQ(app->selected, 1u);  // "chi" stays selected
  // The log line is tagged with the removed account's label.
  EXPECT_EQ(count_lines_ending(*app, "[an@s1] Đã xoá an@s1."), 1u);
  ui.settle(body());
  EXPECT_TRUE(ui.items("Xoá acc").empty());  // the menu closed
}

TEST_F(Window, RightClickMenuLogsOut) {
  ui.settle(body());
  ASSERT_TRUE(click("bình", 1));
  ui.settle(body(), 2);
  ASSERT_TRUE(click("Đăng xuất"));
  EXPECT_EQ(count_lines_ending(*app, "[bình@s2] Đã đăng xuất bình@s2."), 1u);
}

TEST_F(Window, RightClickMenuOpensTheSettings) {
  ui.settle(body());
  ASSERT_TRUE(click("bình", 1));
  ui.settle(body(), 2);
  ASSERT_TRUE(click("⚙ Cài đặt — bình@s2"));
  EXPECT_EQ(app->selected, 1u);
  // Opening settings also selects that row.
  EXPECT_EQ(app->editor.settings_label, std::optional<std::string>("bình@s2"));
}

TEST_F(Window, TypingInTheFormThenLogin) {
  // A loopback game server, so the login request can be observed.
  test::GameOrigin origin;
  app = app_with({});
  ui.settle(body());
  ASSERT_TRUE(click("##add_user"));
  ui.type("lan", body());
  ASSERT_TRUE(click("##add_password"));
  ui.type("mật khẩu", body());
  EXPECT_EQ(app->account_form.add_user, "lan");
  EXPECT_EQ(app->account_form.add_password, "mật khẩu");
  ASSERT_TRUE(click("Đăng nhập"));
  ASSERT_EQ(app->accounts.size(), 1u);
  EXPECT_EQ(app->accounts[0]->user, "lan");
  // With no server chosen the form logs in to "s1".
  EXPECT_EQ(app->accounts[0]->server, "s1");
  EXPECT_TRUE(origin.server.wait_for(builtin_endpoints().path("portal_login"), 1));
}

// Enter in either field of the form presses "Đăng nhập".
TEST_F(Window, EnterInTheFormLogsIn) {
  test::GameOrigin origin;
  // A fresh app for each field, with only a user name and an empty password, still logs in on
  // Enter.
  for (const char* field : {"##add_user", "##add_password"}) {
    SCOPED_TRACE(field);
    app = app_with({});
    app->account_form.add_user = "lan";
    ui.settle(body());
    ASSERT_TRUE(click(field));
    ui.key(ImGuiKey_Enter, body());
    ASSERT_EQ(app->accounts.size(), 1u);
    EXPECT_EQ(app->accounts[0]->user, "lan");
    EXPECT_EQ(app->selected, 0u);
  }
  // Two logins in total, one per field, so the server waits for two requests.
  EXPECT_TRUE(origin.server.wait_for(builtin_endpoints().path("portal_login"), 2));
}

TEST_F(Window, ServerComboWritesTheCode) {
  ui.settle(body());
  // The combo is found by its position inside the side panel. Clicking its centre opens the list,
  // and picking an entry writes the lowercase code.
  const auto combo = ui.centre_in_window("##side_panel", "##add_server");
  ASSERT_TRUE(combo.has_value());
  ui.click_at(*combo, body());
  ui.settle(body(), 2);
  ASSERT_TRUE(click("E1 · Chiến trường Phạt Trụ"));
  EXPECT_EQ(app->account_form.add_server, "e1");
}

TEST_F(Window, RegistrationWindowOpensTypesAndRegisters) {
  test::GameOrigin origin;
  app = app_with({});
  // The registration window's user field is filled from the form's user name.
  app->account_form.add_user = "mới";
  app->account_form.add_password = "p";
  ui.settle(body());
  ASSERT_TRUE(click("Đăng ký"));
  EXPECT_TRUE(app->registration.register_open);
  ui.settle(body());
  ASSERT_FALSE(ui.items("##reg_name").empty()) << "the registration window is not shown";
  EXPECT_EQ(app->registration.reg_user, "mới");
  ASSERT_TRUE(click("##reg_name"));
  // The name typed with blanks around it is stored trimmed in the account's "tao_nv" config.
  ui.type("  Lý Long ", body());
  // Two "Đăng ký" buttons now: the form's and the window's (drawn later).
  ASSERT_EQ(ui.items("Đăng ký").size(), 2u);
  // `nth` = 1 presses the window's button, drawn after the form's.
  ASSERT_TRUE(click("Đăng ký", 0, 1));
  EXPECT_FALSE(app->registration.register_open);
  ASSERT_EQ(app->accounts.size(), 1u);
  EXPECT_EQ(json_string(clone_account_cfg(*app->accounts[0])["tao_nv"], "ten"), "Lý Long");
  EXPECT_EQ(count_lines_ending(*app, "] Đang đăng ký tài khoản mới ..."), 1u);
  ui.settle(body());
  EXPECT_TRUE(ui.items("##reg_name").empty());
}

// Enter in each text field of the registration window presses its "Đăng ký".
TEST_F(Window, EnterInTheRegistrationWindowRegisters) {
  test::GameOrigin origin;
  for (const char* field : {"##reg_user", "##reg_password", "##reg_name"}) {
    SCOPED_TRACE(field);
    app = app_with({});
    app->registration.reg_user = "mới";
    app->registration.register_open = true;
    ui.settle(body());
    ASSERT_TRUE(click(field));
    ui.key(ImGuiKey_Enter, body());
    EXPECT_FALSE(app->registration.register_open);
    ASSERT_EQ(app->accounts.size(), 1u);
    EXPECT_EQ(count_lines_ending(*app, "] Đang đăng ký tài khoản mới ..."), 1u);
  }
}

TEST_F(Window, RegistrationWindowCloseButton) {
  app->registration.register_open = true;
  ui.settle(body());
  // Closing the window adds no account: the three from the fixture remain.
  ASSERT_TRUE(click("Đóng"));
  EXPECT_FALSE(app->registration.register_open);
  EXPECT_EQ(app->accounts.size(), 3u);
}

TEST_F(Window, RegistrationWithEmptyUserKeepsTheWindow) {
  app->registration.register_open = true;
  ui.settle(body());
  // With an empty user the window stays open and no account is added.
  ASSERT_TRUE(click("Đăng ký", 0, 1));
  EXPECT_TRUE(app->registration.register_open);
  EXPECT_EQ(app->accounts.size(), 3u);
}

TEST_F(Window, OpenWebGameAsksTheShell) {
  ui.settle(body());
  // The opener receives the game's web origin; on success nothing marked "✖" is logged.
  ASSERT_TRUE(click("🌐 Mở web game"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], endpoints().web_origin);
  EXPECT_EQ(test::count_lines_containing(*app, "✖"), 0u);
}

TEST_F(Window, ABrowserThatDoesNotStartIsAnUntaggedLogLine) {
  browser_starts = false;
  ui.settle(body());
  ASSERT_TRUE(click("🌐 Mở web game"));
  ASSERT_EQ(opened.size(), 1u);
  const std::vector<std::string> lines = test::log_lines(*app);
  ASSERT_EQ(lines.size(), 1u);
  // "[hh:mm:ss] " and the line, without an account tag.
  EXPECT_EQ(lines[0].substr(lines[0].find(']') + 2),
            "✖ Không mở được web game: xdg-open không chạy được.");
}

// xdg-open exits non-zero when no browser is set up; its thread reports the status.
TEST_F(Window, ABrowserOpenerThatFailsIsTheSameLineWithItsExitStatus) {
  ui.settle(body());
  ASSERT_TRUE(click("🌐 Mở web game"));
  ASSERT_TRUE(browser_failed);
  // The opener started, so nothing is logged until the failure callback runs.
  EXPECT_TRUE(test::log_lines(*app).empty());
  // The callback runs on another thread and is joined; after that its line is in the log.
  std::thread([failed = browser_failed] { failed(3); }).join();
  const std::vector<std::string> lines = test::log_lines(*app);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].find(']') + 2),
            "✖ Không mở được web game: xdg-open thoát với mã 3.");
}

TEST_F(Window, StopAllButtonLogs) {
  ui.settle(body());
  ASSERT_TRUE(click("■ Dừng tất cả"));
  EXPECT_EQ(count_lines_ending(*app, "] Đã dừng auto tất cả."), 1u);
}

TEST_F(Window, LogFilterChoices) {
  ui.settle(body());
  ASSERT_TRUE(click("Cá nhân"));
  EXPECT_FALSE(app->log_show_all);
  // Clicking the choice already in effect leaves the flag unchanged.
  ASSERT_TRUE(click("Cá nhân"));  // already chosen: no change
  EXPECT_FALSE(app->log_show_all);
  ASSERT_TRUE(click("Xem tất cả"));
  EXPECT_TRUE(app->log_show_all);
}

TEST_F(Window, AutoStartCheckBox) {
  test::GameOrigin origin;
  ui.settle(body());
  EXPECT_FALSE(app->auto_started);
  // Ticking the box sets `auto_on_open`; the next frame starts every account.
  ASSERT_TRUE(click("Tự AUTO ALL khi mở tool"));
  EXPECT_TRUE(app->auto_on_open);
  frame();
  EXPECT_TRUE(app->auto_started);
  // Each account's worker has logged it in and run its first round, and now waits out the
  // interval: still running.
  EXPECT_TRUE(test::wait_until([&] {
    return std::all_of(app->accounts.begin(), app->accounts.end(),
                       [](const auto& a) { return a->round_counter.load() > 0; }) &&
           test::count_lines_containing(*app, "] ✔ Vòng 1 xong") == 3;
  }));
  EXPECT_EQ(update_running_count(*app), 3u);
  EXPECT_EQ(test::count_lines_containing(*app, "✖"), 0u);
  // Stops the workers and waits for them so no worker thread outlives the test.
  stop_all(*app);
  test::wait_for_workers(*app);
}

TEST_F(Window, RunsTheSettingsStepHandedIn) {
  int runs = 0;
  ui.frame([&] {
    FrameContext fc;
    // The step passed as the third argument runs once per frame with the same `AppState`.
    update(*app, fc, [&](AppState& a) {
      EXPECT_EQ(&a, app.get());
      ++runs;
    });
  });
  EXPECT_EQ(runs, 1);
}

TEST_F(Window, OverviewWithADocument) {
  test::put_player(*app->accounts[0],
                   std::make_shared<const Json>(Json::parse(
                       R"({"name":"Lý","cities":[{"soldiers":[{"soldierId":1000,"count":5}]}]})")));
  // 700 log lines plus a document, so a heavy frame still draws the log controls.
  for (int i = 0; i < 700; ++i) log_line(app->log, std::nullopt, "dòng " + std::to_string(i));
  ui.settle(body());
  EXPECT_FALSE(ui.items("Cá nhân").empty());
}

// At the smallest window the overview is wider than the central panel: a scroll bar keeps its
// last column reachable; at the default size everything fits and none is shown.
TEST(WindowSize, TheOverviewStaysReachableAtTheSmallestSize) {
  for (const ImVec2 display : {ImVec2(1024, 640), ImVec2(1280, 800)}) {
    SCOPED_TRACE(display.x);
    test::HeadlessUi ui(true, display);
    std::unique_ptr<AppState> app = app_with({{"an", "s1"}});
    test::put_player(*app->accounts[0],
                     std::make_shared<const Json>(Json::parse(R"({"name":"Lý"})")));
    const auto body = [&] {
      FrameContext fc;
      update(*app, fc);
    };
    ui.settle(body);
    const ImGuiWindow* central = ImGui::FindWindowByName("##central_panel");
    ASSERT_NE(central, nullptr);
    // The panel overflows when its content is wider than its inner area; the horizontal scroll bar
    // must appear exactly then, which happens at 1024 but not at 1280.
    const bool overflows = central->ContentSize.x > central->InnerRect.GetWidth();
    EXPECT_EQ(overflows, display.x < 1280);
    EXPECT_EQ(central->ScrollbarX, overflows);
  }
}

// The windows over the main window at its smallest size: the registration window, the account
// menu and a tooltip are filled opaque, and the registration window stays inside the main
// window, also when it is moved past the edge or made larger.
TEST(WindowsOver, AreOpaqueAndTheRegistrationWindowStaysInside) {
  test::HeadlessUi ui(true, ImVec2(1024, 640));
  std::unique_ptr<AppState> app = app_with({{"an", "s1"}});
  const auto body = [&] {
    FrameContext fc;
    update(*app, fc);
  };
  const ImRect display(ImVec2(0, 0), ImVec2(1024, 640));
  const char* title = "ĐĂNG KÝ TÀI KHOẢN";
  // The fill is the first shape of a window's draw list.
  auto opaque = [](const ImGuiWindow* w) {
    // Opaque means the alpha byte of the first vertex of the window's fill is 0xFF.
    return w != nullptr && w->DrawList->VtxBuffer.Size > 0 &&
           (w->DrawList->VtxBuffer[0].col >> IM_COL32_A_SHIFT) == 0xFFu;
  };
  auto registration = [&] { return ImGui::FindWindowByName(title); };

  app->registration.register_open = true;
  ui.settle(body);
  ASSERT_NE(registration(), nullptr);
  EXPECT_TRUE(opaque(registration()));
  EXPECT_TRUE(display.Contains(registration()->Rect()));
  // Moves the window past the bottom-right edge and makes it larger than the display; the next
  // settle must bring it back inside.
  ImGui::SetWindowPos(title, ImVec2(800, 500));
  ImGui::SetWindowSize(title, ImVec2(1100, 700));
  ui.settle(body);
  EXPECT_TRUE(display.Contains(registration()->Rect()));
  ASSERT_FALSE(ui.items("##reg_user").empty());
  EXPECT_TRUE(display.Contains(ui.items("##reg_user")[0].rect));
  app->registration.register_open = false;

  ui.move_mouse(*ui.centre_of("an"));
  ui.settle(body);
  EXPECT_TRUE(opaque(test::shown_tooltip())) << "the row's hover";
  ASSERT_TRUE(ui.click("an", body, 1));
  ui.settle(body);
  const ImGuiWindow* menu = nullptr;
  // The last active popup that is not a tooltip is taken as the row menu.
  for (const ImGuiWindow* w : GImGui->Windows)
    if (w->Active && (w->Flags & ImGuiWindowFlags_Popup) != 0 &&
        (w->Flags & ImGuiWindowFlags_Tooltip) == 0)
      menu = w;
  ASSERT_NE(menu, nullptr) << "the row menu did not open";
  EXPECT_TRUE(opaque(menu));
  EXPECT_TRUE(display.Contains(menu->Rect()));
}

TEST_F(Window, ChatLinkFollowsTheSelectedLoginAndStopsOnLogout) {
  test::GameOrigin origin;  // the link tries the loopback server, never the outside
  ui.settle(body());
  // No session has been stored yet, so no link is open.
  EXPECT_FALSE(app->chat.chat_link);
  const std::shared_ptr<Account> a = app->accounts[0];
  auto client = new_client();
  // No token: the logout job sends nothing.
  client->session.with([](ClientSession& s) { s.prefix = "/s1"; });
  const auto stamp = store_session(*a, session_generation(*a), client, nullptr);
  ASSERT_TRUE(stamp);
  // One frame after the session is stored, a link opens keyed by the label and the returned stamp.
  frame();
  ASSERT_TRUE(app->chat.chat_link);
  EXPECT_EQ(app->chat.chat_link_key, (ChatLinkKey{"an@s1", *stamp}));
  // The stop flag and status are kept so they can be checked after the app drops the link.
  const auto stop = app->chat.chat_link->stop;
  const auto status = app->chat.chat_link->chat_status;
  app->chat.chat_history.push_back(Json{{"ch", "world"}, {"text", "xin chào"}});

  ASSERT_TRUE(click("an", 1));
  ui.settle(body(), 2);
  ASSERT_TRUE(click("Đăng xuất"));
  // The frame after logout clears the link, its key and the history, and sets the stop flag.
  frame();
  EXPECT_FALSE(app->chat.chat_link);
  EXPECT_FALSE(app->chat.chat_link_key);
  EXPECT_TRUE(app->chat.chat_history.empty());
  EXPECT_TRUE(stop->load());
  // The link thread sees the flag and ends before the process does.
  EXPECT_TRUE(test::wait_until([&] { return status->get() == kChatStopped; }));
}

}  // namespace
}  // namespace omra
