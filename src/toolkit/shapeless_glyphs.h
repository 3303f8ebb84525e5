#pragma once
// Characters with no shape of their own in a line of text, as phones put them into names and
// chat: every default-ignorable code point (zero-width spaces, joiners, direction marks, the
// byte-order mark, variation selectors, the emoji presentation selector after ⚔ or ❤ above
// all), as utf8proc tells them, and the skin-tone modifiers (U+1F3FB–U+1F3FF). The toolkit
// cannot shape the sequences they take part in, so they are drawn as nothing rather than as
// "�" or a box; and a regional indicator (two of them make a flag) is drawn as its capital
// letter, so 🇻🇳 reads "VN".

struct ImFont;

namespace omra {

struct CharRange {
  char32_t first;
  char32_t last;
};

inline constexpr CharRange kSkinTones = {0x1F3FB, 0x1F3FF};
inline constexpr CharRange kRegionalIndicators = {0x1F1E6, 0x1F1FF};  // 🇦 to 🇿

// Gives a built font an empty glyph of no width for each shapeless character and the glyph of
// its capital letter for each regional indicator, replacing any glyph the font had for them.
void add_shapeless_glyphs(ImFont& font);

}  // namespace omra
