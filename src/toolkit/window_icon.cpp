/*
 * Returns the icon's pixels from the program's embedded data blob.
 */
#include "toolkit/window_icon.h"

#include "data/embedded.h"

OMRA_DECLARE_BLOB(window_icon)

namespace omra {

std::span<const unsigned char> window_icon_pixels() {
  return embedded::window_icon();
}

}  // namespace omra
