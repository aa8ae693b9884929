// Cursor and icon files: the image picked, its pixels and hot spot, and the
// refusal of malformed directories and entries.
#include "cursor_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image_writer.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

using imageio::put16;
using imageio::put32;

struct Image {
  // Each of these is written into the directory as a single byte, so 256 or more cannot be stated,
  // and the "wider than 256" case passes 0.
  int w, h;           // as the directory entry states them
  int hot_x, hot_y;   // cursors only
  Bytes dib;          // the entry's bytes
};

// A directory of the given images, stored one after another.
Bytes directory(uint16_t type, const std::vector<Image>& images) {
  // The header is a reserved word of 0, the type and the image count, followed by one 16-byte
  // entry per image and then the entry bytes in order.
  Bytes b;
  put16(b, 0);
  put16(b, type);
  put16(b, static_cast<uint32_t>(images.size()));
  // The first image starts after the 6-byte header and all of the entries. With one image that is
  // 6 + 16 = 22, the dib_at used by bad_cases and the prefix that written_entry skips.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const Image& i : images) {
    b.push_back(static_cast<uint8_t>(i.w));
    b.push_back(static_cast<uint8_t>(i.h));
    b.push_back(0);
    b.push_back(0);
    // Only a cursor (type 2) stores its hot spot in these two words, and an icon gets the fixed
    // values 1 and 32 there instead.
    put16(b, static_cast<uint32_t>(type == 2 ? i.hot_x : 1));
    put16(b, static_cast<uint32_t>(type == 2 ? i.hot_y : 32));
    put32(b, static_cast<uint32_t>(i.dib.size()));
    put32(b, offset);
    offset += static_cast<uint32_t>(i.dib.size());
  }
  for (const Image& i : images) b.insert(b.end(), i.dib.begin(), i.dib.end());
  return b;
}

// An entry image: info header of double height, colour table, colour rows and
// mask rows (both bottom-up, as given).
Bytes dib(int w, int h, uint16_t bits, const Bytes& table, const Bytes& colour, const Bytes& mask) {
  // The header is 40 bytes and its fields sit at fixed offsets that bad_cases patches: width at
  // +4, height at +8, planes at +12, bit count at +14, and compression at +16, which is the first
  // of the six zero dwords.
  Bytes b;
  put32(b, 40);
  put32(b, static_cast<uint32_t>(w));
  // The stated height is twice the image height because the colour rows and the mask rows are
  // stacked in one bitmap. A stored height of 1 therefore leaves no row for the image.
  put32(b, static_cast<uint32_t>(2 * h));
  put16(b, 1);
  put16(b, bits);
  for (int i = 0; i < 6; ++i) put32(b, 0);
  b.insert(b.end(), table.begin(), table.end());
  b.insert(b.end(), colour.begin(), colour.end());
  b.insert(b.end(), mask.begin(), mask.end());
  return b;
}

// A solid 24-bit entry of one colour, all opaque.
Bytes solid24(int w, int h, uint8_t red) {
  // Colour rows are padded to 4 bytes, so a 2-pixel row of 6 bytes takes 8. Bytes run blue, green,
  // red, which is why +2 is the red byte.
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
  Bytes colour(stride * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) colour[y * stride + 3 * x + 2] = red;
  // Mask rows hold 1 bit per pixel and are padded to 32 bits, so w = 2 gives 4 bytes. An all-zero
  // mask leaves every pixel opaque. solid24(2, 2, 9) comes to 40 + 16 + 8 = 64 bytes.
  const size_t mask_stride = (static_cast<size_t>(w) + 31) / 32 * 4;
  return dib(w, h, 24, {}, colour, Bytes(mask_stride * h, 0));
}

// The entry bytes of a one-image file made by the writer.
Bytes written_entry(const std::vector<uint8_t>& rgba, int w, int h) {
  Bytes file = imageio::build_icon(rgba.data(), w, h, false);
  // Skipping 22 bytes (the header plus one entry) is right only for a one-image file, which is all
  // that is asked of the writer here.
  return Bytes(file.begin() + 22, file.end());
}

