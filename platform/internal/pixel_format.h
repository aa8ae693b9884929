// Pixel formats as the layer sees them: what it knows of each framebuffer
// configuration, the ranking that choose_pixel_format applies
// (pixel_format.cpp).
// Needs no display for the ranking.
#pragma once

#include <cstddef>

#include <tvxp/gl.h>

namespace tvxp::internal {

// What the layer knows of one available framebuffer configuration.
struct PixelFormatInfo {
  bool rgba;
  bool window;
  bool double_buffer;
  bool stereo;
  int red, green, blue, alpha;
  int depth, stencil;
  int accum_red, accum_green, accum_blue, accum_alpha;
  int aux_buffers;
  int samples;
  int visual_depth;  // depth of the X visual behind it (0 for none)
};

// Index (0-based) of the format closest to the request among `count`
// candidates, or -1 when none can serve: only RGBA, window drawing and (when
// asked for) double buffering are hard requirements, and no visual deeper than
// `screen_depth` is taken. A colour depth of 32 asks for 8 bits each of red,
// green and blue.
int rank_pixel_formats(const PIXELFORMATDESCRIPTOR& want, const PixelFormatInfo* formats, size_t count,
                       int screen_depth);

}  // namespace tvxp::internal
