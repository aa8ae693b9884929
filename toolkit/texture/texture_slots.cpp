// Texture slots and BMP textures.
#include <tarvex/texture.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include <tarvex/tga.h>
#include <tvxp/bitmap.h>
#include <tvxp/file.h>
#include <tvxp/gdi.h>
#include <tvxp/little_endian.h>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace Tarvex {

static_assert(std::is_same_v<GLuint, uint32_t>, "slots hand their names straight to glGenTextures");

uint32_t TEXTUREID2[501];
TGATEXTURE TEXTURETGA2[201];
int32_t GL_MIN_FILTER = GL_LINEAR;
int32_t GL_MAG_FILTER = GL_LINEAR;

namespace {

constexpr int32_t BMP_SLOTS = 501;
constexpr int32_t TGA_SLOTS = 201;

#pragma pack(push, 1)
struct TBITMAPFILEHEADER {
  uint16_t bfType;
  uint32_t bfSize;
  uint16_t bfReserved1;
  uint16_t bfReserved2;
  uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(TBITMAPFILEHEADER) == 14);
// The info header is the platform's record of the same 40 bytes.
using TBITMAPINFOHEADER = tvxp::BITMAPINFOHEADER;

bool mipmap_filter(int32_t filter) {
  return filter == GL_NEAREST_MIPMAP_NEAREST || filter == GL_LINEAR_MIPMAP_NEAREST ||
         filter == GL_NEAREST_MIPMAP_LINEAR || filter == GL_LINEAR_MIPMAP_LINEAR;
}

// Only a regular file counts: a directory or FIFO named like a texture is a
// missing texture, and a FIFO opened for reading would wait for a writer.
bool file_exists(const char* name) { return tvxp::is_regular_file(name); }

// GETBMPDEPTH of the first SIZE bytes of a file. Bytes too short for both
// headers (or none, from a file that cannot be read at all) are taken as a
// file of unknown depth: its slot gets a name without an image, as any other
// file the loader cannot use, and nothing is reported.
int32_t BMPDEPTH(const uint8_t* BYTES, size_t SIZE) {
  TBITMAPFILEHEADER FHEADER;
  TBITMAPINFOHEADER IHEADER;
  if (SIZE < sizeof FHEADER + sizeof IHEADER) return 0;
  std::memcpy(&FHEADER, BYTES, sizeof FHEADER);
  std::memcpy(&IHEADER, BYTES + sizeof FHEADER, sizeof IHEADER);
  if (tvxp::le16(&FHEADER.bfType) != 0x4D42 || tvxp::le32(&IHEADER.biSize) == 12) return 0;
  return tvxp::le16(&IHEADER.biBitCount);
}

}  // namespace

int32_t GETBMPDEPTH(const char* BMPFILE) {
  FILE* F = tvxp::open_regular_file(BMPFILE);
  if (!F) return 0;
  uint8_t HEADERS[sizeof(TBITMAPFILEHEADER) + sizeof(TBITMAPINFOHEADER)];
  const size_t GOT = std::fread(HEADERS, 1, sizeof HEADERS, F);
  std::fclose(F);
  return BMPDEPTH(HEADERS, GOT);
}

void SWAPRGB(uint8_t* DATA, int32_t SIZE) {
  for (int32_t I = 0; I < SIZE; ++I) {
    uint8_t* P = DATA + 3 * static_cast<size_t>(I);
    const uint8_t T = P[0];
    P[0] = P[2];
    P[2] = T;
  }
}

void ADDMIPMAPSTEXTURE(int32_t FORMAT, int32_t WIDTH, int32_t HEIGHT, const void* BITS) {
  if (FORMAT == 24)
    gluBuild2DMipmaps(GL_TEXTURE_2D, 3, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, BITS);
  else if (FORMAT == 32)
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, WIDTH, HEIGHT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, BITS);
}

