#include "ui_main/glyph_ranges.h"

#include <vector>

#include "ui_main/texts.h"

namespace omra {
namespace {

// Blocks baked whole, as server texts (names, chat, error details) use them freely.
constexpr ImWchar kBlocks[] = {
    0x0020, 0x007E,  // Basic Latin
    0x00A0, 0x024F,  // Latin-1 Supplement, Latin Extended-A and -B (Ơ ơ Ư ư)
    0x0300, 0x036F,  // combining marks (decomposed Vietnamese)
    0x1E00, 0x1EFF,  // Latin Extended Additional (ạ ả ấ … ỹ)
    0x2000, 0x206F,  // general punctuation (— … “ ” ·)
    0x20A0, 0x20CF,  // currency (₫)
    0x2190, 0x21FF,  // arrows
    0x2200, 0x22FF,  // mathematical operators (≥ in log lines)
    0x2500, 0x25FF,  // box drawing, block elements, geometric shapes (▶ ■ ● ○)
    0x2600, 0x27BF,  // miscellaneous symbols and dingbats (⚙ ⚠ ✔ ✖)
    0x2B00, 0x2BFF,  // miscellaneous symbols and arrows (⭐)
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

std::vector<std::string_view>& extra_texts() {
  static auto* const texts = new std::vector<std::string_view>();
  return *texts;
}

}  // namespace

ImVector<ImWchar> build_glyph_ranges(std::span<const std::string_view> texts) {
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(kBlocks);
  for (std::string_view t : texts) builder.AddText(t.data(), t.data() + t.size());
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);
  return ranges;
}

void add_glyph_texts(std::span<const std::string_view> texts) {
  extra_texts().insert(extra_texts().end(), texts.begin(), texts.end());
}

const ImWchar* ui_glyph_ranges() {
  static const ImVector<ImWchar>* const ranges = [] {
    std::vector<std::string_view> all(text::kAll.begin(), text::kAll.end());
    all.insert(all.end(), extra_texts().begin(), extra_texts().end());
    return new ImVector<ImWchar>(build_glyph_ranges(all));
  }();
  return ranges->Data;
}

}  // namespace omra
