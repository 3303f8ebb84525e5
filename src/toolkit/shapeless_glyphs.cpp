#include "toolkit/shapeless_glyphs.h"

#include <imgui.h>

#include "data/unicode_text.h"

namespace omra {
namespace {

// The font's glyph for `c`, or a new one at the end. The lookup table of the built atlas finds
// the existing ones; the characters added here are all different, so it need not be rebuilt
// between them.
ImFontGlyph& glyph_slot(ImFont& font, char32_t c) {
  if (const ImFontGlyph* g = font.FindGlyphNoFallback(static_cast<ImWchar>(c)))
    return const_cast<ImFontGlyph&>(*g);
  font.AddGlyph(nullptr, static_cast<ImWchar>(c), 0, 0, 0, 0, 0, 0, 0, 0, 0);
  return font.Glyphs.back();
}

void make_empty(ImFont& font, char32_t first, char32_t last) {
  for (char32_t c = first; c <= last; ++c) {
    ImFontGlyph& g = glyph_slot(font, c);
    g = ImFontGlyph();
    g.Codepoint = static_cast<unsigned>(c);
    g.Visible = false;
  }
}

}  // namespace

void add_shapeless_glyphs(ImFont& font) {
  for (const CodeRange& r : default_ignorable_ranges()) make_empty(font, r.first, r.last);
  make_empty(font, kSkinTones.first, kSkinTones.last);
  for (char32_t c = kRegionalIndicators.first; c <= kRegionalIndicators.last; ++c) {
    const ImFontGlyph* letter =
        font.FindGlyphNoFallback(static_cast<ImWchar>('A' + (c - kRegionalIndicators.first)));
    if (letter == nullptr) continue;
    const ImFontGlyph copy = *letter;  // the slot may move the glyphs
    ImFontGlyph& g = glyph_slot(font, c);
    g = copy;
    g.Codepoint = static_cast<unsigned>(c);
  }
  font.BuildLookupTable();
}

}  // namespace omra
