#pragma once
// The name of one general portrait and where it is fetched from.

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace omra {

// (gender number, portrait number); icons below 1 all name portrait 1.
struct ImageKey {
  std::int64_t gioi = 1;
  std::int64_t icon = 1;
  friend auto operator<=>(const ImageKey&, const ImageKey&) = default;
};

ImageKey make_image_key(std::int64_t gioi, std::int64_t icon);

// Texture name "tuong_{gioi}_{icon}".
std::string texture_name(const ImageKey& key);

// The WebP candidate, then the PNG one:
// "{origin}{webp piece}/{gioi}/{icon}.webp" and "{origin}{png piece}/{gioi}/n_hero_{icon}.png".
std::array<std::string, 2> image_urls(std::string_view web_origin, std::string_view webp_piece,
                                      std::string_view png_piece, const ImageKey& key);

}  // namespace omra
