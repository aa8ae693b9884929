// A canvas inside a larger buffer whose border must stay untouched, for the
// painting tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace paint_test {

inline constexpr uint32_t GUARD = 0x12345678;

struct GuardedCanvas {
  int width, height, margin;
  std::vector<uint32_t> buffer;

  GuardedCanvas(int w, int h, uint32_t fill, int m = 8)
      : width(w), height(h), margin(m),
        buffer(static_cast<size_t>(w + 2 * m) * static_cast<size_t>(h + 2 * m), GUARD) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) at(x, y) = fill;
  }

  int stride() const { return width + 2 * margin; }
  uint32_t& at(int x, int y) {
    return buffer[static_cast<size_t>(y + margin) * static_cast<size_t>(stride()) + static_cast<size_t>(x + margin)];
  }
  tvxp::internal::Canvas canvas() { return {&at(0, 0), width, height, stride()}; }

  // The border pixels that no longer hold GUARD.
  int guard_damage() {
    int damaged = 0;
    for (int y = -margin; y < height + margin; ++y)
      for (int x = -margin; x < width + margin; ++x)
        if ((x < 0 || y < 0 || x >= width || y >= height) && at(x, y) != GUARD) ++damaged;
    return damaged;
  }

  // The canvas as rows of `ink` where a pixel is `colour` and '.' elsewhere.
  std::vector<std::string> picture(uint32_t colour, char ink = '#') {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += at(x, y) == colour ? ink : '.';
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace paint_test
