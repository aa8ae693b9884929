// Window calls of the layer that the toolkit does without: kept for the
// layer's own use and its tests. Needs no display to compile against.
#pragma once

#include <cstdint>

#include <tvxp/types.h>

namespace tvxp {

bool unregister_class(const char* name);
bool set_window_text(HWND wnd, const char* text);
// Client rectangle: origin 0, 0 and the client size.
bool get_client_rect(HWND wnd, RECT* out);
uint32_t get_window_style(HWND wnd);
// The window a device context draws on, or 0.
HWND window_from_dc(HDC dc);

}  // namespace tvxp
