// A PNG writer small enough for tests: the image data goes in stored
// (uncompressed) deflate blocks, so no compressor is needed.
#include "png_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

namespace paint_test {
namespace {

using Bytes = std::vector<uint8_t>;

// CRC-32 as PNG chunks carry it. The 256-entry table is built once, on the first call, and the
// register starts and ends inverted.
uint32_t crc32(const uint8_t* p, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, the order PNG uses for its integers.
void put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts only the data. The CRC covers the type and the data but not the length, which
// is why `start` is taken after the length is written.
void chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool write_png(const std::string& path, const tvxp::internal::Canvas& c) {
  // Refuses a missing buffer or an empty size, so the image data is never empty.
  if (!c.pixels || c.width <= 0 || c.height <= 0) return false;
  Bytes raw;  // each row: filter type 0, then RGB
  for (int y = 0; y < c.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < c.width; ++x) {
      // Rows are read through the stride rather than the width, so any padding past the width is
      // skipped. Bits 16 to 23 give red, 8 to 15 green and 0 to 7 blue; alpha is dropped.
      uint32_t p = c.pixels[static_cast<size_t>(y) * static_cast<size_t>(c.stride) + static_cast<size_t>(x)];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  // The zlib stream header that comes before the deflate blocks.
  Bytes z = {0x78, 0x01};
  // Stored blocks hold at most 65535 bytes each, and only the last one gets the final flag. The
  // length follows, low byte first, and then its complement. For example, 200000 bytes make blocks
  // of 65535, 65535, 65535 and 3395.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at), raw.begin() + static_cast<ptrdiff_t>(at + n));
  }
  // The Adler-32 checksum of the uncompressed rows, appended big-endian as the zlib trailer.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  put32(header, static_cast<uint32_t>(c.width));
  put32(header, static_cast<uint32_t>(c.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter choice, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // False if opening or writing the file failed.
  return static_cast<bool>(out);
}

}  // namespace paint_test
