#include "ui_main/toolkit/fonts.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "data/embedded.h"
#include "ui_main/toolkit/glyph_ranges.h"
#include "ui_main/toolkit/shapeless_glyphs.h"

OMRA_DECLARE_BLOB(noto)
OMRA_DECLARE_BLOB(noto_bold)
OMRA_DECLARE_BLOB(tahoma)
OMRA_DECLARE_BLOB(symbola)

namespace omra {
namespace {

UiFonts g_fonts;

void add_face(ImFontAtlas& atlas, std::span<const unsigned char> file, float size, bool merge,
              const ImWchar* ranges, int oversample_h = 2) {
  ImFontConfig cfg;
  // The toolkit copies a font file it does not own for every face added, so each file would
  // be held once per size. Given as owned, the bytes are read in place; the stored entry is
  // then marked not owned, as the bytes live in the program's image and must never be freed.
  cfg.FontDataOwnedByAtlas = true;
  cfg.MergeMode = merge;
  cfg.OversampleH = oversample_h;
  cfg.OversampleV = 1;
  cfg.PixelSnapH = true;
  atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data()), static_cast<int>(file.size()),
                             size, &cfg, ranges);
  atlas.ConfigData.back().FontDataOwnedByAtlas = false;
}

// `with_fallbacks` false: only the two Noto faces; the rest comes from another font's glyphs
// after the build (share_fallbacks).
ImFont* add_stack(ImFontAtlas& atlas, float size, bool strong, bool server_texts,
                  bool with_fallbacks) {
  // Most of the atlas's build time is spent on glyphs: a font that never draws a server
  // text bakes only what the program's own texts use.
  const ImWchar* ranges = server_texts ? ui_glyph_ranges() : program_glyph_ranges();
  if (strong) {
    add_face(atlas, embedded::noto_bold(), size, false, ranges);
    add_face(atlas, embedded::noto(), size, true, ranges);
  } else {
    add_face(atlas, embedded::noto(), size, false, ranges);
    add_face(atlas, embedded::noto_bold(), size, true, ranges);
  }
  if (!with_fallbacks) return atlas.Fonts.back();
  add_face(atlas, embedded::tahoma(), size, true, ranges);
  add_face(atlas, embedded::symbola(), size, true, ranges);
  // Over a thousand pictures per size: baked without horizontal oversampling, which pixel-
  // snapped glyphs hardly use, to keep the atlas small.
  if (server_texts) add_face(atlas, embedded::symbola(), size, true, server_emoji_ranges(), 1);
  return atlas.Fonts.back();
}

// Gives `to` every glyph of `from` that it lacks: the same pictures of the same files at the
// same size, placed on `to`'s line as the build would have placed them.
void share_fallbacks(const ImFont& from, ImFont& to) {
  const float shift = std::round(to.Ascent) - std::round(from.Ascent);
  // The lookup build appends a tab glyph, and makes it anew from the space.
  if (!to.Glyphs.empty() && to.Glyphs.back().Codepoint == '\t') to.Glyphs.pop_back();
  for (ImFontGlyph glyph : from.Glyphs) {
    if (glyph.Codepoint == '\t' || to.FindGlyphNoFallback(static_cast<ImWchar>(glyph.Codepoint))) {
      continue;
    }
    glyph.Y0 += shift;
    glyph.Y1 += shift;
    to.Glyphs.push_back(glyph);
  }
  to.BuildLookupTable();
}

// The square "＋" of one font: two bars crossing at its centre.
struct PlusGlyph {
  ImFont* font = nullptr;
  int rect = -1;
  int side = 0;
  int bar = 0;
};

PlusGlyph reserve_plus(ImFontAtlas& atlas, ImFont* font, float size) {
  PlusGlyph g;
  g.font = font;
  g.bar = std::max(1, static_cast<int>(std::lround(size / 9.0f)));
  g.side = static_cast<int>(std::lround(size * 0.6f));
  if ((g.side - g.bar) % 2 != 0) ++g.side;  // the bars sit exactly in the middle
  // A fullwidth form is one em wide; the square sits in its middle. Its height is placed
  // after the build, when the line's ascent is known.
  const float advance = std::round(size);
  g.rect = atlas.AddCustomRectFontGlyph(font, static_cast<ImWchar>(kFullwidthPlus), g.side, g.side,
                                        advance, ImVec2(std::floor((advance - g.side) / 2), 0));
  return g;
}

void draw_plus(ImFontAtlas& atlas, const PlusGlyph& g) {
  unsigned char* pixels = nullptr;
  int width = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &width, nullptr);
  const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(g.rect);
  const int lo = (g.side - g.bar) / 2;
  for (int y = 0; y < g.side; ++y)
    for (int x = 0; x < g.side; ++x) {
      const bool on = (x >= lo && x < lo + g.bar) || (y >= lo && y < lo + g.bar);
      pixels[(r->Y + y) * width + r->X + x] = on ? 0xFF : 0x00;
    }
  // Centred on the height of the font's own "+", as a plus sign is.
  const ImFontGlyph* plus = g.font->FindGlyphNoFallback('+');
  for (ImFontGlyph& glyph : g.font->Glyphs) {
    if (glyph.Codepoint != kFullwidthPlus || plus == nullptr) continue;
    const float top = std::round((plus->Y0 + plus->Y1 - static_cast<float>(g.side)) / 2);
    glyph.Y0 = top;
    glyph.Y1 = top + static_cast<float>(g.side);
  }
}

}  // namespace

UiFonts build_ui_fonts(ImFontAtlas& atlas) {
  struct Stack {
    ImFont* UiFonts::*font;
    float size;
    bool strong;
    bool server_texts;
    // A font of the same size and ranges whose symbols and emoji this one shows.
    ImFont* UiFonts::*fallbacks_of = nullptr;
  };
  // The first font added is the atlas default. Bold text draws its symbols and emoji from the
  // same files as body text: it shares the body's glyphs rather than bake each a second time.
  static constexpr Stack kStacks[] = {
      {&UiFonts::body, kBodySize, false, true},
      {&UiFonts::strong, kBodySize, true, true, &UiFonts::body},
      {&UiFonts::title, 19.0f, false, false},
      {&UiFonts::heading, 15.0f, true, false},
      {&UiFonts::size11, 11.0f, false, false},
      {&UiFonts::size11_5, 11.5f, false, true},
      {&UiFonts::size12, 12.0f, false, true},
  };
  UiFonts f;
  std::vector<PlusGlyph> pluses;
  for (const Stack& s : kStacks) {
    f.*s.font = add_stack(atlas, s.size, s.strong, s.server_texts, s.fallbacks_of == nullptr);
    pluses.push_back(reserve_plus(atlas, f.*s.font, s.size));
  }
  // Only as high as the glyphs need: a power of two would leave a quarter of it empty.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  atlas.Build();
  for (const PlusGlyph& g : pluses) draw_plus(atlas, g);
  for (const Stack& s : kStacks) {
    if (s.fallbacks_of != nullptr) share_fallbacks(*(f.*s.fallbacks_of), *(f.*s.font));
  }
  for (ImFont* font : atlas.Fonts) add_shapeless_glyphs(*font);
  return f;
}

const UiFonts& ui_fonts() {
  return g_fonts;
}

void set_ui_fonts(const UiFonts& fonts) {
  g_fonts = fonts;
}

}  // namespace omra
