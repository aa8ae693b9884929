// The demo and the buttons example as users meet them on real desktops: a
// held key at a fast repeat rate, the keyboard taken away mid-press, window
// managers that resize or make full screen a fixed-size window, windows
// destroyed by another client, the question box under window managers,
// starts that fail on servers without GL, the Z key, a minimised window, and
// an X screen that spans two monitors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop.h"
#include "x_driver.h"

// X last: its macros collide with ordinary names above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using tvx_e2e::WindowManager;

const char TITLE[] = "Rilevamento dell altezza tramite intersezioni con i raggi - W\\S\\A\\D movimento  Z on/off debug";
const char BUTTONS_TITLE[] = "Tarvex buttons";
const char QUESTION_CAPTION[] = "Video!";

std::string dir_of(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The frames the program has presented, counted by the preloaded counter.
class FrameCount {
 public:
  FrameCount() {
    char tmpl[] = "/tmp/tvx-frames-XXXXXX";
    const int fd = mkstemp(tmpl);
    path_ = tmpl;
    const uint64_t zero = 0;
    if (fd >= 0) {
      if (write(fd, &zero, sizeof zero) != static_cast<ssize_t>(sizeof zero)) path_.clear();
      close(fd);
    }
  }
  ~FrameCount() { fs::remove(path_); }
  std::vector<std::string> env() const {
    // The counter is preloaded ahead of a sanitized program's runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = (asan && *asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0";
    return {std::string("LD_PRELOAD=") + FRAME_COUNTER_LIB, "TVX_FRAME_COUNT_FILE=" + path_,
            "ASAN_OPTIONS=" + asan_options};
  }
  uint64_t now() const {
    uint64_t n = 0;
    const int fd = open(path_.c_str(), O_RDONLY);
    if (fd >= 0) {
      if (pread(fd, &n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) n = 0;
      close(fd);
    }
    return n;
  }

 private:
  std::string path_;
};

// Where the picture is: the box around every pixel that is not black.
struct Extent {
  int left, right, top, bottom;
};
Extent picture_extent(unsigned long window, int* width, int* height) {
  std::vector<unsigned> px = tvx_e2e::pixels(window, width, height);
  Extent e{*width, -1, *height, -1};
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x)
      if (px[static_cast<size_t>(y) * static_cast<size_t>(*width) + static_cast<size_t>(x)] != 0) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

// The level fills the window it is drawn in: it is centred across the
// window's width and nearly as wide, as the projection built from the
// window's size makes it. A picture still made for 800 x 600 sits in the
// lower-left corner of a larger window.
void expect_picture_fills(unsigned long window) {
  int w = 0, h = 0;
  const Extent e = picture_extent(window, &w, &h);
  ASSERT_GT(e.right, e.left) << "nothing drawn";
  const int centre = (e.left + e.right) / 2;
  EXPECT_NEAR(centre, w / 2, w / 20) << "picture from x " << e.left << " to " << e.right << " in a window " << w
                                     << " wide";
  EXPECT_GT(e.right - e.left, w * 3 / 4) << "picture from x " << e.left << " to " << e.right << " in a window " << w
                                         << " wide";
}

// Waits until the window has that client size.
bool reaches_size(unsigned long window, int width, int height, double seconds) {
  tvx_e2e::WindowInfo g;
  for (int i = 0; i < seconds * 50; ++i) {
    if (tvx_e2e::geometry(window, &g) && g.width == width && g.height == height) return true;
    tvx_e2e::sleep_ms(20);
  }
  return false;
}

class DesktopTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (tvx_e2e::running(program_)) tvx_e2e::wait_exit(program_, 0);
    tvx_e2e::stop(wm_);
  }
  void start_wm(WindowManager wm) { ASSERT_TRUE(tvx_e2e::start_window_manager(wm, std::getenv("DISPLAY"), &wm_)); }
  // The demo with an answer on its command line; presents paced as a user
  // has them unless `unpaced`.
  void start_demo(const std::vector<std::string>& args, bool unpaced, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env{unpaced ? "vblank_mode=0" : "vblank_mode"};
    env.insert(env.end(), extra.begin(), extra.end());
    program_ = tvx_e2e::start(RAYHEIGHT_BIN, dir_of(RAYHEIGHT_BIN), env, args);
  }
  tvx_e2e::WindowInfo window(const char* title = TITLE) {
    tvx_e2e::WindowInfo w;
    EXPECT_TRUE(tvx_e2e::find_window(title, 20, &w)) << tvx_e2e::read_stderr(program_);
    return w;
  }
  void escape_ends_it(const tvx_e2e::WindowInfo& w) {
    tvx_e2e::focus(w.id);
    tvx_e2e::tap("Escape");
    EXPECT_EQ(tvx_e2e::wait_exit(program_, 20), 0) << tvx_e2e::read_stderr(program_);
  }

  tvx_e2e::Program program_;
  tvx_e2e::Child wm_;
};

