// The real demo, driven from outside: the question, the window, the ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demo_program.h"
#include "x_driver.h"

namespace {

// The question box's caption; without a display the same text starts the question written to
// standard error.
const char QUESTION_CAPTION[] = "Video!";

class DemoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* d = std::getenv("DISPLAY");
    ASSERT_TRUE(d && *d) << "no X display: run the tests under Xvfb (./test.sh does)";
    // Every test starts the real demo from its bin directory, so the question box comes up first
    // unless a test ends this program.
    program_ = tvx_e2e::start(RAYHEIGHT_BIN, tvx_e2e::demo_bin_dir(), {"vblank_mode=0"});
  }
  void TearDown() override {
    if (tvx_e2e::running(program_)) tvx_e2e::wait_exit(program_, 0);
  }

  // Answers the start-up question with a key.
  void answer(const char* key) {
    tvx_e2e::WindowInfo box;
    ASSERT_TRUE(tvx_e2e::find_window(QUESTION_CAPTION, 10, &box)) << tvx_e2e::read_stderr(program_);
    tvx_e2e::sleep_ms(100);
    tvx_e2e::tap(key);
    ASSERT_TRUE(tvx_e2e::window_gone(QUESTION_CAPTION, 5));
  }

  tvx_e2e::Program program_;
};

TEST_F(DemoWindowTest, NoGivesTheTitledWindowAndEscapeEndsWithStatusZero) {
  answer("n");
  tvx_e2e::WindowInfo w;
  ASSERT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 10, &w)) << tvx_e2e::read_stderr(program_);
  // Answering no gives an 800 x 600 window at the screen's origin.
  EXPECT_EQ(w.width, 800);
  EXPECT_EQ(w.height, 600);
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, 0);
  // The frame is cleared to black around the level, once the first one is
  // presented (a sanitized build on a loaded machine takes its time).
  bool black = false;
  // Polls up to 200 times 50 ms, 10 seconds, for both top corners, (5, 5) and (794, 5), to read
  // black.
  for (int i = 0; i < 200 && !black; ++i) {
    black = tvx_e2e::pixel(w.id, 5, 5) == 0u && tvx_e2e::pixel(w.id, 794, 5) == 0u;
    if (!black) tvx_e2e::sleep_ms(50);
  }
  EXPECT_TRUE(black) << "corner pixels " << std::hex << tvx_e2e::pixel(w.id, 5, 5) << " and "
                     << tvx_e2e::pixel(w.id, 794, 5);
  EXPECT_TRUE(tvx_e2e::running(program_));
  // Looked up again so Escape goes to a window that still exists.
  ASSERT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 1, &w));
  tvx_e2e::tap("Escape");
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0) << tvx_e2e::read_stderr(program_);
}

TEST_F(DemoWindowTest, YesGivesAScreenSizedWindow) {
  // Answering yes gives a window of the screen's own size at the origin.
  answer("y");
  tvx_e2e::WindowInfo w;
  ASSERT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 10, &w)) << tvx_e2e::read_stderr(program_);
  EXPECT_EQ(w.width, tvx_e2e::screen_width());
  EXPECT_EQ(w.height, tvx_e2e::screen_height());
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, 0);
  tvx_e2e::sleep_ms(300);
  tvx_e2e::tap("Escape");
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0);
}

TEST_F(DemoWindowTest, CloseBoxEndsWithStatusZero) {
  answer("n");
  tvx_e2e::WindowInfo w;
  ASSERT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 10, &w));
  // Asks the window to close as its close box would; the exit must be status 0 and the window gone
  // within 2 seconds.
  tvx_e2e::request_close(w.id);
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0) << tvx_e2e::read_stderr(program_);
  EXPECT_TRUE(tvx_e2e::window_gone(tvx_e2e::DEMO_TITLE, 2));
}

TEST_F(DemoWindowTest, WithoutAnyDisplayTheQuestionAndTheErrorGoToStandardErrorWithStatusOne) {
  // The program SetUp started is ended first, then the demo is started again with a plain DISPLAY
  // entry in its environment.
  tvx_e2e::wait_exit(program_, 0);
  program_ = tvx_e2e::start(RAYHEIGHT_BIN, tvx_e2e::demo_bin_dir(), {"DISPLAY", "vblank_mode=0"});
  // With no window possible the demo must end with status 1, writing the question and the error
  // text on standard error.
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 1);
  const std::string err = tvx_e2e::read_stderr(program_);
  EXPECT_NE(err.find("Video!: Settare lo schermo intero?"), std::string::npos) << err;
  EXPECT_NE(err.find("Error: Impossibile creare la finestra per la rispettiva applicazione!"), std::string::npos) << err;
}

