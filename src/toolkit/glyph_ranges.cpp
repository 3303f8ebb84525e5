#include "toolkit/glyph_ranges.h"

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "text_chars.h"
#include "toolkit/emoji_pictures.h"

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
    0x20D0, 0x20FF,  // combining marks for symbols (the keycap of 1️⃣)
    0x2190, 0x21FF,  // arrows
    0x2200, 0x22FF,  // mathematical operators (≥ in log lines)
    0x2500, 0x25FF,  // box drawing, block elements, geometric shapes (▶ ■ ● ○)
    0x2600, 0x27BF,  // miscellaneous symbols and dingbats (⚙ ⚠ ✔ ✖)
    0x2B00, 0x2BFF,  // miscellaneous symbols and arrows (⭐)
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

// Baked beside the gathered characters (which leave ASCII out) for the fonts that draw only
// the program's own texts: ASCII, the replacement character and every letter of Vietnamese,
// the language of those texts.
constexpr ImWchar kProgramBlocks[] = {
    0x0020, 0x007E,  // Basic Latin
    0xFFFD, 0xFFFD,  // replacement character
    0,
};
constexpr std::u32string_view kVietnameseLetters =
    U"aàáảãạăằắẳẵặâầấẩẫậeèéẻẽẹêềếểễệiìíỉĩịoòóỏõọôồốổỗộơờớởỡợuùúủũụưừứửữựyỳýỷỹỵđ"
    U"AÀÁẢÃẠĂẰẮẲẴẶÂẦẤẨẪẬEÈÉẺẼẸÊỀẾỂỄỆIÌÍỈĨỊOÒÓỎÕỌÔỒỐỔỖỘƠỜỚỞỠỢUÙÚỦŨỤƯỪỨỬỮỰYỲÝỶỸỴĐ";

constexpr ImWchar kEmojiBlocks[] = {
    0x1F300, 0x1F5FF,  // miscellaneous symbols and pictographs (🔥 🌟 👍)
    0x1F600, 0x1F64F,  // emoticons (😀 😂 🙏)
    0x1F680, 0x1F6FF,  // transport and map symbols (🚀)
    0x1F900, 0x1F9FF,  // supplemental symbols and pictographs (🤣 🥰 🧡)
    0,
};

ImVector<ImWchar> build_glyph_ranges(const ImWchar* blocks, std::span<const char32_t> chars,
                                     std::span<const std::uint32_t> more = {},
                                     std::span<const std::uint32_t> without = {}) {
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(blocks);
  for (char32_t c : chars) builder.AddChar(static_cast<ImWchar>(c));
  for (std::uint32_t c : more) builder.AddChar(static_cast<ImWchar>(c));
  for (std::uint32_t c : without)
    builder.UsedChars[static_cast<int>(c >> 5)] &= ~(ImU32{1} << (c & 31));
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);
  return ranges;
}

}  // namespace

const ImWchar* ui_glyph_ranges() {
  static const ImVector<ImWchar>* const ranges = [] {
    const EmojiPictures& emoji = emoji_pictures();
    return new ImVector<ImWchar>(
        build_glyph_ranges(kBlocks, generated::kTextChars, emoji.text, emoji.colour));
  }();
  return ranges->Data;
}

const ImWchar* program_glyph_ranges() {
  static const ImVector<ImWchar>* const ranges = [] {
    std::vector<char32_t> chars(std::begin(generated::kTextChars), std::end(generated::kTextChars));
    chars.insert(chars.end(), kVietnameseLetters.begin(), kVietnameseLetters.end());
    return new ImVector<ImWchar>(build_glyph_ranges(kProgramBlocks, chars));
  }();
  return ranges->Data;
}

const ImWchar* server_emoji_ranges() {
  static const ImVector<ImWchar>* const ranges =
      new ImVector<ImWchar>(build_glyph_ranges(kEmojiBlocks, {}, {}, emoji_pictures().colour));
  return ranges->Data;
}

}  // namespace omra
