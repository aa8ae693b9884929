// The message queue: X events become messages, posted messages wait their
// turn, and the pump hands them out one at a time.
#include <tvxp/window.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <deque>
#include <poll.h>

#include "window_queries.h"
#include "keymap.h"
#include "queue_rules.h"
#include "window_internal.h"
#include "wm.h"

namespace tvxp {
namespace internal {
namespace {

MessageQueue g_queue;
bool g_quit_posted = false;
int g_quit_code = 0;
bool g_xkb_checked = false;
bool g_detectable_repeat = false;
HWND g_capture = 0;
bool g_dispatching_synthetic = false;
// The top-level window that last gained the keyboard: the server's key vector
// that follows names no window of its own.
HWND g_focus_window = 0;

// What went down and has not come up: the keys by X keycode, and the left,
// middle and right buttons. A window that loses the keyboard focus gets their
// releases, which would otherwise go to whoever has the focus then.
struct HeldKey {
  bool down;
  HWND wnd;
  uint32_t vk;
  bool system;
};
HeldKey g_keys[256];
struct HeldButton {
  HWND wnd;  // 0 while up
  LPARAM pos;
};
HeldButton g_buttons[3];
uint32_t g_last_screensaver_check = 0;
const uint32_t SCREENSAVER_PERIOD_MS = 30000;

void check_xkb(Display* dpy) {
  if (g_xkb_checked) return;
  g_xkb_checked = true;
  Bool supported = False;
  XkbSetDetectableAutoRepeat(dpy, True, &supported);
  g_detectable_repeat = supported;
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
  if (state & Button2Mask) w |= MK_MBUTTON;
  if (state & ShiftMask) w |= MK_SHIFT;
  if (state & ControlMask) w |= MK_CONTROL;
  return w;
}

MSG make_msg(HWND wnd, UINT message, WPARAM w, LPARAM l, uint32_t time, int root_x, int root_y, uint32_t text = 0) {
  MSG m;
  m.hwnd = wnd;
  m.message = message;
  m.wParam = w;
  m.lParam = l;
  m.time = time;
  m.pt = POINT{x11::screen_x(root_x), x11::screen_y(root_y)};
  m.text = text;
  return m;
}

void push(HWND wnd, UINT message, WPARAM w, LPARAM l, uint32_t time, int root_x, int root_y, uint32_t text = 0) {
  g_queue.push_back(make_msg(wnd, message, w, l, time, root_x, root_y, text));
}

LPARAM key_up_lparam(unsigned code) { return static_cast<LPARAM>(1u | (code << 16) | (1u << 30) | (1u << 31)); }

void key_event(Display* dpy, XKeyEvent& ev, HWND wnd, bool press) {
  uint32_t vk = x11::vk_from_key(key_symbols(dpy, ev), num_lock_on(dpy, ev.state));
  if (vk == 0) return;
  // NOTE: where the server's XKB lacks detectable auto-repeat, a held key
  // gives release/press pairs with one time stamp: the release is dropped so
  // that the key stays held.
  if (!press && !g_detectable_repeat && XEventsQueued(dpy, QueuedAfterReading)) {
    XEvent next;
    XPeekEvent(dpy, &next);
    if (next.type == KeyPress && next.xkey.keycode == ev.keycode && next.xkey.time == ev.time) return;
  }
  unsigned code = ev.keycode & 0xFF;
  HeldKey& held = g_keys[code];
  const bool repeat = press && held.down;
  bool alt = (ev.state & Mod1Mask) != 0;
  bool system = alt || x11::is_system_key(vk) || vk == VK_MENU;
  if (press)
    held = HeldKey{true, wnd, vk, system};
  else
    held.down = false;
  UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  uint32_t lparam = 1u | (code << 16);
  if (alt) lparam |= 1u << 29;
  if (repeat) lparam |= KEY_PREVIOUS_DOWN;
  if (!press) lparam = static_cast<uint32_t>(key_up_lparam(code)) | (alt ? 1u << 29 : 0u);
  uint32_t text = 0;
  if (press) {
    char buf[8];
    KeySym sym;
    int n = XLookupString(&ev, buf, sizeof buf, &sym, nullptr);
    if (n == 1) text = static_cast<unsigned char>(buf[0]);
  }
  MSG m = make_msg(wnd, message, vk, static_cast<LPARAM>(lparam), static_cast<uint32_t>(ev.time), ev.x_root,
                   ev.y_root, text);
  if (repeat)
    queue_key_repeat(g_queue, m);
  else if (!press)
    queue_key_release(g_queue, m);
  else
    g_queue.push_back(m);
}

// The release of every key and button the window saw go down and not come
// up, as the window loses the keyboard: the real releases would reach
// whoever has it then. A button press on a child window is the child's own
// affair and stays as it is.
void release_held_input(Display* dpy, HWND top) {
  const uint32_t now = get_tick_count();
  Window root_ret, child_ret;
  int rx = 0, ry = 0, wx, wy;
  unsigned int mask;
  XQueryPointer(dpy, x11::root(), &root_ret, &child_ret, &rx, &ry, &wx, &wy, &mask);
  for (unsigned code = 0; code < 256; ++code) {
    HeldKey& k = g_keys[code];
    if (!k.down || k.wnd != top) continue;
    k.down = false;
    MSG m = make_msg(top, k.system ? WM_SYSKEYUP : WM_KEYUP, k.vk, key_up_lparam(code), now, rx, ry);
    m.synthetic = true;
    g_queue.push_back(m);
  }
  static const UINT UP[3] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
  static const WPARAM BIT[3] = {MK_LBUTTON, MK_MBUTTON, MK_RBUTTON};
  for (int b = 0; b < 3; ++b) {
    if (g_buttons[b].wnd != top) continue;
    g_buttons[b].wnd = 0;
    WPARAM still = 0;
    for (int o = 0; o < 3; ++o)
      if (g_buttons[o].wnd == top) still |= BIT[o];
    MSG m = make_msg(top, UP[b], still, g_buttons[b].pos, now, rx, ry);
    m.synthetic = true;
    g_queue.push_back(m);
  }
}

// The server's word on which keys are down, as the window gets the keyboard
// back: a key it reports up is released, whatever the layer last saw of it.
void release_keys_reported_up(HWND top, const char key_vector[32]) {
  const uint32_t now = get_tick_count();
  for (unsigned code = 0; code < 256; ++code) {
    HeldKey& k = g_keys[code];
    if (!k.down || k.wnd != top || ((key_vector[code / 8] >> (code % 8)) & 1)) continue;
    k.down = false;
    MSG m = make_msg(top, k.system ? WM_SYSKEYUP : WM_KEYUP, k.vk, key_up_lparam(code), now, 0, 0);
    m.pt = POINT{0, 0};
    m.synthetic = true;
    g_queue.push_back(m);
  }
}

void button_event(XButtonEvent& ev, HWND wnd, bool press) {
  WPARAM keys = mouse_keys(ev.state);
  UINT message = 0;
  switch (ev.button) {
    case Button1:
      message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      keys = press ? (keys | MK_LBUTTON) : (keys & ~MK_LBUTTON);
      break;
    case Button2:
      message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      keys = press ? (keys | MK_MBUTTON) : (keys & ~MK_MBUTTON);
      break;
    case Button3:
      message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      keys = press ? (keys | MK_RBUTTON) : (keys & ~MK_RBUTTON);
      break;
    case Button4:
    case Button5:
      if (!press) return;
      push(wnd, WM_MOUSEWHEEL, keys | (static_cast<WPARAM>(static_cast<uint16_t>(ev.button == Button4 ? 120 : -120)) << 16),
           make_lparam(x11::screen_x(ev.x_root), x11::screen_y(ev.y_root)), static_cast<uint32_t>(ev.time), ev.x_root,
           ev.y_root);
      return;
    default:
      return;
  }
  const LPARAM pos = make_lparam(ev.x, ev.y);
  HeldButton& held = g_buttons[ev.button == Button1 ? 0 : ev.button == Button2 ? 1 : 2];
  held = HeldButton{press ? wnd : 0, pos};
  push(wnd, message, keys, pos, static_cast<uint32_t>(ev.time), ev.x_root, ev.y_root);
}

// Moves merge in the queue (queue_rules.h), so that a fast drag builds no
// backlog that one message a frame could not work off.
void mouse_move(HWND wnd, const XMotionEvent& ev) {
  const LPARAM pos = make_lparam(ev.x, ev.y);
  for (HeldButton& b : g_buttons)
    if (b.wnd == wnd) b.pos = pos;
  queue_mouse_move(g_queue, make_msg(wnd, WM_MOUSEMOVE, mouse_keys(ev.state), pos, static_cast<uint32_t>(ev.time),
                                     ev.x_root, ev.y_root));
}

HWND top_level(HWND wnd) {
  while (window(wnd)->parent) wnd = window(wnd)->parent;
  return wnd;
}

void translate_x_event(Display* dpy, XEvent& ev) {
  if (ev.type == KeymapNotify) {
    if (window(g_focus_window)) release_keys_reported_up(g_focus_window, ev.xkeymap.key_vector);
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
        send_message(wnd, WM_SIZE, SIZE_RESTORED, make_lparam(rec->width, rec->height));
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
      if (wm::is_close_request(ev)) push(wnd, WM_SYSCOMMAND, SC_CLOSE, 0, 0, 0, 0);
      break;
    case FocusOut:
      // NOTE: a window manager's own keyboard grab (its Alt+Tab) takes the
      // keyboard as surely as another window does: the releases would go to
      // it. Only a focus move inside the window keeps what is held.
      if (ev.xfocus.detail != NotifyInferior) release_held_input(dpy, top_level(wnd));
      break;
    case FocusIn:
      g_focus_window = top_level(wnd);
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
      mouse_move(wnd, ev.xmotion);
      break;
    default:
      break;
  }
}

// While the foreground window refuses the screen saver, keep it from starting.
void screensaver_tick(Display* dpy) {
  uint32_t now = get_tick_count();
  if (now - g_last_screensaver_check < SCREENSAVER_PERIOD_MS) return;
  g_last_screensaver_check = now;
  HWND fg = get_foreground_window();
  if (!fg) return;
  if (send_message(fg, WM_SYSCOMMAND, SC_SCREENSAVE, 0) == 0) XResetScreenSaver(dpy);
}

void pump_x() {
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
      translate_x_event(dpy, ev);
  }
  screensaver_tick(dpy);
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter && m.hwnd != filter) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

}  // namespace

void forget_window_messages(HWND wnd) {
  for (auto it = g_queue.begin(); it != g_queue.end();)
    it = (it->hwnd == wnd) ? g_queue.erase(it) : it + 1;
  for (HeldKey& k : g_keys)
    if (k.wnd == wnd) k = HeldKey{};
  for (HeldButton& b : g_buttons)
    if (b.wnd == wnd) b = HeldButton{};
}

bool quit_posted() { return g_quit_posted; }

void note_capture_lost(HWND wnd) {
  if (g_capture == wnd) release_capture();
}

}  // namespace internal

