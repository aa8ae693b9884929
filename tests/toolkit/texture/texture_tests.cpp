// Texture slots on a real GL context: what each load leaves in the texture,
// in the bitmap's memory and in GL state, read back with glGet*.
#include <tarvex/texture.h>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <tarvex/tga.h>
#include <tvxp/bitmap.h>

#include "readback.h"
#include "toolkit_window.h"
#include "file_opens.h"
#include "image_writer.h"
#include "test_support.h"

namespace {

// Files our own code looked up, by path: the linker routes the calls through
// the wrapper below (and opens through tvx_file_opens).
std::map<std::string, int>& lookups() {
  // A function-local static, so the map already exists when the first wrapped stat call arrives;
  // tests clear it before the load they count.
  static std::map<std::string, int> counts;
  return counts;
}

// What the toolkit's last glTexImage2D was handed: the format and size, and
// the memory it was read from, each row with the padding after it that the
// unpack alignment in force skips.
struct Upload {
  GLenum format = 0;
  GLsizei width = 0, height = 0;
  // Exactly stride times height bytes copied from the pixel pointer, or empty when the pointer was
  // null.
  std::vector<uint8_t> memory;
};
Upload& last_upload() {
  // Shared across tests; a test that inspects it first resets it with last_upload() = {} so a
  // stale upload cannot satisfy its checks.
  static Upload upload;
  return upload;
}

}  // namespace

extern "C" {
int __real_stat(const char* path, struct stat* st);
// A null path is passed on to the real stat but not counted, so the map only ever holds real
// paths.
int __wrap_stat(const char* path, struct stat* st) {
  if (path) ++lookups()[path];
  return __real_stat(path, st);
}
void __real_glTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const void* pixels);
void __wrap_glTexImage2D(GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const void* pixels) {
  // Starts at GL's default of 4, which stays only if the query writes nothing.
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  // Bytes per row are 3 for GL_RGB and 4 for every other format, which covers the RGBA and BGRA
  // uploads these tests make.
  const size_t row = size_t(width) * (format == GL_RGB ? 3 : 4);
  // Rounds the row up to the alignment: width 6 in RGB gives 18 bytes, and with alignment 4 this
  // is (18 + 3) / 4 * 4 = 20.
  const size_t stride = (row + size_t(alignment) - 1) / size_t(alignment) * size_t(alignment);
  Upload& up = last_upload();
  // Reset as a whole before copying, so an upload with null pixels leaves no memory from an
  // earlier call behind.
  up = {format, width, height, {}};
  // For the 6x2 picture of the first test this copies 20 * 2 = 40 bytes, the padding after the
  // second row included.
  if (pixels) up.memory.assign(static_cast<const uint8_t*>(pixels), static_cast<const uint8_t*>(pixels) + stride * height);
  // Forwarded only after the copy, with the arguments unchanged, so the real upload sees the same
  // state as the record.
  __real_glTexImage2D(target, level, internal_format, width, height, border, format, type, pixels);
}
}

namespace {

using namespace Tarvex;
using Bytes = std::vector<uint8_t>;


// RGBA, top row first; every pixel distinct and red never equal to blue.
std::vector<uint8_t> picture(int w, int h) {
  // Pixel (x, y) gets R = 0x10 + 16y + x, G = 0x60 + 8y + x, B = 0xC0 + 8y + x and A = 0x30 + 16y
  // + x; pixel (1, 0), for instance, is 0x11, 0x61, 0xC1, 0x31. For the small sizes used here red
  // stays well below 0xC0, so it never matches blue and a missed swap shows.
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      rgba.push_back(static_cast<uint8_t>(0x10 + 16 * y + x));
      rgba.push_back(static_cast<uint8_t>(0x60 + 8 * y + x));
      rgba.push_back(static_cast<uint8_t>(0xC0 + 8 * y + x));
      rgba.push_back(static_cast<uint8_t>(0x30 + 16 * y + x));
    }
  return rgba;
}

// The picture's pixels as n-byte R, G, B (, A) values, in the stored order of
// a bottom-up file (bottom row first), without padding.
Bytes bottom_up(const std::vector<uint8_t>& rgba, int w, int h, int n) {
  // For w = 2, h = 2, n = 3 the output is pixels (0,1), (1,1), (0,0), (1,0), each cut to its first
  // three bytes: 12 bytes in all.
  Bytes out;
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < n; ++k) out.push_back(rgba[(y * w + x) * 4 + k]);
  return out;
}

