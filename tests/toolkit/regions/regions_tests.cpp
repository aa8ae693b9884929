// Regions from the opaque pixels of generated images, the palettes that come
// with loaded images, and that nothing is left behind on any path.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tarvex/regions.h>
#include <tvxp/bitmap.h>
#include <tvxp/gdi.h>

#include "readback.h"
#include "image_writer.h"
#include "test_support.h"

namespace {

using namespace Tarvex;

// Snapshot of the live bitmap, surface, palette, region and global-block counts taken when
// constructed; expect_same fails at the named point if any object made since is still alive, or if
// one that was alive has gone.
struct Live {
  size_t bitmaps = tvxp::internal::live_bitmaps(), surfaces = tvxp::internal::live_surfaces(),
         palettes = tvxp::internal::live_palettes(), regions = tvxp::internal::live_regions(),
         blocks = tvxp::internal::live_global_blocks();
  void expect_same(const char* where) const {
    EXPECT_EQ(tvxp::internal::live_bitmaps(), bitmaps) << where;
    EXPECT_EQ(tvxp::internal::live_surfaces(), surfaces) << where;
    EXPECT_EQ(tvxp::internal::live_palettes(), palettes) << where;
    EXPECT_EQ(tvxp::internal::live_regions(), regions) << where;
    EXPECT_EQ(tvxp::internal::live_global_blocks(), blocks) << where;
  }
};

// Each picture name maps to one file in the scratch directory, so repeated checks of the same
// picture overwrite it; every test removes its file when done.
std::string temp_path(const std::string& name) { return tvx_test::scratch_dir() + "/" + name + ".bmp"; }

// Writes a picture given as 0x00RRGGBB per pixel, top row first.
std::string write_picture(const std::string& name, int w, int h, uint32_t (*colour)(int, int), int bits,
                          bool top_down) {
  // Pixels are packed as RGBA bytes, red first, with alpha always 255: 0xFA641E becomes 250, 100,
  // 30, 255.
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
    }
  const std::string path = temp_path(name);
  EXPECT_TRUE(imageio::write_bmp(path, rgba.data(), w, h, bits, top_down)) << path;
  return path;
}

// Two calls: with size 0 and no buffer the call returns the byte count needed, and the second call
// must fill exactly that many; the rectangles follow the header in the block.
std::vector<tvxp::RECT> rects_of(HRGN rgn) {
  const uint32_t size = tvxp::internal::get_region_data(rgn, 0, nullptr);
  std::vector<uint8_t> block(size);
  EXPECT_EQ(tvxp::internal::get_region_data(rgn, size, reinterpret_cast<tvxp::RGNDATA*>(block.data())), size);
  tvxp::RGNDATAHEADER hdr;
  std::memcpy(&hdr, block.data(), sizeof hdr);
  std::vector<tvxp::RECT> out(hdr.nCount);
  if (hdr.nCount) std::memcpy(out.data(), block.data() + sizeof hdr, hdr.nCount * sizeof(tvxp::RECT));
  return out;
}

// Compares count and then bytes, so both lists must hold the same rectangles in the same order;
// the empty case skips memcmp on possibly null data pointers.
bool same_rects(const std::vector<tvxp::RECT>& a, const std::vector<tvxp::RECT>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(tvxp::RECT)) == 0);
}

// Each picture with the opacity its pixels must have, written out by hand
// rather than from the rule under test.
struct Picture {
  const char* name;
  int width, height;
  uint32_t (*colour)(int x, int y);
  // Passed unchanged to the functions under test, so UpperByteIgnored can set bits above the
  // colour.
  uint32_t transcolor;
  uint8_t tolerance;
  const char* opaque;  // one character a pixel, top row first: '#' in the region, '.' outside; null: all '#'
  bool (*opaque_at)(int x, int y);  // instead of `opaque`, for larger pictures
};

