// The layer's text conversions. Texts reach the layer in Windows-1252; X
// wants UTF-8 for titles and font sets, and Latin-1 for core fonts. Needs no
// display.
#pragma once

#include <string>

namespace tvxp::internal::text {

// Windows-1252 as UTF-8. The code page's five unassigned bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become U+FFFD; a null pointer gives "".
std::string cp1252_to_utf8(const char* text);

// UTF-8 as Latin-1 for a core font: the characters Latin-1 has as they are,
// the code page's typographic marks as plain equivalents ("'", "\"", "-",
// "...", a middle dot, "EUR", "TM"), '?' for anything else and for each byte
// of a malformed sequence.
std::string utf8_to_latin1(const std::string& s);

}  // namespace tvxp::internal::text
