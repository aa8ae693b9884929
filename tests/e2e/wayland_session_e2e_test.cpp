// The harness that runs programs on a Wayland compositor nested in the
// tests' X server, proved with weston's own demo clients: toplevels appear
// where centred_origin says, keys and clicks sent through XTest reach the
// focused client at exact surface coordinates, and stopping leaves nothing
// behind.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "wayland_session.h"
#include "x_driver.h"

namespace {

const unsigned WHITE = 0xFFFFFF, BLACK = 0x000000;

class WaylandSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.start()) << session_.failure(); }
  // Clients first, so that none outlives the test whatever ended it.
  void TearDown() override {
    for (tvx_e2e::Program& p : clients_)
      if (tvx_e2e::running(p)) tvx_e2e::wait_exit(p, 0);
    session_.stop();
  }

  tvx_e2e::Program& run_client(const std::string& path, const std::vector<std::string>& args) {
    clients_.push_back(tvx_e2e::start(path, "/", session_.client_env(), args));
    return clients_.back();
  }

  tvx_e2e::WaylandSession session_;
  std::deque<tvx_e2e::Program> clients_;
};

struct Toplevel {
  const char* client;
  std::vector<std::string> args;
  int width, height;
};

// Both clients frame their buffer with white; the output around it is black.
// Odd sizes show how the centre is rounded.
const Toplevel TOPLEVELS[] = {
    {WESTON_SIMPLE_SHM, {}, 250, 250},
    {WESTON_SIMPLE_DAMAGE, {"--width=251", "--height=151"}, 251, 151},
    {WESTON_SIMPLE_DAMAGE, {"--width=253", "--height=97"}, 253, 97},
};

TEST_F(WaylandSessionTest, ToplevelsAppearAtTheCentredOrigin) {
  for (const Toplevel& t : TOPLEVELS) {
    SCOPED_TRACE(testing::Message() << t.client << " " << t.width << " x " << t.height);
    tvx_e2e::Program& client = run_client(t.client, t.args);
    const tvx_e2e::Point o = session_.centred_origin(t.width, t.height);
    // Its corners and the pixels diagonally just outside them.
    const struct {
      int x, y;
      unsigned colour;
    } probes[] = {{o.x, o.y, WHITE},
                  {o.x - 1, o.y - 1, BLACK},
                  {o.x + t.width - 1, o.y + t.height - 1, WHITE},
                  {o.x + t.width, o.y + t.height, BLACK}};
    auto all_match = [&] {
      for (const auto& p : probes)
        if (tvx_e2e::pixel(session_.window(), p.x, p.y) != p.colour) return false;
      return true;
    };
    bool shown = false;
    for (int i = 0; i < 250 && !shown; ++i) {
      shown = all_match();
      if (!shown) tvx_e2e::sleep_ms(20);
    }
    std::ostringstream seen;
    for (const auto& p : probes)
      seen << " (" << p.x << ", " << p.y << ") " << std::hex << tvx_e2e::pixel(session_.window(), p.x, p.y)
           << std::dec;
    EXPECT_TRUE(shown) << "pixels:" << seen.str() << "\n" << tvx_e2e::read_stderr(client);
    tvx_e2e::wait_exit(client, 0);
  }
}

// The key and button lines of weston-eventdemo's log, without their times.
std::vector<std::string> key_and_button_lines(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("key ", 0) == 0) out.push_back(line);
    const size_t at = line.find(", button: ");
    if (line.rfind("button ", 0) == 0 && at != std::string::npos) out.push_back(line.substr(at + 2));
  }
  return out;
}

std::string key_line(int evdev_code, char ch, bool pressed) {
  return "key key: " + std::to_string(evdev_code) + ", unicode: " + std::to_string(static_cast<int>(ch)) +
         ", state: " + (pressed ? "pressed" : "released") + ", modifiers: 0x0";
}

std::string button_line(bool pressed, int x, int y) {
  return std::string("button: 272, state: ") + (pressed ? "pressed" : "released") + ", x: " + std::to_string(x) +
         ", y: " + std::to_string(y);
}

bool log_has(const tvx_e2e::Program& p, const std::string& text, double seconds) {
  for (int i = 0; i < seconds * 50; ++i) {
    if (tvx_e2e::read_stdout(p).find(text) != std::string::npos) return true;
    tvx_e2e::sleep_ms(20);
  }
  return false;
}

