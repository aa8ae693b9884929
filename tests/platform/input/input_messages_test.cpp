// Real X input becomes the messages the toolkit expects: virtual-key codes,
// client coordinates in the two halves of lParam, button bits, system keys,
// capture, the close request and the context menu.
#include <chrono>
#include <string>
#include <vector>

#include <unistd.h>

#include <tvxp/window.h>

#include "display.h"
#include "queue_rules.h"
#include "test_support.h"
#include "window_queries.h"

// X last: its macros collide with ordinary names above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace tvxp;
using namespace tvxp::internal;

std::vector<MSG> g_seen;
bool g_record = true;

// Every event the server made before this call has reached the layer's own
// connection.
void layer_round_trip() { XSync(tvxp::internal::x11::display(), False); }

LRESULT recording_proc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (g_record && message != WM_PAINT) g_seen.push_back(MSG{wnd, message, wparam, lparam, 0, {0, 0}, 0});
  return def_window_proc(wnd, message, wparam, lparam);
}

class InputMessagesTest : public ::testing::Test {
 protected:
  static HWND wnd_;
  Display* dpy_ = nullptr;

  void SetUp() override {
    TVX_REQUIRE_DISPLAY();
    if (!wnd_) {
      WNDCLASS cls{0, recording_proc, 0, 0, get_sys_color_brush(15), "InputTestWindow"};
      ASSERT_NE(register_class(cls), 0);
      EXPECT_EQ(register_class(cls), 0) << "a name registers once";
      wnd_ = create_window("InputTestWindow", "input test", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 300, 200, 0, 0);
      ASSERT_NE(wnd_, 0u);
    }
    dpy_ = XOpenDisplay(nullptr);
    ASSERT_NE(dpy_, nullptr);
    XTestFakeMotionEvent(dpy_, -1, 150, 100, CurrentTime);
    XSync(dpy_, False);
    pump(100);
    g_seen.clear();
  }
  void TearDown() override {
    release_capture();
    if (dpy_) XCloseDisplay(dpy_);
  }

  void pump(int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    MSG m;
    while (std::chrono::steady_clock::now() < until) {
      while (peek_message(&m, 0, 0, 0, PM_REMOVE)) {
        translate_message(&m);
        dispatch_message(&m);
      }
    }
  }
  void key(KeySym sym, bool press) {
    XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, sym), press, CurrentTime);
    XSync(dpy_, False);
  }
  std::vector<MSG> of(UINT message) {
    std::vector<MSG> out;
    for (const MSG& m : g_seen)
      if (m.message == message) out.push_back(m);
    return out;
  }
  unsigned long xwin() { return tvx_test::x_window_titled("input test"); }
};
HWND InputMessagesTest::wnd_ = 0;

TEST_F(InputMessagesTest, LettersGiveOneCodeWhateverTheShiftState) {
  key(XK_Shift_L, true);
  key(XK_a, true);
  key(XK_a, false);
  key(XK_Shift_L, false);
  key(XK_a, true);
  key(XK_a, false);
  key(XK_Escape, true);
  key(XK_Escape, false);
  key(XK_7, true);
  key(XK_7, false);
  pump(150);
  std::vector<WPARAM> downs;
  for (const MSG& m : of(WM_KEYDOWN)) downs.push_back(m.wParam);
  EXPECT_EQ(downs, (std::vector<WPARAM>{16, 65, 65, 27, 55}));
  EXPECT_EQ(of(WM_KEYUP).size(), 5u);
  // The characters take their own turn: "A", "a", Escape, "7".
  std::vector<WPARAM> chars;
  for (const MSG& m : of(WM_CHAR)) chars.push_back(m.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 'a', 27, '7'}));
}

TEST_F(InputMessagesTest, AltAndF10ArriveAsSystemKeys) {
  key(XK_Alt_L, true);
  key(XK_x, true);
  key(XK_x, false);
  key(XK_Alt_L, false);
  key(XK_F10, true);
  key(XK_F10, false);
  pump(150);
  EXPECT_TRUE(of(WM_KEYDOWN).empty());
  std::vector<WPARAM> sys;
  for (const MSG& m : of(WM_SYSKEYDOWN)) sys.push_back(m.wParam);
  EXPECT_EQ(sys, (std::vector<WPARAM>{18, 'X', 121}));
}

