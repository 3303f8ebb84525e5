/*
 * Drives the chat panel's send step, status text, session lookup and ImGui widgets, and checks
 * what they send, log and keep. `TestLink` builds a `ChatLink` over a fresh chat channel and keeps
 * the receiving end, so a test reads each message a send pushed out. `ChatSendFixture` packs the
 * `AppState` chat fields into the argument of `press_chat_send` with a 2000 ms minimum gap. The UI
 * tests run headless frames that click, type and press keys. The history-view test reads painted
 * glyphs to check that the newest line stays inside the scroll view.
 */
#include "ui_main/chat_panel.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/client.h"
#include "records/account.h"
#include "records/log.h"
#include "tests/support/account_player.h"
#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"
#include "tests/ui_main/ui_test_support.h"
#include "ui_main/chat_message.h"

namespace omra {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// An open link whose outgoing end the test reads.
struct TestLink {
  // The receiver half stays in the object so `sent()` can drain what the link pushed. The link
  // starts with an empty inbox, a status of `kChatConnected` and a stop flag of false. It is an
  // optional, so a test can reset it to stand for an account that has no link.
  TestLink() {
    auto [sender, r] = make_chat_channel();
    receiver = std::make_unique<ChatReceiver>(r);
    link = ChatLink{sender, std::make_shared<ChatInbox>(),
                    std::make_shared<ChatStatus>(std::string(kChatConnected)),
                    std::make_shared<std::atomic<bool>>(false)};
  }
  // Drains every message queued since the previous call, so each call returns only the new ones.
  std::vector<Json> sent() {
    std::vector<Json> out;
    while (auto v = receiver->try_receive()) out.push_back(*v);
    return out;
  }
  std::optional<ChatLink> link;
  std::unique_ptr<ChatReceiver> receiver;
};

// One account, "ana" on server "s2", selected at index 0.
struct ChatSendFixture : ::testing::Test {
  ChatSendFixture() { app->selected = 0; }
  // `now` is the steady-clock time the 2000 ms gap is measured against. `now_ms` becomes the "t"
  // field of the echoed history entry.
  void press(Clock::time_point now, std::int64_t now_ms = 1000) {
    press_chat_send({app->chat.chat_input, app->chat.chat_tab, app->chat.last_chat_send, links.link,
                     app->chat.chat_history, selected_account(*app), app->log},
                    now, now_ms, milliseconds(2000));
  }
  std::unique_ptr<AppState> app = test::app_with({{"ana", "s2"}});
  TestLink links;
  const Clock::time_point t0 = Clock::now();
};

TEST_F(ChatSendFixture, SendsWithEchoAndClearsTheField) {
  // Backdated by 10 s so the gap check lets the first send through.
  app->chat.last_chat_send = t0 - milliseconds(10000);
  // Leading and trailing blanks are trimmed before sending: "  xin chào " goes out as "xin chào".
  app->chat.chat_input = "  xin chào ";
  press(t0, 77);
  const auto sent = links.sent();
  ASSERT_EQ(sent.size(), 1u);
  // The wire message holds only the channel and the text; the tab left as the fixture set it maps
  // to channel "world".
  EXPECT_EQ(dump_json(sent[0]), R"({"ch":"world","text":"xin chào"})");
  ASSERT_EQ(app->chat.chat_history.size(), 1u);
  // Without a player document the own name is the user name.
  EXPECT_EQ(dump_json(app->chat.chat_history[0]),
            R"({"ch":"world","from":"ana","local":true,"t":77,"text":"xin chào"})");
  EXPECT_TRUE(app->chat.chat_input.empty());
  // `last_chat_send` moves to `now` only when a send is accepted.
  EXPECT_EQ(app->chat.last_chat_send, t0);
  EXPECT_TRUE(test::log_lines(*app).empty());
}

TEST_F(ChatSendFixture, OwnNameFromThePlayerDocument) {
  // A player document's "name" takes precedence over the user name as the sender.
  test::put_player(*app->accounts[0], std::make_shared<const Json>(Json{{"name", "Lý Long"}}));
  app->chat.chat_input = "@Bo hi";
  press(t0);
  ASSERT_EQ(app->chat.chat_history.size(), 1u);
  EXPECT_EQ(app->chat.chat_history[0]["from"], "Lý Long");
  // "@Bo hi" addresses the message, so the echo carries a "to" field of "Bo".
  EXPECT_EQ(app->chat.chat_history[0]["to"], "Bo");
  // A player document without "name" gives an empty sender rather than falling back to the user
  // name.
  test::put_player(*app->accounts[0], std::make_shared<const Json>(Json::object()));
  app->chat.chat_input = "x";
  // 5000 ms after the first send, so the gap check allows it.
  press(t0 + milliseconds(5000));
  EXPECT_EQ(app->chat.chat_history[1]["from"], "");
}

TEST_F(ChatSendFixture, TwoSecondsBetweenSends) {
  app->chat.last_chat_send = t0 - milliseconds(10000);
  app->chat.chat_input = "a";
  press(t0);
  app->chat.chat_input = "b";
  // 1500 ms is under the 2000 ms gap: refused, so the text stays and the time of the last send is
  // unchanged.
  press(t0 + milliseconds(1500));
  EXPECT_EQ(app->chat.chat_input, "b");
  EXPECT_EQ(app->chat.last_chat_send, t0);
  EXPECT_EQ(test::count_lines_ending(*app, "Chat: gửi quá nhanh — game giới hạn 2 giây/tin."), 1u);
  // A clock that reads earlier than the last send is too fast as well.
  press(t0 - milliseconds(1));
  EXPECT_EQ(test::count_lines_ending(*app, "Chat: gửi quá nhanh — game giới hạn 2 giây/tin."), 2u);
  // Exactly 2000 ms after t0 is accepted, so the limit is inclusive. The "b" still in the field is
  // sent, and `sent()` returns both "a" and "b".
  press(t0 + milliseconds(2000));
  EXPECT_TRUE(app->chat.chat_input.empty());
  EXPECT_EQ(links.sent().size(), 2u);
}

// Three refusals: the system tab, an account with no link, and a selection (5) past the single
// account.
TEST_F(ChatSendFixture, RefusalsKeepTheText) {
  struct Case {
    const char* tab;
    bool link;
    std::size_t selected;
    const char* line;
  };
  const Case cases[] = {
      {"Hệ thống", true, 0, "Chat: không gửi được vào kênh Hệ thống."},
      {"Tất cả", false, 0, "Chat: acc chưa đăng nhập — chưa gửi được."},
      {"Tất cả", true, 5, "Chat: acc chưa đăng nhập — chưa gửi được."},
  };
  for (const Case& c : cases) {
    app->chat.chat_tab = c.tab;
    app->selected = c.selected;
    app->chat.chat_input = "hello";
    // Resetting the optional stands for "no link".
    if (!c.link) links.link.reset();
    press(t0);
    EXPECT_EQ(app->chat.chat_input, "hello") << c.line;
    EXPECT_TRUE(app->chat.chat_history.empty());
    EXPECT_EQ(test::count_lines_ending(*app, c.line), 1u) << c.line;
    // A fresh link and log sink for each case, so the counts of the next case start at zero.
    links = TestLink();
    app->log = make_log_sink(-1);
  }
  // Refusals are untagged: the time, one blank, then the message.
  app->selected = 0;
  app->chat.chat_tab = "Hệ thống";
  app->chat.chat_input = "x";
  press(t0);
  // `substr(10)` drops the 10-character "[hh:mm:ss]" stamp, leaving the blank and then the
  // untagged message.
  EXPECT_EQ(test::log_lines(*app)[0].substr(10), " Chat: không gửi được vào kênh Hệ thống.");
}

// Whitespace-only input sends nothing, logs nothing and leaves the field as it was.
TEST_F(ChatSendFixture, BlankInputDoesNothing) {
  app->chat.chat_input = " \t ";
  press(t0);
  EXPECT_TRUE(test::log_lines(*app).empty());
  EXPECT_TRUE(links.sent().empty());
  EXPECT_EQ(app->chat.chat_input, " \t ");
}

TEST(ChatHeader, StatusText) {
  TestLink l;
  // A key is the "user@server" label plus the stamp of the session it belongs to.
  const ChatLinkKey key{"a@s1", SessionStamp{1}};
  // A missing link or a missing key each give the not-connected text; only both together show the
  // connected text with the key's label.
  EXPECT_EQ(chat_status_text(std::nullopt, key), "○ chưa nối (acc chưa đăng nhập)");
  EXPECT_EQ(chat_status_text(l.link, std::nullopt), "○ chưa nối (acc chưa đăng nhập)");
  EXPECT_EQ(chat_status_text(l.link, key), "● đã nối — a@s1");
}

TEST(ChatSession, KeyAndSessionOfTheSelectedClient) {
  auto account = test::new_account("ana", "s2");
  // Before a session is stored there is no key and no session; a null account also gives no key.
  EXPECT_FALSE(wanted_chat_key(account));
  EXPECT_FALSE(wanted_chat_key(nullptr));
  EXPECT_FALSE(read_chat_session(account));
  auto client = new_client();
  client->session.with([](ClientSession& s) {
    s.prefix = "/s2";
    s.token = "tok";
  });
  // The stamp returned here becomes part of the key, so each stored session yields a different key
  // for the same account.
  const auto stamp = store_session(*account, session_generation(*account), client, nullptr);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(wanted_chat_key(account), (ChatLinkKey{"ana@s2", *stamp}));
  const auto session = read_chat_session(account);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->prefix, "/s2");
  EXPECT_EQ(session->token, "tok");
}