constexpr uint32_t MAGENTA = 0xFF00FF;  // as TRANSCOLOR: red 255, green 0, blue 255
uint32_t grey(int, int) { return 0x808080; }
uint32_t magenta(int, int) { return 0xFF00FF; }
// Pixels as 0x00RRGGBB.
uint32_t magenta_neighbours(int x, int) {
  // With tolerance 1 a channel matches from the key value up to one above it: 0xFF01FF matches
  // magenta, but 0xFE00FF and 0xFF00FE, one below, do not, as the string "..####." sets out.
  const uint32_t row[] = {0xFF00FF, 0xFF01FF, 0xFF02FF, 0xFE00FF, 0xFF00FE, 0x00FF00, 0xFF01FF};
  return row[x];
}
uint32_t exact_neighbours(int x, int) {
  const uint32_t row[] = {0xFF00FF, 0xFF01FF, 0xFE00FF, 0xFF00FF};
  return row[x];
}
// Around (250, 250, 250).
uint32_t near_250(int x, int) {
  // With tolerance 10, 0xFFFFFF (5 above on each channel) and 0xFFFAFF are transparent, while
  // anything even one below 250 on a channel is opaque.
  const uint32_t row[] = {0xFAFAFA, 0xFFFFFF, 0xF9FAFA, 0xFAF9FA, 0xFAFAF9, 0xFFFAFF, 0xF0F0F0, 0x000000};
  return row[x];
}
// The colour (250, 100, 30) and its channels swapped.
uint32_t channel_order(int x, int) {
  // The key 0x1E64FA names red 0xFA, green 0x64, blue 0x1E, so it matches the pixels 0xFA641E and
  // leaves the swapped 0x1E64FA opaque; MAGENTA reads the same in either order.
  const uint32_t row[] = {0xFA641E, 0x1E64FA, 0xFA641E};
  return row[x];
}
uint32_t alternating(int x, int) { return (x % 2) ? 0xFF00FF : 0x2040C0; }
// A block in the upper half only, not reaching the left edge.
uint32_t upper_block(int x, int y) { return (y < 3 && x >= 2 && x < 6) ? 0x123456 : 0xFF00FF; }
// 50 opaque runs a row over 90 rows: 4500 runs, a row's runs shifted by its parity.
uint32_t many_runs(int x, int y) { return ((x + y) % 2) ? 0xFF00FF : 0x00C000; }
// In a 100-wide row every other pixel is opaque, giving 50 one-pixel runs; 90 rows give 4500 runs.
bool many_runs_opaque(int x, int y) { return (x + y) % 2 == 0; }

// Tests index this array (entries 2 and 8), so reordering it means updating them; each opaque
// string has width times height characters.
const Picture PICTURES[] = {
    {"NoTransparentPixel", 7, 4, grey, MAGENTA, 1, nullptr, nullptr},
    {"AllTransparent", 5, 3, magenta, MAGENTA, 0, "..........." "....", nullptr},
    {"MagentaToleranceOne", 7, 1, magenta_neighbours, MAGENTA, 1, "..####.", nullptr},
    {"ToleranceZeroIsExact", 4, 1, exact_neighbours, MAGENTA, 0, ".##.", nullptr},
    {"Tolerance10From250", 8, 1, near_250, 0xFAFAFA, 10, "..###.##", nullptr},
    {"RedInTheLowByte", 3, 1, channel_order, 0x1E64FA, 0, ".#.", nullptr},
    {"UpperByteIgnored", 7, 1, magenta_neighbours, 0xAB000000 | MAGENTA, 1, "..####.", nullptr},
    {"Alternating", 9, 1, alternating, MAGENTA, 0, "#.#.#.#.#", nullptr},
    {"UpperHalfShape", 8, 6, upper_block, MAGENTA, 1,
     "..####.." "..####.." "..####.." "........" "........" "........", nullptr},
    {"ThreeBatches", 100, 90, many_runs, MAGENTA, 1, nullptr, many_runs_opaque},
};

// opaque_at takes precedence over opaque, and a null opaque string means every pixel is opaque.
bool expected_opaque(const Picture& p, int x, int y) {
  if (p.opaque_at) return p.opaque_at(x, y);
  return !p.opaque || p.opaque[y * p.width + x] == '#';
}

// The expected region as one-pixel-high runs, made in one call.
HRGN expected_region(const Picture& p, size_t* runs) {
  std::vector<tvxp::RECT> rects;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width;) {
      if (!expected_opaque(p, x, y)) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < p.width && expected_opaque(p, x, y)) ++x;
      rects.push_back({x0, y, x, y + 1});
    }
  *runs = rects.size();
  // The block is the 32-byte header followed by 16 bytes per rectangle; the header carries the
  // count and leaves the bounds zero.
  std::vector<uint8_t> block(32 + 16 * rects.size());
  const tvxp::RGNDATAHEADER hdr{32, 1, uint32_t(rects.size()), 0, {0, 0, 0, 0}};
  std::memcpy(block.data(), &hdr, 32);
  if (!rects.empty()) std::memcpy(block.data() + 32, rects.data(), 16 * rects.size());
  return tvxp::ext_create_region(nullptr, uint32_t(block.size()), reinterpret_cast<tvxp::RGNDATA*>(block.data()));
}

struct Variant {
  int bits;
  bool top_down;
};

