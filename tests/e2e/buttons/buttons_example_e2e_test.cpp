// The buttons example, driven from outside: a click on an image button
// changes the status-bar text, a right click on the scene changes the menu
// part, and Escape ends it with status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "example_program.h"
#include "x_driver.h"

namespace {

const char TITLE[] = "Tarvex buttons";
// Client geometry of the example: the status bar is 22 pixels high along the
// bottom of the 800 x 600 window, its parts end at 260 and 520; the third
// button (the star) is 64 pixels square at (24, 184).
const int STATUS_TOP = 600 - 22;
const int STAR_CENTRE_X = 24 + 32, STAR_CENTRE_Y = 24 + 2 * 80 + 32;

// The pixels of the status-bar part between x0 and x1.
std::vector<unsigned> part(unsigned long window, int x0, int x1) {
  int w = 0, h = 0;
  std::vector<unsigned> all = tvx_e2e::pixels(window, &w, &h);
  std::vector<unsigned> out;
  for (int y = STATUS_TOP + 2; y < h && y < STATUS_TOP + 20; ++y)
    for (int x = x0 + 2; x < x1 - 2 && x < w; ++x) out.push_back(all[static_cast<size_t>(y) * w + x]);
  return out;
}

// Waits until the part's pixels differ from `before`.
bool changes(unsigned long window, int x0, int x1, const std::vector<unsigned>& before) {
  for (int i = 0; i < 100; ++i) {
    if (part(window, x0, x1) != before) return true;
    tvx_e2e::sleep_ms(20);
  }
  return false;
}

// A click of the pointer button `number` at (x, y) on the screen, after the
// example has had the time to see the pointer hover there.
void click(int x, int y, int number) {
  tvx_e2e::move_pointer(x, y);
  tvx_e2e::sleep_ms(100);
  tvx_e2e::button(number, true);
  tvx_e2e::sleep_ms(50);
  tvx_e2e::button(number, false);
}

// Some dark pixel (text) lies in the part.
bool has_text(const std::vector<unsigned>& px) {
  for (unsigned p : px)
    if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) return true;
  return false;
}

class ButtonsExampleTest : public tvx_e2e::ExampleProgramTest {
 protected:
  ButtonsExampleTest() : ExampleProgramTest(TARVEX_BUTTONS_BIN, TITLE) {}
};

TEST_F(ButtonsExampleTest, AButtonClickShowsInTheStatusBarAndEscapeEndsIt) {
  const tvx_e2e::WindowInfo& w = window_;
  tvx_e2e::sleep_ms(400);
  ASSERT_TRUE(tvx_e2e::running(program_)) << tvx_e2e::read_stderr(program_);

  std::vector<unsigned> first = part(w.id, 0, 260);
  ASSERT_TRUE(has_text(first)) << "the first part starts with its own text";
  std::vector<unsigned> menu = part(w.id, 520, 800);

  click(w.x + STAR_CENTRE_X, w.y + STAR_CENTRE_Y, 1);
  EXPECT_TRUE(changes(w.id, 0, 260, first)) << "the click names the button";
  EXPECT_TRUE(has_text(part(w.id, 0, 260)));

  // A right click on the scene is the context-menu request.
  click(w.x + 400, w.y + 300, 3);
  EXPECT_TRUE(changes(w.id, 520, 800, menu)) << "the menu request shows";

  tvx_e2e::tap("Escape");
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0) << tvx_e2e::read_stderr(program_);
  EXPECT_TRUE(tvx_e2e::window_gone(TITLE, 2));
}

// Peak resident memory of a running process, in KiB (VmHWM), or -1.
long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// A 16384 x 16384 RLE8 bitmap of 1,082 bytes whose data ends the image at
// once: every pixel unwritten, far past what the decoder lets a file skip.
std::vector<uint8_t> skipping_rle8() {
  std::vector<uint8_t> b = {'B', 'M', 0x3A, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0};
  const uint32_t info[] = {40, 16384, 16384, 0x00080001u, 1, 4, 0, 0, 256, 0};
  for (uint32_t v : info)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  for (int i = 0; i < 256; ++i) b.insert(b.end(), {static_cast<uint8_t>(i), 0, 0, 0});
  b.insert(b.end(), {0, 1, 0, 0});
  return b;
}

// The example with the star's normal image replaced by that file starts as
// with no normal image: the star is a rectangle that takes a click at its
// corner, where the real star is transparent, and the start stays small.
TEST(ButtonsExampleStart, ATinyHugeRunLengthImageIsAMissingNormalImage) {
  const char* d = std::getenv("DISPLAY");
  ASSERT_TRUE(d && *d) << "no X display: run the tests under Xvfb (./test.sh does)";
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/buttons_e2e_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  // The example finds its images beside its own executable.
  fs::copy_file(TARVEX_BUTTONS_BIN, dir / "tarvex-buttons");
  fs::copy(fs::path(TARVEX_BUTTONS_BIN).parent_path() / "buttons", dir / "buttons");
  const std::vector<uint8_t> star = skipping_rle8();
  ASSERT_EQ(star.size(), 1082u);
  {
    std::ofstream out(dir / "buttons" / "starN.BMP", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(star.data()), static_cast<std::streamsize>(star.size()));
  }

  const auto t0 = std::chrono::steady_clock::now();
  tvx_e2e::Program program = tvx_e2e::start_example((dir / "tarvex-buttons").string(), dir.string());
  tvx_e2e::WindowInfo w;
  const bool found = tvx_e2e::find_window(TITLE, 10, &w);
  const double start_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_TRUE(found) << tvx_e2e::read_stderr(program);
  if (found) {
    tvx_e2e::sleep_ms(400);
    ASSERT_TRUE(tvx_e2e::running(program)) << tvx_e2e::read_stderr(program);
    const long peak = peak_resident_kib(program.pid);
    std::cout << "start with the tiny huge star: " << start_s << " s to the window, peak resident " << peak / 1024
              << " MiB" << std::endl;
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 256 * 1024) << "peak resident memory in KiB";

    std::vector<unsigned> first = part(w.id, 0, 260);
    click(w.x + 24 + 2, w.y + 24 + 2 * 80 + 2, 1);
    EXPECT_TRUE(changes(w.id, 0, 260, first)) << "the corner of the star's rectangle is the button";
    tvx_e2e::tap("Escape");
  }
  EXPECT_EQ(tvx_e2e::wait_exit(program, 10), 0) << tvx_e2e::read_stderr(program);
  fs::remove_all(dir);
}

}  // namespace
