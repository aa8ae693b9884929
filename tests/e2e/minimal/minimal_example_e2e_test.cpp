// The minimal example, driven from outside: its window has its title and
// size, the triangle is drawn lit over the background, Space switches its
// colour, and Escape or the close box ends it with status 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "example_program.h"
#include "x_driver.h"

namespace {

const char TITLE[] = "Tarvex minimal";
const int WIDTH = 640, HEIGHT = 480;
// The triangle spins about the window centre and always covers a disc of
// about 70 pixels around it; these points lie well inside that disc.
const int NEAR_CENTRE[][2] = {{0, 0}, {-25, 0}, {25, 0}, {0, -25}, {0, 25}};
// The clear colour, 0.08, 0.09, 0.12 on 0..255.
const int BACKGROUND[3] = {20, 23, 31};

int red(unsigned p) { return static_cast<int>((p >> 16) & 0xFF); }
int green(unsigned p) { return static_cast<int>((p >> 8) & 0xFF); }
int blue(unsigned p) { return static_cast<int>(p & 0xFF); }

bool is_background(unsigned p) {
  return std::abs(red(p) - BACKGROUND[0]) <= 2 && std::abs(green(p) - BACKGROUND[1]) <= 2 &&
         std::abs(blue(p) - BACKGROUND[2]) <= 2;
}
// Lit orange and lit blue: clearly one hue, and brighter than the background
// (the light's own colours are dimmed, so neither channel saturates).
bool is_orange(unsigned p) { return red(p) > 100 && red(p) < 250 && red(p) > blue(p) + 60; }
bool is_blue(unsigned p) { return blue(p) > 100 && blue(p) < 250 && blue(p) > red(p) + 60; }

// Every point near the centre passes the test.
bool centre_is(unsigned long window, bool (*test)(unsigned)) {
  for (const auto& d : NEAR_CENTRE)
    if (!test(tvx_e2e::pixel(window, WIDTH / 2 + d[0], HEIGHT / 2 + d[1]))) return false;
  return true;
}

// Polls, up to about two seconds, until the centre passes the test.
bool centre_becomes(unsigned long window, bool (*test)(unsigned)) {
  for (int i = 0; i < 100; ++i) {
    if (centre_is(window, test)) return true;
    tvx_e2e::sleep_ms(20);
  }
  return false;
}

class MinimalExampleTest : public tvx_e2e::ExampleProgramTest {
 protected:
  MinimalExampleTest() : ExampleProgramTest(TARVEX_MINIMAL_BIN, TITLE) {}
};

TEST_F(MinimalExampleTest, DrawsALitTriangleThatSpaceRecoloursAndEscapeEnds) {
  EXPECT_EQ(window_.width, WIDTH);
  EXPECT_EQ(window_.height, HEIGHT);

  ASSERT_TRUE(centre_becomes(window_.id, is_orange))
      << "centre pixel " << std::hex << tvx_e2e::pixel(window_.id, WIDTH / 2, HEIGHT / 2);
  // The triangle reaches no corner in any turn.
  for (int x : {2, WIDTH - 3})
    for (int y : {2, HEIGHT - 3})
      EXPECT_TRUE(is_background(tvx_e2e::pixel(window_.id, x, y)))
          << "(" << x << ", " << y << ") is " << std::hex << tvx_e2e::pixel(window_.id, x, y);

  tvx_e2e::tap("space");
  EXPECT_TRUE(centre_becomes(window_.id, is_blue))
      << "centre pixel " << std::hex << tvx_e2e::pixel(window_.id, WIDTH / 2, HEIGHT / 2);
  // A second press switches it back.
  tvx_e2e::tap("space");
  EXPECT_TRUE(centre_becomes(window_.id, is_orange))
      << "centre pixel " << std::hex << tvx_e2e::pixel(window_.id, WIDTH / 2, HEIGHT / 2);

  tvx_e2e::tap("Escape");
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0) << tvx_e2e::read_stderr(program_);
  EXPECT_TRUE(tvx_e2e::window_gone(TITLE, 2));
}

TEST_F(MinimalExampleTest, TheCloseBoxEndsItWithStatusZero) {
  ASSERT_TRUE(centre_becomes(window_.id, is_orange));
  tvx_e2e::request_close(window_.id);
  EXPECT_EQ(tvx_e2e::wait_exit(program_, 10), 0) << tvx_e2e::read_stderr(program_);
  EXPECT_TRUE(tvx_e2e::window_gone(TITLE, 2));
}

}  // namespace
