/*
 * Tests apply_chat_events, which folds a batch of received events into the shown history. A hello
 * replaces the history with the server's own while keeping local echoes. Moderation deletes
 * entries by time, and error or replaced-session events become local notices. A server copy of a
 * recent echo is dropped, and the history is capped at kChatHistoryMax, keeping the newest.
 */
#include "ui_main/chat_events.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/json_text.h"
#include "ui_main/chat_message.h"

namespace omra {
namespace {

// A fixed now in milliseconds, so the ages of echoes are exact.
constexpr std::int64_t kNow = 1'700'000'000'000;

using test::j;

// A plain chat entry from sender "X" at time t.
Json msg(const char* ch, const char* text, std::int64_t t) {
  return Json{{"ch", ch}, {"text", text}, {"t", t}, {"from", "X"}};
}

// An echo is the local copy of a sent message, marked by "local": true.
Json echo(const char* ch, const char* text, std::int64_t t) {
  Json e = msg(ch, text, t);
  e["local"] = true;
  return e;
}

std::vector<std::string> texts(const std::vector<Json>& history) {
  std::vector<std::string> out;
  // "?" marks an entry without a text, so it shows up in a failed comparison.
  for (const Json& e : history) out.push_back(e.value("text", std::string("?")));
  return out;
}

// Messages and notices from before the hello go, and the two echoes are placed after the server's
// history. The server's own "mine", which has local false, is kept as a separate entry, so "mine"
// appears twice.
TEST(ChatEvents, HelloKeepsOnlyLocalEchoesAfterTheServerHistory) {
  std::vector<Json> history = {msg("world", "old", 1), echo("world", "mine", 2),
                               local_notice("⚠ notice", 3), echo("guild", "mine2", 4)};
  apply_chat_events(history, {j(R"({"ch":"hello","history":[{"ch":"world","text":"a"},
                                   {"ch":"world","text":"mine","local":false}]})")},
                    kNow);
  EXPECT_EQ(texts(history), (std::vector<std::string>{"a", "mine", "mine", "mine2"}));

  // Without "history" only the echoes stay; notices go.
  apply_chat_events(history, {j(R"({"ch":"hello"})")}, kNow);
  EXPECT_EQ(texts(history), (std::vector<std::string>{"mine", "mine2"}));
  // A history that is not a list is treated as none, so only the two echoes remain.
  apply_chat_events(history, {j(R"({"ch":"hello","history":{"a":1}})")}, kNow);
  EXPECT_EQ(history.size(), 2u);
}

// Every entry whose time equals a listed one is removed, not only the first; both entries at time
// 5 go.
TEST(ChatEvents, ModerationRemovesEveryEntryOfAListedTime) {
  std::vector<Json> history = {msg("world", "a", 5), msg("world", "b", 6), msg("world", "c", 5),
                               j(R"({"ch":"world","text":"d","t":"7"})"), msg("world", "e", 8)};
  apply_chat_events(history, {j(R"({"ch":"moderation","xoa":[5, 7.9, "8"]})")}, kNow);
  // 7.9 truncates to 7 and matches the text time "7"; the text "8" reads 0 and matches nothing.
  EXPECT_EQ(texts(history), (std::vector<std::string>{"b", "e"}));
  // A "xoa" that is not a list, or no "xoa" at all, removes nothing.
  apply_chat_events(history, {j(R"({"ch":"moderation","xoa":6})")}, kNow);
  apply_chat_events(history, {j(R"({"ch":"moderation"})")}, kNow);
  EXPECT_EQ(texts(history), (std::vector<std::string>{"b", "e"}));
  // The largest unsigned value matches no stored time, so nothing is removed.
  apply_chat_events(history, {j(R"({"ch":"moderation","xoa":[18446744073709551615]})")}, kNow);
  EXPECT_EQ(history.size(), 2u);
}

// When the ticket notice is not chosen, the text comes from a non-empty message, then from text,
// and a non-string message is printed as its JSON. Events with no channel, an empty channel or a
// non-object body add nothing.
TEST(ChatEvents, NoticesAndIgnoredValues) {
  struct Case {
    const char* value;
    const char* notice;  // "" = nothing appended
  };
  const Case cases[] = {
      {R"({"ch":"biThay"})", "⚠ Phiên chat bị thay bởi đăng nhập nơi khác."},
      {R"({"ch":"error","canVe":0.0,"message":"m"})",
       "⚠ Kênh này cần vé chat — tool không tự mua vé."},
      {R"({"ch":"error","canVe":true})", "⚠ Kênh này cần vé chat — tool không tự mua vé."},
      {R"({"ch":"error","canVe":0,"message":"m"})", "⚠ m"},
      {R"({"ch":"error","canVe":false,"message":"","text":"t"})", "⚠ t"},
      {R"({"ch":"error","canVe":"1","message":42})", "⚠ 42"},
      {R"({"ch":"error"})", "⚠ "},
      {R"({"text":"no channel"})", ""},
      {R"({"ch":""})", ""},
      {"[1,2]", ""},
      {"\"hello\"", ""},
  };
  for (const Case& c : cases) {
    std::vector<Json> history;
    apply_chat_events(history, {j(c.value)}, kNow);
    if (*c.notice == '\0') {
      EXPECT_TRUE(history.empty()) << c.value;
      continue;
    }
    ASSERT_EQ(history.size(), 1u) << c.value;
    // Notices are exactly local_notice at the current time and carry no local flag, so a later
    // hello drops them.
    EXPECT_EQ(dump_json(history[0]), dump_json(local_notice(c.notice, kNow))) << c.value;
    EXPECT_FALSE(history[0].contains("local"));
  }
}

TEST(ChatEvents, ANumericChannelIsAChatKind) {
  std::vector<Json> history;
  // A numeric "ch" is not filtered out like an empty one; the message is stored with the number as
  // it came.
  apply_chat_events(history, {j(R"({"ch":5,"text":"x"})")}, kNow);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]["ch"], 5);
}