TEST_F(InputMessagesTest, MouseMessagesCarryClientPositionAndButtons) {
  XTestFakeMotionEvent(dpy_, -1, 40, 30, CurrentTime);
  XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
  XTestFakeMotionEvent(dpy_, -1, 45, 32, CurrentTime);
  XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
  XSync(dpy_, False);
  pump(150);
  auto downs = of(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  RECT r;
  get_window_rect(wnd_, &r);
  POINT origin{0, 0};
  client_to_screen(wnd_, &origin);
  EXPECT_EQ(lo_word(downs[0].lParam), 40 - origin.X);
  EXPECT_EQ(hi_word(downs[0].lParam), 30 - origin.Y);
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
  bool dragged = false;
  for (const MSG& m : of(WM_MOUSEMOVE))
    if (lo_word(m.lParam) == 45 - origin.X && (m.wParam & MK_LBUTTON)) dragged = true;
  EXPECT_TRUE(dragged);
  auto ups = of(WM_LBUTTONUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam & MK_LBUTTON, 0u);
}

// While captured, a pointer left of and above the window reports negative
// client positions, packed as two's complement in the 16-bit halves of
// lParam and read back by the signed readers.
TEST_F(InputMessagesTest, CapturedPointerOutsideWrapsTo16Bits) {
  XTestFakeMotionEvent(dpy_, -1, 200, 150, CurrentTime);
  XSync(dpy_, False);
  pump(50);
  set_capture(wnd_);
  EXPECT_EQ(get_capture(), wnd_);
  POINT origin{0, 0};
  client_to_screen(wnd_, &origin);
  // Move the window away from the screen origin so that there is room to its left.
  move_window(wnd_, 100, 100, 300, 200, false);
  pump(100);
  origin = POINT{0, 0};
  client_to_screen(wnd_, &origin);
  g_seen.clear();
  XTestFakeMotionEvent(dpy_, -1, origin.X - 5, origin.Y - 3, CurrentTime);
  XSync(dpy_, False);
  pump(100);
  auto moves = of(WM_MOUSEMOVE);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(lo_word(moves.back().lParam), 65531);
  EXPECT_EQ(hi_word(moves.back().lParam), 65533);
  EXPECT_EQ(get_x_lparam(moves.back().lParam), -5);
  EXPECT_EQ(get_y_lparam(moves.back().lParam), -3);
  release_capture();
  move_window(wnd_, 0, 0, 300, 200, false);
  pump(50);
}

// A key tapped after the input under test: once its press is in the queue,
// everything sent before it is there too.
void queue_sentinel_key(Display* dpy) {
  KeyCode k = XKeysymToKeycode(dpy, XK_F9);
  XTestFakeKeyEvent(dpy, k, True, CurrentTime);
  XTestFakeKeyEvent(dpy, k, False, CurrentTime);
  XSync(dpy, False);
}

// Takes every message out of the queue once the sentinel's press is in it,
// without dispatching anything before. After the round trip every event the
// input made has reached the layer's connection.
std::vector<MSG> take_queue_at_sentinel() {
  layer_round_trip();
  MSG m;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!peek_message(&m, 0, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && std::chrono::steady_clock::now() < until) {
  }
  std::vector<MSG> out;
  while (peek_message(&m, 0, 0, 0, PM_REMOVE))
    if (m.message != WM_PAINT) out.push_back(m);
  return out;
}

// A fast drag keeps at most one mouse move waiting, updated to the newest
// position: one message per frame then keeps up with any mouse rate.
TEST_F(InputMessagesTest, BurstOfMotionLeavesOneMovePending) {
  for (int i = 0; i < 1000; ++i) XTestFakeMotionEvent(dpy_, -1, 10 + i % 280, 20 + (i / 280) * 40, CurrentTime);
  queue_sentinel_key(dpy_);
  std::vector<MSG> queued = take_queue_at_sentinel();
  std::vector<MSG> moves;
  for (const MSG& m : queued)
    if (m.message == WM_MOUSEMOVE) moves.push_back(m);
  ASSERT_EQ(moves.size(), 1u);
  POINT origin{0, 0};
  client_to_screen(wnd_, &origin);
  EXPECT_EQ(get_x_lparam(moves[0].lParam), 10 + 999 % 280 - origin.X);
  EXPECT_EQ(get_y_lparam(moves[0].lParam), 20 + (999 / 280) * 40 - origin.Y);
  EXPECT_EQ(moves[0].pt.X, 10 + 999 % 280);
}

// Merging stops at anything queued after the move: presses, releases and
// moves keep their order, and a move with other buttons held is not merged.
TEST_F(InputMessagesTest, PressBetweenBurstsKeepsItsPlace) {
  for (int i = 0; i < 300; ++i) XTestFakeMotionEvent(dpy_, -1, 20 + i % 200, 40, CurrentTime);
  XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
  for (int i = 0; i < 300; ++i) XTestFakeMotionEvent(dpy_, -1, 30 + i % 200, 60, CurrentTime);
  XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
  XTestFakeMotionEvent(dpy_, -1, 77, 88, CurrentTime);
  queue_sentinel_key(dpy_);
  std::vector<MSG> queued = take_queue_at_sentinel();
  std::vector<UINT> order;
  std::vector<int> xs;
  for (const MSG& m : queued) {
    if (m.message < WM_MOUSEMOVE || m.message > WM_RBUTTONUP) continue;
    order.push_back(m.message);
    xs.push_back(get_x_lparam(m.lParam));
  }
  POINT origin{0, 0};
  client_to_screen(wnd_, &origin);
  EXPECT_EQ(order, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE}));
  EXPECT_EQ(xs, (std::vector<int>{20 + 299 % 200 - origin.X, 20 + 299 % 200 - origin.X, 30 + 299 % 200 - origin.X,
                                  30 + 299 % 200 - origin.X, 77 - origin.X}));
}

