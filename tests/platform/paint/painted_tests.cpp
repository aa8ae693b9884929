// Text, the message box and the status bar painted into pixels with the
// system's sans-serif font. Also leaves a painted question box and a status
// bar as PNG files in the test's temporary folder for people to look at.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "guarded_canvas.h"
#include "msgbox_paint.h"
#include "png_file.h"
#include "statusbar_paint.h"
#include "text_raster.h"

namespace {

using namespace tvxp;
using namespace tvxp::internal;
using paint_test::GuardedCanvas;

// Fully opaque white and black in the canvas's 32-bit pixel layout: alpha in the top byte, then
// red, green and blue, as the red-text test below relies on.
const uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000;

// Alpha is ignored and each of the three colour bytes must be below 0x40: 0xFF303030 is dark,
// 0xFF403030 is not. This picks out the solid core of glyphs rather than their anti-aliased edges.
bool dark(uint32_t p) { return (p & 0xFF) < 0x40 && ((p >> 8) & 0xFF) < 0x40 && ((p >> 16) & 0xFF) < 0x40; }

// The smallest rectangle holding every pixel that `ink` accepts; w == 0 when
// there is none.
template <class Ink>
Rect ink_box(GuardedCanvas& g, const Rect& area, Ink ink) {
  // The bounds start inverted so that the first accepted pixel sets all four, and so that when no
  // pixel is accepted x0 stays above x1.
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x)
      if (ink(g.at(x, y))) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  // Nothing accepted: x0 is still INT_MAX and x1 INT_MIN, so the empty rectangle with w == 0 is
  // returned.
  if (x0 > x1) return {};
  // The bounds are inclusive, hence the + 1: a single inked pixel at (3, 4) gives {3, 4, 1, 1}.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// True when `in` lies wholly within `out`, touching edges allowed.
bool inside(const Rect& in, const Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// Fetches the sans face for a pixel size and records a test failure carrying the reason when none
// loads.
const text::Face& face(int pixels) {
  std::string why;
  const text::Face* f = text::sans_face(pixels, &why);
  if (!f) ADD_FAILURE() << "no font: " << why;
  return *f;
}

// The same size must give back the same face pointer and another size a different one. The metric
// bounds are wide so that any usual sans-serif font passes. A zero size must fail and still give a
// reason.
TEST(Font, IsLoadedOncePerSize) {
  const text::Face* a = text::sans_face(13);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(text::sans_face(13), a);
  EXPECT_NE(text::sans_face(20), a);
  text::Metrics m = text::metrics(*a);
  EXPECT_GE(m.ascent, 9);
  EXPECT_LE(m.ascent, 16);
  EXPECT_GE(m.descent, 2);
  EXPECT_LE(m.descent, 6);
  EXPECT_GE(m.line_height, m.ascent + m.descent);
  EXPECT_GT(text::metrics(*text::sans_face(20)).ascent, m.ascent);
  std::string why;
  EXPECT_EQ(text::sans_face(0, &why), nullptr);
  EXPECT_FALSE(why.empty());
}

// Widths are sums of advances, so the empty text is 0, and four zeros are four times one zero as
// long as no pair adjustment applies between them.
TEST(TextWidth, AddsTheAdvances) {
  const text::Face& f = face(13);
  EXPECT_EQ(text::text_width(f, ""), 0);
  EXPECT_GT(text::text_width(f, "i"), 0);
  EXPECT_LT(text::text_width(f, "iiii"), text::text_width(f, "WWWW"));
  EXPECT_EQ(text::text_width(f, "0000"), 4 * text::text_width(f, "0"));
  // Malformed bytes are each a replacement character.
  const std::string replacement = "\xEF\xBF\xBD";
  // One stray byte counts as one replacement character.
  EXPECT_EQ(text::text_width(f, "\xFF"), text::text_width(f, replacement));
  // Each byte of this invalid two-byte sequence becomes its own replacement character, so its
  // width is that of two.
  EXPECT_EQ(text::text_width(f, "\xC0\xAF"), text::text_width(f, replacement + replacement));
  // A multi-byte sequence cut short by the end of the text gives one replacement character per
  // leftover byte, after the valid 'a'.
  EXPECT_EQ(text::text_width(f, "a\xE2\x82"), text::text_width(f, "a" + replacement + replacement));
}

// Black "Hg" on white is checked three ways: every touched pixel lies in the box the metrics
// predict, the solid ink reaches above and below the baseline as H and g should, and there are
// partly covered pixels at the edges.
TEST(DrawText, InksItsBoxAntiAliased) {
  const text::Face& f = face(13);
  text::Metrics m = text::metrics(f);
  GuardedCanvas g(80, 40, WHITE);
  Canvas c = g.canvas();
  const int x = 10, baseline = 25;
  text::draw_text(c, f, x, baseline, "Hg", BLACK, {0, 0, 80, 40});
  Rect all{0, 0, 80, 40};
  Rect ink = ink_box(g, all, [](uint32_t p) { return p != WHITE; });
  // The box runs from baseline - ascent down through ascent + descent rows, one pixel wider than
  // the advances to allow for overhang. For example, ascent 12 at baseline 25 puts its top row at
  // 13.
  Rect expected{x, baseline - m.ascent, text::text_width(f, "Hg") + 1, m.ascent + m.descent};
  EXPECT_TRUE(inside(ink, expected)) << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h;
  Rect solid = ink_box(g, all, dark);
  EXPECT_GT(solid.w, 5);
  EXPECT_LT(solid.y + solid.h - 1, baseline + m.descent);
  EXPECT_GE(solid.y + solid.h - 1, baseline + 1) << "the g goes below the baseline";
  EXPECT_LE(solid.y, baseline - 8) << "the H stands well above it";
  int between = 0;
  // Counts pixels that are neither background, guard, dark nor full black. Only partial coverage
  // produces such pixels.
  for (uint32_t p : g.buffer) between += p != WHITE && p != paint_test::GUARD && !dark(p) && p != BLACK;
  EXPECT_GT(between, 5) << "edges are anti-aliased";
  // Zero guard damage means no write landed in the guard pixels outside the canvas.
  EXPECT_EQ(g.guard_damage(), 0);
}

// Pure red is blended over white. Both colours have full alpha and full red, so those bytes stay
// 0xFF. Green and blue fall together from 0xFF toward 0 as coverage grows, and at least one pixel
// must be fully covered.
TEST(DrawText, MixesItsColourIntoTheBackground) {
  GuardedCanvas g(60, 30, WHITE);
  Canvas c = g.canvas();
  text::draw_text(c, face(13), 4, 20, "Mw", 0xFFFF0000, {0, 0, 60, 30});
  bool full = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      uint32_t p = g.at(x, y);
      ASSERT_EQ(p & 0xFFFF0000, 0xFFFF0000u) << "alpha and red stay full";
      ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF) << "green and blue fall alike";
      full |= p == 0xFFFF0000;
    }
  EXPECT_TRUE(full);
}

