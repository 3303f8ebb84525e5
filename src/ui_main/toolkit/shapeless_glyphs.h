#pragma once
// Characters that have no shape of their own in a line of text, as phones put them into names
// and chat: zero-width spaces, joiners and direction marks (U+200B–U+200F), the word joiner
// (U+2060), variation selectors (U+FE00–U+FE0F, the emoji one after ⚔ or ❤ above all) and the
// skin-tone modifiers (U+1F3FB–U+1F3FF). None of the embedded fonts can draw the sequences
// they shape, so they are drawn as nothing rather than as "�" or a box; and a regional
// indicator (two of them make a flag) is drawn as its capital letter, so 🇻🇳 reads "VN".

struct ImFont;

namespace omra {

struct CharRange {
  char32_t first;
  char32_t last;
};

inline constexpr CharRange kShapelessChars[] = {
    {0x200B, 0x200F}, {0x2060, 0x2060}, {0xFE00, 0xFE0F}, {0x1F3FB, 0x1F3FF}};
inline constexpr CharRange kRegionalIndicators = {0x1F1E6, 0x1F1FF};  // 🇦 to 🇿

// Gives a built font an empty glyph of no width for each shapeless character and the glyph of
// its capital letter for each regional indicator, replacing any glyph the font had for them.
void add_shapeless_glyphs(ImFont& font);

}  // namespace omra
