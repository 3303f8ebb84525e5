#include "toolkit/fonts.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "data/embedded.h"
#include "toolkit/emoji_pictures.h"
#include "toolkit/glyph_ranges.h"
#include "toolkit/shapeless_glyphs.h"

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
  g.rect = atlas.AddCustomRectFontGlyph(
      font, static_cast<ImWchar>(kFullwidthPlus), g.side, g.side, advance,
      ImVec2(std::floor((advance - static_cast<float>(g.side)) / 2), 0));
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

// The atlas rectangles of the colour emoji: one per picture of each set, shared by the fonts
// whose size the set serves.
struct EmojiRects {
  const EmojiPictureSet* set = nullptr;
  std::vector<int> rects;  // in the order of EmojiPictures::colour
};

std::vector<EmojiRects> reserve_emoji(ImFontAtlas& atlas, const EmojiPictures& emoji) {
  std::vector<EmojiRects> out;
  for (const EmojiPictureSet& set : emoji.sets) {
    EmojiRects r{&set, {}};
    r.rects.reserve(emoji.colour.size());
    for (std::size_t i = 0; i < emoji.colour.size(); ++i)
      r.rects.push_back(atlas.AddCustomRectRegular(set.width, set.height));
    out.push_back(std::move(r));
  }
  return out;
}

// Copies the pictures into the atlas. The texture becomes RGBA here, as the renderer would make
// it; the monochrome glyphs are white with their coverage as alpha, the emoji keep their colours.
void paint_emoji(ImFontAtlas& atlas, const std::vector<EmojiRects>& all) {
  unsigned char* pixels = nullptr;
  int width = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, nullptr);
  for (const EmojiRects& r : all) {
    const std::size_t row = static_cast<std::size_t>(r.set->width) * 4;
    for (std::size_t i = 0; i < r.rects.size(); ++i) {
      const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(r.rects[i]);
      const std::span<const unsigned char> picture = r.set->picture(i);
      for (int y = 0; y < r.set->height; ++y)
        std::copy_n(picture.data() + static_cast<std::size_t>(y) * row, row,
                    pixels + (static_cast<std::size_t>(rect->Y + y) * width + rect->X) * 4);
    }
  }
}

// Gives a font of the server texts its colour emoji glyphs: the pictures of the set nearest its
// size, standing on its baseline, one picture wide.
void add_emoji_glyphs(ImFontAtlas& atlas, ImFont& font, const EmojiPictures& emoji,
                      const std::vector<EmojiRects>& all) {
  const EmojiPictureSet& set = emoji.set_for(font.FontSize);
  const EmojiRects* rects = nullptr;
  for (const EmojiRects& r : all)
    if (r.set == &set) rects = &r;
  const float top =
      std::round(font.Ascent) - std::round(static_cast<float>(set.height * emoji.ascent) /
                                           static_cast<float>(emoji.cell_height));
  const float w = static_cast<float>(set.width);
  for (std::size_t i = 0; i < emoji.colour.size(); ++i) {
    const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(rects->rects[i]);
    ImVec2 uv0, uv1;
    atlas.CalcCustomRectUV(rect, &uv0, &uv1);
    font.AddGlyph(nullptr, static_cast<ImWchar>(emoji.colour[i]), 0, top, w,
                  top + static_cast<float>(set.height), uv0.x, uv0.y, uv1.x, uv1.y, w);
    font.Glyphs.back().Colored = 1;
  }
  font.BuildLookupTable();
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
      {&UiFonts::title, kTitleSize, false, false},
      {&UiFonts::heading, kHeadingSize, true, false},
      {&UiFonts::size11, kArmyFigureSize, false, false},
      {&UiFonts::size11_5, kLogLineSize, false, true},
      {&UiFonts::size12, kChatLineSize, false, true},
  };
  UiFonts f;
  std::vector<PlusGlyph> pluses;
  for (const Stack& s : kStacks) {
    f.*s.font = add_stack(atlas, s.size, s.strong, s.server_texts, s.fallbacks_of == nullptr);
    pluses.push_back(reserve_plus(atlas, f.*s.font, s.size));
  }
  const EmojiPictures& emoji = emoji_pictures();
  const std::vector<EmojiRects> emoji_rects = reserve_emoji(atlas, emoji);
  // Only as high as the glyphs need: a power of two would leave a quarter of it empty.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  atlas.Build();
  for (const PlusGlyph& g : pluses) draw_plus(atlas, g);
  paint_emoji(atlas, emoji_rects);
  for (const Stack& s : kStacks) {
    if (s.server_texts && s.fallbacks_of == nullptr)
      add_emoji_glyphs(atlas, *(f.*s.font), emoji, emoji_rects);
  }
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
