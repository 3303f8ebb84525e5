#pragma once
// Reads back which characters a frame painted: every glyph quad of a draw list samples the
// atlas rectangle of the glyph it was cut from, so the rectangle names the character. Glyphs
// that were only partly painted (clipped at an edge) sample a smaller rectangle and are not
// read; spaces paint nothing and are not read either.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "data/utf8.h"
#include "tests/toolkit/headless_ui.h"

namespace omra::test {

class GlyphReader {
 public:
  // Every glyph of every font of the atlas. Glyphs that share a rectangle (a character drawn
  // with another's shape) read as the first one the atlas holds.
  explicit GlyphReader(const ImFontAtlas& atlas) {
    for (const ImFont* font : atlas.Fonts)
      for (const ImFontGlyph& g : font->Glyphs)
        if (g.Visible) by_rect_.emplace(Rect{g.U0, g.V0, g.U1, g.V1}, g.Codepoint);
  }

  struct Glyph {
    char32_t c;
    ImRect rect;
  };

  // The glyphs painted by vertices [first, end) of the list, in painting order.
  std::vector<Glyph> glyphs(const ImDrawList& dl, int first = 0) const {
    std::vector<Glyph> out;
    const ImVector<ImDrawVert>& v = dl.VtxBuffer;
    // A glyph quad: top left, top right, bottom right, bottom left.
    for (int i = first; i + 3 < v.Size; ++i) {
      const auto it = by_rect_.find(Rect{v[i].uv.x, v[i].uv.y, v[i + 2].uv.x, v[i + 2].uv.y});
      if (it == by_rect_.end() || v[i + 1].uv.x != v[i + 2].uv.x || v[i + 3].uv.y != v[i + 2].uv.y)
        continue;
      out.push_back({static_cast<char32_t>(it->second), ImRect(v[i].pos, v[i + 2].pos)});
      i += 3;
    }
    return out;
  }

  // The characters painted by vertices [first, end) of the list, in painting order.
  std::u32string read(const ImDrawList& dl, int first = 0) const {
    std::u32string out;
    for (const Glyph& g : glyphs(dl, first)) out += g.c;
    return out;
  }

  // The characters of a UTF-8 text without its spaces: what painting it shows.
  static std::u32string shown(std::string_view utf8) {
    std::u32string out;
    for (std::size_t at = 0; at < utf8.size();) {
      const Utf8Char c = decode_utf8(utf8, at);
      if (c.len == 0) break;
      if (c.cp != U' ') out += c.cp;
      at += c.len;
    }
    return out;
  }

  // What the tooltip shows; empty when none shows.
  std::u32string tooltip() const {
    const ImGuiWindow* tip = shown_tooltip();
    return tip != nullptr ? read(*tip->DrawList) : std::u32string();
  }

 private:
  using Rect = std::array<float, 4>;
  std::map<Rect, unsigned> by_rect_;
};

// Where a text was painted: its glyphs in a row, spelling it whole, or spelling its beginning
// and then "…" (`cut`). Empty `rect` when no such row was painted.
struct Painting {
  std::u32string text;
  ImRect rect;
  bool cut = false;
  bool found() const { return !text.empty(); }
};

inline Painting find_painting(const std::vector<GlyphReader::Glyph>& glyphs,
                              std::string_view utf8) {
  const std::u32string want = GlyphReader::shown(utf8);
  for (std::size_t i = 0; i < glyphs.size() && !want.empty(); ++i) {
    if (glyphs[i].c != want[0]) continue;
    Painting p;
    p.rect = glyphs[i].rect;
    std::size_t k = 0;
    while (i + k < glyphs.size() && k < want.size() && glyphs[i + k].c == want[k]) {
      p.rect.Add(glyphs[i + k].rect);
      p.text += want[k++];
    }
    if (k == want.size()) return p;
    if (k > 0 && i + k < glyphs.size() && glyphs[i + k].c == U'\u2026') {
      p.rect.Add(glyphs[i + k].rect);
      p.text += U'\u2026';
      p.cut = true;
      return p;
    }
  }
  return {};
}

// For messages: the characters as UTF-8.
inline std::string utf8_of(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) append_utf8(out, c);
  return out;
}

}  // namespace omra::test