using namespace internal;

bool peek_message(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
  pump_x();
  for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
    if (!matches(*it, filter, first, last)) continue;
    if (msg) *msg = *it;
    if (remove & PM_REMOVE) g_queue.erase(it);
    return true;
  }
  if (g_quit_posted && !filter && (first == 0 || first <= WM_QUIT) && (last == 0 || last >= WM_QUIT)) {
    if (msg) *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(g_quit_code), 0, get_tick_count(), {0, 0}, 0};
    if (remove & PM_REMOVE) g_quit_posted = false;
    return true;
  }
  // A window with something to repaint gets WM_PAINT once nothing else waits;
  // it keeps coming until the window is painted.
  if (first == 0 || (first <= WM_PAINT && (last == 0 || last >= WM_PAINT))) {
    for (HWND h = 1; h < window_handle_end(); ++h) {
      WindowRecord* rec = window(h);
      if (!rec || !rec->needs_paint || !rec->mapped) continue;
      if (filter && filter != h) continue;
      if (msg) *msg = MSG{h, WM_PAINT, 0, 0, get_tick_count(), {0, 0}, 0};
      return true;
    }
  }
  return false;
}

int get_message(MSG* msg, HWND filter, UINT first, UINT last) {
  MSG m;
  for (;;) {
    if (peek_message(&m, filter, first, last, PM_REMOVE)) break;
    Display* dpy = x11::display();
    if (!dpy) {
      m = MSG{0, WM_QUIT, 0, 0, 0, {0, 0}, 0};
      break;
    }
    XFlush(dpy);
    pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&pfd, 1, 1000);
  }
  if (msg) *msg = m;
  return m.message == WM_QUIT ? 0 : 1;
}

