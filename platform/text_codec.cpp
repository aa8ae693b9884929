// Text conversions between the code page the layer is given, UTF-8 and
// Latin-1.
#include "text_codec.h"

namespace tvxp::internal::text {

std::string cp1252_to_utf8(const char* text) {
  // 0x80..0x9F are the code page's own; the rest of the upper half is Latin-1.
  static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  if (!text) return out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned c = *p;
    // Bytes 0x80..0x9F are looked up in the table by their offset from 0x80. Every other byte is
    // taken as the code point of the same value.
    if (c >= 0x80 && c < 0xA0) c = high[c - 0x80];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Narrows UTF-8 to one byte per code point. A bad lead byte, or a sequence that is cut short or
// broken, gives '?' and skips only its first byte. Its remaining continuation bytes then fail as
// lead bytes in turn, so each of them adds its own '?'.
std::string utf8_to_latin1(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      n = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      n = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A sequence whose length runs past the end of the string counts as broken.
    bool ok = i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    i += n;
    // Code points up to 0xFF map straight to the Latin-1 byte of the same value.
    if (cp <= 0xFF) {
      out += static_cast<char>(cp);
      continue;
    }
    // The code page's typographic marks have plain equivalents.
    switch (cp) {
      case 0x2018: case 0x2019: case 0x201A: case 0x2039: case 0x203A: out += '\''; break;
      case 0x201C: case 0x201D: case 0x201E: out += '"'; break;
      case 0x2013: case 0x2014: out += '-'; break;
      case 0x2026: out += "..."; break;
      case 0x2022: out += '\xB7'; break;
      case 0x20AC: out += "EUR"; break;
      case 0x2122: out += "TM"; break;
      // Any other code point above 0xFF has no one-byte form and becomes '?'.
      default: out += '?'; break;
    }
  }
  return out;
}

}  // namespace tvxp::internal::text