bool decode(const Bytes& file, tvxp::internal::CursorImage* out, const char** why) {
  return tvxp::internal::decode_cursor_file(file.data(), file.size(), out, why);
}

TEST(DecodeCursor, WrittenIconKeepsStraightAlphaTopRowFirst) {
  // Top row: opaque red, half-transparent green; bottom row: clear, blue.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 9, 9, 9, 0, 0, 0, 255, 255};
  Bytes file = imageio::build_icon(rgba.data(), 2, 2, false);
  tvxp::internal::CursorImage c;
  const char* why = nullptr;
  ASSERT_TRUE(decode(file, &c, &why)) << why;
  EXPECT_EQ(c.width, 2);
  EXPECT_EQ(c.height, 2);
  // The centre of a 2 x 2 image is 2 / 2 = 1 on each axis.
  EXPECT_EQ(c.hot_x, 1);  // an icon's hot spot is its centre
  EXPECT_EQ(c.hot_y, 1);
  // The clear pixel keeps its colour 0x090909 under alpha 0, and the green keeps full intensity at
  // alpha 0x80. Alpha is carried straight rather than multiplied into the channels.
  EXPECT_EQ(c.argb, (std::vector<uint32_t>{0xFFFF0000, 0x8000FF00, 0x00090909, 0xFF0000FF}));
}

struct HotSpotCase {
  const char* name;
  int hx, hy;          // as the entry states it
  int want_x, want_y;  // as decoded
};

class CursorHotSpot : public ::testing::TestWithParam<HotSpotCase> {};

TEST_P(CursorHotSpot, FromTheEntryClampedIntoTheImage) {
  const HotSpotCase& k = GetParam();
  const std::vector<uint8_t> rgba(4 * 4 * 4, 255);
  Bytes file = imageio::build_icon(rgba.data(), 4, 4, true, k.hx, k.hy);
  tvxp::internal::CursorImage c;
  const char* why = nullptr;
  ASSERT_TRUE(decode(file, &c, &why)) << why;
  EXPECT_EQ(c.hot_x, k.want_x);
  EXPECT_EQ(c.hot_y, k.want_y);
}

// In "past both edges" the stated 9 and 65535 both clamp to 3, the last column and row of the 4 x
// 4 image.
INSTANTIATE_TEST_SUITE_P(DecodeCursor, CursorHotSpot,
                         ::testing::Values(HotSpotCase{"inside", 1, 2, 1, 2}, HotSpotCase{"top left", 0, 0, 0, 0},
                                           HotSpotCase{"past both edges", 9, 65535, 3, 3}),
                         [](const ::testing::TestParamInfo<HotSpotCase>& i) { return tvx_test::case_name(i.param.name); });

// Palette entries without alpha take it from the mask; a set mask bit over a
// colour (screen inversion) shows opaque black.
TEST(DecodeCursor, MonochromeMaskGivesTransparencyAndInversionAsBlack) {
  // Table entries are four bytes each in blue, green, red, reserved order.
  const Bytes table = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};  // black, white
  // 4 x 1: colour bits 0 1 0 1, mask bits 0 0 1 1.
  Bytes entry = dib(4, 1, 1, table, {0x50, 0, 0, 0}, {0x30, 0, 0, 0});
  tvxp::internal::CursorImage c;
  const char* why = nullptr;
  ASSERT_TRUE(decode(directory(2, {{4, 1, 0, 0, entry}}), &c, &why)) << why;
  EXPECT_EQ(c.argb, (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0x00000000, 0xFF000000}));
}

// A 32-bit image whose alpha is 0 everywhere means its mask.
TEST(DecodeCursor, ThirtyTwoBitWithoutAlphaUsesTheMask) {
  // Pixel 0 is blue 1, green 2, red 3, giving 0x030201, and takes full alpha from mask bit 0. Mask
  // 0x40 sets the bit for pixel 1, which decodes to all zeros, colour included.
  Bytes entry = dib(2, 1, 32, {}, {1, 2, 3, 0, 0, 0, 0, 0}, {0x40, 0, 0, 0});
  tvxp::internal::CursorImage c;
  const char* why = nullptr;
  ASSERT_TRUE(decode(directory(1, {{2, 1, 0, 0, entry}}), &c, &why)) << why;
  EXPECT_EQ(c.argb, (std::vector<uint32_t>{0xFF030201, 0x00000000}));
}

