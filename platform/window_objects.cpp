// Brushes, cursors and icons, and the device contexts of windows.
#include <tvxp/gl.h>
#include <tvxp/window.h>

#include <X11/cursorfont.h>

#include <vector>

#include "cursor_shapes.h"
#include "failure.h"
#include "window_internal.h"
#include "window_queries.h"

namespace tvxp {
namespace internal {
namespace {

// Brushes are never released: one of each colour serves every caller.
HBRUSH add_brush(bool null_brush, uint32_t rgb) {
  static std::vector<HBRUSH> made;
  for (HBRUSH h : made)
    if (brush(h)->null_brush == null_brush && brush(h)->rgb == rgb) return h;
  const HBRUSH h = g_objects.add<BrushRecord>(null_brush, rgb);
  if (h) made.push_back(h);
  return h;
}

// The application icon: a small window with a blue caption, drawn here
// since there is no system icon to borrow.
std::vector<unsigned long> application_icon() {
  const int n = 32;
  std::vector<unsigned long> v;
  v.push_back(n);
  v.push_back(n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      unsigned long argb = 0;
      bool inside = x >= 2 && x < 30 && y >= 4 && y < 28;
      bool edge = inside && (x == 2 || x == 29 || y == 4 || y == 27);
      if (edge)
        argb = 0xFF202020;
      else if (inside && y < 10)
        argb = 0xFF2050C0;
      else if (inside)
        argb = 0xFFF4F4F4;
      v.push_back(argb);
    }
  return v;
}

}  // namespace
}  // namespace internal

using namespace internal;

HCURSOR load_system_cursor(int id) {
  int shape = x11::cursor_font_shape(id);
  if (shape < 0) return fail("%d names no system cursor", id);
  Display* dpy = x11::display_or_fail();
  if (!dpy) return 0;
  CursorRecord rec;
  x11::trap_begin();
  rec.xcursor = XCreateFontCursor(dpy, static_cast<unsigned int>(shape));
  if (x11::trap_end() != 0 || !rec.xcursor) return fail("the X server has no cursor for system cursor %d", id);
  return g_objects.add<CursorRecord>(std::move(rec));
}

HICON load_system_icon(int id) {
  if (id != IDI_APPLICATION) return fail("%d names no system icon", id);
  CursorRecord rec;
  rec.width = rec.height = 32;
  rec.net_wm_icon = application_icon();
  return g_objects.add<CursorRecord>(std::move(rec));
}

HBRUSH get_sys_color_brush(int index) {
  // The colours of the classic 3-D look.
  switch (index) {
    case COLOR_BTNFACE:
      return add_brush(false, 0xF0F0F0);
    case COLOR_WINDOW:
      return add_brush(false, 0xFFFFFF);
    case COLOR_WINDOWTEXT:
      return add_brush(false, 0x000000);
    default:
      return add_brush(false, 0xC0C0C0);
  }
}

HGDIOBJ get_stock_object(int index) {
  switch (index) {
    case WHITE_BRUSH:
      return add_brush(false, 0xFFFFFF);
    case BLACK_BRUSH:
      return add_brush(false, 0x000000);
    case NULL_BRUSH:
      return add_brush(true, 0);
    default:
      return 0;
  }
}

HDC get_dc(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec) return fail("window %u does not exist", wnd);
  if (!rec->dc || !dc(rec->dc)) rec->dc = new_window_dc(wnd);
  return rec->dc;
}

int release_dc(HWND wnd, HDC h) {
  const DcRecord* d = dc(h);
  return (d && d->wnd == wnd) ? 1 : 0;
}

HWND internal::window_from_dc(HDC h) {
  DcRecord* d = dc(h);
  return d ? d->wnd : 0;
}

}  // namespace tvxp
