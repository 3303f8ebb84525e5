#pragma once
// The characters the font atlas bakes from the monochrome fonts. The fonts that draw texts from
// the server get Vietnamese letters and marks, punctuation, arrows, shapes and dingbats in whole
// blocks, the emoji with text presentation that a text font has (™ ▶ ✔), every character of the
// program's own texts, which the build gathers from its sources and game data
// (tools/program_texts.cpp), and the symbol font's emoji blocks; never a character drawn as a
// colour emoji (emoji_pictures.h). The fonts that draw only the program's texts get ASCII, the
// Vietnamese letters and those gathered characters.

#include <span>

#include <imgui.h>

namespace omra {

// The fixed blocks, the program's texts and the text emoji without the colour emoji; built
// once on first use and never freed, as the atlas keeps pointing at them after it is built.
const ImWchar* ui_glyph_ranges();

// ASCII, the Vietnamese letters and the program's texts, for the fonts no server text is
// drawn in; kept as ui_glyph_ranges is.
const ImWchar* program_glyph_ranges();

// The symbol font's emoji blocks baked for texts from the server (chat, names): the pictures
// that are no colour emoji; kept as ui_glyph_ranges is.
const ImWchar* server_emoji_ranges();

}  // namespace omra