// The same text is drawn once unclipped and once with a clip that cuts through the letters. Inside
// the clip the two canvases must agree pixel for pixel, and outside it the clipped one must stay
// white.
TEST(DrawText, KeepsToItsClip) {
  const text::Face& f = face(13);
  GuardedCanvas whole(80, 40, WHITE), clipped(80, 40, WHITE);
  Canvas cw = whole.canvas(), cc = clipped.canvas();
  text::draw_text(cw, f, 10, 25, "Hgw", BLACK, {0, 0, 80, 40});
  const Rect clip{17, 0, 100, 24};  // through the letters, above the baseline
  text::draw_text(cc, f, 10, 25, "Hgw", BLACK, clip);
  int kept = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      // The clip's width runs past the 80-wide canvas, so only x >= 17 and y < 24 decide whether a
      // pixel is in it.
      bool in = x >= clip.x && y < clip.y + clip.h;
      ASSERT_EQ(clipped.at(x, y), in ? whole.at(x, y) : WHITE) << "at " << x << ", " << y;
      kept += in && whole.at(x, y) != WHITE;
    }
  // This guards against a clip that happens to hold no ink, which would make the comparison above
  // prove nothing.
  EXPECT_GT(kept, 10);
}

TEST(DrawText, PastTheBufferWritesNothingOutside) {
  const text::Face& f = face(20);
  // These positions put the text partly or wholly off the 80 x 40 canvas, including the extremes
  // of int.
  const int places[][2] = {{-15, 10}, {70, 30}, {30, 5}, {30, 48}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}};
  for (auto& p : places) {
    GuardedCanvas g(80, 40, WHITE);
    Canvas c = g.canvas();
    // The clip is far larger than the canvas, so clipping to the canvas itself must be what keeps
    // writes inside. The text includes multi-byte UTF-8 sequences.
    text::draw_text(c, f, p[0], p[1], "Wg\xC3\xA8\xE2\x82\xAC", BLACK, {INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    text::draw_text(c, f, p[0], p[1], "Wg", BLACK, {-100, -100, 400, 400});
    EXPECT_EQ(g.guard_damage(), 0) << p[0] << ", " << p[1];
  }
}

// The painted Yes/No question box, in each state a click or key puts it in.
struct BoxState {
  // Button indexes into the box's buttons; a negative pressed value means no button is held down.
  int focus, pressed;
};

class PaintedBox : public testing::TestWithParam<BoxState> {};

TEST_P(PaintedBox, LooksLikeTheXBox) {
  using namespace tvxp::internal::msgbox;
  msgbox::Box b = make_box(MB_YESNO | MB_ICONQUESTION);
  const std::string text = "Settare lo schermo intero?";
  // Layout fills in the box's sizes and positions for the text and returns the face to paint with.
  // Focus and pressed are set afterwards from the test parameter.
  const text::Face* f = lay_out_for_canvas(b, text);
  ASSERT_NE(f, nullptr);
  b.focus = GetParam().focus;
  b.pressed = GetParam().pressed;
  // The canvas is exactly the box's size and starts at 0, so any pixel left unpainted shows up as
  // a mismatch.
  GuardedCanvas g(b.width, b.height, 0);
  Canvas c = g.canvas();
  paint(c, b, *f);
  EXPECT_EQ(g.guard_damage(), 0);

  // The content area is at the top, the strip line lies on strip_y, and the strip fills the rows
  // below it down to the bottom-right corner.
  EXPECT_EQ(g.at(1, 1), opaque(C_CONTENT));
  EXPECT_EQ(g.at(1, b.strip_y), opaque(C_STRIP_LINE));
  EXPECT_EQ(g.at(1, b.strip_y + 1), opaque(C_STRIP));
  EXPECT_EQ(g.at(b.width - 1, b.height - 1), opaque(C_STRIP));
  // The blue disc and, at its top, the white hook.
  EXPECT_EQ(g.at(b.icon_x + 3, b.icon_y + 16), opaque(C_QUESTION));
  EXPECT_EQ(g.at(b.icon_x + 16, b.icon_y + 6), opaque(C_WHITE));

  // The text's ink, all in its line.
  text::Metrics m = text::metrics(*f);
  // The rectangle the text's single line may ink, worked out the same way as in the DrawText test
  // but from the box's text_x and its first baseline.
  Rect line{b.text_x, line_baseline(b, 0) - m.ascent, text::text_width(*f, text) + 1, m.ascent + m.descent};
  // Only the part right of the icon and above the strip is searched, so the icon's pixels do not
  // count as text ink.
  Rect right_of_icon{b.icon_x + ICON, 0, b.width - b.icon_x - ICON, b.strip_y};
  Rect ink = ink_box(g, right_of_icon, [](uint32_t p) { return p != opaque(C_CONTENT); });
  EXPECT_TRUE(inside(ink, line));
  EXPECT_GT(ink.w, line.w * 3 / 4);

  for (size_t i = 0; i < b.buttons.size(); ++i) {
    const Button& k = b.buttons[i];
    bool focused = static_cast<int>(i) == b.focus, pressed = static_cast<int>(i) == b.pressed;
    uint32_t face_colour = opaque(pressed ? C_FACE_DOWN : C_FACE);
    SCOPED_TRACE(k.label);
    // A focused button has a double edge in the default-edge colour, so x + 1 is edge too.
    // Otherwise that pixel is the button face, which is darker when pressed.
    EXPECT_EQ(g.at(k.x, k.y + 9), opaque(focused ? C_DEFAULT_EDGE : C_EDGE));
    EXPECT_EQ(g.at(k.x + k.w - 1, k.y + k.h - 1), opaque(focused ? C_DEFAULT_EDGE : C_EDGE));
    EXPECT_EQ(g.at(k.x + 1, k.y + 9), focused ? opaque(C_DEFAULT_EDGE) : face_colour);
    // The focus dots, every other pixel from the corner.
    EXPECT_EQ(g.at(k.x + 4, k.y + 4), focused ? opaque(C_TEXT) : face_colour);
    EXPECT_EQ(g.at(k.x + 5, k.y + 4), face_colour);
    EXPECT_EQ(g.at(k.x + 6, k.y + 4), focused ? opaque(C_TEXT) : face_colour);
    EXPECT_EQ(g.at(k.x + 3, k.y + 3), face_colour);
    // The label, centred.
    Rect label = ink_box(g, {k.x + 6, k.y + 6, k.w - 12, k.h - 12}, dark);
    ASSERT_GT(label.w, 0);
    EXPECT_NEAR(label.x + label.w / 2.0, k.x + k.w / 2.0, 2.0);
  }

  // Only the state with the first button focused and none pressed is written out, so one picture
  // is left behind.
  if (b.focus == 0 && b.pressed < 0) {
    std::string path = testing::TempDir() + "rayheight-painted-question.png";
    EXPECT_TRUE(paint_test::write_png(path, c));
    std::printf("painted box: %s\n", path.c_str());
  }
}

// The states are: first focused, second focused, first pressed while focused, and second pressed
// while focused.
INSTANTIATE_TEST_SUITE_P(Table, PaintedBox,
                         testing::Values(BoxState{0, -1}, BoxState{1, -1}, BoxState{0, 0}, BoxState{1, 1}));

// The box is painted into a canvas half as wide and 20 rows shorter than the box. Every pixel that
// fits must match the full painting, and nothing may spill past the smaller canvas.
TEST(PaintedBox, IntoASmallerCanvasPaintsWhatFits) {
  msgbox::Box b = msgbox::make_box(MB_OK | MB_ICONWARNING);
  const text::Face* f = msgbox::lay_out_for_canvas(b, "Attenzione:\nla scheda video non supporta il formato.");
  ASSERT_NE(f, nullptr);
  GuardedCanvas whole(b.width, b.height, 0), part(b.width / 2, b.height - 20, 0);
  Canvas cw = whole.canvas(), cp = part.canvas();
  msgbox::paint(cw, b, *f);
  msgbox::paint(cp, b, *f);
  EXPECT_EQ(part.guard_damage(), 0);
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) ASSERT_EQ(part.at(x, y), whole.at(x, y)) << x << ", " << y;
}

