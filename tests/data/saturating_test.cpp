/*
 * Tests that the saturating helpers clamp to the int64 range instead of overflowing.
 */
#include "data/saturating.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace omra {
namespace {

TEST(Saturating, ClampsAtTheEndsOfTheRange) {
  EXPECT_EQ(sat_add(kI64Max, 1), kI64Max);
  EXPECT_EQ(sat_add(kI64Min, -1), kI64Min);
  EXPECT_EQ(sat_add(2, 3), 5);
  EXPECT_EQ(sat_sub(kI64Min, 1), kI64Min);
  // 0 minus kI64Min would be one past kI64Max, so the result clamps there.
  EXPECT_EQ(sat_sub(0, kI64Min), kI64Max);
  EXPECT_EQ(sat_sub(kI64Max, -1), kI64Max);
  EXPECT_EQ(sat_mul(kI64Max, 2), kI64Max);
  EXPECT_EQ(sat_mul(kI64Min, -1), kI64Max);
  EXPECT_EQ(sat_mul(kI64Min, 2), kI64Min);
  EXPECT_EQ(sat_mul(-3, 4), -12);
  // -2^63 is exactly representable as a double, so it converts to kI64Min with no clamping.
  EXPECT_EQ(sat_from_double(-9223372036854775808.0), kI64Min);
}

}  // namespace
}  // namespace omra
