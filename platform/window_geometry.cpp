// Where windows are and how large, what they are called, their named
// values, and the painting they are owed.
#include <tvxp/gdi.h>
#include <tvxp/window.h>

#include <X11/Xatom.h>

#include "window_queries.h"
#include "wayland.h"
#include "window_internal.h"
#include "window_system.h"

namespace tvxp {

using namespace internal;

bool move_window(HWND wnd, int x, int y, int width, int height, bool repaint) {
  WindowRecord* rec = window(wnd);
  // Sizes must be from 1 to 32767 pixels; a size of 0 or 40000 returns false and changes nothing.
  if (!rec || width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  if (rec->wl) {
    // A top-level window stays where the compositor put it.
    if (rec->parent) {
      rec->x = x;
      rec->y = y;
    }
    // The size is compared before the record is overwritten, so moving a 640 x 480 window without
    // changing its size sends no WM_SIZE. WM_SIZE is sent after the record is updated, so the
    // handler sees the new size.
    const bool resized = width != rec->width || height != rec->height;
    rec->width = width;
    rec->height = height;
    wl::place_surface(wnd);
    // A repaint request only marks the window; the paint message comes later through
    // update_window.
    if (repaint) rec->needs_paint = true;
    if (resized) send_message(wnd, WM_SIZE, SIZE_RESTORED, make_lparam(width, height));
    return true;
  }
  // Top-level positions are kept in the X screen's coordinates.
  if (!rec->parent) {
    x = x11::root_x(x);
    y = x11::root_y(y);
  }
  const bool resized = width != rec->width || height != rec->height;
  rec->x = x;
  rec->y = y;
  rec->width = width;
  rec->height = height;
  x11::trap_begin();
  XMoveResizeWindow(x11::display(), rec->xwin, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  x11::trap_end();
  if (repaint) rec->needs_paint = true;
  if (resized) send_message(wnd, WM_SIZE, SIZE_RESTORED, make_lparam(width, height));
  return true;
}

namespace {

// Left, right, top and bottom of the window manager's frame.
void frame_extents(const WindowRecord& rec, long out[4]) {
  // The extents are zeroed first, so child, override-redirect and Wayland windows, and any
  // property read that fails, report no frame.
  out[0] = out[1] = out[2] = out[3] = 0;
  // On Wayland the decorations are the program's own, inside its surface.
  if (rec.parent || rec.override_redirect || rec.wl) return;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  x11::trap_begin();
  if (XGetWindowProperty(x11::display(), rec.xwin, x11::atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data && count == 4 && format == 32) {
    long* v = reinterpret_cast<long*>(data);
    for (int i = 0; i < 4; ++i) out[i] = v[i];
  }
  // The returned data is freed even when the count or format check rejected it.
  if (data) XFree(data);
  x11::trap_end();
}

}  // namespace

bool get_frame_extents(HWND wnd, RECT* out) {
  WindowRecord* rec = window(wnd);
  if (!rec || !out) return false;
  long ext[4];
  // The extents arrive as left, right, top, bottom; indices 0, 2, 1, 3 reorder them for the RECT.
  frame_extents(*rec, ext);
  *out = RECT{static_cast<int32_t>(ext[0]), static_cast<int32_t>(ext[2]), static_cast<int32_t>(ext[1]),
              static_cast<int32_t>(ext[3])};
  return true;
}

bool internal::client_to_screen(HWND wnd, POINT* pt) {
  WindowRecord* rec = window(wnd);
  if (!rec || !pt) return false;
  // On Wayland the offsets of the window and of each ancestor that has a parent are added. For
  // example, point (0,0) in a child at (10,20), inside a child at (5,5) of a top-level window,
  // becomes (15,25).
  if (rec->wl) {
    // The top-level window's client origin is the screen's origin.
    for (const WindowRecord* r = rec; r && r->parent; r = window(r->parent)) {
      pt->X += r->x;
      pt->Y += r->y;
    }
    return true;
  }
  int sx = 0, sy = 0;
  Window child;
  x11::trap_begin();
  XTranslateCoordinates(x11::display(), rec->xwin, x11::root(), pt->X, pt->Y, &sx, &sy, &child);
  // The point is overwritten even when the trap recorded an X error; ok reports the failure.
  bool ok = x11::trap_end() == 0;
  pt->X = x11::screen_x(sx);
  pt->Y = x11::screen_y(sy);
  return ok;
}

bool get_window_rect(HWND wnd, RECT* out) {
  WindowRecord* rec = window(wnd);
  if (!rec || !out) return false;
  POINT origin = {0, 0};
  if (!client_to_screen(wnd, &origin)) return false;
  long ext[4];
  frame_extents(*rec, ext);
  // Example: a client origin of (100,50), a 640 x 480 client area and extents of 2, 2, 30, 2 give
  // left 98, top 20, right 742 and bottom 532.
  out->left = origin.X - static_cast<int32_t>(ext[0]);
  out->top = origin.Y - static_cast<int32_t>(ext[2]);
  out->right = origin.X + rec->width + static_cast<int32_t>(ext[1]);
  out->bottom = origin.Y + rec->height + static_cast<int32_t>(ext[3]);
  return true;
}

HWND internal::top_level(HWND wnd) {
  while (window(wnd) && window(wnd)->parent) wnd = window(wnd)->parent;
  return wnd;
}

HWND get_parent(HWND wnd) {
  WindowRecord* rec = window(wnd);
  return rec ? rec->parent : 0;
}

int get_dlg_ctrl_id(HWND wnd) {
  WindowRecord* rec = window(wnd);
  return rec ? rec->child_id : 0;
}

HWND get_foreground_window() {
  if (on_wayland()) return wl::keyboard_focus();
  Display* dpy = x11::display();
  if (!dpy) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy, &focus, &revert);
  // None and PointerRoot mean no particular window has the focus.
  if (focus == None || focus == PointerRoot) return 0;
  // The focus may sit on one of our windows or inside it.
  x11::trap_begin();
  // The walk climbs at most 32 ancestors and stops at the root. The first ancestor that maps to
  // one of our handles gives its top-level window.
  for (int depth = 0; depth < 32 && focus && focus != x11::root(); ++depth) {
    HWND h = window_from_x(focus);
    if (h) {
      x11::trap_end();
      return top_level(h);
    }
    Window root_ret, parent_ret, *children = nullptr;
    unsigned int n = 0;
    // If XQueryTree fails, the walk ends and the function returns 0. The child list is freed at
    // once, because only the parent is needed.
    if (!XQueryTree(dpy, focus, &root_ret, &parent_ret, &children, &n)) break;
    if (children) XFree(children);
    focus = parent_ret;
  }
  x11::trap_end();
  return 0;
}

bool set_prop(HWND wnd, const char* name, uintptr_t value) {
  WindowRecord* rec = window(wnd);
  if (!rec || !name) return false;
  // Setting a name that already exists overwrites its value, so each name appears once in the
  // list.
  for (auto& p : rec->props)
    if (p.first == name) {
      p.second = value;
      return true;
    }
  rec->props.emplace_back(name, value);
  return true;
}

uintptr_t get_prop(HWND wnd, const char* name) {
  WindowRecord* rec = window(wnd);
  // A missing property and a stored 0 both read as 0.
  if (!rec || !name) return 0;
  for (auto& p : rec->props)
    if (p.first == name) return p.second;
  return 0;
}

uintptr_t remove_prop(HWND wnd, const char* name) {
  WindowRecord* rec = window(wnd);
  if (!rec || !name) return 0;
  for (size_t i = 0; i < rec->props.size(); ++i)
    if (rec->props[i].first == name) {
      uintptr_t v = rec->props[i].second;
      rec->props.erase(rec->props.begin() + static_cast<long>(i));
      return v;
    }
  return 0;
}

// The rectangle and the erase flag are ignored; the whole window is marked for painting.
bool invalidate_rect(HWND wnd, const RECT*, bool) {
  WindowRecord* rec = window(wnd);
  if (!rec) return false;
  rec->needs_paint = true;
  return true;
}

HDC begin_paint(HWND wnd) {
  WindowRecord* rec = window(wnd);
  if (!rec) return 0;
  // The flag is cleared before the caller paints, so an invalidation made during painting asks for
  // another paint. The DC is made once, then kept and reused.
  rec->needs_paint = false;
  if (!rec->dc) rec->dc = new_window_dc(wnd);
  return rec->dc;
}

// end_paint only checks the handle; the DC stays with the window.
bool end_paint(HWND wnd) { return window(wnd) != nullptr; }

}  // namespace tvxp