// D held for three seconds at a 50 Hz repeat rate, with presents paced to
// the display, alone or with a 1,000 Hz left drag at the same time: Escape
// pressed after it is handled within a few frames. Each repeat used to queue
// a key-down and its character, two frames' worth of messages, so any rate
// above 30 a second built a backlog that Escape waited behind.
class HeldKeyTest : public DesktopTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HeldKeyTest, EscapeAfterAHeldKeyIsHandledWithinAFewFrames) {
  const bool drag = GetParam();
  FrameCount frames;
  start_demo({"--windowed"}, false, frames.env());
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  tvx_e2e::focus(w.id);
  tvx_e2e::set_key_repeat(250, 20);
  tvx_e2e::sleep_ms(200);
  tvx_e2e::key_down("d");
  if (drag) {
    tvx_e2e::move_pointer(w.x + 200, w.y + 300);
    tvx_e2e::button(1, true);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    if (drag) tvx_e2e::move_pointer(w.x + 200 + i % 400, w.y + 300);
    tvx_e2e::sleep_ms(1);
  }
  if (drag) tvx_e2e::button(1, false);
  tvx_e2e::key_up("d");
  const uint64_t at_escape = frames.now();
  tvx_e2e::tap("Escape");
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 60), 0) << tvx_e2e::read_stderr(program_);
  EXPECT_LE(frames.now() - at_escape, 15u) << "frames presented between Escape and the end";
}

INSTANTIATE_TEST_SUITE_P(Drag, HeldKeyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? std::string("WithADrag") : std::string("Alone");
                         });

// D held, then the keyboard goes to another window and D is released there:
// the walker stops where it was instead of running on to the edge.
TEST_F(DesktopTest, AKeyReleasedInAnotherWindowIsNotHeldForGood) {
  start_demo({"--windowed"}, false);
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  tvx_e2e::focus(w.id);
  tvx_e2e::sleep_ms(300);
  int width = 0, height = 0;
  const std::vector<unsigned> before = tvx_e2e::pixels(w.id, &width, &height);
  tvx_e2e::key_down("d");
  tvx_e2e::sleep_ms(300);
  const unsigned long other = tvx_e2e::make_window(900, 700, 100, 100);
  tvx_e2e::focus(other);
  tvx_e2e::key_up("d");
  tvx_e2e::sleep_ms(200);
  const std::vector<unsigned> stopped = tvx_e2e::pixels(w.id, &width, &height);
  tvx_e2e::sleep_ms(600);
  EXPECT_NE(stopped, before) << "the walker moved while D was held";
  EXPECT_EQ(tvx_e2e::pixels(w.id, &width, &height), stopped) << "the walker goes on walking";
  tvx_e2e::destroy(other);
  escape_ends_it(w);
}

// Pixels of the debug view's red lines (0.5, 0, 0), unlit.
int debug_line_pixels(unsigned long window) {
  int w = 0, h = 0;
  int n = 0;
  for (unsigned p : tvx_e2e::pixels(window, &w, &h)) {
    const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    n += r >= 120 && r <= 135 && g < 8 && b < 8;
  }
  return n;
}

// Z held for a good many frames switches the debug view once: on, then off
// with the next press, then on again.
TEST_F(DesktopTest, EachPressOfZSwitchesTheDebugViewOnce) {
  start_demo({"--windowed"}, false);
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  tvx_e2e::focus(w.id);
  tvx_e2e::sleep_ms(300);
  EXPECT_LT(debug_line_pixels(w.id), 20);
  for (bool on : {true, false, true}) {
    tvx_e2e::key_down("z");
    tvx_e2e::sleep_ms(400);
    tvx_e2e::key_up("z");
    tvx_e2e::sleep_ms(200);
    if (on) {
      EXPECT_GT(debug_line_pixels(w.id), 200) << "the debug view is on";
    } else {
      EXPECT_LT(debug_line_pixels(w.id), 20) << "the debug view is off";
    }
  }
  escape_ends_it(w);
}

