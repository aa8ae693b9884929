// The demo and the examples again, natively on Wayland: each runs as a client
// of a weston nested in the tests' X server, is driven through weston's
// window and read back from it. kiosk-shell centres each window in the
// 800 x 600 output.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "image_writer.h"
#include "wayland_session.h"
#include "x_driver.h"

namespace {


int red(unsigned p) { return static_cast<int>((p >> 16) & 0xFF); }
int green(unsigned p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(unsigned p) { return static_cast<int>(p & 0xFF); }

std::string dir_of(const char* path) { return std::filesystem::path(path).parent_path().string(); }

class OnWayland : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.start(800, 600)) << session_.failure(); }
  void TearDown() override {
    if (tvx_e2e::running(program_)) tvx_e2e::wait_exit(program_, 0);
    session_.stop();
  }

  void start(const char* path, const std::vector<std::string>& args = {}) {
    std::vector<std::string> env = session_.client_env();
    env.push_back("vblank_mode=0");
    program_ = tvx_e2e::start(path, dir_of(path), env, args);
  }

  std::vector<unsigned> output() {
    int w = 0, h = 0;
    return tvx_e2e::pixels(session_.window(), &w, &h);
  }
  unsigned at(int x, int y) { return tvx_e2e::pixel(session_.window(), x, y); }

  // Polls, about five seconds at most, until the output passes the test.
  template <typename Test>
  bool output_becomes(Test test) {
    for (int i = 0; i < 250; ++i) {
      if (test(output())) return true;
      tvx_e2e::sleep_ms(20);
    }
    return false;
  }
  bool output_changes_from(const std::vector<unsigned>& before) {
    return output_becomes([&](const std::vector<unsigned>& now) { return now != before; });
  }

  // A press and release of the pointer button at a point of the output.
  void click(int x, int y) {
    const tvx_e2e::Point p = session_.to_root({x, y});
    tvx_e2e::move_pointer(p.x, p.y);
    tvx_e2e::sleep_ms(100);
    tvx_e2e::button(1, true);
    tvx_e2e::sleep_ms(50);
    tvx_e2e::button(1, false);
  }

  int ends_within(double seconds) { return tvx_e2e::wait_exit(program_, seconds); }
  std::string stderr_text() { return tvx_e2e::read_stderr(program_); }

  tvx_e2e::WaylandSession session_;
  tvx_e2e::Program program_;
};

// The pointer onto `start` (root coordinates), then 50 pixels to the right
// in steps of 5, as fast as they go: the program locks the pointer on
// hearing of the first move, and the moves that come before the lock is in
// force must count as much as those after.
void move_right_from(tvx_e2e::Point start) {
  tvx_e2e::move_pointer(start.x, start.y);
  for (int i = 1; i <= 10; ++i) tvx_e2e::move_pointer(start.x + 5 * i, start.y);
}

size_t count(const std::vector<unsigned>& px, bool (*test)(unsigned)) {
  size_t n = 0;
  for (unsigned p : px) n += test(p) ? 1 : 0;
  return n;
}
bool is_white(unsigned p) { return (p & 0xFFFFFF) == 0xFFFFFF; }
bool is_lit(unsigned p) { return red(p) + green(p) + blue(p) > 90; }

// The question's white text area, then the demo's scene.
bool shows_question(const std::vector<unsigned>& px) { return count(px, is_white) > 2000; }
bool shows_scene(const std::vector<unsigned>& px) {
  return count(px, is_white) < 2000 && count(px, is_lit) > px.size() / 4;
}

TEST_F(OnWayland, TheDemoAsksWalksTurnsWithADragAndEndsOnEscape) {
  start(RAYHEIGHT_BIN);
  ASSERT_TRUE(output_becomes(shows_question)) << stderr_text();
  tvx_e2e::tap("n");
  ASSERT_TRUE(output_becomes(shows_scene)) << "No gives the windowed scene; " << stderr_text();

  // Walking moves the eye: the picture changes while W is held.
  std::vector<unsigned> before = output();
  tvx_e2e::key_down("w");
  EXPECT_TRUE(output_changes_from(before)) << "W walks";
  tvx_e2e::key_up("w");

  // A left drag turns the camera.
  tvx_e2e::sleep_ms(300);
  before = output();
  const tvx_e2e::Point from = session_.to_root({400, 300});
  tvx_e2e::move_pointer(from.x, from.y);
  tvx_e2e::button(1, true);
  for (int i = 1; i <= 20; ++i) tvx_e2e::move_pointer(from.x + 8 * i, from.y);
  tvx_e2e::button(1, false);
  EXPECT_TRUE(output_changes_from(before)) << "the drag turns the camera";
  session_.park_pointer();

  tvx_e2e::tap("Escape");
  EXPECT_EQ(ends_within(10), 0) << stderr_text();
}

