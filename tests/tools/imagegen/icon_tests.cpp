// The icon the image generator draws for installs: the PNG read back chunk by
// chunk (signature, CRCs, the stored deflate blocks, the Adler checksum) into
// the picture that was drawn, and the command's answers to good and bad
// arguments. ImageMagick decodes the installed icons in the package test.
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "icon.h"
#include "png.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, which the refused-size check relies on.
Bytes slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads big-endian, as PNG stores every length, dimension and CRC; the caller must make sure four
// bytes remain.
uint32_t be32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The textbook bit-by-bit CRC-32, not the writer's table.
uint32_t crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set, so the reflected polynomial is mixed in
    // only then.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Filled only on success. On failure it holds the reason, with zero size and no pixels.
struct Decoded {
  std::string error;  // empty when the file is sound
  uint32_t width = 0, height = 0;
  Bytes rgba;
};

Decoded failure(const std::string& why) {
  Decoded d;
  d.error = why;
  return d;
}

// Reads the files this writer makes: 8-bit RGBA, stored blocks, filter 0.
Decoded decode(const Bytes& f) {
  Decoded d;
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || !std::equal(signature.begin(), signature.end(), f.begin())) return failure("no PNG signature");
  Bytes idat;
  std::vector<std::string> order;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12 bytes
  // beyond the length.
  for (size_t at = 8; at < f.size();) {
    if (at + 12 > f.size()) return failure("a chunk runs past the end");
    const uint32_t length = be32(f, at);
    if (at + 12 + length > f.size()) return failure("a chunk runs past the end");
    const std::string type(f.begin() + long(at + 4), f.begin() + long(at + 8));
    // The CRC covers the type and the data, not the length.
    if (crc32(&f[at + 4], length + 4) != be32(f, at + 8 + length)) return failure("bad CRC in " + type);
    order.push_back(type);
    if (type == "IHDR") {
      d.width = be32(f, at + 8);
      d.height = be32(f, at + 12);
      // IHDR data bytes 8 to 12 must be bit depth 8, colour type 6 (RGBA), and compression, filter
      // and interlace methods 0.
      if (Bytes(f.begin() + long(at + 16), f.begin() + long(at + 21)) != Bytes{8, 6, 0, 0, 0})
        return failure("not 8-bit RGBA, plain");
    } else if (type == "IDAT") {
      idat.insert(idat.end(), f.begin() + long(at + 8), f.begin() + long(at + 8 + length));
    }
    at += 12 + length;
  }
  if (order != std::vector<std::string>{"IHDR", "IDAT", "IEND"}) return failure("chunks not IHDR, IDAT, IEND");
  // A zlib header is two bytes whose big-endian value is a multiple of 31, with method 8 (deflate)
  // in the low nibble. Six bytes is that header plus the Adler trailer.
  if (idat.size() < 6 || ((idat[0] << 8) | idat[1]) % 31 != 0 || (idat[0] & 0x0F) != 8) return failure("bad zlib header");
  Bytes raw;
  size_t at = 2;
  for (bool last = false; !last;) {
    if (at + 5 > idat.size()) return failure("deflate stream cut short");
    // The low bit marks the final block. Every other bit of the header byte must be 0, which means
    // block type 0, stored, at a byte boundary.
    last = idat[at] & 1;
    if ((idat[at] >> 1) != 0) return failure("not a stored block");
    const uint32_t n = idat[at + 1] | idat[at + 2] << 8;
    // LEN is little-endian and NLEN must be its complement, so their XOR is 0xFFFF; for example,
    // LEN 5 pairs with NLEN 0xFFFA.
    if ((n ^ (idat[at + 3] | idat[at + 4] << 8)) != 0xFFFF) return failure("LEN and NLEN disagree");
    if (at + 5 + n > idat.size()) return failure("stored block cut short");
    raw.insert(raw.end(), idat.begin() + long(at + 5), idat.begin() + long(at + 5 + n));
    at += 5 + n;
  }
  // This is Adler-32 over the uncompressed bytes, modulo 65521. It is stored big-endian as b then
  // a and must be exactly the last four bytes of the stream.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  if (at + 4 != idat.size() || be32(idat, at) != (b << 16 | a)) return failure("bad Adler-32");
  const size_t row = size_t(d.width) * 4;
  // Each row is a filter byte plus four bytes per pixel, so a 16-pixel icon needs 65 bytes a row
  // and 1040 in all.
  if (raw.size() != (row + 1) * d.height) return failure("wrong amount of image data");
  for (uint32_t y = 0; y < d.height; ++y) {
    if (raw[y * (row + 1)] != 0) return failure("a row with a filter");
    d.rgba.insert(d.rgba.end(), raw.begin() + long(y * (row + 1) + 1), raw.begin() + long((y + 1) * (row + 1)));
  }
  return d;
}

int run_generator(const std::string& args) {
  // The program path is quoted and stderr is dropped; a run ended by a signal counts as -1.
  const int status = std::system((std::string("'") + IMAGEGEN_PROGRAM + "' " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Icon, EachInstalledSizeIsAPngOfThePictureDrawn) {
  const std::string dir = tvx_test::scratch_subdir("icon");
  // 16 and 512 are the limits; the others are the sizes the build installs.
  for (int size : {16, 32, 48, 64, 128, 512}) {
    SCOPED_TRACE(size);
    const std::string path = dir + "/icon" + std::to_string(size) + ".png";
    ASSERT_EQ(run_generator("--icon " + std::to_string(size) + " '" + path + "'"), 0);
    const Decoded d = decode(slurp(path));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, uint32_t(size));
    EXPECT_EQ(d.height, uint32_t(size));
    // The pixels read back must equal the picture the generator draws for that size.
    const imagegen::Picture drawn = imagegen::make_icon(size);
    EXPECT_EQ(d.rgba, drawn.rgba);
    // A rounded tile: clear in the corners, solid in the middle (the ball).
    auto alpha = [&](int x, int y) { return d.rgba[(size_t(y) * size + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(size - 1, size - 1), 0);
    EXPECT_EQ(alpha(size / 2, size / 2), 255);
  }
}

TEST(Icon, CommandAnswersItsArguments) {
  const std::string dir = tvx_test::scratch_subdir("icon_args");
  struct Case {
    std::string args;
    int status;
  };
  // Sizes out of range, a malformed or empty size and a missing path give 2; an output the program
  // cannot write gives 1.
  const Case cases[] = {
      {"--icon 48 '" + dir + "/ok.png'", 0},
      {"--icon 15 '" + dir + "/small.png'", 2},
      {"--icon 513 '" + dir + "/large.png'", 2},
      {"--icon 48x48 '" + dir + "/suffix.png'", 2},
      {"--icon '' '" + dir + "/empty.png'", 2},
      {"--icon 48", 2},
      {"--icon 48 /nonexistent/icon.png", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(run_generator(c.args), c.status);
  }
  EXPECT_EQ(decode(slurp(dir + "/ok.png")).error, "");
  EXPECT_TRUE(slurp(dir + "/small.png").empty()) << "a refused size writes nothing";
}

TEST(Icon, WriterRefusesAnEmptyPicture) {
  const uint8_t pixel[4] = {1, 2, 3, 4};
  // Zero width or negative height yields no bytes, while a 1 x 1 picture round-trips through the
  // decoder.
  EXPECT_TRUE(imagegen::build_png(pixel, 0, 1).empty());
  EXPECT_TRUE(imagegen::build_png(pixel, 1, -1).empty());
  EXPECT_EQ(decode(imagegen::build_png(pixel, 1, 1)).rgba, Bytes(pixel, pixel + 4));
}

}  // namespace
