#pragma once
// The characters the font atlas bakes. The fonts that draw texts from the server get
// Vietnamese letters and marks, punctuation, arrows, shapes and dingbats in whole blocks, plus
// every character of the program's own texts, which the build gathers from its sources and
// game data (tools/program_texts.cpp), and the symbol font's emoji blocks. The fonts that draw
// only the program's texts get ASCII, the Vietnamese letters and those gathered characters.

#include <span>

#include <imgui.h>

namespace omra {

// Zero-terminated ranges of the fixed blocks and of every character in `chars`.
ImVector<ImWchar> build_glyph_ranges(std::span<const char32_t> chars);

// The fixed blocks and the program's texts; built once on first use and never freed, as the
// atlas keeps pointing at them after it is built.
const ImWchar* ui_glyph_ranges();

// ASCII, the Vietnamese letters and the program's texts, for the fonts no server text is
// drawn in; kept as ui_glyph_ranges is.
const ImWchar* program_glyph_ranges();

// The emoji blocks baked for texts from the server (chat, names), from the symbol font.
const ImWchar* server_emoji_ranges();

}  // namespace omra