TEST_F(OnWayland, YesGivesTheDemoTheWholeOutput) {
  start(RAYHEIGHT_BIN);
  ASSERT_TRUE(output_becomes(shows_question)) << stderr_text();
  tvx_e2e::tap("y");
  ASSERT_TRUE(output_becomes(shows_scene)) << stderr_text();
  tvx_e2e::tap("Escape");
  EXPECT_EQ(ends_within(10), 0) << stderr_text();
}

TEST_F(OnWayland, TheMinimalExampleDrawsAndRecoloursItsTriangle) {
  start(TARVEX_MINIMAL_BIN);
  // 640 x 480, centred.
  const int cx = 80 + 320, cy = 60 + 240;
  auto orange = [&](const std::vector<unsigned>&) {
    const unsigned p = at(cx, cy);
    return red(p) > 100 && red(p) > blue(p) + 60;
  };
  auto blue_now = [&](const std::vector<unsigned>&) {
    const unsigned p = at(cx, cy);
    return blue(p) > 100 && blue(p) > red(p) + 60;
  };
  ASSERT_TRUE(output_becomes(orange)) << std::hex << at(cx, cy) << " " << stderr_text();
  // The clear colour fills the window's corner, black (no window) the output's.
  const unsigned corner = at(80 + 2, 60 + 2);
  EXPECT_NEAR(red(corner), 20, 2);
  EXPECT_NEAR(blue(corner), 31, 2);
  EXPECT_EQ(at(40, 30) & 0xFFFFFF, 0u);
  tvx_e2e::tap("space");
  EXPECT_TRUE(output_becomes(blue_now)) << std::hex << at(cx, cy);
  tvx_e2e::tap("Escape");
  EXPECT_EQ(ends_within(10), 0) << stderr_text();
}

TEST_F(OnWayland, AButtonClickShowsInTheStatusBar) {
  start(TARVEX_BUTTONS_BIN);
  // The status bar's first part, along the bottom of the 800 x 600 window.
  auto first_part = [&]() {
    std::vector<unsigned> px = output();
    std::vector<unsigned> part;
    for (int y = 600 - 20; y < 600 - 2; ++y)
      for (int x = 2; x < 258; ++x) part.push_back(px[static_cast<size_t>(y) * 800 + x]);
    return part;
  };
  auto has_text = [](const std::vector<unsigned>& part) {
    for (unsigned p : part)
      if (red(p) < 0x60 && green(p) < 0x60 && blue(p) < 0x60) return true;
    return false;
  };
  ASSERT_TRUE(output_becomes([&](const std::vector<unsigned>&) { return has_text(first_part()); }))
      << "the status bar shows its first text; " << stderr_text();
  const std::vector<unsigned> before = first_part();
  // The star, 64 pixels square at (24, 184).
  click(24 + 32, 184 + 32);
  EXPECT_TRUE(output_becomes([&](const std::vector<unsigned>&) { return first_part() != before; }))
      << "the click names the button";
  session_.park_pointer();
  tvx_e2e::tap("Escape");
  EXPECT_EQ(ends_within(10), 0) << stderr_text();
}

// Free look locks the pointer: its motion turns the camera by the distance
// moved, not by how far a pointer that kept moving would be from the centre.
// And a held key repeats at the compositor's rate, the repeats made by the
// program's side.
TEST_F(OnWayland, FreeLookTurnsByTheLockedPointersMotionAndHeldKeysRepeat) {
  start(LOOK_PROBE_BIN);
  auto grey = [&](const std::vector<unsigned>&) { return std::abs(red(at(400, 300)) - 128) <= 2; };
  ASSERT_TRUE(output_becomes(grey)) << std::hex << at(400, 300) << " " << stderr_text();
  move_right_from(session_.to_root({400, 300}));
  tvx_e2e::key_down("r");
  tvx_e2e::sleep_ms(1500);
  tvx_e2e::key_up("r");
  tvx_e2e::tap("Escape");
  ASSERT_EQ(ends_within(10), 0) << stderr_text();
  float xrot = 0, yrot = 0;
  unsigned downs = 0, repeats = 0;
  ASSERT_EQ(std::sscanf(tvx_e2e::read_stdout(program_).c_str(), "%f %f %u %u", &xrot, &yrot, &downs, &repeats), 4)
      << tvx_e2e::read_stdout(program_);
  EXPECT_NEAR(xrot, 50, 0.5) << "a degree a pixel moved";
  EXPECT_EQ(yrot, 0);
  EXPECT_GE(downs, 1u);
  // weston repeats 40 times a second after 400 ms.
  EXPECT_GE(repeats, 20u) << downs << " key-downs";
}