// The PNG signature plus four zero bytes is enough for the decoder to tell the entry is PNG and
// pass over it.
const Bytes kPng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0};

struct PickCase {
  const char* name;
  std::vector<Image> images;
  int want_w;
  uint8_t want_red;
};

// 16 and 48 are both 16 away from 32, so the tie goes to the larger. The red byte of the first
// decoded pixel shows which entry was taken. The writer's entry of value 200 is expected to win
// over a 24-bit image of equal size.
std::vector<PickCase> pick_cases() {
  return {
      {"32 among 16 and 48", {{16, 16, 0, 0, solid24(16, 16, 1)}, {32, 32, 0, 0, solid24(32, 32, 2)},
                              {48, 48, 0, 0, solid24(48, 48, 3)}}, 32, 2},
      {"48 over 16 at equal distance", {{16, 16, 0, 0, solid24(16, 16, 1)}, {48, 48, 0, 0, solid24(48, 48, 3)}}, 48,
       3},
      {"deeper of two 32s",
       {{32, 32, 0, 0, solid24(32, 32, 1)},
        {32, 32, 0, 0, written_entry(std::vector<uint8_t>(32 * 32 * 4, 200), 32, 32)}},
       32, 200},
      {"first of two equal", {{8, 8, 0, 0, solid24(8, 8, 5)}, {8, 8, 0, 0, solid24(8, 8, 6)}}, 8, 5},
      {"PNG passed over", {{0, 0, 0, 0, kPng}, {8, 8, 0, 0, solid24(8, 8, 7)}}, 8, 7},
  };
}

class ImagePicked : public ::testing::TestWithParam<PickCase> {};

TEST_P(ImagePicked, ClosestTo32ThenLargerThenDeeperPassingOverPng) {
  const PickCase& k = GetParam();
  tvxp::internal::CursorImage c;
  const char* why = nullptr;
  ASSERT_TRUE(decode(directory(1, k.images), &c, &why)) << why;
  EXPECT_EQ(c.width, k.want_w);
  ASSERT_FALSE(c.argb.empty());
  // The red byte sits at bits 16 to 23 of each ARGB value.
  EXPECT_EQ((c.argb[0] >> 16) & 0xFF, k.want_red);
}

INSTANTIATE_TEST_SUITE_P(DecodeCursor, ImagePicked, ::testing::ValuesIn(pick_cases()),
                         [](const ::testing::TestParamInfo<PickCase>& i) { return tvx_test::case_name(i.param.name); });

struct Bad {
  const char* name;
  Bytes file;
  const char* reason;
};

Bytes patched(Bytes b, size_t at, const std::vector<uint8_t>& with) {
  // An out-of-range patch fails the test and returns the bytes unchanged rather than writing past
  // the end.
  EXPECT_LE(at + with.size(), b.size());
  if (at + with.size() <= b.size()) std::copy(with.begin(), with.end(), b.begin() + static_cast<ptrdiff_t>(at));
  return b;
}

