/*
 * Tests the chat helpers that need no connection. They cover the line shown for a history entry,
 * which entries each tab shows, the local notice and the walk over local entries, and the plan for
 * sending typed text with its echo or refusal.
 */
#include "ui_main/chat_message.h"

#include <gtest/gtest.h>

#include <string>

#include "data/json_reader.h"

namespace omra {
namespace {

// The offset is in seconds and is added before the time of day is taken. For example, t 3723999 ms
// is 3723 s, or 01:02:03, and adding 25200 s gives 08:02. A cross message gets " ·sv" only when
// ng.sv is a non-empty string. A non-zero voice length replaces the text, system lines use a dash,
// local lines show only their text, and an unknown channel is printed raw.
TEST(ChatLine, TextByChannel) {
  struct Case {
    const char* entry;
    std::int64_t offset;
    const char* line;
  };
  const Case cases[] = {
      {R"({"ch":"cross","from":"A","text":"hi","t":0,"ng":{"sv":"s3"}})", 0,
       "00:00 [Liên SV] A: hi ·s3"},
      {R"({"ch":"world","from":"A","text":"hi","t":0,"ng":{"sv":"s3"}})", 0,
       "00:00 [Thế giới] A: hi"},
      {R"({"ch":"cross","from":"A","text":"hi","t":0,"ng":{"sv":""}})", 0, "00:00 [Liên SV] A: hi"},
      {R"({"ch":"cross","from":"A","text":"hi","t":0,"ng":{"sv":3}})", 0, "00:00 [Liên SV] A: hi"},
      {R"({"ch":"guild","from":"B","text":"x","t":3723000})", 0, "01:02 [Liên minh] B: x"},
      {R"({"ch":"guild","from":"B","text":"x","t":3723999})", 25200, "08:02 [Liên minh] B: x"},
      {R"({"ch":"private","from":"B","to":"C","text":"x","t":0})", 0, "00:00 [Mật] B → C: x"},
      {R"({"ch":"private","from":"B","text":"x","t":0})", 0, "00:00 [Mật] B: x"},
      {R"({"ch":"world","from":"B","text":"x","voice":7,"t":0})", 0,
       "00:00 [Thế giới] B: [tin thoại 7s]"},
      {R"({"ch":"world","from":"B","text":"x","voice":0,"t":0})", 0, "00:00 [Thế giới] B: x"},
      {R"({"ch":"world","from":"B","text":"x","voice":0.0,"t":0})", 0, "00:00 [Thế giới] B: x"},
      {R"({"ch":"world","from":"B","text":"x","voice":"3","t":0})", 0,
       "00:00 [Thế giới] B: [tin thoại 3s]"},
      {R"({"ch":"system","from":"B","text":"bảo trì","t":60000})", 0, "00:01 — bảo trì"},
      {R"({"ch":"local","text":"⚠ x","t":60000})", 0, "⚠ x"},
      {R"({"ch":"odd","from":"B","text":"x","t":0})", 0, "00:00 [odd] B: x"},
      {R"({"from":"B","text":"x","t":0})", 0, "00:00 [] B: x"},
      {R"({"ch":5,"from":"B","text":"x","t":0})", 0, "00:00 [5] B: x"},
      // Before 1970 and at the ends of the range: still a time of day.
      {R"({"ch":"world","from":"B","text":"x","t":-1000})", 0, "23:59 [Thế giới] B: x"},
      {R"({"ch":"world","from":"B","text":"x","t":-9223372036854775808})", -3600,
       "15:47 [Thế giới] B: x"},
      {R"({"ch":"world","from":"B","text":"x","t":"7200000"})", 0, "02:00 [Thế giới] B: x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chat_line_text(*parse_json(c.entry), c.offset), c.line) << c.entry;
  }
}

// "Tất cả" shows everything. "Mật" shows private and local entries, and "Hệ thống" shows local
// ones.
TEST(ChatLine, FilterByTab) {
  const Json world = {{"ch", "world"}};
  const Json priv = {{"ch", "private"}};
  const Json local = {{"ch", "local"}};
  const Json none = Json::object();
  EXPECT_TRUE(chat_entry_shown(world, "Tất cả"));
  EXPECT_TRUE(chat_entry_shown(none, "Tất cả"));
  EXPECT_FALSE(chat_entry_shown(world, "Mật"));
  EXPECT_TRUE(chat_entry_shown(priv, "Mật"));
  EXPECT_TRUE(chat_entry_shown(local, "Mật"));
  EXPECT_TRUE(chat_entry_shown(local, "Hệ thống"));
  // An unknown tab selects the empty channel code.
  EXPECT_TRUE(chat_entry_shown(none, "???"));
  EXPECT_FALSE(chat_entry_shown(world, "???"));
}

TEST(ChatLocal, NoticeAndNextLocalItem) {
  // The dump lists the keys in sorted order, so this string fixes the notice's exact shape.
  EXPECT_EQ(dump_json(local_notice("⚠ x", 5)), R"({"ch":"local","t":5,"text":"⚠ x"})");
  const std::vector<Json> list = {
      *parse_json(R"({"local":true,"n":1})"),  *parse_json("[1]"),
      *parse_json(R"({"local":false,"n":2})"), *parse_json(R"({"local":0.0,"n":3})"),
      *parse_json(R"({"local":0,"n":4})"),     *parse_json(R"({"local":"yes","n":5})"),
      *parse_json(R"({"local":2,"n":6})"),
  };
  std::vector<std::int64_t> seen;
  auto it = list.cbegin();
  while (auto v = next_local_item(it, list.cend())) seen.push_back((*v)["n"].get<std::int64_t>());
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 3, 6}));
  EXPECT_TRUE(it == list.cend());
}

