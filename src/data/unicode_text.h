#pragma once
// Unicode properties of texts, from utf8proc: the composed form (NFC), the code points that are
// drawn as nothing (Default_Ignorable_Code_Point) and the grapheme clusters, the pieces a
// reader sees as one character (a letter and its marks, a joined emoji sequence, a flag).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace omra {

// The fonts' glyph tables reach as far as the last emoji: past the first two planes a code
// point can have no glyph of its own.
inline constexpr char32_t kLastDrawnCodePoint = 0x1FFFF;

// The text in Normalization Form C; malformed UTF-8 is returned as it is.
std::string nfc(std::string_view s);

// A text from outside (a name, a chat line, a log line) as the window draws it: in NFC, and
// without the default-ignorable code points past kLastDrawnCodePoint (tag characters,
// the variation selectors of the last planes), which would draw as nothing anyway.
std::string display_text(std::string_view s);

bool is_default_ignorable(char32_t cp);

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Every default-ignorable code point up to kLastDrawnCodePoint, in runs, in order.
const std::vector<CodeRange>& default_ignorable_ranges();

// The byte offset of the last grapheme-cluster boundary at or before `at` (0 and s.size() are
// boundaries); a malformed byte is a cluster of its own.
std::size_t cluster_boundary_before(std::string_view s, std::size_t at);

}  // namespace omra
