// Key scripts: entries, repeats, combined keys, comments, idle frames, and a
// message naming the entry and its place for each kind of mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_script.h"
#include "test_support.h"

namespace {

using namespace rayheight::trace;

// Checks parse_key_script against a table of good scripts and a table of bad ones, each run
// through its own parameterized suite, plus the argument-vector form and the key-name writer. A
// good row must parse to exactly its runs and frame total. A bad row must fail, leave no runs, and
// give a message that contains the quoted entry, its place and a reason. Each case is named by
// tvx_test::case_name from the row's name.
struct Good {
  const char* name;
  const char* text;
  std::vector<KeyRun> runs;
  // Expected total of all run counts; for "- . .*5 -*2" that is 1 + 1 + 5 + 2 = 9.
  int64_t frames;
};

// Letters in one entry merge into one run with their bits or-ed, so "WW*2" is just KEY_W. The
// frame limit covers the whole script, which the last two rows reach exactly: 999999 + 1 =
// 1000000.
const Good kGood[] = {
    {"one key held", "W*40", {{KEY_W, 40}}, 40},
    {"two keys together", "SW*10", {{KEY_S | KEY_W, 10}}, 10},
    {"one frame each between any white space", "w s\ta\nd z",
     {{KEY_W, 1}, {KEY_S, 1}, {KEY_A, 1}, {KEY_D, 1}, {KEY_Z, 1}}, 5},
    {"idle frames both ways", "- . .*5 -*2", {{0, 1}, {0, 1}, {0, 5}, {0, 2}}, 9},
    {"every key in either case", "wASdz*3", {{KEY_W | KEY_A | KEY_S | KEY_D | KEY_Z, 3}}, 3},
    {"a key named twice", "WW*2", {{KEY_W, 2}}, 2},
    {"leading zeros", "W*007", {{KEY_W, 7}}, 7},
    {"comments to the end of the line", "W # the rest S*9 is a comment\nS*2#and this\n#D\n",
     {{KEY_W, 1}, {KEY_S, 2}}, 3},
    {"empty", "", {}, 0},
    {"only white space and a comment", "  \n\t # nothing\n", {}, 0},
    {"the most frames in one entry", "W*1000000", {{KEY_W, 1000000}}, 1000000},
    {"the most frames in two entries", "W*999999 -", {{KEY_W, 999999}, {0, 1}}, 1000000},
};

class ReadsEntries : public ::testing::TestWithParam<Good> {};

TEST_P(ReadsEntries, IntoRunsAndFrames) {
  const Good& c = GetParam();
  // The single-string overload, where places are lines and columns.
  const ParseResult r = parse_key_script(c.text);
  // ASSERT stops the case here, so a failed parse never reaches the indexing below.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.script.frames, c.frames);
  // Sizes are asserted first, so the loop indexes both vectors in bounds.
  ASSERT_EQ(r.script.runs.size(), c.runs.size());
  for (size_t i = 0; i < c.runs.size(); ++i) {
    // Entries are numbered from 1 in failure output, as in the tool's messages.
    EXPECT_EQ(r.script.runs[i].keys, c.runs[i].keys) << "entry " << i + 1;
    EXPECT_EQ(r.script.runs[i].count, c.runs[i].count) << "entry " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(KeyScript, ReadsEntries, ::testing::ValuesIn(kGood),
                         [](const ::testing::TestParamInfo<Good>& i) { return tvx_test::case_name(i.param.name); });

TEST(KeyScript, ArgumentsEndTheirOwnComments) {
  // Each string is one argument. "# S*9" is wholly a comment, and the comment in "A # S" ends with
  // its argument, so "d" and "A" are still read: 2 + 1 + 1 = 4 frames.
  const ParseResult r = parse_key_script(std::vector<std::string>{"W*2", "# S*9", "d", "A # S"});
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.script.runs.size(), 3u);
  // Index 1 is "d" because the comment argument adds no run.
  EXPECT_EQ(r.script.runs[1].keys, KEY_D);
  EXPECT_EQ(r.script.runs[2].keys, KEY_A);
  EXPECT_EQ(r.script.frames, 4);
}

struct Bad {
  const char* name;
  const char* text;
  const char* entry;  // as quoted in the message
  // Only a substring of the message; some rows check just "column 1" or "entry 1".
  const char* place;
  const char* why;
};

// A total past the limit blames the entry that crosses it: 600000 + 400001 = 1000001 fails at
// "S*400001", column 10. A count too large for any integer gets the same frame-limit reason, and a
// control byte is named by its hex value.
const Bad kBad[] = {
    {"not a key", "W X", "\"X\"", "line 1, column 3 (entry 2)", "'X' is not a key"},
    {"not a key on a later line", "W\n  S Wq*2", "\"Wq*2\"", "line 2, column 5 (entry 3)", "'q' is not a key"},
    {"no count after the star", "w*", "\"w*\"", "line 1, column 1 (entry 1)", "no frame count"},
    {"no key before the star", "*3", "\"*3\"", "column 1", "no key before"},
    {"count of zero", "W*0", "\"W*0\"", "column 1", "at least 1"},
    {"negative count", "W*-1", "\"W*-1\"", "column 1", "whole number"},
    {"letter after the count", "W*3x", "\"W*3x\"", "column 1", "whole number"},
    {"two counts", "W*2*2", "\"W*2*2\"", "column 1", "whole number"},
    {"idle beside a key", "W-", "\"W-\"", "column 1", "stand alone"},
    {"two idles run together", "--", "\"--\"", "column 1", "stand alone"},
    {"one entry past the most frames", "W*1000001", "\"W*1000001\"", "entry 1", "past 1000000 frames"},
    {"two entries past the most frames", "W*600000 S*400001", "\"S*400001\"", "column 10 (entry 2)",
     "past 1000000 frames"},
    {"count past any integer", "W*99999999999999999999999999", "\"W*99999999999999999999999999\"", "entry 1",
     "past 1000000 frames"},
    {"control byte", "W \x01", "\"\x01\"", "column 3", "byte 0x01 is not a key"},
};

class NamesTheBadEntry : public ::testing::TestWithParam<Bad> {};

TEST_P(NamesTheBadEntry, AndWhereItIs) {
  const Bad& c = GetParam();
  const ParseResult r = parse_key_script(c.text);
  ASSERT_FALSE(r.ok);
  // A failed parse keeps no partial runs.
  EXPECT_TRUE(r.script.runs.empty());
  EXPECT_NE(r.error.find(c.entry), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(c.place), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(KeyScript, NamesTheBadEntry, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<Bad>& i) { return tvx_test::case_name(i.param.name); });

TEST(KeyScript, ArgumentsArePlacesInMessages) {
  const ParseResult r = parse_key_script(std::vector<std::string>{"W", "S Q"});
  ASSERT_FALSE(r.ok);
  // With arguments the place is an argument number and a column inside it, while entries are
  // counted across arguments: "W" is 1, "S" is 2, and "Q" is 3, at column 3 of argument 2.
  EXPECT_NE(r.error.find("\"Q\" at argument 2, column 3 (entry 3)"), std::string::npos) << r.error;
}

TEST(KeyScript, WritesKeysInOneOrder) {
  // Idle is written "-". Keys always come out in the order W S A D Z, whatever order they were
  // given in.
  EXPECT_EQ(key_names(0), "-");
  EXPECT_EQ(key_names(KEY_S | KEY_W), "WS");
  EXPECT_EQ(key_names(KEY_Z | KEY_D | KEY_A | KEY_S | KEY_W), "WSADZ");
  const ParseResult r = parse_key_script("sw*10 . w # x");
  ASSERT_TRUE(r.ok);
  // Round trip: letters become upper case and ordered, "." becomes "-", the comment is dropped,
  // and a count of 1 is written without a star.
  EXPECT_EQ(script_text(r.script), "WS*10 - W");
}

}  // namespace
