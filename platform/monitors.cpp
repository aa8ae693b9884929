// Monitors, and the screen coordinates of the layer. The toolkit's "screen"
// is one monitor: the one full-screen windows cover and whose top-left corner
// is the origin of screen coordinates, as programs written for a single
// primary monitor expect. On an X screen that spans several monitors that is
// RandR's primary monitor, else the one at the screen's origin, else the
// whole screen.
#include "x11_common.h"

#include <vector>

#ifdef TVXP_HAVE_XRANDR
#include <X11/extensions/Xrandr.h>
#endif

namespace tvxp::internal::x11 {
namespace {

bool g_known = false;
Monitor g_primary;
int g_randr_event_base = -1;
bool g_randr_checked = false;

Monitor whole_screen(Display* dpy) {
  return Monitor{0, 0, DisplayWidth(dpy, screen()), DisplayHeight(dpy, screen()), -1};
}

Monitor find_primary(Display* dpy) {
#ifdef TVXP_HAVE_XRANDR
  int major = 0, minor = 0;
  if (randr_event_base() >= 0 && XRRQueryVersion(dpy, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
    int n = 0;
    trap_begin();
    XRRMonitorInfo* list = XRRGetMonitors(dpy, root(), True, &n);
    trap_end();
    if (list) {
      int pick = -1;
      for (int i = 0; i < n && pick < 0; ++i)
        if (list[i].primary) pick = i;
      for (int i = 0; i < n && pick < 0; ++i)
        if (list[i].x == 0 && list[i].y == 0) pick = i;
      Monitor m = whole_screen(dpy);
      if (pick >= 0 && list[pick].width > 0 && list[pick].height > 0)
        m = Monitor{list[pick].x, list[pick].y, list[pick].width, list[pick].height, pick};
      XRRFreeMonitors(list);
      return m;
    }
  }
#endif
  return whole_screen(dpy);
}

}  // namespace

int randr_event_base() {
  if (g_randr_checked) return g_randr_event_base;
  g_randr_checked = true;
#ifdef TVXP_HAVE_XRANDR
  Display* dpy = display();
  int event_base = 0, error_base = 0;
  if (dpy && XRRQueryExtension(dpy, &event_base, &error_base)) {
    g_randr_event_base = event_base;
    // The monitors are read again when the screen changes under the program.
    XRRSelectInput(dpy, root(), RRScreenChangeNotifyMask);
  }
#endif
  return g_randr_event_base;
}

Monitor primary_monitor() {
  Display* dpy = display();
  if (!dpy) return Monitor{0, 0, 0, 0, -1};
  if (!g_known) {
    g_primary = find_primary(dpy);
    g_known = true;
  }
  return g_primary;
}

bool is_screen_change(XEvent& ev) {
#ifdef TVXP_HAVE_XRANDR
  if (g_randr_event_base < 0 || ev.type != g_randr_event_base + RRScreenChangeNotify) return false;
  XRRUpdateConfiguration(&ev);
  g_known = false;
  return true;
#else
  (void)ev;
  return false;
#endif
}

int screen_x(int root_x) { return root_x - primary_monitor().x; }
int screen_y(int root_y) { return root_y - primary_monitor().y; }
int root_x(int screen_x) { return screen_x + primary_monitor().x; }
int root_y(int screen_y) { return screen_y + primary_monitor().y; }

}  // namespace tvxp::internal::x11
