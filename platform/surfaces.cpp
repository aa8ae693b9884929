// Memory surfaces, the bitmaps and palettes selected into them, sections and
// block copies. Pixels of any depth are read as 0x00RRGGBB, and written into
// 32-bit bitmaps or, with XPutImage, into a window in its own visual.
#include <tvxp/gdi.h>
#include <tvxp/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "objects.h"
#include "pixel_channels.h"
#include "wayland.h"
#include "window_internal.h"
#include "window_queries.h"

namespace tvxp {

using namespace internal;

namespace {

// 0x00RRGGBB as a pixel under the image's red, green and blue masks.
uint32_t masked_pixel(const DibImage& im, uint32_t rgb) {
  // Used only by bit_blt to store a pixel into a 32-bit destination under that bitmap's channel
  // masks.
  return static_cast<uint32_t>(channel_from_8(rgb >> 16, im.masks[0]) | channel_from_8(rgb >> 8, im.masks[1]) |
                               channel_from_8(rgb, im.masks[2]));
}

// Row `y` counted from the top of the picture, whatever the row order.
const uint8_t* row_from_top(const DibImage& im, int y) {
  // Bottom-up images store the last picture row first: with height 10, y = 0 maps to stored row 9.
  const int r = im.top_down ? y : im.height - 1 - y;
  return im.pixels + static_cast<size_t>(r) * im.stride;
}
uint8_t* row_from_top(DibImage& im, int y) {
  const int r = im.top_down ? y : im.height - 1 - y;
  return im.pixels + static_cast<size_t>(r) * im.stride;
}

uint32_t table_colour(const DibImage& im, uint32_t index) {
  // An index past the colour table reads as black, and the table entry's top byte is dropped.
  return index < im.color_count ? (im.colors[index] & 0xFFFFFFu) : 0;
}

// 0x00RRGGBB of pixel x of a row.
uint32_t read_pixel(const DibImage& im, const uint8_t* row, int x) {
  switch (im.bits) {
    case 1:
      // The most significant bit is the leftmost pixel: x = 9 reads byte 1, shifted right by 6.
      return table_colour(im, (row[x >> 3] >> (7 - (x & 7))) & 1u);
    case 4:
      // The high nibble comes first: x = 3 reads the low nibble of byte 1.
      return table_colour(im, (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4));
    case 8:
      return table_colour(im, row[x]);
    case 16: {
      // Two little-endian bytes, with each channel taken out through the image's masks.
      const uint32_t v = uint32_t{row[2 * x]} | uint32_t{row[2 * x + 1]} << 8;
      return channel_to_8(v, im.masks[0]) << 16 | channel_to_8(v, im.masks[1]) << 8 | channel_to_8(v, im.masks[2]);
    }
    case 24: {
      const uint8_t* p = row + 3 * x;
      // Stored as blue, green, red.
      return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
    case 32: {
      uint32_t v;
      // A memcpy avoids an unaligned 32-bit load from the row.
      std::memcpy(&v, row + 4 * x, 4);
      return channel_to_8(v, im.masks[0]) << 16 | channel_to_8(v, im.masks[1]) << 8 | channel_to_8(v, im.masks[2]);
    }
    default:
      return 0;
  }
}

// Clips a copy of width x height from (sx, sy) of a w_src x h_src source to
// (dx, dy) of a w_dst x h_dst destination. False when nothing is left.
bool clip_copy(int* dx, int* dy, int* width, int* height, int* sx, int* sy, int w_src, int h_src, int w_dst,
               int h_dst) {
  // Works on long copies and writes back only when something is left to copy.
  long x0 = *dx, y0 = *dy, s0 = *sx, t0 = *sy, w = *width, h = *height;
  // A negative source start moves the destination right by the same amount and shortens the copy,
  // and a negative destination start does the same to the source. For example, d = -5, s = 0, n =
  // 20 gives s = 5, n = 15, d = 0.
  auto cut = [](long& d, long& s, long& n, long d_size, long s_size) {
    if (s < 0) {
      d -= s;
      n += s;
      s = 0;
    }
    if (d < 0) {
      s -= d;
      n += d;
      d = 0;
    }
    // The length is then cut to what remains in both source and destination.
    n = std::min(n, s_size - s);
    n = std::min(n, d_size - d);
  };
  cut(x0, s0, w, w_dst, w_src);
  cut(y0, t0, h, h_dst, h_src);
  if (w <= 0 || h <= 0) return false;
  *dx = int(x0), *dy = int(y0), *sx = int(s0), *sy = int(t0), *width = int(w), *height = int(h);
  return true;
}

bool blit_to_window(HWND wnd, int x, int y, int width, int height, const DibImage& src, int sx, int sy) {
  WindowRecord* rec = window(wnd);
  if (!rec) return false;
  if (rec->wl) {
    // A copy clipped away entirely counts as success.
    if (!clip_copy(&x, &y, &width, &height, &sx, &sy, src.width, src.height, rec->width, rec->height)) return true;
    uint32_t* picture = wl::window_pixels(wnd);
    if (!picture) return false;
    for (int j = 0; j < height; ++j) {
      const uint8_t* row = row_from_top(src, sy + j);
      uint32_t* out = picture + static_cast<size_t>(y + j) * static_cast<size_t>(rec->width) + x;
      // Window pixels are made fully opaque.
      for (int i = 0; i < width; ++i) out[i] = 0xFF000000u | read_pixel(src, row, sx + i);
    }
    wl::present_pixels(wnd);
    return true;
  }
  Display* dpy = x11::display();
  if (!dpy) return false;
  if (!clip_copy(&x, &y, &width, &height, &sx, &sy, src.width, src.height, rec->width, rec->height)) return true;
  // Falls back to the screen's default visual and depth when the record has none.
  Visual* visual = rec->visual ? rec->visual : DefaultVisual(dpy, x11::screen());
  const int depth = rec->depth ? rec->depth : DefaultDepth(dpy, x11::screen());
  // Every exit from here calls trap_end, so X errors raised in between end up in the return value.
  x11::trap_begin();
  XImage* image = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image) {
    x11::trap_end();
    return false;
  }
  // XCreateImage was given no data, so the buffer is allocated here; XDestroyImage frees it along
  // with the image.
  image->data = static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * height));
  if (!image->data) {
    XDestroyImage(image);
    x11::trap_end();
    return false;
  }
  // Colours repeat in runs; pixel_for may ask the server on colormapped visuals.
  uint32_t last_rgb = 0xFFFFFFFFu;
  unsigned long last_pixel = 0;
  for (int j = 0; j < height; ++j) {
    const uint8_t* row = row_from_top(src, sy + j);
    for (int i = 0; i < width; ++i) {
      const uint32_t rgb = read_pixel(src, row, sx + i);
      if (rgb != last_rgb) {
        last_rgb = rgb;
        last_pixel = pixel_for(*rec, rgb);
      }
      XPutPixel(image, i, j, last_pixel);
    }
  }
  GC gc = XCreateGC(dpy, rec->xwin, 0, nullptr);
  XPutImage(dpy, rec->xwin, gc, image, 0, 0, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFreeGC(dpy, gc);
  XDestroyImage(image);
  XFlush(dpy);
  return x11::trap_end() == 0;
}

// The image behind a bitmap handle, or nullptr.
DibImage* image_of(HBITMAP h) {
  BitmapRecord* rec = g_objects.get<BitmapRecord>(h);
  return rec ? &rec->image : nullptr;
}

// The palette a surface holds: one released while selected leaves the stock
// palette.
HPALETTE palette_of(const SurfaceRecord& s) {
  return g_objects.get<PaletteRecord>(s.palette) ? s.palette : STOCK_PALETTE;
}

}  // namespace

