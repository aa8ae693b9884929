// System cursor ids to cursor-font shapes, and the numbers behind the names.
#include <gtest/gtest.h>

#include <X11/cursorfont.h>

#include <tvxp/window.h>

#include "cursor_shapes.h"

namespace {

// Each case pairs an id with the shape that cursor_font_shape must return, and -1 marks an id that
// names no system cursor.
struct CursorCase {
  int id;
  int shape;
};

// The mapping is many-to-one: IDC_SIZE and IDC_SIZEALL both expect XC_fleur, and IDC_WAIT and
// IDC_APPSTARTING both expect XC_watch. The closing cases probe zero, one, a negated id, the id
// just below IDC_ARROW (32511), the gaps between the two runs (32517, 32641, 32647) and the id
// just past IDC_HELP (32652).
constexpr CursorCase kCursors[] = {
    {tvxp::IDC_ARROW, XC_left_ptr},           {tvxp::IDC_IBEAM, XC_xterm},
    {tvxp::IDC_WAIT, XC_watch},               {tvxp::IDC_CROSS, XC_crosshair},
    {tvxp::IDC_UPARROW, XC_sb_up_arrow},      {tvxp::IDC_SIZE, XC_fleur},
    {tvxp::IDC_SIZENWSE, XC_bottom_right_corner}, {tvxp::IDC_SIZENESW, XC_bottom_left_corner},
    {tvxp::IDC_SIZEWE, XC_sb_h_double_arrow}, {tvxp::IDC_SIZENS, XC_sb_v_double_arrow},
    {tvxp::IDC_SIZEALL, XC_fleur},            {tvxp::IDC_NO, XC_X_cursor},
    {tvxp::IDC_HAND, XC_hand2},               {tvxp::IDC_APPSTARTING, XC_watch},
    {tvxp::IDC_HELP, XC_question_arrow},
    // Ids between and around the system cursors name none.
    {0, -1}, {1, -1}, {32511, -1}, {32517, -1}, {32641, -1}, {32647, -1}, {32652, -1}, {-32512, -1},
};

// The names stand for the numbers programs pass.
struct Named {
  int value, number;
};
// IDI_APPLICATION is expected to share 32512 with IDC_ARROW, so the two names cannot be told apart
// by value.
constexpr Named kNumbers[] = {
    {tvxp::IDC_ARROW, 32512},   {tvxp::IDC_IBEAM, 32513},    {tvxp::IDC_WAIT, 32514},
    {tvxp::IDC_CROSS, 32515},   {tvxp::IDC_UPARROW, 32516},  {tvxp::IDC_SIZE, 32640},
    {tvxp::IDC_SIZENWSE, 32642}, {tvxp::IDC_SIZENESW, 32643}, {tvxp::IDC_SIZEWE, 32644},
    {tvxp::IDC_SIZENS, 32645},  {tvxp::IDC_SIZEALL, 32646},  {tvxp::IDC_NO, 32648},
    {tvxp::IDC_HAND, 32649},    {tvxp::IDC_APPSTARTING, 32650}, {tvxp::IDC_HELP, 32651},
    {tvxp::IDI_APPLICATION, 32512}, {tvxp::COLOR_BTNFACE, 15}, {tvxp::NULL_BRUSH, 5},
};

// kCursors uses the names on its input side, so only these literal comparisons would catch a
// renumbered constant.
TEST(CursorShapes, NamesHoldTheNumbersProgramsPass) {
  for (const Named& n : kNumbers) EXPECT_EQ(n.value, n.number);
}

TEST(CursorShapes, SystemCursorIds) {
  // A range-for loop gives no index, so the streamed id is what names the failing entry.
  for (const CursorCase& c : kCursors) EXPECT_EQ(tvxp::internal::x11::cursor_font_shape(c.id), c.shape) << "id " << c.id;
}

}  // namespace
