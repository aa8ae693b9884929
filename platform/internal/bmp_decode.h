// The BMP reader's entry points below read_bmp_file: whole files held in
// memory, and the bare device-independent bitmaps that cursor and icon files
// hold. Defined in bmp_decode.cpp. Needs no display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tvxp/bmp.h>

namespace tvxp::internal {

// Decodes a whole file held in memory. On failure returns false, leaves *out
// empty, and points *why (when given) at a short English reason.
bool decode_bmp(const uint8_t* data, size_t size, DibImage* out, const char** why);

// The image of one directory entry: an info header whose height counts the
// colour image and the 1-bit mask stored above it, the colour table, the
// colour pixels (bottom-up), then the mask. On success *out holds the colour
// image at half the stored height and *mask_offset the offset of the mask
// from `data`.
bool decode_icon_dib(const uint8_t* data, size_t size, DibImage* out, size_t* mask_offset, const char** why);

}  // namespace tvxp::internal