// A copy is dropped only when an echo with the same channel and text lies within 20 s either side
// of now and at most 11 entries are newer than it. The 19,900 and -19,999 ms cases drop the copy;
// 20,000 and -20,000 ms do not.
TEST(ChatEvents, ServerCopyOfARecentEchoIsDropped) {
  struct Case {
    std::int64_t echo_age_ms;
    std::size_t newer_entries;  // between the echo and the incoming copy
    const char* incoming_ch;
    const char* incoming_text;
    bool dropped;
  };
  const Case cases[] = {
      {19'900, 0, "world", "hi", true},   {20'000, 0, "world", "hi", false},
      {25'000, 0, "world", "hi", false},  {-19'999, 0, "world", "hi", true},
      {-20'000, 0, "world", "hi", false}, {0, 11, "world", "hi", true},
      {0, 12, "world", "hi", false},      {0, 0, "guild", "hi", false},
      {0, 0, "world", "hi!", false},
  };
  for (const Case& c : cases) {
    std::vector<Json> history = {echo("world", "hi", kNow - c.echo_age_ms)};
    for (std::size_t k = 0; k < c.newer_entries; ++k) history.push_back(msg("world", "z", 1));
    const std::size_t before = history.size();
    apply_chat_events(history, {msg(c.incoming_ch, c.incoming_text, kNow)}, kNow);
    EXPECT_EQ(history.size(), c.dropped ? before : before + 1)
        << c.echo_age_ms << " " << c.newer_entries << " " << c.incoming_ch;
    // Whether the copy is dropped or not, the echo itself stays in first place.
    EXPECT_TRUE(history[0]["local"].get<bool>());
  }
}

TEST(ChatEvents, AnOldMatchDoesNotHideANewerOne) {
  // The first echo looked at is too old; the search goes on to an older entry that matches.
  std::vector<Json> history = {echo("world", "hi", kNow - 1000), echo("world", "hi", 0)};
  EXPECT_TRUE(duplicates_local_echo(history, msg("world", "hi", kNow), kNow));
}

// 300 messages arrive in one batch; the oldest 50 are cut, so "50" becomes the first entry.
TEST(ChatEvents, HistoryKeepsTheNewest250) {
  std::vector<Json> history;
  std::vector<Json> received;
  for (int i = 0; i < 300; ++i) received.push_back(msg("world", std::to_string(i).c_str(), i));
  apply_chat_events(history, received, kNow);
  ASSERT_EQ(history.size(), kChatHistoryMax);
  EXPECT_EQ(history.front()["text"], "50");
  EXPECT_EQ(history.back()["text"], "299");
}

}  // namespace
}  // namespace omra
