/*
 * Builds a portrait's key, its texture name and its two download addresses from the gender and
 * icon numbers.
 */
#include "images/image_key.h"

#include <algorithm>

namespace omra {

ImageKey make_image_key(std::int64_t gioi, std::int64_t icon) {
  // An icon of 0 or below becomes 1, e.g. (2, -3) gives the key (2, 1).
  return ImageKey{gioi, std::max<std::int64_t>(icon, 1)};
}

std::string texture_name(const ImageKey& key) {
  return "tuong_" + std::to_string(key.gioi) + "_" + std::to_string(key.icon);
}

std::array<std::string, 2> image_urls(std::string_view web_origin, std::string_view webp_piece,
                                      std::string_view png_piece, const ImageKey& key) {
  const std::string gioi = std::to_string(key.gioi);
  const std::string icon = std::to_string(key.icon);
  std::string webp(web_origin);
  webp.append(webp_piece).append("/").append(gioi).append("/").append(icon).append(".webp");
  std::string png(web_origin);
  // Only the PNG name carries the "n_hero_" prefix: origin "O", pieces "/w" and "/p" and key (2,
  // 7) give "O/w/2/7.webp" and "O/p/2/n_hero_7.png".
  png.append(png_piece).append("/").append(gioi).append("/n_hero_").append(icon).append(".png");
  return {webp, png};
}

}  // namespace omra
