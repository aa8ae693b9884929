// The canvas's shapes: which pixels they take, and that no argument makes
// them write outside the buffer.
#include "canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "guarded_canvas.h"

namespace {

using namespace tvxp::internal;
using paint_test::GuardedCanvas;

// WHITE fills every canvas before painting, and INK is what each shape paints; picture(INK) marks
// exactly the pixels that hold INK, so a shape's pixels must not blend with or equal the
// background.
const uint32_t WHITE = 0xFFFFFFFF, INK = 0xFF102030;

using Paint = std::function<void(Canvas&)>;

// The expected picture is rows of '#' for INK and '.' for anything else, and it also sets the
// canvas size: the first row's length is the width and the row count is the height.
struct PictureCase {
  const char* what;
  Paint paint;
  std::vector<std::string> picture;
};

// Lets gtest name a failing parameter by its description rather than by printing the struct's
// bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.what; }

class Shapes : public testing::TestWithParam<PictureCase> {};

TEST_P(Shapes, TakeTheirPixels) {
  const PictureCase& c = GetParam();
  // Every row must be as long as the first, or the comparison fails on size alone; the rectangle
  // case, for example, gives a 6 x 4 canvas.
  GuardedCanvas g(static_cast<int>(c.picture[0].size()), static_cast<int>(c.picture.size()), WHITE);
  Canvas canvas = g.canvas();
  c.paint(canvas);
  EXPECT_EQ(g.picture(INK), c.picture);
  // guard_damage scans the border around the canvas, so a shape that takes the right pixels but
  // also writes past an edge still fails.
  EXPECT_EQ(g.guard_damage(), 0);
}

// A shape takes the pixels whose centres it holds; a centre on its left or
// top boundary is inside, one on its right or bottom boundary outside.
INSTANTIATE_TEST_SUITE_P(
    Table, Shapes,
    testing::Values(
        PictureCase{"rectangle", [](Canvas& c) { fill_rect(c, {1, 1, 3, 2}, INK); }, {"......", ".###..", ".###..", "......"}},
        PictureCase{"frame", [](Canvas& c) { frame_rect(c, {0, 0, 6, 4}, INK); }, {"######", "#....#", "#....#", "######"}},
        PictureCase{"dotted frame",
                    [](Canvas& c) { dotted_rect(c, {0, 0, 7, 5}, INK); },
                    {"#.#.#.#", "#.....#", ".......", "#.....#", "#.#.#.#"}},
        PictureCase{"line with both ends", [](Canvas& c) { draw_line(c, 0, 0, 5, 2, INK); }, {"##....", "..##..", "....##"}},
        PictureCase{"line drawn backwards", [](Canvas& c) { draw_line(c, 5, 2, 0, 0, INK); }, {"##....", "..##..", "....##"}},
        PictureCase{"steep line", [](Canvas& c) { draw_line(c, 2, 0, 0, 3, INK); }, {"..#", ".#.", ".#.", "#.."}},
        PictureCase{"circle",
                    [](Canvas& c) { fill_ellipse(c, {0, 0, 6, 6}, INK); },
                    {"...#..", ".#####", ".#####", "######", ".#####", ".#####"}},
        PictureCase{"wide line with round ends",
                    [](Canvas& c) { wide_line(c, 1, 2, 6, 2, 2, INK); },
                    {"........", ".######.", "#######.", "........", "........"}},
        PictureCase{"polygon outline",
                    [](Canvas& c) {
                      // The outline closes from the last corner back to the first, and per the
                      // picture it takes pixels x 1..5 and y 1..4 inclusive, one more each way
                      // than the fill rule would give.
                      const Point square[4] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
                      frame_polygon(c, square, 4, INK);
                    },
                    {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        PictureCase{"triangle",
                    [](Canvas& c) {
                      // Row y holds pixel centres at y + 0.5, inside only where x + 0.5 < y + 0.5,
                      // so row 1 takes x 0 and row 3 takes x 0..2; row 4's centres at 4.5 lie past
                      // the bottom edge at 4.
                      const Point tri[3] = {{0, 0}, {4, 4}, {0, 4}};
                      fill_polygon(c, tri, 3, INK);
                    },
                    // The slope runs through the centres of the diagonal, on its
                    // right boundary.
                    {".....", "#....", "##...", "###..", "....."}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return "Case" + std::to_string(info.index); });

// Counts matches only inside the canvas, never in the guard border.
int count(GuardedCanvas& g, uint32_t colour) {
  int n = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) n += g.at(x, y) == colour;
  return n;
}

TEST(Polygons, SharingAnEdgeCoverTheirUnionOnce) {
  // The two triangles split the 9 x 7 rectangle along one diagonal; together they should cover all
  // 63 pixels.
  const Point a[3] = {{0, 0}, {9, 0}, {9, 7}}, b[3] = {{0, 0}, {9, 7}, {0, 7}};
  // Separate canvases are needed because INK painted twice on one canvas looks like INK once: a
  // full union of 63 plus singles summing to 63 means no pixel on the shared diagonal is taken by
  // both or by neither.
  GuardedCanvas both(9, 7, WHITE), only_a(9, 7, WHITE), only_b(9, 7, WHITE);
  Canvas cb = both.canvas(), ca = only_a.canvas(), cc = only_b.canvas();
  fill_polygon(cb, a, 3, INK);
  fill_polygon(cb, b, 3, INK);
  fill_polygon(ca, a, 3, INK);
  fill_polygon(cc, b, 3, INK);
  EXPECT_EQ(count(both, INK), 63);
  EXPECT_EQ(count(only_a, INK) + count(only_b, INK), 63);
}

// An arc of an 11-pixel circle centred on (10, 10), 3 wide, seen at the four
// points of the compass and in its middle.
struct ArcCase {
  // Angles are in degrees; the flags say whether the arc inks that compass point.
  double start, sweep;
  bool east, north, west, south;
};

class Arcs : public testing::TestWithParam<ArcCase> {};

TEST_P(Arcs, RunFromStartOverSweep) {
  const ArcCase& c = GetParam();
  GuardedCanvas g(21, 21, WHITE);
  Canvas canvas = g.canvas();
  wide_arc(canvas, {5, 5, 10, 10}, c.start, c.sweep, 3, INK);
  // The rectangle {5, 5, 10, 10} is centred on (10, 10), so the four points sit 5 away from it,
  // and north is the smaller y because y grows downwards.
  EXPECT_EQ(g.at(15, 10) == INK, c.east);
  EXPECT_EQ(g.at(10, 5) == INK, c.north);
  EXPECT_EQ(g.at(5, 10) == INK, c.west);
  EXPECT_EQ(g.at(10, 15) == INK, c.south);
  // The centre must stay white, so the arc is a band rather than a pie slice; (0, 0) lies outside
  // the circle altogether.
  EXPECT_EQ(g.at(10, 10), WHITE);
  EXPECT_EQ(g.at(0, 0), WHITE);
}

// Zero is east and a positive sweep turns towards the north on screen: 45 over 90 covers 90, the
// north, alone, and 90 over -180 runs through the east to the south.
INSTANTIATE_TEST_SUITE_P(Table, Arcs,
                         testing::Values(ArcCase{0, 360, true, true, true, true},
                                         ArcCase{45, 90, false, true, false, false},
                                         // Clockwise from the north: the east.
                                         ArcCase{135, -90, false, true, false, false},
                                         ArcCase{90, -180, true, true, false, true},
                                         ArcCase{90, 180, false, true, true, true},
                                         // Past a full turn is a full turn.
                                         ArcCase{200, -1000, true, true, true, true}));

// Shapes reaching past every edge of a 20 x 12 canvas keep exactly the
// pixels they have on a canvas large enough for all of them.
class Clipping : public testing::TestWithParam<std::function<void(Canvas&, int)>> {};

TEST_P(Clipping, KeepsThePixelsInside) {
  const int W = 20, H = 12, M = 40;
  // The large canvas is 100 x 92, and the small one's area sits inside it at (40, 40), away from
  // all its edges.
  GuardedCanvas small(W, H, WHITE), large(W + 2 * M, H + 2 * M, WHITE);
  Canvas cs = small.canvas(), cl = large.canvas();
  // Each shape is drawn offset by o, so the small canvas sees the same window of the shape that
  // the large one holds at (M, M).
  GetParam()(cs, 0);
  GetParam()(cl, M);
  EXPECT_EQ(small.guard_damage(), 0);
  int inked = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      ASSERT_EQ(small.at(x, y), large.at(x + M, y + M)) << "at " << x << ", " << y;
      // Without this count, a shape that drew nothing would still match white for white and pass.
      inked += small.at(x, y) != WHITE;
    }
  EXPECT_GT(inked, 0) << "the shape should show inside";
}

// Each shape crosses at least one canvas edge; the last call blends the canvas's bottom-right
// pixel (19, 11), so it lies inside.
INSTANTIATE_TEST_SUITE_P(
    Table, Clipping,
    testing::Values([](Canvas& c, int o) { fill_rect(c, {o - 5, o - 5, 10, 30}, INK); },
                    [](Canvas& c, int o) { frame_rect(c, {o + 15, o - 3, 10, 10}, INK); },
                    [](Canvas& c, int o) { dotted_rect(c, {o - 3, o - 1, 31, 9}, INK); },
                    [](Canvas& c, int o) { draw_line(c, o - 10, o - 3, o + 30, o + 15, INK); },
                    [](Canvas& c, int o) { draw_line(c, o + 25, o - 8, o + 3, o + 20, INK); },
                    [](Canvas& c, int o) { fill_ellipse(c, {o - 6, o - 6, 14, 30}, INK); },
                    [](Canvas& c, int o) { wide_line(c, o + 18, o - 4, o + 25, o + 20, 5, INK); },
                    [](Canvas& c, int o) { wide_arc(c, {o - 8, o + 4, 30, 20}, 10, 300, 4, INK); },
                    [](Canvas& c, int o) {
                      // The corners reach x -10 to 30 and y -8 to 20, past all four edges of the
                      // 20 x 12 canvas.
                      const Point p[3] = {{o - 10, o + 5}, {o + 10, o - 8}, {o + 30, o + 20}};
                      fill_polygon(c, p, 3, INK);
                    },
                    [](Canvas& c, int o) {
                      const Point p[4] = {{o - 10, o + 5}, {o + 10, o - 8}, {o + 30, o + 20}, {o + 2, o + 9}};
                      frame_polygon(c, p, 4, INK);
                    },
                    [](Canvas& c, int o) { blend_pixel(c, o + 19, o + 11, INK, 200); }));

// Arguments at the ends of the int range, empty and inverted sizes, no
// points: nothing is written outside, and nothing in the wrong place.
TEST(Clipping, ExtremeArgumentsWriteNothingOutside) {
  // With x or y at INT_MAX and a size of INT_MAX, x + w no longer fits in an int, so these calls
  // test how the shapes cope with such corners.
  const int MIN = INT_MIN, MAX = INT_MAX;
  // Each call gets a fresh 16 x 9 canvas; only the border is checked here.
  const std::vector<Paint> calls = {
      [&](Canvas& c) { fill_rect(c, {MIN, MIN, MAX, MAX}, INK); },
      [&](Canvas& c) { fill_rect(c, {MAX, MAX, MAX, MAX}, INK); },
      [&](Canvas& c) { fill_rect(c, {5, 5, -3, 4}, INK); },
      [&](Canvas& c) { frame_rect(c, {MAX - 1, MAX - 1, MAX, MAX}, INK); },
      [&](Canvas& c) { frame_rect(c, {MIN, MIN, MAX, MAX}, INK); },
      [&](Canvas& c) { dotted_rect(c, {MIN, MIN, MAX, MAX}, INK); },
      [&](Canvas& c) { dotted_rect(c, {MAX, MAX, MAX, MAX}, INK); },
      [&](Canvas& c) { draw_line(c, MIN, MIN, MAX, MAX, INK); },
      [&](Canvas& c) { draw_line(c, MAX, MIN, MIN, MAX, INK); },
      [&](Canvas& c) { draw_line(c, MIN, 3, MAX, 3, INK); },
      [&](Canvas& c) { fill_ellipse(c, {MIN, MIN, MAX, MAX}, INK); },
      [&](Canvas& c) { fill_ellipse(c, {MAX, MAX, MAX, MAX}, INK); },
      [&](Canvas& c) { wide_line(c, MIN, MIN, MAX, MAX, MAX, INK); },
      [&](Canvas& c) { wide_line(c, 3, 3, 5, 5, -2, INK); },
      [&](Canvas& c) { wide_arc(c, {MIN, MIN, MAX, MAX}, 0, 360, MAX, INK); },
      [&](Canvas& c) { wide_arc(c, {0, 0, 10, 10}, NAN, 90, 2, INK); },
      [&](Canvas& c) { wide_arc(c, {0, 0, 10, 10}, 1e300, -INFINITY, 2, INK); },
      [&](Canvas& c) {
        const Point p[3] = {{MIN, MIN}, {MAX, 0}, {0, MAX}};
        fill_polygon(c, p, 3, INK);
        frame_polygon(c, p, 3, INK);
      },
      [&](Canvas& c) {
        // Two equal points make no area.
        const Point p[2] = {{1, 1}, {1, 1}};
        fill_polygon(c, p, 2, INK);
        frame_polygon(c, p, 2, INK);
        // A null point list paired with a nonzero count.
        fill_polygon(c, nullptr, 5, INK);
        frame_polygon(c, nullptr, 5, INK);
      },
      [&](Canvas& c) {
        // -1 and 16 lie one pixel outside each side of the 16 x 9 canvas; MIN and MAX lie far
        // outside.
        for (int x : {MIN, -1, 16, MAX}) blend_pixel(c, x, x, INK, 255);
      },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    GuardedCanvas g(16, 9, WHITE);
    Canvas c = g.canvas();
    calls[i](c);
    // The index names the failing entry in the list above.
    EXPECT_EQ(g.guard_damage(), 0) << "call " << i;
  }
}

TEST(Clipping, UnusableCanvasesTakeNothing) {
  GuardedCanvas g(16, 9, WHITE);
  // The fields follow GuardedCanvas::canvas(): pixels, width, height, stride. In order these cases
  // have no pixels, zero width, negative height, and a stride of 15 below the width of 16.
  const Canvas unusable[] = {{nullptr, 16, 9, 32}, {&g.at(0, 0), 0, 9, 32}, {&g.at(0, 0), 16, -1, 32},
                             {&g.at(0, 0), 16, 9, 15}};
  for (Canvas c : unusable) {
    fill_rect(c, {0, 0, 16, 9}, INK);
    draw_line(c, 0, 0, 15, 8, INK);
    dotted_rect(c, {0, 0, 16, 9}, INK);
    fill_ellipse(c, {0, 0, 16, 9}, INK);
    blend_pixel(c, 1, 1, INK, 255);
    // Reading from an unusable canvas gives 0 rather than a pixel.
    EXPECT_EQ(pixel_at(c, 1, 1), 0u);
  }
  // All 144 pixels are still WHITE, so none of the calls wrote anything.
  EXPECT_EQ(count(g, WHITE), 16 * 9);
  EXPECT_EQ(g.guard_damage(), 0);
}

struct BlendCase {
  // `under` is the pixel before blending, coverage runs over 0..255, and `result` is the pixel
  // afterwards.
  uint32_t under, colour;
  unsigned coverage;
  uint32_t result;
};

class Blend : public testing::TestWithParam<BlendCase> {};

TEST_P(Blend, MixesEveryChannelByCoverage) {
  const BlendCase& c = GetParam();
  // A 1 x 1 canvas whose single pixel starts as `under`.
  GuardedCanvas g(1, 1, c.under);
  Canvas canvas = g.canvas();
  blend_pixel(canvas, 0, 0, c.colour, c.coverage);
  EXPECT_EQ(pixel_at(canvas, 0, 0), c.result);
}

// Coverage 300 acts like 255. With 51 of 255 black over white, each channel keeps 255 * 204 / 255
// = 204, 0xCC. In the last case, 128 parts of 255 take the byte the colour sets from 0x00 to 0x80,
// and 127 parts leave the byte only `under` sets at 0x7F; alpha stays 0xFF.
INSTANTIATE_TEST_SUITE_P(Table, Blend,
                         testing::Values(BlendCase{0xFFFFFFFF, 0xFF000000, 0, 0xFFFFFFFF},
                                         BlendCase{0xFFFFFFFF, 0xFF000000, 255, 0xFF000000},
                                         BlendCase{0xFFFFFFFF, 0xFF000000, 300, 0xFF000000},
                                         BlendCase{0xFFFFFFFF, 0xFF000000, 51, 0xFFCCCCCC},
                                         BlendCase{0xFF0000FF, 0xFFFF0000, 128, 0xFF80007F}));

}  // namespace
