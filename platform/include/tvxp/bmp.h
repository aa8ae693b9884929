// Windows BMP files decoded into a device-independent image in the file's own
// depth. Needs no display.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvxp {

// Largest image (in pixels) the readers accept; larger images are refused
// before anything is allocated for them.
inline constexpr uint64_t MAX_IMAGE_PIXELS = 16384ull * 16384ull;

// Pixels that the run-length data of an RLE8 or RLE4 image may leave unwritten
// (skipped by a delta, by an early end of a row or by the end of the image):
// 2,097,152, the area of a 2048 x 1024 image. Two bytes of such data can skip
// a whole image, so without a bound a tiny file could make the decoder
// allocate up to the image limit. A file that skips more is refused as
// unreadable before its pixels are allocated. A skipped pixel costs at most 4
// bytes of pixel memory (a row one pixel wide is padded to 4 bytes) and the
// written ones at most 128 bytes per byte of the file, so n bytes of
// run-length data never make an image above 8 MiB + 128 n bytes: under 64 MiB
// for any file below 448 KiB. Images that write every pixel are not limited.
inline constexpr uint64_t MAX_RLE_SKIPPED_PIXELS = 2048ull * 1024ull;

struct DibImage {
  int32_t width;          // > 0
  int32_t height;         // > 0, whatever the file's row order
  bool top_down;          // the file stores its top row first
  uint16_t bits;          // bits per pixel as held in `pixels`: 1, 4, 8, 16, 24 or 32
  uint32_t stride;        // bytes per row, a multiple of 4
  uint8_t* pixels;        // stride * height bytes, rows in the file's order
  uint32_t colors[256];   // colour table, each 0x00RRGGBB
  uint32_t color_count;   // entries used in `colors` (0 for images above 8 bits)
  uint32_t masks[4];      // red, green, blue, alpha masks of 16- and 32-bit pixels
};

// Reads and decodes a file. On failure returns false, leaves *out empty, and
// points *why (when given) at a short English reason.
bool read_bmp_file(const char* path, DibImage* out, const char** why);
void free_dib(DibImage* image);

}  // namespace tvxp
