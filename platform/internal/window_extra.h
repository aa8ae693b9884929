// Window calls of the layer that the toolkit does without: kept for the
// layer's own use and its tests. Needs no display to compile against.
#pragma once

#include <cstdint>

#include <tvxp/window.h>

namespace tvxp {

bool unregister_class(const char* name);
// Copies the registered class of that name into *out; false when there is none.
bool get_class_info(const char* name, WNDCLASS* out);
bool is_window(HWND wnd);
// A point in the window's client coordinates to screen coordinates.
bool client_to_screen(HWND wnd, POINT* pt);
// The window holding the pointer capture, or 0.
HWND get_capture();
bool set_window_text(HWND wnd, const char* text);
// Client rectangle: origin 0, 0 and the client size.
bool get_client_rect(HWND wnd, RECT* out);
uint32_t get_window_style(HWND wnd);
// The window a device context draws on, or 0.
HWND window_from_dc(HDC dc);

}  // namespace tvxp
