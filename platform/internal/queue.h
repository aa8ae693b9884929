// The message queue as the rest of the layer feeds it: input reported by the
// window system's event source in the layer's own terms, each call adding its
// messages by the queue's rules. Free of any window system's headers, so
// that every event source feeds the same rules.
#pragma once

#include <cstdint>

#include <tvxp/types.h>

namespace tvxp::internal {

// The event source of the window system in use (x11_events.cpp): takes what
// the window system has sent into the queue, never waiting; and waits up to
// `timeout_ms` for it to send more, false when there is no connection.
void pump_window_system();
bool wait_for_window_system(int timeout_ms);

enum class MouseButton { LEFT, RIGHT };

// A key went down or up in the top-level window `top`: `vk` its virtual-key
// code, `scancode` the window system's number for the key (the key table is
// kept by it, 0..255), `alt` whether Alt is held, `text` the character it
// types (0 for none), `pt` the pointer in screen coordinates. A press of a
// key already down is an auto-repeat.
void input_key(HWND top, uint32_t vk, unsigned scancode, bool press, bool alt, uint32_t text, uint32_t time, POINT pt);
// A button went down or up in `wnd`, at `pos` (client coordinates packed as
// make_lparam does), with `keys` the MK_* state after the change.
void input_button(HWND wnd, MouseButton button, bool press, WPARAM keys, LPARAM pos, uint32_t time, POINT pt);
// The pointer moved in `wnd` (or, captured, anywhere), with `keys` held.
void input_move(HWND wnd, WPARAM keys, LPARAM pos, uint32_t time, POINT pt);
// The top-level window lost the keyboard: the keys and buttons it saw go down
// and not up are released.
void input_focus_lost(HWND top);
// The window system's word on which keys are down (a bit a scancode), as the
// keyboard comes back to `top`: keys it reports up are released.
void input_keys_down_now(HWND top, const uint8_t key_bits[32]);
// The window's client area has a new size.
void input_resized(HWND wnd, int width, int height);
// The window manager asks the window to close (its close button).
void input_close_request(HWND wnd);

// What window creation and destruction tell the queue.
void forget_window_messages(HWND wnd);
// A quit message waits: the program is on its way out.
bool quit_posted();

}  // namespace tvxp::internal