// A status bar of 400 x 22 in the parts the toolkit's callers set.
GuardedCanvas bar(const std::vector<int>& edges, const std::vector<std::string>& texts, int width = 400) {
  // The bar is 22 rows high and starts at 0. The helper expects painting to succeed, with any
  // failure's reason printed, and to stay inside the canvas.
  GuardedCanvas g(width, 22, 0);
  Canvas c = g.canvas();
  std::string why;
  EXPECT_TRUE(status::paint_status_bar(c, edges, texts, &why)) << why;
  EXPECT_EQ(g.guard_damage(), 0);
  return g;
}

// Edges {100, 250, -1} give parts ending at 100 and 250 and a last part running to the bar's end.
// The top row is the line colour all along. Separators cover only rows 3 to 19, and the empty
// middle text leaves no ink.
TEST(StatusBar, DrawsPartsSeparatorsAndTexts) {
  GuardedCanvas g = bar({100, 250, -1}, {"Pronto", "", "FPS 60"});
  const uint32_t line = opaque(status::C_LINE), face_colour = opaque(status::C_FACE);
  for (int x = 0; x < 400; ++x) ASSERT_EQ(g.at(x, 0), line);
  for (int y = 1; y < 22; ++y) {
    bool on = y >= 3 && y <= 19;
    EXPECT_EQ(g.at(100, y), on ? line : face_colour) << y;
    EXPECT_EQ(g.at(250, y), on ? line : face_colour) << y;
    EXPECT_EQ(g.at(0, y), face_colour) << y;
  }
  auto ink = [](uint32_t p) { return p != opaque(status::C_FACE) && p != opaque(status::C_LINE); };
  Rect first = ink_box(g, {0, 1, 400, 21}, [&](uint32_t p) { return ink(p); });
  EXPECT_GE(first.x, status::TEXT_INSET);
  // Each region lies strictly between separators, so separator pixels never count as ink.
  Rect in_first = ink_box(g, {0, 1, 100, 21}, ink), in_second = ink_box(g, {101, 1, 149, 21}, ink),
       in_third = ink_box(g, {251, 1, 149, 21}, ink);
  EXPECT_GT(in_first.w, 20);
  EXPECT_EQ(in_second.w, 0);
  EXPECT_GE(in_third.x, 250 + status::TEXT_INSET);
  // Centred in height: as much room above the capitals as below the baseline.
  EXPECT_NEAR(in_first.y + in_first.h / 2.0, 11.0, 2.0);

  std::string path = testing::TempDir() + "rayheight-painted-status.png";
  // Here the texts carry raw code-page bytes, so the saved picture shows how they are drawn.
  GuardedCanvas shot = bar({240, 340, -1}, {"Settare lo schermo intero? \xE8 \x80", "X 12  Y 40", "60 FPS"}, 480);
  EXPECT_TRUE(paint_test::write_png(path, shot.canvas()));
  std::printf("painted status bar: %s\n", path.c_str());
}