GLint geti(GLenum what) {
  // The -1 start makes a query that writes nothing visible as -1 rather than an uninitialised
  // value.
  GLint v = -1;
  glGetIntegerv(what, &v);
  return v;
}

GLint level_param(int level, GLenum what) {
  // Width and height queries of a level that has no image give 0, which the tests use to tell
  // image from no image.
  GLint v = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &v);
  return v;
}

GLint tex_param(GLenum what) {
  GLint v = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
  return v;
}

// The bound texture's base level as `format` bytes, rows packed.
Bytes read_back(GLenum format, int n) {
  // A slot whose load failed has width and height 0 here, giving an empty vector.
  const int w = level_param(0, GL_TEXTURE_WIDTH), h = level_param(0, GL_TEXTURE_HEIGHT);
  Bytes out(static_cast<size_t>(w) * h * n);
  // Pack alignment 1 returns rows without padding, so a 3x2 RGB texture comes back as exactly 18
  // bytes to compare with bottom_up.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Skipped for an empty vector, whose data() need not point anywhere.
  if (!out.empty()) glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
  return out;
}

// Each test starts from the same GL and toolkit state: filters linear, unpack state at its
// defaults, no texture bound and texturing off.
class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    TVX_REQUIRE_DISPLAY();
    ASSERT_TRUE(tvx_test::open_toolkit_window("texture tests", 64, 64));
    // From here on the message boxes the toolkit shows are collected in tvx_test::boxes() for the
    // tests to check; TearDown stops this.
    tvx_test::record_boxes(tvxp::IDOK);
    // The toolkit's filter globals are what the loads apply; resetting them keeps a filter set by
    // an earlier test from reaching this one.
    GL_MIN_FILTER = GL_LINEAR;
    GL_MAG_FILTER = GL_LINEAR;
    // Unpack state goes back to GL's defaults because some tests change it on purpose and others
    // check what a load leaves in it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Unbound and disabled, so any binding or enable a test sees afterwards was made by the load
    // under test.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
  }
  void TearDown() override {
    tvx_test::stop_recording_boxes();
    // Restored here as well because the filter test leaves a mipmap filter set.
    GL_MIN_FILTER = GL_LINEAR;
    GL_MAG_FILTER = GL_LINEAR;
  }
};

TEST_F(Textures, Bmp24SwapsEveryPixelRowByRowAndLeavesThePadding) {
  // 6 pixels of 3 bytes: rows of 18 bytes padded to 20. The padding bytes
  // get values of their own so that a touched one shows.
  const int w = 6, h = 2, stride = 20;
  const std::vector<uint8_t> rgba = picture(w, h);
  Bytes file = imageio::build_bmp(rgba.data(), w, h, 24);
  // 54 header bytes (a 14-byte file header and a 40-byte info header) plus two 20-byte rows: 94
  // bytes.
  ASSERT_EQ(file.size(), 54u + stride * h);
  for (int r = 0; r < h; ++r) {
    // Bytes 18 and 19 of each row are the padding; rows get 0xA0/0xB0 and 0xA1/0xB1, so the swap
    // touching padding, or rows shifting, changes a known value.
    file[54 + r * stride + 18] = static_cast<uint8_t>(0xA0 + r);
    file[54 + r * stride + 19] = static_cast<uint8_t>(0xB0 + r);
  }
  const std::string path = tvx_test::write_fixture("wall24.bmp", file);
  // The count before the load; it must be the same afterwards, meaning the load released the
  // bitmap it made.
  const size_t live = tvxp::internal::live_bitmaps();
  last_upload() = {};

  TEXTURELOADID(path.c_str(), 3);

  // The bitmap's own memory, as the upload read it: R, G, B in every pixel,
  // padding as stored.
  const Upload& up = last_upload();
  EXPECT_EQ(up.format, static_cast<GLenum>(GL_RGB));
  EXPECT_EQ(up.width, w);
  EXPECT_EQ(up.height, h);
  ASSERT_EQ(up.memory.size(), size_t{stride} * h);
  // The first row expected is the picture's bottom row, because the file stores that row first and
  // the texture keeps the stored order.
  const Bytes want = bottom_up(rgba, w, h, 3);
  for (int r = 0; r < h; ++r) {
    // Only the 18 pixel bytes of each row are compared here; the file held B, G, R, so R, G, B in
    // the upload means every pixel was swapped in place.
    EXPECT_EQ(Bytes(up.memory.begin() + r * stride, up.memory.begin() + r * stride + 18),
              Bytes(want.begin() + r * 18, want.begin() + (r + 1) * 18))
        << "row " << r;
    // The padding must hold what the file stored, showing the swap stepped over it row by row.
    EXPECT_EQ(up.memory[r * stride + 18], 0xA0 + r);
    EXPECT_EQ(up.memory[r * stride + 19], 0xB0 + r);
  }
  EXPECT_EQ(tvxp::internal::live_bitmaps(), live) << "the bitmap is released after the upload";

  // The texture: bound in the slot, the bottom row first, no skew.
  ASSERT_NE(TEXTUREID2[3], 0u);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(TEXTUREID2[3]));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(level_param(0, GL_TEXTURE_WIDTH), w);
  EXPECT_EQ(level_param(0, GL_TEXTURE_HEIGHT), h);
  // Read back packed, the 36 bytes must equal the padding-free expectation, which only holds if GL
  // skipped the 2 padding bytes per row, i.e. unpack alignment was 4.
  EXPECT_EQ(read_back(GL_RGB, 3), want);
  EXPECT_TRUE(tvx_test::boxes().empty());
}

