// Shapes painted into a pixel buffer, clipped to it. Coordinates may be any
// int: sums and products are taken in 64 bits or in doubles, and every loop
// runs over the part of the shape inside the buffer only.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tvxp::internal {
namespace {

// Shapes take the pixels whose centres they hold. A pixel's centre is taken
// at its coordinates nudged right and down by a sliver, so that one on a
// shape's left or top boundary is inside and one on its right or bottom
// boundary outside: shapes that meet share no pixel, and the icons come out
// as the X box draws them.
constexpr double CENTRE = 1.0 / 1024;

bool usable(const Canvas& c) { return c.pixels && c.width > 0 && c.height > 0 && c.stride >= c.width; }

uint32_t* at(Canvas& c, int x, int y) {
  return c.pixels + static_cast<ptrdiff_t>(y) * c.stride + x;
}

void put(Canvas& c, int x, int y, uint32_t argb) {
  if (x >= 0 && y >= 0 && x < c.width && y < c.height) *at(c, x, y) = argb;
}

// The span [lo, hi) of whole pixels in [0, limit) whose centres lie in the
// real interval [a, b]; empty when lo >= hi.
struct Span {
  int lo, hi;
};

Span centres_within(double a, double b, int limit) {
  double lo = std::ceil(a - CENTRE), hi = std::floor(b - CENTRE) + 1;
  lo = std::clamp(lo, 0.0, static_cast<double>(limit));
  hi = std::clamp(hi, 0.0, static_cast<double>(limit));
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

// Paints every pixel of the buffer within [x0, x1] x [y0, y1] (reals) whose
// centre `inside` accepts.
template <class Inside>
void paint_where(Canvas& c, double x0, double y0, double x1, double y1, uint32_t argb, Inside inside) {
  Span xs = centres_within(x0, x1, c.width), ys = centres_within(y0, y1, c.height);
  for (int y = ys.lo; y < ys.hi; ++y)
    for (int x = xs.lo; x < xs.hi; ++x)
      if (inside(x + CENTRE, y + CENTRE)) *at(c, x, y) = argb;
}

double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct Vec {
  double x, y;
};

// Whether `p` is inside or on the convex polygon `v`, in either winding.
bool in_convex(const Vec* v, size_t n, Vec p) {
  bool below = false, above = false;
  for (size_t i = 0; i < n; ++i) {
    const Vec& a = v[i];
    const Vec& b = v[(i + 1) % n];
    double side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    below |= side < 0;
    above |= side > 0;
  }
  return !(below && above);
}

}  // namespace

uint32_t pixel_at(const Canvas& c, int x, int y) {
  if (!usable(c) || x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
  return c.pixels[static_cast<ptrdiff_t>(y) * c.stride + x];
}

void blend_pixel(Canvas& c, int x, int y, uint32_t argb, unsigned coverage) {
  if (!usable(c) || x < 0 || y < 0 || x >= c.width || y >= c.height || coverage == 0) return;
  uint32_t* p = at(c, x, y);
  if (coverage >= 255) {
    *p = argb;
    return;
  }
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t src = (argb >> shift) & 0xFF, dst = (*p >> shift) & 0xFF;
    out |= ((src * coverage + dst * (255 - coverage) + 127) / 255) << shift;
  }
  *p = out;
}

void fill_rect(Canvas& c, const Rect& r, uint32_t argb) {
  if (!usable(c)) return;
  int64_t x0 = std::max<int64_t>(r.x, 0), x1 = std::min<int64_t>(int64_t{r.x} + r.w, c.width);
  int64_t y0 = std::max<int64_t>(r.y, 0), y1 = std::min<int64_t>(int64_t{r.y} + r.h, c.height);
  if (x0 >= x1) return;
  for (int64_t y = y0; y < y1; ++y)
    std::fill(at(c, static_cast<int>(x0), static_cast<int>(y)), at(c, static_cast<int>(x1), static_cast<int>(y)),
              argb);
}

void draw_line(Canvas& c, int x0, int y0, int x1, int y1, uint32_t argb) {
  if (!usable(c)) return;
  // Steps along the longer axis over the part of it inside the buffer; the
  // other coordinate is the line's, rounded, so a clipped line keeps the
  // pixels it has unclipped.
  int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  bool steep = std::llabs(dy) > std::llabs(dx);
  int64_t a0 = steep ? y0 : x0, a1 = steep ? y1 : x1;
  int64_t b0 = steep ? x0 : y0, b1 = steep ? x1 : y1;
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  int64_t limit = steep ? c.height : c.width;
  int64_t other = steep ? c.width : c.height;
  int64_t from = std::max<int64_t>(a0, 0), to = std::min<int64_t>(a1, limit - 1);
  double slope = a1 == a0 ? 0.0 : static_cast<double>(b1 - b0) / static_cast<double>(a1 - a0);
  for (int64_t a = from; a <= to; ++a) {
    double b = std::floor(static_cast<double>(b0) + slope * static_cast<double>(a - a0) + 0.5);
    if (b < 0 || b >= static_cast<double>(other)) continue;
    int bi = static_cast<int>(b), ai = static_cast<int>(a);
    if (steep)
      put(c, bi, ai, argb);
    else
      put(c, ai, bi, argb);
  }
}

void frame_rect(Canvas& c, const Rect& r, uint32_t argb) {
  if (r.w <= 0 || r.h <= 0) return;
  int64_t right = int64_t{r.x} + r.w - 1, bottom = int64_t{r.y} + r.h - 1;
  fill_rect(c, {r.x, r.y, r.w, 1}, argb);
  fill_rect(c, {r.x, r.y, 1, r.h}, argb);
  // Beyond the int range the far sides are outside the buffer anyway.
  if (bottom <= INT32_MAX) fill_rect(c, {r.x, static_cast<int>(bottom), r.w, 1}, argb);
  if (right <= INT32_MAX) fill_rect(c, {static_cast<int>(right), r.y, 1, r.h}, argb);
}

void dotted_rect(Canvas& c, const Rect& r, uint32_t argb) {
  if (!usable(c) || r.w <= 0 || r.h <= 0) return;
  int64_t right = int64_t{r.x} + r.w - 1, bottom = int64_t{r.y} + r.h - 1;
  // The top and bottom rows are dotted from their left ends, the sides
  // between them from their top ends, each starting with a dot: the X box's
  // focus rectangle.
  auto row = [&](int64_t y) {
    if (y < 0 || y >= c.height) return;
    int64_t from = std::max<int64_t>(r.x, 0), to = std::min<int64_t>(right, c.width - 1);
    for (int64_t x = from + (from - r.x) % 2; x <= to; x += 2) *at(c, static_cast<int>(x), static_cast<int>(y)) = argb;
  };
  auto side = [&](int64_t x) {
    if (x < 0 || x >= c.width) return;
    int64_t top = int64_t{r.y} + 1, from = std::max<int64_t>(top, 0), to = std::min<int64_t>(bottom - 1, c.height - 1);
    for (int64_t y = from + (from - top) % 2; y <= to; y += 2) *at(c, static_cast<int>(x), static_cast<int>(y)) = argb;
  };
  row(r.y);
  if (bottom != r.y) row(bottom);
  side(r.x);
  if (right != r.x) side(right);
}

void fill_ellipse(Canvas& c, const Rect& r, uint32_t argb) {
  if (!usable(c) || r.w <= 0 || r.h <= 0) return;
  double rx = r.w / 2.0, ry = r.h / 2.0;
  double cx = r.x + rx, cy = r.y + ry;
  paint_where(c, r.x, r.y, cx + rx, cy + ry, argb, [&](double px, double py) {
    double u = (px - cx) / rx, v = (py - cy) / ry;
    return u * u + v * v < 1.0;
  });
}

void wide_line(Canvas& c, int x0, int y0, int x1, int y1, int width, uint32_t argb) {
  if (!usable(c) || width <= 0) return;
  double half = width / 2.0;
  paint_where(c, std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half,
              std::max(y0, y1) + half, argb, [&](double px, double py) {
                return distance_to_segment(px, py, x0, y0, x1, y1) <= half;
              });
}

void wide_arc(Canvas& c, const Rect& r, double start, double sweep, int width, uint32_t argb) {
  if (!usable(c) || r.w <= 0 || r.h <= 0 || width <= 0 || !std::isfinite(start) || !std::isfinite(sweep)) return;
  const double deg = std::numbers::pi / 180.0;
  double rx = r.w / 2.0, ry = r.h / 2.0, half = width / 2.0;
  double cx = r.x + rx, cy = r.y + ry;
  double span = std::min(std::fabs(sweep), 360.0);
  double first = std::fmod(sweep < 0 ? start - span : start, 360.0);  // counter-clockwise from here
  if (first < 0) first += 360.0;
  auto point = [&](double angle, double* x, double* y) {
    *x = cx + rx * std::cos(angle * deg);
    *y = cy - ry * std::sin(angle * deg);
  };
  double ax, ay, bx, by;
  point(first, &ax, &ay);
  point(first + span, &bx, &by);
  paint_where(c, r.x - half, r.y - half, cx + rx + half, cy + ry + half, argb, [&](double px, double py) {
    // The nearest point of the ellipse is taken on the ray from its centre,
    // which is close enough for the near-circles the layer draws.
    double angle = std::atan2(-(py - cy) / ry, (px - cx) / rx) / deg;
    double along = std::fmod(angle - first + 720.0, 360.0);
    if (along <= span) {
      double ex, ey;
      point(angle, &ex, &ey);
      if (std::hypot(px - ex, py - ey) <= half) return true;
    }
    return std::hypot(px - ax, py - ay) <= half || std::hypot(px - bx, py - by) <= half;
  });
}

void frame_polygon(Canvas& c, const Point* points, size_t n, uint32_t argb) {
  if (!usable(c) || !points || n < 2) return;
  const double half = 0.5;
  // Each edge is a band one pixel wide with square ends at its points.
  for (size_t i = 0; i < n; ++i) {
    Vec a{static_cast<double>(points[i].x), static_cast<double>(points[i].y)};
    Vec b{static_cast<double>(points[(i + 1) % n].x), static_cast<double>(points[(i + 1) % n].y)};
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) continue;
    double nx = -dy / len * half, ny = dx / len * half;
    const Vec band[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    paint_where(c, std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
                std::max(a.y, b.y) + half, argb, [&](double px, double py) { return in_convex(band, 4, {px, py}); });
  }
  // The outer gap at each corner is closed flat, which is also what the X
  // box's outline of one pixel shows.
  for (size_t i = 0; i < n; ++i) {
    const Point& p = points[(i + n - 1) % n];
    const Point& v = points[i];
    const Point& q = points[(i + 1) % n];
    double d1x = static_cast<double>(v.x) - p.x, d1y = static_cast<double>(v.y) - p.y;
    double d2x = static_cast<double>(q.x) - v.x, d2y = static_cast<double>(q.y) - v.y;
    double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
    if (l1 == 0 || l2 == 0) continue;
    double side = d1x * d2y - d1y * d2x > 0 ? 1 : -1;  // the outside of the turn
    Vec corner{static_cast<double>(v.x), static_cast<double>(v.y)};
    const Vec join[3] = {corner,
                         {corner.x + side * d1y / l1 * half, corner.y - side * d1x / l1 * half},
                         {corner.x + side * d2y / l2 * half, corner.y - side * d2x / l2 * half}};
    paint_where(c, corner.x - half, corner.y - half, corner.x + half, corner.y + half, argb,
                [&](double px, double py) { return in_convex(join, 3, {px, py}); });
  }
}

void fill_polygon(Canvas& c, const Point* points, size_t n, uint32_t argb) {
  if (!usable(c) || !points || n < 3) return;
  int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (size_t i = 0; i < n; ++i) {
    top = std::min<int64_t>(top, points[i].y);
    bottom = std::max<int64_t>(bottom, points[i].y);
  }
  Span rows = centres_within(static_cast<double>(top), static_cast<double>(bottom), c.height);
  std::vector<double> crossings;
  for (int y = rows.lo; y < rows.hi; ++y) {
    double sy = y + CENTRE;
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % n];
      // Half-open in y, so a vertex shared by two edges counts once.
      if ((a.y <= sy) != (b.y <= sy))
        crossings.push_back(a.x + (sy - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // A centre on the left edge is inside, one on the right edge outside, so
    // polygons sharing an edge paint it once.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      double lo = std::clamp(std::ceil(crossings[i] - CENTRE), 0.0, static_cast<double>(c.width));
      double hi = std::clamp(std::ceil(crossings[i + 1] - CENTRE), 0.0, static_cast<double>(c.width));
      for (int x = static_cast<int>(lo); x < static_cast<int>(hi); ++x) *at(c, x, y) = argb;
    }
  }
}

}  // namespace tvxp::internal