void TEXTURELOADID(const char* BMPFILE, int32_t NUM) {
  // A slot outside the table would be written past its end.
  if (NUM < 0 || NUM >= BMP_SLOTS) return;
  // The file is read once: its header gives the depth and the same bytes the
  // bitmap. A missing or unreadable file leaves no bytes, so neither a depth
  // nor a bitmap.
  std::vector<uint8_t> BYTES;
  tvxp::read_regular_file(BMPFILE, &BYTES);
  const int32_t FORMAT = BMPDEPTH(BYTES.data(), BYTES.size());

  // The pixels are swapped and uploaded in the bitmap's own memory. The
  // bitmap must have the depth the header promised: otherwise (the loader
  // failed) no pixel is touched.
  tvxp::HBITMAP BMP = tvxp::load_image_from_memory(BYTES.data(), BYTES.size(), tvxp::IMAGE_BITMAP, 0, 0,
                                                   tvxp::LR_LOADTRANSPARENT | tvxp::LR_CREATEDIBSECTION);
  // The bitmap holds its own pixels: the file's bytes are not kept through
  // the upload.
  BYTES = std::vector<uint8_t>();
  tvxp::BITMAP SBITMAP{};
  const bool HAVEBITS = BMP && tvxp::get_object(BMP, sizeof SBITMAP, &SBITMAP) != 0 && SBITMAP.bmBits &&
                        (FORMAT == 24 || FORMAT == 32) && SBITMAP.bmBitsPixel == FORMAT;

  if (HAVEBITS && FORMAT == 24) {
    // Row by row, so that the padding at the end of each row stays as it is.
    uint8_t* ROW = static_cast<uint8_t*>(SBITMAP.bmBits);
    for (int32_t Y = 0; Y < SBITMAP.bmHeight; ++Y, ROW += SBITMAP.bmWidthBytes) SWAPRGB(ROW, SBITMAP.bmWidth);
  }

  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &TEXTUREID2[NUM]);
  glBindTexture(GL_TEXTURE_2D, TEXTUREID2[NUM]);
  // Bitmap rows are padded to 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_MIN_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_MAG_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

  if (HAVEBITS) {
    if (FORMAT == 24)
      glTexImage2D(GL_TEXTURE_2D, 0, 3, SBITMAP.bmWidth, SBITMAP.bmHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                   SBITMAP.bmBits);
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SBITMAP.bmWidth, SBITMAP.bmHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                   SBITMAP.bmBits);
    if (mipmap_filter(GL_MIN_FILTER)) ADDMIPMAPSTEXTURE(FORMAT, SBITMAP.bmWidth, SBITMAP.bmHeight, SBITMAP.bmBits);
  }

  // The texture holds its own copy now and the bitmap is never read again.
  if (BMP) tvxp::delete_object(BMP);
}

void TEXTURELOADTGAID(const char* TGAFILE, int32_t NUM) {
  if (NUM < 0 || NUM >= TGA_SLOTS) return;
  if (!file_exists(TGAFILE)) return;
  TGATEXTURE& SLOT = TEXTURETGA2[NUM];
  if (!LOADTGA(SLOT, TGAFILE)) return;

  glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &SLOT.TEXID);
  glBindTexture(GL_TEXTURE_2D, SLOT.TEXID);

  // TGA rows carry no padding. Rows that the alignment in force does not
  // divide (24-bit images of most widths under the usual 4) would be read
  // skewed, so for those alone the alignment drops to 1 for the upload and
  // the mipmap build and is put back afterwards.
  GLint ALIGNMENT = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &ALIGNMENT);
  const uint64_t ROWBYTES = uint64_t{SLOT.WIDTH} * (SLOT.BPP / 8);
  const bool REALIGN = ALIGNMENT > 1 && ROWBYTES % static_cast<uint64_t>(ALIGNMENT) != 0;
  if (REALIGN) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  const GLint COMPONENTS = static_cast<GLint>(SLOT.BPP / 8);
  const GLsizei W = static_cast<GLsizei>(SLOT.WIDTH), H = static_cast<GLsizei>(SLOT.HEIGHT);
  const GLenum TYP = static_cast<GLenum>(SLOT.TYP);
  glTexImage2D(GL_TEXTURE_2D, 0, COMPONENTS, W, H, 0, TYP, GL_UNSIGNED_BYTE, SLOT.IMAGEDATA);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_MIN_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_MAG_FILTER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (mipmap_filter(GL_MIN_FILTER))
    gluBuild2DMipmaps(GL_TEXTURE_2D, COMPONENTS, W, H, TYP, GL_UNSIGNED_BYTE, SLOT.IMAGEDATA);

  if (REALIGN) glPixelStorei(GL_UNPACK_ALIGNMENT, ALIGNMENT);

  // The reader's block comes from malloc; the texture now holds the only copy.
  std::free(SLOT.IMAGEDATA);
  SLOT.IMAGEDATA = nullptr;
}

void TEXTURESELECTID(int32_t NUM) {
  if (NUM < 0 || NUM >= BMP_SLOTS) return;
  glBindTexture(GL_TEXTURE_2D, TEXTUREID2[NUM]);
}

void TEXTURETGASELECTID(int32_t NUM) {
  if (NUM < 0 || NUM >= TGA_SLOTS) return;
  glBindTexture(GL_TEXTURE_2D, TEXTURETGA2[NUM].TEXID);
}

void TEXTUREON() { glEnable(GL_TEXTURE_2D); }

void TEXTUREOFF() { glDisable(GL_TEXTURE_2D); }

}  // namespace Tarvex
