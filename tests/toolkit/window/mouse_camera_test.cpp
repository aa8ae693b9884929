// The mouse camera multiplied onto the model-view matrix.
#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <vector>

#include <tarvex/input.h>
#include <tarvex/window.h>

#include "test_support.h"
#include "window_queries.h"
#include "window_fixture.h"

// X last: its macros (None, Bool) collide with ordinary names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace Tarvex;

struct Mat {
  double m[16];  // column-major, as GL keeps it
};

Mat identity() {
  Mat r{};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Mat mul(const Mat& a, const Mat& b) {
  Mat r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) r.m[c * 4 + row] += a.m[k * 4 + row] * b.m[c * 4 + k];
  return r;
}

Mat translate(double x, double y, double z) {
  Mat r = identity();
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

// The rotation GL defines for glRotate.
Mat rotate(double deg, double x, double y, double z) {
  double len = std::sqrt(x * x + y * y + z * z);
  x /= len;
  y /= len;
  z /= len;
  double a = deg * M_PI / 180, c = std::cos(a), s = std::sin(a);
  Mat r = identity();
  r.m[0] = x * x * (1 - c) + c;
  r.m[4] = x * y * (1 - c) - z * s;
  r.m[8] = x * z * (1 - c) + y * s;
  r.m[1] = y * x * (1 - c) + z * s;
  r.m[5] = y * y * (1 - c) + c;
  r.m[9] = y * z * (1 - c) - x * s;
  r.m[2] = x * z * (1 - c) - y * s;
  r.m[6] = y * z * (1 - c) + x * s;
  r.m[10] = z * z * (1 - c) + c;
  return r;
}

struct Row {
  int32_t xyz;
  double tx, ty, tz;             // translation, in units of DEPTH
  double ax1, ay1, az1;          // axis of the XROT turn
  double ax2, ay2, az2;          // axis of the YROT turn
};

class MouseCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVX_REQUIRE_DISPLAY();
    tvx_test::ensure_toolkit_window();
    tvx_test::reset_input_state();
  }
};

TEST_F(MouseCameraTest, FourAxisRows) {
  const Row rows[] = {
      {GL_M0, 0, 0, -1, 1, 0, 0, 0, 1, 0},
      {GL_MX, 0, -1, 0, 1, 0, 0, 0, 0, 1},
      {GL_MY, -1, 0, 0, 0, 0, -1, 0, 1, 0},
      {GL_MZ, 0, 0, -1, 0, 1, 0, 1, 0, 0},
  };
  DEPTH = 5;
  XROT = 30;
  YROT = 45;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.xyz);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);  // the calls multiply onto whatever is current
    SETGLMOUSEMOVE(r.xyz, 7);
    EXPECT_EQ(MSPEED, 7);
    EXPECT_FLOAT_EQ(MY.X, r.tx * 5);
    EXPECT_FLOAT_EQ(MY.Y, r.ty * 5);
    EXPECT_FLOAT_EQ(MY.Z, r.tz * 5);
    Mat want = mul(mul(mul(translate(1, 2, 3), translate(r.tx * 5, r.ty * 5, r.tz * 5)),
                       rotate(30, r.ax1, r.ay1, r.az1)),
                   rotate(45, r.ax2, r.ay2, r.az2));
    GLfloat got[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, got);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want.m[i], 1e-5) << "element " << i;
  }
}

TEST_F(MouseCameraTest, OutOfRangeAxisOnlyStoresTheSpeed) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  DEPTH = 5;
  XROT = 30;
  MY = {9, 9, 9};
  SETGLMOUSEMOVE(4, 3);
  EXPECT_EQ(MSPEED, 3);
  EXPECT_FLOAT_EQ(MY.X, 9);
  GLfloat got[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, got);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], (i % 5 == 0) ? 1.0f : 0.0f);
}

// Posts one message and lets the pump hand it to the window procedure.
void deliver(UINT message, WPARAM keys, int x, int y) {
  tvxp::post_message(HWINDOW, message, keys, tvxp::make_lparam(x, y));
  SETGLMSG();
}

class MouseDragTest : public MouseCameraTest {
 protected:
  void SetUp() override {
    MouseCameraTest::SetUp();
    tvx_test::drain_messages();
    MSPEED = 2;
  }
  void TearDown() override { tvx_test::reset_input_state(); }
};

