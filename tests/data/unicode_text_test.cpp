// Text properties from utf8proc: the composed form, the characters drawn as nothing, and
// where a text may be cut without splitting what a reader sees as one character.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/unicode_text.h"

namespace omra {
namespace {

struct NfcCase {
  std::string in;
  std::string out;
};

TEST(UnicodeText, NfcComposesWhatPhonesSendDecomposed) {
  const NfcCase cases[] = {
      {"", ""},
      {"abc", "abc"},
      // "Nguyễn Thị Hường" as base letters and combining marks, and precomposed.
      {"Nguye\u0302\u0303n Thi\u0323 Hu\u031Bo\u031B\u0300ng", "Nguyễn Thị Hường"},
      {"Nguyễn Thị Hường", "Nguyễn Thị Hường"},
      // Marks in either canonical order give the same letter.
      {"a\u0323\u0302", "ậ"},
      {"a\u0302\u0323", "ậ"},
      // Singletons: the Ångström and ohm signs are the letters.
      {"\u212B \u2126", "Å Ω"},
      // Hangul jamo compose by rule.
      {"\u1100\u1161\u11A8", "각"},
      {"😀👍🏻 ✔", "😀👍🏻 ✔"},
  };
  for (const NfcCase& c : cases) EXPECT_EQ(nfc(c.in), c.out) << c.in;
}

TEST(UnicodeText, NfcKeepsMalformedBytesAsTheyAre) {
  const std::string bad = "a\xC3(b\xFF";
  EXPECT_EQ(nfc(bad), bad);
  EXPECT_EQ(display_text(bad), bad);
}

TEST(UnicodeText, DisplayTextDropsOnlyTheIgnorablesPastTheFonts) {
  // The flag of England: a black flag, tag letters "gbeng" and the cancel tag.
  const std::string england = "🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";
  EXPECT_EQ(display_text(england), "🏴");
  EXPECT_EQ(display_text("x\U000E0100y\U000E0001"), "xy");
  // Those the fonts draw as nothing stay: they tie joined emoji together.
  const std::string joined = "👩\u200D🦰 \uFEFF\u180E\u061C⚔\uFE0F";
  EXPECT_EQ(display_text(joined), joined);
  EXPECT_EQ(display_text("e\u0301\U000E0020"), "é");
}

TEST(UnicodeText, DefaultIgnorablesComeFromTheLibrary) {
  for (char32_t cp : {0x00ADu, 0x034Fu, 0x061Cu, 0x180Eu, 0x200Bu, 0x200Du, 0x2060u, 0xFE0Fu,
                      0xFEFFu, 0x1D173u, 0xE0020u, 0xE007Fu, 0xE01EFu})
    EXPECT_TRUE(is_default_ignorable(cp)) << std::hex << static_cast<unsigned>(cp);
  for (char32_t cp : {0x0020u, 0x0041u, 0x0300u, 0x1F3FBu, 0x1F1E6u, 0x20E3u, 0xFFFDu})
    EXPECT_FALSE(is_default_ignorable(cp)) << std::hex << static_cast<unsigned>(cp);
  const std::vector<CodeRange>& ranges = default_ignorable_ranges();
  ASSERT_FALSE(ranges.empty());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_LE(ranges[i].first, ranges[i].last);
    EXPECT_LE(ranges[i].last, kLastDrawnCodePoint);
    if (i > 0) {
      EXPECT_GT(ranges[i].first, ranges[i - 1].last + 1);
    }
  }
}

struct BoundaryCase {
  std::string text;
  // Byte offsets of the cluster boundaries, 0 and the end included.
  std::vector<std::size_t> boundaries;
};

TEST(UnicodeText, ClusterBoundariesKeepMarksJoinedEmojiAndFlagsWhole) {
  const BoundaryCase cases[] = {
      {"", {0}},
      {"ab", {0, 1, 2}},
      {"e\u0302\u0303n", {0, 5, 6}},     // ễ decomposed, then n
      {"👩\u200D🦰x", {0, 11, 12}},  // a joined sequence is one cluster
      {"👍🏻!", {0, 8, 9}},          // with its skin tone
      {"🇻🇳🇺🇸", {0, 8, 16}},              // flags: regional indicators in pairs
      {"1\uFE0F\u20E3", {0, 7}},         // a keycap
      {"a\xFF"
       "b",
       {0, 1, 2, 3}},  // a malformed byte stands alone
      {"\r\n.", {0, 2, 3}},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t last = 0;
    for (std::size_t at = 0; at <= c.text.size(); ++at) {
      for (std::size_t b : c.boundaries)
        if (b <= at) last = std::max(last, b);
      EXPECT_EQ(cluster_boundary_before(c.text, at), last) << "at " << at;
    }
    EXPECT_EQ(cluster_boundary_before(c.text, c.text.size() + 5), c.text.size());
  }
}

}  // namespace
}  // namespace omra
