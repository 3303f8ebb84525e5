#pragma once
// Arithmetic on numbers that came from the server: never overflows, never undefined.

#include <cmath>
#include <cstdint>
#include <limits>

namespace omra {

inline constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

constexpr std::int64_t sat_add(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kI64Max : kI64Min;
  return r;
}

constexpr std::int64_t sat_sub(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kI64Max : kI64Min;
  return r;
}

constexpr std::int64_t sat_mul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return ((a < 0) != (b < 0)) ? kI64Min : kI64Max;
  return r;
}

// Truncates toward zero; NaN gives 0, values outside the range give its ends.
inline std::int64_t sat_from_double(double d) {
  if (std::isnan(d)) return 0;
  // 2^63 is exactly representable; anything at or above it does not fit.
  if (d >= 9223372036854775808.0) return kI64Max;
  if (d < -9223372036854775808.0) return kI64Min;
  return static_cast<std::int64_t>(d);
}

inline std::int64_t sat_from_u64(std::uint64_t u) {
  return u > static_cast<std::uint64_t>(kI64Max) ? kI64Max : static_cast<std::int64_t>(u);
}

}  // namespace omra
