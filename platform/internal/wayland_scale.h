// Wayland's logical pixels and the program's pixels on a scaled output: the
// program draws and reads the pointer in buffer pixels, the compositor
// places surfaces and reports the pointer in logical ones. Needs no display.
#pragma once

#include <cstdint>

namespace tvxp::internal::wl {

// A surface coordinate (24.8 fixed point, logical pixels) in the program's
// pixels at buffer scale `scale`: rounded down, so that a pointer a fraction
// of a pixel left of or above the surface (a drag leaving it) is outside it
// (-1), not on its edge.
inline int to_program_pixels(int32_t fixed, int scale) {
  const int64_t v = static_cast<int64_t>(fixed) * scale;
  return static_cast<int>(v >= 0 ? v / 256 : -((-v + 255) / 256));
}

// A place in the program's pixels as logical pixels (rounded down).
inline int to_logical(int program_pixels, int scale) {
  return program_pixels >= 0 ? program_pixels / scale : -((-program_pixels + scale - 1) / scale);
}

// The buffer scale a child window of a surface at `parent_scale` takes: its
// buffer must be a whole number of logical pixels, else it goes unscaled.
inline int child_scale(int parent_scale, int width, int height) {
  return (width % parent_scale != 0 || height % parent_scale != 0) ? 1 : parent_scale;
}

}  // namespace tvxp::internal::wl
