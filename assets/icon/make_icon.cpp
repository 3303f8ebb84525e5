// Draws the window icon: 256 x 256 straight-alpha RGBA, rows top to bottom, written raw to the
// file named by the first argument. Run at build time; the output is embedded in the program.
// The picture: a dark rounded square with an amber rim and two amber "play" arrows.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kSize = 256;
constexpr int kSamples = 4;  // per axis, for smooth edges

struct Rgba {
  float r, g, b, a;
};

// Signed distance to a rounded square centred in the picture (negative inside).
float rounded_square(float x, float y, float half, float radius) {
  const float qx = std::fabs(x - kSize / 2.0f) - (half - radius);
  const float qy = std::fabs(y - kSize / 2.0f) - (half - radius);
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Inside the triangle pointing right with its left edge at x0, tip at x1, half height h.
bool in_arrow(float x, float y, float x0, float x1, float h) {
  if (x < x0 || x > x1) return false;
  const float t = (x - x0) / (x1 - x0);
  return std::fabs(y - kSize / 2.0f) <= h * (1.0f - t);
}

Rgba shade(float x, float y) {
  const Rgba clear{0, 0, 0, 0};
  const Rgba rim{232, 182, 76, 255};
  const float d = rounded_square(x, y, 124.0f, 44.0f);
  if (d > 0) return clear;
  if (d > -10.0f) return rim;
  // Background: dark slate, a little lighter at the top.
  const float t = y / kSize;
  Rgba bg{58.0f - 26.0f * t, 45.0f - 18.0f * t, 32.0f - 12.0f * t, 255};
  if (in_arrow(x, y, 58.0f, 138.0f, 64.0f) || in_arrow(x, y, 124.0f, 204.0f, 64.0f)) {
    return Rgba{245, 196, 84, 255};
  }
  return bg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon <out.rgba>\n");
    return 2;
  }
  static std::array<unsigned char, kSize * kSize * 4> pixels{};
  for (int py = 0; py < kSize; ++py) {
    for (int px = 0; px < kSize; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = shade(px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples);
          // Colour weighted by coverage, so edges blend to straight alpha correctly.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      unsigned char* out = &pixels[static_cast<std::size_t>((py * kSize + px) * 4)];
      const float n = kSamples * kSamples;
      out[0] = a > 0 ? static_cast<unsigned char>(std::lround(r / a)) : 0;
      out[1] = a > 0 ? static_cast<unsigned char>(std::lround(g / a)) : 0;
      out[2] = a > 0 ? static_cast<unsigned char>(std::lround(b / a)) : 0;
      out[3] = static_cast<unsigned char>(std::lround(a / n));
    }
  }
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) return 1;
  const bool ok = std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
  return (std::fclose(f) == 0 && ok) ? 0 : 1;
}
