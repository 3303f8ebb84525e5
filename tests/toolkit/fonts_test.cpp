// The built atlas has a glyph for every character the program draws: each text of its sources
// (labels, settings, log lines, name tables), each text of the game data, the emoji that chat
// brings most often, and "＋", which no embedded font has.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/embedded.h"
#include "data/game_data.h"
#include "data/unicode_text.h"
#include "engine/names.h"
#include "tests/toolkit/drawn_glyphs.h"
#include "tests/toolkit/headless_ui.h"
#include "toolkit/fonts.h"
#include "toolkit/widgets.h"

OMRA_DECLARE_BLOB(noto)
OMRA_DECLARE_BLOB(noto_bold)
OMRA_DECLARE_BLOB(tahoma)
OMRA_DECLARE_BLOB(symbola)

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

struct Text {
  std::string where;
  std::string text;
};

// The texts the build gathered from the sources and the game data, "<file>:<line>\t<text>".
std::vector<Text> listed_program_texts() {
  std::ifstream in(OMRA_PROGRAM_TEXTS);
  std::vector<Text> out;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) out.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return out;
}

void json_texts(const Json& v, const std::string& where, std::vector<Text>& out) {
  if (v.is_string()) out.push_back({where, v.get<std::string>()});
  if (!v.is_structured()) return;
  for (const auto& [key, item] : v.items()) json_texts(item, where + "/" + key, out);
}

// Every precomposed Vietnamese letter, both cases.
constexpr std::string_view kVietnamese =
    "aàáảãạăằắẳẵặâầấẩẫậeèéẻẽẹêềếểễệiìíỉĩịoòóỏõọôồốổỗộơờớởỡợuùúủũụưừứửữựyỳýỷỹỵđ"
    "AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬEÈÉẺẼẸÊỀẾỂỄỆIÌÍỈĨỊOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢUÙÚỦŨỤƯỪỨỬỮỰYỲÝỶỸỴĐ";

// Common emoji of chat, from each baked emoji block (its first and last pictures among them).
constexpr std::string_view kChatEmoji = "🌀🔥👍🗿😀😂🙏🚀🛀🤔🦄🧡";

class FontsTest : public ::testing::Test {
 protected:
  test::HeadlessUi ui;

  std::vector<ImFont*> all_fonts() const {
    const UiFonts& f = ui.fonts();
    return {f.body, f.strong, f.title, f.heading, f.size11, f.size11_5, f.size12};
  }
  // The fonts that draw texts from the server: names, log lines, chat.
  std::vector<ImFont*> server_text_fonts() const {
    const UiFonts& f = ui.fonts();
    return {f.body, f.strong, f.size11_5, f.size12};
  }

  // One line per character without a glyph, naming the text, its place and the font size.
  static std::vector<std::string> missing_glyphs(const std::vector<Text>& texts,
                                                 const std::vector<ImFont*>& fonts) {
    std::vector<std::string> missing;
    for (ImFont* font : fonts) {
      if (font == nullptr) return {"a font is not installed"};
      for (const Text& t : texts)
        for (unsigned cp : code_points(t.text)) {
          if (font->FindGlyphNoFallback(static_cast<ImWchar>(cp)) != nullptr) continue;
          std::ostringstream line;
          line << t.where << ": \"" << t.text << "\": U+" << std::hex << std::uppercase << cp
               << std::dec << " has no glyph at size " << font->FontSize;
          missing.push_back(line.str());
        }
    }
    return missing;
  }

  static std::string first_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < 40; ++i) out += lines[i] + "\n";
    return out;
  }
};

