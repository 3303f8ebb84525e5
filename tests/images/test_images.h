#pragma once
// Small pictures encoded at test time (PNG through stb_image_write, WebP through libwebp).
// The including test file defines STB_IMAGE_WRITE_IMPLEMENTATION once per program.

#include <webp/encode.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

namespace omra {

inline std::vector<std::uint8_t> test_pixels(int w, int h) {
  std::vector<std::uint8_t> p;
  for (int i = 0; i < w * h; ++i) {
    p.push_back(static_cast<std::uint8_t>(i * 37));
    p.push_back(static_cast<std::uint8_t>(200 - i));
    p.push_back(static_cast<std::uint8_t>(i * 5));
    p.push_back(static_cast<std::uint8_t>(255 - (i % 200)));
  }
  return p;
}

// One colour: large pictures stay small and quick to encode.
inline std::vector<std::uint8_t> solid_pixels(int w, int h) {
  std::vector<std::uint8_t> p;
  p.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int i = 0; i < w * h; ++i) p.insert(p.end(), {40, 90, 160, 255});
  return p;
}

inline std::string png_bytes(int w, int h, const std::vector<std::uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
      },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

inline std::string webp_bytes(int w, int h, const std::vector<std::uint8_t>& rgba) {
  std::uint8_t* data = nullptr;
  const std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &data);
  std::string out(reinterpret_cast<const char*>(data), n);
  WebPFree(data);
  return out;
}

}  // namespace omra
