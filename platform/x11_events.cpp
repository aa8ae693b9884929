// The X event source: X events become the queue's input (queue.h), the X
// side of the pointer capture, and the screen saver held off.
#include <tvxp/window.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <poll.h>

#include "keymap.h"
#include "wayland.h"
#include "window_internal.h"
#include "window_system.h"
#include "wm.h"

namespace tvxp {
namespace internal {
namespace {

struct Source {
  bool xkb_checked = false;
  bool detectable_repeat = false;
  // The top-level window that last gained the keyboard: the server's key
  // vector that follows names no window of its own.
  HWND focus_window = 0;
  HWND capture = 0;
  uint32_t last_screensaver_check = 0;
};
Source g_x;
const uint32_t SCREENSAVER_PERIOD_MS = 30000;

void check_xkb(Display* dpy) {
  if (g_x.xkb_checked) return;
  g_x.xkb_checked = true;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(dpy, True, &supported);
  g_x.detectable_repeat = supported;
}

bool num_lock_on(Display* dpy, unsigned int state) {
  // The modifier bit that carries Num Lock is found from the keymap.
  static unsigned int mask = 0;
  static bool known = false;
  if (!known) {
    known = true;
    mask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    if (!mask) mask = Mod2Mask;
  }
  return (state & mask) != 0;
}

// The key's symbols in the group in use: XLookupKeysym reads the first group
// whatever the user switched to, so the group comes from the event's state.
x11::KeySymbols key_symbols(Display* dpy, const XKeyEvent& ev) {
  x11::KeySymbols key{ev.keycode, 0, 0, {0, 0, 0}};
  const unsigned group_bits = ev.state & (0x3u << 13);
  unsigned int mods = 0;
  KeySym sym = NoSymbol;
  if (!XkbLookupKeySym(dpy, static_cast<KeyCode>(ev.keycode), group_bits, &mods, &sym)) {
    key.keysym0 = XLookupKeysym(const_cast<XKeyEvent*>(&ev), 0);
    key.keysym1 = XLookupKeysym(const_cast<XKeyEvent*>(&ev), 1);
    return key;
  }
  key.keysym0 = sym;
  if (XkbLookupKeySym(dpy, static_cast<KeyCode>(ev.keycode), group_bits | ShiftMask, &mods, &sym)) key.keysym1 = sym;
  const int active = static_cast<int>(group_bits >> 13);
  size_t n = 0;
  for (int g = 0; g < 4; ++g)
    if (g != active && n < 3) key.other_groups[n++] = XkbKeycodeToKeysym(dpy, static_cast<KeyCode>(ev.keycode), g, 0);
  return key;
}

WPARAM mouse_keys(unsigned int state) {
  WPARAM w = 0;
  if (state & Button1Mask) w |= MK_LBUTTON;
  if (state & Button3Mask) w |= MK_RBUTTON;
  if (state & ShiftMask) w |= MK_SHIFT;
  if (state & ControlMask) w |= MK_CONTROL;
  return w;
}

POINT screen_point(int root_x, int root_y) { return POINT{x11::screen_x(root_x), x11::screen_y(root_y)}; }

void key_event(Display* dpy, XKeyEvent& ev, HWND top, bool press) {
  const uint32_t vk = x11::vk_from_key(key_symbols(dpy, ev), num_lock_on(dpy, ev.state));
  if (vk == 0) return;
  // NOTE: where the server's XKB lacks detectable auto-repeat, a held key
  // gives release/press pairs with one time stamp: the release is dropped so
  // that the key stays held.
  if (!press && !g_x.detectable_repeat && XEventsQueued(dpy, QueuedAfterReading)) {
    XEvent next;
    XPeekEvent(dpy, &next);
    if (next.type == KeyPress && next.xkey.keycode == ev.keycode && next.xkey.time == ev.time) return;
  }
  uint32_t text = 0;
  if (press) {
    char buf[8];
    KeySym sym;
    if (XLookupString(&ev, buf, sizeof buf, &sym, nullptr) == 1) text = static_cast<unsigned char>(buf[0]);
  }
  input_key(top, vk, ev.keycode, press, (ev.state & Mod1Mask) != 0, text, static_cast<uint32_t>(ev.time),
            screen_point(ev.x_root, ev.y_root));
}

void button_event(const XButtonEvent& ev, HWND wnd, bool press) {
  // The middle button and the wheel have no use in the toolkit.
  if (ev.button != Button1 && ev.button != Button3) return;
  const WPARAM bit = ev.button == Button1 ? MK_LBUTTON : MK_RBUTTON;
  const WPARAM keys = press ? (mouse_keys(ev.state) | bit) : (mouse_keys(ev.state) & ~bit);
  input_button(wnd, ev.button == Button1 ? MouseButton::LEFT : MouseButton::RIGHT, press, keys,
               make_lparam(ev.x, ev.y), static_cast<uint32_t>(ev.time), screen_point(ev.x_root, ev.y_root));
}

void translate(Display* dpy, XEvent& ev) {
  if (ev.type == KeymapNotify) {
    if (window(g_x.focus_window)) {
      uint8_t bits[32];
      for (int i = 0; i < 32; ++i) bits[i] = static_cast<uint8_t>(ev.xkeymap.key_vector[i]);
      input_keys_down_now(g_x.focus_window, bits);
    }
    return;
  }
  HWND wnd = window_from_x(ev.xany.window);
  if (!wnd) return;
  WindowRecord* rec = window(wnd);
  switch (ev.type) {
    case Expose:
      if (ev.xexpose.count == 0) rec->needs_paint = true;
      break;
    case ConfigureNotify:
      // A window manager may resize the window whatever its size hints say,
      // or make it full screen: the window hears of its new client size.
      if (ev.xconfigure.window == rec->xwin && (ev.xconfigure.width != rec->width || ev.xconfigure.height != rec->height)) {
        rec->width = ev.xconfigure.width;
        rec->height = ev.xconfigure.height;
        input_resized(wnd, rec->width, rec->height);
      }
      break;
    case MapNotify:
      rec->mapped = true;
      if (rec->wants_focus) {
        rec->wants_focus = false;
        x11::trap_begin();
        XSetInputFocus(dpy, rec->xwin, RevertToParent, CurrentTime);
        x11::trap_end();
      }
      break;
    case UnmapNotify:
      if (!rec->parent) rec->mapped = false;
      break;
    case PropertyNotify:
      if (!rec->parent && (ev.xproperty.atom == x11::atom("_NET_WM_STATE") || ev.xproperty.atom == x11::atom("WM_STATE")))
        rec->iconic = wm::is_iconic(dpy, rec->xwin);
      break;
    case DestroyNotify:
      // Another client destroyed the window (ours are forgotten before they go).
      if (ev.xdestroywindow.window == rec->xwin) window_destroyed_elsewhere(wnd);
      break;
    case ClientMessage:
      if (wm::is_close_request(ev)) input_close_request(wnd);
      break;
    case FocusIn:
      g_x.focus_window = top_level(wnd);
      break;
    case FocusOut:
      // NOTE: a window manager's own keyboard grab (its Alt+Tab) takes the
      // keyboard as surely as another window does: the releases would go to
      // it. Only a focus move inside the window keeps what is held.
      if (ev.xfocus.detail != NotifyInferior) input_focus_lost(top_level(wnd));
      break;
    case KeyPress:
    case KeyRelease:
      // Keys go to the top-level window, whichever child the pointer is in.
      key_event(dpy, ev.xkey, top_level(wnd), ev.type == KeyPress);
      break;
    case ButtonPress:
    case ButtonRelease:
      button_event(ev.xbutton, wnd, ev.type == ButtonPress);
      break;
    case MotionNotify:
      input_move(wnd, mouse_keys(ev.xmotion.state), make_lparam(ev.xmotion.x, ev.xmotion.y),
                 static_cast<uint32_t>(ev.xmotion.time), screen_point(ev.xmotion.x_root, ev.xmotion.y_root));
      break;
    default:
      break;
  }
}

// While the foreground window refuses the screen saver, keep it from starting.
void screensaver_tick(Display* dpy) {
  const uint32_t now = get_tick_count();
  if (now - g_x.last_screensaver_check < SCREENSAVER_PERIOD_MS) return;
  g_x.last_screensaver_check = now;
  const HWND fg = get_foreground_window();
  if (fg && send_message(fg, WM_SYSCOMMAND, SC_SCREENSAVE, 0) == 0) XResetScreenSaver(dpy);
}

}  // namespace

void pump_window_system() {
  if (on_wayland()) {
    wl::pump();
    return;
  }
  Display* dpy = x11::display();
  if (!dpy) return;
  check_xkb(dpy);
  x11::randr_event_base();
  while (XPending(dpy) > 0) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (x11::is_screen_change(ev))
      refit_full_screen_windows();
    else
      translate(dpy, ev);
  }
  screensaver_tick(dpy);
}

bool wait_for_window_system(int timeout_ms) {
  if (on_wayland()) return wl::wait(timeout_ms);
  Display* dpy = x11::display();
  if (!dpy) return false;
  XFlush(dpy);
  pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
  poll(&pfd, 1, timeout_ms);
  return true;
}

void note_capture_lost(HWND wnd) {
  if (g_x.capture == wnd) release_capture();
}

HWND get_capture() { return g_x.capture; }

}  // namespace internal

using namespace internal;

HWND set_capture(HWND wnd) {
  const HWND previous = g_x.capture;
  WindowRecord* rec = window(wnd);
  if (rec && rec->wl) {
    g_x.capture = wnd;
    wl::capture_changed(wnd);
    return previous;
  }
  Display* dpy = x11::display();
  if (!rec || !dpy) return previous;
  // owner_events false: every pointer event goes to the capturing window,
  // wherever the pointer is, even over another window of ours.
  x11::trap_begin();
  const int r = XGrabPointer(dpy, rec->xwin, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                             GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  x11::trap_end();
  if (r == GrabSuccess) g_x.capture = wnd;
  return previous;
}

bool release_capture() {
  g_x.capture = 0;
  if (on_wayland()) {
    wl::capture_changed(0);
    return true;
  }
  Display* dpy = x11::display();
  if (!dpy) return false;
  XUngrabPointer(dpy, CurrentTime);
  XFlush(dpy);
  return true;
}

}  // namespace tvxp
