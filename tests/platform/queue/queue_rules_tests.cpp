// How input joins the queue, without a display: which moves and key repeats
// merge, which never pass what, and that a fast drag with a held key leaves
// one message a frame abreast of the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "queue_rules.h"
#include "test_support.h"

namespace {

using namespace tvxp;
using tvxp::internal::MessageQueue;

const HWND W = 1, OTHER = 2;
const WPARAM VK_D = 'D', VK_W = 'W';

MSG move(int x, WPARAM buttons = 0, HWND wnd = W) {
  return MSG{wnd, WM_MOUSEMOVE, buttons, make_lparam(x, 0), static_cast<uint32_t>(x), {x, 0}, 0};
}
MSG key_down(WPARAM vk, bool repeat, UINT message = WM_KEYDOWN) {
  return MSG{W, message, vk, static_cast<LPARAM>(1u | (repeat ? internal::KEY_PREVIOUS_DOWN : 0u)), 0, {0, 0}, 0};
}
MSG key_up(WPARAM vk) { return MSG{W, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u), 0, {0, 0}, 0}; }
MSG plain(UINT message, WPARAM w = 0) { return MSG{W, message, w, 0, 0, {0, 0}, 0}; }

// Adds each message as the X side does: moves, repeats and key releases by
// the rules, everything else at the end.
void add(MessageQueue& q, const MSG& m) {
  if (m.message == WM_MOUSEMOVE)
    internal::queue_mouse_move(q, m);
  else if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) &&
           (static_cast<uint64_t>(m.lParam) & internal::KEY_PREVIOUS_DOWN))
    internal::queue_key_repeat(q, m);
  else if (m.message == WM_KEYUP)
    internal::queue_key_release(q, m);
  else
    q.push_back(m);
}

// The queue as text: "move@X", "down(VK)xCOUNT", "up(VK)", "lbdown", ...
std::string show(const MessageQueue& q) {
  std::string out;
  for (const MSG& m : q) {
    if (!out.empty()) out += ' ';
    switch (m.message) {
      case WM_MOUSEMOVE:
        out += "move@" + std::to_string(get_x_lparam(m.lParam));
        if (m.hwnd != W) out += "(other)";
        if (m.wParam) out += "(held)";
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        out += std::string(m.message == WM_SYSKEYDOWN ? "sysdown(" : "down(") + static_cast<char>(m.wParam) + ")x" +
               std::to_string(internal::repeat_count(m.lParam));
        break;
      case WM_KEYUP:
        out += std::string("up(") + static_cast<char>(m.wParam) + ")";
        break;
      case WM_CHAR:
        out += std::string("char(") + static_cast<char>(m.wParam) + ")";
        break;
      case WM_LBUTTONDOWN:
        out += "lbdown";
        break;
      case WM_LBUTTONUP:
        out += "lbup";
        break;
      default:
        out += "msg" + std::to_string(m.message);
        break;
    }
  }
  return out;
}

struct RuleCase {
  const char* name;
  std::vector<MSG> input;
  const char* queue;
};

class QueueRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(QueueRulesTest, LeavesTheQueueAsExpected) {
  MessageQueue q;
  for (const MSG& m : GetParam().input) add(q, m);
  EXPECT_EQ(show(q), GetParam().queue);
}

const RuleCase RULE_CASES[] = {
    {"moves merge into the waiting move", {move(1), move(2), move(3)}, "move@3"},
    {"a move with other buttons held starts anew", {move(1), move(2, MK_LBUTTON)}, "move@1 move@2(held)"},
    {"a move for another window starts anew", {move(1), move(2, 0, OTHER), move(3)}, "move@1 move@2(other) move@3"},
    {"a move never passes a button press", {move(1), plain(WM_LBUTTONDOWN), move(2), move(3)}, "move@1 lbdown move@3"},
    {"nor a button release", {move(1), plain(WM_LBUTTONUP), move(2)}, "move@1 lbup move@2"},
    {"a move passes auto-repeat key-downs", {move(1), key_down(VK_D, true), move(2)}, "move@2 down(D)x1"},
    {"a move does not pass a key press", {move(1), key_down(VK_D, false), move(2)}, "move@1 down(D)x1 move@2"},
    {"nor a key release", {move(1), key_up(VK_D), move(2)}, "move@1 up(D) move@2"},
    {"nor a posted message", {move(1), plain(WM_COMMAND), move(2)}, "move@1 msg273 move@2"},
    {"repeats raise the waiting key-down's count",
     {key_down(VK_D, false), key_down(VK_D, true), key_down(VK_D, true)},
     "down(D)x3"},
    {"a repeat passes mouse moves", {key_down(VK_D, false), move(1), key_down(VK_D, true)}, "down(D)x2 move@1"},
    {"a repeat passes another key's repeat",
     {key_down(VK_D, false), key_down(VK_W, true), key_down(VK_D, true)},
     "down(D)x2 down(W)x1"},
    {"a repeat never passes its key's release",
     {key_down(VK_D, false), key_up(VK_D), key_down(VK_D, true)},
     "down(D)x1 up(D) down(D)x1"},
    {"a repeat passes a button press", {key_down(VK_D, false), plain(WM_LBUTTONDOWN), key_down(VK_D, true)}, "down(D)x2 lbdown"},
    {"and another key's press",
     {key_down(VK_D, false), key_down(VK_W, false), key_down(VK_D, true)},
     "down(D)x2 down(W)x1"},
    {"a system key-down merges only with a system key-down",
     {key_down(VK_D, false, WM_SYSKEYDOWN), key_down(VK_D, true), key_down(VK_D, true, WM_SYSKEYDOWN)},
     "sysdown(D)x1 down(D)x1 sysdown(D)x1"},
    {"a release drops its key's waiting repeat", {key_down(VK_D, true), move(1), key_up(VK_D)}, "move@1 up(D)"},
    {"also past a button release",
     {key_down(VK_D, true), plain(WM_LBUTTONUP), key_up(VK_D)},
     "lbup up(D)"},
    {"but never a first press", {key_down(VK_D, false), key_up(VK_D)}, "down(D)x1 up(D)"},
    {"nor a first press its repeats joined",
     {key_down(VK_D, false), key_down(VK_D, true), key_up(VK_D)},
     "down(D)x2 up(D)"},
    {"nor another key's repeat", {key_down(VK_W, true), key_up(VK_D)}, "down(W)x1 up(D)"},
};