// The depth and the pixels come from one reading of the file, which is not
// looked up first either; a missing file is tried once too.
TEST_F(Textures, BmpFileIsOpenedOnce) {
  const std::vector<uint8_t> rgba = picture(3, 2);
  const std::string path = tvx_test::write_fixture("once.bmp", imageio::build_bmp(rgba.data(), 3, 2, 24));
  const std::string missing = tvx_test::scratch_dir() + "/none.bmp";
  // The missing path runs through the same counting, so a failed open must not be retried or
  // preceded by a lookup either.
  for (const std::string& p : {path, missing}) {
    SCOPED_TRACE(p);
    tvx_test::file_opens().clear();
    lookups().clear();
    TEXTURELOADID(p.c_str(), 7);
    // Exactly one open per load, whether or not the file exists.
    EXPECT_EQ(tvx_test::file_opens()[p], 1);
    EXPECT_EQ(lookups()[p], 0);
  }
  // The last load in the loop was the missing file, so the texture now bound is that slot's and
  // has no image.
  EXPECT_EQ(read_back(GL_RGB, 3), Bytes()) << "the missing file's slot has no image";
}

TEST_F(Textures, Bmp32GoesUpAsBgraWithoutSwapping) {
  const int w = 3, h = 2;
  const std::vector<uint8_t> rgba = picture(w, h);
  const std::string path = tvx_test::write_fixture("stone32.bmp", imageio::build_bmp(rgba.data(), w, h, 32));
  TEXTURELOADID(path.c_str(), 4);
  ASSERT_NE(TEXTUREID2[4], 0u);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(TEXTUREID2[4]));
  // Internal format RGBA, so the 32-bit file keeps its alpha.
  EXPECT_EQ(level_param(0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
  // The file stores B, G, R, A; getting the picture's R, G, B, A back unchanged shows the bytes
  // were uploaded as BGRA rather than swapped.
  EXPECT_EQ(read_back(GL_RGBA, 4), bottom_up(rgba, w, h, 4));
}

TEST_F(Textures, Bmp24TopDownKeepsItsStoredOrder) {
  const int w = 2, h = 3;
  const std::vector<uint8_t> rgba = picture(w, h);
  // The final true asks the writer for a top-down file, whose first stored row is the picture's
  // top row.
  const std::string path = tvx_test::write_fixture("topdown.bmp", imageio::build_bmp(rgba.data(), w, h, 24, true));
  TEXTURELOADID(path.c_str(), 5);
  Bytes want;
  // The expectation is the picture in its own order, top row first, with alpha dropped.
  for (size_t i = 0; i < rgba.size(); i += 4) want.insert(want.end(), &rgba[i], &rgba[i] + 3);
  EXPECT_EQ(read_back(GL_RGB, 3), want) << "the first stored row is the top row here";
}

TEST_F(Textures, UnusableBmpFilesGiveABoundNameWithoutAnImage) {
  const std::vector<uint8_t> rgba = picture(2, 2);
  Bytes good = imageio::build_bmp(rgba.data(), 2, 2, 24);
  Bytes not_bm = good;
  not_bm[0] = 'P';
  Bytes core = good;  // the old 12-byte header
  // Offset 14 is the info header's size field; 12 marks the old core header, which the loader does
  // not accept.
  core[14] = 12;
  // Four bytes short of the last row.
  Bytes pixels_cut(good.begin(), good.end() - 4);
  // 30 bytes stops inside the info header, which runs to byte 54.
  Bytes headers_cut(good.begin(), good.begin() + 30);
  const std::string fifo = tvx_test::make_fifo("fifo.bmp");
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"8 bits per pixel", tvx_test::write_fixture("pal8.bmp", imageio::build_bmp(rgba.data(), 2, 2, 8))},
      {"missing", tvx_test::scratch_dir() + "/none.bmp"},
      {"not BM", tvx_test::write_fixture("notbm.bmp", not_bm)},
      {"core header", tvx_test::write_fixture("core.bmp", core)},
      {"pixels cut short", tvx_test::write_fixture("pixcut.bmp", pixels_cut)},
      {"headers cut short", tvx_test::write_fixture("hdrcut.bmp", headers_cut)},
      {"empty", tvx_test::write_fixture("empty.bmp", {})},
      {"a directory", tvx_test::scratch_dir()},
      {"a FIFO without a writer", fifo},
  };
  const size_t live = tvxp::internal::live_bitmaps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for every case so the binding and enable checks show what this load did.
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The slot's name before this load; a failing load must still leave a different, new name in
    // it.
    const uint32_t before = TEXTUREID2[6];
    // Each load has to return within the 5.0 limit; the FIFO case would otherwise wait for a
    // writer that never comes.
    EXPECT_TRUE(tvx_test::returns_without_a_writer(fifo, 5.0, [&] { TEXTURELOADID(c.path.c_str(), 6); }));
    EXPECT_NE(TEXTUREID2[6], 0u);
    EXPECT_NE(TEXTUREID2[6], before) << "a fresh name";
    EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(TEXTUREID2[6]));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Named, bound and enabled, with wrap set, but level 0 is empty.
    EXPECT_EQ(level_param(0, GL_TEXTURE_WIDTH), 0) << "no image";
    EXPECT_EQ(tex_param(GL_TEXTURE_WRAP_S), GL_REPEAT);
  }
  // Checked once after all cases: no failure path kept a bitmap alive.
  EXPECT_EQ(tvxp::internal::live_bitmaps(), live);
  EXPECT_TRUE(tvx_test::boxes().empty()) << "BMP loads report nothing";
  // The FIFO lives in the scratch directory and is removed explicitly.
  unlink(fifo.c_str());
}

