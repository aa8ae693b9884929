// The message box without a window system: its look's measures and colours,
// its layout for a given font, its buttons and the answers that keys and
// clicks give. Both the X box and the box painted into pixels use it, so they
// place and answer alike. Needs no display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <tvxp/types.h>

namespace tvxp::internal::msgbox {

// Layout, in pixels.
inline constexpr int PAD = 14;           // around the content and the buttons
inline constexpr int ICON = 32;          // icon square
inline constexpr int ICON_GAP = 12;      // icon to text
inline constexpr int LINE_GAP = 2;       // between text lines
inline constexpr int BUTTON_MIN_W = 80;
inline constexpr int BUTTON_PAD_X = 14;  // label to button edge
inline constexpr int BUTTON_PAD_Y = 7;
inline constexpr int BUTTON_GAP = 10;
inline constexpr int MIN_WIDTH = 220;

// Colours, 0xRRGGBB.
inline constexpr uint32_t C_CONTENT = 0xFFFFFF;
inline constexpr uint32_t C_STRIP = 0xF0F0F0;
inline constexpr uint32_t C_STRIP_LINE = 0xDFDFDF;
inline constexpr uint32_t C_TEXT = 0x000000;
inline constexpr uint32_t C_FACE = 0xE1E1E1;
inline constexpr uint32_t C_FACE_DOWN = 0xCCE4F7;
inline constexpr uint32_t C_EDGE = 0xADADAD;
inline constexpr uint32_t C_DEFAULT_EDGE = 0x0078D7;
inline constexpr uint32_t C_QUESTION = 0x1F5FBF;
inline constexpr uint32_t C_ERROR = 0xD32F2F;
inline constexpr uint32_t C_WARNING = 0xF2C12E;
inline constexpr uint32_t C_WARNING_EDGE = 0x8A6D00;
inline constexpr uint32_t C_INFO = 0x1F5FBF;
inline constexpr uint32_t C_WHITE = 0xFFFFFF;

struct Button {
  const char* label;
  int answer;
  int x = 0, y = 0, w = 0, h = 0;
  int label_x = 0, label_baseline = 0;  // where the label is drawn
};

struct Box {
  std::vector<std::string> lines;  // as the font measures and draws them
  std::vector<Button> buttons;
  unsigned icon = 0;  // an MB_ICON* value, or 0
  bool yes_no = false;

  int ascent = 0, descent = 0;  // of the font
  int width = 0, height = 0;
  int text_x = 0, text_y = 0, line_h = 0;
  int icon_x = 0, icon_y = 0;
  int strip_y = 0;  // top of the button strip

  int focus = 0;     // the button that Enter and space press
  int pressed = -1;  // the button under a held mouse button
};

// The buttons (OK, or Yes and No) and the icon of an MB_* style; an unknown
// icon is none. The box still needs its lines and a layout.
Box make_box(UINT style);

// The text's lines: split at '\n', '\r' dropped; an empty text is one line.
std::vector<std::string> split_lines(const std::string& text);

// The width in pixels of a string as the font draws it.
using Measure = std::function<int(const std::string&)>;

// Places everything: the box's size, the icon and text side by side above the
// strip, the buttons centred in the strip, the labels centred in them.
void layout(Box& b, const Measure& width_of, int ascent, int descent);

// The baseline of text line `i`.
int line_baseline(const Box& b, size_t i);

// The index of the button under (x, y), or -1.
int button_at(const Box& b, int x, int y);

// What closing the window answers: OK for an OK box; 0 for a Yes/No box,
// which has no Cancel and so stays.
int close_answer(const Box& b);

// What an event did: the answer it gave (0 for none), and whether the box
// looks different and must be drawn again.
struct Outcome {
  int answer = 0;
  bool redraw = false;
};

// A key released after being pressed in the box, as a virtual-key code
// (VK_RETURN, VK_SPACE, VK_ESCAPE, VK_TAB, VK_LEFT, VK_RIGHT, 'Y', 'N').
// Return and space press the focused button; Y and N answer a Yes/No box;
// Escape answers an OK box; Tab and the arrows move the focus, Tab backwards
// with `shift`.
Outcome key_released(Box& b, uint32_t vk, bool shift);

// The first mouse button went down at (x, y): a button under it is pressed
// and takes the focus.
Outcome pointer_pressed(Box& b, int x, int y);

// The first mouse button came up at (x, y): a pressed button answers when
// the pointer is still over it.
Outcome pointer_released(Box& b, int x, int y);

}  // namespace tvxp::internal::msgbox
