#include "records/log.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <regex>
#include <string>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace omra {
namespace {

TEST(LogLine, FormatsTimeTagAndMessage) {
  struct Case {
    std::optional<std::string> tag;
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      {"an@s1", "Đang đăng nhập an@s1 ...", "[03:00:00] [an@s1] Đang đăng nhập an@s1 ..."},
      {std::nullopt, "Đã lưu cấu hình + danh sách account.",
       "[03:00:00] Đã lưu cấu hình + danh sách account."},
      {std::nullopt, "", "[03:00:00] "},
      {"an@s1", "", "[03:00:00] [an@s1] "},
      {std::string(), "x", "[03:00:00] [] x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_log_line("03:00:00", c.tag, c.message), c.expected);
  }
}

TEST(LogLine, ControlCharactersBecomeBlanks) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"a\r\nb", "a  b"},
      {"x\n[10:00:00] forged", "x [10:00:00] forged"},
      {"\x1b[31mred\x1b[0m", " [31mred [0m"},
      {std::string("nul\0end", 7), "nul end"},
      {"tab\there", "tab here"},
      // U+009B (CSI) and U+0085 (NEL) are C1: one blank each.
      {"a\xc2\x9b"
       "b\xc2\x85"
       "c",
       "a b c"},
      // U+00A0 and U+00E9 are not controls.
      {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
      // A stray C1 byte is blanked too; other stray bytes pass.
      {"a\x9b"
       "b\xff",
       "a b\xff"},
      {"Thành chính Kinh Châu ✔ 🎁", "Thành chính Kinh Châu ✔ 🎁"},
      {"del\x7f", "del\x7f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replace_control_chars(c.in), c.out);
    EXPECT_EQ(format_log_line("00:00:00", std::nullopt, c.in), "[00:00:00] " + c.out);
  }
  EXPECT_EQ(format_log_line("00:00:00", std::string("a\nb@s1"), "m"), "[00:00:00] [a b@s1] m");
}

// Embeddings, overrides and isolates reorder what follows them in a viewer that honours them.
TEST(LogLine, BidirectionalFormattingCharactersBecomeBlanks) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      // U+202E RIGHT-TO-LEFT OVERRIDE then U+202C POP DIRECTIONAL FORMATTING.
      {"Thành \u202eđã nhận\u202c xong", "Thành  đã nhận  xong"},
      // The rest of both ranges: U+202A, U+202B, U+202D, U+2066, U+2067, U+2068, U+2069.
      {"a\u202a\u202b\u202db", "a   b"},
      {"\u2066x\u2067y\u2068z\u2069", " x y z "},
      // Their neighbours are ordinary characters: U+2029, U+202F, U+2065, U+206A.
      {"\u2029\u202f\u2065\u206a", "\u2029\u202f\u2065\u206a"},
      // Marks that only set a direction (U+200E, U+200F, U+061C) reorder nothing.
      {"\u200e\u200f\u061c", "\u200e\u200f\u061c"},
      // Mixed with the other controls.
      {"x\u202e\n\x1b[2Jy", "x   [2Jy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replace_control_chars(c.in), c.out) << c.in;
    EXPECT_EQ(format_log_line("00:00:00", c.in, c.in), "[00:00:00] [" + c.out + "] " + c.out);
  }
}

TEST(Clock, TimeOfDayFromSecondsAndOffset) {
  struct Case {
    std::int64_t unix_seconds;
    std::int64_t offset;
    const char* expected;
  };
  const Case cases[] = {
      {30 * 60, -3600, "23:30:00"},    // UTC 00:30 an hour west
      {20 * 3600, 25200, "03:00:00"},  // UTC 20:00 at UTC+7
      {0, 0, "00:00:00"},
      {86399, 0, "23:59:59"},
      {86400 * 20000 + 3723, 0, "01:02:03"},
      {-5000, 0, "00:00:00"},  // a clock before 1970 counts as 0
      {0, -1, "23:59:59"},
      {0, 86400 * 3 + 61, "00:01:01"},
      {std::numeric_limits<std::int64_t>::max(), 3600, "15:30:07"},  // saturates
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clock_hms_at(c.unix_seconds, c.offset), c.expected)
        << c.unix_seconds << " " << c.offset;
  }
  EXPECT_THAT(clock_hms(), ::testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"));
}

TEST(LogSink, KeepsTheNewest600) {
  auto sink = make_log_sink(-1);
  for (int i = 0; i < 600; ++i) log_line(sink, std::nullopt, "line " + std::to_string(i));
  ASSERT_EQ(sink->snapshot().size(), 600u);
  log_line(sink, std::string("u@s1"), "newest");
  const std::vector<LogEntry> entries = sink->snapshot();
  ASSERT_EQ(entries.size(), 600u);
  EXPECT_THAT(entries.front().line, ::testing::EndsWith("] line 1"));
  EXPECT_THAT(entries.back().line, ::testing::EndsWith("] [u@s1] newest"));
  EXPECT_EQ(entries.back().tag, std::optional<std::string>("u@s1"));
  EXPECT_EQ(entries.front().tag, std::nullopt);
  EXPECT_EQ(sink->appended(), 601u);
}

TEST(LogSink, PrintsEachLineOnceWithANewlineThenStoresIt) {
  const int fd = test::private_file();
  auto sink = make_log_sink(fd);
  log_line(sink, std::string("an@s2"), "một\ndòng");
  log_line_str(sink, std::nullopt, std::string_view("hai"));
  const std::string printed = test::file_text(fd);
  ::close(fd);
  const std::vector<LogEntry> entries = sink->snapshot();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(printed, entries[0].line + "\n" + entries[1].line + "\n");
  EXPECT_TRUE(
      std::regex_match(entries[0].line, std::regex(R"(\[\d\d:\d\d:\d\d\] \[an@s2\] một dòng)")));
}

TEST(LogFn, TagsWithItsOwnCopyOfTheAccountTag) {
  auto sink = make_log_sink(-1);
  std::string tag = "an@s1";
  LogFn log = make_log_fn(sink, tag);
  tag = "changed";
  log("  ✔ Nhận quà — xong");
  LogFn copy = log;
  copy("hai");
  const std::vector<LogEntry> entries = sink->snapshot();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].tag, std::optional<std::string>("an@s1"));
  EXPECT_THAT(entries[0].line, ::testing::EndsWith("] [an@s1]   ✔ Nhận quà — xong"));
  EXPECT_EQ(entries[1].tag, std::optional<std::string>("an@s1"));
}

}  // namespace
}  // namespace omra
