/*
 * Sends an X window the close request a window manager's close box sends, over a display
 * connection this file opens once and keeps for the process's life.
 */
#include "test_support.h"

// X last: its macros collide with ordinary names.
#include <X11/Xlib.h>

namespace tvx_test {

void send_close_request(unsigned long xwindow) {
  // Opened on the first call only; if that fails, every later call sees the same null and the
  // assertion returns from the function.
  static Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr) << "no X display";
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xwindow;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  // CurrentTime stands in for the timestamp a window manager would put in the request.
  ev.xclient.data.l[1] = CurrentTime;
  // With no event mask the server delivers the event to the client that created the window, which
  // is the program under test.
  XSendEvent(dpy, xwindow, False, NoEventMask, &ev);
  // Returns only once the server has handled the request, so the caller can start waiting for its
  // effect.
  XSync(dpy, False);
}

}  // namespace tvx_test
