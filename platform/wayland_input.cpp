// The seat: the keyboard through xkbcommon, mapped to virtual-key codes by
// the same rule as on X, with the repeat the compositor asks for made here;
// the pointer, its cursor, and free look through a locked pointer.
#include "wayland_common.h"

#include <tvxp/window.h>

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "key_repeat.h"
#include "xkb_keys.h"

namespace tvxp::internal::wl {
namespace {

const uint32_t BUTTON_LEFT = 0x110;   // BTN_LEFT of linux/input-event-codes.h
const uint32_t BUTTON_RIGHT = 0x111;  // BTN_RIGHT
// The time a locked pointer stays locked after the program last put it back:
// a program that stops doing so has left free look.
const uint32_t LOCK_IDLE_MS = 500;

struct Input {
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  HWND key_focus = 0;
  wl_surface* key_surface = nullptr;
  const InputSink* sink = nullptr;

  // The pointer: the window it is over (0 over a decoration or elsewhere),
  // where, in that window's client coordinates, and the buttons held.
  wl_surface* pointer_surface = nullptr;
  HWND pointer_window = 0;
  uint32_t enter_serial = 0;
  int px = 0, py = 0;
  WPARAM buttons = 0;
  HWND capture = 0;
  POINT last_screen{0, 0};

  // The compositor's repeat: rate a second (0: none) and delay in ms.
  int repeat_rate = 25, repeat_delay = 600;
  unsigned repeat_key = 0;  // the keycode that repeats, 0 for none
  uint32_t next_repeat = 0;

  // Free look: the pointer locked in place while its motion moves a pointer
  // of our own, which the program reads and puts back.
  zwp_locked_pointer_v1* lock = nullptr;
  zwp_relative_pointer_v1* relative = nullptr;
  HWND lock_window = 0;
  double vx = 0, vy = 0;  // in screen coordinates
  bool relative_seen = false;
  bool absolute_counted = false;  // the last pointer move was counted, at this time
  uint32_t absolute_time = 0;
  uint32_t last_put = 0;

