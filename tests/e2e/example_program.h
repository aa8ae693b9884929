// The toolkit's example programs as their end-to-end tests meet them: each
// test starts the program afresh and finds its window before its body runs,
// and the program is ended however the test ends, so that a failed assertion
// cannot leave it running under the tests after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "x_driver.h"

namespace tvx_e2e {

// Starts the example at `path` in `dir` (where it finds its images beside
// itself), with presents unpaced and the pointer moved out of its way first,
// to the screen's far corner: a pointer left over a button would hover it.
Program start_example(const std::string& path, const std::string& dir);

// The example at `path`, started from its own directory, and its top-level
// window titled `title`, found within ten seconds.
class ExampleProgramTest : public ::testing::Test {
 protected:
  ExampleProgramTest(std::string path, std::string title) : path_(std::move(path)), title_(std::move(title)) {}
  void SetUp() override;
  void TearDown() override;

  const std::string path_;
  const std::string title_;
  Program program_;
  WindowInfo window_;
};

}  // namespace tvx_e2e
