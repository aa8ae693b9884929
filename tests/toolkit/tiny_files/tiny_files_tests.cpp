// Tiny files whose headers promise images of up to the size limit: each is
// refused or read as before, with its exact message, and no read asks for a
// block bigger than what the file can fill. The linker routes every malloc,
// calloc, realloc and operator new of our own code (the readers included)
// through the wrappers below, which keep the largest request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <tarvex/regions.h>
#include <tarvex/tga.h>
#include <tvxp/bmp.h>
#include <tvxp/gdi.h>

#include "bmp_decode.h"
#include "bytes.h"
#include "image_writer.h"
#include "test_support.h"
#include "tga_memory.h"

namespace {
size_t g_largest = 0;
void note(size_t n) {
  if (n > g_largest) g_largest = n;
}
}  // namespace

extern "C" {
void* __real_malloc(size_t);
void* __real_calloc(size_t, size_t);
void* __real_realloc(void*, size_t);
void* __wrap_malloc(size_t n) {
  note(n);
  return __real_malloc(n);
}
void* __wrap_calloc(size_t n, size_t size) {
  note(n * size);
  return __real_calloc(n, size);
}
void* __wrap_realloc(void* p, size_t n) {
  note(n);
  return __real_realloc(p, n);
}
// operator new(size_t) and operator new[](size_t), by their linker names.
void* __real__Znwm(size_t);
void* __real__Znam(size_t);
void* __wrap__Znwm(size_t n) {
  note(n);
  return __real__Znwm(n);
}
void* __wrap__Znam(size_t n) {
  note(n);
  return __real__Znam(n);
}
}

namespace {

using tvx_test::Bytes;
using tvx_test::operator+;
using tvx_test::repeat;

// What a refused read may still allocate: working buffers of a few pixels,
// nothing that grows with the promised image.
constexpr size_t kSmall = 4096;

Bytes tga(unsigned w, unsigned h, uint8_t bpp, const Bytes& packets) {
  Bytes b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  imageio::put16(b, w);
  imageio::put16(b, h);
  return b + Bytes{bpp, 0} + packets;
}

struct TgaCase {
  const char* name;
  Bytes file;
  const char* message;  // "" for a read that succeeds
  size_t largest;       // the largest allocation allowed
  bool from_memory = false;
};

// Every file twice: read from disk and from memory.
std::vector<TgaCase> tga_cases() {
  const Bytes px = {1, 2, 3, 4};
  const TgaCase files[] = {
      {"nothing after the header", tga(16384, 16384, 32, {}), "Could not read RLE header", kSmall},
      {"one run packet", tga(16384, 16384, 32, Bytes{0xFF} + px), "Could not read RLE header", kSmall},
      {"one raw packet", tga(16384, 16384, 24, Bytes{0x7F} + repeat({1, 2, 3}, 128)), "Could not read RLE header",
       kSmall},
      {"ends in a raw pixel", tga(16384, 16384, 32, Bytes{0x80} + px + Bytes{0x05} + px + Bytes{1, 2}),
       "Could not read image data", kSmall},
      {"ends in a run pixel", tga(16384, 16384, 32, Bytes{0x01} + px + px + Bytes{0x9F, 1}),
       "Could not read from file", kSmall},
      {"one row above the limit", tga(16384, 16385, 24, Bytes{0xFF, 0, 0, 0}), "Could not allocate memory for image",
       kSmall},
      // A file that does hold its stream is still read: 128 runs of 128.
      {"a whole row of runs", tga(16384, 1, 32, repeat(Bytes{0xFF} + px, 128)), "", 16384 * 4},
  };
  std::vector<TgaCase> out;
  for (const TgaCase& c : files)
    for (bool from_memory : {false, true}) {
      out.push_back(c);
      out.back().from_memory = from_memory;
    }
  return out;
}

class RunLengthTgaAtTheSizeLimit : public tvx_test::RecordsBoxes, public ::testing::WithParamInterface<TgaCase> {};

TEST_P(RunLengthTgaAtTheSizeLimit, AsksForNoBlockTheFileCannotFill) {
  const TgaCase& c = GetParam();
  const std::string path = c.from_memory ? "" : tvx_test::write_fixture("tiny.tga", c.file);
  Tarvex::TGATEXTURE tex{};
  g_largest = 0;
  const bool ok =
      c.from_memory ? Tarvex::LOADTGAMEMORY(tex, c.file.data(), c.file.size()) : Tarvex::LOADTGA(tex, path.c_str());
  const size_t largest = g_largest;
  EXPECT_LE(largest, c.largest);
  EXPECT_EQ(Tarvex::FTGA, nullptr);
  if (*c.message) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(tex.IMAGEDATA, nullptr);
    ASSERT_EQ(tvx_test::boxes().size(), 1u);
    EXPECT_EQ(tvx_test::boxes()[0].text, c.message);
    EXPECT_EQ(tvx_test::boxes()[0].caption, "ERROR");
  } else {
    ASSERT_TRUE(ok);
    EXPECT_TRUE(tvx_test::boxes().empty());
    EXPECT_EQ(largest, size_t{Tarvex::TGA.IMAGESIZE}) << "the image block is the largest";
    EXPECT_EQ(Bytes(tex.IMAGEDATA, tex.IMAGEDATA + 4), (Bytes{3, 2, 1, 4}));
    std::free(tex.IMAGEDATA);
  }
}

INSTANTIATE_TEST_SUITE_P(TinyFiles, RunLengthTgaAtTheSizeLimit, ::testing::ValuesIn(tga_cases()),
                         [](const ::testing::TestParamInfo<TgaCase>& i) {
                           return tvx_test::case_name(std::string(i.param.name) +
                                                      (i.param.from_memory ? " from memory" : " from a file"));
                         });

