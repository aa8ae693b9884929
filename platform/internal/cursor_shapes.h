// System cursors by id, as X cursor-font shapes. Needs no display.
#pragma once

namespace tvxp::internal::x11 {

// The cursor-font shape (an XC_ value) closest to the system cursor `id`
// (IDC_ARROW, IDC_IBEAM, ... of <tvxp/window.h>); -1 for an id that names
// no cursor.
int cursor_font_shape(int id);

}  // namespace tvxp::internal::x11
