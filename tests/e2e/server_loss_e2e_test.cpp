// The X server going away mid-run ends the demo promptly: a message on
// standard error and exit status 1, never a hang.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "demo_program.h"
#include "private_server.h"
#include "x_driver.h"

namespace {


TEST(ServerLoss, DemoEndsWithStatusOneAndAMessage) {
  // A server of its own, so that killing it takes nobody else's windows.
  tvx_test::PrivateServer server;
  ASSERT_TRUE(tvx_test::start_private_server(&server, {"-screen", "0", "1024x768x24"}));
  setenv("DISPLAY", server.display.c_str(), 1);

  tvx_e2e::Program demo = tvx_e2e::start(RAYHEIGHT_BIN, tvx_e2e::demo_bin_dir(), {"vblank_mode=0"});
  tvx_e2e::WindowInfo w;
  ASSERT_TRUE(tvx_e2e::find_window("Video!", 10, &w)) << tvx_e2e::read_stderr(demo);
  tvx_e2e::sleep_ms(100);
  tvx_e2e::tap("n");
  ASSERT_TRUE(tvx_e2e::find_window(tvx_e2e::DEMO_TITLE, 10, &w));
  tvx_e2e::sleep_ms(300);

  tvx_test::stop_private_server(&server, SIGKILL);
  EXPECT_EQ(tvx_e2e::wait_exit(demo, 10), 1) << "a hang is killed after 10 s";
  EXPECT_NE(tvx_e2e::read_stderr(demo).find("connection to the X server was lost"), std::string::npos)
      << tvx_e2e::read_stderr(demo);
}

}  // namespace
