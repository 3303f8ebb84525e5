// Characters with no shape of their own, as phones put them into names and chat (the emoji
// presentation selector after ⚔ or ❤, skin tones, joined sequences, flags), in headless frames
// with the real fonts: nothing of them is painted, no fallback "�" above all, and they take no
// room; a flag reads as its two capital letters.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"
#include "toolkit/widgets.h"

namespace omra {
namespace {

struct ShapelessCase {
  std::string text;
  std::string looks_like;  // the same text without what has no shape of its own
};

void PrintTo(const ShapelessCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

const ShapelessCase kCases[] = {
    {"⚔️ Trần", "⚔ Trần"},
    {"❤️", "❤"},
    {"☀️✌️🗡️", "☀✌🗡"},
    {"👍🏻👍🏽👍🏿", "👍👍👍"},
    {"👨‍👩‍👧 nhà", "👨👩👧 nhà"},
    {"a\u200Bb\u200Cc\u200Dd\u200Ee\u200Ff\u2060g", "abcdefg"},
    {"\uFE00x\uFE0E", "x"},
    {"🇻🇳", "VN"},
    {"🇦🇿 🇺🇸", "AZ US"},
};

class ShapelessCharacters : public ::testing::TestWithParam<ShapelessCase> {
 protected:
  test::HeadlessUi ui;
  test::GlyphReader reader{*ImGui::GetIO().Fonts};

  // The characters painted for `s` in `font`.
  std::u32string painted(const std::string& s, ImFont* font) {
    std::u32string out;
    ui.frame([&] {
      test::in_window("w", [&] {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const int first = dl->VtxBuffer.Size;
        ui::text(s, 0xff000000, font);
        out = reader.read(*dl, first);
      });
    });
    return out;
  }
};

TEST_P(ShapelessCharacters, PaintNothingAndTakeNoRoom) {
  const ShapelessCase& c = GetParam();
  const UiFonts& f = ui.fonts();
  // Every font that draws texts from the server: names, log lines, chat.
  for (ImFont* font : {f.body, f.strong, f.size11_5, f.size12}) {
    ASSERT_NE(font, nullptr);
    SCOPED_TRACE(font->FontSize);
    const std::u32string drawn = painted(c.text, font);
    EXPECT_EQ(drawn.find(U'\uFFFD'), std::u32string::npos) << "the fallback is painted";
    const std::u32string expected = test::GlyphReader::shown(c.looks_like);
    EXPECT_TRUE(drawn == expected)
        << "painted \"" << test::utf8_of(drawn) << "\", not \"" << test::utf8_of(expected) << '"';
    const float fs = font->FontSize;
    EXPECT_EQ(font->CalcTextSizeA(fs, FLT_MAX, 0, c.text.c_str()).x,
              font->CalcTextSizeA(fs, FLT_MAX, 0, c.looks_like.c_str()).x);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ShapelessCharacters, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace omra
