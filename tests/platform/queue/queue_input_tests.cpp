// Input as an event source reports it, through the queue's entry points, with
// no window system behind: the messages each report leaves waiting, what a
// lost focus releases, and where posted messages say the pointer was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tvxp/window.h>

#include "queue.h"
#include "queue_rules.h"
#include "test_support.h"

namespace {

using namespace tvxp;
using namespace tvxp::internal;

const HWND TOP = 7, OTHER = 8;
const POINT AT{10, 20};

// Everything waiting, taken off the queue in order.
std::vector<MSG> take_all() {
  std::vector<MSG> out;
  MSG m;
  while (peek_message(&m, 0, 0, 0, PM_REMOVE))
    if (m.message != WM_PAINT && m.message != WM_QUIT) out.push_back(m);
  return out;
}

std::string show(const std::vector<MSG>& ms) {
  std::string out;
  for (const MSG& m : ms) {
    if (!out.empty()) out += ' ';
    switch (m.message) {
      case WM_KEYDOWN: out += "down"; break;
      case WM_KEYUP: out += "up"; break;
      case WM_SYSKEYDOWN: out += "sysdown"; break;
      case WM_SYSKEYUP: out += "sysup"; break;
      case WM_LBUTTONDOWN: out += "ldown"; break;
      case WM_LBUTTONUP: out += "lup"; break;
      case WM_RBUTTONDOWN: out += "rdown"; break;
      case WM_RBUTTONUP: out += "rup"; break;
      case WM_MOUSEMOVE: out += "move"; break;
      default: out += std::to_string(m.message); break;
    }
    if (m.message >= WM_KEYDOWN && m.message <= WM_SYSKEYUP)
      out += "(" + std::to_string(m.wParam) + "x" + std::to_string(repeat_count(m.lParam)) + ")";
    if (m.synthetic) out += "*";
  }
  return out;
}

class QueueInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_focus_lost(TOP);
    input_focus_lost(OTHER);
    take_all();
  }
};

struct KeyCase {
  const char* name;
  uint32_t vk;
  bool alt;
  const char* messages;  // press, repeat, release
};

class KeyMessagesTest : public QueueInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMessagesTest, PressRepeatAndRelease) {
  const KeyCase& c = GetParam();
  input_key(TOP, c.vk, 40, true, c.alt, 'k', 1, AT);
  input_key(TOP, c.vk, 40, true, c.alt, 'k', 2, AT);
  const std::vector<MSG> waiting = take_all();
  input_key(TOP, c.vk, 40, false, c.alt, 0, 3, AT);
  std::vector<MSG> all = waiting;
  for (const MSG& m : take_all()) all.push_back(m);
  EXPECT_EQ(show(all), c.messages);
  ASSERT_FALSE(waiting.empty());
  EXPECT_EQ((static_cast<uint64_t>(waiting[0].lParam) >> 16) & 0xFF, 40u) << "the scan code";
  EXPECT_EQ((static_cast<uint64_t>(waiting[0].lParam) >> 29) & 1, c.alt ? 1u : 0u) << "Alt";
  EXPECT_EQ(waiting[0].text, 'k');
}

const KeyCase KEY_CASES[] = {
    {"a letter", 'K', false, "down(75x2) up(75x1)"},
    {"with alt", 'K', true, "sysdown(75x2) sysup(75x1)"},
    {"f10", VK_F10, false, "sysdown(121x2) sysup(121x1)"},
    {"alt itself", VK_MENU, false, "sysdown(18x2) sysup(18x1)"},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyMessagesTest, ::testing::ValuesIn(KEY_CASES),
                         [](const ::testing::TestParamInfo<KeyCase>& i) { return tvx_test::case_name(i.param.name); });

// A lost focus releases what its window saw go down, once, and nothing of
// another window's; the releases are marked as made up.
TEST_F(QueueInputTest, ALostFocusReleasesWhatItsWindowHolds) {
  input_key(TOP, 'D', 40, true, false, 'd', 1, AT);
  input_key(OTHER, 'W', 25, true, false, 'w', 1, AT);
  input_button(TOP, MouseButton::LEFT, true, MK_LBUTTON, make_lparam(5, 6), 1, AT);
  input_button(TOP, MouseButton::RIGHT, true, MK_LBUTTON | MK_RBUTTON, make_lparam(5, 6), 1, AT);
  input_move(TOP, MK_LBUTTON | MK_RBUTTON, make_lparam(7, 8), 2, AT);
  take_all();
  input_focus_lost(TOP);
  const std::vector<MSG> released = take_all();
  EXPECT_EQ(show(released), "up(68x1)* lup* rup*");
  ASSERT_EQ(released.size(), 3u);
  EXPECT_EQ(released[1].lParam, make_lparam(7, 8)) << "where the pointer last was";
  EXPECT_EQ(released[1].wParam, MK_RBUTTON) << "the right button is still down then";
  input_focus_lost(TOP);
  EXPECT_TRUE(take_all().empty()) << "nothing is released twice";
  input_focus_lost(OTHER);
  EXPECT_EQ(show(take_all()), "up(87x1)*");
}

// The window system's key vector, as the keyboard comes back: a key it says
// is up is released, a key it says is down stays held.
TEST_F(QueueInputTest, KeysReportedUpAreReleased) {
  input_key(TOP, 'D', 40, true, false, 'd', 1, AT);
  input_key(TOP, 'A', 38, true, false, 'a', 1, AT);
  take_all();
  uint8_t bits[32] = {};
  bits[38 / 8] |= 1u << (38 % 8);
  input_keys_down_now(TOP, bits);
  EXPECT_EQ(show(take_all()), "up(68x1)*");
  input_key(TOP, 'A', 38, false, false, 0, 2, AT);
  take_all();
}

// A posted message says where the pointer was last seen, with no round trip
// to the window system.
TEST_F(QueueInputTest, PostedMessagesCarryTheLastPointerPosition) {
  input_move(TOP, 0, make_lparam(1, 2), 1, POINT{300, 400});
  take_all();
  ASSERT_TRUE(post_message(0, WM_USER, 1, 2));
  const std::vector<MSG> posted = take_all();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].pt.X, 300);
  EXPECT_EQ(posted[0].pt.Y, 400);
}

}  // namespace
