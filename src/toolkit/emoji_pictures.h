#pragma once
// The colour emoji pictures the build made from Noto Color Emoji (tools/emoji_pictures.cpp),
// as they are embedded: the pictures are read in place and nothing is decoded at start-up.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace omra {

struct EmojiPictureSet {
  int height = 0;  // the line height it is drawn on, in pixels
  int width = 0;   // of every picture, and its advance
  // Straight-alpha RGBA, width × height × 4 bytes per picture, in the order of `colour`.
  std::span<const unsigned char> pixels;

  std::span<const unsigned char> picture(std::size_t i) const {
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return pixels.subspan(i * n, n);
  }
};

struct EmojiPictures {
  // Drawn in colour, ascending.
  std::vector<std::uint32_t> colour;
  // Emoji with text presentation that a text font draws (™ ▶ ✔), ascending.
  std::vector<std::uint32_t> text;
  // The part of a picture's height above the baseline: ascent / cell_height.
  int ascent = 0;
  int cell_height = 1;
  std::vector<EmojiPictureSet> sets;

  // The set drawn on a line of `size` points: the one nearest its height.
  const EmojiPictureSet& set_for(float size) const;
};

// Read once from the embedded file, the pictures in place; never freed.
const EmojiPictures& emoji_pictures();

}  // namespace omra