HDC create_compatible_dc(HDC reference) {
  // Every surface is device-independent here, so any reference (or none) serves.
  (void)reference;
  // A new surface starts with the stock bitmap and palette selected.
  return g_objects.add<SurfaceRecord>(STOCK_BITMAP, STOCK_PALETTE);
}

bool delete_dc(HDC h) { return g_objects.release<SurfaceRecord>(h); }

HGDIOBJ select_object(HDC h, HGDIOBJ obj) {
  SurfaceRecord* rec = g_objects.get<SurfaceRecord>(h);
  // Only bitmaps can be selected; the return value is the previously selected bitmap, or 0 on
  // failure.
  if (!rec || !image_of(obj)) return 0;
  return std::exchange(rec->bitmap, obj);
}

HGDIOBJ get_current_object(HDC h, UINT type) {
  const SurfaceRecord* rec = g_objects.get<SurfaceRecord>(h);
  if (!rec) return 0;
  return type == OBJ_BITMAP ? rec->bitmap : type == OBJ_PAL ? palette_of(*rec) : 0;
}

HBITMAP create_dib_section(HDC h, const BITMAPINFO* info, UINT usage, void** bits, void* section, uint32_t offset) {
  (void)h;
  (void)offset;
  if (bits) *bits = nullptr;
  // Only plain colour tables without a file-mapping section are accepted; offset is ignored.
  if (!info || usage != DIB_RGB_COLORS || section) return 0;
  const BITMAPINFOHEADER& hdr = info->bmiHeader;
  // Only 32-bit uncompressed images are accepted. A negative height means top-down, and INT32_MIN
  // is refused because its magnitude does not fit the int32 height.
  if (hdr.biSize < sizeof(BITMAPINFOHEADER) || hdr.biWidth <= 0 || hdr.biHeight == 0 ||
      hdr.biHeight == INT32_MIN || hdr.biPlanes != 1 || hdr.biBitCount != 32 || hdr.biCompression != BI_RGB)
    return 0;
  const uint64_t w = static_cast<uint64_t>(hdr.biWidth);
  const uint64_t rows = static_cast<uint64_t>(hdr.biHeight < 0 ? -int64_t{hdr.biHeight} : hdr.biHeight);
  // Both factors are below 2^31, so the product cannot overflow before it is compared with the
  // pixel limit.
  if (w * rows > MAX_IMAGE_PIXELS) return 0;
  DibImage image{};
  // calloc leaves a new section all zero, which is black.
  image.pixels = static_cast<uint8_t*>(std::calloc(w * rows, 4));
  if (!image.pixels) return 0;
  image.width = static_cast<int32_t>(w);
  image.height = static_cast<int32_t>(rows);
  image.top_down = hdr.biHeight < 0;
  image.bits = 32;
  image.stride = static_cast<uint32_t>(w * 4);
  image.masks[0] = 0x00FF0000;
  image.masks[1] = 0x0000FF00;
  image.masks[2] = 0x000000FF;
  const HBITMAP bm = g_objects.add<BitmapRecord>(image);
  // If the table cannot take the record, the pixels are freed so nothing leaks.
  if (!bm) {
    free_dib(&image);
    return 0;
  }
  if (bits) *bits = image.pixels;
  return bm;
}

