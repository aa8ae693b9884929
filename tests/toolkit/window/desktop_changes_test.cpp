// The toolkit's window under what other clients do to it: a window manager
// that resizes it whatever its size hints say, or another client that
// destroys it.
#include <GL/gl.h>

#include <string>

#include <tarvex/gl_state.h>
#include <tarvex/input.h>
#include <tarvex/window.h>
#include <tvxp/gl.h>
#include <tvxp/window.h>

#include "display.h"
#include "test_support.h"
#include "window_fixture.h"

// X last: its macros collide with ordinary names above.
#include <X11/Xlib.h>

namespace {

using namespace Tarvex;

const char TITLE[] = "window tests";

// Every event the server made before this call has reached the layer, and
// the pump has handed each to its window.
void take_in_what_happened() {
  XSync(tvxp::internal::x11::display(), False);
  tvx_test::drain_messages();
}

// The new client size becomes WIDTH and HEIGHT, which the next frame's
// set-up builds its viewport from, and the status bar spans the new width
// along the new bottom edge.
TEST(DesktopChanges, AResizedWindowGivesItsSizeToTheFrameAndTheStatusBar) {
  TVX_REQUIRE_DISPLAY();
  tvx_test::ensure_toolkit_window();
  MAXSTATUSITEM = 0;
  HSTATUS = CREATESTATUSBAR(HWINDOW);
  ASSERT_NE(HSTATUS, 0u);
  ASSERT_EQ(WIDTH, 320);
  ASSERT_EQ(HEIGHT, 240);

  tvx_test::resize_x_window(tvx_test::x_window_titled(TITLE), 500, 380);
  take_in_what_happened();
  EXPECT_EQ(WIDTH, 500);
  EXPECT_EQ(HEIGHT, 380);
  tvxp::RECT bar{}, window{};
  ASSERT_TRUE(tvxp::get_window_rect(HSTATUS, &bar));
  ASSERT_TRUE(tvxp::get_window_rect(HWINDOW, &window));
  EXPECT_EQ(bar.right - bar.left, 500);
  EXPECT_EQ(bar.bottom, window.bottom);

  OPENGL_INIT(100.0, 0, 0, 0, 0);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 500);
  EXPECT_EQ(viewport[3], 380);
}

// Another client destroys the window (xdotool windowclose): the window
// procedure hears of it as the close box's destroy, so the frame loop ends,
// and the frame still drawn and presented after it, and the teardown, make
// no X error appear.
TEST(DesktopChanges, ADestroyedWindowEndsTheLoopQuietly) {
  TVX_REQUIRE_DISPLAY();
  tvx_test::ensure_toolkit_window();
  ASSERT_TRUE(ACTIVE);
  tvx_test::destroy_x_window(tvx_test::x_window_titled(TITLE));
  ::testing::internal::CaptureStderr();
  take_in_what_happened();
  const bool active = ACTIVE;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  OPENGL_INIT(100.0, 0, 0, 0, 0);
  glFinish();
  const bool presented = tvxp::swap_buffers(DCWINDOW);
  DELETEOGLWINDOW();
  XSync(tvxp::internal::x11::display(), False);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(active);
  EXPECT_FALSE(presented) << "nothing is left to present to";
  EXPECT_EQ(err.find("X error"), std::string::npos) << err;
}

}  // namespace
