// The layer's text conversions, both directions, against tables of bytes.
#include "text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One table row: `what` names it in failure output, `in` goes to the conversion and `out` is the
// exact byte string expected back.
struct Case {
  const char* what;
  std::string in;
  std::string out;
};

// GoogleTest prints a parameter through this overload rather than dumping its bytes, so a failing
// row shows only its description.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class Cp1252ToUtf8 : public testing::TestWithParam<Case> {};

// The input goes in through c_str(), so the conversion sees it only up to its first NUL byte; no
// row holds one.
TEST_P(Cp1252ToUtf8, Converts) {
  EXPECT_EQ(tvxp::internal::text::cp1252_to_utf8(GetParam().in.c_str()), GetParam().out);
}

// Rows are named by position, Case0 upward, so a row added in the middle renames every row after
// it.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp1252ToUtf8,
    testing::Values(Case{"empty", "", ""}, Case{"ASCII as it is", "Errore 42!", "Errore 42!"},
                    Case{"the accented e of the messages", "non \xE8 stata", "non \xC3\xA8 stata"},
                    Case{"Latin-1 letters and signs", "\xA0\xA9\xFF", "\xC2\xA0\xC2\xA9\xC3\xBF"},
                    Case{"the euro sign", "\x80", "\xE2\x82\xAC"},
                    Case{"quotes, dashes and the ellipsis", "\x93\x94\x96\x97\x85",
                         "\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xE2\x80\x94\xE2\x80\xA6"},
                    Case{"letters of the code page's own block", "\x8A\x9A\x9F",
                         "\xC5\xA0\xC5\xA1\xC5\xB8"},
                    Case{"unassigned bytes", "\x81\x8D\x8F\x90\x9D",
                         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    Case{"line breaks kept", "a\r\nb", "a\r\nb"}),
    [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// A null pointer is accepted and gives an empty string rather than a crash.
TEST(Cp1252ToUtf8Null, IsEmpty) { EXPECT_EQ(tvxp::internal::text::cp1252_to_utf8(nullptr), ""); }

class Utf8ToLatin1 : public testing::TestWithParam<Case> {};

// This direction takes the std::string itself; in these rows each malformed sequence or character
// Latin-1 lacks becomes one question mark, while typographic signs become ASCII look-alikes.
TEST_P(Utf8ToLatin1, Converts) { EXPECT_EQ(tvxp::internal::text::utf8_to_latin1(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToLatin1,
    testing::Values(Case{"empty", "", ""}, Case{"ASCII as it is", "Video!", "Video!"},
                    Case{"Latin-1 letters", "non \xC3\xA8 stata \xC2\xA9", "non \xE8 stata \xA9"},
                    Case{"single quotes", "\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9A\xE2\x80\xB9\xE2\x80\xBA", "'''''"},
                    Case{"double quotes", "\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x9E", "\"\"\""},
                    Case{"dashes", "\xE2\x80\x93\xE2\x80\x94", "--"},
                    Case{"ellipsis, bullet, euro and trade mark",
                         "\xE2\x80\xA6\xE2\x80\xA2\xE2\x82\xAC\xE2\x84\xA2", "...\xB7" "EURTM"},
                    Case{"characters Latin-1 lacks", "\xC5\xA0\xF0\x9F\x98\x80", "??"},
                    Case{"a stray continuation byte", "a\x80" "b", "a?b"},
                    Case{"a sequence cut short", "a\xC3", "a?"},
                    Case{"a lead byte before ASCII", "\xE2" "ab", "?ab"},
                    Case{"an invalid lead byte", "\xFF" "a", "?a"}),
    [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// What the message box shows of a Windows-1252 text through a core font:
// Latin-1 comes back byte for byte.
TEST(TextCodec, Latin1RoundTrips) {
  // Every byte from 1 to 0x7F and from 0xA0 to 0xFF, 223 in all: 0 is left out because the text
  // goes in as a C string, and 0x80 to 0x9F because there Windows-1252 has characters of its own
  // rather than Latin-1's.
  std::string all;
  for (int c = 1; c < 256; ++c)
    if (c < 0x80 || c >= 0xA0) all += static_cast<char>(c);
  // Through UTF-8 and back must give the same 223 bytes.
  EXPECT_EQ(tvxp::internal::text::utf8_to_latin1(tvxp::internal::text::cp1252_to_utf8(all.c_str())), all);
}

}  // namespace
