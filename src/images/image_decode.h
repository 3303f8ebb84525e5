#pragma once
// Portrait bytes to pixels: PNG or WebP, recognised by their signature, to 8-bit RGBA with
// straight (not premultiplied) alpha.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace omra {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

// A portrait is drawn 20 points wide; a larger side is refused rather than decoded, so a few
// downloaded bytes cannot ask for more than 4 MiB of pixels, and a list of portraits stays
// small.
inline constexpr int kMaxImageSide = 1024;

enum class ImageFormat { unknown, png, webp };
ImageFormat sniff_image_format(std::string_view bytes);

// Nothing for an unknown format, damaged data or a side above kMaxImageSide.
std::optional<DecodedImage> decode_image(std::string_view bytes);

}  // namespace omra