// A window manager's full-screen action on the fixed-size window: the
// picture follows the window to the screen's size.
class FullScreenActionTest : public DesktopTest, public ::testing::WithParamInterface<WindowManager> {};

TEST_P(FullScreenActionTest, ThePictureFillsTheWindow) {
  start_wm(GetParam());
  if (HasFatalFailure()) return;
  start_demo({"--windowed"}, true);
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  tvx_e2e::request_fullscreen(w.id);
  ASSERT_TRUE(reaches_size(w.id, tvx_e2e::screen_width(), tvx_e2e::screen_height(), 10));
  tvx_e2e::sleep_ms(300);
  expect_picture_fills(w.id);
  escape_ends_it(w);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FullScreenActionTest,
                         ::testing::Values(WindowManager::ICEWM, WindowManager::XFWM4),
                         [](const ::testing::TestParamInfo<WindowManager>& i) { return tvx_e2e::name_of(i.param); });

// Window managers that resize a window whatever its size hints say: the
// demo's picture, and the buttons example's status bar, follow.
class ResizeTest : public DesktopTest, public ::testing::WithParamInterface<WindowManager> {};

TEST_P(ResizeTest, ThePictureFollowsTheNewSize) {
  start_wm(GetParam());
  if (HasFatalFailure()) return;
  start_demo({"--windowed"}, true);
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  tvx_e2e::resize(w.id, 1000, 760);
  ASSERT_TRUE(reaches_size(w.id, 1000, 760, 10));
  tvx_e2e::sleep_ms(300);
  expect_picture_fills(w.id);
  escape_ends_it(w);
}

TEST_P(ResizeTest, TheStatusBarSpansTheNewWidthAlongTheNewBottom) {
  start_wm(GetParam());
  if (HasFatalFailure()) return;
  program_ = tvx_e2e::start(TARVEX_BUTTONS_BIN, dir_of(TARVEX_BUTTONS_BIN), {"vblank_mode=0"});
  const tvx_e2e::WindowInfo w = window(BUTTONS_TITLE);
  ASSERT_NE(w.id, 0u);
  tvx_e2e::resize(w.id, 1000, 760);
  ASSERT_TRUE(reaches_size(w.id, 1000, 760, 10));
  tvx_e2e::sleep_ms(300);
  const unsigned BAR = 0xF0F0F0;
  EXPECT_EQ(tvx_e2e::pixel(w.id, 990, 750), BAR) << "the bar's right end, at the new bottom";
  EXPECT_EQ(tvx_e2e::pixel(w.id, 10, 750), BAR);
  EXPECT_NE(tvx_e2e::pixel(w.id, 500, 590), BAR) << "the scene, where the bar was";
  escape_ends_it(w);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ResizeTest, ::testing::Values(WindowManager::ICEWM, WindowManager::FLUXBOX),
                         [](const ::testing::TestParamInfo<WindowManager>& i) { return tvx_e2e::name_of(i.param); });

// Another client destroys the demo's window (xdotool windowclose): the demo
// ends as after the close box, with status 0 and no X error.
TEST_F(DesktopTest, AMainWindowDestroyedByAnotherClientEndsTheDemo) {
  start_demo({"--windowed"}, true);
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  tvx_e2e::sleep_ms(200);
  tvx_e2e::destroy(w.id);
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 20), 0);
  const std::string err = tvx_e2e::read_stderr(program_);
  EXPECT_EQ(err.find("X error"), std::string::npos) << err;
}

// The question box destroyed under its loop answers as a box that could not
// be shown: full screen is asked for.
TEST_F(DesktopTest, AQuestionBoxDestroyedByAnotherClientAnswersAsNoBox) {
  start_demo({}, true);
  const tvx_e2e::WindowInfo box = window(QUESTION_CAPTION);
  ASSERT_NE(box.id, 0u);
  tvx_e2e::destroy(box.id);
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  EXPECT_EQ(w.width, tvx_e2e::screen_width());
  EXPECT_EQ(w.height, tvx_e2e::screen_height());
  escape_ends_it(w);
  const std::string err = tvx_e2e::read_stderr(program_);
  EXPECT_EQ(err.find("X error"), std::string::npos) << err;
}

