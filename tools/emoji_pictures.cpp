// Build-time tool: the colour emoji pictures the font atlas bakes, from Noto Color Emoji.
// That font has no outlines, only one strike of PNG pictures (136 × 128 at 109 pixels per em),
// which the toolkit's own font builder cannot read. Each picture is decoded here once, with
// FreeType, and scaled for every line height the window draws texts from the server at, so
// the program decodes nothing at start-up.
//   emoji_pictures <out> <emoji font> <text font>...
//
// Which code points: every one of the emoji font that is an emoji (Extended_Pictographic, as
// utf8proc tells). Those with emoji presentation (drawn two columns wide) are drawn in colour;
// those with text presentation (™ ▶ ✔) only where no text font has them, as a browser shows the
// text font's glyph; the rest of them are listed for the text fonts to bake.
//
// <out>, little-endian 32-bit words: colour count N, text count T, set count S, the picture
// cell's ascent and height in strike pixels, then S × (line height, width), N colour code
// points, T text code points, then for each set N pictures of width × height straight-alpha
// RGBA pixels, row by row. A picture is the whole cell: the strike's line (ascent over
// descent) and one advance wide, so every emoji of a set has the same size and baseline.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <utf8proc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "toolkit/font_sizes.h"

namespace {

void put_u32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Premultiplied RGBA in floats, one cell of the strike.
struct Cell {
  int w = 0, h = 0;
  std::vector<float> px;  // w * h * 4
};

// The strike's picture of one glyph (premultiplied BGRA) placed in its cell.
bool load_cell(FT_Face face, FT_UInt glyph, int ascent, Cell& cell) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA) return false;
  std::fill(cell.px.begin(), cell.px.end(), 0.0f);
  const int left = face->glyph->bitmap_left;
  const int top = ascent - face->glyph->bitmap_top;
  for (unsigned y = 0; y < bm.rows; ++y)
    for (unsigned x = 0; x < bm.width; ++x) {
      const int cx = left + static_cast<int>(x), cy = top + static_cast<int>(y);
      if (cx < 0 || cy < 0 || cx >= cell.w || cy >= cell.h) continue;
      const unsigned char* s = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch + x * 4;
      float* d = &cell.px[(static_cast<std::size_t>(cy) * cell.w + cx) * 4];
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = s[3];
    }
  return true;
}

