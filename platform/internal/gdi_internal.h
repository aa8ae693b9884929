// Memory surfaces, palettes, regions and movable blocks, as the rest of the
// layer (and the tests) see them. Free of X headers.
#pragma once

#include <cstddef>

#include <tvxp/gdi.h>

namespace tvxp {

// Calls the toolkit does without: what the tests read objects back with.
// With `data` null: the size needed. Else writes the region's rectangles
// (banded, y then x) and returns the size needed, or 0 when `size` is short.
uint32_t get_region_data(HRGN rgn, uint32_t size, RGNDATA* data);

}  // namespace tvxp

namespace tvxp::internal {

// A window's shape is released with the window, and put on again when its X
// window is re-created.
void forget_window_shape(HWND wnd);
void reapply_window_shape(HWND wnd);

// Objects not yet released, for leak checks.
size_t live_surfaces();
size_t live_palettes();
size_t live_regions();
size_t live_global_blocks();

}  // namespace tvxp::internal
