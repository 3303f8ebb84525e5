#pragma once
// Drawing one general portrait into the current row: the picture scaled to fit 20 x 20
// points, or an empty 20 x 20 box while it downloads or when it failed.

#include <cstdint>
#include <memory>

#include "images/image_cache.h"

namespace omra {

inline constexpr float kImageSize = 20.0f;

// With the process-wide cache.
void image_texture(std::int64_t gioi, std::int64_t icon);
void image_texture(const std::shared_ptr<ImageCache>& cache, std::int64_t gioi, std::int64_t icon);

// Width and height of a picture drawn within the portrait box.
struct FittedSize {
  float width;
  float height;
};
FittedSize fit_image(int width, int height);

}  // namespace omra