  wl_cursor_theme* theme = nullptr;
  wl_surface* cursor_surface = nullptr;
  // Cursors loaded from files, made into buffers on first show; kept, as
  // the program keeps its cursors.
  std::map<HCURSOR, ShmBuffer*> file_cursors;
};
Input g_in;

// A window's client origin in screen coordinates.
POINT origin_of(HWND wnd) {
  POINT p{0, 0};
  client_to_screen(wnd, &p);
  return p;
}

POINT pointer_screen() {
  if (g_in.lock) return POINT{static_cast<int32_t>(g_in.vx), static_cast<int32_t>(g_in.vy)};
  if (!g_in.pointer_window) return g_in.last_screen;
  const POINT o = origin_of(g_in.pointer_window);
  return POINT{o.X + g_in.px, o.Y + g_in.py};
}

bool mod_active(const char* name) {
  return g_in.state && xkb_state_mod_name_is_active(g_in.state, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

WPARAM mouse_keys() {
  WPARAM w = g_in.buttons;
  if (mod_active(XKB_MOD_NAME_SHIFT)) w |= MK_SHIFT;
  if (mod_active(XKB_MOD_NAME_CTRL)) w |= MK_CONTROL;
  return w;
}

void deliver_key(unsigned keycode, bool press, uint32_t time) {
  if (!window(g_in.key_focus) || !g_in.state) return;
  const uint32_t vk = x11::vk_from_key(xkb_key_symbols(g_in.keymap, g_in.state, keycode), mod_active(XKB_MOD_NAME_NUM));
  if (vk == 0) return;
  uint32_t text = 0;
  if (press) {
    // One byte, as the X side gives: Latin-1, which the code page matches
    // outside 0x80..0x9F.
    const uint32_t cp = xkb_state_key_get_utf32(g_in.state, keycode);
    if (cp > 0 && cp < 0x100) text = cp;
  }
  input_key(g_in.key_focus, vk, keycode, press, mod_active(XKB_MOD_NAME_ALT), text, time, pointer_screen());
}

void stop_repeat() { g_in.repeat_key = 0; }

// Keyboard.

void kb_keymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(g_in.xkb, static_cast<const char*>(map), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(map, size);
  if (!keymap) return;
  if (g_in.state) xkb_state_unref(g_in.state);
  if (g_in.keymap) xkb_keymap_unref(g_in.keymap);
  g_in.keymap = keymap;
  g_in.state = xkb_state_new(keymap);
}

void kb_enter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) {
  g_in.key_surface = surface;
  uint8_t bits[32] = {};
  const uint32_t* k = static_cast<const uint32_t*>(keys->data);
  for (size_t i = 0; i < keys->size / sizeof(uint32_t); ++i) {
    const unsigned code = (k[i] + 8) & 0xFF;
    bits[code / 8] = static_cast<uint8_t>(bits[code / 8] | (1u << (code % 8)));
  }
  if (g_in.sink && surface == g_in.sink->surface) {
    g_in.sink->keyboard(g_in.sink->data, true, bits);
    return;
  }
  const HWND wnd = top_level(window_of(surface));
  if (!wnd) return;
  g_in.key_focus = wnd;
  // What is still held: keys the program saw go down and that are up now
  // are released.
  input_keys_down_now(wnd, bits);
}

void kb_leave(void*, wl_keyboard*, uint32_t, wl_surface* surface) {
  if (surface == g_in.key_surface) g_in.key_surface = nullptr;
  if (g_in.sink && surface == g_in.sink->surface) {
    uint8_t none[32] = {};
    g_in.sink->keyboard(g_in.sink->data, false, none);
    return;
  }
  const HWND wnd = top_level(window_of(surface));
  stop_repeat();
  if (wnd) input_focus_lost(wnd);
  if (!wnd || wnd == g_in.key_focus) g_in.key_focus = 0;
}

void kb_key(void*, wl_keyboard*, uint32_t, uint32_t time, uint32_t key, uint32_t state) {
  const unsigned keycode = key + 8;
  const bool press = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  if (g_in.sink && g_in.key_surface == g_in.sink->surface) {
    if (g_in.state)
      g_in.sink->key(g_in.sink->data,
                     x11::vk_from_key(xkb_key_symbols(g_in.keymap, g_in.state, keycode), mod_active(XKB_MOD_NAME_NUM)),
                     keycode, press);
    return;
  }
  deliver_key(keycode, press, time);
  if (press && g_in.keymap && g_in.repeat_rate > 0 && xkb_keymap_key_repeats(g_in.keymap, keycode)) {
    g_in.repeat_key = keycode;
    g_in.next_repeat = get_tick_count() + static_cast<uint32_t>(g_in.repeat_delay);
  } else if (!press && keycode == g_in.repeat_key) {
    stop_repeat();
  }
}

void kb_modifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                  uint32_t group) {
  if (g_in.state) xkb_state_update_mask(g_in.state, depressed, latched, locked, 0, 0, group);
}

void kb_repeat_info(void*, wl_keyboard*, int32_t rate, int32_t delay) {
  g_in.repeat_rate = rate > 0 ? rate : 0;
  g_in.repeat_delay = delay > 0 ? delay : 0;
  if (g_in.repeat_rate == 0) stop_repeat();
}

const wl_keyboard_listener kKeyboardListener = {kb_keymap, kb_enter, kb_leave, kb_key, kb_modifiers, kb_repeat_info};

// Pointer.

const char* theme_name(int id) {
  switch (id) {
    case IDC_IBEAM: return "xterm";
    case IDC_WAIT: return "watch";
    case IDC_CROSS: return "crosshair";
    case IDC_UPARROW: return "sb_up_arrow";
    case IDC_SIZE: return "fleur";
    case IDC_SIZENWSE: return "bottom_right_corner";
    case IDC_SIZENESW: return "bottom_left_corner";
    case IDC_SIZEWE: return "sb_h_double_arrow";
    case IDC_SIZENS: return "sb_v_double_arrow";
    case IDC_SIZEALL: return "fleur";
    case IDC_NO: return "X_cursor";
    case IDC_HAND: return "hand2";
    case IDC_APPSTARTING: return "watch";
    case IDC_HELP: return "question_arrow";
    default: return "left_ptr";
  }
}

void show_cursor() {
  const bool over_sink = g_in.sink && g_in.pointer_surface == g_in.sink->surface;
  if (!g_in.pointer || (!g_in.pointer_window && !over_sink)) return;
  // A window without a cursor of its own, and a message box, show the arrow.
  const WindowRecord* rec = window(g_in.pointer_window);
  const CursorRecord* c = rec ? cursor(rec->cursor) : nullptr;
  if (!g_in.theme) {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int px = size && std::atoi(size) > 0 ? std::atoi(size) : 24;
    g_in.theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), px, conn().shm);
    g_in.cursor_surface = wl_compositor_create_surface(conn().compositor);
  }
  // A cursor from a file: its own pixels, premultiplied as wl_shm's ARGB is.
  if (c && !c->system_id && c->net_wm_icon.size() >= 2 + static_cast<size_t>(c->width) * c->height && c->width > 0) {
    ShmBuffer*& buf = g_in.file_cursors[rec->cursor];
    if (!buf) {
      buf = new ShmBuffer;
      if (make_shm_buffer(*buf, c->width, c->height)) {
        for (size_t i = 0; i < static_cast<size_t>(c->width) * c->height; ++i) {
          const uint32_t p = static_cast<uint32_t>(c->net_wm_icon[i + 2]), a = p >> 24;
          auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
          buf->pixels[i] = (a << 24) | (pm((p >> 16) & 0xFF) << 16) | (pm((p >> 8) & 0xFF) << 8) | pm(p & 0xFF);
        }
      }
    }
    if (buf->buffer) {
      wl_surface_attach(g_in.cursor_surface, buf->buffer, 0, 0);
      wl_surface_damage_buffer(g_in.cursor_surface, 0, 0, c->width, c->height);
      wl_surface_commit(g_in.cursor_surface);
      wl_pointer_set_cursor(g_in.pointer, g_in.enter_serial, g_in.cursor_surface, c->hot_x, c->hot_y);
      return;
    }
  }
  wl_cursor* wc = g_in.theme ? wl_cursor_theme_get_cursor(g_in.theme, theme_name(c ? c->system_id : IDC_ARROW)) : nullptr;
  if (!wc && g_in.theme) wc = wl_cursor_theme_get_cursor(g_in.theme, "left_ptr");
  if (!wc || wc->image_count == 0) return;
  wl_cursor_image* img = wc->images[0];
  wl_surface_attach(g_in.cursor_surface, wl_cursor_image_get_buffer(img), 0, 0);
  wl_surface_damage(g_in.cursor_surface, 0, 0, static_cast<int32_t>(img->width), static_cast<int32_t>(img->height));
  wl_surface_commit(g_in.cursor_surface);
  wl_pointer_set_cursor(g_in.pointer, g_in.enter_serial, g_in.cursor_surface, static_cast<int32_t>(img->hotspot_x),
                        static_cast<int32_t>(img->hotspot_y));
}

