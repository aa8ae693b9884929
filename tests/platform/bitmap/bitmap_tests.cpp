// Bitmaps loaded from BMP files: geometry, row order and bytes as the texture
// loader reads them through get_object, refusals, and release.
#include <tvxp/bitmap.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <tvxp/window.h>

#include "readback.h"
#include "image_writer.h"
#include "test_support.h"

namespace {

using namespace tvxp;

// The flags of most loads here: LR_LOADFROMFILE makes the name a path, and the refusal table shows
// that a load without it gives no handle.
constexpr UINT kFlags = LR_LOADFROMFILE | LR_LOADTRANSPARENT | LR_CREATEDIBSECTION;


// RGBA pixels, top row first, every byte distinct enough to show a swap or a
// row in the wrong place.
std::vector<uint8_t> picture(int w, int h) {
  // Channel bases differ, x adds 1 and y adds 16 (8 for blue), so channels and rows differ at
  // these small sizes: pixel (2, 1) is red 0x22, green 0x92, blue 0xCA, alpha 0x41.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      rgba.push_back(static_cast<uint8_t>(0x10 + 16 * y + x));  // red
      rgba.push_back(static_cast<uint8_t>(0x80 + 16 * y + x));  // green
      rgba.push_back(static_cast<uint8_t>(0xC0 + 8 * y + x));   // blue
      rgba.push_back(static_cast<uint8_t>(0x40 + y));           // alpha
    }
  return rgba;
}

struct LoadCase {
  int bits;
  bool top_down;
};

class BitmapLoad : public ::testing::TestWithParam<LoadCase> {};

// Loads a 3x2 file at each depth and row order and checks the BITMAP record from get_object, the
// image behind the handle, and every stored byte.
TEST_P(BitmapLoad, KeepsDepthRowOrderAndPaddedStride) {
  const LoadCase c = GetParam();
  const int w = 3, h = 2;
  const std::vector<uint8_t> rgba = picture(w, h);
  const std::string path = tvx_test::write_fixture("load" + std::to_string(c.bits) + (c.top_down ? "td" : "bu") + ".bmp",
                                   imageio::build_bmp(rgba.data(), w, h, c.bits, c.top_down));
  HBITMAP bmp = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, kFlags);
  ASSERT_NE(bmp, 0u);

  BITMAP bm;
  // Filling with 0xEE first shows any field that get_object leaves unwritten.
  std::memset(&bm, 0xEE, sizeof bm);
  ASSERT_EQ(get_object(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmType, 0);
  EXPECT_EQ(bm.bmWidth, w);
  EXPECT_EQ(bm.bmHeight, h);
  const int bpp = c.bits / 8;
  // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes, so (9 + 3) / 4 * 4
  // = 12; at 32 bits the 12 bytes need no padding.
  const int stride = (w * bpp + 3) / 4 * 4;
  EXPECT_EQ(bm.bmWidthBytes, stride);
  EXPECT_EQ(bm.bmPlanes, 1);
  EXPECT_EQ(bm.bmBitsPixel, c.bits);
  ASSERT_NE(bm.bmBits, nullptr);

  const DibImage* image = internal::bitmap_image(bmp);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->top_down, c.top_down);
  // bmBits is the image's own pixel buffer, not a copy.
  EXPECT_EQ(image->pixels, bm.bmBits);

  // Memory row r is picture row r for a top-down file, row h - 1 - r else.
  const uint8_t* bits = static_cast<const uint8_t*>(bm.bmBits);
  for (int r = 0; r < h; ++r) {
    // For a bottom-up file with h = 2, memory row 0 holds picture row 1.
    const int y = c.top_down ? r : h - 1 - r;
    for (int x = 0; x < w; ++x) {
      const uint8_t* got = bits + r * stride + x * bpp;
      const uint8_t* want = &rgba[(y * w + x) * 4];
      // Stored order is blue, green, red (then alpha), the reverse of the RGBA input.
      EXPECT_EQ(got[0], want[2]) << "blue, row " << r << " x " << x;
      EXPECT_EQ(got[1], want[1]) << "green";
      EXPECT_EQ(got[2], want[0]) << "red";
      // Only 32-bit rows carry an alpha byte.
      if (bpp == 4) {
        EXPECT_EQ(got[3], want[3]) << "alpha";
      }
    }
  }
  EXPECT_TRUE(delete_object(bmp));
}

// Four instances, named for example 24BottomUp or 32TopDown.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapLoad,
                         ::testing::Values(LoadCase{24, false}, LoadCase{24, true}, LoadCase{32, false},
                                           LoadCase{32, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.bits) + (info.param.top_down ? "TopDown" : "BottomUp");
                         });

