/*
 * Sets up and tears down each example test: the X display is checked first, the example starts
 * from its binary's directory, and its window must appear within ten seconds.
 */
#include "example_program.h"

#include <cstdlib>
#include <filesystem>

namespace tvx_e2e {

Program start_example(const std::string& path, const std::string& dir) {
  // Width minus one and height minus one are the last valid pixel coordinates, which puts the
  // pointer in the bottom-right corner.
  move_pointer(screen_width() - 1, screen_height() - 1);
  return start(path, dir, {"vblank_mode=0"});
}

void ExampleProgramTest::SetUp() {
  const char* d = std::getenv("DISPLAY");
  ASSERT_TRUE(d && *d) << "no X display: run the tests under Xvfb (./test.sh does)";
  program_ = start_example(path_, std::filesystem::path(path_).parent_path().string());
  ASSERT_TRUE(find_window(title_, 10, &window_)) << read_stderr(program_);
}

void ExampleProgramTest::TearDown() {
  if (running(program_)) wait_exit(program_, 0);
}

}  // namespace tvx_e2e