// A cursor from a file shows over the window: the compositor draws it into
// the output, its hot spot at the pointer.
TEST_F(OnWayland, ACursorFromAFileShowsOverTheWindow) {
  char dir[] = "/tmp/tvx-cursor-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/magenta.cur";
  std::vector<uint8_t> rgba(32 * 32 * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 0xFF;
    rgba[i + 1] = 0x00;
    rgba[i + 2] = 0xFF;
    rgba[i + 3] = 0xFF;
  }
  const imageio::Bytes file = imageio::build_icon(rgba.data(), 32, 32, true, 4, 4);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);

  start(LOOK_PROBE_BIN, {"640", "480", path});
  auto grey = [&](const std::vector<unsigned>&) { return std::abs(red(at(400, 300)) - 128) <= 2; };
  ASSERT_TRUE(output_becomes(grey)) << stderr_text();
  const tvx_e2e::Point p = session_.to_root({300, 200});
  tvx_e2e::move_pointer(p.x, p.y);
  // The cursor's 32 x 32 pixels from 4 up and left of the pointer.
  auto magenta = [&](const std::vector<unsigned>&) {
    return (at(300 - 4, 200 - 4) & 0xFFFFFF) == 0xFF00FF && (at(300 + 27, 200 + 27) & 0xFFFFFF) == 0xFF00FF;
  };
  EXPECT_TRUE(output_becomes(magenta)) << std::hex << at(296, 196) << " " << at(327, 227);
  EXPECT_NE(at(300 + 28, 200 + 28) & 0xFFFFFF, 0xFF00FFu);
  tvx_e2e::tap("Escape");
  EXPECT_EQ(ends_within(10), 0) << stderr_text();
  std::filesystem::remove_all(dir);
}

// On an output of scale 2 a window keeps its size in logical pixels and
// draws at twice its resolution: the program hears of its size in buffer
// pixels and reads the pointer in them.
TEST(OnAScaledOutput, AWindowDrawsAtTheOutputsScaleAndReadsThePointerInItsPixels) {
  tvx_e2e::WaylandSession session;
  ASSERT_TRUE(session.start(500, 400, 2)) << session.failure();
  std::vector<std::string> env = session.client_env();
  env.push_back("vblank_mode=0");
  tvx_e2e::Program probe = tvx_e2e::start(LOOK_PROBE_BIN, dir_of(LOOK_PROBE_BIN), env, {"200", "150"});
  // 200 x 150 logical pixels, centred in 500 x 400: 400 x 300 of the
  // output's window at (300, 250).
  bool shown = false;
  for (int i = 0; i < 250 && !shown; ++i) {
    shown = std::abs(red(tvx_e2e::pixel(session.window(), 300, 250)) - 128) <= 2 &&
            std::abs(red(tvx_e2e::pixel(session.window(), 699, 549)) - 128) <= 2;
    if (!shown) tvx_e2e::sleep_ms(20);
  }
  ASSERT_TRUE(shown) << tvx_e2e::read_stderr(probe);
  EXPECT_EQ(tvx_e2e::pixel(session.window(), 299, 250) & 0xFFFFFF, 0u);
  EXPECT_EQ(tvx_e2e::pixel(session.window(), 700, 549) & 0xFFFFFF, 0u);
  // 50 of the window's pixels are 25 logical ones and 50 of the program's.
  move_right_from(session.to_root({500, 400}));
  tvx_e2e::tap("Escape");
  ASSERT_EQ(tvx_e2e::wait_exit(probe, 10), 0) << tvx_e2e::read_stderr(probe);
  float xrot = 0, yrot = 0;
  unsigned downs = 0, repeats = 0;
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(tvx_e2e::read_stdout(probe).c_str(), "%f %f %u %u %d %d", &xrot, &yrot, &downs, &repeats,
                        &width, &height),
            6)
      << tvx_e2e::read_stdout(probe);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
  EXPECT_NEAR(xrot, 50, 0.5);
}

TEST_F(OnWayland, LosingTheCompositorEndsTheDemoWithStatusOne) {
  start(RAYHEIGHT_BIN, {"--windowed"});
  ASSERT_TRUE(output_becomes(shows_scene)) << stderr_text();
  session_.stop();
  EXPECT_EQ(ends_within(10), 1);
  EXPECT_NE(stderr_text().find("The connection to the Wayland compositor was lost."), std::string::npos)
      << stderr_text();
}

}  // namespace