TEST(ChatPanelUi, ButtonAndEnterSend) {
  test::HeadlessUi ui(false);
  auto app = test::app_with({{"ana", "s1"}});
  app->selected = 0;
  // Backdated so the button's send passes the gap check.
  app->chat.last_chat_send = Clock::now() - milliseconds(10000);
  TestLink l;
  auto body = [&] {
    test::in_window("chat", [&] {
      chat_header_ui(l.link, ChatLinkKey{"ana@s1", SessionStamp{1}}, app->chat.chat_tab);
      chat_history_ui(app->chat.chat_history, app->chat.chat_tab);
      chat_panel_ui({app->chat.chat_input, app->chat.chat_tab, app->chat.last_chat_send, l.link,
                     app->chat.chat_history, selected_account(*app), app->log});
    });
  };
  ui.settle(body);
  // "##chat_input" is the input field's hidden-label id.
  ASSERT_TRUE(ui.click("##chat_input", body));
  ui.type("chào", body);
  EXPECT_EQ(app->chat.chat_input, "chào");
  ASSERT_TRUE(ui.click("Gửi", body));
  auto sent = l.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["text"], "chào");
  EXPECT_TRUE(app->chat.chat_input.empty());

  // The field has the focus again: typing and Enter send the next one.
  app->chat.last_chat_send = Clock::now() - milliseconds(10000);
  // No click here: after a send the field keeps the keyboard focus, so typing goes straight into
  // it.
  ui.settle(body);
  ui.type("tiếp", body);
  EXPECT_EQ(app->chat.chat_input, "tiếp");
  ui.key(ImGuiKey_Enter, body);
  sent = l.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["text"], "tiếp");
  // Both sends were echoed into the history.
  EXPECT_EQ(app->chat.chat_history.size(), 2u);
}

