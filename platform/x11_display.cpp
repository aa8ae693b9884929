// The display connection, atoms, and the X error traps.
#include "x11_common.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "failure.h"

namespace tvxp::internal::x11 {
namespace {

Display* g_display = nullptr;
bool g_tried = false;
int g_trap_depth = 0;
int g_trap_error = 0;
// The X windows the layer made and has not destroyed itself, and those of
// them that another client destroyed under it.
std::vector<XID> g_ours;
std::vector<XID> g_gone;

bool listed(const std::vector<XID>& list, XID id) { return std::find(list.begin(), list.end(), id) != list.end(); }

void unlist(std::vector<XID>& list, XID id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

int on_x_error(Display* dpy, XErrorEvent* ev) {
  // Another client may destroy one of our windows at any time: requests
  // about it then fail until the program has heard of it and stopped making
  // them (the frame drawn and presented before the destroy event is read,
  // the one drawn after it). That is expected, not news.
  if (listed(g_gone, ev->resourceid)) return 0;
  if ((ev->error_code == BadWindow || ev->error_code == BadDrawable) && listed(g_ours, ev->resourceid)) {
    note_window_gone(ev->resourceid);
    return 0;
  }
  if (g_trap_depth > 0) {
    if (g_trap_error == 0) g_trap_error = ev->error_code;
    return 0;
  }
  // Outside a trap the error is announced and the program goes on: a failed
  // request is no reason to die.
  char text[256];
  XGetErrorText(dpy, ev->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d.%d)\n", text, ev->request_code, ev->minor_code);
  return 0;
}

int on_io_error(Display*) {
  // The server went away: nothing more can be shown or read.
  static const char msg[] = "The connection to the X server was lost.\n";
  ssize_t ignored = write(2, msg, sizeof msg - 1);
  (void)ignored;
  _exit(1);
}

}  // namespace

Display* display() {
  if (!g_tried) {
    g_tried = true;
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_io_error);
    g_display = XOpenDisplay(nullptr);
  }
  return g_display;
}

Display* display_or_fail() {
  Display* dpy = display();
  if (!dpy) {
    const char* name = std::getenv("DISPLAY");
    if (name && *name)
      internal::fail("cannot open the X display '%s'", name);
    else
      internal::fail("cannot open an X display: DISPLAY is not set");
  }
  return dpy;
}

void own_window(Window win) {
  if (!listed(g_ours, win)) g_ours.push_back(win);
}

void disown_window(Window win) { unlist(g_ours, win); }

void note_window_gone(Window win) {
  unlist(g_ours, win);
  if (!listed(g_gone, win)) g_gone.push_back(win);
}

int screen() { return display() ? DefaultScreen(g_display) : 0; }

Window root() { return display() ? RootWindow(g_display, DefaultScreen(g_display)) : 0; }

Atom atom(const char* name) { return display() ? XInternAtom(g_display, name, False) : 0; }

void trap_begin() {
  if (g_trap_depth++ == 0) {
    if (g_display) XSync(g_display, False);
    g_trap_error = 0;
  }
}

int trap_end() {
  if (g_display) XSync(g_display, False);
  int err = g_trap_error;
  if (--g_trap_depth == 0) g_trap_error = 0;
  return err;
}

std::string error_text(int code) {
  char text[256] = "";
  if (g_display) XGetErrorText(g_display, code, text, sizeof text);
  return text[0] ? text : "error " + std::to_string(code);
}

bool window_manager_present() {
  Display* dpy = display();
  if (!dpy) return false;
  Atom check = atom("_NET_SUPPORTING_WM_CHECK");
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  trap_begin();
  if (XGetWindowProperty(dpy, root(), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1) {
    Window wm = *reinterpret_cast<Window*>(data);
    XFree(data);
    data = nullptr;
    // NOTE: a window manager that died leaves its check property on the root
    // window; the check window must name itself too, or it is such a
    // leftover.
    if (XGetWindowProperty(dpy, wm, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && *reinterpret_cast<Window*>(data) == wm)
      found = true;
  }
  if (data) XFree(data);
  trap_end();
  return found;
}

}  // namespace tvxp::internal::x11
