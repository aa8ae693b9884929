// The real demo with texture files missing or unreadable: it keeps running
// with those surfaces untextured, and a bad TGA shows the reader's message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "demo_program.h"
#include "x_driver.h"

namespace {

namespace fs = std::filesystem;


// Unpacks a 0xRRGGBB pixel and calls it brick when red beats both green and blue by more than 30;
// for example 0xA05040 gives r 160, g 80, b 64, so it counts, while a grey 0x808080 does not.
bool is_brick(unsigned p) {
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return r > g + 30 && r > b + 30;
}

// Each test gets its own scratch directory, named by the process id, which the demo is started in,
// so the test decides which image files it can see there.
class DemoTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* d = std::getenv("DISPLAY");
    ASSERT_TRUE(d && *d) << "no X display: run the tests under Xvfb (./test.sh does)";
    // Clearing first removes what an earlier run with the same process id left behind, so each
    // test starts from an empty directory.
    dir_ = fs::temp_directory_path() / ("rayheight-textures-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A test that stopped at a failed assertion can leave the program up; it goes to wait_exit
    // with no time allowed before its working directory is removed.
    if (tvx_e2e::running(program_)) tvx_e2e::wait_exit(program_, 0);
    fs::remove_all(dir_);
  }
  // With default options copy_file throws when the target already exists, so each name may be
  // copied only once per test.
  void copy(const char* name) { fs::copy_file(tvx_e2e::demo_bin_dir() / name, dir_ / name); }
  void write(const char* name, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the demo is started.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  void start_and_answer_no() {
    // A copy with no images of its own: it sees only what the test put in its
    // working directory.
    program_ = tvx_e2e::start(tvx_e2e::lone_demo_copy(dir_).string(), dir_.string(), {"vblank_mode=0"});
    tvx_e2e::WindowInfo box;
    // Up to 10 seconds for the question box; on failure the demo's standard error is shown.
    ASSERT_TRUE(tvx_e2e::find_window("Video!", 10, &box)) << tvx_e2e::read_stderr(program_);
    tvx_e2e::sleep_ms(100);
    tvx_e2e::tap("n");
  }
  // Answers the reader's message box, which comes before the first frame.
  void answer_message(const char* caption) {
    tvx_e2e::WindowInfo box;
    ASSERT_TRUE(tvx_e2e::find_window(caption, 10, &box)) << tvx_e2e::read_stderr(program_);
    tvx_e2e::sleep_ms(100);
    tvx_e2e::tap("Return");
    ASSERT_TRUE(tvx_e2e::window_gone(caption, 5));
  }
  // Waits up to 10 seconds for the demo's window, gives it 400 ms to draw, then looks it up again
  // so the read uses the window as it is now.
  unsigned ground_pixel() {
    tvx_e2e::WindowInfo w;
    EXPECT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 10, &w));
    tvx_e2e::sleep_ms(400);
    EXPECT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 1, &w));
    return tvx_e2e::pixel(w.id, 400, 503);  // the ground in front of the ball
  }
  void end() {
    // The program must still be running here: a crash during the test fails this check rather than
    // the exit status.
    EXPECT_TRUE(tvx_e2e::running(program_));
    tvx_e2e::tap("Escape");
    EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0) << tvx_e2e::read_stderr(program_);
  }

  fs::path dir_;
  tvx_e2e::Program program_;
};

TEST_F(DemoTexturesTest, AllFilesGiveTheBrickGround) {
  copy("wall02.bmp");
  copy("stoneblocks.bmp");
  copy("erba01.tga");
  start_and_answer_no();
  // With all three images present, the ground is the brick texture.
  EXPECT_TRUE(is_brick(ground_pixel()));
  end();
}

TEST_F(DemoTexturesTest, MissingFilesLeaveTheirSurfacesUntexturedWithoutAMessageBoxAndAreNamedOnStandardError) {
  copy("stoneblocks.bmp");
  start_and_answer_no();
  unsigned p = ground_pixel();
  // The brick ground needs wall02.bmp, so without it the sampled ground pixel must not be brick.
  EXPECT_FALSE(is_brick(p));
  EXPECT_NE(p, 0u) << "the untextured ground is still lit and drawn";
  // Missing files are reported on standard error only, so no ERROR box may appear even for 0.2
  // seconds.
  EXPECT_FALSE(tvx_e2e::find_window("ERROR", 0.2, nullptr));
  end();
  const std::string err = tvx_e2e::read_stderr(program_);
  EXPECT_NE(err.find("image 'wall02.bmp' not found"), std::string::npos) << err;
  EXPECT_NE(err.find("image 'erba01.tga' not found"), std::string::npos) << err;
  // stoneblocks.bmp was found, so standard error must not name it at all.
  EXPECT_EQ(err.find("stoneblocks.bmp"), std::string::npos) << err;
}