TEST_F(Textures, GetBmpDepthReadsTheInfoHeader) {
  const std::vector<uint8_t> rgba = picture(1, 1);
  Bytes v4 = imageio::build_bmp(rgba.data(), 1, 1, 32);
  v4[14] = 108;  // a longer header is read as its first 40 bytes
  Bytes core = imageio::build_bmp(rgba.data(), 1, 1, 24);
  // Same core-header change as above; the depth reader gives 0 for it.
  core[14] = 12;
  EXPECT_EQ(GETBMPDEPTH(tvx_test::write_fixture("d24.bmp", imageio::build_bmp(rgba.data(), 1, 1, 24)).c_str()), 24);
  EXPECT_EQ(GETBMPDEPTH(tvx_test::write_fixture("d32.bmp", imageio::build_bmp(rgba.data(), 1, 1, 32)).c_str()), 32);
  EXPECT_EQ(GETBMPDEPTH(tvx_test::write_fixture("d8.bmp", imageio::build_bmp(rgba.data(), 1, 1, 8)).c_str()), 8);
  EXPECT_EQ(GETBMPDEPTH(tvx_test::write_fixture("dv4.bmp", v4).c_str()), 32);
  EXPECT_EQ(GETBMPDEPTH(tvx_test::write_fixture("dcore.bmp", core).c_str()), 0);
  // Four bytes: the signature and nothing else, too short for any header, so 0.
  EXPECT_EQ(GETBMPDEPTH(tvx_test::write_fixture("dshort.bmp", Bytes{'B', 'M', 0, 0}).c_str()), 0);
  EXPECT_EQ(GETBMPDEPTH((tvx_test::scratch_dir() + "/none.bmp").c_str()), 0);
  // A null path also gives 0 instead of a depth.
  EXPECT_EQ(GETBMPDEPTH(nullptr), 0);
}

