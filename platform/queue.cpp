// The message queue: input the event source reports and messages posted by
// the program wait their turn, and the pump hands them out one at a time.
// Free of any window system: x11_events.cpp feeds it.
#include <tvxp/window.h>

#include "queue.h"
#include "queue_rules.h"
#include "window_queries.h"

namespace tvxp {
namespace internal {
namespace {

// A key or button still down when its window loses the keyboard gets its
// release then: the real one would reach whoever has the keyboard.
struct HeldKey {
  bool down;
  HWND wnd;
  uint32_t vk;
  bool system;
};
struct HeldButton {
  HWND wnd;  // 0 while up
  LPARAM pos;
};

struct Queue {
  MessageQueue messages;
  bool quit_posted = false;
  int quit_code = 0;
  // The message being dispatched is a release made up for a lost focus.
  bool dispatching_synthetic = false;
  // Where the pointer was last seen, for the messages the program posts.
  POINT pointer{0, 0};
  HeldKey keys[256] = {};
  HeldButton buttons[2] = {};  // MouseButton::LEFT, RIGHT
};
Queue g_q;

constexpr UINT BUTTON_DOWN[2] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN};
constexpr UINT BUTTON_UP[2] = {WM_LBUTTONUP, WM_RBUTTONUP};
constexpr WPARAM BUTTON_BIT[2] = {MK_LBUTTON, MK_RBUTTON};

MSG make_msg(HWND wnd, UINT message, WPARAM w, LPARAM l, uint32_t time, POINT pt, uint32_t text = 0) {
  MSG m;
  m.hwnd = wnd;
  m.message = message;
  m.wParam = w;
  m.lParam = l;
  m.time = time;
  m.pt = pt;
  m.text = text;
  return m;
}

LPARAM key_up_lparam(unsigned scancode) {
  return static_cast<LPARAM>(1u | (scancode << 16) | KEY_PREVIOUS_DOWN | (1u << 31));
}

void release_key(unsigned scancode, HWND top) {
  HeldKey& k = g_q.keys[scancode];
  k.down = false;
  MSG m = make_msg(top, k.system ? WM_SYSKEYUP : WM_KEYUP, k.vk, key_up_lparam(scancode), get_tick_count(), g_q.pointer);
  m.synthetic = true;
  g_q.messages.push_back(m);
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter && m.hwnd != filter) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

}  // namespace

void input_key(HWND top, uint32_t vk, unsigned scancode, bool press, bool alt, uint32_t text, uint32_t time, POINT pt) {
  scancode &= 0xFF;
  HeldKey& held = g_q.keys[scancode];
  const bool repeat = press && held.down;
  // Alt, and anything with Alt held, and F10 arrive as system keys.
  const bool system = alt || vk == VK_F10 || vk == VK_MENU;
  if (press)
    held = HeldKey{true, top, vk, system};
  else
    held.down = false;
  const UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  uint32_t lparam = press ? (1u | (scancode << 16)) : static_cast<uint32_t>(key_up_lparam(scancode));
  if (alt) lparam |= 1u << 29;
  if (repeat) lparam |= KEY_PREVIOUS_DOWN;
  const MSG m = make_msg(top, message, vk, static_cast<LPARAM>(lparam), time, pt, press ? text : 0);
  if (repeat)
    queue_key_repeat(g_q.messages, m);
  else if (!press)
    queue_key_release(g_q.messages, m);
  else
    g_q.messages.push_back(m);
}

void input_button(HWND wnd, MouseButton button, bool press, WPARAM keys, LPARAM pos, uint32_t time, POINT pt) {
  const int b = button == MouseButton::LEFT ? 0 : 1;
  g_q.pointer = pt;
  g_q.buttons[b] = HeldButton{press ? wnd : 0, pos};
  g_q.messages.push_back(make_msg(wnd, press ? BUTTON_DOWN[b] : BUTTON_UP[b], keys, pos, time, pt));
}

void input_move(HWND wnd, WPARAM keys, LPARAM pos, uint32_t time, POINT pt) {
  g_q.pointer = pt;
  for (HeldButton& b : g_q.buttons)
    if (b.wnd == wnd) b.pos = pos;
  queue_mouse_move(g_q.messages, make_msg(wnd, WM_MOUSEMOVE, keys, pos, time, pt));
}

// A button press on a child window is the child's own affair and stays.
void input_focus_lost(HWND top) {
  for (unsigned scancode = 0; scancode < 256; ++scancode)
    if (g_q.keys[scancode].down && g_q.keys[scancode].wnd == top) release_key(scancode, top);
  for (int b = 0; b < 2; ++b) {
    if (g_q.buttons[b].wnd != top) continue;
    g_q.buttons[b].wnd = 0;
    const WPARAM still = g_q.buttons[1 - b].wnd == top ? BUTTON_BIT[1 - b] : 0;
    MSG m = make_msg(top, BUTTON_UP[b], still, g_q.buttons[b].pos, get_tick_count(), g_q.pointer);
    m.synthetic = true;
    g_q.messages.push_back(m);
  }
}

void input_keys_down_now(HWND top, const uint8_t key_bits[32]) {
  for (unsigned scancode = 0; scancode < 256; ++scancode) {
    const HeldKey& k = g_q.keys[scancode];
    if (k.down && k.wnd == top && !((key_bits[scancode / 8] >> (scancode % 8)) & 1)) release_key(scancode, top);
  }
}

void input_resized(HWND wnd, int width, int height) {
  send_message(wnd, WM_SIZE, SIZE_RESTORED, make_lparam(width, height));
}

void input_close_request(HWND wnd) {
  g_q.messages.push_back(make_msg(wnd, WM_SYSCOMMAND, SC_CLOSE, 0, get_tick_count(), g_q.pointer));
}

void forget_window_messages(HWND wnd) {
  for (auto it = g_q.messages.begin(); it != g_q.messages.end();)
    it = (it->hwnd == wnd) ? g_q.messages.erase(it) : it + 1;
  for (HeldKey& k : g_q.keys)
    if (k.wnd == wnd) k = HeldKey{};
  for (HeldButton& b : g_q.buttons)
    if (b.wnd == wnd) b = HeldButton{};
}

bool quit_posted() { return g_q.quit_posted; }

}  // namespace internal