INSTANTIATE_TEST_SUITE_P(Rules, QueueRulesTest, ::testing::ValuesIn(RULE_CASES),
                         [](const ::testing::TestParamInfo<RuleCase>& i) { return tvx_test::case_name(i.param.name); });

TEST(QueueRules, TheRepeatCountStopsAt65535AndKeepsTheKeyDownsOtherBits) {
  MessageQueue q;
  MSG first = key_down(VK_D, false);
  first.lParam |= static_cast<LPARAM>(0x20u << 16);  // the scan code
  q.push_back(first);
  MSG repeat = key_down(VK_D, true);
  repeat.lParam = static_cast<LPARAM>(0xFFF0u | internal::KEY_PREVIOUS_DOWN);
  internal::queue_key_repeat(q, repeat);
  internal::queue_key_repeat(q, repeat);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(internal::repeat_count(q[0].lParam), 0xFFFFu);
  EXPECT_EQ((static_cast<uint64_t>(q[0].lParam) >> 16) & 0xFFu, 0x20u);
  EXPECT_EQ(static_cast<uint64_t>(q[0].lParam) & internal::KEY_PREVIOUS_DOWN, 0u) << "still the first press";
}

// Six seconds of a 1,000 Hz drag while D repeats at 50 Hz, pumped one
// message a frame at 60 Hz as the toolkit does (a key-down's character takes
// the next turn): the queue never holds more than a few messages, Escape
// pressed at the end is handled within a few frames, and the releases of the
// drag's button and of D keep their order.
TEST(QueueRules, AFastDragWithAHeldKeyLeavesNoBacklog) {
  MessageQueue q;
  size_t longest = 0;
  std::vector<MSG> handled;
  auto pump = [&] {
    if (q.empty()) return;
    const MSG m = q.front();
    q.pop_front();
    handled.push_back(m);
    if (m.message == WM_KEYDOWN) q.push_front(plain(WM_CHAR, m.wParam));
  };
  add(q, plain(WM_LBUTTONDOWN));
  add(q, key_down(VK_D, false));
  for (int us = 1; us <= 6000000; ++us) {
    if (us % 1000 == 0) add(q, move(us / 1000, MK_LBUTTON));
    if (us % 20000 == 0) add(q, key_down(VK_D, true));
    if (us % 16667 == 0) pump();
    longest = std::max(longest, q.size());
  }
  EXPECT_LE(longest, 4u);

  add(q, plain(WM_LBUTTONUP));
  add(q, key_up(VK_D));
  add(q, key_down(27, false));
  int frames = 0;
  auto escape_handled = [&] { return handled.back().message == WM_KEYDOWN && handled.back().wParam == 27; };
  while (frames < 100 && !escape_handled()) {
    pump();
    ++frames;
  }
  // What waits is what the last frames brought (a character, a move, the
  // two releases), however long the drag and the key lasted: without the
  // rules, six seconds leave hundreds of messages.
  EXPECT_LE(frames, 5) << "frames from Escape to its handling";
  // The button's release comes before the key's, as they were made.
  std::vector<UINT> releases;
  for (const MSG& m : handled)
    if (m.message == WM_LBUTTONUP || m.message == WM_KEYUP) releases.push_back(m.message);
  EXPECT_EQ(releases, (std::vector<UINT>{WM_LBUTTONUP, WM_KEYUP}));
}

}  // namespace
