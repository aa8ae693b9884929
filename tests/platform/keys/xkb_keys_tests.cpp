// Keys of the keymaps a Wayland compositor sends (compiled here by
// xkbcommon from layout names) get the codes X gives the same keys.
#include <gtest/gtest.h>

#include <tvxp/types.h>

#include "xkb_keys.h"

namespace {

struct LayoutCase {
  const char* layout;
  unsigned keycode;  // evdev + 8, as both window systems number keys
  bool num_lock;
  int64_t vk;
};

constexpr unsigned KEY_A = 38, KEY_Q = 24, KEY_Y = 29, KEY_1 = 10, KEY_ESC = 9, KEY_KP1 = 87;

constexpr LayoutCase kCases[] = {
    {"us", KEY_A, false, 'A'},
    {"us", KEY_ESC, false, tvxp::VK_ESCAPE},
    // Latin layouts by the key's label.
    {"fr", KEY_Q, false, 'A'},
    {"fr", KEY_A, false, 'Q'},
    {"de", KEY_Y, false, 'Z'},
    // The French digit row gives its digits.
    {"fr", KEY_1, false, '1'},
    // Other scripts by position: the Latin letter another layout puts on
    // the key, else the US board's.
    {"ru,us", KEY_A, false, 'A'},
    {"ru,fr", KEY_Q, false, 'A'},
    {"ru", KEY_Q, false, 'Q'},
    // The keypad follows Num Lock.
    {"us", KEY_KP1, true, tvxp::VK_NUMPAD1},
    {"us", KEY_KP1, false, tvxp::VK_END},
};

TEST(XkbKeysTest, KeysMapByTheRuleOfTheXSide) {
  for (const LayoutCase& c : kCases)
    EXPECT_EQ(tvxp::internal::wl::vk_in_layout(c.layout, "", c.keycode, c.num_lock), c.vk)
        << c.layout << " keycode " << c.keycode << (c.num_lock ? " with Num Lock" : "");
}

}  // namespace