// Started from a directory without the images, the demo finds them beside
// itself (the build's bin directory), or in the data directory of an install
// (share/rayheight beside its bin), wherever that install was moved.
enum class Where { EMPTY_DIRECTORY, CHECKOUT_ROOT, INSTALLED };

// Reuses the texture fixture for its scratch directory; the parameter picks where the demo runs
// from.
class DemoImagesFoundTest : public DemoTexturesTest, public ::testing::WithParamInterface<Where> {};

TEST_P(DemoImagesFoundTest, FromAnotherDirectoryTheLevelIsTexturedAndNothingIsSaid) {
  fs::path program = RAYHEIGHT_BIN;
  fs::path cwd = dir_ / "empty";
  fs::create_directories(cwd);
  // The checkout root is a directory without the images, unlike the default empty subdirectory of
  // the scratch directory.
  if (GetParam() == Where::CHECKOUT_ROOT) cwd = RAYHEIGHT_SOURCE_DIR;
  if (GetParam() == Where::INSTALLED) {
    // The moved install is a lone copy of the demo in the scratch directory, with the images only
    // under share/rayheight beside its bin.
    program = tvx_e2e::lone_demo_copy(dir_ / "moved-install");
    const fs::path data = dir_ / "moved-install" / "share" / "rayheight";
    fs::create_directories(data);
    for (const char* name : {"wall02.bmp", "stoneblocks.bmp", "erba01.tga"})
      fs::copy_file(tvx_e2e::demo_bin_dir() / name, data / name);
  }
  // --windowed answers the question on the command line, so no box has to be answered.
  program_ = tvx_e2e::start(program.string(), cwd.string(), {"vblank_mode=0"}, {"--windowed"});
  EXPECT_TRUE(is_brick(ground_pixel()));
  end();
  const std::string err = tvx_e2e::read_stderr(program_);
  // Finding every image, no "not found" line may appear at all.
  EXPECT_EQ(err.find("not found"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Where, DemoImagesFoundTest,
                         ::testing::Values(Where::EMPTY_DIRECTORY, Where::CHECKOUT_ROOT, Where::INSTALLED),
                         [](const ::testing::TestParamInfo<Where>& i) {
                           switch (i.param) {
                             case Where::EMPTY_DIRECTORY:
                               return std::string("EmptyDirectory");
                             case Where::CHECKOUT_ROOT:
                               return std::string("CheckoutRoot");
                             default:
                               return std::string("MovedInstall");
                           }
                         });

TEST_F(DemoTexturesTest, RandomBytesTgaShowsItsMessageAndTheDemoRuns) {
  copy("wall02.bmp");
  copy("stoneblocks.bmp");
  // The fixed seed 7 makes the 4096 junk bytes the same on every run.
  std::mt19937 gen(7);
  std::string junk(4096, '\0');
  for (char& c : junk) c = static_cast<char>(gen());
  write("erba01.tga", junk);
  start_and_answer_no();
  // The bad TGA's message box comes before the first frame and must be answered before the ground
  // can be read.
  answer_message("Invalid Image");
  // wall02.bmp is intact, so the ground stays brick although erba01.tga failed.
  EXPECT_TRUE(is_brick(ground_pixel()));
  end();
}

TEST_F(DemoTexturesTest, TruncatedFilesShowOneMessageAndTheDemoRuns) {
  std::ifstream tga(tvx_e2e::demo_bin_dir() / "erba01.tga", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(tga)), std::istreambuf_iterator<char>());
  // Half of the real TGA and a third of the real BMP are written, so both files start well but end
  // too soon.
  write("erba01.tga", bytes.substr(0, bytes.size() / 2));
  std::ifstream bmp(tvx_e2e::demo_bin_dir() / "wall02.bmp", std::ios::binary);
  std::string wall((std::istreambuf_iterator<char>(bmp)), std::istreambuf_iterator<char>());
  write("wall02.bmp", wall.substr(0, wall.size() / 3));
  copy("stoneblocks.bmp");
  start_and_answer_no();
  answer_message("ERROR");
  // The truncated wall02.bmp leaves the ground untextured.
  EXPECT_FALSE(is_brick(ground_pixel()));
  // Two unreadable files, yet after the one ERROR box is answered none follows within 0.2 seconds.
  EXPECT_FALSE(tvx_e2e::find_window("ERROR", 0.2, nullptr)) << "one message only";
  end();
}

}  // namespace