// The window pointer input goes to: the capture's, else the one under it.
HWND pointer_target(int* x, int* y) {
  const HWND target = window(g_in.capture) ? g_in.capture : g_in.pointer_window;
  if (!target) return 0;
  const POINT o = origin_of(g_in.pointer_window), t = origin_of(target);
  *x = g_in.px + o.X - t.X;
  *y = g_in.py + o.Y - t.Y;
  return target;
}

void ptr_enter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t sx, wl_fixed_t sy) {
  g_in.pointer_surface = surface;
  g_in.pointer_window = window_of(surface);
  g_in.enter_serial = serial;
  g_in.px = to_program_pixels(sx, scale_of(g_in.pointer_window));
  g_in.py = to_program_pixels(sy, scale_of(g_in.pointer_window));
  show_cursor();
}

void ptr_leave(void*, wl_pointer*, uint32_t, wl_surface* surface) {
  if (surface != g_in.pointer_surface) return;
  g_in.last_screen = pointer_screen();
  g_in.pointer_surface = nullptr;
  g_in.pointer_window = 0;
}

bool to_sink(bool left_press, bool left_release) {
  if (!g_in.sink || g_in.pointer_surface != g_in.sink->surface) return false;
  g_in.sink->pointer(g_in.sink->data, g_in.px, g_in.py, left_press, left_release);
  return true;
}

