// Calls only the tests make: objects read back and counted. They are built
// into the tvx_platform_internal library, never into the layer itself. Free
// of X headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include <tvxp/bmp.h>
#include <tvxp/gdi.h>

namespace tvxp::internal {

// The decoded image behind a live bitmap handle (row order, colour table and
// masks included), or nullptr.
DibImage* bitmap_image(HBITMAP h);

// With `data` null: the size needed. Else writes the region's rectangles
// (banded, y then x) and returns the size needed, or 0 when `size` is short.
uint32_t get_region_data(HRGN rgn, uint32_t size, RGNDATA* data);

// Objects not yet released, for leak checks; the stock objects are counted
// from the start.
size_t live_bitmaps();
size_t live_surfaces();
size_t live_palettes();
size_t live_regions();
size_t live_global_blocks();

}  // namespace tvxp::internal