// The cell scaled to w × h by the area each target pixel covers, then made straight alpha.
void scale_cell(const Cell& cell, int w, int h, std::string& out) {
  const double sx = static_cast<double>(cell.w) / w, sy = static_cast<double>(cell.h) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      for (int cy = static_cast<int>(y0); cy < static_cast<int>(std::ceil(y1)) && cy < cell.h;
           ++cy) {
        const double wy = std::min<double>(cy + 1, y1) - std::max<double>(cy, y0);
        for (int cx = static_cast<int>(x0); cx < static_cast<int>(std::ceil(x1)) && cx < cell.w;
             ++cx) {
          const double wx = std::min<double>(cx + 1, x1) - std::max<double>(cx, x0);
          const float* p = &cell.px[(static_cast<std::size_t>(cy) * cell.w + cx) * 4];
          for (int k = 0; k < 4; ++k) acc[k] += p[k] * wx * wy;
        }
      }
      const double area = sx * sy;
      const double a = acc[3] / area;
      for (int k = 0; k < 3; ++k) {
        const double c = a > 0 ? acc[k] / area * 255.0 / a : 0.0;
        out += static_cast<char>(std::clamp(static_cast<int>(std::lround(c)), 0, 255));
      }
      out += static_cast<char>(std::clamp(static_cast<int>(std::lround(a)), 0, 255));
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: emoji_pictures <out> <emoji font> <text font>...\n";
    return 2;
  }
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return 1;
  FT_Face emoji = nullptr;
  if (FT_New_Face(lib, argv[2], 0, &emoji) != 0 || emoji->num_fixed_sizes < 1 ||
      FT_Select_Size(emoji, 0) != 0) {
    std::cerr << argv[2] << ": not a font with a colour strike\n";
    return 1;
  }
  std::vector<FT_Face> text_fonts;
  for (int i = 3; i < argc; ++i) {
    FT_Face f = nullptr;
    if (FT_New_Face(lib, argv[i], 0, &f) != 0) {
      std::cerr << argv[i] << ": not a font\n";
      return 1;
    }
    text_fonts.push_back(f);
  }
  auto in_text_font = [&](FT_ULong cp) {
    return std::any_of(text_fonts.begin(), text_fonts.end(),
                       [&](FT_Face f) { return FT_Get_Char_Index(f, cp) != 0; });
  };

  std::vector<std::pair<std::uint32_t, FT_UInt>> colour;
  std::vector<std::uint32_t> text;
  FT_UInt glyph = 0;
  for (FT_ULong cp = FT_Get_First_Char(emoji, &glyph); glyph != 0;
       cp = FT_Get_Next_Char(emoji, cp, &glyph)) {
    const auto c = static_cast<utf8proc_int32_t>(cp);
    if (utf8proc_get_property(c)->boundclass != UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC) continue;
    if (utf8proc_charwidth(c) == 2 || !in_text_font(cp)) {
      colour.emplace_back(static_cast<std::uint32_t>(cp), glyph);
    } else {
      text.push_back(static_cast<std::uint32_t>(cp));
    }
  }

  const FT_Size_Metrics& m = emoji->size->metrics;
  const int ascent = static_cast<int>(m.ascender >> 6);
  Cell cell;
  cell.w = static_cast<int>(m.max_advance >> 6);
  cell.h = ascent - static_cast<int>(m.descender >> 6);
  cell.px.resize(static_cast<std::size_t>(cell.w) * cell.h * 4);

  std::set<int> heights;
  for (float size : omra::kServerTextSizes) heights.insert(static_cast<int>(std::lround(size)));

  std::string out;
  put_u32(out, static_cast<std::uint32_t>(colour.size()));
  put_u32(out, static_cast<std::uint32_t>(text.size()));
  put_u32(out, static_cast<std::uint32_t>(heights.size()));
  put_u32(out, static_cast<std::uint32_t>(ascent));
  put_u32(out, static_cast<std::uint32_t>(cell.h));
  std::vector<std::pair<int, int>> sets;
  for (int h : heights) {
    const int w =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(cell.w) * h / cell.h)));
    sets.emplace_back(h, w);
    put_u32(out, static_cast<std::uint32_t>(h));
    put_u32(out, static_cast<std::uint32_t>(w));
  }
  for (const auto& [cp, g] : colour) put_u32(out, cp);
  for (std::uint32_t cp : text) put_u32(out, cp);
  std::vector<std::string> pictures(sets.size());
  for (const auto& [cp, g] : colour) {
    if (!load_cell(emoji, g, ascent, cell)) {
      std::cerr << argv[2] << ": no colour picture for U+" << std::hex << cp << "\n";
      return 1;
    }
    for (std::size_t s = 0; s < sets.size(); ++s)
      scale_cell(cell, sets[s].second, sets[s].first, pictures[s]);
  }
  for (const std::string& p : pictures) out += p;

  // Rewritten only when it changes, so nothing that embeds it is rebuilt for nothing.
  std::string old;
  {
    std::ifstream in(argv[1], std::ios::binary);
    if (in) old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (old != out) {
    std::ofstream o(argv[1], std::ios::binary | std::ios::trunc);
    o.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!o) {
      std::cerr << argv[1] << ": cannot write\n";
      return 1;
    }
  }
  std::cout << colour.size() << " colour emoji, " << text.size()
            << " emoji left to the text fonts, " << out.size() << " bytes\n";
  for (FT_Face f : text_fonts) FT_Done_Face(f);
  FT_Done_Face(emoji);
  FT_Done_FreeType(lib);
  return 0;
}