// A captured drag that leaves the window to the left keeps turning the
// camera one degree per pixel, with no jump where x crosses 0.
TEST_F(MouseDragTest, LeftDragPastTheLeftEdgeTurnsSmoothly) {
  deliver(tvxp::WM_LBUTTONDOWN, tvxp::MK_LBUTTON, 20, 50);
  ASSERT_EQ(tvxp::internal::get_capture(), HWINDOW);
  for (int x = 19; x >= -40; --x) {
    const float before = YROT;
    deliver(tvxp::WM_MOUSEMOVE, tvxp::MK_LBUTTON, x, 50);
    ASSERT_EQ(YROT, before - 1) << "at x = " << x;
    EXPECT_EQ(SETOMX, x);
  }
  EXPECT_EQ(YROT, -60);
  EXPECT_EQ(YROT2, -60);
  EXPECT_EQ(XROT, 0);
  EXPECT_EQ(XCOORD, -40);
  deliver(tvxp::WM_LBUTTONUP, 0, -40, 50);
}

// A right drag above the window moves the camera farther, 0.2 per pixel;
// sixty single-precision steps of 0.2 come to 12 within their rounding.
TEST_F(MouseDragTest, RightDragPastTheTopEdgeMovesTheCameraSmoothly) {
  deliver(tvxp::WM_RBUTTONDOWN, tvxp::MK_RBUTTON, 50, 20);
  EXPECT_EQ(ZCOORD, 20);
  for (int y = 19; y >= -40; --y) {
    const float before = DEPTH;
    deliver(tvxp::WM_MOUSEMOVE, tvxp::MK_RBUTTON, 50, y);
    ASSERT_NEAR(DEPTH - before, 0.2f, 1e-5) << "at y = " << y;
  }
  deliver(tvxp::WM_RBUTTONUP, 0, 50, -40);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  SETGLMOUSEMOVE(GL_M0, 2);
  GLfloat got[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, got);
  EXPECT_NEAR(got[14], -12.0f, 1e-4);
  EXPECT_FLOAT_EQ(DEPTH2, DEPTH);
}

// A real drag, merged in the queue, turns the camera exactly as far as the
// same moves handled one by one.
TEST_F(MouseDragTest, MergedDragEndsWhereTheUnmergedOneDoes) {
  Display* dpy = XOpenDisplay(nullptr);
  ASSERT_NE(dpy, nullptr);
  tvxp::POINT origin{0, 0};
  tvxp::internal::client_to_screen(HWINDOW, &origin);
  struct Move {
    int x, y;
  };
  std::vector<Move> moves;
  for (int i = 1; i <= 250; ++i) moves.push_back({20 + i, 100 + (i * 7) % 31});
  XTestFakeMotionEvent(dpy, -1, origin.X + 20, origin.Y + 100, CurrentTime);
  XSync(dpy, False);
  tvx_test::drain_messages();
  XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
  for (const Move& m : moves) XTestFakeMotionEvent(dpy, -1, origin.X + m.x, origin.Y + m.y, CurrentTime);
  XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  // F9 last: once it reads held, the whole drag has been through the pump.
  KeyCode f9 = XKeysymToKeycode(dpy, XK_F9);
  XTestFakeKeyEvent(dpy, f9, True, CurrentTime);
  XSync(dpy, False);
  // Only pumps that hand the window a move count: how many find the queue
  // still empty depends on how soon the server delivers, which a loaded run
  // cannot promise.
  int moves_handled = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!SETKEY[120] && std::chrono::steady_clock::now() < until) {
    MSG_.message = tvxp::WM_NULL;  // left as it is by a pump that finds nothing
    SETGLMSG();
    if (MSG_.message == tvxp::WM_MOUSEMOVE) ++moves_handled;
  }
  XTestFakeKeyEvent(dpy, f9, False, CurrentTime);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  ASSERT_TRUE(SETKEY[120]) << "the drag never reached the window";
  const float merged_x = XROT, merged_y = YROT;
  EXPECT_GT(moves_handled, 0);
  EXPECT_LT(moves_handled, 100) << "250 moves sent should reach the window merged into far fewer";

  tvx_test::reset_input_state();
  MSPEED = 2;
  GLWNDPROC(HWINDOW, tvxp::WM_LBUTTONDOWN, tvxp::MK_LBUTTON, tvxp::make_lparam(20, 100));
  for (const Move& m : moves) GLWNDPROC(HWINDOW, tvxp::WM_MOUSEMOVE, tvxp::MK_LBUTTON, tvxp::make_lparam(m.x, m.y));
  GLWNDPROC(HWINDOW, tvxp::WM_LBUTTONUP, 0, tvxp::make_lparam(moves.back().x, moves.back().y));
  EXPECT_EQ(merged_x, XROT);
  EXPECT_EQ(merged_y, YROT);
  EXPECT_EQ(YROT, 250);
  tvx_test::drain_messages();
}

}  // namespace
