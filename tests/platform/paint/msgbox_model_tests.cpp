// The message box's model without a window system: its layout for a font of
// fixed advance, and the answers and focus moves that keys and clicks give.
#include "msgbox_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tvxp;
using namespace tvxp::internal::msgbox;

// Every byte 7 pixels wide; ascent 10 and descent 3.
const int ADVANCE = 7, ASCENT = 10, DESCENT = 3;

// Builds a box for the style, splits its text, and lays it out with a measure of 7 pixels per
// byte, so "Hello" is 35 wide.
Box laid_out(unsigned style, const std::string& text) {
  Box b = make_box(style);
  b.lines = split_lines(text);
  layout(b, [](const std::string& s) { return static_cast<int>(s.size()) * ADVANCE; }, ASCENT, DESCENT);
  return b;
}

// One button's rectangle and the label's x and baseline; the defaulted == lets whole vectors of
// them be compared.
struct Placed {
  int x, y, w, h, label_x, label_baseline;
  bool operator==(const Placed&) const = default;
};

// `what` names the case, and `strip_y` is the top of the button strip. `baselines` holds one entry
// per split line.
struct LayoutCase {
  const char* what;
  unsigned style;
  std::string text;
  int width, height, strip_y;
  int icon_x, icon_y, text_x, text_y;
  std::vector<int> baselines;
  std::vector<Placed> buttons;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesEverything) {
  const LayoutCase& c = GetParam();
  Box b = laid_out(c.style, c.text);
  EXPECT_EQ(b.width, c.width);
  EXPECT_EQ(b.height, c.height);
  EXPECT_EQ(b.strip_y, c.strip_y);
  // Icon position is checked only when the style yields an icon, so cases without one leave it as
  // 0.
  if (b.icon) {
    EXPECT_EQ(b.icon_x, c.icon_x);
    EXPECT_EQ(b.icon_y, c.icon_y);
  }
  EXPECT_EQ(b.text_x, c.text_x);
  EXPECT_EQ(b.text_y, c.text_y);
  std::vector<int> baselines;
  for (size_t i = 0; i < b.lines.size(); ++i) baselines.push_back(line_baseline(b, i));
  EXPECT_EQ(baselines, c.baselines);
  std::vector<Placed> buttons;
  for (const Button& k : b.buttons) buttons.push_back({k.x, k.y, k.w, k.h, k.label_x, k.label_baseline});
  // Tracing "ok without icon": text_y 14 plus ascent 10 gives baseline 24. The strip starts at 14
  // + 13 + 14 = 41 and the button at 55, and 55 + 27 + 14 gives the height of 96. The button sits
  // at (220 - 80) / 2 = 70, and "OK" at 70 + (80 - 14) / 2 = 103 with baseline 55 + 7 + 10 = 72.
  // Lines are 15 apart, so three lines stand 13 + 2 * 15 = 43 high.
  EXPECT_EQ(buttons, c.buttons);
}

