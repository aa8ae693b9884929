// Text drawn by the layer itself into a canvas, with the system's default
// sans-serif font (fontconfig's choice) through FreeType, anti-aliased. For
// window systems that draw no text for their clients. Needs no display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "canvas.h"

namespace tvxp::internal::text {

// A font at one pixel size. Made on first use and kept until the program
// ends, so callers hold plain pointers.
struct Face;

struct Metrics {
  int ascent = 0;       // pixels above the baseline
  int descent = 0;      // pixels below it
  int line_height = 0;  // from one baseline to the next
};

// The default sans-serif font at `pixel_size` (1 to 256): nullptr when there
// is none, or FreeType cannot use it, and then `why` says which (the reason
// is kept: later calls fail alike without looking again).
const Face* sans_face(int pixel_size, std::string* why = nullptr);

Metrics metrics(const Face& face);

// The advance of a UTF-8 string, in pixels. Malformed bytes count as U+FFFD.
int text_width(const Face& face, std::string_view utf8);

// Draws a UTF-8 string from `x` with its baseline at `baseline`, mixing
// `argb` into the canvas by each pixel's coverage, nothing outside `clip`.
void draw_text(Canvas& c, const Face& face, int x, int baseline, std::string_view utf8, uint32_t argb,
               const Rect& clip);

}  // namespace tvxp::internal::text