// A run-length BMP of the given depth (8 or 4) with a two-colour table.
Bytes rle_bmp(int32_t w, int32_t h, int bits, const Bytes& data) {
  Bytes b = {'B', 'M'};
  imageio::put32(b, 0);
  imageio::put32(b, 0);
  imageio::put32(b, 14 + 40 + 8);
  imageio::put32(b, 40);
  imageio::put32(b, static_cast<uint32_t>(w));
  imageio::put32(b, static_cast<uint32_t>(h));
  imageio::put16(b, 1);
  imageio::put16(b, static_cast<uint32_t>(bits));
  imageio::put32(b, bits == 8 ? 1 : 2);
  for (int i = 0; i < 3; ++i) imageio::put32(b, 0);
  imageio::put32(b, 2);
  imageio::put32(b, 0);
  return b + Bytes{0, 0, 0, 0, 255, 255, 255, 0} + data;
}

constexpr uint64_t kLimit = tvxp::MAX_RLE_SKIPPED_PIXELS;

struct BmpCase {
  const char* name;
  int bits;  // 8 for RLE8, 4 for RLE4
  Bytes file;
  const char* reason;  // nullptr for a file that is read
};

std::vector<BmpCase> bmp_cases() {
  const Bytes eol = {0, 0}, eob = {0, 1};
  const char* skips = "run-length data skips too many pixels";
  std::vector<BmpCase> cases;
  for (int bits : {8, 4}) {
    const Bytes run = {2, static_cast<uint8_t>(bits == 8 ? 1 : 0x11)};
    // Rows of 16384 pixels: 128 of them are exactly the limit.
    const uint32_t rows_at_limit = static_cast<uint32_t>(kLimit / 16384);
    cases.push_back({"end of image at once", bits, rle_bmp(16384, 16384, bits, eob), skips});
    cases.push_back({"end of image after a run", bits, rle_bmp(16384, 16384, bits, run + eob), skips});
    cases.push_back({"one delta", bits, rle_bmp(16384, 16384, bits, Bytes{0, 2, 0, 255} + eob), skips});
    cases.push_back({"deltas one row at a time", bits,
                     rle_bmp(16384, 16384, bits, repeat({0, 2, 0, 1}, rows_at_limit + 1)), skips});
    cases.push_back({"ends of line", bits, rle_bmp(16384, 16384, bits, repeat(eol, rows_at_limit + 1)), skips});
    cases.push_back({"ends of line up to the limit, then the last row written", bits,
                     rle_bmp(16384, rows_at_limit + 1, bits, repeat(eol, rows_at_limit) + repeat({255, 0}, 64) +
                                                                   Bytes{64, 0} + eol),
                     nullptr});
    cases.push_back({"end of image at the limit", bits,
                     rle_bmp(2048, static_cast<int32_t>(kLimit / 2048), bits, eob), nullptr});
    // One pixel a row, padded to four bytes: the most memory a skipped pixel costs.
    cases.push_back({"one pixel wide, end of image one pixel past the limit", bits,
                     rle_bmp(1, static_cast<int32_t>(kLimit + 1), bits, eob), skips});
    cases.push_back({"one pixel wide, one pixel written, end of image at the limit", bits,
                     rle_bmp(1, static_cast<int32_t>(kLimit + 1), bits, Bytes{1, 0} + eob), nullptr});
  }
  return cases;
}

class RunLengthBitmapsSkippingPastTheLimit : public ::testing::TestWithParam<BmpCase> {};

TEST_P(RunLengthBitmapsSkippingPastTheLimit, RefusedSmallOrReadIntoOneImageBlock) {
  const BmpCase& c = GetParam();
  tvxp::DibImage d;
  const char* why = nullptr;
  g_largest = 0;
  const bool ok = tvxp::internal::decode_bmp(c.file.data(), c.file.size(), &d, &why);
  const size_t largest = g_largest;
  if (c.reason) {
    EXPECT_FALSE(ok);
    EXPECT_STREQ(why, c.reason);
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_LE(largest, kSmall);
  } else {
    ASSERT_TRUE(ok) << why;
    const size_t bytes = size_t{d.stride} * d.height;
    EXPECT_EQ(largest, bytes) << "the image is the largest block";
    EXPECT_LE(bytes, size_t{4} * kLimit + (16 << 10));
    tvxp::free_dib(&d);
  }
}

INSTANTIATE_TEST_SUITE_P(TinyFiles, RunLengthBitmapsSkippingPastTheLimit, ::testing::ValuesIn(bmp_cases()),
                         [](const ::testing::TestParamInfo<BmpCase>& i) {
                           return tvx_test::case_name("rle" + std::to_string(i.param.bits) + " " + i.param.name);
                         });

// The region builder looks at one row at a time: the largest block it needs
// is the loaded image, not a 32-bit copy of it four times the size.
TEST(TinyFiles, RegionBuilderNeedsNoCopyOfTheWholeImage) {
  const int w = 512, h = 512;
  std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
  for (size_t i = 0; i < rgba.size(); i += 4 * 3) rgba[i + 1] = 0;  // magenta and white
  const std::string path = tvx_test::write_fixture("region8.bmp", imageio::build_bmp(rgba.data(), w, h, 8));
  g_largest = 0;
  const tvxp::HRGN rgn = Tarvex::BITMAPTOREGION(path.c_str(), 0xFF00FF, 0);
  const size_t largest = g_largest;
  ASSERT_NE(rgn, 0u);
  tvxp::delete_object(rgn);
  EXPECT_LT(largest, size_t(w) * h * 2) << "an 8-bit image and a row, not a 32-bit copy";
}

}  // namespace