// The answer given on the command line: no question, the window at once.
struct AnswerCase {
  const char* option;
  bool full_screen;
};

// No SetUp here: the demo is started in the test with its option, so the display check sits in the
// test itself.
class DemoOptionTest : public ::testing::TestWithParam<AnswerCase> {
 protected:
  void TearDown() override {
    if (tvx_e2e::running(program_)) tvx_e2e::wait_exit(program_, 0);
  }
  tvx_e2e::Program program_;
};

TEST_P(DemoOptionTest, AnswersTheQuestion) {
  const char* d = std::getenv("DISPLAY");
  ASSERT_TRUE(d && *d) << "no X display: run the tests under Xvfb (./test.sh does)";
  program_ = tvx_e2e::start(RAYHEIGHT_BIN, tvx_e2e::demo_bin_dir(), {"vblank_mode=0"}, {GetParam().option});
  tvx_e2e::WindowInfo w;
  ASSERT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 10, &w)) << tvx_e2e::read_stderr(program_);
  // The question comes before the window or not at all: with the window up,
  // none is open and none can come.
  EXPECT_FALSE(tvx_e2e::find_window(QUESTION_CAPTION, 0.05, nullptr));
  // The expected size follows the option: the screen's for --fullscreen, 800 x 600 for --windowed.
  EXPECT_EQ(w.width, GetParam().full_screen ? tvx_e2e::screen_width() : 800);
  EXPECT_EQ(w.height, GetParam().full_screen ? tvx_e2e::screen_height() : 600);
  // The window is given the keyboard before Escape, since no answered box left it focused.
  tvx_e2e::focus(w.id);
  tvx_e2e::tap("Escape");
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0) << tvx_e2e::read_stderr(program_);
}

INSTANTIATE_TEST_SUITE_P(Options, DemoOptionTest,
                         ::testing::Values(AnswerCase{"--windowed", false}, AnswerCase{"--fullscreen", true}),
                         [](const ::testing::TestParamInfo<AnswerCase>& i) {
                           return i.param.full_screen ? std::string("Fullscreen") : std::string("Windowed");
                         });

// Options that end the program before anything is shown.
struct UsageCase {
  std::vector<std::string> args;
  int status;
  bool usage_on_stdout;  // else on stderr
};

class DemoUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(DemoUsageTest, PrintsTheUsageAndEnds) {
  const UsageCase& c = GetParam();
  // A local program rather than a fixture member: the usage ends it before anything needs tearing
  // down.
  tvx_e2e::Program p = tvx_e2e::start(RAYHEIGHT_BIN, tvx_e2e::demo_bin_dir(), {"vblank_mode=0"}, c.args);
  EXPECT_EQ(tvx_e2e::wait_exit(p, 10), c.status);
  const std::string out = tvx_e2e::read_stdout(p), err = tvx_e2e::read_stderr(p);
  const std::string& usage = c.usage_on_stdout ? out : err;
  EXPECT_NE(usage.find("Usage: rayheight [--windowed | --fullscreen | --help]"), std::string::npos) << usage;
  // The usage goes to one stream only; the other must stay empty.
  EXPECT_EQ((c.usage_on_stdout ? err : out), "");
  if (!c.usage_on_stdout) {
    // The bad option is the last argument, so for {"--windowed", "-x"} the message must name '-x',
    // after a valid option.
    EXPECT_NE(err.find("unknown option '" + c.args.back() + "'"), std::string::npos) << err;
  }
}

// --help ends with status 0 and its usage on standard output; an unknown option, alone or after
// --windowed, ends with status 2.
INSTANTIATE_TEST_SUITE_P(Options, DemoUsageTest,
                         ::testing::Values(UsageCase{{"--help"}, 0, true}, UsageCase{{"--bogus"}, 2, false},
                                           UsageCase{{"--windowed", "-x"}, 2, false}));

}  // namespace