TEST_F(Textures, SwapRgbExchangesBytesZeroAndTwoOfEachPixel) {
  uint8_t data[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Three 3-byte pixels are swapped; the tenth byte lies beyond them and must stay 10.
  SWAPRGB(data, 3);
  const uint8_t want[] = {3, 2, 1, 6, 5, 4, 9, 8, 7, 10};
  EXPECT_EQ(std::memcmp(data, want, sizeof data), 0);
}

TEST_F(Textures, ReloadingASlotGivesASecondNameAndKeepsTheFirst) {
  const std::vector<uint8_t> rgba = picture(2, 2);
  const std::string path = tvx_test::write_fixture("twice.bmp", imageio::build_bmp(rgba.data(), 2, 2, 24));
  TEXTURELOADID(path.c_str(), 8);
  const uint32_t first = TEXTUREID2[8];
  // Loading the same slot again generates another name and does not delete the first, which
  // glIsTexture still reports as a texture.
  TEXTURELOADID(path.c_str(), 8);
  EXPECT_NE(TEXTUREID2[8], first);
  EXPECT_TRUE(glIsTexture(first));
  EXPECT_TRUE(glIsTexture(TEXTUREID2[8]));

  const std::string tga = tvx_test::write_fixture("twice.tga", imageio::build_tga(rgba.data(), 2, 2, 32, false));
  TEXTURELOADTGAID(tga.c_str(), 8);
  const uint32_t tga_first = TEXTURETGA2[8].TEXID;
  TEXTURELOADTGAID(tga.c_str(), 8);
  EXPECT_NE(TEXTURETGA2[8].TEXID, tga_first);
  EXPECT_TRUE(glIsTexture(tga_first));
  // BMP and TGA slots are separate tables, so the same slot number 8 holds different names in
  // each.
  EXPECT_NE(TEXTURETGA2[8].TEXID, TEXTUREID2[8]) << "the tables are independent";
}

TEST_F(Textures, LastSlotsAreValidAndNumbersBeyondDoNothing) {
  const std::vector<uint8_t> rgba = picture(2, 2);
  const std::string bmp = tvx_test::write_fixture("last.bmp", imageio::build_bmp(rgba.data(), 2, 2, 24));
  const std::string tga = tvx_test::write_fixture("last.tga", imageio::build_tga(rgba.data(), 2, 2, 24, false));
  // 500 is the highest BMP slot and 200 the highest TGA slot the toolkit accepts.
  TEXTURELOADID(bmp.c_str(), 500);
  TEXTURELOADTGAID(tga.c_str(), 200);
  ASSERT_NE(TEXTUREID2[500], 0u);
  ASSERT_NE(TEXTURETGA2[200].TEXID, 0u);
  TEXTURESELECTID(500);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(TEXTUREID2[500]));
  TEXTURETGASELECTID(200);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(TEXTURETGA2[200].TEXID));

  // Texturing is turned off so that any of the following out-of-range calls that still did
  // something would turn it back on.
  glDisable(GL_TEXTURE_2D);
  // 501 and 201 are one past the last slots and -1 is negative; none of these loads or selects may
  // change the binding or the enable.
  TEXTURELOADID(bmp.c_str(), 501);
  TEXTURELOADID(bmp.c_str(), -1);
  TEXTURELOADTGAID(tga.c_str(), 201);
  TEXTURESELECTID(501);
  TEXTURETGASELECTID(-1);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(TEXTURETGA2[200].TEXID));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(Textures, SelectingANeverLoadedSlotBindsZero) {
  const std::vector<uint8_t> rgba = picture(2, 2);
  TEXTURELOADID(tvx_test::write_fixture("sel.bmp", imageio::build_bmp(rgba.data(), 2, 2, 24)).c_str(), 9);
  ASSERT_NE(geti(GL_TEXTURE_BINDING_2D), 0);
  // Slot 499 was never loaded, so it holds 0 and selecting it unbinds.
  TEXTURESELECTID(499);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), 0);
  TEXTURESELECTID(9);
  ASSERT_NE(geti(GL_TEXTURE_BINDING_2D), 0);
  // The same holds for a never-loaded TGA slot.
  TEXTURETGASELECTID(199);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), 0);
}

