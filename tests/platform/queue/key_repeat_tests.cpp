// The repeats a client makes of a held key: due on time, a few at most after
// a long frame, and through the tick count's wrap.
#include <gtest/gtest.h>

#include <vector>

#include "key_repeat.h"

namespace {

using tvxp::internal::repeat_period;
using tvxp::internal::repeats_due;

struct RepeatCase {
  const char* what;
  uint32_t now, next, period;
  std::vector<uint32_t> times;
  uint32_t next_after;
};

const RepeatCase kCases[] = {
    {"not yet due", 99, 100, 20, {}, 100},
    {"due at its time", 100, 100, 20, {100}, 120},
    {"three late", 145, 100, 20, {100, 120, 140}, 160},
    {"four at most after a long frame, then afresh", 1000, 100, 20, {100, 120, 140, 160}, 1020},
    {"exactly four due", 160, 100, 20, {100, 120, 140, 160}, 180},
    {"across the tick count's wrap", 5, 0xFFFFFFF6u, 10, {0xFFFFFFF6u, 0}, 10},
};

TEST(KeyRepeatTest, RepeatsComeOnTimeAndAFewAtMostAfterALongFrame) {
  for (const RepeatCase& c : kCases) {
    uint32_t next = c.next;
    uint32_t times[4] = {};
    const int n = repeats_due(c.now, &next, c.period, 4, times);
    EXPECT_EQ(std::vector<uint32_t>(times, times + n), c.times) << c.what;
    EXPECT_EQ(next, c.next_after) << c.what;
  }
}

TEST(KeyRepeatTest, ThePeriodOfARateIsAtLeastAMillisecond) {
  EXPECT_EQ(repeat_period(25), 40u);
  EXPECT_EQ(repeat_period(50), 20u);
  EXPECT_EQ(repeat_period(1000), 1u);
  EXPECT_EQ(repeat_period(5000), 1u);
  EXPECT_EQ(repeat_period(0), 1000u);
}

}  // namespace
