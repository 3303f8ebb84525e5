#pragma once
// The characters the font atlas bakes: Vietnamese letters and marks, punctuation, arrows,
// shapes and dingbats in whole blocks, plus every character of the program's own texts, which
// the build gathers from its sources and game data (tools/program_texts.cpp); and, for the
// fonts that draw texts from the server, the symbol font's emoji blocks.

#include <span>

#include <imgui.h>

namespace omra {

// Zero-terminated ranges of the fixed blocks and of every character in `chars`.
ImVector<ImWchar> build_glyph_ranges(std::span<const char32_t> chars);

// The fixed blocks and the program's texts; built once on first use and never freed, as the
// atlas keeps pointing at them after it is built.
const ImWchar* ui_glyph_ranges();

// The emoji blocks baked for texts from the server (chat, names), from the symbol font.
const ImWchar* server_emoji_ranges();

}  // namespace omra