// Every bad file and every unsupported request must return handle 0 and leave the count of live
// bitmaps unchanged.
TEST(Bitmap, RefusedFilesAndRequestsGiveNoHandle) {
  const std::vector<uint8_t> rgba = picture(2, 2);
  const imageio::Bytes good = imageio::build_bmp(rgba.data(), 2, 2, 24);
  const std::string ok = tvx_test::write_fixture("good.bmp", good);
  // Dropping the last 3 bytes leaves the 16 bytes of pixel data (two 8-byte rows of a 2x2 24-bit
  // image) short.
  imageio::Bytes cut(good.begin(), good.end() - 3);
  imageio::Bytes not_bmp = good;
  // Only the first signature byte changes; the rest of the file stays valid.
  not_bmp[0] = 'X';
  const std::string cut_path = tvx_test::write_fixture("cut.bmp", cut);
  const std::string not_bmp_path = tvx_test::write_fixture("notbmp.bmp", not_bmp);
  const std::string empty_path = tvx_test::write_fixture("empty.bmp", {});
  // Snapshot taken before any refused load so the end can check that none kept a bitmap.
  const size_t live = internal::live_bitmaps();

  const std::string dir = tvx_test::scratch_dir();  // kept alive: the table holds its characters
  // Any nonzero cx or cy is refused, even 2x2, which equals the file's own size, as are type 1 and
  // a load without LR_LOADFROMFILE.
  struct Case {
    const char* what;
    const char* name;
    UINT type;
    int cx, cy;
    UINT flags;
  } cases[] = {
      {"missing file", "/nonexistent/dir/none.bmp", IMAGE_BITMAP, 0, 0, kFlags},
      {"null name", nullptr, IMAGE_BITMAP, 0, 0, kFlags},
      {"pixel data cut short", cut_path.c_str(), IMAGE_BITMAP, 0, 0, kFlags},
      {"not a BMP", not_bmp_path.c_str(), IMAGE_BITMAP, 0, 0, kFlags},
      {"empty file", empty_path.c_str(), IMAGE_BITMAP, 0, 0, kFlags},
      {"a directory", dir.c_str(), IMAGE_BITMAP, 0, 0, kFlags},
      {"not a bitmap request", ok.c_str(), 1, 0, 0, kFlags},
      {"resource, not file", ok.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION},
      {"resampling", ok.c_str(), IMAGE_BITMAP, 4, 4, kFlags},
      {"a size, even its own", ok.c_str(), IMAGE_BITMAP, 2, 2, kFlags},
  };
  for (const Case& c : cases) EXPECT_EQ(load_image(c.name, c.type, c.cx, c.cy, c.flags), 0u) << c.what;

  // The same refusals of bytes already in memory.
  struct Bytes {
    // The in-memory loader takes no name; kFlags is passed for every row.
    const char* what;
    imageio::Bytes bytes;
    UINT type;
    int cx, cy;
  } in_memory[] = {
      {"nothing", {}, IMAGE_BITMAP, 0, 0},
      {"pixel data cut short", cut, IMAGE_BITMAP, 0, 0},
      {"not a BMP", not_bmp, IMAGE_BITMAP, 0, 0},
      {"not a bitmap request", good, 1, 0, 0},
      {"a size", good, IMAGE_BITMAP, 2, 2},
  };
  for (const Bytes& b : in_memory)
    EXPECT_EQ(load_image_from_memory(b.bytes.data(), b.bytes.size(), b.type, b.cx, b.cy, kFlags), 0u) << b.what;
  EXPECT_EQ(internal::live_bitmaps(), live) << "a refusal keeps nothing";
}

// A file in memory gives the bitmap that the file gives, and keeps nothing
// of the bytes.
TEST(Bitmap, FromMemoryAsFromTheFile) {
  // Loads the same bytes from a file and from memory and compares the two bitmaps field by field
  // and byte by byte.
  const std::vector<uint8_t> rgba = picture(3, 2);
  imageio::Bytes bytes = imageio::build_bmp(rgba.data(), 3, 2, 24);
  const std::string path = tvx_test::write_fixture("memory.bmp", bytes);
  HBITMAP from_file = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, kFlags);
  HBITMAP from_memory = load_image_from_memory(bytes.data(), bytes.size(), IMAGE_BITMAP, 0, 0, kFlags);
  ASSERT_NE(from_file, 0u);
  ASSERT_NE(from_memory, 0u);
  // Zeroing the buffer after the load means a bitmap still reading from it would no longer match
  // the file's.
  std::fill(bytes.begin(), bytes.end(), 0);
  BITMAP a{}, b{};
  ASSERT_NE(get_object(from_file, sizeof a, &a), 0);
  ASSERT_NE(get_object(from_memory, sizeof b, &b), 0);
  EXPECT_EQ(a.bmWidth, b.bmWidth);
  EXPECT_EQ(a.bmHeight, b.bmHeight);
  EXPECT_EQ(a.bmWidthBytes, b.bmWidthBytes);
  EXPECT_EQ(a.bmBitsPixel, b.bmBitsPixel);
  // Compares stride times height bytes: 12 × 2 = 24 for this 3x2 24-bit image.
  EXPECT_EQ(std::memcmp(a.bmBits, b.bmBits, size_t(a.bmWidthBytes) * a.bmHeight), 0);
  EXPECT_TRUE(delete_object(from_file));
  EXPECT_TRUE(delete_object(from_memory));
}

