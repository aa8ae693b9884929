// Regions as pixman's 32-bit regions: unions, copies and point tests come
// from a well-kept implementation rather than region algebra of our own.
// Coordinates are clamped to -2^30..2^30, where every extent and every sum of
// two coordinates still fits the 32 bits pixman computes in.
#include <tvxp/gdi.h>

#include <pixman.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "objects.h"

namespace tvxp {

using namespace internal;

namespace {

constexpr int32_t COORD_LIMIT = 1 << 30;

RegionRecord* record(HRGN h) { return g_objects.get<RegionRecord>(h); }

int32_t clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -COORD_LIMIT, COORD_LIMIT)); }

// A region made from boxes that may overlap and come in any order.
HRGN add_region(const pixman_box32_t* boxes, int count) {
  const HRGN h = g_objects.add<RegionRecord>();
  RegionRecord* rec = record(h);
  if (!rec || count == 0) return h;
  pixman_region32_fini(&rec->region);
  if (pixman_region32_init_rects(&rec->region, boxes, count)) return h;
  g_objects.release<RegionRecord>(h);
  return 0;
}

int region_type(const pixman_region32_t* r) {
  const int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(r));
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

HRGN ext_create_region(const void* transform, uint32_t size, const RGNDATA* data) {
  if (transform || !data || size < sizeof(RGNDATAHEADER)) return 0;
  RGNDATAHEADER hdr;
  std::memcpy(&hdr, data, sizeof hdr);
  if (hdr.dwSize != sizeof(RGNDATAHEADER) || hdr.iType != RDH_RECTANGLES) return 0;
  if (uint64_t{sizeof(RGNDATAHEADER)} + uint64_t{hdr.nCount} * sizeof(RECT) > size) return 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(data) + sizeof(RGNDATAHEADER);
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(hdr.nCount);
  for (uint32_t i = 0; i < hdr.nCount; ++i) {
    RECT r;
    std::memcpy(&r, p + size_t{i} * sizeof(RECT), sizeof r);
    const int32_t x1 = clamp(r.left), y1 = clamp(r.top), x2 = clamp(r.right), y2 = clamp(r.bottom);
    if (x1 >= x2 || y1 >= y2) continue;
    boxes.push_back({x1, y1, x2, y2});
  }
  return add_region(boxes.data(), static_cast<int>(boxes.size()));
}

HRGN create_rect_rgn(int left, int top, int right, int bottom) {
  int32_t x1 = clamp(left), y1 = clamp(top), x2 = clamp(right), y2 = clamp(bottom);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return add_region(nullptr, 0);
  const pixman_box32_t box = {x1, y1, x2, y2};
  return add_region(&box, 1);
}

int combine_rgn(HRGN dst, HRGN a, HRGN b, int mode) {
  RegionRecord* d = record(dst);
  RegionRecord* ra = record(a);
  RegionRecord* rb = mode == RGN_COPY ? ra : record(b);
  if (!d || !ra || !rb || (mode != RGN_OR && mode != RGN_COPY)) return RGN_ERROR;
  pixman_region32_t result;
  pixman_region32_init(&result);
  const bool ok = mode == RGN_OR ? pixman_region32_union(&result, &ra->region, &rb->region)
                                 : pixman_region32_copy(&result, &ra->region);
  if (!ok) {
    pixman_region32_fini(&result);
    return RGN_ERROR;
  }
  // The result went to a region of its own, so dst may be a or b.
  pixman_region32_fini(&d->region);
  d->region = result;
  return region_type(&d->region);
}

bool pt_in_region(HRGN rgn, int x, int y) {
  RegionRecord* rec = record(rgn);
  return rec && pixman_region32_contains_point(&rec->region, x, y, nullptr);
}

}  // namespace tvxp
