#include "core/quoted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/port_error.h"

namespace pellrun::core {
namespace {

TEST(QuotedTextTest, EscapesTable) {
  struct Case {
    std::string_view text;
    std::string_view quoted;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\t\r\n", R"("\t\r\n")"},
      {std::string_view("x\0y", 3), R"("x\0y")"},
      {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},  // printable stays
      {"e\xcc\x81", R"("e\u{301}")"},             // grapheme extender
      {"a\xe2\x80\x8b" "b", R"("a\u{200b}b")"},   // format character
      {"\xc2\xa0", R"("\u{a0}")"},                // no-break space is not printable
      {"\xc2\x85", R"("\u{85}")"},                // C1 control
      {"\xee\x80\x80", R"("\u{e000}")"},          // private use
      {"\xff\xc3", R"("\xff\xc3")"},              // not UTF-8: byte by byte
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},      // an encoded surrogate is not UTF-8 either
  };
  for (const Case& c : cases) EXPECT_EQ(quoted_text(c.text), c.quoted) << testing::PrintToString(c.text);
}

// The debug form of a port error quotes code and message the same way.
TEST(QuotedTextTest, PortErrorDebugFormUsesIt) {
  const PortError error(PortErrorKind::Internal, std::string_view("c\0d", 3), "tab\there \xc2\xa0");
  EXPECT_EQ(error.debug(), R"(PortError { kind: Internal, code: "c\0d", message: "tab\there \u{a0}" })");
}

}  // namespace
}  // namespace pellrun::core
