// What the layer asks of its own windows, and what its tests ask: calls the
// toolkit does without. Needs no display to compile against.
#pragma once

#include <tvxp/window.h>

namespace tvxp::internal {

// Copies the registered class of that name into *out; false when there is none.
bool get_class_info(const char* name, WNDCLASS* out);
bool is_window(HWND wnd);
// The top-level window a window belongs to (itself when it is one).
HWND top_level(HWND wnd);
// A point in the window's client coordinates to screen coordinates.
bool client_to_screen(HWND wnd, POINT* pt);
// The window holding the pointer capture, or 0.
HWND get_capture();
// The window a device context draws on, or 0.
HWND window_from_dc(HDC dc);
// Every window handle ever given out is below this bound.
HWND window_handle_end();
// The procedure of a live window, or nullptr.
WNDPROC window_procedure(HWND wnd);
// The window is shown and has something to repaint.
bool window_owes_paint(HWND wnd);

}  // namespace tvxp::internal
