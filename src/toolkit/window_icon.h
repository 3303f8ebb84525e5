#pragma once
// The 256 x 256 window icon built into the program.

#include <cstddef>
#include <span>

namespace omra {

inline constexpr int kIconSize = 256;

// Straight-alpha RGBA, rows top to bottom: kIconSize * kIconSize * 4 bytes.
std::span<const unsigned char> window_icon_pixels();

}  // namespace omra