TEST_F(InputMessagesTest, RightReleaseGivesTheContextMenu) {
  XTestFakeMotionEvent(dpy_, -1, 60, 60, CurrentTime);
  XTestFakeButtonEvent(dpy_, 3, True, CurrentTime);
  XTestFakeButtonEvent(dpy_, 3, False, CurrentTime);
  XSync(dpy_, False);
  pump(150);
  EXPECT_EQ(of(WM_RBUTTONDOWN).size(), 1u);
  ASSERT_EQ(of(WM_CONTEXTMENU).size(), 1u);
  EXPECT_EQ(lo_word(of(WM_CONTEXTMENU)[0].lParam), 60);  // screen coordinates
}

TEST_F(InputMessagesTest, CloseRequestDestroysThroughDefaultProcessing) {
  WNDCLASS cls{0, recording_proc, 0, 0, 0, "CloseTestWindow"};
  register_class(cls);
  HWND w = create_window("CloseTestWindow", "close me", WS_POPUP | WS_VISIBLE | WS_CAPTION, 400, 0, 100, 100, 0, 0);
  ASSERT_NE(w, 0u);
  pump(50);
  g_seen.clear();
  Window xw = 0;
  {
    // The X window is found by its title.
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n);
    for (unsigned i = 0; i < n; ++i) {
      char* name = nullptr;
      if (XFetchName(dpy_, children[i], &name) && name) {
        if (std::string(name) == "close me") xw = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  ASSERT_NE(xw, 0u);
  tvx_test::send_close_request(xw);
  pump(150);
  EXPECT_FALSE(is_window(w));
  int destroys = 0;
  for (const MSG& m : g_seen) destroys += m.message == WM_DESTROY;
  EXPECT_EQ(destroys, 1) << "destroying sends the destroy message once";
  EXPECT_EQ(of(WM_CLOSE).size(), 1u);
}

}  // namespace

namespace {

// The server's auto-repeat at 50 a second after a quarter second, as a fast
// typist sets it; the rate it had comes back afterwards.
class HeldKeyTest : public InputMessagesTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    InputMessagesTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XkbGetAutoRepeatRate(dpy_, XkbUseCoreKbd, &delay_, &interval_));
    XkbSetAutoRepeatRate(dpy_, XkbUseCoreKbd, 250, 20);
    XSync(dpy_, False);
  }
  void TearDown() override {
    if (dpy_) XkbSetAutoRepeatRate(dpy_, XkbUseCoreKbd, delay_, interval_);
    InputMessagesTest::TearDown();
  }
  unsigned delay_ = 660, interval_ = 40;
};

