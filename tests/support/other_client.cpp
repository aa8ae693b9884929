// What another X client does to the program's windows: a window manager's
// close request, resizing, destroying.
#include "test_support.h"

#include <cstring>

// X last: its macros collide with ordinary names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tvx_test {
namespace {

// A connection of the tests' own, apart from the layer's.
Display* other_client() {
  // Opened once on first use and kept; null when no display can be opened, which each caller
  // checks.
  static Display* dpy = XOpenDisplay(nullptr);
  return dpy;
}

// Returns the window's _NET_WM_NAME as raw UTF-8 bytes, or an empty string when the call fails or
// yields no data.
std::string title_of(Display* dpy, Window w) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 4096, False,
                         XInternAtom(dpy, "UTF8_STRING", False), &type, &format, &n, &after, &data) == Success &&
      data) {
    out.assign(reinterpret_cast<char*>(data), n);
    XFree(data);
  }
  return out;
}

// Looks at every child of `under` before descending into any of them, and gives up at depth 3, so
// windows down to four levels below the root are searched; the first match wins.
Window find_titled(Display* dpy, Window under, const std::string& title, int depth) {
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  // depth 0 means the children of the root, so a failed XQueryTree or a too deep level gives 0.
  if (depth > 3 || !XQueryTree(dpy, under, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i)
    if (title_of(dpy, children[i]) == title) found = children[i];
  for (unsigned i = 0; i < n && !found; ++i) found = find_titled(dpy, children[i], title, depth + 1);
  // XQueryTree allocates the child list; it is freed after both loops have used it.
  if (children) XFree(children);
  return found;
}

}  // namespace

void send_close_request(unsigned long xwindow) {
  Display* dpy = other_client();
  ASSERT_NE(dpy, nullptr) << "no X display";
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xwindow;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, xwindow, False, NoEventMask, &ev);
  XSync(dpy, False);
}

unsigned long x_window_titled(const std::string& title) {
  Display* dpy = other_client();
  // Without a display there is nothing to search, so 0, the same as no match.
  return dpy ? find_titled(dpy, DefaultRootWindow(dpy), title, 0) : 0;
}

void resize_x_window(unsigned long xwindow, int width, int height) {
  Display* dpy = other_client();
  ASSERT_NE(dpy, nullptr) << "no X display";
  // The request goes straight to the server, whatever size hints the window carries.
  XResizeWindow(dpy, xwindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(dpy, False);
}

void destroy_x_window(unsigned long xwindow) {
  Display* dpy = other_client();
  ASSERT_NE(dpy, nullptr) << "no X display";
  XDestroyWindow(dpy, xwindow);
  XSync(dpy, False);
}

}  // namespace tvx_test
