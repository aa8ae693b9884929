// Helpers shared by the test suites.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tvx_test {

// True when an X display can be opened. Display tests assert it: a missing
// display is a failure, never a skip.
bool have_display();
#define TVX_REQUIRE_DISPLAY() \
  ASSERT_TRUE(::tvx_test::have_display()) << "no X display: run the tests under Xvfb (./test.sh does)"

// A scratch directory of this test process, made on first use and removed
// with everything in it when the process exits.
const std::string& scratch_dir();
// A directory of that name inside the scratch directory, made if needed.
std::string scratch_subdir(const std::string& name);
// Writes `bytes` to a file of that name in the scratch directory; its path.
std::string write_fixture(const std::string& name, const std::vector<uint8_t>& bytes);

// Makes a FIFO of that name in the scratch directory; its path.
std::string make_fifo(const std::string& name);
// Runs `body` while a watchdog waits `seconds` and then opens the FIFO for
// writing and closes it again, which lets a reader stuck on it go on. True
// when `body` returned before the watchdog had to step in.
bool returns_without_a_writer(const std::string& fifo, double seconds, const std::function<void()>& body);

// A table case's description as a test name: its letters and digits, each
// word capitalised and run together ("rle run of 1" gives "RleRunOf1").
std::string case_name(const std::string& words);

// What another X client does to the program's windows, on a connection of
// the tests' own; each returns once the server has done it.
// Asks a top-level X window to close as a window manager's close box does
// (WM_PROTOCOLS with WM_DELETE_WINDOW).
void send_close_request(unsigned long xwindow);
// The X window whose title (_NET_WM_NAME, UTF-8) is `title`, 0 when none is.
unsigned long x_window_titled(const std::string& title);
// Resizes an X window, as a window manager may whatever the size hints say.
void resize_x_window(unsigned long xwindow, int width, int height);
// Destroys an X window, as xdotool windowclose does.
void destroy_x_window(unsigned long xwindow);

// Message boxes seen by the recorder, in order.
struct BoxRecord {
  std::string text;
  std::string caption;
  unsigned style;
};
std::vector<BoxRecord>& boxes();
// Every message box from now on is recorded and answered with `answer`.
void record_boxes(int answer);
// Stops recording; boxes show normally again.
void stop_recording_boxes();

// A test whose message boxes are recorded (and answered 0) from its set-up on,
// with the recorder stopped however the test ends, so that a failed assertion
// cannot leave it on for the tests after it.
class RecordsBoxes : public ::testing::Test {
 protected:
  void SetUp() override { record_boxes(0); }
  void TearDown() override { stop_recording_boxes(); }
};

}  // namespace tvx_test
