/// @file
/// @brief BMP files as images with a palette, and the region of an image's
/// pixels that are not of a transparent colour, as a window shape wants it.
///
/// None of these procedures makes a GL call or reports a failure other than
/// by its result.
#pragma once

#include <cstdint>

#include <tvxp/gdi.h>
#include <tvxp/types.h>

namespace Tarvex {

using tvxp::HBITMAP;
using tvxp::HPALETTE;
using tvxp::HRGN;

/// Loads a BMP file at its own size and depth, with a palette for it: the
/// halftone palette for images above 8 bits per pixel, else 256 entries from
/// the image's colour table (black beyond its end). Returns the image, or 0
/// when the file cannot be loaded (PAL is then untouched); otherwise the
/// caller owns image and palette (`tvxp::delete_object` each).
HBITMAP LOADBMPFROMFILE(const char* FILENAME, HPALETTE& PAL);

/// The region of every pixel of the image file BMPNAME whose colour lies
/// outside the transparent window: per channel from TRANSCOLOR's component
/// (red in bits 0..7, green 8..15, blue 16..23) up to TOLERANCE above it
/// (0 is an exact match). Built from one-pixel-high rectangles, one per run of
/// opaque pixels. Origin at the image's top-left, y downwards. Returns 0 when
/// the image cannot be loaded or the working surfaces cannot be made; an empty
/// region when every pixel is transparent. The caller owns the region (hand it
/// to `tvxp::set_window_rgn` or delete it).
HRGN BITMAPTOREGION(const char* BMPNAME, uint32_t TRANSCOLOR, uint8_t TOLERANCE);

/// BITMAPTOREGION for an image already loaded by LOADBMPFROMFILE, with its
/// palette (0 for none): the same region, without reading the file again.
/// The image and palette stay the caller's; 0 when HBMP is no image or the
/// working surfaces cannot be made.
HRGN IMAGETOREGION(HBITMAP HBMP, HPALETTE HPAL, uint32_t TRANSCOLOR, uint8_t TOLERANCE);

/// Releases an image surface (a memory surface holding an image loaded by
/// LOADBMPFROMFILE and its palette) together with that image and palette,
/// as an image button does with its three surfaces. Nothing happens for 0.
void RELEASEIMAGESURFACE(tvxp::HDC SURFACE);

}  // namespace Tarvex
