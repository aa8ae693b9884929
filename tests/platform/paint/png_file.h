// Canvases saved as PNG files for people to look at.
#pragma once

#include <string>

#include "canvas.h"

namespace paint_test {

// Writes the canvas as an 8-bit RGB PNG, alpha dropped; false if the file
// cannot be written.
bool write_png(const std::string& path, const tvxp::internal::Canvas& c);

}  // namespace paint_test
