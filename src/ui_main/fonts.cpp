/*
 * Loads the embedded typefaces into an ImGui font atlas. Each size becomes one ImFont, built from
 * the noto or noto_bold face with the other weight, tahoma and symbola merged in behind it, all
 * limited to ui_glyph_ranges(). add_ui_fonts returns the handles, set_ui_fonts stores them in the
 * file's single record, and ui_fonts() hands that record to the drawing code.
 */
#include "ui_main/fonts.h"

#include <imgui.h>

#include <span>

#include "data/embedded.h"
#include "ui_main/glyph_ranges.h"

OMRA_DECLARE_BLOB(noto)
OMRA_DECLARE_BLOB(noto_bold)
OMRA_DECLARE_BLOB(tahoma)
OMRA_DECLARE_BLOB(symbola)

namespace omra {
namespace {

UiFonts g_fonts;

void add_face(ImFontAtlas& atlas, std::span<const unsigned char> file, float size, bool merge) {
  ImFontConfig cfg;
  // The bytes live in the program's image; the atlas must never free or move them.
  cfg.FontDataOwnedByAtlas = false;
  cfg.MergeMode = merge;
  cfg.OversampleH = 2;
  cfg.OversampleV = 1;
  cfg.PixelSnapH = true;
  atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data()), static_cast<int>(file.size()),
                             size, &cfg, ui_glyph_ranges());
}

// Merged faces only add glyphs the first face lacks, so `strong` decides which weight wins for
// characters both faces have.
ImFont* add_stack(ImFontAtlas& atlas, float size, bool strong) {
  if (strong) {
    add_face(atlas, embedded::noto_bold(), size, false);
    add_face(atlas, embedded::noto(), size, true);
  } else {
    add_face(atlas, embedded::noto(), size, false);
    add_face(atlas, embedded::noto_bold(), size, true);
  }
  add_face(atlas, embedded::tahoma(), size, true);
  add_face(atlas, embedded::symbola(), size, true);
  return atlas.Fonts.back();
}

}  // namespace

UiFonts add_ui_fonts(ImFontAtlas& atlas) {
  UiFonts f;
  // The first font added is the atlas default.
  f.body = add_stack(atlas, kBodySize, false);
  f.strong = add_stack(atlas, kBodySize, true);
  f.title = add_stack(atlas, 19.0f, false);
  f.heading = add_stack(atlas, 15.0f, true);
  f.size11 = add_stack(atlas, 11.0f, false);
  f.size11_5 = add_stack(atlas, 11.5f, false);
  f.size12 = add_stack(atlas, 12.0f, false);
  return f;
}

const UiFonts& ui_fonts() {
  return g_fonts;
}

void set_ui_fonts(const UiFonts& fonts) {
  g_fonts = fonts;
}

}  // namespace omra