bool translate_message(const MSG* msg) {
  if (!msg || !msg->text) return false;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return false;
  // The character takes its own turn of the pump, next.
  MSG ch = *msg;
  ch.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  ch.wParam = msg->text;
  ch.text = 0;
  g_queue.push_front(ch);
  return true;
}

LRESULT dispatch_message(const MSG* msg) {
  if (!msg) return 0;
  WindowRecord* rec = window(msg->hwnd);
  if (!rec) return 0;
  const bool outer = g_dispatching_synthetic;
  g_dispatching_synthetic = msg->synthetic;
  const LRESULT r = rec->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  g_dispatching_synthetic = outer;
  return r;
}

LRESULT send_message(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowRecord* rec = window(wnd);
  if (!rec) return 0;
  return rec->proc(wnd, message, wparam, lparam);
}

bool post_message(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (wnd && !window(wnd)) return false;
  POINT pt{0, 0};
  get_cursor_pos(&pt);
  push(wnd, message, wparam, lparam, get_tick_count(), pt.X, pt.Y);
  return true;
}

void post_quit_message(int exit_code) {
  g_quit_posted = true;
  g_quit_code = exit_code;
}

LRESULT def_window_proc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowRecord* rec = window(wnd);
  if (!rec) return 0;
  switch (message) {
    case WM_CLOSE:
      destroy_window(wnd);
      return 0;
    case WM_PAINT:
      begin_paint(wnd);
      end_paint(wnd);
      return 0;
    case WM_RBUTTONUP: {
      // A release made up for a lost focus ends the press but is no click.
      if (g_dispatching_synthetic) return 0;
      POINT pt{get_x_lparam(lparam), get_y_lparam(lparam)};
      client_to_screen(wnd, &pt);
      send_message(wnd, WM_CONTEXTMENU, wnd, make_lparam(pt.X, pt.Y));
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wparam == VK_APPS && !g_dispatching_synthetic)
        send_message(wnd, WM_CONTEXTMENU, wnd, static_cast<LPARAM>(0xFFFFFFFFu));
      return 0;
    case WM_SYSKEYDOWN:
      if (wparam == VK_F4 && (static_cast<uint64_t>(lparam) & (1u << 29))) send_message(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      if (wparam == SC_CLOSE) {
        send_message(wnd, WM_CLOSE, 0, 0);
        return 0;
      }
      // Not refused: the screen saver and power saving may start.
      if (wparam == SC_SCREENSAVE || wparam == SC_MONITORPOWER) return 1;
      return 0;
    case WM_CONTEXTMENU:
      if (rec->parent) return send_message(rec->parent, WM_CONTEXTMENU, wparam, lparam);
      return 0;
    default:
      return 0;
  }
}

HWND set_capture(HWND wnd) {
  HWND previous = g_capture;
  WindowRecord* rec = window(wnd);
  Display* dpy = x11::display();
  if (!rec || !dpy) return previous;
  // owner_events false: every pointer event goes to the capturing window,
  // wherever the pointer is, even over another window of ours.
  x11::trap_begin();
  int r = XGrabPointer(dpy, rec->xwin, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                       GrabModeAsync, None, None, CurrentTime);
  x11::trap_end();
  if (r == GrabSuccess) g_capture = wnd;
  return previous;
}

bool release_capture() {
  Display* dpy = x11::display();
  g_capture = 0;
  if (!dpy) return false;
  XUngrabPointer(dpy, CurrentTime);
  XFlush(dpy);
  return true;
}

HWND internal::get_capture() { return g_capture; }

}  // namespace tvxp
