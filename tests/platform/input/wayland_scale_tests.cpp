// The pointer's surface coordinates (24.8 fixed point, logical pixels) in
// the program's pixels, and places back in logical ones, at buffer scales 1
// and 2: rounded down, so that a drag leaving the surface by a fraction of a
// pixel reads as outside it.
#include <gtest/gtest.h>

#include "wayland_scale.h"

namespace {

using namespace tvxp::internal::wl;

struct PointerCase {
  int32_t fixed;  // 256 a logical pixel
  int scale;
  int program;
};

constexpr PointerCase kPointer[] = {
    {0, 1, 0},          {10 * 256, 1, 10},   {10 * 256 + 128, 1, 10},
    {10 * 256 + 128, 2, 21}, {10 * 256, 2, 20}, {255, 2, 1},
    {-128, 1, -1},      {-1, 1, -1},         {-128, 2, -1},
    {-256, 2, -2},      {-257, 2, -3},
};

TEST(WaylandScaleTest, PointerPositionsRoundDownIntoTheProgramsPixels) {
  for (const PointerCase& c : kPointer)
    EXPECT_EQ(to_program_pixels(c.fixed, c.scale), c.program) << c.fixed << "/256 at scale " << c.scale;
}

TEST(WaylandScaleTest, PlacesGoBackToLogicalPixelsRoundedDown) {
  EXPECT_EQ(to_logical(400, 2), 200);
  EXPECT_EQ(to_logical(401, 2), 200);
  EXPECT_EQ(to_logical(-1, 2), -1);
  EXPECT_EQ(to_logical(-2, 2), -1);
  EXPECT_EQ(to_logical(-3, 2), -2);
  EXPECT_EQ(to_logical(7, 1), 7);
}

TEST(WaylandScaleTest, AChildOfOddSizeGoesUnscaled) {
  EXPECT_EQ(child_scale(2, 64, 22), 2);
  EXPECT_EQ(child_scale(2, 65, 22), 1);
  EXPECT_EQ(child_scale(2, 64, 21), 1);
  EXPECT_EQ(child_scale(1, 65, 21), 1);
}

}  // namespace
