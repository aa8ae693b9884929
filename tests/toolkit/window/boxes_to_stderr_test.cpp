// With BOXESTOSTDERR set, message boxes are written to standard error and
// answer at once, even where a display could show them. Each runs in a child
// process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <tarvex/window.h>
#include <tvxp/msgbox.h>

#include "test_support.h"

namespace {

class BoxesToStderrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVX_REQUIRE_DISPLAY();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

// A box put on the screen would wait for an answer that never comes: the
// alarm then ends the child by a signal, which no exit-code check accepts.
constexpr unsigned kNoBoxWaits = 20;

TEST_F(BoxesToStderrTest, AQuestionIsWrittenAndAnswersZero) {
  EXPECT_EXIT(
      {
        alarm(kNoBoxWaits);
        Tarvex::BOXESTOSTDERR = true;
        int answer = tvxp::message_box(0, "Vuoi giocare a schermo intero?", "Schermo intero",
                                       tvxp::MB_YESNO | tvxp::MB_ICONQUESTION);
        std::fprintf(stderr, "answer %d\n", answer);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^Schermo intero: Vuoi giocare a schermo intero\\?\nanswer 0\n$");
}

TEST_F(BoxesToStderrTest, AnErrorIsWrittenInUtf8AndStillEndsWithStatusOne) {
  EXPECT_EXIT(
      {
        alarm(kNoBoxWaits);
        Tarvex::BOXESTOSTDERR = true;
        Tarvex::THROWERROR("la rispettiva applicazione non \xE8 stata inizilizata!");
      },
      ::testing::ExitedWithCode(1), "^Error: la rispettiva applicazione non \xC3\xA8 stata inizilizata!\n$");
}

}  // namespace