// The question box asks the window manager for moving alone: no close, no
// maximise, no resize (_MOTIF_WM_HINTS), at a fixed size, and the window
// managers offer no more (_NET_WM_ALLOWED_ACTIONS).
struct BoxCase {
  WindowManager wm;
  // NOTE: xfwm4 draws the frame without a close button but keeps
  // _NET_WM_ACTION_CLOSE in its list of actions all the same.
  bool lists_close;
};

class QuestionBoxTest : public DesktopTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(QuestionBoxTest, OffersOnlyItsAnswers) {
  start_wm(GetParam().wm);
  if (HasFatalFailure()) return;
  start_demo({}, true);
  const tvx_e2e::WindowInfo box = window(QUESTION_CAPTION);
  ASSERT_NE(box.id, 0u);
  const std::vector<long> motif = tvx_e2e::property(box.id, "_MOTIF_WM_HINTS");
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[0] & 1, 1) << "functions given";
  EXPECT_EQ(motif[1], 4) << "move alone";
  const std::vector<long> size = tvx_e2e::property(box.id, "WM_NORMAL_HINTS");
  ASSERT_GE(size.size(), 9u);
  EXPECT_EQ(size[5], size[7]) << "minimum width is maximum width";
  EXPECT_EQ(size[6], size[8]) << "minimum height is maximum height";
  std::vector<std::string> actions;
  for (int i = 0; i < 100 && actions.empty(); ++i) {
    actions = tvx_e2e::atom_names(box.id, "_NET_WM_ALLOWED_ACTIONS");
    if (actions.empty()) tvx_e2e::sleep_ms(50);
  }
  EXPECT_FALSE(actions.empty()) << "the window manager lists what it offers";
  std::vector<std::string> refused{"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                   "_NET_WM_ACTION_RESIZE"};
  if (!GetParam().lists_close) refused.push_back("_NET_WM_ACTION_CLOSE");
  for (const std::string& a : actions)
    for (const std::string& r : refused) EXPECT_NE(a, r);
  tvx_e2e::focus(box.id);
  tvx_e2e::sleep_ms(100);
  tvx_e2e::tap("n");
  escape_ends_it(window());
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, QuestionBoxTest,
                         ::testing::Values(BoxCase{WindowManager::XFWM4, true}, BoxCase{WindowManager::MUTTER, false}),
                         [](const ::testing::TestParamInfo<BoxCase>& i) { return tvx_e2e::name_of(i.param.wm); });

// Closes the box of that caption on another X server, as its close button
// does (an OK box's close button answers OK).
bool close_box_on(const std::string& display, const std::string& caption) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  const Atom net_name = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  bool closed = false;
  for (int attempt = 0; attempt < 500 && !closed; ++attempt) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n);
    for (unsigned i = 0; i < n && !closed; ++i) {
      Atom type;
      int format;
      unsigned long count, after;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(d, children[i], net_name, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
              Success &&
          data && std::string(reinterpret_cast<char*>(data), count) == caption) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = children[i];
        ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        XSendEvent(d, children[i], False, NoEventMask, &ev);
        XSync(d, False);
        closed = true;
      }
      if (data) XFree(data);
    }
    if (children) XFree(children);
    if (!closed) tvx_e2e::sleep_ms(20);
  }
  XCloseDisplay(d);
  return closed;
}

// A start that fails says why on standard error, one line in English naming
// what failed, before the fixed text of the box (shown on the server when
// there is one, else written after the cause).
struct FailureCase {
  const char* name;
  std::vector<std::string> server;  // Xvfb's arguments; empty for no server at all
  const char* cause;
  const char* box;                  // the box's text in UTF-8
};

