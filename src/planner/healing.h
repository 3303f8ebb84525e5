#pragma once
// Heals wounded troops the ordinary way whenever the current city has a hospital; the server
// decides what there is to heal.

#include <cstdint>

namespace omra {

struct AutoCtx;

inline constexpr std::int64_t kHospitalType = 200;

void heal_task(const AutoCtx& ctx);

}  // namespace omra
