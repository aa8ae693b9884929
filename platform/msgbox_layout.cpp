// The message box's layout and answers, shared by every way of showing it.
#include "msgbox_layout.h"

#include <algorithm>

namespace tvxp::internal::msgbox {

// Only MB_YESNO gets Yes and No buttons; every other box type gets a single OK, so a box always
// has at least one button. An icon other than the four known ones becomes 0, and layout then
// leaves no room for it.
Box make_box(UINT style) {
  Box b;
  b.yes_no = (style & MB_TYPEMASK) == MB_YESNO;
  if (b.yes_no)
    b.buttons = {{"Yes", IDYES}, {"No", IDNO}};
  else
    b.buttons = {{"OK", IDOK}};
  b.icon = style & MB_ICONMASK;
  if (b.icon != MB_ICONQUESTION && b.icon != MB_ICONERROR && b.icon != MB_ICONWARNING &&
      b.icon != MB_ICONINFORMATION)
    b.icon = 0;
  return b;
}

// Splits on '\n' and drops every '\r', so CRLF text splits like LF text. The result is never
// empty: "" gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

// b.lines must be filled before this is called. line_h includes LINE_GAP, but the gap falls only
// between lines, so one is taken off the total: 3 lines give 3 * line_h - LINE_GAP.
void layout(Box& b, const Measure& width_of, int ascent, int descent) {
  b.ascent = ascent;
  b.descent = descent;
  b.line_h = ascent + descent + LINE_GAP;
  int text_w = 0;
  // Empty lines count as width 0 without calling width_of.
  for (const std::string& l : b.lines) text_w = std::max(text_w, l.empty() ? 0 : width_of(l));
  int text_h = static_cast<int>(b.lines.size()) * b.line_h - LINE_GAP;

  int label_w = 0;
  for (const Button& k : b.buttons) label_w = std::max(label_w, width_of(k.label));
  int button_w = std::max(BUTTON_MIN_W, label_w + 2 * BUTTON_PAD_X);
  int button_h = ascent + descent + 2 * BUTTON_PAD_Y;
  int n = static_cast<int>(b.buttons.size());
  // n buttons with n - 1 gaps between them; make_box guarantees n >= 1.
  int buttons_w = n * button_w + (n - 1) * BUTTON_GAP;

  int icon_w = b.icon ? ICON + ICON_GAP : 0;
  int content_w = icon_w + text_w;
  int content_h = std::max(text_h, b.icon ? ICON : 0);

  // The box is as wide as the widest of the content, the button row and MIN_WIDTH, each with
  // padding.
  b.width = std::max({content_w + 2 * PAD, buttons_w + 2 * PAD, MIN_WIDTH});
  b.strip_y = PAD + content_h + PAD;
  b.height = b.strip_y + PAD + button_h + PAD;

  // The icon and the text sit side by side, each centred on the other.
  int left = (b.width - content_w) / 2;
  // When the buttons or MIN_WIDTH make the box wider than the content, a box with an icon puts the
  // content at the left padding instead of centring it.
  if (content_w + 2 * PAD < b.width && b.icon) left = PAD;
  b.icon_x = left;
  // The icon and the text block are each centred vertically in content_h, the taller of the two.
  b.icon_y = PAD + (content_h - ICON) / 2;
  b.text_x = left + icon_w;
  b.text_y = PAD + (content_h - text_h) / 2;

  int x = (b.width - buttons_w) / 2;
  for (Button& k : b.buttons) {
    k.x = x;
    k.y = b.strip_y + PAD;
    k.w = button_w;
    k.h = button_h;
    k.label_x = k.x + (k.w - width_of(k.label)) / 2;
    // The label's ascent-plus-descent box is centred in the button, and the ascent is then added
    // to get the baseline.
    k.label_baseline = k.y + (k.h - (ascent + descent)) / 2 + ascent;
    x += button_w + BUTTON_GAP;
  }
}

int line_baseline(const Box& b, size_t i) { return b.text_y + static_cast<int>(i) * b.line_h + b.ascent; }

// Button rectangles are half-open, so a point on the right or bottom edge falls outside. Returns
// -1 when no button is hit.
int button_at(const Box& b, int x, int y) {
  for (size_t i = 0; i < b.buttons.size(); ++i) {
    const Button& k = b.buttons[i];
    if (x >= k.x && x < k.x + k.w && y >= k.y && y < k.y + k.h) return static_cast<int>(i);
  }
  return -1;
}

// A Yes/No box has no close answer (0); any other box answers IDOK.
int close_answer(const Box& b) {
  if (b.yes_no) return 0;
  for (const Button& k : b.buttons)
    if (k.answer == IDOK) return IDOK;
  return 0;
}

// An answer of 0 leaves the box open, and true in the second member means focus or press state
// changed. Return and Space answer the focused button, so b.focus must be a valid index. Y and N
// answer only Yes/No boxes.
Outcome key_released(Box& b, uint32_t vk, bool shift) {
  int n = static_cast<int>(b.buttons.size());
  if (n == 0) return {};
  switch (vk) {
    case VK_RETURN:
    case VK_SPACE:
      return {b.buttons[static_cast<size_t>(b.focus)].answer, false};
    case 'Y':
      return {b.yes_no ? IDYES : 0, false};
    case 'N':
      return {b.yes_no ? IDNO : 0, false};
    case VK_ESCAPE:
      // A Yes/No box has no Cancel: Escape cannot answer it.
      return {close_answer(b), false};
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
      if (n < 2) return {};
      bool back = vk == VK_LEFT || (vk == VK_TAB && shift);
      // Focus wraps around: with n = 2 and focus 0, going back gives (0 + 2 - 1) % 2 = 1.
      b.focus = back ? (b.focus + n - 1) % n : (b.focus + 1) % n;
      return {0, true};
    }
    default:
      return {};
  }
}

// A press on a button records it and moves the focus there; a press outside clears pressed to -1.
Outcome pointer_pressed(Box& b, int x, int y) {
  b.pressed = button_at(b, x, y);
  if (b.pressed < 0) return {};
  b.focus = b.pressed;
  return {0, true};
}

// A release with no press first is ignored. A release answers only over the same button that was
// pressed; elsewhere the press is just cancelled.
Outcome pointer_released(Box& b, int x, int y) {
  if (b.pressed < 0) return {};
  int was = b.pressed;
  b.pressed = -1;
  if (button_at(b, x, y) == was) return {b.buttons[static_cast<size_t>(was)].answer, false};
  return {0, true};
}

}  // namespace tvxp::internal::msgbox