std::vector<Bad> bad_cases() {
  // The good file is 86 bytes: a 22-byte directory and a 64-byte entry. Relative to entry, +8 is
  // the entry's size field and +12 is its offset field.
  const Bytes good = directory(1, {{2, 2, 0, 0, solid24(2, 2, 9)}});
  const size_t entry = 6, dib_at = 22;
  Bytes short_mask = good;
  short_mask.pop_back();
  // 0xFFFFFFFC is -4 read as a signed little-endian height.
  Bytes top_down = patched(good, dib_at + 8, {0xFC, 0xFF, 0xFF, 0xFF});  // height -4
  // A count of 65535 needs 6 + 16 * 65535 bytes of directory. An offset of 0xFFFFFFFF wraps when
  // the size is added in 32 bits. Size 50 leaves 10 pixel bytes where two 8-byte rows are needed.
  // Size 63 leaves the colour rows whole but the mask one byte short. A bad second entry fails the
  // file even though a valid first entry precedes it.
  return {
      {"5 bytes", Bytes(good.begin(), good.begin() + 5), "directory cut short"},
      {"reserved word set", patched(good, 0, {1}), "not a cursor or icon file"},
      {"type 3", patched(good, 2, {3}), "not a cursor or icon file"},
      {"no images", patched(good, 4, {0, 0}), "no images"},
      {"huge count", patched(good, 4, {0xFF, 0xFF}), "directory cut short"},
      {"empty entry", patched(good, entry + 8, {0, 0, 0, 0}), "empty image entry"},
      {"entry size past the end", patched(good, entry + 8, {0xFF, 0xFF, 0, 0}), "image entry outside the file"},
      {"entry offset past the end", patched(good, entry + 12, {0xFF, 0xFF, 0, 0}), "image entry outside the file"},
      {"entry offset wrapping", patched(good, entry + 12, {0xFF, 0xFF, 0xFF, 0xFF}), "image entry outside the file"},
      {"entry inside the directory", patched(good, entry + 12, {2, 0, 0, 0}), "image entry inside the directory"},
      {"only PNG", directory(1, {{0, 0, 0, 0, kPng}}), "PNG images are not supported"},
      {"second entry bad", directory(1, {{2, 2, 0, 0, solid24(2, 2, 9)}, {2, 2, 0, 0, Bytes(8, 0)}}),
       "unsupported info header size"},
      {"planes 2", patched(good, dib_at + 12, {2}), "plane count not 1"},
      {"stored top-down", top_down, "icon image stored top-down"},
      {"one row stored", patched(good, dib_at + 8, {1}), "icon image has no rows"},
      {"run-length entry", patched(patched(good, dib_at + 14, {8}), dib_at + 16, {1}), "run-length icon image"},
      {"colour rows cut short", patched(good, entry + 8, {40 + 10, 0, 0, 0}), "pixel data cut short"},
      {"mask cut short", patched(short_mask, entry + 8, {static_cast<uint8_t>(solid24(2, 2, 9).size() - 1)}),
       "mask cut short"},
      {"wider than 256", directory(1, {{0, 1, 0, 0, solid24(257, 1, 9)}}), "image larger than 256 pixels"},
  };
}

class MalformedFiles : public ::testing::TestWithParam<Bad> {};

TEST_P(MalformedFiles, RefusedWithTheirReasonAndAnEmptyImage) {
  const Bad& c = GetParam();
  tvxp::internal::CursorImage out;
  // Filling the output first shows that a refusal resets it to an empty image rather than leaving
  // it untouched.
  out.width = 5;
  out.argb = {1};
  const char* why = nullptr;
  EXPECT_FALSE(decode(c.file, &out, &why));
  ASSERT_NE(why, nullptr);
  EXPECT_STREQ(why, c.reason);
  EXPECT_EQ(out.width, 0);
  EXPECT_TRUE(out.argb.empty());
}

INSTANTIATE_TEST_SUITE_P(DecodeCursor, MalformedFiles, ::testing::ValuesIn(bad_cases()),
                         [](const ::testing::TestParamInfo<Bad>& i) { return tvx_test::case_name(i.param.name); });

TEST(DecodeCursor, EveryTruncationRefused) {
  const std::vector<uint8_t> rgba(3 * 3 * 4, 77);
  const Bytes file = imageio::build_icon(rgba.data(), 3, 3, true, 1, 1);
  // Every proper prefix is refused, including the empty one at n = 0.
  for (size_t n = 0; n < file.size(); ++n) {
    tvxp::internal::CursorImage c;
    const char* why = nullptr;
    EXPECT_FALSE(tvxp::internal::decode_cursor_file(file.data(), n, &c, &why)) << n;
  }
}

TEST(ReadCursorFile, MissingFile) {
  tvxp::internal::CursorImage c;
  const char* why = nullptr;
  EXPECT_FALSE(tvxp::internal::read_cursor_file("/nonexistent/arrow.cur", &c, &why));
  // A path that cannot be opened still gives a reason.
  EXPECT_NE(why, nullptr);
}

}  // namespace
