#pragma once
// An integer as the JSON reader would hold it: unsigned when not negative. Values the editors
// write must compare equal (same number form) to the same number read back from accounts.json.

#include <cstdint>

#include "data/json.h"

namespace omra {

inline Json json_int(std::int64_t v) {
  return v >= 0 ? Json(static_cast<std::uint64_t>(v)) : Json(v);
}

}  // namespace omra