// Writes the file, builds the expected region, then checks BITMAPTOREGION and afterwards
// LOADBMPFROMFILE plus IMAGETOREGION against it, verifying after each path that no object was left
// alive.
void check_picture(const Picture& p, Variant v) {
  SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(v.bits) + " bits" + (v.top_down ? ", top-down" : ""));
  const std::string path = write_picture(p.name, p.width, p.height, p.colour, v.bits, v.top_down);
  size_t runs = 0;
  const HRGN want = expected_region(p, &runs);
  ASSERT_NE(want, 0u);
  // Compared by function pointer so only ThreeBatches checks that its run count lies between two
  // and three batches of 2000.
  if (p.opaque_at == many_runs_opaque) {
    EXPECT_GT(runs, 4000u) << "more than two full batches";
    EXPECT_LT(runs, 6000u) << "fewer than three full batches";
  }
  // Taken after the expected region exists, so that region is not counted as left behind.
  Live live;
  const HRGN got = BITMAPTOREGION(path.c_str(), p.transcolor, p.tolerance);
  ASSERT_NE(got, 0u) << "an image that loads gives a region, empty or not";
  // Probes a one-pixel border around the image as well, so no point outside the picture may be in
  // the region.
  for (int y = -1; y <= p.height; ++y)
    for (int x = -1; x <= p.width; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < p.width && y < p.height;
      ASSERT_EQ(tvxp::pt_in_region(got, x, y), inside && expected_opaque(p, x, y)) << "pixel " << x << "," << y;
    }
  // Both lists come from regions the library built, so both are in its own form; the
  // full-rectangle test shows identical rows coming back merged.
  EXPECT_TRUE(same_rects(rects_of(got), rects_of(want)));
  EXPECT_TRUE(tvxp::delete_object(got));
  live.expect_same("after BITMAPTOREGION");

  // The same region from the image already loaded, which stays the caller's.
  tvxp::HPALETTE pal = 0;
  const HBITMAP image = LOADBMPFROMFILE(path.c_str(), pal);
  ASSERT_NE(image, 0u);
  // IMAGETOREGION must leave the image and palette with the caller: the deletes below would return
  // false if it had already freed them.
  const HRGN again = IMAGETOREGION(image, pal, p.transcolor, p.tolerance);
  ASSERT_NE(again, 0u);
  EXPECT_TRUE(same_rects(rects_of(again), rects_of(want)));
  EXPECT_TRUE(tvxp::delete_object(again));
  EXPECT_TRUE(tvxp::delete_object(pal));
  EXPECT_TRUE(tvxp::delete_object(image));
  live.expect_same("after IMAGETOREGION");
  tvxp::delete_object(want);
  std::remove(path.c_str());
}

TEST(BitmapToRegion, PicturesGiveTheRegionOfTheirOpaquePixels) {
  for (const Picture& p : PICTURES) check_picture(p, {24, false});
}

// UpperHalfShape differs top to bottom, so reading rows in the wrong order would move the block to
// the lower half.
TEST(BitmapToRegion, RowsAreTakenTopDownWhateverTheFileDepthAndRowOrder) {
  const Picture& upper = PICTURES[8];
  ASSERT_STREQ(upper.name, "UpperHalfShape");
  for (Variant v : {Variant{24, true}, Variant{32, false}, Variant{32, true}, Variant{8, false}, Variant{8, true}})
    check_picture(upper, v);
  // At 8 bits the near-magenta values must come through the colour table unchanged for the
  // tolerance to act as at 24 bits.
  check_picture(PICTURES[2], {8, false});  // the magenta neighbours through a colour table
}

TEST(BitmapToRegion, FewerRectanglesThanOneBatchAndExactlyOneBatch) {
  // 2000 runs exactly: the batch is flushed full, then once more empty.
  static auto every_other = [](int x, int) -> uint32_t { return (x % 2) ? 0xFF00FF : 0x000000; };
  // Captureless lambdas convert to the plain function pointers Picture holds.
  static auto every_other_opaque = [](int x, int) { return x % 2 == 0; };
  // 200 wide with every other pixel opaque gives 100 runs a row, and 20 rows give exactly 2000.
  const Picture exact = {"OneFullBatch", 200, 20, every_other, MAGENTA, 0, nullptr, every_other_opaque};
  check_picture(exact, {24, false});
  // A single opaque pixel, one run.
  const Picture one = {"OneRun", 1, 1, grey, MAGENTA, 0, nullptr, nullptr};
  check_picture(one, {24, false});
}

TEST(BitmapToRegion, NoTransparentPixelIsTheFullRectangle) {
  const std::string path = write_picture("full", 7, 4, grey, 24, false);
  const HRGN rgn = BITMAPTOREGION(path.c_str(), MAGENTA, 1);
  ASSERT_NE(rgn, 0u);
  // Four identical full rows come back as one rectangle.
  EXPECT_TRUE(same_rects(rects_of(rgn), {{0, 0, 7, 4}}));
  tvxp::delete_object(rgn);
  std::remove(path.c_str());
}

