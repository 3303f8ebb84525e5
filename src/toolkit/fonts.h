#pragma once
// The fonts built into the program: "noto" (Noto Sans), "noto_bold" (Noto Sans Bold),
// "tahoma" (DejaVu Sans in its role), the colour emoji of Noto Color Emoji and Symbola as the
// symbol fallback behind them, baked at the sizes the window draws.

#include "toolkit/font_sizes.h"

struct ImFont;
struct ImFontAtlas;

namespace omra {

// "＋" (fullwidth plus, in "＋ Thêm"): none of the embedded fonts has it, so the atlas draws it.
inline constexpr unsigned kFullwidthPlus = 0xFF0B;

struct UiFonts {
  ImFont* body = nullptr;      // the theme's body text
  ImFont* strong = nullptr;    // bold body text
  ImFont* title = nullptr;     // 19
  ImFont* heading = nullptr;   // 15 bold
  ImFont* size11 = nullptr;    // army cell figures
  ImFont* size11_5 = nullptr;  // log lines
  ImFont* size12 = nullptr;    // summary figures, chat lines
};

// Adds every font to the atlas, each as noto, noto_bold, tahoma and the fallback merged in this
// order so the first that has a glyph wins (the strong ones start with noto_bold), then builds
// the atlas, draws the glyphs no font has and gives the characters without a shape of their own
// empty glyphs (shapeless_glyphs.h). The fonts that show texts from the server (body, strong,
// log and chat sizes) hold whole blocks, the fallback's emoji blocks and every colour emoji
// (emoji_pictures.h), which no monochrome font then draws; the title, heading and army figures
// only what the program's own texts use (glyph_ranges.h). Strong text shows the body's own
// glyphs of tahoma, the colour emoji and the fallback, baked once for both. The atlas reads the
// font files where they are embedded, for all sizes; the log and chat sizes, one pixel apart,
// show the same emoji pictures.
UiFonts build_ui_fonts(ImFontAtlas& atlas);

// The fonts of the current context's atlas, as build_ui_fonts gave them; all null before.
const UiFonts& ui_fonts();
void set_ui_fonts(const UiFonts& fonts);

}  // namespace omra
