// Pointer position, screen size and the tick count.
#include <tvxp/window.h>

#include <time.h>

#include "wayland.h"
#include "window_internal.h"
#include "window_system.h"

namespace tvxp {

using namespace internal;

// Reads the pointer relative to the root window and turns root coordinates into the layer's screen
// coordinates; false without a display or `pt`, or when XQueryPointer reports the pointer on
// another screen.
bool get_cursor_pos(POINT* pt) {
  if (on_wayland()) return wl::cursor_pos(pt);
  Display* dpy = x11::display();
  if (!dpy || !pt) return false;
  Window root_ret, child_ret;
  int rx = 0, ry = 0, wx, wy;
  unsigned int mask;
  if (!XQueryPointer(dpy, x11::root(), &root_ret, &child_ret, &rx, &ry, &wx, &wy, &mask)) return false;
  pt->X = x11::screen_x(rx);
  pt->Y = x11::screen_y(ry);
  return true;
}

bool set_cursor_pos(int x, int y) {
  if (on_wayland()) return wl::set_cursor_pos(x, y);
  Display* dpy = x11::display();
  if (!dpy) return false;
  // With no source window, XWarpPointer moves the pointer to the root position converted back from
  // screen coordinates; the flush sends it at once.
  XWarpPointer(dpy, None, x11::root(), 0, 0, 0, 0, x11::root_x(x), x11::root_y(y));
  XFlush(dpy);
  return true;
}

int get_system_metrics(int index) {
  if (on_wayland()) {
    if (index == SM_CXSCREEN) return wl::screen_width();
    if (index == SM_CYSCREEN) return wl::screen_height();
    return 0;
  }
  Display* dpy = x11::display();
  if (!dpy) return 0;
  // The screen is the primary monitor, not every monitor the X screen spans.
  switch (index) {
    case SM_CXSCREEN:
      return x11::primary_monitor().width;
    case SM_CYSCREEN:
      return x11::primary_monitor().height;
    default:
      return 0;
  }
}

uint32_t get_tick_count() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Milliseconds are computed in 64 bits, then cut to 32: at 4,294,968 seconds, 4,294,968,000 ms
  // wraps to 704.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

int startup_show_command() { return SW_SHOWDEFAULT; }

}  // namespace tvxp
