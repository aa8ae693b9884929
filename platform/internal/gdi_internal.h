// Window shapes, as the window code sees them. Free of X headers.
#pragma once

#include <tvxp/types.h>

namespace tvxp::internal {

// A window's shape is released with the window, and put on again when its X
// window is re-created.
void forget_window_shape(HWND wnd);
void reapply_window_shape(HWND wnd);

}  // namespace tvxp::internal
