// The message box painted into a pixel buffer, for window systems that draw
// nothing for their clients: the X box's layout, look and colours, with the
// layer's own anti-aliased text. Needs no display.
#pragma once

#include <string>

#include "canvas.h"
#include "msgbox_layout.h"
#include "text_raster.h"

namespace tvxp::internal::msgbox {

// The pixel size of the painted box's text.
inline constexpr int TEXT_PIXELS = 12;

// Readies `b` (from make_box) for painting: the font, the UTF-8 text in
// lines, the layout. nullptr when there is no font, with the reason in `why`:
// the box cannot be shown then.
const text::Face* lay_out_for_canvas(Box& b, const std::string& utf8_text, std::string* why = nullptr);

// Paints all of `b` as it looks now (focus, pressed button) into `c`, which
// is b.width x b.height; a smaller canvas gets the part that fits.
void paint(Canvas& c, const Box& b, const text::Face& face);

}  // namespace tvxp::internal::msgbox