// The expected outgoing message and echo are compact JSON dumps, compared with dump_json.
struct SendCase {
  const char* input;
  const char* tab;
  const char* message;  // "" = none sent
  const char* echo;     // "" = none
};

// "@name text" goes private to name with everything after the first space, keeping inner spaces. A
// bare "@Bo", even with a trailing space, is sent literally on the tab's channel. The tab picks
// the channel, and the "Mật" tab sends with no echo. An echo adds the own name, local true and
// now_ms.
TEST(ChatSend, MessageAndEcho) {
  const SendCase cases[] = {
      {"@Bo xin chào", "Thế giới", R"({"ch":"private","text":"xin chào","to":"Bo"})",
       R"({"ch":"private","from":"Me","local":true,"t":9,"text":"xin chào","to":"Bo"})"},
      {"@Bo", "Thế giới", R"({"ch":"world","text":"@Bo"})",
       R"({"ch":"world","from":"Me","local":true,"t":9,"text":"@Bo"})"},
      {"@ hi", "Liên SV", R"({"ch":"private","text":"hi","to":""})",
       R"({"ch":"private","from":"Me","local":true,"t":9,"text":"hi","to":""})"},
      {"@Bo ", "Tất cả", R"({"ch":"world","text":"@Bo"})",
       R"({"ch":"world","from":"Me","local":true,"t":9,"text":"@Bo"})"},
      {"@Bo  x", "Tất cả", R"({"ch":"private","text":" x","to":"Bo"})",
       R"({"ch":"private","from":"Me","local":true,"t":9,"text":" x","to":"Bo"})"},
      {"hello", "Mật", R"({"ch":"private","text":"hello"})", ""},
      {"  hello  ", "Liên SV", R"({"ch":"cross","text":"hello"})",
       R"({"ch":"cross","from":"Me","local":true,"t":9,"text":"hello"})"},
      {"hello", "Tất cả", R"({"ch":"world","text":"hello"})",
       R"({"ch":"world","from":"Me","local":true,"t":9,"text":"hello"})"},
      {"hello", "Liên minh", R"({"ch":"guild","text":"hello"})",
       R"({"ch":"guild","from":"Me","local":true,"t":9,"text":"hello"})"},
  };
  for (const SendCase& c : cases) {
    const ChatSendPlan p = plan_chat_send(
        {.input = c.input, .tab = c.tab, .has_link = true, .own_name = "Me", .now_ms = 9});
    ASSERT_EQ(p.kind, ChatSendPlan::Kind::send) << c.input;
    EXPECT_EQ(dump_json(p.message), c.message) << c.input;
    EXPECT_EQ(p.echo ? dump_json(*p.echo) : "", c.echo) << c.input;
  }
}

// Blank input plans nothing even when sending too fast with no link. After that, too fast is
// refused first, then a missing link, then the system tab, even for a private "@a b".
TEST(ChatSend, RefusalsInOrder) {
  using K = ChatSendPlan::Kind;
  auto plan = [](const char* input, const char* tab, bool too_fast, bool link) {
    return plan_chat_send(
        {.input = input, .tab = tab, .too_fast = too_fast, .has_link = link, .own_name = "Me"});
  };
  EXPECT_EQ(plan(" \t ", "Tất cả", true, false).kind, K::nothing);
  EXPECT_EQ(plan("", "Hệ thống", false, true).kind, K::nothing);
  EXPECT_EQ(plan("x", "Hệ thống", true, false).refusal, chat_text::kTooFast);
  EXPECT_EQ(plan("x", "Hệ thống", false, false).refusal, chat_text::kNoLink);
  EXPECT_EQ(plan("x", "Hệ thống", false, true).refusal, chat_text::kSystemTab);
  EXPECT_EQ(plan("@a b", "Hệ thống", false, true).refusal, chat_text::kSystemTab);
  EXPECT_EQ(plan("x", "Hệ thống", false, true).kind, K::refused);
}

}  // namespace
}  // namespace omra
