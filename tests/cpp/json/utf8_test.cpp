/*
 * Checks UTF-8 validation on raw byte strings and on whole JSON values. The first test runs a
 * table of good and malformed sequences; the second shows that the walk over a value covers keys
 * as well as nested strings.
 */
#include "json/utf8.h"

#include <gtest/gtest.h>

namespace pellrun::json {
namespace {

TEST(Utf8Test, AcceptsWellFormedAndRefusesEverythingElse) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain \x7f", true},
      {"\xc3\xa9", true},
      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x98\x80", true},
      {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF
      {"\xff", false},
      {"\xc3", false},              // truncated
      {"\xc0\xaf", false},          // overlong
      {"\xe0\x9f\xbf", false},      // overlong
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // above U+10FFFF
      {"\xe2\x28\xa1", false},      // bad continuation
      {"a\x80", false},             // stray continuation
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(is_valid_utf8(text), ok) << testing::PrintToString(text);
}

TEST(Utf8Test, ValueWalkChecksStringsAndKeys) {
  Object o;
  o.insert_or_assign("k", Value(Array{Value("fine"), Value(1)}));
  EXPECT_TRUE(value_is_valid_utf8(Value(o)));
  // The new member's value is null, so the key alone can make the check fail.
  o.insert_or_assign("\xff", Value());
  EXPECT_FALSE(value_is_valid_utf8(Value(o)));
  EXPECT_FALSE(value_is_valid_utf8(Value(Array{Value(Array{Value(std::string("\xc3"))})})));
}

}  // namespace
}  // namespace pellrun::json