// Buttons are 80 x 27 (the labels are narrow; 13 + 2 * 7 high), 14 below the
// strip's top, centred; labels centred in them. Boxes are at least 220 wide.
INSTANTIATE_TEST_SUITE_P(
    Table, Layout,
    testing::Values(
        // Text centred: (220 - 35) / 2.
        LayoutCase{"ok without icon", MB_OK, "Hello", 220, 96, 41, 0, 0, 92, 14, {24}, {{70, 55, 80, 27, 103, 72}}},
        // The icon sits at the padding when the box is wider than its content;
        // the one-line text is centred on the 32-pixel icon: 14 + (32 - 13) / 2.
        LayoutCase{"yes no with question icon",
                   MB_YESNO | MB_ICONQUESTION,
                   "Settare?",
                   220, 115, 60, 14, 14, 58, 23, {33},
                   {{25, 74, 80, 27, 54, 91}, {115, 74, 80, 27, 148, 91}}},
        // The longest line sets the width (14 + 32 + 12 + 210 + 14); three
        // lines, the last empty, are taller than the icon, which is centred on
        // them: 14 + (43 - 32) / 2.
        LayoutCase{"ok with error icon, three lines",
                   MB_OK | MB_ICONERROR,
                   std::string(30, 'a') + "\nbb\n",
                   282, 126, 71, 14, 19, 58, 14, {24, 39, 54},
                   {{101, 85, 80, 27, 134, 102}}},
        LayoutCase{"empty text", MB_OK, "", 220, 96, 41, 0, 0, 110, 14, {24}, {{70, 55, 80, 27, 103, 72}}},
        // A carriage return is dropped, not measured.
        LayoutCase{"crlf lines", MB_OK, "ab\r\ncd", 220, 111, 56, 0, 0, 103, 14, {24, 39},
                   {{70, 70, 80, 27, 103, 87}}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return "Case" + std::to_string(info.index); });

// Empty text still gives one empty line. A trailing newline adds a final empty line, and a
// carriage return before a newline is dropped.
TEST(SplitLines, KeepsEmptyLinesAndDropsCarriageReturns) {
  EXPECT_EQ(split_lines(""), std::vector<std::string>{""});
  EXPECT_EQ(split_lines("a\r\nb\n\nc\n"), (std::vector<std::string>{"a", "b", "", "c", ""}));
}

// `icon` is the icon bits the box keeps, and `answers` gives each button's answer in order.
// `close` is what closing the box gives, 0 where closing gives no answer.
struct StyleCase {
  unsigned style;
  unsigned icon;
  std::vector<int> answers;
  int close;
};

class Style : public testing::TestWithParam<StyleCase> {};

TEST_P(Style, GivesButtonsIconAndClose) {
  const StyleCase& c = GetParam();
  Box b = make_box(c.style);
  EXPECT_EQ(b.icon, c.icon);
  std::vector<int> answers;
  for (const Button& k : b.buttons) answers.push_back(k.answer);
  EXPECT_EQ(answers, c.answers);
  EXPECT_EQ(close_answer(b), c.close);
}

// Per the table, the unknown icon 0x50 yields no icon, and style 3 yields the single OK button.
INSTANTIATE_TEST_SUITE_P(Table, Style,
                         testing::Values(StyleCase{MB_OK, 0, {IDOK}, IDOK},
                                         StyleCase{MB_OK | MB_ICONWARNING, MB_ICONWARNING, {IDOK}, IDOK},
                                         StyleCase{MB_YESNO | MB_ICONINFORMATION, MB_ICONINFORMATION, {IDYES, IDNO}, 0},
                                         // Unknown icons and button sets fall back to none and OK.
                                         StyleCase{MB_YESNO | 0x50, 0, {IDYES, IDNO}, 0},
                                         StyleCase{3, 0, {IDOK}, IDOK}));

// One released key and what it must do.
struct Step {
  // `answer` is 0 when the key gives none, and `redraw` says whether the box must repaint, as
  // after a focus move.
  uint32_t vk;
  bool shift;
  int answer;
  bool redraw;
};

struct KeyCase {
  const char* what;
  unsigned style;
  std::vector<Step> steps;
  int focus;  // afterwards
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class Keys : public testing::TestWithParam<KeyCase> {};

TEST_P(Keys, AnswerOrMoveTheFocus) {
  const KeyCase& c = GetParam();
  // Each case starts with focus on the first button, Yes in a yes/no box.
  Box b = laid_out(c.style, "?");
  for (size_t i = 0; i < c.steps.size(); ++i) {
    Outcome o = key_released(b, c.steps[i].vk, c.steps[i].shift);
    // Keys are numbered from 1 in failure messages.
    EXPECT_EQ(o.answer, c.steps[i].answer) << "key " << i + 1;
    EXPECT_EQ(o.redraw, c.steps[i].redraw) << "key " << i + 1;
  }
  EXPECT_EQ(b.focus, c.focus);
}

// Yes is button 0 and No is button 1.
const unsigned YESNO = MB_YESNO | MB_ICONQUESTION;

// Return presses whichever button has focus: after a tab it gives IDNO. Tab and shift-tab wrap in
// both directions. In a one-button box, tab neither moves the focus nor asks for a redraw.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(KeyCase{"return presses the first button", YESNO, {{VK_RETURN, false, IDYES, false}}, 0},
                    KeyCase{"space presses the focused one", YESNO, {{VK_SPACE, false, IDYES, false}}, 0},
                    KeyCase{"y says yes", YESNO, {{'Y', false, IDYES, false}}, 0},
                    KeyCase{"n says no", YESNO, {{'N', false, IDNO, false}}, 0},
                    KeyCase{"tab moves to no", YESNO, {{VK_TAB, false, 0, true}, {VK_RETURN, false, IDNO, false}}, 1},
                    KeyCase{"tab wraps round",
                            YESNO,
                            {{VK_TAB, false, 0, true}, {VK_TAB, false, 0, true}, {VK_SPACE, false, IDYES, false}},
                            0},
                    KeyCase{"shift tab goes back, round to no",
                            YESNO,
                            {{VK_TAB, true, 0, true}, {VK_RETURN, false, IDNO, false}},
                            1},
                    KeyCase{"right then left",
                            YESNO,
                            {{VK_RIGHT, false, 0, true}, {VK_LEFT, false, 0, true}, {VK_RETURN, false, IDYES, false}},
                            0},
                    KeyCase{"escape and other keys leave a yes no box",
                            YESNO,
                            {{VK_ESCAPE, false, 0, false}, {'O', false, 0, false}, {VK_F1, false, 0, false}},
                            0},
                    KeyCase{"escape answers ok", MB_OK, {{VK_ESCAPE, false, IDOK, false}}, 0},
                    KeyCase{"y, n and tab leave an ok box",
                            MB_OK | MB_ICONWARNING,
                            {{'Y', false, 0, false},
                             {'N', false, 0, false},
                             {VK_TAB, false, 0, false},
                             {VK_RETURN, false, IDOK, false}},
                            0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return "Case" + std::to_string(info.index); });

// The yes/no box of the layout table: Yes at (25, 74), No at (115, 74), both
// 80 x 27.
struct PointerCase {
  const char* what;
  // `pressed_between` is b.pressed after the press, -1 when no button was hit, and `focus` is the
  // focus after release.
  int press_x, press_y;
  bool press_redraw;
  int release_x, release_y;
  Outcome release;
  int focus, pressed_between;
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.what; }

class Pointer : public testing::TestWithParam<PointerCase> {};

TEST_P(Pointer, PressAndRelease) {
  const PointerCase& c = GetParam();
  Box b = laid_out(YESNO, "Settare?");
  // A press never answers; it only marks a button pressed and moves the focus there, which is why
  // a hit asks for a redraw.
  Outcome pressed = pointer_pressed(b, c.press_x, c.press_y);
  EXPECT_EQ(pressed.answer, 0);
  EXPECT_EQ(pressed.redraw, c.press_redraw);
  EXPECT_EQ(b.pressed, c.pressed_between);
  Outcome released = pointer_released(b, c.release_x, c.release_y);
  EXPECT_EQ(released.answer, c.release.answer);
  EXPECT_EQ(released.redraw, c.release.redraw);
  // Release always clears the pressed button, whether or not it answers.
  EXPECT_EQ(b.pressed, -1);
  EXPECT_EQ(b.focus, c.focus);
}

// No spans x 115..194 and y 74..100, so 194 is inside and 195 outside; Yes ends at y 100, so 101
// misses; x 110 falls in the gap between the buttons. Only a release over the pressed button
// answers; released anywhere else, it gives no answer, asks for a redraw, and keeps the focus on
// the pressed button.
INSTANTIATE_TEST_SUITE_P(
    Table, Pointer,
    testing::Values(PointerCase{"click on yes", 60, 80, true, 60, 80, {IDYES, false}, 0, 0},
                    PointerCase{"click on no's far corner", 194, 100, true, 115, 74, {IDNO, false}, 1, 1},
                    PointerCase{"no released elsewhere keeps the focus", 150, 90, true, 5, 5, {0, true}, 1, 1},
                    PointerCase{"pressed on no, released on yes", 150, 90, true, 60, 80, {0, true}, 1, 1},
                    PointerCase{"between the buttons", 110, 80, false, 110, 80, {0, false}, 0, -1},
                    PointerCase{"just right of no", 195, 80, false, 150, 80, {0, false}, 0, -1},
                    PointerCase{"just below yes", 60, 101, false, 60, 80, {0, false}, 0, -1}),
    [](const testing::TestParamInfo<PointerCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
