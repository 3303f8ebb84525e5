/*
 * Tests the UTF-8 helpers: whole-string validation, decoding one code point at a byte offset, the
 * length of a maximal ill-formed subpart, and trimming of Unicode white space. Each table row
 * pairs input bytes with the expected result. append_utf8 is checked by decoding its own output
 * back.
 */
#include "data/utf8.h"

#include <gtest/gtest.h>

namespace omra {
namespace {

TEST(Utf8, TellsWellFormedFromMalformed) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"Tiếng Việt ✔ 🌐", true},
      {"\xc3", false},              // truncated
      {"\xc0\xaf", false},          // overlong
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},              // lone continuation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
    // An empty error message must agree with validity on every row, so both functions accept and
    // reject the same inputs.
    EXPECT_EQ(utf8_error(c.bytes).empty(), c.valid) << c.bytes;
  }
}

TEST(Utf8, DecodesOneCodePointAtAnOffset) {
  struct Case {
    std::string_view bytes;
    std::size_t at;
    char32_t cp;
    std::size_t len;  // 0: malformed there
  };
  const Case cases[] = {
      {"a", 0, U'a', 1},
      {"x\u1ebf", 1, U'\u1ebf', 3},
      {"\U0001F310", 0, U'\U0001F310', 4},
      {"\xc3", 0, 0, 0},              // truncated
      {"\xc0\xa0", 0, 0, 0},          // overlong space
      {"\xed\xa0\x80", 0, 0, 0},      // surrogate
      {"\xf4\x90\x80\x80", 0, 0, 0},  // past U+10FFFF
      {"\xe1\xbb", 0, 0, 0},          // cut short at the end
      {"\xe1"
       "a\xbf",
       0, 0, 0},  // a plain byte where a continuation belongs
  };
  for (const auto& c : cases) {
    const Utf8Char d = decode_utf8(c.bytes, c.at);
    EXPECT_EQ(d.len, c.len) << c.bytes;
    // The code point is compared only where decoding succeeded. A malformed row only has to give
    // len 0.
    if (c.len != 0) {
      EXPECT_EQ(d.cp, c.cp) << c.bytes;
    }
  }
  // The round trip covers one code point of each encoded length: 'a' is 1 byte, é 2, ế 3, and
  // U+1F310 and U+10FFFF 4.
  for (const char32_t cp : {U'a', U'\u00e9', U'\u1ebf', U'\U0001F310', U'\U0010FFFF'}) {
    std::string out;
    append_utf8(out, cp);
    const Utf8Char back = decode_utf8(out, 0);
    EXPECT_EQ(back.cp, cp);
    EXPECT_EQ(back.len, out.size());
  }
}

// The bytes one U+FFFD stands for where a browser decodes: the longest start of a well-formed
// sequence, else one byte.
TEST(Utf8, MaximalSubpartOfAnIllFormedSequence) {
  struct Case {
    std::string_view bytes;
    std::size_t len;
  };
  // For example, "\xe0\xa0" gives 2 because E0 A0 starts a valid three-byte sequence that ends
  // early. "\xe0\x80\x80" gives 1 because an E0 lead must be followed by A0 to BF.
  const Case cases[] = {
      {"\x80", 1},
      {"\xbf\x80", 1},
      {"\xc0\x80", 1},
      {"\xc1\xbf", 1},
      {"\xc3", 1},
      {"\xc3"
       "a",
       1},
      {"\xe0\x80\x80", 1},
      {"\xe0\xa0", 2},
      {"\xe1\x80", 2},
      {"\xe1\x80"
       "a",
       2},
      {"\xed\xa0\x80", 1},
      {"\xed\x9f", 2},
      {"\xf0\x8f\x80", 1},
      {"\xf0\x9f\x98", 3},
      {"\xf0\x9f\x98"
       "a",
       3},
      {"\xf4\x90\x80", 1},
      {"\xf4\x8f\xbf", 3},
      {"\xf5\x80\x80\x80", 1},
      {"\xff", 1},
  };
  for (const Case& c : cases) {
    // Each row must first fail to decode at offset 0, so the subpart length is only tested where
    // decoding fails.
    ASSERT_EQ(decode_utf8(c.bytes, 0).len, 0u);
    EXPECT_EQ(utf8_maximal_subpart(c.bytes, 0), c.len) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8, TrimsUnicodeSpaceAndKeepsMalformedBytes) {
  // Ideographic space, no-break space and tab are stripped from both ends, while the letters
  // between them stay.
  EXPECT_EQ(trim_unicode_space(" \u3000 Tr\u01b0\u1eddng\u00a0 \t"), "Tr\u01b0\u1eddng");
  EXPECT_EQ(trim_unicode_space("\u2028 \u205f"), "");
  // Malformed bytes are not white space, so trimming stops at them and keeps them.
  EXPECT_EQ(trim_unicode_space(" \xff a \xc0\xa0 "), "\xff a \xc0\xa0");
}

}  // namespace
}  // namespace omra
