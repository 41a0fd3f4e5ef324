/*
 * Runs one table of byte strings through the validity check, the code point count, the repair and
 * the valid-prefix length. The four must agree on where an ill-formed part begins and ends, since
 * each row derives its expectations from the same split.
 */
#include "client/utf8_text.h"
#include "json/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pellrun::client {
namespace {

// An ill-formed part counts as one character, so characters is also the code point count of
// repaired.
struct Case {
  std::string text;
  bool valid;
  std::size_t characters;
  std::string repaired;
};

const std::string kFffd = "\xEF\xBF\xBD";

TEST(TokenUtf8, IllFormedPartsReadAsOneReplacementCharacterEach) {
  // F0 9F 98 is the start of a possible sequence and gives one replacement; after E0 the byte 80
  // is not allowed, so E0 80 80 gives three. Literals are split after some escapes because a hex
  // escape would swallow a following a or b.
  const Case cases[] = {
      {"", true, 0, ""},
      {"plain ascii text, long enough to cross a word", true, 45, "plain ascii text, long enough to cross a word"},
      {"caf\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x98\x80", true, 8, "caf\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x98\x80"},
      {"\xF4\x8F\xBF\xBF", true, 1, "\xF4\x8F\xBF\xBF"},                      // U+10FFFF
      {"a\xFF" "b", false, 3, "a" + kFffd + "b"},                             // stray byte
      {"\x80\x80", false, 2, kFffd + kFffd},                                  // lone continuations
      {"\xF0\x9F\x98", false, 1, kFffd},                                      // truncated: one subpart
      {"\xF0\x9F\x98" "a", false, 2, kFffd + "a"},
      {"\xC0\xAF", false, 2, kFffd + kFffd},                                  // overlong lead
      {"\xE0\x80\x80", false, 3, kFffd + kFffd + kFffd},                      // overlong 3-byte
      {"\xED\xA0\x80", false, 3, kFffd + kFffd + kFffd},                      // surrogate
      {"\xF4\x90\x80\x80", false, 4, kFffd + kFffd + kFffd + kFffd},          // above U+10FFFF
      {"abcdefgh\xC3", false, 9, "abcdefgh" + kFffd},                         // cut at the end
  };
  // For an ill-formed row the expected prefix length is the position of the first replacement in
  // repaired, 1 for a, FF, b. That works because no input contains U+FFFD itself.
  for (const Case& c : cases) {
    EXPECT_EQ(json::is_valid_utf8(c.text), c.valid) << c.text;
    EXPECT_EQ(count_code_points(c.text), c.characters) << c.text;
    EXPECT_EQ(repair_utf8(c.text), c.repaired) << c.text;
    // The bytes before the first ill-formed part are copied as they are.
    EXPECT_EQ(valid_utf8_prefix_length(c.text), c.valid ? c.text.size() : c.repaired.find(kFffd)) << c.text;
    EXPECT_TRUE(json::is_valid_utf8(repair_utf8(c.text)));
  }
}

}  // namespace
}  // namespace pellrun::client