TEST(ChatPanelUi, ChannelPopupSetsTheTab) {
  test::HeadlessUi ui(false);
  std::string tab = "Tất cả";
  // The popup's content, as the combo box shows it when opened.
  auto body = [&] { test::in_window("chat", [&] { chat_tab_options_ui(tab); }); };
  ui.settle(body);
  // Each tab label appears exactly once.
  for (const std::string_view t : chat_text::kTabs) EXPECT_EQ(ui.items(std::string(t)).size(), 1u);
  ASSERT_TRUE(ui.click("Liên minh", body));
  EXPECT_EQ(tab, "Liên minh");
}

// A "hello" whose history is shorter than what was shown: the view moves to the new end in that
// frame and shows the newest line whole, as it does when lines are added.
TEST(ChatHistoryView, KeepsTheNewestLineInViewWhenTheHistoryShrinksOrGrows) {
  test::HeadlessUi ui;
  const test::GlyphReader reader(*ImGui::GetIO().Fonts);
  std::vector<Json> history;
  // `history` ends up with n numbered lines followed by `last`, so its size is n + 1.
  auto fill = [&](int n, const std::string& last) {
    history.clear();
    for (int i = 0; i < n; ++i)
      history.push_back(Json{{"ch", "local"}, {"text", "dòng " + std::to_string(i)}});
    history.push_back(Json{{"ch", "local"}, {"text", last}});
  };
  const std::string tab = "Tất cả";
  auto body = [&] { test::in_window("overview", [&] { chat_history_ui(history, tab); }); };
  // The newest line is painted whole inside the view.
  auto newest_in_view = [&](const std::string& last) {
    const ImGuiWindow* view = test::active_window_named("chat_history");
    if (view == nullptr) return false;
    const test::Painting p = test::find_painting(reader.glyphs(*view->DrawList), last);
    // Both the top and the bottom of the painting must lie within the view's inner clip rectangle.
    return p.found() && p.rect.Min.y >= view->InnerClipRect.Min.y &&
           p.rect.Max.y <= view->InnerClipRect.Max.y;
  };
  // Shrinks a 41-line history to 3, 21 and 1 lines in turn.
  for (const int n : {2, 20, 0}) {
    SCOPED_TRACE(n);
    fill(40, "mới nhất: gặp nhau ạ");
    ui.settle(body);
    ASSERT_TRUE(newest_in_view("mới nhất: gặp nhau ạ"));
    const std::string last = "sau hello " + std::to_string(n) + ": gặp ạ";
    fill(n, last);
    // Only one frame after the shrink: the view must already show the new end in that frame.
    ui.frame(body);
    EXPECT_TRUE(newest_in_view(last)) << "in the frame the history shrank";
    ui.settle(body);
    EXPECT_TRUE(newest_in_view(last));
  }
  // New lines are followed from the next frame on.
  fill(60, "tin mới: gặp ạ");
  ui.settle(body, 2);
  EXPECT_TRUE(newest_in_view("tin mới: gặp ạ"));
}

}  // namespace
}  // namespace omra

#include "ui_main/chat_frame.h"

namespace omra {
namespace {

// The record as it will be once it holds the link handle.
struct AppWithLink : AppState {
  // The link handle, carried alongside the rest of the record.
  std::optional<ChatLink> chat_link;
};

TEST(ChatSection, DrawsHeaderHistoryAndInputOverTheRecord) {
  test::HeadlessUi ui(false);
  AppWithLink app;
  app.log = make_log_sink(-1);
  app.accounts.push_back(test::new_account("ana", "s1"));
  // One world message from "B", so the history view has a line to draw.
  app.chat.chat_history.push_back(Json{{"ch", "world"}, {"from", "B"}, {"text", "x"}, {"t", 0}});
  auto body = [&] { test::in_window("overview", [&] { chat_section_ui(app); }); };
  ui.settle(body);
  EXPECT_EQ(ui.items("Gửi").size(), 1u);
  EXPECT_EQ(ui.items("##chat_input").size(), 1u);
  // Without a link the send is refused.
  app.chat.chat_input = "hi";
  ASSERT_TRUE(ui.click("Gửi", body));
  EXPECT_EQ(test::count_lines_ending(app, "Chat: acc chưa đăng nhập — chưa gửi được."), 1u);
}

}  // namespace
}  // namespace omra
