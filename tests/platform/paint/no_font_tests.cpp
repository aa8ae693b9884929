// Painting when fontconfig knows no font: the reason is given, the box cannot
// be laid out, and the status bar paints all but its texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "guarded_canvas.h"
#include "msgbox_paint.h"
#include "statusbar_paint.h"
#include "text_raster.h"

namespace {

using namespace tvxp::internal;

TEST(NoFont, FaceSaysWhy) {
  std::string why;
  EXPECT_EQ(text::sans_face(13, &why), nullptr);
  EXPECT_NE(why.find("font"), std::string::npos) << why;
  // The reason stays for later calls, which do not look again.
  std::string again;
  EXPECT_EQ(text::sans_face(20, &again), nullptr);
  EXPECT_EQ(again, why);
}

TEST(NoFont, BoxCannotBeLaidOut) {
  msgbox::Box b = msgbox::make_box(tvxp::MB_YESNO);
  std::string why;
  EXPECT_EQ(msgbox::lay_out_for_canvas(b, "Settare lo schermo intero?", &why), nullptr);
  EXPECT_FALSE(why.empty());
}

TEST(NoFont, StatusBarPaintsAllButTheTexts) {
  paint_test::GuardedCanvas g(200, 22, 0);
  Canvas c = g.canvas();
  std::string why;
  EXPECT_FALSE(status::paint_status_bar(c, {80, -1}, {"Pronto", "FPS"}, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(g.guard_damage(), 0);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 200; ++x) {
      bool line = y == 0 || (x == 80 && y >= 3 && y <= 19);
      ASSERT_EQ(g.at(x, y), opaque(line ? status::C_LINE : status::C_FACE)) << x << ", " << y;
    }
}

}  // namespace

int main(int argc, char** argv) {
  // A configuration naming no font folder, before fontconfig first starts.
  std::string conf = testing::TempDir() + "rayheight-no-fonts.conf";
  if (FILE* f = std::fopen(conf.c_str(), "w")) {
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    std::fclose(f);
  }
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
