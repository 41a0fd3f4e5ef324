/*
 * Fixes the exact text the writer produces, byte for byte. The tests go from single doubles,
 * integers and strings up to whole values in compact and pretty layout, then to TextWriter, which
 * emits a document call by call. Some cases parse text first, because integers too large for 64
 * bits keep their original digits just when the value came from a literal. The last test builds
 * nesting deep enough to rule out a writer that recurses per level.
 */
#include "json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "json/parser.h"

namespace pellrun::json {
namespace {

// write_double puts its text into a string the caller supplies, so a fresh one is used for each
// number.
std::string double_text(double d) {
  std::string s;
  write_double(d, s);
  return s;
}

TEST(WriterTest, DoublesUseShortestDigitsInPlainOrScientificLayout) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {5.0, "5.0"},
      {100.0, "100.0"},
      {12.34, "12.34"},
      {1234.0, "1234.0"},            // e = n - 1: digits, then .0
      {123.4, "123.4"},              // e = n - 2: point before the last digit
      {1234567890123456.0, "1234567890123456.0"},
      {-1.5e-7, "-1.5e-7"},
      {-1e16, "-1e16"},
      {9.99999e-6, "9.99999e-6"},
      {-12.34, "-12.34"},
      {0.001234, "0.001234"},
      {0.00001, "0.00001"},          // e = -5: plain
      {0.000001, "1e-6"},            // e = -6: scientific
      {0.0000015, "1.5e-6"},
      {1.5e-7, "1.5e-7"},
      {1e15, "1000000000000000.0"},  // e = 15: plain
      {1e16, "1e16"},                // e = 16: scientific
      {1.2345e300, "1.2345e300"},
      {18446744073709551616.0, "1.8446744073709552e19"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456789012345.6, "123456789012345.6"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
  };
  for (const Case& c : cases) EXPECT_EQ(double_text(c.value), c.text) << c.text;
}

TEST(WriterTest, IntegerLiteralsAreWrittenAsTheirDigitsOnRequest) {
  // (text read, compact text, the same with its integer literals): an
  // integer past both ranges is written as its digits, at any depth; a
  // literal with a fraction or an exponent keeps its double's text.
  struct Case {
    std::string_view read;
    std::string_view compact;
    std::string_view with_literals;
  } cases[] = {
      {"10000000000000000000000000000000000000001", "1e40", "10000000000000000000000000000000000000001"},
      {R"({"b":[-1180591620717411303425, 3],"a":"1e40"})", R"({"a":"1e40","b":[-1.1805916207174113e21,3]})",
       R"({"a":"1e40","b":[-1180591620717411303425,3]})"},
      {"[1e40, 0.1000000000000000000001, 18446744073709551616]", "[1e40,0.1,1.8446744073709552e19]",
       "[1e40,0.1,18446744073709551616]"},
      {"[1, 2.5, \"x\"]", R"([1,2.5,"x"])", R"([1,2.5,"x"])"},
  };
  // Checks three routes to the same digits: splicing them into finished compact text, the one-call
  // form, and a TextWriter. The string "1e40" in the second case looks like a double's text but
  // must stay as it is.
  for (const Case& c : cases) {
    const Value v = parse(c.read).value();
    std::string text;
    std::vector<LiteralDoubleAt> literals;
    // Besides the text, this fills `literals`, which with_integer_literals needs together with
    // that same text to put the digits back.
    write_compact(v, text, literals);
    EXPECT_EQ(text, c.compact) << c.read;
    EXPECT_EQ(with_integer_literals(text, literals), c.with_literals) << c.read;
    EXPECT_EQ(to_compact_string_with_integer_literals(v), c.with_literals) << c.read;
    std::string written;
    TextWriter writer(written);
    // The surrounding array means the value does not start at offset 0 of the output, so
    // replacement has to work from wherever the value begins.
    writer.begin_array();
    writer.value_with_integer_literals(v);
    writer.end_array();
    EXPECT_EQ(written, "[" + std::string(c.with_literals) + "]") << c.read;
  }
}

TEST(WriterTest, NonFiniteDoublesAreNull) {
  EXPECT_EQ(double_text(std::nan("")), "null");
  EXPECT_EQ(double_text(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(double_text(-std::numeric_limits<double>::infinity()), "null");
  // The constructor already turns infinity into null, so the checks above call write_double
  // directly to reach its own handling.
  EXPECT_TRUE(Value(std::numeric_limits<double>::infinity()).is_null());
}

TEST(WriterTest, IntegersAreDecimal) {
  EXPECT_EQ(to_compact_string(Value(std::uint64_t{18446744073709551615u})), "18446744073709551615");
  EXPECT_EQ(to_compact_string(Value(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(to_compact_string(Value(0)), "0");
}

TEST(WriterTest, StringsEscapeOnlyQuoteBackslashAndControlBytes) {
  std::string s;
  write_string(std::string("\x01\x7f/\xc3\xa9\"\\\b\t\n\f\r\x1f", 13), s);
  EXPECT_EQ(s, "\"\\u0001\x7f/\xc3\xa9\\\"\\\\\\b\\t\\n\\f\\r\\u001f\"");
  s.clear();
  // The explicit length is needed because a null byte would otherwise end the string and leave it
  // empty.
  write_string(std::string_view("\0", 1), s);
  EXPECT_EQ(s, "\"\\u0000\"");
}

TEST(WriterTest, CompactTextHasSortedKeysAndNoWhitespace) {
  Object o;
  o.insert_or_assign("b", Value(Array{Value(1), Value(true), Value()}));
  o.insert_or_assign("a", Value(Object{}));
  o.insert_or_assign("c", Value(Array{}));
  // Keys were inserted as b, a, c, so the sorted output comes from Object and not from the order
  // of the calls.
  EXPECT_EQ(to_compact_string(Value(o)), R"({"a":{},"b":[1,true,null],"c":[]})");
}

TEST(WriterTest, PrettyLayoutUsesTwoSpacesAndNoFinalNewline) {
  Object inner;
  inner.insert_or_assign("x", Value(1.5));
  Object o;
  o.insert_or_assign("list", Value(Array{Value(1), Value(inner)}));
  o.insert_or_assign("empty", Value(Array{}));
  o.insert_or_assign("none", Value(Object{}));
  EXPECT_EQ(to_pretty_string(Value(o)),
            "{\n  \"empty\": [],\n  \"list\": [\n    1,\n    {\n      \"x\": 1.5\n    }\n  ],\n  \"none\": {}\n}");
  EXPECT_EQ(to_pretty_string(Value("s")), "\"s\"");
}

TEST(WriterTest, TextWriterKeepsCallerOrderInBothLayouts) {
  Object nested;
  nested.insert_or_assign("k", Value(Array{Value(1)}));
  // One call sequence drives both layouts, so any difference lies in whitespace alone. The keys z,
  // a, v, e are deliberately unsorted: TextWriter has to write them as they arrive.
  auto write = [&](TextWriter& w) {
    w.begin_object();
    w.key("z");
    w.u64(1);
    w.key("a");
    w.begin_array();
    w.i64(-2);
    w.f64(0.5);
    w.string("s");
    w.null();
    w.boolean(false);
    w.end_array();
    w.key("v");
    w.value(Value(nested));
    w.key("e");
    w.begin_object();
    w.end_object();
    w.end_object();
  };
  std::string compact;
  TextWriter c(compact);
  write(c);
  EXPECT_EQ(compact, R"({"z":1,"a":[-2,0.5,"s",null,false],"v":{"k":[1]},"e":{}})");

  std::string pretty;
  TextWriter p(pretty, TextWriter::Layout::Pretty);
  write(p);
  EXPECT_EQ(pretty,
            "{\n  \"z\": 1,\n  \"a\": [\n    -2,\n    0.5,\n    \"s\",\n    null,\n    false\n  ],\n"
            "  \"v\": {\n    \"k\": [\n      1\n    ]\n  },\n  \"e\": {}\n}");
  // The pretty document reads back as the same value as the compact one.
  EXPECT_EQ(parse(pretty).value(), parse(compact).value());
}

TEST(WriterTest, DeepValuesBuiltInCodeAreWrittenWithoutRecursion) {
  constexpr int kDepth = 200'000;
  Value v = Array{};
  for (int i = 0; i < kDepth; ++i) {
    Object o;
    o.insert_or_assign("k", std::move(v));
    Array a;
    a.push_back(Value(std::move(o)));
    v = Value(std::move(a));
  }
  const std::string text = to_compact_string(v);
  // Each level adds six bytes in front, [{"k": and two behind, }] while the innermost array gives
  // the last two: 200,000 * 8 + 2 = 1,600,002.
  EXPECT_EQ(text.size(), static_cast<std::size_t>(kDepth) * 8 + 2);
  EXPECT_EQ(text.substr(0, 16), "[{\"k\":[{\"k\":[{\"k");
  // The pretty text grows with the square of the depth, so a shallower value.
  Value shallow = Array{};
  // Even 5,000 levels produce 50 million spaces of indentation, counting both the opening and the
  // closing lines.
  for (int i = 0; i < 5'000; ++i) {
    Array a;
    a.push_back(std::move(shallow));
    shallow = Value(std::move(a));
  }
  const std::string pretty = to_pretty_string(shallow);
  EXPECT_EQ(pretty.substr(0, 8), "[\n  [\n  ");
  EXPECT_EQ(pretty.back(), ']');
}

}  // namespace
}  // namespace pellrun::json
