/*
 * Checks the text formatting helpers against tables of inputs and expected outputs: dot-grouped
 * integers, figures shortened to tỷ or triệu with comma decimals, the distinct shorter forms of a
 * template, placeholder filling, UTF-8 upper-casing and blank trimming. Each table test loops over
 * its rows and streams the input into the failure message, so the failing row can be found.
 */
#include "toolkit/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace omra {
namespace {

TEST(GroupThousands, Cases) {
  struct Case {
    std::int64_t in;
    const char* out;
  };
  // The int64 minimum has no positive counterpart, so its row checks that the sign and all 19
  // digits still come out grouped.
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

TEST(ShortFigure, Cases) {
  struct Case {
    std::int64_t in;
    int decimals;
    const char* out;
  };
  // Decimals are cut, not rounded: 1'999'999'999 at 2 decimals is 1,99 tỷ, never 2 tỷ. Trailing
  // zeros are dropped. 999'999'999 stays in triệu as 999,99. Anything under a million falls back
  // to the grouped digits.
  const Case cases[] = {
      {1'234'567'890, 2, "1,23 tỷ"},
      {1'234'567'890, 1, "1,2 tỷ"},
      {1'234'567'890, 0, "1 tỷ"},
      {1'999'999'999, 2, "1,99 tỷ"},  // cut, never rounded up
      {1'200'000'000, 2, "1,2 tỷ"},   // no trailing zero
      {2'000'000'000, 2, "2 tỷ"},
      {999'999'999, 2, "999,99 triệu"},
      {12'345'678, 1, "12,3 triệu"},
      {1'000'000, 2, "1 triệu"},
      {999'999, 2, "999.999"},  // below a million: the grouped digits
      {0, 2, "0"},
      {-1'234'567'890, 2, "-1,23 tỷ"},
      {1'234'567'890'123, 0, "1.234 tỷ"},
      {std::numeric_limits<std::int64_t>::max(), 2, "9.223.372.036,85 tỷ"},
      {std::numeric_limits<std::int64_t>::min(), 2, "-9.223.372.036,85 tỷ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(short_figure(c.in, c.decimals), c.out) << c.in << " " << c.decimals;
}

// Forms run from 2 decimals down to 0, and a form equal to one already listed is left out.
TEST(ShorterForms, EachFormOnceAndNoneForSmallFigures) {
  using Forms = std::vector<std::string>;
  EXPECT_EQ(shorter_forms("{}", {1'234'567'890}), (Forms{"1,23 tỷ", "1,2 tỷ", "1 tỷ"}));
  // 2,00 and 2,0 both collapse to "2 tỷ", so only one form remains.
  EXPECT_EQ(shorter_forms("{}", {2'000'000'000}), (Forms{"2 tỷ"}));
  // At 2 and 1 decimals, 1'500'000 gives "1,5 triệu" both times and 20 triệu never changes, so two
  // forms remain.
  EXPECT_EQ(shorter_forms("{}/{}", {1'500'000, 20'000'000}),
            (Forms{"1,5 triệu/20 triệu", "1 triệu/20 triệu"}));
  EXPECT_EQ(shorter_forms("{}/{}", {999, 1'000'000}), (Forms{"999/1 triệu"}));
  // No form is returned when no figure reaches a million, negatives included.
  EXPECT_TRUE(shorter_forms("{}", {999'999}).empty());
  EXPECT_TRUE(shorter_forms("{}/{}", {-999'999, 5}).empty());
}

TEST(FillTemplate, Cases) {
  EXPECT_EQ(fill_template("{}@{}", {"a", "s1"}), "a@s1");
  EXPECT_EQ(fill_template("Đã xoá {}.", {"{}"}), "Đã xoá {}.");  // arguments are not re-read
  // A placeholder with no argument left stays as written.
  EXPECT_EQ(fill_template("{} {}", {"x"}), "x {}");
  // Arguments beyond the placeholders are ignored.
  EXPECT_EQ(fill_template("none", {"x"}), "none");
  EXPECT_EQ(fill_template("{}", {""}), "");
}

TEST(UpperText, Cases) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Vietnamese letters with marks, đ, ơ and ư included, map to their capitals.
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
  for (const Case& c : cases) EXPECT_EQ(upper_text(c.in), c.out) << c.in;
}

TEST(TrimBlanks, Cases) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Besides ASCII whitespace, the UTF-8 no-break and ideographic spaces are trimmed too.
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