using namespace internal;

bool peek_message(MSG* msg, HWND filter, UINT first, UINT last, UINT remove) {
  pump_window_system();
  for (auto it = g_q.messages.begin(); it != g_q.messages.end(); ++it) {
    if (!matches(*it, filter, first, last)) continue;
    if (msg) *msg = *it;
    if (remove & PM_REMOVE) g_q.messages.erase(it);
    return true;
  }
  if (g_q.quit_posted && !filter && (first == 0 || first <= WM_QUIT) && (last == 0 || last >= WM_QUIT)) {
    if (msg) *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(g_q.quit_code), 0, get_tick_count(), {0, 0}, 0};
    if (remove & PM_REMOVE) g_q.quit_posted = false;
    return true;
  }
  // A window with something to repaint gets WM_PAINT once nothing else waits;
  // it keeps coming until the window is painted.
  if (first == 0 || (first <= WM_PAINT && (last == 0 || last >= WM_PAINT))) {
    for (HWND h = 1; h < window_handle_end(); ++h) {
      if (!window_owes_paint(h) || (filter && filter != h)) continue;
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
    if (!wait_for_window_system(1000)) {
      m = MSG{0, WM_QUIT, 0, 0, 0, {0, 0}, 0};
      break;
    }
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
  g_q.messages.push_front(ch);
  return true;
}

LRESULT dispatch_message(const MSG* msg) {
  if (!msg) return 0;
  WNDPROC proc = window_procedure(msg->hwnd);
  if (!proc) return 0;
  const bool outer = g_q.dispatching_synthetic;
  g_q.dispatching_synthetic = msg->synthetic;
  const LRESULT r = proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  g_q.dispatching_synthetic = outer;
  return r;
}

LRESULT send_message(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc = window_procedure(wnd);
  return proc ? proc(wnd, message, wparam, lparam) : 0;
}

bool post_message(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (wnd && !is_window(wnd)) return false;
  g_q.messages.push_back(make_msg(wnd, message, wparam, lparam, get_tick_count(), g_q.pointer));
  return true;
}

void post_quit_message(int exit_code) {
  g_q.quit_posted = true;
  g_q.quit_code = exit_code;
}

LRESULT def_window_proc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!is_window(wnd)) return 0;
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
      if (g_q.dispatching_synthetic) return 0;
      POINT pt{get_x_lparam(lparam), get_y_lparam(lparam)};
      client_to_screen(wnd, &pt);
      send_message(wnd, WM_CONTEXTMENU, wnd, make_lparam(pt.X, pt.Y));
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wparam == VK_APPS && !g_q.dispatching_synthetic)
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
      if (HWND parent = get_parent(wnd)) return send_message(parent, WM_CONTEXTMENU, wparam, lparam);
      return 0;
    default:
      return 0;
  }
}

}  // namespace tvxp