TEST_F(WaylandSessionTest, KeysAndClicksReachTheFocusedClientAtExactCoordinates) {
  const int WIDTH = 201, HEIGHT = 101;
  // NOTE: stdbuf, because the client logs through stdio, which holds its
  // lines back when its output is a file.
  tvx_e2e::Program& client = run_client(
      STDBUF, {"-oL", WESTON_EVENTDEMO, "--max-width=" + std::to_string(WIDTH),
               "--max-height=" + std::to_string(HEIGHT), "--log-key", "--log-button", "--log-focus"});
  // Its keyboard focus comes once it is shown; kiosk-shell gives it the
  // output's size, which it caps at its largest.
  ASSERT_TRUE(log_has(client, "focus x:", 10)) << tvx_e2e::read_stderr(client);
  std::vector<std::string> expected;

  // The pointer is parked on the output, away from the client.
  tvx_e2e::tap("a");
  expected.push_back(key_line(30, 'a', true));
  expected.push_back(key_line(30, 'a', false));

  // Clicks on its corners, on its centre and just outside it.
  const tvx_e2e::Point o = session_.centred_origin(WIDTH, HEIGHT);
  const struct {
    int x, y;  // on the output
    bool inside;
  } clicks[] = {{o.x, o.y, true},
                {o.x + WIDTH - 1, o.y + HEIGHT - 1, true},
                {o.x + WIDTH / 2, o.y + HEIGHT / 2, true},
                {o.x - 1, o.y - 1, false},
                {o.x + WIDTH, o.y + HEIGHT, false}};
  for (const auto& c : clicks) {
    const tvx_e2e::Point at = session_.to_root({c.x, c.y});
    tvx_e2e::move_pointer(at.x, at.y);
    tvx_e2e::button(1, true);
    tvx_e2e::button(1, false);
    if (!c.inside) continue;
    expected.push_back(button_line(true, c.x - o.x, c.y - o.y));
    expected.push_back(button_line(false, c.x - o.x, c.y - o.y));
  }

  // The keyboard stays with the compositor when the pointer leaves its
  // window altogether.
  const tvx_e2e::Point beyond = session_.to_root({session_.width() + 10, session_.height() + 10});
  ASSERT_TRUE(beyond.x < tvx_e2e::screen_width() && beyond.y < tvx_e2e::screen_height())
      << "the screen must be larger than the output";
  tvx_e2e::move_pointer(beyond.x, beyond.y);
  tvx_e2e::tap("b");
  expected.push_back(key_line(48, 'b', true));
  expected.push_back(key_line(48, 'b', false));

  // The last key is the sentinel: the client saw everything before it once
  // it logs it.
  tvx_e2e::tap("z");
  expected.push_back(key_line(44, 'z', true));
  expected.push_back(key_line(44, 'z', false));
  ASSERT_TRUE(log_has(client, expected.back(), 10)) << tvx_e2e::read_stdout(client);

  std::ostringstream log;
  for (const std::string& line : key_and_button_lines(tvx_e2e::read_stdout(client))) log << line << "\n";
  std::ostringstream wanted;
  for (const std::string& line : expected) wanted << line << "\n";
  EXPECT_EQ(log.str(), wanted.str());
}

TEST_F(WaylandSessionTest, StopEndsWestonAndLeavesNothingBehind) {
  const unsigned long window = session_.window();
  std::string runtime_dir;
  for (const std::string& e : session_.client_env())
    if (e.rfind("XDG_RUNTIME_DIR=", 0) == 0) runtime_dir = e.substr(16);
  ASSERT_TRUE(std::filesystem::is_directory(runtime_dir)) << runtime_dir;
  EXPECT_EQ(std::filesystem::status(runtime_dir).permissions(), std::filesystem::perms::owner_all);

  session_.stop();
  // The server destroys the window once it sees weston's connection close,
  // which may come just after weston has ended.
  tvx_e2e::WindowInfo info;
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = !tvx_e2e::geometry(window, &info);
    if (!gone) tvx_e2e::sleep_ms(20);
  }
  EXPECT_TRUE(gone) << "weston's window is still there";
  EXPECT_FALSE(std::filesystem::exists(runtime_dir));
  EXPECT_NE(session_.log().find("x11 output"), std::string::npos) << session_.log();
}

}  // namespace
