// Colour channels held under a bit mask, to and from 8 bits, rounded to the
// nearest value. One rule for memory bitmaps, decoded files and X visuals, so
// that a colour comes out the same whichever of them carries it. Masks need
// not be contiguous: a value counts relative to the mask's largest value after
// its shift. Free of X headers.
#pragma once

#include <cstdint>

namespace tvxp::internal {

// The channel of `pixel` under `mask`, scaled to 0..255; 0 for an empty mask.
inline uint32_t channel_to_8(uint64_t pixel, uint64_t mask) {
  if (!mask) return 0;
  const int shift = __builtin_ctzll(mask);
  const uint64_t top = mask >> shift;
  const uint64_t value = (pixel & mask) >> shift;
  return static_cast<uint32_t>((value * 255 + top / 2) / top);
}

// An 8-bit channel value placed under `mask`; 0 for an empty mask.
inline uint64_t channel_from_8(uint32_t value8, uint64_t mask) {
  if (!mask) return 0;
  const int shift = __builtin_ctzll(mask);
  const uint64_t top = mask >> shift;
  return (((uint64_t{value8 & 0xFFu} * top + 127) / 255) << shift) & mask;
}

}  // namespace tvxp::internal