TEST(Bitmap, GetObjectNeedsRoomForTheRecord) {
  const std::vector<uint8_t> rgba = picture(1, 1);
  const std::string path = tvx_test::write_fixture("one.bmp", imageio::build_bmp(rgba.data(), 1, 1, 32));
  HBITMAP bmp = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, kFlags);
  ASSERT_NE(bmp, 0u);
  BITMAP bm{};
  // A null buffer with size 0 asks for the record size, sizeof(BITMAP).
  EXPECT_EQ(get_object(bmp, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  // One byte short gives 0 rather than a partly filled record.
  EXPECT_EQ(get_object(bmp, sizeof(BITMAP) - 1, &bm), 0);
  EXPECT_EQ(get_object(0, sizeof bm, &bm), 0);
  EXPECT_EQ(get_object(get_stock_object(NULL_BRUSH), sizeof bm, &bm), 0) << "a brush is no bitmap";
  EXPECT_TRUE(delete_object(bmp));
}

// Two loads give two handles, each handle deletes once, and the live count returns to where it
// began.
TEST(Bitmap, DeleteReleasesOnceAndInvalidatesTheHandle) {
  const std::vector<uint8_t> rgba = picture(4, 3);
  const std::string path = tvx_test::write_fixture("del.bmp", imageio::build_bmp(rgba.data(), 4, 3, 24));
  const size_t live = internal::live_bitmaps();
  HBITMAP a = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, kFlags);
  HBITMAP b = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, kFlags);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  // Loading the same file twice gives two distinct handles, each counted as live.
  EXPECT_NE(a, b);
  EXPECT_EQ(internal::live_bitmaps(), live + 2);

  EXPECT_TRUE(delete_object(a));

  // After the first delete the handle is dead: delete, get_object and bitmap_image all fail on it.
  EXPECT_FALSE(delete_object(a)) << "already released";
  BITMAP bm{};
  EXPECT_EQ(get_object(a, sizeof bm, &bm), 0);
  EXPECT_EQ(internal::bitmap_image(a), nullptr);
  EXPECT_EQ(get_object(b, sizeof bm, &bm), static_cast<int>(sizeof bm)) << "the other bitmap lives on";
  EXPECT_TRUE(delete_object(b));
  EXPECT_EQ(internal::live_bitmaps(), live);

  // Handle 0 and a stock brush both give false.
  EXPECT_FALSE(delete_object(0));
  EXPECT_FALSE(delete_object(get_stock_object(NULL_BRUSH))) << "brushes are not released here";
}

// A bitmap is kept as stored: the transparent flag changes neither a
// colour table nor pixels.
TEST(Bitmap, LoadTransparentChangesNothing) {
  // Only two colours (red and blue), so the same picture can be written as an 8-bit palette file
  // and as 24-bit.
  const uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255,   // top row: red
                          0, 0, 255, 255, 255, 0, 0, 255};  // bottom row: blue, red
  // The same fixture name is rewritten at each depth.
  for (int bits : {8, 24}) {
    SCOPED_TRACE(bits);
    const std::string path = tvx_test::write_fixture("pal.bmp", imageio::build_bmp(rgba, 2, 2, bits));
    HBITMAP plain = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    HBITMAP transparent = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, kFlags);
    ASSERT_NE(plain, 0u);
    ASSERT_NE(transparent, 0u);
    const DibImage* p = internal::bitmap_image(plain);
    const DibImage* t = internal::bitmap_image(transparent);
    ASSERT_EQ(p->bits, bits);
    EXPECT_EQ(t->color_count, p->color_count);
    // The whole colours array is compared, entries past color_count included.
    EXPECT_EQ(std::memcmp(p->colors, t->colors, sizeof p->colors), 0);
    // stride times 2 rows covers every stored byte of the 2x2 image.
    EXPECT_EQ(std::memcmp(p->pixels, t->pixels, p->stride * 2), 0);
    EXPECT_TRUE(delete_object(plain));
    EXPECT_TRUE(delete_object(transparent));
  }
}

}  // namespace