void ptr_motion(void*, wl_pointer*, uint32_t time, wl_fixed_t sx, wl_fixed_t sy) {
  const int was_x = g_in.px, was_y = g_in.py;
  g_in.px = to_program_pixels(sx, scale_of(g_in.pointer_window));
  g_in.py = to_program_pixels(sy, scale_of(g_in.pointer_window));
  // Asked for but not yet in force (the request is on its way), the lock
  // lets the pointer move, and no relative motion comes yet: the pointer's
  // own moves move the program's pointer meanwhile, until relative motion
  // comes (the last such move may come again as the first relative one).
  if (g_in.lock && !g_in.relative_seen) {
    g_in.vx += g_in.px - was_x;
    g_in.vy += g_in.py - was_y;
    g_in.absolute_counted = true;
    g_in.absolute_time = time;
  }
  if (to_sink(false, false)) return;
  int x, y;
  const HWND target = pointer_target(&x, &y);
  if (target) input_move(target, mouse_keys(), make_lparam(x, y), time, pointer_screen());
}

void ptr_button(void*, wl_pointer*, uint32_t, uint32_t time, uint32_t button, uint32_t state) {
  // The middle button and the wheel have no use in the toolkit.
  if (button != BUTTON_LEFT && button != BUTTON_RIGHT) return;
  const bool press = state == WL_POINTER_BUTTON_STATE_PRESSED;
  if (button == BUTTON_LEFT && to_sink(press, !press)) return;
  const WPARAM bit = button == BUTTON_LEFT ? MK_LBUTTON : MK_RBUTTON;
  g_in.buttons = press ? (g_in.buttons | bit) : (g_in.buttons & ~bit);
  int x, y;
  const HWND target = pointer_target(&x, &y);
  if (!target) return;
  input_button(target, button == BUTTON_LEFT ? MouseButton::LEFT : MouseButton::RIGHT, press, mouse_keys(),
               make_lparam(x, y), time, pointer_screen());
}

void ptr_axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void ptr_frame(void*, wl_pointer*) {}
void ptr_axis_source(void*, wl_pointer*, uint32_t) {}
void ptr_axis_stop(void*, wl_pointer*, uint32_t, uint32_t) {}
void ptr_axis_discrete(void*, wl_pointer*, uint32_t, int32_t) {}
void ptr_axis_value120(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener kPointerListener = {ptr_enter, ptr_leave, ptr_motion, ptr_button, ptr_axis,
                                              ptr_frame, ptr_axis_source, ptr_axis_stop, ptr_axis_discrete,
                                              ptr_axis_value120};

// Free look.

void rel_motion(void*, zwp_relative_pointer_v1*, uint32_t utime_hi, uint32_t utime_lo, wl_fixed_t dx, wl_fixed_t dy,
                wl_fixed_t, wl_fixed_t) {
  if (!g_in.lock || !window(g_in.lock_window)) return;
  g_in.relative_seen = true;
  // Microseconds, on the clock of the pointer's own motion (milliseconds).
  const uint32_t time = static_cast<uint32_t>(((static_cast<uint64_t>(utime_hi) << 32) | utime_lo) / 1000);
  // The motion that brought the first relative one may have come first and
  // been counted already.
  if (g_in.absolute_counted && time == g_in.absolute_time) {
    g_in.absolute_counted = false;
    return;
  }
  g_in.absolute_counted = false;
  // The motion is in logical pixels; the program's pointer moves in its own.
  g_in.vx += wl_fixed_to_double(dx) * scale_of(g_in.lock_window);
  g_in.vy += wl_fixed_to_double(dy) * scale_of(g_in.lock_window);
  const POINT o = origin_of(g_in.lock_window);
  const POINT s = pointer_screen();
  input_move(g_in.lock_window, mouse_keys(), make_lparam(s.X - o.X, s.Y - o.Y), time, s);
}

const zwp_relative_pointer_v1_listener kRelativeListener = {rel_motion};

void unlock() {
  if (!g_in.lock) return;
  const POINT s = pointer_screen();
  const POINT o = origin_of(g_in.lock_window);
  // The pointer shows up where the program last put it.
  const int scale = scale_of(g_in.lock_window);
  zwp_locked_pointer_v1_set_cursor_position_hint(g_in.lock, wl_fixed_from_int(to_logical(s.X - o.X, scale)),
                                                 wl_fixed_from_int(to_logical(s.Y - o.Y, scale)));
  zwp_locked_pointer_v1_destroy(g_in.lock);
  zwp_relative_pointer_v1_destroy(g_in.relative);
  g_in.lock = nullptr;
  g_in.relative = nullptr;
  g_in.relative_seen = false;
  g_in.last_screen = s;
  g_in.lock_window = 0;
}

void seat_capabilities(void*, wl_seat* seat, uint32_t caps) {
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !g_in.keyboard) {
    g_in.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(g_in.keyboard, &kKeyboardListener, nullptr);
  } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && g_in.keyboard) {
    wl_keyboard_release(g_in.keyboard);
    g_in.keyboard = nullptr;
  }
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !g_in.pointer) {
    g_in.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(g_in.pointer, &kPointerListener, nullptr);
  } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && g_in.pointer) {
    unlock();
    wl_pointer_release(g_in.pointer);
    g_in.pointer = nullptr;
  }
}

