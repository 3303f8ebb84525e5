/*
 * Draws a cached portrait at its fitted size, or a blank 20-point square while the cache holds no
 * texture for it.
 */
#include "images/image_texture.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace omra {

FittedSize fit_image(int width, int height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // The smaller ratio keeps the whole picture inside the box: 40 x 20 gives 0.5, so 20 x 10. When
  // both sides are zero, both ratios are infinite and scale falls back to 1.
  float scale = std::min(kImageSize / w, kImageSize / h);
  if (!std::isfinite(scale)) scale = 1;
  return {w * scale, h * scale};
}

void image_texture(const std::shared_ptr<ImageCache>& cache, std::int64_t gioi, std::int64_t icon) {
  if (const auto tex = image_lookup(cache, make_image_key(gioi, icon))) {
    const FittedSize size = fit_image(tex->width, tex->height);
    ImGui::Image(tex->id, ImVec2(size.width, size.height));
    return;
  }
  ImGui::Dummy(ImVec2(kImageSize, kImageSize));
}

void image_texture(std::int64_t gioi, std::int64_t icon) {
  image_texture(image_cache(), gioi, icon);
}

}  // namespace omra
