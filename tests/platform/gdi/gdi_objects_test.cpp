// Regions, sections, block copies between memory surfaces, palettes, brushes
// and movable blocks. None of these needs a display.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tvxp/bitmap.h>
#include <tvxp/gdi.h>
#include <tvxp/window.h>

#include "readback.h"
#include "image_writer.h"
#include "test_support.h"

namespace {

using namespace tvxp;

// An RGNDATA block holding `rects`, with room for `room` of them.
std::vector<uint8_t> region_data(const std::vector<RECT>& rects, size_t room = 0) {
  // room never drops below the number of rectangles, so the default of 0 gives a block of exactly
  // the right size.
  if (room < rects.size()) room = rects.size();
  std::vector<uint8_t> block(sizeof(RGNDATAHEADER) + room * sizeof(RECT));
  // dwSize must be 32, and the region size and bounds are left at zero.
  RGNDATAHEADER hdr{32, RDH_RECTANGLES, static_cast<uint32_t>(rects.size()), 0, {0, 0, 0, 0}};
  std::memcpy(block.data(), &hdr, sizeof hdr);
  if (!rects.empty()) std::memcpy(block.data() + sizeof hdr, rects.data(), rects.size() * sizeof(RECT));
  return block;
}

HRGN make_region(const std::vector<RECT>& rects) {
  std::vector<uint8_t> block = region_data(rects);
  // The whole block's size is passed, so any spare room is counted in it.
  return ext_create_region(nullptr, static_cast<uint32_t>(block.size()), reinterpret_cast<RGNDATA*>(block.data()));
}

// The region's banded rectangles.
std::vector<RECT> rects_of(HRGN rgn) {
  // The first call, with no buffer, asks for the size. The second call must fill exactly that many
  // bytes and return the same size.
  const uint32_t size = internal::get_region_data(rgn, 0, nullptr);
  EXPECT_GE(size, sizeof(RGNDATAHEADER));
  std::vector<uint8_t> block(size);
  EXPECT_EQ(internal::get_region_data(rgn, size, reinterpret_cast<RGNDATA*>(block.data())), size);
  RGNDATAHEADER hdr;
  std::memcpy(&hdr, block.data(), sizeof hdr);
  EXPECT_EQ(hdr.dwSize, 32u);
  EXPECT_EQ(hdr.iType, RDH_RECTANGLES);
  std::vector<RECT> out(hdr.nCount);
  if (hdr.nCount) std::memcpy(out.data(), block.data() + sizeof hdr, hdr.nCount * sizeof(RECT));
  return out;
}

bool same_rects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  // memcmp is skipped for empty vectors, because their data() may be null and passing null to
  // memcmp is undefined even for zero bytes.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(RECT)) == 0);
}

// Live objects of every kind, so that a test can tell it left nothing behind.
struct Live {
  // Default member initialisers take the counts when a Live is constructed. Declare it before
  // creating objects, so that expect_same can show every object made since was released.
  size_t bitmaps = internal::live_bitmaps(), surfaces = internal::live_surfaces(),
         palettes = internal::live_palettes(), regions = internal::live_regions(),
         blocks = internal::live_global_blocks();
  void expect_same() const {
    EXPECT_EQ(internal::live_bitmaps(), bitmaps);
    EXPECT_EQ(internal::live_surfaces(), surfaces);
    EXPECT_EQ(internal::live_palettes(), palettes);
    EXPECT_EQ(internal::live_regions(), regions);
    EXPECT_EQ(internal::live_global_blocks(), blocks);
  }
};