void seat_name(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {seat_capabilities, seat_name};

}  // namespace

void bind_seat(wl_seat* seat) {
  if (!g_in.xkb) g_in.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  wl_seat_add_listener(seat, &kSeatListener, nullptr);
}

void input_tick() {
  const uint32_t now = get_tick_count();
  if (g_in.repeat_key && g_in.repeat_rate > 0) {
    uint32_t times[4];
    const int n = repeats_due(now, &g_in.next_repeat, repeat_period(g_in.repeat_rate), 4, times);
    for (int i = 0; i < n && g_in.repeat_key; ++i) deliver_key(g_in.repeat_key, true, times[i]);
  }
  if (g_in.lock && now - g_in.last_put > LOCK_IDLE_MS) unlock();
}

int input_timeout_ms() {
  int t = -1;
  const uint32_t now = get_tick_count();
  if (g_in.repeat_key) {
    const int32_t d = static_cast<int32_t>(g_in.next_repeat - now);
    t = d > 0 ? d : 0;
  }
  if (g_in.lock) {
    const int32_t d = static_cast<int32_t>(g_in.last_put + LOCK_IDLE_MS + 1 - now);
    const int lt = d > 0 ? d : 0;
    if (t < 0 || lt < t) t = lt;
  }
  return t;
}

void forget_surface(wl_surface* surface) {
  if (g_in.pointer_surface == surface) {
    g_in.pointer_surface = nullptr;
    g_in.pointer_window = 0;
  }
  const HWND wnd = window_of(surface);
  if (wnd && g_in.lock_window == wnd) unlock();
  if (wnd && g_in.key_focus == wnd) {
    g_in.key_focus = 0;
    stop_repeat();
  }
  if (wnd && g_in.capture == wnd) g_in.capture = 0;
}

void set_input_sink(const InputSink* sink) {
  g_in.sink = sink;
  stop_repeat();
}

HWND keyboard_focus() { return window(g_in.key_focus) ? g_in.key_focus : 0; }

bool cursor_pos(POINT* pt) {
  if (!pt || !connected()) return false;
  *pt = pointer_screen();
  return true;
}

bool set_cursor_pos(int x, int y) {
  if (!connected()) return false;
  Connection& c = conn();
  // Wayland lets no client move the pointer. Putting it somewhere locks it
  // where it is instead, and its motion from then on moves a pointer of the
  // layer's own, starting where it was put; the lock ends when the program
  // stops putting it back.
  g_in.vx = x;
  g_in.vy = y;
  g_in.last_put = get_tick_count();
  if (g_in.lock) return true;
  const HWND top = top_level(g_in.pointer_window);
  Surface* s = surface_of(top);
  if (!s || !c.constraints || !c.relative || !g_in.pointer) {
    g_in.last_screen = POINT{x, y};
    return false;
  }
  g_in.lock = zwp_pointer_constraints_v1_lock_pointer(c.constraints, s->surface, g_in.pointer, nullptr,
                                                      ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
  g_in.relative = zwp_relative_pointer_manager_v1_get_relative_pointer(c.relative, g_in.pointer);
  zwp_relative_pointer_v1_add_listener(g_in.relative, &kRelativeListener, nullptr);
  g_in.lock_window = top;
  flush();
  return true;
}

void capture_changed(HWND wnd) {
  // The compositor keeps sending a held button's pointer motion to the
  // surface it was pressed in, wherever the pointer goes: the capture only
  // decides which of our windows hears of it.
  g_in.capture = wnd;
}

void apply_cursor(HWND wnd) {
  if (wnd && wnd == g_in.pointer_window) show_cursor();
}

}  // namespace tvxp::internal::wl
