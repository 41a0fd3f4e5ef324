/*
 * Pins the byte-level text helpers: white space tests and trims, UTF-8 sequence lengths, and
 * ASCII-only folding and classes. The tables pair well-formed text with malformed bytes, since the
 * helpers take raw bytes and must not treat a broken sequence as white space. Trims are checked by
 * address as well as by content, because they return views into the caller's text.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pellrun::core {
namespace {

TEST(TextTest, WhiteSpaceSetIsTheUnicodeProperty) {
  // Code points are tested directly here, without UTF-8 decoding; the trim tables cover the
  // encoded forms.
  const char32_t white[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2005,
                            0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (char32_t cp : white) EXPECT_TRUE(is_white_space(cp)) << std::hex << static_cast<unsigned>(cp);
  // Neighbours and look-alikes that are not White_Space.
  const char32_t other[] = {0x08, 0x0E, 0x1F, 0x21, 0x84, 0x86, 0x9F, 0xA1, 0x180E, 0x200B,
                            0x200C, 0x2060, 0xFEFF, 0x3001, 0x1FFF, 'a', 0};
  for (char32_t cp : other) EXPECT_FALSE(is_white_space(cp)) << std::hex << static_cast<unsigned>(cp);
}

// One input with its expected results. A row is blank exactly when its trimmed text is empty, and
// the views point at string literals, which outlive the test.
struct BlankCase {
  std::string_view text;
  bool blank;
  std::string_view trimmed;
};

TEST(TextTest, BlankAndTrimTable) {
  const BlankCase cases[] = {
      {"", true, ""},
      {"  ", true, ""},
      {"\t\n\v\f\r ", true, ""},
      {"\u3000", true, ""},                      // ideographic space only
      {"\u00a0\u2028\u205f\u1680\u0085", true, ""},
      {"x", false, "x"},
      {" r ", false, "r"},
      {"\u3000a b\u2003", false, "a b"},
      {"\u200b", false, "\u200b"},               // zero width space is not White_Space
      {"\xEF\xBB\xBF", false, "\xEF\xBB\xBF"},   // byte order mark is not either
      {"\xC2", false, "\xC2"},                   // truncated U+00A0 / U+0085 lead byte
      {" \xA0 ", false, "\xA0"},                 // stray continuation byte
      {"\xC0\xA0", false, "\xC0\xA0"},           // overlong encoding of a space
      {"\xE0\x80\xA0", false, "\xE0\x80\xA0"},   // overlong three-byte space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_blank(c.text), c.blank) << "text: " << std::string(c.text);
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << "text: " << std::string(c.text);
  }
}

// Compares addresses, since equal content alone would also pass for a copy. The source string must
// outlive the view.
TEST(TextTest, TrimReturnsAViewIntoTheInput) {
  const std::string text = "\u2000\tvalue\u3000";
  const std::string_view trimmed = trim_white_space(text);
  EXPECT_EQ(trimmed, "value");
  EXPECT_EQ(trimmed.data(), text.data() + 4);  // U+2000 is three bytes, tab one
}

TEST(TextTest, TrimOneEnd) {
  // Each row trims the same text from either side; white space at the untouched end must survive.
  struct Case {
    std::string_view text;
    std::string_view start_trimmed;
    std::string_view end_trimmed;
  };
  const Case cases[] = {
      {"", "", ""},
      {" \u3000 ", "", ""},
      {"\u2000 a b\t\u205f", "a b\t\u205f", "\u2000 a b"},
      {"\xC2 x \xC2", "\xC2 x \xC2", "\xC2 x \xC2"},  // malformed bytes stop the trim
      {"x\u200b ", "x\u200b ", "x\u200b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_start_white_space(c.text), c.start_trimmed) << testing::PrintToString(c.text);
    EXPECT_EQ(trim_end_white_space(c.text), c.end_trimmed) << testing::PrintToString(c.text);
    // An end trim must keep the start address even when nothing is left, as in the row of three
    // spaces.
    EXPECT_EQ(trim_end_white_space(c.text).data(), c.text.data());
  }
}

// The second argument is a set of characters, not a string to match: with $() the leading $( and
// the trailing )$ both go, in whatever order they stand. An empty set trims nothing.
TEST(TextTest, TrimChars) {
  EXPECT_EQ(trim_chars("$(12)$", "$()"), "12");
  EXPECT_EQ(trim_chars("(a(b)c)", "()"), "a(b)c");  // only the ends
  EXPECT_EQ(trim_chars("...", "."), "");
  EXPECT_EQ(trim_chars(" x ", ""), " x ");
}

TEST(TextTest, PrefixLength) {
  EXPECT_EQ(white_space_prefix_length(" a"), 1u);
  // The result counts bytes, not characters: U+00A0 takes two in UTF-8 and U+3000 three. The
  // escape takes exactly four hex digits, so the last a is a letter of its own.
  EXPECT_EQ(white_space_prefix_length("\u00a0a"), 2u);
  EXPECT_EQ(white_space_prefix_length("\u3000"), 3u);
  EXPECT_EQ(white_space_prefix_length("a "), 0u);
  EXPECT_EQ(white_space_prefix_length(""), 0u);
}

// Zero means that no valid sequence starts the text. Otherwise the length covers the first
// sequence only, so an a followed by a cut lead byte still gives 1.
TEST(TextTest, Utf8SequenceLength) {
  const struct {
    std::string_view text;
    std::size_t length;
  } cases[] = {
      {"", 0},          {"a\xC3", 1},           {"\xC3\xA9x", 2},   {"\xE2\x80\x80", 3},
      {"\xF4\x8F\xBF\xBF", 4},                 // U+10FFFF
      {"\x80", 0},      {"\xC3", 0},            {"\xC0\xAF", 0},    // lone continuation, cut, overlong
      {"\xE0\x80\x80", 0}, {"\xED\xA0\x80", 0}, {"\xF4\x90\x80\x80", 0},  // overlong, surrogate, too high
      {"\xF5\x80\x80\x80", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_sequence_length(c.text), c.length) << testing::PrintToString(c.text);
}

TEST(TextTest, AsciiLowerFoldsOnlyAsciiLetters) {
  // @ and [ sit directly before A and after Z in ASCII, so a range one too wide would alter them.
  EXPECT_EQ(ascii_lower("API_Key Z@[`"), "api_key z@[`");
  EXPECT_EQ(ascii_lower("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // É stays, T lowers
  EXPECT_EQ(ascii_lower(""), "");
  EXPECT_EQ(ascii_lower('Q'), 'q');
  EXPECT_EQ(ascii_lower('['), '[');
  EXPECT_EQ(ascii_lower('\xC3'), '\xC3');
  EXPECT_TRUE(ascii_lower_contains("The ANSWER-like key", "answer-like"));
  EXPECT_FALSE(ascii_lower_contains("The ANSWER key", "answer-like"));
}

TEST(TextTest, AsciiClasses) {
  // An int counter reaches 256 and ends the loop, which an eight-bit char could not. Where char is
  // signed, bytes from 128 up arrive as negative values and must fall in no class.
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    EXPECT_EQ(is_ascii_digit(ch), digit) << c;
    EXPECT_EQ(is_ascii_letter(ch), letter) << c;
    EXPECT_EQ(is_word_char(ch), digit || letter || c == '_') << c;
  }
}

}  // namespace
}  // namespace pellrun::core
