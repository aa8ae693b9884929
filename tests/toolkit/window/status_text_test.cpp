// Status-bar texts by 0-based part, on the toolkit's window and its bar.
#include <string>

#include <tarvex/window.h>
#include <tvxp/window.h>

#include "test_support.h"
#include "window_fixture.h"

namespace {

using namespace Tarvex;

// Reads one part through SB_GETTEXTA into a zeroed buffer, so a part that yields nothing comes
// back as an empty string.
std::string part_text(HWND bar, int part) {
  char text[261] = {};
  tvxp::send_message(bar, tvxp::SB_GETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
  return text;
}

// PartsCountFromZero sets HSTATUS back to 0 when it ends, which this check needs if it runs after
// it.
TEST(StatusText, WithoutAStatusBarNothingIsSet) {
  TVX_REQUIRE_DISPLAY();
  tvx_test::ensure_toolkit_window();
  ASSERT_EQ(HSTATUS, 0u);
  EXPECT_FALSE(SETSTATUSTEXT(0, "niente"));
}

struct TextCase {
  int32_t part;
  const char* text;
  bool set;
  // nullptr marks a refused part, which is not read back.
  const char* read_back;  // the part's text afterwards, where it exists
};

TEST(StatusText, PartsCountFromZero) {
  TVX_REQUIRE_DISPLAY();
  tvx_test::ensure_toolkit_window();
  STATUSITEM[1] = 120;
  STATUSITEM[2] = -1;
  MAXSTATUSITEM = 2;
  HSTATUS = CREATESTATUSBAR(HWINDOW);
  ASSERT_NE(HSTATUS, 0u);
  // The cases run in order on one bar, so later texts overwrite earlier ones: part 1 ends empty,
  // and a null text reads back as empty.
  const TextCase cases[] = {
      {1, "fotogrammi 12", true, "fotogrammi 12"},
      {0, "primo", true, "primo"},
      {1, "", true, ""},
      {1, nullptr, true, ""},
      {0, "caff\xE8", true, "caff\xE8"},
      {-1, "fuori", false, nullptr},
      {256, "fuori", false, nullptr},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(SETSTATUSTEXT(c.part, c.text), c.set);
    if (c.read_back) {
      EXPECT_EQ(part_text(HSTATUS, c.part), c.read_back);
    }
  }
  // The first STATUSITEM edge is the end of part 0.
  EXPECT_EQ(part_text(HSTATUS, 0), "caff\xE8");
  EXPECT_EQ(part_text(HSTATUS, 1), "");
  // Destroying the bar and clearing HSTATUS and MAXSTATUSITEM leaves later tests without a status
  // bar.
  tvxp::destroy_window(HSTATUS);
  HSTATUS = 0;
  MAXSTATUSITEM = 0;
}

}  // namespace