// A key held for a second repeats some 38 times; while nothing takes
// messages off the queue the repeats raise the count of the one waiting
// key-down instead of queueing their own. With a 1,000 Hz drag at the same
// time, moves and repeats merge past each other, moves never past the
// button's press or release, and presses and releases keep their order.
TEST_P(HeldKeyTest, RepeatsRaiseTheWaitingKeyDownsCount) {
  const bool drag = GetParam();
  key(XK_d, true);
  if (drag) XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    if (drag) {
      XTestFakeMotionEvent(dpy_, -1, 20 + i % 250, 60, CurrentTime);
      XFlush(dpy_);
    }
    usleep(1000);
  }
  if (drag) XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
  key(XK_d, false);
  queue_sentinel_key(dpy_);
  std::vector<MSG> queued = take_queue_at_sentinel();

  std::vector<std::string> order;
  int downs = 0, moves = 0;
  unsigned count = 0;
  for (const MSG& m : queued) {
    if (m.message == WM_KEYDOWN && m.wParam == 'D') {
      ++downs;
      count += tvxp::internal::repeat_count(m.lParam);
      if (order.empty() || order.back() != "D down") order.push_back("D down");
    } else if (m.message == WM_KEYUP && m.wParam == 'D') {
      order.push_back("D up");
    } else if (m.message == WM_LBUTTONDOWN) {
      order.push_back("left down");
    } else if (m.message == WM_LBUTTONUP) {
      order.push_back("left up");
    } else if (m.message == WM_MOUSEMOVE) {
      ++moves;
    }
  }
  EXPECT_GE(count, 25u) << "the press and its repeats, counted";
  if (drag) {
    // A repeat is no press: the repeats join the first key-down past the
    // button's press.
    EXPECT_EQ(order, (std::vector<std::string>{"D down", "left down", "left up", "D up"}));
    EXPECT_EQ(downs, 1);
    EXPECT_LE(moves, 2);
  } else {
    EXPECT_EQ(order, (std::vector<std::string>{"D down", "D up"}));
    EXPECT_EQ(downs, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Drag, HeldKeyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("WithADrag") : std::string("Alone");
                         });

// How the keyboard leaves the window: another window takes the focus, or a
// window manager grabs the keyboard for its own Alt+Tab.
enum class Leave { ANOTHER_WINDOW, KEYBOARD_GRAB };

class FocusLossTest : public InputMessagesTest, public ::testing::WithParamInterface<Leave> {};

