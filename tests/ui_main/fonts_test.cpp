// The built atlas has a glyph for every character the window shows.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "headless_ui.h"
#include "ui_main/fonts.h"
#include "ui_main/texts.h"

namespace omra {
namespace {

std::vector<unsigned> code_points(std::string_view s) {
  std::vector<unsigned> out;
  const char* p = s.data();
  const char* end = s.data() + s.size();
  while (p < end) {
    unsigned c = 0;
    const int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) break;
    out.push_back(c);
    p += n;
  }
  return out;
}

// Every precomposed Vietnamese letter, both cases.
constexpr std::string_view kVietnamese =
    "aàáảãạăằắẳẵặâầấẩẫậeèéẻẽẹêềếểễệiìíỉĩịoòóỏõọôồốổỗộơờớởỡợuùúủũụưừứửữựyỳýỷỹỵđ"
    "AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬEÈÉẺẼẸÊỀẾỂỄỆIÌÍỈĨỊOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢUÙÚỦŨỤƯỪỨỬỮỰYỲÝỶỸỴĐ";

// Symbols that log lines and labels use besides those in texts.h.
constexpr std::string_view kSymbols = "—…·“”→←▶■●○✔✖⚙⚠≥!#";

class FontsTest : public ::testing::Test {
 protected:
  test::HeadlessUi ui;

  std::vector<ImFont*> all_fonts() const {
    const UiFonts& f = ui.fonts();
    return {f.body, f.strong, f.title, f.heading, f.size11, f.size11_5, f.size12};
  }

  void expect_glyphs(std::string_view text) {
    for (ImFont* font : all_fonts()) {
      ASSERT_NE(font, nullptr);
      for (unsigned cp : code_points(text)) {
        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(cp)), nullptr)
            << "U+" << std::hex << cp << " missing at size " << font->FontSize << " in \"" << text
            << "\"";
      }
    }
  }
};

TEST_F(FontsTest, VietnameseLettersHaveGlyphs) {
  expect_glyphs(kVietnamese);
}

TEST_F(FontsTest, EveryWindowTextHasGlyphs) {
  for (std::string_view t : text::kAll) expect_glyphs(t);
  expect_glyphs(kSymbols);
}

TEST_F(FontsTest, EmojiOfTheLabelsComeFromTheFallback) {
  // Noto Sans has none of these; the atlas must have taken them from a later font.
  expect_glyphs("🌐💾▶■✔✖");
  const ImFontGlyph* globe = ui.fonts().body->FindGlyphNoFallback(0x1F310);
  ASSERT_NE(globe, nullptr);
  EXPECT_GT(globe->X1 - globe->X0, 1.0f);  // a real picture, not an empty box
}

TEST_F(FontsTest, BodyIsTheDefaultAndSizesDiffer) {
  EXPECT_EQ(ImGui::GetIO().FontDefault, ui.fonts().body);
  EXPECT_FLOAT_EQ(ui.fonts().title->FontSize, 19.0f);
  EXPECT_FLOAT_EQ(ui.fonts().heading->FontSize, 15.0f);
  EXPECT_FLOAT_EQ(ui.fonts().size11_5->FontSize, 11.5f);
  // Small enough for the texture limits of common drivers, software ones included.
  EXPECT_LE(ImGui::GetIO().Fonts->TexHeight, 4096);
}

}  // namespace
}  // namespace omra
