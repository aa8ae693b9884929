// Brushes, cursors and icons, and the device contexts of windows.
#include <tvxp/gl.h>
#include <tvxp/window.h>

#include <X11/cursorfont.h>

#include <vector>

#include "cursor_shapes.h"
#include "failure.h"
#include "window_internal.h"
#include "window_queries.h"
#include "window_system.h"

namespace tvxp {
namespace internal {
namespace {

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
  if (on_wayland()) {
    // Drawn from the cursor theme when the pointer enters a window.
    CursorRecord rec;
    rec.system_id = id;
    return g_objects.add<CursorRecord>(std::move(rec));
  }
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

// One brush of each kind serves every caller; brushes are never released.
HBRUSH get_sys_color_brush(int index) {
  static const HBRUSH face = g_objects.add<BrushRecord>(false, 0xF0F0F0u);
  return index == COLOR_BTNFACE ? face : 0;
}

HGDIOBJ get_stock_object(int index) {
  static const HBRUSH none = g_objects.add<BrushRecord>(true, 0u);
  return index == NULL_BRUSH ? none : 0;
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