TEST_F(Textures, OnAndOffSwitchTexturing) {
  TEXTUREON();
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  TEXTUREOFF();
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(Textures, BmpLoadSetsTheUnpackState) {
  // Non-default unpack values that would skew or offset an upload if the load kept them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
  const std::vector<uint8_t> rgba = picture(3, 2);
  TEXTURELOADID(tvx_test::write_fixture("unpack.bmp", imageio::build_bmp(rgba.data(), 3, 2, 24)).c_str(), 10);
  // After a BMP load the unpack state is at its defaults, not what it was before.
  EXPECT_EQ(geti(GL_UNPACK_ALIGNMENT), 4);
  EXPECT_EQ(geti(GL_UNPACK_ROW_LENGTH), 0);
  EXPECT_EQ(geti(GL_UNPACK_SKIP_ROWS), 0);
  EXPECT_EQ(geti(GL_UNPACK_SKIP_PIXELS), 0);
  // The pixels are right too, so the load set this state before uploading.
  EXPECT_EQ(read_back(GL_RGB, 3), bottom_up(rgba, 3, 2, 3)) << "uploaded under the new state";
}

struct RefusedTgaCase {
  const char* name;
  Bytes file;
  const char* message;
  const char* caption;
};

std::vector<RefusedTgaCase> refused_tga_cases() {
  const std::vector<uint8_t> rgba = picture(2, 2);
  const Bytes good = imageio::build_tga(rgba.data(), 2, 2, 24, false);
  Bytes grey = good;
  // Offset 2 is the image type; 3 is a grey-scale image.
  grey[2] = 3;
  Bytes deep16 = good;
  // Offset 16 is the depth in bits.
  deep16[16] = 16;
  return {
      {"grey-scale", grey, "TGA file be type 2 or type 10", "Invalid Image"},
      {"16 bits", deep16, "Invalid texture information", "ERROR"},
      {"pixels cut short", Bytes(good.begin(), good.end() - 1), "Could not read image data", "ERROR"},
      {"header cut short", Bytes(good.begin(), good.begin() + 11), "Could not read file header", "ERROR"},
  };
}

class RefusedTga : public Textures, public ::testing::WithParamInterface<RefusedTgaCase> {
 protected:
  void TearDown() override {
    // Slot 11 is given a fake name by the test and would carry it into later tests without this
    // reset.
    TEXTURETGA2[11] = TGATEXTURE{};
    Textures::TearDown();
  }
};

TEST_P(RefusedTga, ShowsTheReadersMessageAndChangesNoGlState) {
  const RefusedTgaCase& c = GetParam();
  const std::string path = tvx_test::write_fixture(tvx_test::case_name(c.name) + ".tga", c.file);
  GLuint other = 0;
  // A foreign texture bound, texturing off and alignment 4: a refused file must leave each of
  // these as found.
  glGenTextures(1, &other);
  glBindTexture(GL_TEXTURE_2D, other);
  glDisable(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // A marker name; it must survive the refusal, showing no name was generated or stored.
  TEXTURETGA2[11].TEXID = 4242;
  TEXTURELOADTGAID(path.c_str(), 11);
  ASSERT_EQ(tvx_test::boxes().size(), 1u);
  EXPECT_EQ(tvx_test::boxes()[0].text, c.message);
  EXPECT_EQ(tvx_test::boxes()[0].caption, c.caption);
  EXPECT_EQ(TEXTURETGA2[11].TEXID, 4242u);
  EXPECT_EQ(TEXTURETGA2[11].IMAGEDATA, nullptr);
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(other));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(geti(GL_UNPACK_ALIGNMENT), 4);
}

INSTANTIATE_TEST_SUITE_P(Textures, RefusedTga, ::testing::ValuesIn(refused_tga_cases()),
                         [](const ::testing::TestParamInfo<RefusedTgaCase>& i) {
                           // The case's description turned into a valid test name.
                           return tvx_test::case_name(i.param.name);
                         });

// A directory or a FIFO named like the texture is as good as no file: nothing
// shown, nothing changed, and no wait for a writer of the FIFO.
TEST_F(Textures, MissingTgaShowsNothingAndChangesNothing) {
  const std::string fifo = tvx_test::make_fifo("fifo.tga");
  const std::string dir = tvx_test::scratch_dir() + "/dir.tga";
  // A directory named like a texture file, so the lookup finds something that is not a regular
  // file.
  mkdir(dir.c_str(), 0700);
  for (const std::string& path : {tvx_test::scratch_dir() + "/none.tga", dir, fifo}) {
    SCOPED_TRACE(path);
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glDisable(GL_TEXTURE_2D);
    tvx_test::boxes().clear();
    // Each field holds a distinct marker, so a write to any of them by the failed load shows.
    TEXTURETGA2[12] = TGATEXTURE{nullptr, 1, 2, 3, 4, 5};
    EXPECT_TRUE(tvx_test::returns_without_a_writer(fifo, 5.0, [&] { TEXTURELOADTGAID(path.c_str(), 12); }));
    const TGATEXTURE& slot = TEXTURETGA2[12];
    EXPECT_EQ(slot.IMAGEDATA, nullptr);
    EXPECT_EQ(slot.BPP, 1u);
    EXPECT_EQ(slot.WIDTH, 2u);
    EXPECT_EQ(slot.HEIGHT, 3u);
    EXPECT_EQ(slot.TEXID, 4u);
    EXPECT_EQ(slot.TYP, 5u);
    EXPECT_TRUE(tvx_test::boxes().empty());
    EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(other));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
  // Clears the markers so later tests see an empty slot.
  TEXTURETGA2[12] = TGATEXTURE{};
  unlink(fifo.c_str());
  rmdir(dir.c_str());
}

struct TgaCase {
  const char* name;
  int width, height, bits;
  bool rle;
  // The unpack alignment the test sets before loading; the TGA load must leave it at this value.
  GLint alignment_before;
};

// Lets gtest show a case by its name in failure messages.
void PrintTo(const TgaCase& c, std::ostream* os) { *os << c.name; }

class TgaUpload : public Textures, public ::testing::WithParamInterface<TgaCase> {};

TEST_P(TgaUpload, GoesUpUnskewedAndLeavesTheUnpackState) {
  const TgaCase c = GetParam();
  const std::vector<uint8_t> rgba = picture(c.width, c.height);
  const std::string path =
      tvx_test::write_fixture(std::string(c.name) + ".tga", imageio::build_tga(rgba.data(), c.width, c.height, c.bits, c.rle));
  // The prior alignment is either 4 or 8; a load that uploaded under it with odd-width rows would
  // skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment_before);
  TEXTURELOADTGAID(path.c_str(), 13);
  const TGATEXTURE& slot = TEXTURETGA2[13];
  ASSERT_NE(slot.TEXID, 0u);
  EXPECT_TRUE(tvx_test::boxes().empty());
  // The slot's pixel pointer is null again after a successful load.
  EXPECT_EQ(slot.IMAGEDATA, nullptr) << "the pixels are released after the upload";
  EXPECT_EQ(slot.WIDTH, static_cast<uint32_t>(c.width));
  EXPECT_EQ(slot.HEIGHT, static_cast<uint32_t>(c.height));
  EXPECT_EQ(slot.BPP, static_cast<uint32_t>(c.bits));
  // TYP is GL_RGB for 24-bit files and GL_RGBA for 32-bit ones.
  EXPECT_EQ(slot.TYP, static_cast<uint32_t>(c.bits == 24 ? GL_RGB : GL_RGBA));
  EXPECT_EQ(geti(GL_TEXTURE_BINDING_2D), static_cast<GLint>(slot.TEXID));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  // Unlike the BMP load, the TGA load restores the alignment it found.
  EXPECT_EQ(geti(GL_UNPACK_ALIGNMENT), c.alignment_before);
  EXPECT_EQ(level_param(0, GL_TEXTURE_WIDTH), c.width);
  EXPECT_EQ(level_param(0, GL_TEXTURE_HEIGHT), c.height);
  const int n = c.bits / 8;
  // The writer stores the bottom row first; rows go up in file order.
  EXPECT_EQ(read_back(n == 3 ? GL_RGB : GL_RGBA, n), bottom_up(rgba, c.width, c.height, n));
}

// Widths 5 and 3 at 24 bits give rows of 15 and 9 bytes, not multiples of 4 or 8; widths 2 and 4
// give 6 and 12, and 32-bit rows are always multiples of 4.
INSTANTIATE_TEST_SUITE_P(
    Widths, TgaUpload,
    ::testing::Values(TgaCase{"odd24", 5, 3, 24, false, 4}, TgaCase{"odd24rle", 3, 2, 24, true, 4},
                      TgaCase{"two24", 2, 2, 24, false, 4}, TgaCase{"four24", 4, 2, 24, false, 4},
                      TgaCase{"odd32", 3, 3, 32, false, 4}, TgaCase{"rle32", 5, 2, 32, true, 4},
                      TgaCase{"odd24under8", 5, 2, 24, false, 8}, TgaCase{"odd32under8", 3, 2, 32, true, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Textures, FiltersAndWrapAreSetAndMipmapsOnlyWithAMipmapFilter) {
  const std::vector<uint8_t> rgba = picture(8, 4);
  const std::string bmp24 = tvx_test::write_fixture("mip24.bmp", imageio::build_bmp(rgba.data(), 8, 4, 24));
  const std::string bmp32 = tvx_test::write_fixture("mip32.bmp", imageio::build_bmp(rgba.data(), 8, 4, 32));
  const std::string tga24 = tvx_test::write_fixture("mip24.tga", imageio::build_tga(rgba.data(), 8, 4, 24, false));
  const std::string tga24odd = tvx_test::write_fixture("mip24odd.tga", imageio::build_tga(rgba.data(), 5, 3, 24, false));
  // Parallel to is_tga: the two BMP files first, then the TGA files, one with an odd width.
  const std::string* paths[] = {&bmp24, &bmp32, &tga24, &tga24odd};
  const bool is_tga[] = {false, false, true, true};
  struct Setting {
    GLint min, mag;
    bool mipmaps;
  } settings[] = {
      {GL_LINEAR, GL_LINEAR, false},
      {GL_NEAREST, GL_NEAREST, false},
      {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, true},
      {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, true},
      {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, true},
      {GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, true},
  };
  for (const Setting& s : settings) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(*paths[i] + " min filter " + std::to_string(s.min));
      // The globals are set before each load, since the load applies them to the new texture.
      GL_MIN_FILTER = s.min;
      GL_MAG_FILTER = s.mag;
      // Reset each time because a mipmap build might change it; the check below requires 4 after
      // every load.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      if (is_tga[i])
        TEXTURELOADTGAID(paths[i]->c_str(), 14);
      else
        TEXTURELOADID(paths[i]->c_str(), 14);
      EXPECT_EQ(tex_param(GL_TEXTURE_MIN_FILTER), s.min);
      EXPECT_EQ(tex_param(GL_TEXTURE_MAG_FILTER), s.mag);
      EXPECT_EQ(tex_param(GL_TEXTURE_WRAP_S), GL_REPEAT);
      EXPECT_EQ(tex_param(GL_TEXTURE_WRAP_T), GL_REPEAT);
      EXPECT_EQ(geti(GL_UNPACK_ALIGNMENT), 4);
      const int base_w = level_param(0, GL_TEXTURE_WIDTH);
      EXPECT_GT(base_w, 0);
      if (s.mipmaps) {
        // Level 1 is half the base width, rounded down: 8 gives 4 and 5 gives 2.
        EXPECT_EQ(level_param(1, GL_TEXTURE_WIDTH), base_w / 2);
        const int max_level = tex_param(GL_TEXTURE_MAX_LEVEL);
        int last = 0;
        while (last < max_level && level_param(last + 1, GL_TEXTURE_WIDTH) > 0) ++last;
        EXPECT_EQ(level_param(last, GL_TEXTURE_WIDTH), 1) << "the chain runs down to 1 pixel";
      } else {
        // Without a mipmap filter only level 0 has an image.
        EXPECT_EQ(level_param(1, GL_TEXTURE_WIDTH), 0) << "no mipmaps";
      }
    }
  }
  // The mipmap build of a 24-bit BMP reads its padded rows right: level 0,
  // re-specified by the build, still holds the picture.
  GL_MIN_FILTER = GL_LINEAR_MIPMAP_LINEAR;
  // The mipmap build respecifies level 0 from the bitmap's memory, so a wrong row stride there
  // would show in the read-back.
  TEXTURELOADID(bmp24.c_str(), 14);
  EXPECT_EQ(read_back(GL_RGB, 3), bottom_up(rgba, 8, 4, 3));
  TEXTURELOADTGAID(tga24.c_str(), 14);
  EXPECT_EQ(read_back(GL_RGB, 3), bottom_up(rgba, 8, 4, 3));
}

}  // namespace
