// The repeats a client makes of a held key, where the window system sends
// none (Wayland). Needs no display.
#pragma once

#include <cstdint>

namespace tvxp::internal {

// The milliseconds between repeats at `rate` a second (at least 1).
inline uint32_t repeat_period(int rate) { return rate >= 1000 ? 1 : static_cast<uint32_t>(1000 / (rate > 0 ? rate : 1)); }

// The repeats due by `now`, from `*next` on, one every `period` ms: their
// times go to `times` (at most `most` of them) and their count is returned;
// `*next` moves past them. A pass that finds more due than `most` (a long
// frame) makes `most` and starts afresh one period after `now`: a repeat
// stands for the key still being held, which a few say as well as many.
// Times wrap as tick counts do.
inline int repeats_due(uint32_t now, uint32_t* next, uint32_t period, int most, uint32_t* times) {
  int n = 0;
  while (n < most && static_cast<int32_t>(now - *next) >= 0) {
    times[n++] = *next;
    *next += period;
  }
  if (static_cast<int32_t>(now - *next) >= 0) *next = now + period;
  return n;
}

}  // namespace tvxp::internal