class FailedStartTest : public DesktopTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedStartTest, SaysWhyBeforeTheBox) {
  const FailureCase& c = GetParam();
  tvx_e2e::Child server;
  std::string display = ":4321";
  if (!c.server.empty()) {
    display = tvx_e2e::start_server(&server, c.server);
    ASSERT_FALSE(display.empty());
  }
  program_ = tvx_e2e::start(RAYHEIGHT_BIN, dir_of(RAYHEIGHT_BIN), {"vblank_mode", "DISPLAY=" + display}, {"--windowed"});
  if (!c.server.empty()) {
    EXPECT_TRUE(close_box_on(display, "Error")) << tvx_e2e::read_stderr(program_);
  }
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 20), 1);
  tvx_e2e::stop(server);
  const std::string err = tvx_e2e::read_stderr(program_);
  const std::string first = err.substr(0, err.find('\n'));
  EXPECT_EQ(first.rfind(std::string("rayheight: ") + c.cause, 0), 0u) << err;
  if (c.server.empty()) {
    EXPECT_EQ(err.substr(first.size() + 1), std::string("Error: ") + c.box + "\n");
  } else {
    EXPECT_EQ(err, first + "\n") << "the box was answered on the server";
  }
}

const FailureCase FAILURE_CASES[] = {
    {"NoDisplay", {}, "cannot open the X display ':4321'", "Impossibile creare la finestra per la rispettiva applicazione!"},
    {"NoGlx", {"-extension", "GLX", "-screen", "0", "800x600x24"}, "no GL pixel format: the X server has no GLX extension",
     "la rispettiva applicazione non \xC3\xA8 stata inizilizata!"},
    {"NoGlVisualAtTheScreenDepth",
     {"-screen", "0", "800x600x15"},
     "no GL pixel format: none of the server's",
     "la rispettiva applicazione non \xC3\xA8 stata inizilizata!"},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailedStartTest, ::testing::ValuesIn(FAILURE_CASES),
                         [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

// Minimised, the demo presents at most ten frames a second, whatever its
// pacing; the close request still ends it.
TEST_F(DesktopTest, AMinimisedDemoPresentsAFewFramesASecond) {
  start_wm(WindowManager::OPENBOX);
  if (HasFatalFailure()) return;
  FrameCount frames;
  start_demo({"--windowed"}, true, frames.env());
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  const uint64_t shown_start = frames.now();
  tvx_e2e::sleep_ms(500);
  EXPECT_GT(frames.now() - shown_start, 20u) << "unpaced while shown";
  tvx_e2e::iconify(w.id);
  ASSERT_TRUE(tvx_e2e::window_gone(TITLE, 10)) << "minimised";
  tvx_e2e::sleep_ms(300);
  const uint64_t start = frames.now();
  tvx_e2e::sleep_ms(2000);
  EXPECT_LE(frames.now() - start, 22u) << "frames presented in two seconds while minimised";
  tvx_e2e::request_close(w.id);
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 20), 0) << tvx_e2e::read_stderr(program_);
}

// An X screen that spans two monitors (a nested compositor's Xwayland): full
// screen covers the monitor at the origin, which none marks primary, and the
// picture fills it.
TEST_F(DesktopTest, FullScreenCoversOneOfTwoMonitors) {
  tvx_e2e::Child weston;
  const std::string display = tvx_e2e::start_nested_compositor(std::getenv("DISPLAY"), 2, 640, 480, &weston);
  ASSERT_FALSE(display.empty());
  // The driver's connection opens on first use: from here on it is Xwayland's.
  setenv("DISPLAY", display.c_str(), 1);
  ASSERT_EQ(tvx_e2e::screen_width(), 1280) << "two monitors side by side";
  start_demo({"--fullscreen"}, true);
  const tvx_e2e::WindowInfo w = window();
  ASSERT_NE(w.id, 0u);
  ASSERT_TRUE(reaches_size(w.id, 640, 480, 10));
  tvx_e2e::WindowInfo g;
  ASSERT_TRUE(tvx_e2e::geometry(w.id, &g));
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.y, 0);
  // The window was made for the one monitor, not sized by the compositor
  // from the whole screen: its fixed size is the monitor's.
  const std::vector<long> size = tvx_e2e::property(w.id, "WM_NORMAL_HINTS");
  ASSERT_GE(size.size(), 9u);
  EXPECT_EQ(size[7], 640);
  EXPECT_EQ(size[8], 480);
  tvx_e2e::sleep_ms(300);
  expect_picture_fills(w.id);
  escape_ends_it(w);
  tvx_e2e::stop(weston);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  tvx_e2e::use_private_server();
  return RUN_ALL_TESTS();
}
