// Anti-aliased text with FreeType, in the font fontconfig picks for
// "sans-serif". One FreeType library and one face per pixel size, with their
// rendered glyphs, live until the program ends.
#include "text_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tvxp::internal::text {

struct Glyph {
  std::vector<uint8_t> coverage;  // rows of `w` values
  int w = 0, h = 0;
  int left = 0, top = 0;  // from the pen on the baseline to the bitmap's top-left
  long advance = 0;       // 26.6
};

struct Face {
  FT_Face ft = nullptr;
  Metrics m;
  std::unordered_map<FT_UInt, Glyph> glyphs;
};

namespace {

struct Fonts {
  std::mutex lock;
  bool looked = false;
  std::string why;  // why there is no font, once looked
  FT_Library library = nullptr;
  std::string file;
  int index = 0;
  std::map<int, std::unique_ptr<Face>> faces;  // by pixel size
  std::map<int, std::string> refused;          // why, by pixel size
};

Fonts& fonts() {
  static Fonts f;
  return f;
}

// The file fontconfig matches to "sans-serif"; false with the reason.
bool find_sans(std::string* file, int* index, std::string* why) {
  if (!FcInit()) return *why = "fontconfig could not load its configuration", false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) return *why = "fontconfig could not parse a font name", false;
  // A bitmap font has fixed sizes; prefer one FreeType can scale.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* path = nullptr;
  bool found = match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (found) {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  } else {
    *why = "fontconfig knows no sans-serif font";
  }
  if (match) FcPatternDestroy(match);
  return found;
}

Face* open_face(Fonts& f, int pixel_size, std::string* why) {
  auto face = std::make_unique<Face>();
  if (FT_New_Face(f.library, f.file.c_str(), f.index, &face->ft) != 0) {
    *why = "FreeType cannot open " + f.file;
    return nullptr;
  }
  if (FT_Set_Pixel_Sizes(face->ft, 0, static_cast<FT_UInt>(pixel_size)) != 0) {
    *why = "FreeType cannot size " + f.file + " to " + std::to_string(pixel_size) + " pixels";
    FT_Done_Face(face->ft);
    return nullptr;
  }
  const FT_Size_Metrics& sm = face->ft->size->metrics;
  face->m.ascent = static_cast<int>((sm.ascender + 63) >> 6);
  face->m.descent = static_cast<int>((-sm.descender + 63) >> 6);
  face->m.line_height = std::max(static_cast<int>((sm.height + 63) >> 6), face->m.ascent + face->m.descent);
  return (f.faces[pixel_size] = std::move(face)).get();
}

const Glyph& glyph(Face& face, FT_UInt index) {
  auto it = face.glyphs.find(index);
  if (it != face.glyphs.end()) return it->second;
  Glyph& g = face.glyphs[index];
  // Light hinting keeps the shapes and snaps only the heights, which reads
  // best at the small sizes of boxes and bars.
  if (FT_Load_Glyph(face.ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return g;
  FT_GlyphSlot slot = face.ft->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.advance = slot->advance.x;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  bool gray = bm.pixel_mode == FT_PIXEL_MODE_GRAY, mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
  if ((!gray && !mono) || bm.pitch <= 0 || !bm.buffer) return g;
  g.w = static_cast<int>(bm.width);
  g.h = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
  for (int y = 0; y < g.h; ++y) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.w; ++x) {
      uint8_t v = gray ? row[x] : ((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
      g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.w) + static_cast<size_t>(x)] = v;
    }
  }
  return g;
}

// The next code point of `s` from `i`, moving `i` past it; U+FFFD for a
// malformed or overlong sequence, one byte at a time.
char32_t next_code_point(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int n = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (n < 0 || i + static_cast<size_t>(n) > s.size()) return 0xFFFD;
  char32_t cp = c & (0x3F >> n);
  for (int k = 0; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((d & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (d & 0x3F);
  }
  static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  i += static_cast<size_t>(n);
  return cp;
}

// Calls `place(glyph, pen_x)` for each glyph of `s`, pen_x in whole pixels
// from the start; returns the advance of the whole string in 26.6.
template <class Place>
long lay_out(Face& face, std::string_view s, Place place) {
  long pen = 0;
  FT_UInt previous = 0;
  bool kerning = FT_HAS_KERNING(face.ft);
  for (size_t i = 0; i < s.size();) {
    FT_UInt index = FT_Get_Char_Index(face.ft, next_code_point(s, i));
    if (kerning && previous && index) {
      FT_Vector delta{};
      if (FT_Get_Kerning(face.ft, previous, index, FT_KERNING_DEFAULT, &delta) == 0) pen += delta.x;
    }
    const Glyph& g = glyph(face, index);
    place(g, static_cast<int>((pen + 32) >> 6));
    pen += g.advance;
    previous = index;
  }
  return pen;
}

}  // namespace

const Face* sans_face(int pixel_size, std::string* why) {
  Fonts& f = fonts();
  std::lock_guard<std::mutex> hold(f.lock);
  auto refuse = [&](const std::string& reason) -> const Face* {
    if (why) *why = reason;
    return nullptr;
  };
  if (pixel_size < 1 || pixel_size > 256)
    return refuse("no font is made at " + std::to_string(pixel_size) + " pixels");
  if (!f.looked) {
    f.looked = true;
    if (FT_Init_FreeType(&f.library) != 0) {
      f.library = nullptr;
      f.why = "FreeType could not start";
    } else if (!find_sans(&f.file, &f.index, &f.why)) {
      FT_Done_FreeType(f.library);
      f.library = nullptr;
    }
  }
  if (!f.library) return refuse(f.why);
  if (auto it = f.faces.find(pixel_size); it != f.faces.end()) return it->second.get();
  if (auto it = f.refused.find(pixel_size); it != f.refused.end()) return refuse(it->second);
  std::string reason;
  if (Face* face = open_face(f, pixel_size, &reason)) return face;
  return refuse(f.refused[pixel_size] = reason);
}

Metrics metrics(const Face& face) { return face.m; }

int text_width(const Face& face, std::string_view utf8) {
  std::lock_guard<std::mutex> hold(fonts().lock);
  // The glyph cache grows behind the const face.
  long advance = lay_out(const_cast<Face&>(face), utf8, [](const Glyph&, int) {});
  return static_cast<int>((advance + 32) >> 6);
}

void draw_text(Canvas& c, const Face& face, int x, int baseline, std::string_view utf8, uint32_t argb,
               const Rect& clip) {
  int64_t x0 = std::max<int64_t>(clip.x, 0), x1 = std::min<int64_t>(int64_t{clip.x} + clip.w, c.width);
  int64_t y0 = std::max<int64_t>(clip.y, 0), y1 = std::min<int64_t>(int64_t{clip.y} + clip.h, c.height);
  if (x0 >= x1 || y0 >= y1) return;
  std::lock_guard<std::mutex> hold(fonts().lock);
  lay_out(const_cast<Face&>(face), utf8, [&](const Glyph& g, int pen) {
    int64_t gx = int64_t{x} + pen + g.left, gy = int64_t{baseline} - g.top;
    for (int row = 0; row < g.h; ++row) {
      int64_t py = gy + row;
      if (py < y0 || py >= y1) continue;
      for (int col = 0; col < g.w; ++col) {
        int64_t px = gx + col;
        if (px < x0 || px >= x1) continue;
        uint8_t v = g.coverage[static_cast<size_t>(row) * static_cast<size_t>(g.w) + static_cast<size_t>(col)];
        blend_pixel(c, static_cast<int>(px), static_cast<int>(py), argb, v);
      }
    }
  });
}

}  // namespace tvxp::internal::text