TEST(BitmapToRegion, AllTransparentIsAnEmptyRegionNotNone) {
  const std::string path = write_picture("empty", 5, 3, magenta, 32, false);
  Live live;
  const HRGN rgn = BITMAPTOREGION(path.c_str(), MAGENTA, 0);
  // A loaded image with no opaque pixel still yields a region handle, only with no rectangles.
  ASSERT_NE(rgn, 0u);
  EXPECT_TRUE(rects_of(rgn).empty());
  tvxp::delete_object(rgn);
  live.expect_same("empty region");
  std::remove(path.c_str());
}

TEST(BitmapToRegion, FilesThatDoNotLoadGiveNoRegionAndLeaveNothing) {
  Live live;
  EXPECT_EQ(BITMAPTOREGION("/nonexistent/region.bmp", MAGENTA, 1), 0u);
  EXPECT_EQ(IMAGETOREGION(0, 0, MAGENTA, 1), 0u) << "no image";
  const std::string bad = temp_path("truncated");
  // 16 bytes of grey are the RGBA pixels of a 2 by 2 image; cutting three bytes off the file makes
  // it fail to load.
  imageio::Bytes bytes = imageio::build_bmp(std::vector<uint8_t>(16, 0x80).data(), 2, 2, 24);
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(imageio::write_file(bad, bytes));
  EXPECT_EQ(BITMAPTOREGION(bad.c_str(), MAGENTA, 1), 0u);
  // A sentinel that shows a failed load does not write to the palette.
  tvxp::HPALETTE pal = 0xDEADu;
  EXPECT_EQ(LOADBMPFROMFILE(bad.c_str(), pal), 0u);
  EXPECT_EQ(pal, 0xDEADu) << "the palette is left as it was";
  live.expect_same("failed loads");
  std::remove(bad.c_str());
}

// The three colours repeat every three columns.
uint32_t three_colours(int x, int) {
  const uint32_t row[] = {0x102030, 0xA0B0C0, 0xFF00FF};
  return row[x % 3];
}

// The palette that comes with an image has 256 entries at every depth:
// the colour table's, or the halftone palette's.
TEST(LoadBmpFromFile, ImagesAtTheirOwnDepthWithAPaletteOf256Entries) {
  for (int bits : {8, 24, 32}) {
    SCOPED_TRACE(bits);
    const std::string path = write_picture("palette", 6, 2, three_colours, bits, false);
    Live live;
    tvxp::HPALETTE pal = 0;
    const HBITMAP bm = LOADBMPFROMFILE(path.c_str(), pal);
    ASSERT_NE(bm, 0u);
    ASSERT_NE(pal, 0u);
    tvxp::BITMAP info{};
    ASSERT_NE(tvxp::get_object(bm, sizeof info, &info), 0);
    EXPECT_EQ(info.bmBitsPixel, bits) << "kept at its own depth";
    EXPECT_EQ(info.bmWidth, 6);
    const tvxp::HDC dc = tvxp::create_compatible_dc(0);
    // The previous palette is put back before the DC is deleted, so pal is no longer selected when
    // it is deleted below.
    const tvxp::HPALETTE stock = tvxp::select_palette(dc, pal, false);
    // Expects all 256 entries of the palette to be realized, at 24 and 32 bits as well as 8.
    EXPECT_EQ(tvxp::realize_palette(dc), 256u);
    tvxp::select_palette(dc, stock, false);
    tvxp::delete_dc(dc);
    EXPECT_TRUE(tvxp::delete_object(pal));
    EXPECT_TRUE(tvxp::delete_object(bm));
    live.expect_same("image and palette");
    std::remove(path.c_str());
  }
}

TEST(ReleaseImageSurface, ReleasesTheSurfaceItsImageAndItsPalette) {
  const std::string path = write_picture("surface", 6, 2, three_colours, 8, true);
  Live live;
  tvxp::HPALETTE pal = 0;
  const HBITMAP bm = LOADBMPFROMFILE(path.c_str(), pal);
  ASSERT_NE(bm, 0u);
  const tvxp::HDC surface = tvxp::create_compatible_dc(0);
  tvxp::select_object(surface, bm);
  tvxp::select_palette(surface, pal, false);
  tvxp::realize_palette(surface);
  // Releasing the surface must also free the bitmap and palette selected into it; each later
  // delete returns false because the handle is already gone.
  RELEASEIMAGESURFACE(surface);
  EXPECT_FALSE(tvxp::delete_dc(surface));
  EXPECT_FALSE(tvxp::delete_object(bm));
  EXPECT_FALSE(tvxp::delete_object(pal));
  // A surface that never received an image.
  RELEASEIMAGESURFACE(tvxp::create_compatible_dc(0));
  live.expect_same("image surfaces");
  std::remove(path.c_str());
}

}  // namespace
