// Keys to virtual-key codes.
#include "keymap.h"

#include <X11/keysym.h>

#include <tvxp/types.h>

namespace tvxp::internal::x11 {
namespace {

bool is_keypad(unsigned long sym) { return sym >= XK_KP_Space && sym <= XK_KP_Equal; }

// Keysyms that are neither letters nor digits, by virtual-key code.
struct KeyCode {
  unsigned long sym;
  WPARAM vk;
};

constexpr KeyCode kCodes[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_KP_Begin, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},  // AltGr
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_KP_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_KP_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_KP_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_KP_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_KP_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_KP_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_KP_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_KP_Down, VK_DOWN},
    {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT},
    {XK_KP_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_KP_Delete, VK_DELETE},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},  // the extra key beside left Shift on 102-key boards
};

// The main block of a US board by evdev keycode (the Linux key number + 8):
// the keys a layout relabels.
struct PositionCode {
  unsigned keycode;
  WPARAM vk;
};

constexpr PositionCode kUsPositions[] = {
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'}, {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'}, {19, '0'},
    {20, VK_OEM_MINUS}, {21, VK_OEM_PLUS}, {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'},
    {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'}, {34, VK_OEM_4}, {35, VK_OEM_6}, {38, 'A'}, {39, 'S'}, {40, 'D'},
    {41, 'F'}, {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {47, VK_OEM_1}, {48, VK_OEM_7}, {49, VK_OEM_3},
    {51, VK_OEM_5}, {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'}, {59, VK_OEM_COMMA},
    {60, VK_OEM_PERIOD}, {61, VK_OEM_2}, {94, VK_OEM_102},
};

bool is_digit(unsigned long sym) { return sym >= XK_0 && sym <= XK_9; }

bool is_latin_letter(unsigned long sym) { return (sym >= XK_a && sym <= XK_z) || (sym >= XK_A && sym <= XK_Z); }

uint32_t vk_from_keysym(unsigned long sym) {
  // Letters by their capital, digits by themselves.
  if (sym >= XK_a && sym <= XK_z) return static_cast<uint32_t>(sym - XK_a) + 'A';
  if (sym >= XK_A && sym <= XK_Z) return static_cast<uint32_t>(sym - XK_A) + 'A';
  if (sym >= XK_0 && sym <= XK_9) return static_cast<uint32_t>(sym - XK_0) + '0';
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return static_cast<uint32_t>(sym - XK_KP_0 + VK_NUMPAD0);
  if (sym >= XK_F1 && sym <= XK_F24) return static_cast<uint32_t>(sym - XK_F1 + VK_F1);
  for (const KeyCode& k : kCodes)
    if (k.sym == sym) return static_cast<uint32_t>(k.vk);
  return 0;
}

}  // namespace

uint32_t vk_from_keysyms(unsigned long keysym0, unsigned long keysym1, bool num_lock) {
  // A keypad key's second level holds its digit (or decimal point); with Num
  // Lock off the key keeps its navigation meaning from the first level.
  if (num_lock && is_keypad(keysym0) && is_keypad(keysym1)) {
    uint32_t vk = vk_from_keysym(keysym1);
    if (vk != 0) return vk;
  }
  // A digit row whose first level is punctuation or accented letters (the
  // French one) still gives the digits of its second level.
  if (is_digit(keysym1) && !is_digit(keysym0)) return static_cast<uint32_t>(keysym1 - XK_0) + '0';
  return vk_from_keysym(keysym0);
}

bool is_non_latin_letter(unsigned long sym) {
  // The legacy keysym blocks of kana, Arabic, Cyrillic, Greek, Hebrew, Thai
  // and Hangul, then the Unicode keysyms of the scripts from Greek to the end
  // of the Indic and Southeast Asian blocks, and kana, CJK and Hangul.
  if ((sym >= 0x4a1 && sym <= 0x4df) || (sym >= 0x5c1 && sym <= 0x5f2) || (sym >= 0x6a1 && sym <= 0x6ff && sym != XK_numerosign) ||
      (sym >= 0x7a1 && sym <= 0x7f9 && sym != XK_Greek_accentdieresis && sym != XK_Greek_horizbar) || (sym >= 0xce0 && sym <= 0xcfa) || (sym >= 0xda1 && sym <= 0xdf9) ||
      (sym >= 0xea1 && sym <= 0xefa))
    return true;
  if (sym < 0x1000000 || sym > 0x110ffff) return false;
  const unsigned long cp = sym - 0x1000000;
  return (cp >= 0x370 && cp <= 0x1dff) || (cp >= 0x3040 && cp <= 0x9fff) || (cp >= 0xac00 && cp <= 0xd7af);
}

uint32_t vk_from_us_position(unsigned keycode) {
  for (const PositionCode& p : kUsPositions)
    if (p.keycode == keycode) return static_cast<uint32_t>(p.vk);
  return 0;
}

uint32_t vk_from_key(const KeySymbols& key, bool num_lock) {
  // A letter of a non-Latin layout answers for the Latin letter on the same
  // key, so that a program asking for 'W' sees that key whatever the layout:
  // the letter another group of the keymap puts there, else the US board's.
  if (is_non_latin_letter(key.keysym0)) {
    for (unsigned long sym : key.other_groups)
      if (is_latin_letter(sym)) return vk_from_keysym(sym);
    return vk_from_us_position(key.keycode);
  }
  return vk_from_keysyms(key.keysym0, key.keysym1, num_lock);
}

}  // namespace tvxp::internal::x11
