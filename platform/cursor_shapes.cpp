// System cursors by id, as X cursor-font shapes.
#include "cursor_shapes.h"

#include <tvxp/window.h>

#include <X11/cursorfont.h>

namespace tvxp::internal::x11 {

// Maps a system cursor id to an X cursor-font shape with a fixed switch. Some ids share a shape:
// IDC_SIZE and IDC_SIZEALL both give XC_fleur, and IDC_WAIT and IDC_APPSTARTING both give
// XC_watch.
int cursor_font_shape(int id) {
  switch (id) {
    case IDC_ARROW: return XC_left_ptr;
    case IDC_IBEAM: return XC_xterm;
    case IDC_WAIT: return XC_watch;
    case IDC_CROSS: return XC_crosshair;
    case IDC_UPARROW: return XC_sb_up_arrow;
    case IDC_SIZE: return XC_fleur;
    case IDC_SIZENWSE: return XC_bottom_right_corner;
    case IDC_SIZENESW: return XC_bottom_left_corner;
    case IDC_SIZEWE: return XC_sb_h_double_arrow;
    case IDC_SIZENS: return XC_sb_v_double_arrow;
    case IDC_SIZEALL: return XC_fleur;
    case IDC_NO: return XC_X_cursor;
    case IDC_HAND: return XC_hand2;
    case IDC_APPSTARTING: return XC_watch;
    case IDC_HELP: return XC_question_arrow;
    // Any id not listed gives -1, which is not a cursor-font shape, so a caller can tell that the
    // id has no X cursor.
    default: return -1;
  }
}

}  // namespace tvxp::internal::x11