TEST_F(FontsTest, EveryTextOfTheProgramHasAGlyphForEachCharacter) {
  std::vector<Text> texts = listed_program_texts();
  // The listing holds the window's labels, the settings editors' texts and the log lines.
  auto listed = [&](std::string_view s) {
    for (const Text& t : texts)
      if (t.text == s) return true;
    return false;
  };
  ASSERT_TRUE(listed("🌐 Mở web game")) << OMRA_PROGRAM_TEXTS;
  ASSERT_TRUE(listed("＋ Thêm"));
  ASSERT_TRUE(listed("🔨"));
  ASSERT_TRUE(listed("Vòng auto bỏ qua: acc chưa đăng nhập."));
  // Read again at run time: the game data as the program parses it, and the name tables.
  json_texts(GAME_DATA(), "game data", texts);
  for (const TroopRow& row : kTroopTable) texts.push_back({"troop table", std::string(row.name)});
  texts.push_back({"Vietnamese letters", std::string(kVietnamese)});

  const std::vector<std::string> missing = missing_glyphs(texts, all_fonts());
  EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph:\n"
                               << first_lines(missing);
}

TEST_F(FontsTest, TextsFromTheServerShowCommonEmoji) {
  const std::vector<std::string> missing =
      missing_glyphs({{"chat", std::string(kChatEmoji)}}, server_text_fonts());
  EXPECT_TRUE(missing.empty()) << first_lines(missing);
  const ImFontGlyph* fire = ui.fonts().size12->FindGlyphNoFallback(0x1F525);
  ASSERT_NE(fire, nullptr);
  EXPECT_GT(fire->X1 - fire->X0, 1.0f);  // a real picture, not an empty box
}

// Bold text takes its symbols and emoji from the fallback fonts, as body text does: the same
// pictures in the same place on the line.
TEST_F(FontsTest, BoldTextDrawsSymbolsAndEmojiAsBodyTextDoes) {
  const ImFont* body = ui.fonts().body;
  const ImFont* strong = ui.fonts().strong;
  for (unsigned cp : code_points("▶■✔✖⚙⚠→≥🌐💾🔥🧡")) {
    SCOPED_TRACE(cp);
    const ImFontGlyph* b = body->FindGlyphNoFallback(static_cast<ImWchar>(cp));
    const ImFontGlyph* s = strong->FindGlyphNoFallback(static_cast<ImWchar>(cp));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::make_tuple(s->X0, s->Y0, s->X1, s->Y1, s->AdvanceX),
              std::make_tuple(b->X0, b->Y0, b->X1, b->Y1, b->AdvanceX));
    EXPECT_EQ(std::make_tuple(s->U0, s->V0, s->U1, s->V1),
              std::make_tuple(b->U0, b->V0, b->U1, b->V1));
  }
  EXPECT_EQ(strong->FallbackChar, static_cast<ImWchar>(0xFFFD));
}

TEST_F(FontsTest, TheFullwidthPlusIsACrossDrawnInTheAtlas) {
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  auto alpha = [&](float u, float v) {
    const int x = std::min(static_cast<int>(u * static_cast<float>(w)), w - 1);
    const int y = std::min(static_cast<int>(v * static_cast<float>(h)), h - 1);
    return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(x)) *
                      4 +
                  3];
  };
  for (ImFont* font : all_fonts()) {
    SCOPED_TRACE(font->FontSize);
    const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(kFullwidthPlus));
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->X1 - g->X0, font->FontSize / 3);
    EXPECT_GE(g->AdvanceX, g->X1);
    // Centred where the font's own "+" is.
    const ImFontGlyph* plus = font->FindGlyphNoFallback('+');
    ASSERT_NE(plus, nullptr);
    EXPECT_NEAR((g->Y0 + g->Y1) / 2, (plus->Y0 + plus->Y1) / 2, 1.0f);
    // Opaque in the middle, clear in the corners.
    const float du = (g->U1 - g->U0) / 20, dv = (g->V1 - g->V0) / 20;
    EXPECT_EQ(alpha((g->U0 + g->U1) / 2, (g->V0 + g->V1) / 2), 255);
    EXPECT_EQ(alpha(g->U0 + du, g->V0 + dv), 0);
    EXPECT_EQ(alpha(g->U1 - du, g->V1 - dv), 0);
  }
}

