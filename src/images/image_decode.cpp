/*
 * Turns portrait bytes into 8-bit RGBA pixels. decode_image sniffs the signature and hands PNG to
 * the stb decoder, which is built here for PNG from memory only, and hands WebP to libwebp. Each
 * decoder reads the header first and refuses a side outside 1 to kMaxImageSide before any pixels
 * are decoded. It then copies the decoder's buffer into a vector and frees the buffer with that
 * decoder's own release call.
 */
#include "images/image_decode.h"

#include <webp/decode.h>

#include <climits>
#include <cstring>

// PNG only, from memory only: the decoder sees no other format and touches no file.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// stb itself also refuses a side above this bound, behind the header check in decode_png.
#define STBI_MAX_DIMENSIONS 1024
#include <stb/stb_image.h>

namespace omra {
namespace {

// Keeps stb's bound and the shared portrait limit from drifting apart.
static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide);

std::optional<DecodedImage> decode_png(std::string_view bytes) {
  // stb takes the length as an int, so a buffer longer than INT_MAX is refused rather than cut
  // short by the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return std::nullopt;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;
  // The last argument forces four channels whatever the file holds, while channels reports the
  // file's own count; the copy therefore uses 4, e.g. 10 x 20 gives 800 bytes.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (pixels == nullptr) return std::nullopt;
  DecodedImage img{w, h, {}};
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return img;
}

std::optional<DecodedImage> decode_webp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  int w = 0, h = 0;
  // Reads only the header, so an oversized picture is refused before any pixel memory is taken.
  if (!WebPGetInfo(data, bytes.size(), &w, &h)) return std::nullopt;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;
  std::uint8_t* pixels = WebPDecodeRGBA(data, bytes.size(), &w, &h);
  if (pixels == nullptr) return std::nullopt;
  DecodedImage img{w, h, {}};
  img.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  WebPFree(pixels);
  return img;
}

}  // namespace

ImageFormat sniff_image_format(std::string_view bytes) {
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (bytes.starts_with(kPng)) return ImageFormat::png;
  // Needs 12 bytes: "RIFF", a four-byte size that is not checked, then "WEBP".
  if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP")
    return ImageFormat::webp;
  return ImageFormat::unknown;
}

std::optional<DecodedImage> decode_image(std::string_view bytes) {
  switch (sniff_image_format(bytes)) {
    case ImageFormat::png:
      return decode_png(bytes);
    case ImageFormat::webp:
      return decode_webp(bytes);
    // An unknown signature, including input shorter than either signature, decodes to nothing.
    default:
      return std::nullopt;
  }
}

}  // namespace omra
