// The message box painted into pixels with the same shapes and colours as the
// X one draws.
#include "msgbox_paint.h"

namespace tvxp::internal::msgbox {
namespace {

// The icon in its 32-pixel square at (b.icon_x, b.icon_y).
void paint_icon(Canvas& c, const Box& b) {
  // All shapes are placed relative to the icon square's top-left corner, ICON pixels on a side.
  const int x = b.icon_x, y = b.icon_y;
  const uint32_t white = opaque(C_WHITE);
  switch (b.icon) {
    case MB_ICONQUESTION:
      fill_ellipse(c, {x, y, ICON, ICON}, opaque(C_QUESTION));
      // The hook of the question mark, then its stem and dot.
      wide_arc(c, {x + 10, y + 6, 12, 11}, 170, -250, 4, white);
      wide_line(c, x + 16, y + 17, x + 16, y + 19, 4, white);
      fill_ellipse(c, {x + 13, y + 22, 6, 6}, white);
      break;
    case MB_ICONERROR:
      fill_ellipse(c, {x, y, ICON, ICON}, opaque(C_ERROR));
      wide_line(c, x + 10, y + 10, x + 22, y + 22, 4, white);
      wide_line(c, x + 22, y + 10, x + 10, y + 22, 4, white);
      break;
    case MB_ICONWARNING: {
      // The apex sits at the top centre and the base runs across near the bottom, one pixel in
      // from each side.
      const Point tri[3] = {{x + 16, y + 1}, {x + 31, y + 29}, {x + 1, y + 29}};
      fill_polygon(c, tri, 3, opaque(C_WARNING));
      frame_polygon(c, tri, 3, opaque(C_WARNING_EDGE));
      // The exclamation mark uses the text colour instead of the white used on the other icons.
      wide_line(c, x + 16, y + 11, x + 16, y + 19, 4, opaque(C_TEXT));
      fill_ellipse(c, {x + 13, y + 22, 5, 5}, opaque(C_TEXT));
      break;
    }
    case MB_ICONINFORMATION:
      fill_ellipse(c, {x, y, ICON, ICON}, opaque(C_INFO));
      fill_ellipse(c, {x + 13, y + 6, 6, 6}, white);
      // The "i" is built from a dot, a stem, a small serif to the stem's upper left and a bar
      // across its foot.
      fill_rect(c, {x + 14, y + 14, 5, 12}, white);
      fill_rect(c, {x + 11, y + 14, 4, 2}, white);
      fill_rect(c, {x + 11, y + 24, 11, 2}, white);
      break;
    default:
      break;
  }
}

}  // namespace

// Returns nullptr when no sans face is available, leaving the reason that sans_face gave in *why.
// b.lines is set before layout runs because layout measures those lines with this face.
const text::Face* lay_out_for_canvas(Box& b, const std::string& utf8_text, std::string* why) {
  const text::Face* face = text::sans_face(TEXT_PIXELS, why);
  if (!face) return nullptr;
  b.lines = split_lines(utf8_text);
  text::Metrics m = text::metrics(*face);
  layout(b, [face](const std::string& s) { return text::text_width(*face, s); }, m.ascent, m.descent);
  return face;
}

// Drawing goes from back to front: both backgrounds, the dividing line, the icon, the text, then
// the buttons. All text is clipped to the whole canvas.
void paint(Canvas& c, const Box& b, const text::Face& face) {
  const Rect all{0, 0, c.width, c.height};
  // The content area covers everything above strip_y; the button strip fills the rest down to
  // b.height.
  fill_rect(c, {0, 0, b.width, b.strip_y}, opaque(C_CONTENT));
  fill_rect(c, {0, b.strip_y, b.width, b.height - b.strip_y}, opaque(C_STRIP));
  draw_line(c, 0, b.strip_y, b.width, b.strip_y, opaque(C_STRIP_LINE));

  if (b.icon) paint_icon(c, b);

  for (size_t i = 0; i < b.lines.size(); ++i)
    text::draw_text(c, face, b.text_x, line_baseline(b, i), b.lines[i], opaque(C_TEXT), all);

  for (size_t i = 0; i < b.buttons.size(); ++i) {
    const Button& k = b.buttons[i];
    bool focused = static_cast<int>(i) == b.focus;
    // The pressed button gets the pushed-in face colour, and the focused one gets the default edge
    // colour.
    fill_rect(c, {k.x, k.y, k.w, k.h}, opaque(static_cast<int>(i) == b.pressed ? C_FACE_DOWN : C_FACE));
    frame_rect(c, {k.x, k.y, k.w, k.h}, opaque(focused ? C_DEFAULT_EDGE : C_EDGE));
    if (focused) {
      // The default button wears a double outline and the focus dots.
      frame_rect(c, {k.x + 1, k.y + 1, k.w - 2, k.h - 2}, opaque(C_DEFAULT_EDGE));
      dotted_rect(c, {k.x + 4, k.y + 4, k.w - 8, k.h - 8}, opaque(C_TEXT));
    }
    // Labels are drawn last so that they sit on top of the button's fill and outlines.
    text::draw_text(c, face, k.label_x, k.label_baseline, k.label, opaque(C_TEXT), all);
  }
}

}  // namespace tvxp::internal::msgbox