TEST(Regions, OrOfOverlappingRectanglesIsTheirUnion) {
  Live live;
  HRGN a = create_rect_rgn(0, 0, 10, 10);
  // The corners are normalised to (5, 5, 20, 15).
  HRGN b = create_rect_rgn(20, 15, 5, 5);  // corners in either order
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  // The union falls into three bands: y 0 to 5 holds only a (x 0 to 10), y 5 to 10 spans both (x 0
  // to 20), and y 10 to 15 holds only b (x 5 to 20). More than one rectangle makes it
  // COMPLEXREGION.
  EXPECT_EQ(combine_rgn(a, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(same_rects(rects_of(a), {{0, 0, 10, 5}, {0, 5, 20, 10}, {5, 10, 20, 15}}));
  EXPECT_TRUE(pt_in_region(a, 0, 0));
  EXPECT_TRUE(pt_in_region(a, 19, 14));
  EXPECT_FALSE(pt_in_region(a, 20, 14)) << "right edge is exclusive";
  EXPECT_FALSE(pt_in_region(a, 12, 2));
  EXPECT_FALSE(pt_in_region(a, 2, 12));

  // A copy, into a region of its own.
  HRGN c = create_rect_rgn(0, 0, 0, 0);
  EXPECT_TRUE(rects_of(c).empty());
  // RGN_COPY reads only the first source, so 0 is accepted as the second.
  EXPECT_EQ(combine_rgn(c, a, 0, RGN_COPY), COMPLEXREGION);
  EXPECT_TRUE(same_rects(rects_of(c), rects_of(a)));
  EXPECT_EQ(combine_rgn(c, b, 0, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(same_rects(rects_of(c), {{5, 5, 20, 15}}));
  EXPECT_TRUE(pt_in_region(a, 0, 0)) << "the source unchanged";
  // RGN_OR needs a real second region. Among the modes tried, only RGN_OR and RGN_COPY are
  // accepted, and 1, 3, 4 and 99 give RGN_ERROR.
  EXPECT_EQ(combine_rgn(c, a, 0, RGN_OR), RGN_ERROR);
  for (int mode : {1, 3, 4, 99}) EXPECT_EQ(combine_rgn(c, a, b, mode), RGN_ERROR) << "mode " << mode;

  // Unsorted, overlapping rectangles in one block give the same union.
  HRGN d = make_region({{5, 5, 20, 15}, {0, 0, 10, 10}, {2, 2, 3, 3}});
  ASSERT_NE(d, 0u);
  EXPECT_TRUE(same_rects(rects_of(d), rects_of(a)));
  for (HRGN h : {a, b, c, d}) EXPECT_TRUE(delete_object(h));
  EXPECT_FALSE(delete_object(a)) << "released once";
  // A released handle is no longer looked up, so it reports no points.
  EXPECT_FALSE(pt_in_region(a, 1, 1));
  live.expect_same();
}

TEST(Regions, BatchesOredTogetherEqualOneRegionOfAllRectangles) {
  Live live;
  std::vector<RECT> all;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 90; x += 3) all.push_back({x, y, x + 1 + (y % 2), y + 1});
  HRGN whole = make_region(all);
  ASSERT_NE(whole, 0u);
  HRGN acc = 0;
  // Batches of 700 give three blocks, of 700, 700 and 100 rectangles. The first becomes the
  // accumulator and each later one is ORed in and released.
  for (size_t start = 0; start < all.size(); start += 700) {
    std::vector<RECT> part(all.begin() + long(start), all.begin() + long(std::min(all.size(), start + 700)));
    // Handed over with spare room, as a growing buffer is.
    std::vector<uint8_t> block = region_data(part, part.size() + 37);
    HRGN h = ext_create_region(nullptr, uint32_t(block.size()), reinterpret_cast<RGNDATA*>(block.data()));
    ASSERT_NE(h, 0u);
    if (!acc) {
      acc = h;
    } else {
      EXPECT_NE(combine_rgn(acc, acc, h, RGN_OR), RGN_ERROR);
      delete_object(h);
    }
  }
  EXPECT_TRUE(same_rects(rects_of(acc), rects_of(whole)));
  delete_object(acc);
  delete_object(whole);
  live.expect_same();
}

TEST(Regions, EmptyDataGivesAnEmptyRegionAndEmptyRectanglesAreSkipped) {
  Live live;
  HRGN empty = make_region({});
  ASSERT_NE(empty, 0u) << "an empty region is a region";
  // 32 bytes is the header alone, with no rectangles.
  EXPECT_EQ(internal::get_region_data(empty, 0, nullptr), 32u);
  EXPECT_TRUE(rects_of(empty).empty());
  EXPECT_FALSE(pt_in_region(empty, 0, 0));
  // Zero-width, zero-height and inverted rectangles are all dropped from region data.
  // create_rect_rgn instead normalises inverted corners.
  HRGN skipped = make_region({{5, 5, 5, 9}, {4, 4, 9, 4}, {9, 9, 3, 3}, {1, 1, 2, 2}});
  ASSERT_NE(skipped, 0u);
  EXPECT_TRUE(same_rects(rects_of(skipped), {{1, 1, 2, 2}}));
  HRGN flat = create_rect_rgn(3, 3, 3, 8);
  ASSERT_NE(flat, 0u);
  EXPECT_TRUE(rects_of(flat).empty());
  // A union of two empty regions reports NULLREGION.
  EXPECT_EQ(combine_rgn(flat, flat, empty, RGN_OR), NULLREGION);
  // Data that does not fit the size given is not written.
  std::vector<uint8_t> small(40);
  // skipped needs 32 + 16 = 48 bytes, so a 40-byte buffer gets nothing and the call returns 0.
  EXPECT_EQ(internal::get_region_data(skipped, 40, reinterpret_cast<RGNDATA*>(small.data())), 0u);
  for (HRGN h : {empty, skipped, flat}) delete_object(h);
  live.expect_same();
}

TEST(Regions, MalformedRegionDataIsRefused) {
  Live live;
  const std::vector<RECT> two = {{0, 0, 4, 4}, {8, 8, 9, 9}};
  struct Case {
    const char* what;
    uint32_t dw_size, type, count;
    // The size passed is 64 + size_delta, so -1 gives 63 and -33 gives 31.
    int64_t size_delta;  // against 32 + 16 * 2
    bool transform;
  };
  // 0x10000000 rectangles of 16 bytes come to 2^32 bytes, which wraps to 0 in 32 bits. The count
  // must still be refused against the real size.
  const Case cases[] = {
      {"header size 31", 31, 1, 2, 0, false},     {"header size 40", 40, 1, 2, 0, false},
      {"type 2", 32, 2, 2, 0, false},             {"size one byte short", 32, 1, 2, -1, false},
      {"count beyond the data", 32, 1, 3, 0, false}, {"count that wraps 32 bits", 32, 1, 0x10000000u, 0, false},
      {"size below the header", 32, 1, 0, -33, false}, {"a transformation", 32, 1, 2, 0, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> block = region_data(two);
    RGNDATAHEADER hdr;
    std::memcpy(&hdr, block.data(), sizeof hdr);
    hdr.dwSize = c.dw_size;
    hdr.iType = c.type;
    hdr.nCount = c.count;
    std::memcpy(block.data(), &hdr, sizeof hdr);
    const float xform[6] = {1, 0, 0, 1, 0, 0};
    EXPECT_EQ(ext_create_region(c.transform ? xform : nullptr, uint32_t(int64_t(block.size()) + c.size_delta),
                                reinterpret_cast<RGNDATA*>(block.data())),
              0u)
        << c.what;
  }
  // A null data pointer is refused whatever size is stated.
  EXPECT_EQ(ext_create_region(nullptr, 64, nullptr), 0u);
  live.expect_same();
}

// Fixtures: a 5 x 3 picture of distinct colours, written in several depths
// and row orders.
const int W = 5, H = 3;
// Each of the 15 pixels gets a distinct colour, with red 10 to 170 by column, green 20 to 160 by
// row and blue mixing both. The 8-bit fixture therefore needs a table of exactly W * H entries.
uint32_t colour_at(int x, int y) { return uint32_t(40 * x + 10) << 16 | uint32_t(70 * y + 20) << 8 | uint32_t(x * 13 + y * 31); }

std::string fixture(int bits, bool top_down) {
  std::vector<uint8_t> rgba(W * H * 4);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t c = colour_at(x, y);
      uint8_t* p = &rgba[(y * W + x) * 4];
      p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
    }
  return tvx_test::write_fixture("gdi_" + std::to_string(bits) + (top_down ? "_top_down" : "") + ".bmp",
                                 imageio::build_bmp(rgba.data(), W, H, bits, top_down));
}

// A positive height makes the section bottom-up, which is the layout pixel32 reads.
HBITMAP section32(int w, int h, void** bits) {
  BITMAPINFO bmi{};
  bmi.bmiHeader = {40, w, h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return create_dib_section(0, &bmi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Pixel (x, y from the top) of a bottom-up 32-bit section, as 0x00RRGGBB.
uint32_t pixel32(const void* bits, int w, int h, int x, int y) {
  uint32_t v;
  // Row y from the top is stored at row h - 1 - y. The mask drops the top byte, so the comparison
  // does not depend on what the blit writes there.
  std::memcpy(&v, static_cast<const uint8_t*>(bits) + size_t(h - 1 - y) * w * 4 + size_t(x) * 4, 4);
  return v & 0xFFFFFFu;
}

TEST(Sections, ASectionIsA32BitBitmapWithItsPixelsAndStride) {
  Live live;
  // The pointer is primed with a non-null value so that each call is seen to overwrite it.
  void* bits = reinterpret_cast<void*>(1);
  BITMAPINFO bmi{};
  // Height -2 asks for top-down rows. The stride is 3 * 4 = 12 bytes, and the 24 bytes of pixels
  // must start at zero.
  bmi.bmiHeader = {40, 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HBITMAP bm = create_dib_section(0, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, 0u);
  BITMAP info{};
  ASSERT_EQ(get_object(bm, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2) << "positive, whatever the row order";
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(info.bmWidthBytes, 12);
  EXPECT_EQ(info.bmBits, bits);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + 24),
            std::vector<uint8_t>(24, 0));
  EXPECT_TRUE(delete_object(bm));

  struct Bad {
    const char* what;
    BITMAPINFOHEADER hdr;
    UINT usage;
  } bad[] = {
      {"width 0", {40, 0, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"height 0", {40, 2, 0, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"most negative height", {40, 2, INT32_MIN, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"two planes", {40, 2, 2, 2, 32, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"12 bits", {40, 2, 2, 1, 12, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"24 bits", {40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"8 bits", {40, 2, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"compressed", {40, 2, 2, 1, 32, 3, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"header 12 bytes", {12, 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"too large", {40, 65536, 65536, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, DIB_RGB_COLORS},
      {"palette indices", {40, 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, 1},
  };
  // Only 32-bit, single-plane, uncompressed sections with a 40-byte header and non-zero sides are
  // accepted. Each refusal also sets the returned pointer to null.
  for (const Bad& b : bad) {
    bmi.bmiHeader = b.hdr;
    bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(create_dib_section(0, &bmi, b.usage, &bits, nullptr, 0), 0u) << b.what;
    EXPECT_EQ(bits, nullptr) << b.what;
  }
  live.expect_same();
}

struct BlitCase {
  int bits;
  bool top_down;
};
class BlitFromFile : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitFromFile, LoadedBitmapCopiesIntoA32BitSectionTheRightWayUp) {
  const BlitCase c = GetParam();
  const std::string path = fixture(c.bits, c.top_down);
  Live live;
  HBITMAP loaded = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  ASSERT_NE(loaded, 0u);
  HDC src = create_compatible_dc(0), dst = create_compatible_dc(0);
  ASSERT_NE(src, 0u);
  ASSERT_NE(dst, 0u);
  // Selecting gives back the object that was selected before, here the surface's stock bitmap, and
  // it must be put back before anything is deleted.
  const HGDIOBJ stock = select_object(src, loaded);
  EXPECT_NE(stock, 0u) << "a surface starts with a bitmap of its own";
  void* bits = nullptr;
  HBITMAP work = section32(W, H, &bits);
  ASSERT_NE(work, 0u);
  const HGDIOBJ stock2 = select_object(dst, work);
  // Whatever the file's depth and row order, the copy must land top row first in the section.
  ASSERT_TRUE(bit_blt(dst, 0, 0, W, H, src, 0, 0, SRCCOPY));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(pixel32(bits, W, H, x, y), colour_at(x, y)) << x << "," << y;

  // An offset copy is clipped to both surfaces and leaves the rest alone.
  std::memset(bits, 0, size_t(W) * H * 4);
  // Placed at (3, 1), the 10 x 10 copy is clipped to the 2 x 2 that remains of the 5 x 3
  // destination.
  ASSERT_TRUE(bit_blt(dst, 3, 1, 10, 10, src, 0, 0, SRCCOPY));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      EXPECT_EQ(pixel32(bits, W, H, x, y), (x >= 3 && y >= 1) ? colour_at(x - 3, y - 1) : 0u) << x << "," << y;

  // Restoring the stock bitmaps means neither bitmap is still selected when it is deleted.
  EXPECT_EQ(select_object(dst, stock2), work);
  EXPECT_EQ(select_object(src, stock), loaded);
  EXPECT_TRUE(delete_dc(src));
  EXPECT_TRUE(delete_dc(dst));
  // A surface can be deleted only once.
  EXPECT_FALSE(delete_dc(dst));
  EXPECT_TRUE(delete_object(work));
  EXPECT_TRUE(delete_object(loaded));
  live.expect_same();
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Depths, BlitFromFile,
                         ::testing::Values(BlitCase{8, false}, BlitCase{8, true}, BlitCase{24, false},
                                           BlitCase{24, true}, BlitCase{32, false}, BlitCase{32, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.bits) + (info.param.top_down ? "TopDown" : "BottomUp");
                         });

// A 3 x 2 BMP of 1, 4 or 16 bits (5-5-5), written byte by byte: the writer
// makes none of these depths. `values` are colour-table indices or 16-bit
// pixels, top row first.
imageio::Bytes low_depth_bmp(int bits, const std::vector<uint32_t>& table, const uint32_t (&values)[2][3]) {
  // Rows are padded to 32 bits: 3 pixels at 1 or 4 bits take 4 bytes and at 16 bits take 8, so
  // row[8] always suffices.
  const size_t stride = (3 * bits + 31) / 32 * 4;
  imageio::Bytes b = {'B', 'M'};
  imageio::put32(b, 0);
  imageio::put32(b, 0);
  // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per table
  // entry. The file size and reserved fields are left at 0.
  imageio::put32(b, uint32_t(14 + 40 + 4 * table.size()));
  for (uint32_t v : {40u, 3u, 2u}) imageio::put32(b, v);
  imageio::put16(b, 1);
  imageio::put16(b, uint32_t(bits));
  for (uint32_t v : {0u, 0u, 0u, 0u, uint32_t(table.size()), 0u}) imageio::put32(b, v);
  // Each 0x00RRGGBB entry written little-endian lands as blue, green, red, 0.
  for (uint32_t c : table) imageio::put32(b, c);
  for (int y = 1; y >= 0; --y) {  // bottom row first
    uint8_t row[8] = {};
    for (int x = 0; x < 3; ++x) {
      const uint32_t v = values[y][x];
      // At 1 bit pixel x sits at bit 7 - x. At 4 bits even columns take the high nibble. At 16
      // bits each pixel is two little-endian bytes.
      if (bits == 1) row[0] |= uint8_t(v << (7 - x));
      if (bits == 4) row[x / 2] |= uint8_t(x % 2 ? v : v << 4);
      if (bits == 16) row[2 * x] = uint8_t(v), row[2 * x + 1] = uint8_t(v >> 8);
    }
    b.insert(b.end(), row, row + stride);
  }
  return b;
}

TEST(BlitFromFile, LowDepthBitmapsCopyIntoA32BitSection) {
  // In the 16-bit case a 5-bit channel is expected to widen by repeating its high bits: 0x4210
  // holds 16 in each channel, and (16 << 3) | (16 >> 2) = 132 = 0x84, while 31 becomes 255.
  struct Case {
    const char* what;
    int bits;
    std::vector<uint32_t> table;
    uint32_t values[2][3];
    uint32_t want[2][3];  // 0x00RRGGBB
  } cases[] = {
      {"1 bit", 1, {0x102030, 0xF0E0D0}, {{0, 1, 1}, {1, 0, 0}},
       {{0x102030, 0xF0E0D0, 0xF0E0D0}, {0xF0E0D0, 0x102030, 0x102030}}},
      {"4 bits, high nibble first", 4,
       {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777, 0x888888, 0x999999,
        0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0x0A0B0C},
       {{0, 5, 15}, {9, 2, 14}},
       {{0x000000, 0x555555, 0x0A0B0C}, {0x999999, 0x222222, 0xEEEEEE}}},
      {"16 bits, 5-5-5", 16, {}, {{0x7C00, 0x03E0, 0x001F}, {0x4210, 0x0000, 0x7FFF}},
       {{0xFF0000, 0x00FF00, 0x0000FF}, {0x848484, 0x000000, 0xFFFFFF}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = tvx_test::write_fixture("low.bmp", low_depth_bmp(c.bits, c.table, c.values));
    Live live;
    // Loaded without LR_CREATEDIBSECTION, these bitmaps must still blit.
    HBITMAP loaded = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(loaded, 0u);
    HDC src = create_compatible_dc(0), dst = create_compatible_dc(0);
    const HGDIOBJ stock = select_object(src, loaded);
    void* bits = nullptr;
    HBITMAP work = section32(3, 2, &bits);
    const HGDIOBJ stock2 = select_object(dst, work);
    ASSERT_TRUE(bit_blt(dst, 0, 0, 3, 2, src, 0, 0, SRCCOPY));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel32(bits, 3, 2, x, y), c.want[y][x]) << x << "," << y;
    select_object(dst, stock2);
    select_object(src, stock);
    delete_dc(src);
    delete_dc(dst);
    delete_object(work);
    delete_object(loaded);
    live.expect_same();
  }
}

// Copies between surfaces go into 32-bit bitmaps only, and never from a
// bitmap into itself.
TEST(Surfaces, OnlyA32BitBitmapTakesACopyFromAnother) {
  const std::string path = fixture(24, false);
  Live live;
  HBITMAP loaded = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(loaded, 0u);
  void* bits = nullptr;
  HBITMAP work = section32(W, H, &bits);
  HDC image = create_compatible_dc(0), section = create_compatible_dc(0), empty = create_compatible_dc(0);
  select_object(image, loaded);
  select_object(section, work);
  // Only a 32-bit bitmap takes a copy, so the 24-bit loaded image and the monochrome stock bitmap
  // are both refused as destinations.
  EXPECT_FALSE(bit_blt(image, 0, 0, W, H, section, 0, 0, SRCCOPY)) << "into a 24-bit bitmap";
  EXPECT_FALSE(bit_blt(empty, 0, 0, 1, 1, section, 0, 0, SRCCOPY)) << "into the stock bitmap";
  EXPECT_FALSE(bit_blt(section, 1, 0, 2, 2, section, 0, 0, SRCCOPY)) << "within one bitmap";
  EXPECT_TRUE(bit_blt(section, 0, 0, W, H, image, 0, 0, SRCCOPY));
  // A copy clipped to nothing still succeeds, while a negative width or an unknown surface fails.
  EXPECT_TRUE(bit_blt(section, W, 0, 4, 4, image, 0, 0, SRCCOPY)) << "clipped to nothing";
  EXPECT_FALSE(bit_blt(section, 0, 0, -1, 1, image, 0, 0, SRCCOPY));
  EXPECT_FALSE(bit_blt(section, 0, 0, 1, 1, 0x0BADu, 0, 0, SRCCOPY));
  for (HDC dc : {image, section, empty}) delete_dc(dc);
  delete_object(work);
  delete_object(loaded);
  live.expect_same();
  std::remove(path.c_str());
}

TEST(Surfaces, SelectingGivesThePreviousBitmapAndTheStockBitmapStays) {
  Live live;
  HDC a = create_compatible_dc(0), b = create_compatible_dc(0);
  void* bits = nullptr;
  HBITMAP bm = section32(2, 2, &bits);
  const HGDIOBJ stock = select_object(a, bm);
  ASSERT_NE(stock, 0u);
  EXPECT_EQ(get_current_object(a, OBJ_BITMAP), bm);
  // b never had bm selected yet reports the same stock bitmap, so one stock bitmap is shared by
  // every surface.
  EXPECT_EQ(get_current_object(b, OBJ_BITMAP), stock);
  EXPECT_EQ(select_object(a, stock), bm);
  EXPECT_EQ(get_current_object(a, OBJ_BITMAP), stock);
  EXPECT_FALSE(delete_object(stock)) << "the stock bitmap stays";
  BITMAP info{};
  EXPECT_EQ(get_object(stock, sizeof info, &info), int(sizeof info));
  // The stock bitmap is 1 x 1 at 1 bit.
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_EQ(info.bmBitsPixel, 1);
  // A handle that is not a bitmap gives 0 and leaves the selection as it was.
  EXPECT_EQ(select_object(a, 0x12345678u), 0u) << "not a bitmap";
  EXPECT_EQ(bit_blt(a, 0, 0, 1, 1, b, 0, 0, 0x00EE0086), false) << "only SRCCOPY";
  delete_dc(a);
  delete_dc(b);
  delete_object(bm);
  live.expect_same();
}

TEST(Surfaces, ColourTableOfTheSelectedBitmap) {
  const std::string path = fixture(8, false);
  Live live;
  HBITMAP loaded = load_image(path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(loaded, 0u);
  // The test reads the loaded bitmap's table directly to compare with what the surface reports.
  const uint32_t table_length = internal::bitmap_image(loaded)->color_count;
  ASSERT_EQ(table_length, uint32_t(W * H)) << "the writer keeps the distinct colours";
  HDC dc = create_compatible_dc(0);
  RGBQUAD none[4];
  // Asked for 4 entries, the monochrome stock bitmap gives back 2.
  EXPECT_EQ(get_dib_color_table(dc, 0, 4, none), 2u) << "the stock bitmap is monochrome";
  select_object(dc, loaded);
  std::vector<RGBQUAD> table(256);
  ASSERT_EQ(get_dib_color_table(dc, 0, 256, table.data()), table_length) << "nothing beyond the table";
  for (uint32_t i = 0; i < table_length; ++i) {
    const uint32_t c = internal::bitmap_image(loaded)->colors[i];
    EXPECT_EQ(table[i].rgbRed, uint8_t(c >> 16));
    EXPECT_EQ(table[i].rgbGreen, uint8_t(c >> 8));
    EXPECT_EQ(table[i].rgbBlue, uint8_t(c));
  }
  // Starting at index 10 of 15 leaves 5 entries, and starting at the end leaves none.
  EXPECT_EQ(get_dib_color_table(dc, 10, 256, table.data()), table_length - 10);
  EXPECT_EQ(get_dib_color_table(dc, table_length, 4, table.data()), 0u);
  void* bits = nullptr;
  HBITMAP deep = section32(1, 1, &bits);
  select_object(dc, deep);
  EXPECT_EQ(get_dib_color_table(dc, 0, 256, table.data()), 0u) << "32-bit images have no table";
  delete_dc(dc);
  delete_object(deep);
  delete_object(loaded);
  live.expect_same();
  std::remove(path.c_str());
}

TEST(Palettes, APaletteKeepsItsEntryCountAndIsSelectedIntoMemorySurfaces) {
  Live live;
  // The buffer adds room for two entries beyond sizeof(LOGPALETTE), so the three entries copied at
  // palPalEntry fit.
  alignas(LOGPALETTE) uint8_t buf[sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY)] = {};
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(buf);
  lp->palVersion = 0x300;
  lp->palNumEntries = 3;
  const PALETTEENTRY three[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  std::memcpy(buf + offsetof(LOGPALETTE, palPalEntry), three, sizeof three);
  HPALETTE pal = create_palette(lp);
  ASSERT_NE(pal, 0u);
  HPALETTE half = create_halftone_palette(0);
  ASSERT_NE(half, 0u);
  // Version 0x200 is refused, and so is a palette of 0 entries.
  lp->palVersion = 0x200;
  EXPECT_EQ(create_palette(lp), 0u);
  lp->palVersion = 0x300;
  lp->palNumEntries = 0;
  EXPECT_EQ(create_palette(lp), 0u);

  HDC dc = create_compatible_dc(0);
  // realize_palette reports the entry count of the selected palette: 16 for the default, 3 for pal
  // and 256 for the halftone palette.
  EXPECT_EQ(realize_palette(dc), 16u) << "the stock palette's sixteen colours";
  // As with bitmaps, selecting gives back the previous palette, here the surface's default.
  const HPALETTE stock = select_palette(dc, pal, true);
  ASSERT_NE(stock, 0u) << "a surface starts with the default palette";
  EXPECT_EQ(realize_palette(dc), 3u);
  EXPECT_EQ(get_current_object(dc, OBJ_PAL), pal);
  EXPECT_EQ(select_palette(dc, half, false), pal);
  EXPECT_EQ(realize_palette(dc), 256u) << "the halftone palette";
  EXPECT_EQ(select_palette(dc, stock, false), half);
  // An unknown palette or an unknown surface gives 0, and realizing on an unknown surface gives 0.
  EXPECT_EQ(select_palette(dc, 0x0BADu, false), 0u);
  EXPECT_EQ(select_palette(0x0BADu, half, false), 0u);
  EXPECT_EQ(realize_palette(0x0BADu), 0u);
  EXPECT_FALSE(delete_object(stock));
  select_palette(dc, pal, false);
  // Deleting a palette that is still selected succeeds, and the surface falls back to its default
  // palette.
  EXPECT_TRUE(delete_object(pal));
  EXPECT_FALSE(delete_object(pal)) << "released once";
  EXPECT_EQ(get_current_object(dc, OBJ_PAL), stock) << "a released palette is no longer held";
  // The released handle can no longer be selected.
  EXPECT_EQ(select_palette(dc, pal, false), 0u);
  EXPECT_TRUE(delete_object(half));
  delete_dc(dc);
  live.expect_same();
}

TEST(Brushes, TheFaceColourAndTheNullBrushOneHandleEach) {
  // Brushes are not counted by Live and are never released, so there is nothing to compare at the
  // end.
  const HBRUSH face = get_sys_color_brush(COLOR_BTNFACE);
  const HGDIOBJ none = get_stock_object(NULL_BRUSH);
  ASSERT_NE(face, 0u);
  ASSERT_NE(none, 0u);
  EXPECT_NE(face, none);
  EXPECT_EQ(get_sys_color_brush(COLOR_BTNFACE), face) << "one brush serves every caller";
  EXPECT_EQ(get_stock_object(NULL_BRUSH), none);
  // Of the indices tried, only COLOR_BTNFACE has a brush, and only NULL_BRUSH is a stock object.
  for (int other : {-1, 0, 5, 8, 14, 16}) EXPECT_EQ(get_sys_color_brush(other), 0u) << other;
  for (int other : {-1, 0, 4, 6}) EXPECT_EQ(get_stock_object(other), 0u) << other;
  EXPECT_FALSE(delete_object(face)) << "brushes are not released";
}

TEST(GlobalMemory, MovableBlocksLockGrowAndFree) {
  Live live;
  HGLOBAL h = global_alloc(GMEM_MOVEABLE, 8);
  ASSERT_NE(h, 0u);
  uint8_t* p = static_cast<uint8_t*>(global_lock(h));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "rayheigh", 8);
  // Both locks give the same address. Unlock returns false even after two locks, since locks are
  // not counted.
  EXPECT_EQ(global_lock(h), p) << "a second lock gives the same address";
  EXPECT_FALSE(global_unlock(h)) << "locks are not counted";
  // The handle survives growing. The block is locked again because its address may have moved.
  EXPECT_EQ(global_realloc(h, 100000, GMEM_MOVEABLE), h);
  p = static_cast<uint8_t*>(global_lock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::memcmp(p, "rayheigh", 8), 0) << "contents kept";
  p[99999] = 1;  // the grown block is there to be written
  // global_free returns 0 on success and hands the handle back when it fails, as on a second free.
  EXPECT_EQ(global_free(h), 0u);
  EXPECT_EQ(global_free(h), h) << "released once";
  EXPECT_EQ(global_lock(h), nullptr);
  // A freed handle can be neither locked nor resized.
  EXPECT_EQ(global_realloc(h, 16, GMEM_MOVEABLE), 0u);
  HGLOBAL empty = global_alloc(GMEM_MOVEABLE, 0);
  EXPECT_NE(global_lock(empty), nullptr) << "a block of 0 bytes still has an address";
  EXPECT_EQ(global_free(empty), 0u);
  live.expect_same();
}

}  // namespace
