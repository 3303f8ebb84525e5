/*
 * Tests the format helpers. group_thousands puts a dot every three digits and keeps the sign,
 * including at the int64 minimum, whose magnitude no positive int64 can hold. fill_template fills
 * "{}" slots, upper_text upper-cases UTF-8, and trim_blanks strips Unicode blanks.
 */
#include "ui_main/toolkit/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace omra {
namespace {

TEST(GroupThousands, Cases) {
  struct Case {
    std::int64_t in;
    const char* out;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1.000"},
      {-999, "-999"},
      {-1000, "-1.000"},
      {-1234, "-1.234"},
      {100000, "100.000"},
      {1234567, "1.234.567"},
      {std::numeric_limits<std::int64_t>::max(), "9.223.372.036.854.775.807"},
      {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
  };
  for (const Case& c : cases) EXPECT_EQ(group_thousands(c.in), c.out) << c.in;
}

TEST(FillTemplate, Cases) {
  // Each "{}" takes the next argument in order; leftover slots stay literal, extra arguments are
  // dropped, and inserted text is never searched for slots.
  EXPECT_EQ(fill_template("{}@{}", {"a", "s1"}), "a@s1");
  EXPECT_EQ(fill_template("Đã xoá {}.", {"{}"}), "Đã xoá {}.");  // arguments are not re-read
  EXPECT_EQ(fill_template("{} {}", {"x"}), "x {}");
  EXPECT_EQ(fill_template("none", {"x"}), "none");
  EXPECT_EQ(fill_template("{}", {""}), "");
}

TEST(UpperText, Cases) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"s2", "S2"},
      {"x9", "X9"},
      {"S1", "S1"},
      {"", ""},
      {"tây kỳ", "TÂY KỲ"},
      {"đường ơ ư", "ĐƯỜNG Ơ Ư"},
      {"\xff"
       "a",
       "\xff"
       "A"},  // a stray byte is kept, the rest upper-cased
  };
  // Upper-casing covers Vietnamese letters with marks, such as "ỳ" to "Ỳ" and "đ" to "Đ"; bytes
  // that are not valid UTF-8 pass through unchanged.
  for (const Case& c : cases) EXPECT_EQ(upper_text(c.in), c.out) << c.in;
}

// Blanks are removed from both ends only: ASCII whitespace and Unicode spaces such as no-break and
// ideographic. Inner spaces stay, and an all-blank input becomes empty.
TEST(TrimBlanks, Cases) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  Lý  ", "Lý"},
      {"\t\nA B\r ", "A B"},
      {"\xc2\xa0Tên\xe3\x80\x80", "Tên"},  // no-break space and ideographic space
      {"   ", ""},
      {"", ""},
      {"x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(trim_blanks(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace omra
