/*
 * Sets up the shared state for the window tests. It opens the single toolkit window, puts the
 * window procedure's global input state back to rest and pumps pending messages, so each test
 * starts from a known state and an empty queue.
 */
#include "window_fixture.h"

#include <cstring>

#include <tarvex/input.h>
#include <tarvex/window.h>
#include <tvxp/gl.h>

#include "test_support.h"
#include "toolkit_window.h"

namespace tvx_test {

void ensure_toolkit_window() { open_toolkit_window("window tests", 320, 240); }

void reset_input_state() {
  using namespace Tarvex;
  std::memset(SETKEY, 0, sizeof SETKEY);
  LEFTMOUSEDOWN = RIGHTMOUSEDOWN = LEFTMOUSEDOWN2 = RIGHTMOUSEDOWN2 = MOUSEFREE = false;
  SETMX = SETMY = SETOMX = SETOMY = XCOORD = YCOORD = ZCOORD = 0;
  XROT = YROT = XROT2 = YROT2 = DEPTH = DEPTH2 = 0;
  MPOS = {0, 0};
  MSPEED = 0;
  ACTIVE = true;
  // Capture is released too, since the press cases of the procedure test leave the pointer
  // captured to HWINDOW.
  tvxp::release_capture();
}

void drain_messages() {
  tvxp::MSG m;
  while (tvxp::peek_message(&m, 0, 0, 0, tvxp::PM_REMOVE)) {
    if (m.message == tvxp::WM_PAINT) tvxp::begin_paint(m.hwnd);
    tvxp::dispatch_message(&m);
  }
}

}  // namespace tvx_test
