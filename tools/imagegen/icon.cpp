#include "icon.h"

#include <cmath>

#include "image_writer.h"
#include "png.h"
#include "synth.h"

namespace imagegen {

namespace {

// Everything is laid out in units of the icon's side, (0, 0) at the top left.
constexpr float CORNER = 0.19f;     // radius of the tile's rounded corners
constexpr float HORIZON = 0.56f;    // where the floor meets the sky
constexpr float BALL_X = 0.5f, BALL_Y = 0.36f, BALL_R = 0.17f;
constexpr float HIT_Y = 0.80f;      // where the ray meets the floor
constexpr int SAMPLES = 4;          // per pixel and axis

struct Rgba {
  Rgb c;
  float a;
};

Rgba over(Rgba top, Rgba below) {
  const float a = top.a + below.a * (1.0f - top.a);
  if (a <= 0.0f) return {{0, 0, 0}, 0.0f};
  const float k = below.a * (1.0f - top.a);
  return {{(top.c.r * top.a + below.c.r * k) / a, (top.c.g * top.a + below.c.g * k) / a,
           (top.c.b * top.a + below.c.b * k) / a},
          a};
}

bool inside_tile(float x, float y) {
  const float dx = std::fmax(std::fmax(CORNER - x, x - (1.0f - CORNER)), 0.0f);
  const float dy = std::fmax(std::fmax(CORNER - y, y - (1.0f - CORNER)), 0.0f);
  return x >= 0.0f && x < 1.0f && y >= 0.0f && y < 1.0f && dx * dx + dy * dy <= CORNER * CORNER;
}

// The floor in perspective: bricks in running bond, laid along the view.
Rgb floor_colour(float x, float y) {
  const float depth = 0.22f / (y - HORIZON);  // 1 at the bottom edge, growing towards the horizon
  const float u = (x - 0.5f) * depth * 3.2f;
  const float v = depth * 3.0f;
  const float course = std::floor(v);
  const float along = u + (std::fmod(course, 2.0f) != 0.0f ? 0.5f : 0.0f);
  const float fu = along - std::floor(along), fv = v - course;
  const float joint = 0.06f;
  const bool mortar = fu < joint || fv < joint * 2.0f;
  const uint32_t id = uint32_t(int(std::floor(along)) * 7 + int(course) * 131 + 4096);
  Rgb brick{0.66f + 0.12f * hash01(id, 1, 0x1C0Bu), 0.22f + 0.06f * hash01(id, 2, 0x1C0Bu), 0.14f};
  Rgb c = mortar ? Rgb{0.62f, 0.58f, 0.52f} : brick;
  // Farther is darker and hazier, as under the demo's fog-less distance.
  const float fade = clamp01((depth - 1.0f) / 5.0f);
  return mix(c, Rgb{0.16f, 0.18f, 0.28f}, 0.75f * fade);
}

Rgb sky_colour(float y) { return mix(Rgb{0.10f, 0.13f, 0.30f}, Rgb{0.36f, 0.42f, 0.62f}, clamp01(y / HORIZON)); }

// One sample of the picture, before the tile's mask.
Rgba sample(float x, float y, float pixel) {
  Rgba p{y < HORIZON ? sky_colour(y) : floor_colour(x, y), 1.0f};

  // The ball's shadow on the floor, straight below it.
  const float sx = (x - BALL_X) / (BALL_R * 1.1f), sy = (y - HIT_Y) / (BALL_R * 0.32f);
  if (sx * sx + sy * sy < 1.0f) p = over({{0, 0, 0}, 0.45f * (1.0f - (sx * sx + sy * sy))}, p);

  // The ray, from the ball's centre down to the floor, never thinner than a pixel.
  const float half = std::fmax(0.018f, pixel * 0.6f);
  if (std::fabs(x - BALL_X) < half && y > BALL_Y && y < HIT_Y) p = {{1.0f, 0.25f, 0.15f}, 1.0f};
  // Its crossing with the floor.
  const float hx = (x - BALL_X) / 0.055f, hy = (y - HIT_Y) / 0.022f;
  if (hx * hx + hy * hy < 1.0f) p = {{1.0f, 0.85f, 0.25f}, 1.0f};

  // The ball, lit from the upper left.
  const float bx = (x - BALL_X) / BALL_R, by = (y - BALL_Y) / BALL_R;
  const float r2 = bx * bx + by * by;
  if (r2 < 1.0f) {
    const float bz = std::sqrt(1.0f - r2);
    const float lx = -0.5f, ly = -0.6f, lz = 0.62f;  // nearly unit
    const float lambert = std::fmax(0.0f, bx * lx + by * ly + bz * lz);
    // Mirror direction's z against the viewer, for a small highlight.
    const float rz = 2.0f * (bx * lx + by * ly + bz * lz) * bz - lz;
    const float r8 = rz * rz * rz * rz * rz * rz * rz * rz;
    const float spec = rz > 0.0f ? r8 * r8 * r8 : 0.0f;
    const Rgb base{0.95f, 0.80f, 0.30f};
    p = {{base.r * (0.25f + 0.8f * lambert) + spec, base.g * (0.25f + 0.8f * lambert) + spec,
          base.b * (0.25f + 0.8f * lambert) + spec},
         1.0f};
  }
  return p;
}

}  // namespace

Picture make_icon(int size) {
  if (size < ICON_MIN_SIZE || size > ICON_MAX_SIZE) return {0, 0, {}};
  Picture icon{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
  const float pixel = 1.0f / float(size);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      // Averaged premultiplied, so the tile's edge blends into transparency.
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < SAMPLES; ++sy)
        for (int sx = 0; sx < SAMPLES; ++sx) {
          const float x = (float(px) + (float(sx) + 0.5f) / SAMPLES) * pixel;
          const float y = (float(py) + (float(sy) + 0.5f) / SAMPLES) * pixel;
          if (!inside_tile(x, y)) continue;
          const Rgba s = sample(x, y, pixel);
          r += s.c.r * s.a;
          g += s.c.g * s.a;
          b += s.c.b * s.a;
          a += s.a;
        }
      uint8_t* out = &icon.rgba[(size_t(py) * size + px) * 4];
      const float n = float(SAMPLES * SAMPLES);
      out[0] = a > 0 ? to_byte(r / a) : 0;
      out[1] = a > 0 ? to_byte(g / a) : 0;
      out[2] = a > 0 ? to_byte(b / a) : 0;
      out[3] = to_byte(a / n);
    }
  return icon;
}

bool write_icon(const std::string& path, int size) {
  const Picture icon = make_icon(size);
  if (icon.rgba.empty()) return false;
  return imageio::write_file(path, build_png(icon.rgba.data(), icon.width, icon.height));
}

}  // namespace imagegen