bool bit_blt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, uint32_t rop) {
  const SurfaceRecord* from_rec = g_objects.get<SurfaceRecord>(src);
  // A bitmap deleted while selected leaves the surface with nothing to copy.
  const DibImage* from = from_rec ? image_of(from_rec->bitmap) : nullptr;
  // Only SRCCOPY is supported, and negative sizes are refused.
  if (rop != SRCCOPY || width < 0 || height < 0 || !from) return false;
  const SurfaceRecord* to_rec = g_objects.get<SurfaceRecord>(dst);
  // A destination that is not a memory surface is tried as a window's device context.
  if (!to_rec) {
    const HWND wnd = window_from_dc(dst);
    return wnd && blit_to_window(wnd, x, y, width, height, *from, src_x, src_y);
  }
  // Between surfaces, copies go into a 32-bit bitmap from another bitmap.
  DibImage* to = image_of(to_rec->bitmap);
  // Copying a bitmap onto itself is refused, so source and destination rows never overlap.
  if (!to || to->bits != 32 || to == from) return false;
  if (!clip_copy(&x, &y, &width, &height, &src_x, &src_y, from->width, from->height, to->width, to->height))
    return true;
  for (int j = 0; j < height; ++j) {
    const uint8_t* s = row_from_top(*from, src_y + j);
    uint8_t* d = row_from_top(*to, y + j) + size_t{4} * x;
    for (int i = 0; i < width; ++i) {
      // Every pixel passes through 0x00RRGGBB, which converts any source depth to the
      // destination's masks.
      const uint32_t v = masked_pixel(*to, read_pixel(*from, s, src_x + i));
      std::memcpy(d + size_t{4} * i, &v, 4);
    }
  }
  return true;
}

UINT get_dib_color_table(HDC h, UINT start, UINT count, RGBQUAD* out) {
  const SurfaceRecord* rec = g_objects.get<SurfaceRecord>(h);
  const DibImage* im = rec ? image_of(rec->bitmap) : nullptr;
  // Only images of 8 bits or fewer have a table, and a start past the table yields 0.
  if (!im || !out || im->bits > 8 || start >= im->color_count) return 0;
  // The count is cut to what remains: a 16-entry table with start 10 and count 10 copies 6.
  const UINT n = std::min(count, im->color_count - start);
  for (UINT i = 0; i < n; ++i) {
    const uint32_t c = im->colors[start + i];
    out[i].rgbRed = static_cast<uint8_t>(c >> 16);
    out[i].rgbGreen = static_cast<uint8_t>(c >> 8);
    out[i].rgbBlue = static_cast<uint8_t>(c);
    out[i].rgbReserved = 0;
  }
  return n;
}

// The device context is ignored; the palette always has 256 entries.
HPALETTE create_halftone_palette(HDC) { return g_objects.add<PaletteRecord>(uint16_t{256}); }

HPALETTE create_palette(const LOGPALETTE* palette) {
  // Only version 0x300 with at least one entry is accepted; only the entry count is kept.
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return 0;
  return g_objects.add<PaletteRecord>(palette->palNumEntries);
}

HPALETTE select_palette(HDC h, HPALETTE palette, bool force_background) {
  // Foreground and background differ only on a colormapped display.
  (void)force_background;
  SurfaceRecord* rec = g_objects.get<SurfaceRecord>(h);
  if (!rec || !g_objects.get<PaletteRecord>(palette)) return 0;
  // Returns the palette held before, which is the stock palette if that one had been released.
  const HPALETTE previous = palette_of(*rec);
  rec->palette = palette;
  return previous;
}

UINT realize_palette(HDC h) {
  const SurfaceRecord* rec = g_objects.get<SurfaceRecord>(h);
  // Returns the entry count of the palette the surface holds.
  return rec ? g_objects.get<PaletteRecord>(palette_of(*rec))->entries : 0;
}

}  // namespace tvxp
