// The status bar painted into a pixel buffer, for window systems that draw
// nothing for their clients: the X bar's look with the layer's own
// anti-aliased text. Needs no display.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace tvxp::internal::status {

// The pixel size of the bar's text.
inline constexpr int TEXT_PIXELS = 13;

// The left text's inset in its part.
inline constexpr int TEXT_INSET = 4;

// Colours, 0xRRGGBB.
inline constexpr uint32_t C_FACE = 0xF0F0F0;
inline constexpr uint32_t C_LINE = 0xA0A0A0;
inline constexpr uint32_t C_TEXT = 0x000000;

// Paints a whole bar the size of `c`: its face, the line along its top, a
// separator at the left of every part but the first, each part's text inset
// and centred in height, clipped to its part. `edges` holds each part's right
// edge, a negative one or one beyond the bar reaching its right end; none is
// one part as wide as the bar. `texts` are in Windows-1252, one per part;
// parts without one stay empty. False, with the reason in `why`, when there
// is no font: the rest is painted all the same.
bool paint_status_bar(Canvas& c, const std::vector<int>& edges, const std::vector<std::string>& texts,
                      std::string* why = nullptr);

}  // namespace tvxp::internal::status
