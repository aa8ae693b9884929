// Bitmaps from BMP files: the decoded image kept as it is, so that callers can
// read and change its pixels in place.
#include <tvxp/bitmap.h>

#include <tvxp/file.h>

#include <cstring>
#include <vector>

#include "bmp_decode.h"
#include "objects.h"

namespace tvxp {

using namespace internal;

// Reads the whole file and hands it to load_image_from_memory, so a non-zero cx or cy still gives
// 0 there. Anything but a bitmap loaded from a readable regular file also gives 0.
HBITMAP load_image(const char* name, UINT type, int cx, int cy, UINT flags) {
  std::vector<uint8_t> bytes;
  if (!name || type != IMAGE_BITMAP || !(flags & LR_LOADFROMFILE) || !read_regular_file(name, &bytes)) return 0;
  return load_image_from_memory(bytes.data(), bytes.size(), type, cx, cy, flags);
}

// Only an unscaled bitmap is accepted. If the object table gives no handle, the decoded pixel
// block is released here so that it does not leak.
HBITMAP load_image_from_memory(const uint8_t* bytes, size_t size, UINT type, int cx, int cy, UINT) {
  DibImage image{};
  if (type != IMAGE_BITMAP || cx != 0 || cy != 0 || !decode_bmp(bytes, size, &image, nullptr)) return 0;
  const HBITMAP h = g_objects.add<BitmapRecord>(image);
  if (!h) free_dib(&image);
  return h;
}

// A null out asks for the needed size. bmBits points into the record's own pixels, so writes
// through it change the bitmap. bmHeight is always positive, and the row order (top_down) is not
// reported.
int get_object(HGDIOBJ obj, int size, void* out) {
  const BitmapRecord* rec = g_objects.get<BitmapRecord>(obj);
  if (!rec) return 0;
  const DibImage* image = &rec->image;
  if (!out) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = image->width;
  bm.bmHeight = image->height;
  bm.bmWidthBytes = static_cast<int32_t>(image->stride);
  bm.bmPlanes = 1;
  bm.bmBitsPixel = image->bits;
  bm.bmBits = image->pixels;
  std::memcpy(out, &bm, sizeof bm);
  return static_cast<int>(sizeof bm);
}

}  // namespace tvxp
