// A 32-bit pixel buffer and the few shapes the layer paints into one where
// the window system draws nothing itself (a shared-memory buffer). Every
// procedure clips to the buffer: no argument makes it write outside. Needs no
// display.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvxp::internal {

// Pixels are 0xAARRGGBB words, which is ARGB8888 in memory on a
// little-endian machine; alpha 0xFF is opaque. Colours are stored as given.
// A canvas with no pixels, a size below 1 or a stride below its width takes
// nothing.
struct Canvas {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels from the start of one row to the next
};

// The pixels [x, x + w) x [y, y + h).
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Point {
  int x = 0, y = 0;
};

// An opaque colour from 0xRRGGBB.
constexpr uint32_t opaque(uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// The pixel at (x, y), 0 outside the buffer.
uint32_t pixel_at(const Canvas& c, int x, int y);

// Mixes `argb` into the pixel at (x, y) by `coverage` (0 keeps the pixel,
// 255 replaces it), every channel alike.
void blend_pixel(Canvas& c, int x, int y, uint32_t argb, unsigned coverage);

void fill_rect(Canvas& c, const Rect& r, uint32_t argb);

// A line one pixel wide, both end pixels included.
void draw_line(Canvas& c, int x0, int y0, int x1, int y1, uint32_t argb);

// The border of `r`: its outermost pixels on each side.
void frame_rect(Canvas& c, const Rect& r, uint32_t argb);

// The border of `r` every other pixel: the top and bottom rows from their
// left ends, the sides between them from their top ends, each starting with a
// dot. The focus rectangle.
void dotted_rect(Canvas& c, const Rect& r, uint32_t argb);

// The ellipse that fits `r`.
void fill_ellipse(Canvas& c, const Rect& r, uint32_t argb);

// A line `width` pixels wide with round ends.
void wide_line(Canvas& c, int x0, int y0, int x1, int y1, int width, uint32_t argb);

// Part of the outline of the ellipse that fits `r`, `width` pixels wide with
// round ends: from `start` degrees (counter-clockwise from three o'clock, as
// seen on the screen) over `sweep` degrees, clockwise when negative.
void wide_arc(Canvas& c, const Rect& r, double start, double sweep, int width, uint32_t argb);

// The outline of the closed polygon through `points`, one pixel wide and
// centred on its edges, with bevelled corners.
void frame_polygon(Canvas& c, const Point* points, size_t n, uint32_t argb);

// The polygon through `points`, closed, its inside by the even-odd rule.
void fill_polygon(Canvas& c, const Point* points, size_t n, uint32_t argb);

}  // namespace tvxp::internal