// What the window saw go down comes up as the keyboard leaves, through the
// queue: the real releases would reach whoever has the keyboard then. The
// right button's made-up release opens no context menu.
TEST_P(FocusLossTest, ReleasesEveryKeyAndButtonStillDown) {
  XTestFakeMotionEvent(dpy_, -1, 150, 100, CurrentTime);
  key(XK_d, true);
  XTestFakeButtonEvent(dpy_, 3, True, CurrentTime);
  XSync(dpy_, False);
  pump(100);
  ASSERT_EQ(of(WM_KEYDOWN).size(), 1u);
  ASSERT_EQ(of(WM_RBUTTONDOWN).size(), 1u);
  g_seen.clear();

  Window other = 0;
  if (GetParam() == Leave::ANOTHER_WINDOW) {
    other = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 600, 0, 50, 50, 0, 0, 0);
    XMapWindow(dpy_, other);
    XEvent ev;
    XSelectInput(dpy_, other, StructureNotifyMask);
    XSync(dpy_, False);
    XWindowAttributes wa;
    while (XGetWindowAttributes(dpy_, other, &wa) && wa.map_state != IsViewable) usleep(1000);
    XSetInputFocus(dpy_, other, RevertToParent, CurrentTime);
    (void)ev;
  } else {
    ASSERT_EQ(XGrabKeyboard(dpy_, DefaultRootWindow(dpy_), False, GrabModeAsync, GrabModeAsync, CurrentTime),
              GrabSuccess);
  }
  XSync(dpy_, False);
  layer_round_trip();
  pump(100);
  auto ups = of(WM_KEYUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>('D'));
  EXPECT_EQ(of(WM_RBUTTONUP).size(), 1u);
  EXPECT_TRUE(of(WM_CONTEXTMENU).empty()) << "no click was made";

  // The real releases, made elsewhere, add nothing for the key.
  key(XK_d, false);
  XTestFakeButtonEvent(dpy_, 3, False, CurrentTime);
  if (other) XDestroyWindow(dpy_, other);
  XUngrabKeyboard(dpy_, CurrentTime);
  XSetInputFocus(dpy_, xwin(), RevertToParent, CurrentTime);
  XSync(dpy_, False);
  layer_round_trip();
  pump(100);
  EXPECT_EQ(of(WM_KEYUP).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Leave, FocusLossTest, ::testing::Values(Leave::ANOTHER_WINDOW, Leave::KEYBOARD_GRAB),
                         [](const ::testing::TestParamInfo<Leave>& i) {
                           return i.param == Leave::ANOTHER_WINDOW ? std::string("AnotherWindow")
                                                                   : std::string("KeyboardGrab");
                         });

// The server's key vector, as it comes after the focus returns: a key it
// reports up is released, whatever the window last saw of it.
TEST_F(InputMessagesTest, KeysTheServerReportsUpAreReleased) {
  key(XK_d, true);
  pump(100);
  ASSERT_EQ(of(WM_KEYDOWN).size(), 1u);
  XEvent ev{};
  ev.xkeymap.type = KeymapNotify;
  ev.xkeymap.window = xwin();
  XSendEvent(dpy_, xwin(), False, KeymapStateMask, &ev);
  XSync(dpy_, False);
  layer_round_trip();
  pump(100);
  auto ups = of(WM_KEYUP);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>('D'));
  key(XK_d, false);
  pump(50);
}

// A window manager that resizes the window whatever its size hints say: the
// window hears of its new client size.
TEST_F(InputMessagesTest, AResizeByAnotherClientSendsTheNewSize) {
  tvx_test::resize_x_window(xwin(), 333, 222);
  layer_round_trip();
  pump(100);
  auto sizes = of(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(lo_word(sizes[0].lParam), 333);
  EXPECT_EQ(hi_word(sizes[0].lParam), 222);
  RECT r;
  ASSERT_TRUE(get_window_rect(wnd_, &r));
  EXPECT_EQ(r.right - r.left, 333);
  tvx_test::resize_x_window(xwin(), 300, 200);
  layer_round_trip();
  pump(100);
  EXPECT_EQ(of(WM_SIZE).size(), 2u);
}

// Another client destroys the window (xdotool windowclose): it is destroyed
// as by destroy_window, its procedure hearing of it once.
TEST_F(InputMessagesTest, ADestroyByAnotherClientDestroysTheWindow) {
  HWND doomed = create_window("InputTestWindow", "doomed", WS_POPUP | WS_VISIBLE | WS_CAPTION, 400, 300, 80, 60, 0, 0);
  ASSERT_NE(doomed, 0u);
  pump(50);
  g_seen.clear();
  tvx_test::destroy_x_window(tvx_test::x_window_titled("doomed"));
  layer_round_trip();
  pump(100);
  EXPECT_FALSE(is_window(doomed));
  int destroys = 0;
  for (const MSG& m : g_seen) destroys += m.message == WM_DESTROY && m.hwnd == doomed;
  EXPECT_EQ(destroys, 1);
  EXPECT_FALSE(destroy_window(doomed)) << "already gone";
}

}  // namespace
