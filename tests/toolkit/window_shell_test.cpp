/*
 * Checks the window loop's timing rules and the built-in icon. A wait is clamped between 0 and the
 * 0.7 s repaint period. FrameContext starts at 0.7 s and keeps only the shortest repaint request.
 * The icon is raw RGBA pixels.
 */
#include "toolkit/window_shell.h"

#include <gtest/gtest.h>

#include <limits>

#include "toolkit/frame_context.h"
#include "toolkit/window_icon.h"

namespace omra {
namespace {

TEST(ClampWait, NeverNegativeNeverLongerThanTheRepaintPeriod) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Negative values, -inf and NaN all give 0. Anything above 0.7, inf included, gives 0.7.
  const std::pair<double, double> cases[] = {
      {-1.0, 0.0},  {-inf, 0.0}, {nan, 0.0}, {0.0, 0.0},
      {0.25, 0.25}, {0.7, 0.7},  {5.0, 0.7}, {inf, 0.7},
  };
  for (const auto& [in, out] : cases) EXPECT_DOUBLE_EQ(clamp_wait(in), out) << in;
}

TEST(FrameContext, KeepsTheShortestRequest) {
  FrameContext f;
  EXPECT_DOUBLE_EQ(f.repaint_after, 0.7);
  f.request_repaint_after(2.0);
  EXPECT_DOUBLE_EQ(f.repaint_after, 0.7);
  f.request_repaint_after(0.1);
  EXPECT_DOUBLE_EQ(f.repaint_after, 0.1);
}

TEST(WindowIcon, IsA256SquareWithOpaqueAndClearPixels) {
  const auto px = window_icon_pixels();
  // 256 × 256 pixels × 4 RGBA bytes = 262144.
  ASSERT_EQ(px.size(), 262144u);
  EXPECT_EQ(px[3], 0);  // a corner outside the rounded square is transparent
  // Byte offset of pixel (128, 128); the +3 below reads its alpha.
  const std::size_t centre = (128 * 256 + 128) * 4;
  EXPECT_EQ(px[centre + 3], 255);
}

}  // namespace
}  // namespace omra
