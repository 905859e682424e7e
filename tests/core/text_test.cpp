/*
 * Pins down the text helpers with literal inputs: trimming, SQL-style quoting, ASCII case folding,
 * UTF-8 validation, hex digits and the search for control characters. Many inputs are raw byte
 * escapes, because the edge cases lie in malformed or multi-byte sequences.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace tavrix::core {
namespace {

TEST(Text, TrimsOnlyTheGivenBlanks) {
  EXPECT_EQ(trim(" \t\r\n\v\fCOM1 \r\n"), "COM1");
  EXPECT_EQ(trim(" \t \n"), "");
  EXPECT_EQ(trim("a b"), "a b");
  // The second argument replaces the default set of blanks. The leading \r is not in it, so
  // trimming stops there at once and the space behind it stays too.
  EXPECT_EQ(trim("\r application/json\t", " \t"), "\r application/json");
}

TEST(Text, TrimsUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {" \t\v T1 \r\n", "T1"},
      {"\xE3\x80\x80T1\xE3\x80\x80", "T1"},          // ideographic space
      {"\xC2\x85\xC2\xA0T 1\xE2\x80\xAF", "T 1"},    // next line, no-break and narrow spaces
      {"\xE2\x80\x8BT1", "\xE2\x80\x8BT1"},          // a zero-width space is not white space
      {"\xE3\x80\x80\xE3\x80\x80", ""},
      {" \xFF ", "\xFF"},                             // malformed bytes stay
      {"\xE3\x80 ", "\xE3\x80"},                     // a cut sequence is not blank
      {"한글 ", "한글"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode(c.in), c.out) << c.in;
}

TEST(Text, DoubleQuotedDoublesEveryInnerQuote) {
  EXPECT_EQ(double_quoted(""), "\"\"");
  EXPECT_EQ(double_quoted("tag_history_2026_01"), "\"tag_history_2026_01\"");
  EXPECT_EQ(double_quoted("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(double_quoted("\"\""), "\"\"\"\"\"\"");
  // The inner quote is doubled, so it does not close the identifier and the SQL text after it
  // remains part of the name.
  EXPECT_EQ(double_quoted("x\"; DROP TABLE tags; --"), "\"x\"\"; DROP TABLE tags; --\"");
}

TEST(Text, CaseFoldsAsciiOnlyAndLeavesUtf8Intact) {
  EXPECT_EQ(ascii_upper("com3 /dev/ttyUSB0 ä"), "COM3 /DEV/TTYUSB0 ä");
  EXPECT_EQ(ascii_lower("Content-Type \xC3\x84"), "content-type \xC3\x84");
  EXPECT_TRUE(iequals("100-Continue", "100-continue"));
  // These bytes are upper and lower case of one letter, U+00C4 and U+00E4. Folding covers ASCII
  // alone, so they compare as different.
  EXPECT_FALSE(iequals("\xC3\x84", "\xC3\xA4"));
  EXPECT_FALSE(iequals("host", "hosts"));
}

TEST(Text, Utf8SequencesAreWellFormedOnly) {
  EXPECT_TRUE(is_valid_utf8("abc 한글 \xF0\x9F\x98\x80"));
  // The list covers overlong forms (C0 80, E0 9F BF, F0 8F BF BF), a surrogate (ED A0 80 is
  // U+D800), a cut sequence (E2 82), a value above U+10FFFF (F4 90 80 80 is U+110000) and bytes
  // that cannot start a sequence.
  for (const char* bad : {"\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xE2\x82", "\xF0\x8F\xBF\xBF",
                          "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\x80", "\xFF"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
  EXPECT_EQ(hex_digit_value('f'), 15);
  EXPECT_EQ(hex_digit_value('A'), 10);
  EXPECT_EQ(hex_digit_value('g'), -1);
}

TEST(Text, ControlCharactersAreFoundAnywhere) {
  using namespace std::string_view_literals;
  // The text is a string_view so the sv literals keep their NUL bytes: "a\0b"sv has length 3,
  // while a plain literal would end at the a.
  struct Case {
    std::string_view text;
    bool control;
  };
  const Case cases[] = {
      {"", false},
      {"Plant A/Pump 1", false},
      {"/home/op/Documents/Tavrix/projects/현장 1", false},
      {"C:\\Work\\Plant A\\", false},
      {"\xC2\xA0nbsp and \xC2\xBF", false},  // U+00A0 and U+00BF: printable
      {"\xF0\x9F\x98\x80", false},
      {"a\0b"sv, true},
      {"\0"sv, true},
      {"tail\0"sv, true},
      {"tab\there", true},
      {"line\nend", true},
      {"cr\r", true},
      {"\x1F", true},
      {"del\x7F", true},
      {"c1 \xC2\x80", true},  // U+0080
      {"c1 \xC2\x9F", true},  // U+009F
  };
  for (const auto& c : cases) EXPECT_EQ(has_control_character(c.text), c.control) << c.text;
}

}  // namespace
}  // namespace tavrix::core
