#pragma once
// The characters the font atlas bakes: Vietnamese letters and marks, punctuation, arrows,
// shapes and dingbats in whole blocks, plus every character of the window's own texts (which
// brings in the emoji of the labels).

#include <span>
#include <string_view>

#include <imgui.h>

namespace omra {

// Zero-terminated ranges of the fixed blocks and of every character in `texts`.
ImVector<ImWchar> build_glyph_ranges(std::span<const std::string_view> texts);

// Texts of other windows (settings, chat) whose characters the atlas must also hold. Only
// calls made before the first ui_glyph_ranges() count; the texts must outlive that call.
void add_glyph_texts(std::span<const std::string_view> texts);

// The ranges for the window's texts and those added above; built once on first use and never
// freed, as the atlas keeps pointing at them after it is built.
const ImWchar* ui_glyph_ranges();

}  // namespace omra
