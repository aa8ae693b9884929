// Objects read back and counted for the tests, from the layer's table.
#include "readback.h"

#include <cstring>

#include "objects.h"

namespace tvxp::internal {

// Null when the handle is not a live bitmap; otherwise a pointer into the object table's own
// record rather than a copy.
DibImage* bitmap_image(HBITMAP h) {
  BitmapRecord* rec = g_objects.get<BitmapRecord>(h);
  return rec ? &rec->image : nullptr;
}

// Works in two calls: with null data it returns the byte count needed, and with a buffer it fills
// the header and then the rectangles and returns that count again. It returns 0 for an unknown
// handle, for a buffer smaller than needed, or when the count would not fit in 32 bits.
uint32_t get_region_data(HRGN rgn, uint32_t size, RGNDATA* data) {
  RegionRecord* rec = g_objects.get<RegionRecord>(rgn);
  if (!rec) return 0;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(&rec->region, &n);
  const uint64_t needed = sizeof(RGNDATAHEADER) + uint64_t(n) * sizeof(RECT);
  if (needed > UINT32_MAX) return 0;
  if (!data) return static_cast<uint32_t>(needed);
  if (size < needed) return 0;
  RGNDATAHEADER hdr{};
  hdr.dwSize = sizeof(RGNDATAHEADER);
  hdr.iType = RDH_RECTANGLES;
  hdr.nCount = static_cast<uint32_t>(n);
  hdr.nRgnSize = static_cast<uint32_t>(n * sizeof(RECT));
  // An empty region keeps rcBound all zero from the value-initialised header.
  if (n > 0) {
    const pixman_box32_t* e = pixman_region32_extents(&rec->region);
    hdr.rcBound = {e->x1, e->y1, e->x2, e->y2};
  }
  // Bytes are copied rather than stored through typed pointers, so the caller's buffer needs no
  // particular alignment.
  std::memcpy(data, &hdr, sizeof hdr);
  uint8_t* p = reinterpret_cast<uint8_t*>(data) + sizeof hdr;
  for (int i = 0; i < n; ++i) {
    const RECT r = {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
    std::memcpy(p + size_t(i) * sizeof r, &r, sizeof r);
  }
  return static_cast<uint32_t>(needed);
}

// Counts of records still alive, per object kind, for the tests to check.
size_t live_bitmaps() { return g_objects.live<BitmapRecord>(); }
size_t live_surfaces() { return g_objects.live<SurfaceRecord>(); }
size_t live_palettes() { return g_objects.live<PaletteRecord>(); }
size_t live_regions() { return g_objects.live<RegionRecord>(); }
size_t live_global_blocks() { return g_objects.live<BlockRecord>(); }

}  // namespace tvxp::internal
