// The status bar painted into pixels, part by part as the X one draws it.
#include "statusbar_paint.h"

#include "text_codec.h"
#include "text_raster.h"

namespace tvxp::internal::status {

// Lays out parts the way the X path does, but into a Canvas. It returns false when no sans face
// could be loaded; the background and separator lines are still drawn then, and why may carry the
// reason from sans_face.
bool paint_status_bar(Canvas& c, const std::vector<int>& edges, const std::vector<std::string>& texts,
                      std::string* why) {
  const int width = c.width, height = c.height;
  fill_rect(c, {0, 0, width, height}, opaque(C_FACE));
  draw_line(c, 0, 0, width, 0, opaque(C_LINE));
  const text::Face* face = text::sans_face(TEXT_PIXELS, why);
  text::Metrics m = face ? text::metrics(*face) : text::Metrics{};
  int left = 0;
  size_t parts = edges.empty() ? 1 : edges.size();
  for (size_t i = 0; i < parts; ++i) {
    int right = edges.empty() ? -1 : edges[i];
    if (right < 0 || right > width) right = width;
    if (i > 0) draw_line(c, left, 3, left, height - 3, opaque(C_LINE));
    if (face && i < texts.size() && !texts[i].empty()) {
      // Limits the text to its own part; the rectangle is zero wide when the edge does not lie
      // right of left.
      Rect part{left, 0, right > left ? right - left : 0, height};
      int baseline = (height + m.ascent - m.descent) / 2;
      // Stored texts are Windows-1252 and are converted to UTF-8 for the text rasteriser.
      text::draw_text(c, *face, left + TEXT_INSET, baseline, text::cp1252_to_utf8(texts[i].c_str()), opaque(C_TEXT),
                      part);
    }
    left = right;
  }
  return face != nullptr;
}

}  // namespace tvxp::internal::status