// Seven sizes of four files: the atlas reads the embedded bytes where they are, never a copy of
// its own, and never frees them (the teardown would, under AddressSanitizer, report it).
TEST_F(FontsTest, EachFontFileIsReadInPlace) {
  const std::set<const void*> embedded_files = {
      embedded::noto().data(), embedded::noto_bold().data(), embedded::tahoma().data(),
      embedded::symbola().data()};
  const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_GE(atlas.ConfigData.Size, 7);  // one face or more per size
  std::set<const void*> read;
  for (const ImFontConfig& cfg : atlas.ConfigData) {
    read.insert(cfg.FontData);
    EXPECT_FALSE(cfg.FontDataOwnedByAtlas) << cfg.SizePixels;
  }
  EXPECT_EQ(read, embedded_files) << read.size() << " font buffers";
}

TEST_F(FontsTest, BodyIsTheDefaultAndSizesDiffer) {
  EXPECT_EQ(ImGui::GetIO().FontDefault, ui.fonts().body);
  EXPECT_FLOAT_EQ(ui.fonts().title->FontSize, 19.0f);
  EXPECT_FLOAT_EQ(ui.fonts().heading->FontSize, 15.0f);
  EXPECT_FLOAT_EQ(ui.fonts().size11_5->FontSize, 11.5f);
  // Small enough for the texture limits of common drivers, software ones included.
  EXPECT_LE(ImGui::GetIO().Fonts->TexWidth, 4096);
  EXPECT_LE(ImGui::GetIO().Fonts->TexHeight, 4096);
}

// Texts players really write, drawn as the window draws a text from the server: emoji of every
// Unicode version up to 15 (none is "�"), emoji of the old blocks, a keycap, the invisible
// characters, the tag characters of a subdivision flag, and a name sent decomposed.
struct ServerText {
  std::string text;
  // What the painting shows, without spaces; empty: the text itself without what has no shape.
  std::string shows;
};

void PrintTo(const ServerText& t, std::ostream* os) {
  *os << '"' << t.text << '"';
}

const ServerText kServerTexts[] = {
    {"🥰 🥺 🥳 🥵 🥴 🥹 🥲 🧧 🧨 🦵 🦰 🫶 🫡 🫠", ""},
    {"👩🏻\u200D🦰", "👩🦰"},
    {"™ ℹ ⏰ ⌛ Ⓜ 🅰 🆗 🆕 🀄 🃏", ""},
    {"1\uFE0F\u20E3 #\uFE0F\u20E3", "1\u20E3#\u20E3"},
    {"a\uFEFFb\u180Ec\u061Cd\u00ADe", "abcde"},
    {"🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F vs 🏴\U000E0067\U000E0062"
     "\U000E0073\U000E0063\U000E0074\U000E007F",
     "🏴vs🏴"},
    {"❤\uFE0F 🔥 😂 👍 ✅ ⭐ ☕ ⚡", "❤🔥😂👍✅⭐☕⚡"},
};

class ServerTexts : public ::testing::TestWithParam<ServerText> {
 protected:
  test::HeadlessUi ui;
  test::GlyphReader reader{*ImGui::GetIO().Fonts};

  std::vector<test::GlyphReader::Glyph> painted(const std::string& s, ImFont* font) {
    std::vector<test::GlyphReader::Glyph> out;
    ui.frame([&] {
      test::in_window("w", [&] {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const int first = dl->VtxBuffer.Size;
        ui::text(display_text(s), 0xff000000, font);
        out = reader.glyphs(*dl, first);
      });
    });
    return out;
  }
};