TEST(StatusBar, TextIsWindows1252InsetAndCentred) {
  // The euro sign and an e grave of the code page, drawn as the font's own.
  GuardedCanvas g = bar({}, {"\x80 \xE8"});
  // The expected picture is built by hand: face fill, the top line, then the same text in UTF-8 at
  // the inset. Its baseline is (22 + ascent - descent) / 2, so ascent 10 and descent 3 give row
  // 14.
  GuardedCanvas expected(400, 22, opaque(status::C_FACE));
  Canvas c = expected.canvas();
  fill_rect(c, {0, 0, 400, 1}, opaque(status::C_LINE));
  const text::Face& f = face(status::TEXT_PIXELS);
  text::Metrics m = text::metrics(f);
  text::draw_text(c, f, status::TEXT_INSET, (22 + m.ascent - m.descent) / 2, "\xE2\x82\xAC \xC3\xA8",
                  opaque(status::C_TEXT), {0, 0, 400, 22});
  // The whole buffers are compared, guard pixels included, so the bar must match this recipe
  // exactly.
  EXPECT_EQ(g.buffer, expected.buffer);
}

TEST(StatusBar, TextIsClippedToItsPart) {
  // Forty W's are far wider than the 60-pixel part, so dark ink must reach the part's last ten
  // columns. From x = 60 on, the bar must equal one with no texts at all.
  const std::string long_text(40, 'W');
  GuardedCanvas g = bar({60, -1}, {long_text}), empty = bar({60, -1}, {});
  auto ink = [](uint32_t p) { return dark(p); };
  EXPECT_GT(ink_box(g, {50, 1, 10, 21}, ink).w, 0) << "the text runs to the part's edge";
  for (int y = 0; y < 22; ++y)
    for (int x = 60; x < 400; ++x) ASSERT_EQ(g.at(x, y), empty.at(x, y)) << x << ", " << y;
}

TEST(StatusBar, EdgesOutOfOrderOrPastTheEndShowNoStrayText) {
  // A part whose right edge is left of its left one is empty (the next one
  // starts at that edge); parts past the bar end at its right edge, so the
  // one after them is empty too.
  GuardedCanvas g = bar({300, 100, 900, 1000}, {"", "Nascosto", "", "Fuori"});
  // Painting with the same edges but no texts must give identical pixels, so neither text shows
  // anywhere. Separators are still drawn at both out-of-order edges, 300 and 100.
  GuardedCanvas plain = bar({300, 100, 900, 1000}, {});
  EXPECT_EQ(g.buffer, plain.buffer);
  EXPECT_EQ(g.at(300, 10), opaque(status::C_LINE));
  EXPECT_EQ(g.at(100, 10), opaque(status::C_LINE));
}

}  // namespace
