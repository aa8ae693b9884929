// A PNG writer for the installed icons: 8-bit RGBA, no interlacing, the
// image data in stored (uncompressed) deflate blocks, so that nothing beyond
// the C++ library is needed to build it. Icons are small; the bytes a real
// compressor would save do not matter.
#pragma once

#include <cstdint>
#include <vector>

namespace imagegen {

// Pixels are RGBA, 4 bytes each, top row first. Empty when width or height
// is not positive.
std::vector<uint8_t> build_png(const uint8_t* rgba, int width, int height);

}  // namespace imagegen