TEST_P(ServerTexts, PaintWithoutTheFallbackGlyph) {
  const ServerText& t = GetParam();
  const std::u32string expected = test::GlyphReader::shown(t.shows.empty() ? t.text : t.shows);
  const UiFonts& f = ui.fonts();
  for (ImFont* font : {f.body, f.strong, f.size11_5, f.size12}) {
    ASSERT_NE(font, nullptr);
    SCOPED_TRACE(font->FontSize);
    std::u32string drawn;
    for (const test::GlyphReader::Glyph& g : painted(t.text, font)) drawn += g.c;
    EXPECT_EQ(drawn.find(U'\uFFFD'), std::u32string::npos) << "the fallback is painted";
    EXPECT_TRUE(drawn == expected)
        << "painted \"" << test::utf8_of(drawn) << "\", not \"" << test::utf8_of(expected) << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ServerTexts, ::testing::ValuesIn(kServerTexts));

// A name as some keyboards send it, base letters and combining marks, paints exactly as the
// same name precomposed: the marks stacked on their letters, not beside them.
TEST_F(FontsTest, ADecomposedNamePaintsAsTheComposedOne) {
  const std::string composed = "Nguyễn Thị Hường";
  const std::string decomposed = "Nguye\u0302\u0303n Thi\u0323 Hu\u031Bo\u031B\u0300ng";
  test::GlyphReader reader(*ImGui::GetIO().Fonts);
  auto paint = [&](const std::string& s, ImFont* font) {
    std::vector<std::pair<char32_t, std::array<float, 4>>> out;
    ui.frame([&] {
      test::in_window("w", [&] {
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const int first = dl->VtxBuffer.Size;
        ui::text(display_text(s), 0xff000000, font);
        for (const auto& g : reader.glyphs(*dl, first))
          out.push_back({g.c, {g.rect.Min.x, g.rect.Min.y, g.rect.Max.x, g.rect.Max.y}});
      });
    });
    return out;
  };
  for (ImFont* font : server_text_fonts()) {
    SCOPED_TRACE(font->FontSize);
    const auto a = paint(composed, font);
    ASSERT_EQ(a.size(), 14u);
    EXPECT_EQ(paint(decomposed, font), a);
  }
}

// The emoji are the colour pictures: their glyphs keep their own colours when drawn (the
// toolkit does not tint them with the text colour) and their pixels are coloured, not grey.
TEST_F(FontsTest, EmojiArePaintedInColour) {
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  for (ImFont* font : server_text_fonts()) {
    SCOPED_TRACE(font->FontSize);
    for (unsigned cp : code_points("🥰🔥🫠🧧⏰🍎👍✅")) {
      SCOPED_TRACE(cp);
      const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(cp));
      ASSERT_NE(g, nullptr);
      EXPECT_TRUE(g->Colored);
      // A picture about the line's height, standing on the line.
      EXPECT_NEAR(g->Y1 - g->Y0, font->FontSize, 1.0f);
      EXPECT_GE(g->Y0, -1.0f);
      const int x0 = static_cast<int>(g->U0 * static_cast<float>(w));
      const int y0 = static_cast<int>(g->V0 * static_cast<float>(h));
      const int x1 = static_cast<int>(g->U1 * static_cast<float>(w));
      const int y1 = static_cast<int>(g->V1 * static_cast<float>(h));
      int opaque = 0, coloured = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
          if (p[3] < 200) continue;
          ++opaque;
          const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
          if (hi - lo > 60) ++coloured;
        }
      EXPECT_GT(opaque, (x1 - x0) * (y1 - y0) / 4);
      EXPECT_GT(coloured, opaque / 3);
    }
  }
  // The monochrome glyphs stay white, tinted with the text's colour.
  const ImFontGlyph* a = ui.fonts().body->FindGlyphNoFallback('a');
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->Colored);
}

// Emoji with text presentation that a text font has are that font's glyphs, as a browser shows
// them; the program's own symbols keep their look.
TEST_F(FontsTest, TextPresentationEmojiStayMonochrome) {
  for (ImFont* font : server_text_fonts())
    for (unsigned cp : code_points("™▶✔✖⚙⚠☀⚔❤")) {
      const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(cp));
      ASSERT_NE(g, nullptr) << cp;
      EXPECT_FALSE(g->Colored) << cp;
    }
}

}  // namespace
}  // namespace omra
