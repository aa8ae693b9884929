// The layer's X connection, for code that shares it without X headers of its
// own (a test that puts a window of its own beside the layer's). Declared
// with the X types' own underlying names, so x11_common.h and this header
// declare the same functions.
#pragma once

struct _XDisplay;

namespace tvxp::internal::x11 {

// The display, opened on first use; nullptr when none can be opened.
_XDisplay* display();
// The root window of the default screen (an X window id), 0 without a display.
unsigned long root();

}  // namespace tvxp::internal::x11
