#include "json/parser.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "json/writer.h"

namespace pellrun::json {
namespace {

std::string error_of(std::string_view text) {
  auto r = parse(text);
  if (r) return "parsed: " + to_compact_string(*r);
  return r.error().message();
}

TEST(ParserTest, ErrorsCarryTheirTextLineAndColumn) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"x", "expected value at line 1 column 1"},
      {"[1,2] x", "trailing characters at line 1 column 7"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[,1]", "expected value at line 1 column 2"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trux", "expected ident at line 1 column 4"},
      {"nulL", "expected ident at line 1 column 4"},
      {"fals", "EOF while parsing a value at line 1 column 4"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"a\\x\"", "invalid escape at line 1 column 4"},
      {"\"\\u12\"", "unexpected end of hex escape at line 1 column 6"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"\"\\uD800\"", "lone leading surrogate in hex escape at line 1 column 8"},
      {"\"\\uD800\\n\"", "lone leading surrogate in hex escape at line 1 column 9"},
      {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\uDC00\"", "invalid unicode code point at line 1 column 7"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-x", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"1ex", "invalid number at line 1 column 3"},
      {"1e400", "number out of range at line 1 column 5"},
      {"[-1e400]", "number out of range at line 1 column 7"},
      {".5", "expected value at line 1 column 1"},
      {"+1", "expected value at line 1 column 1"},
      {"\f1", "expected value at line 1 column 1"},
      {"[1,\n2,\nx]", "expected value at line 3 column 1"},
      {"\n\n  x", "expected value at line 3 column 3"},
      {"{\"a\":1}\r\n ]", "trailing characters at line 2 column 2"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << "input: " << c.text;
}

TEST(ParserTest, InvalidUtf8IsRefusedWithItsPosition) {
  const std::pair<std::string, const char*> cases[] = {
      {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
      {"\"ab\xc3\"", "invalid unicode code point at line 1 column 5"},          // truncated sequence
      {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 2"},        // overlong
      {"\"\xe0\x80\x80\"", "invalid unicode code point at line 1 column 3"},    // overlong
      {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 3"},    // encoded surrogate
      {"\"\xf4\x90\x80\x80\"", "invalid unicode code point at line 1 column 3"},  // above U+10FFFF
      {"\"\xe2\x82\"", "invalid unicode code point at line 1 column 4"},
      {"\"\xe2\x82", "EOF while parsing a string at line 1 column 3"},
      {"{\"k\xfe\":1}", "invalid unicode code point at line 1 column 4"},
      {"\"\\n\xff\"", "invalid unicode code point at line 1 column 4"},         // after an escape
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(error_of(text), message);
  auto ok = parse("\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->as_string(), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

TEST(ParserTest, NumbersAreClassifiedByTheirLiteral) {
  EXPECT_TRUE(parse("0")->is_u64());
  EXPECT_EQ(parse("18446744073709551615")->as_u64(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(parse("-9223372036854775808")->as_i64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(parse("-1")->as_i64(), -1);
  EXPECT_TRUE(parse("1.0")->is_double());
  EXPECT_TRUE(parse("1e2")->is_double());
  EXPECT_EQ(parse("18446744073709551616")->as_double(), 18446744073709551616.0);
  EXPECT_EQ(parse("-9223372036854775809")->as_double(), -9223372036854775808.0);
  const Value negative_zero = *parse("-0");
  ASSERT_TRUE(negative_zero.is_double());
  EXPECT_TRUE(std::signbit(negative_zero.as_double()));
  EXPECT_EQ(parse("1e-400")->as_double(), 0.0);
  EXPECT_TRUE(std::signbit(parse("-0.000001e-400")->as_double()));
  EXPECT_EQ(parse("123456e-320")->as_double(), 1.23456e-315);
  EXPECT_EQ(error_of("0.0001e309"), "parsed: 1e305");
  EXPECT_EQ(error_of("100000e304"), "number out of range at line 1 column 10");
  EXPECT_EQ(error_of(std::string(400, '9')), "number out of range at line 1 column 400");
  EXPECT_EQ(error_of("0." + std::string(400, '0') + "1"), "parsed: 0.0");
  // A long run of leading fraction zeros does not let a long exponent pass
  // for a small one.
  EXPECT_EQ(error_of("0." + std::string(10'005, '0') + "1e100100"),
            "number out of range at line 1 column 10015");
  EXPECT_EQ(error_of("0." + std::string(10'005, '0') + "1e10010"), "parsed: 10000.0");
  EXPECT_EQ(error_of("1e" + std::string(30, '0') + "5"), "parsed: 100000.0");
  // Digit runs longer than a word, in every part of a literal.
  EXPECT_EQ(parse("12345678901234567890123")->as_double(), 1.2345678901234568e22);
  EXPECT_EQ(parse("1234567890123456789")->as_u64(), 1234567890123456789u);
  EXPECT_EQ(parse("-1234567890123456789")->as_i64(), -1234567890123456789);
  EXPECT_EQ(parse("0.12345678901234567")->as_double(), 0.12345678901234567);
  EXPECT_EQ(parse("4.9e-324")->as_double(), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(parse("1.7976931348623157e308")->as_double(), std::numeric_limits<double>::max());
}

TEST(ParserTest, IntegersPastBothRangesKeepTheirLiteralBesideTheirDouble) {
  // (literal, its double, whether the literal is kept): only an integer
  // literal outside both integer ranges is kept; everything else about the
  // number (kind, double, text written, equality) is as for any double.
  const struct {
    std::string_view literal;
    double value;
    bool kept;
  } cases[] = {
      {"18446744073709551616", 0x1p64, true},
      {"18446744073709551617", 0x1p64, true},
      {"-9223372036854775809", -0x1p63, true},
      {"1180591620717411303425", 0x1p70, true},
      {"-1000000000000000000000000000866", -1e30, true},
      {"1e30", 1e30, false},
      {"18446744073709551616.0", 0x1p64, false},
      {"-9223372036854775809e0", -0x1p63, false},
      {"-0", -0.0, false},
  };
  for (const auto& c : cases) {
    const Value v = parse(c.literal).value();
    const std::string name(c.literal);
    ASSERT_TRUE(v.is_double()) << name;
    EXPECT_EQ(v.kind(), Kind::Number) << name;
    EXPECT_EQ(v.as_double(), c.value) << name;
    EXPECT_EQ(v, Value(c.value)) << name;
    EXPECT_EQ(to_compact_string(v), to_compact_string(Value(c.value))) << name;
    EXPECT_TRUE(in_wide_integer_range(v.as_double()) || !c.kept) << name;
    const WideInteger* wide = v.if_wide_integer();
    ASSERT_EQ(wide != nullptr, c.kept) << name;
    if (wide != nullptr) {
      EXPECT_EQ(*wide->literal, c.literal);
    }
  }
  EXPECT_FALSE(in_wide_integer_range(0x1p64 - 2048));
  EXPECT_FALSE(in_wide_integer_range(-0x1p63 + 1024));
  // Copies keep the literal; a value written and read back keeps it only
  // with the list of where the wide integers stand.
  const Value list = parse(R"({"b":[1180591620717411303425,1e30],"a":18446744073709551617})").value();
  const Value copy = list;
  EXPECT_EQ(*copy.find("a")->if_wide_integer()->literal, "18446744073709551617");
  std::string text;
  std::vector<WideIntegerAt> wide_integers;
  write_compact(list, text, wide_integers);
  EXPECT_EQ(text, R"({"a":1.8446744073709552e19,"b":[1.1805916207174113e21,1e30]})");
  ASSERT_EQ(wide_integers.size(), 2u);
  EXPECT_EQ(wide_integers[0].offset, 5u);
  EXPECT_EQ(wide_integers[1].offset, 32u);
  EXPECT_EQ(parse(text)->find("a")->if_wide_integer(), nullptr);
  const Value back = parse(text, wide_integers).value();
  EXPECT_EQ(*back.find("a")->if_wide_integer()->literal, "18446744073709551617");
  EXPECT_EQ(*back.find("b")->as_array()[0].if_wide_integer()->literal, "1180591620717411303425");
  EXPECT_EQ(back.find("b")->as_array()[1].if_wide_integer(), nullptr);
}

TEST(ParserTest, DoublesAreTheNearestToTheirLiteral) {
  // Deterministic literals of every shape, checked against the standard
  // library's correctly rounded conversion.
  std::uint64_t state = 7;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
  };
  for (int i = 0; i < 200'000; ++i) {
    std::string literal;
    if (next() % 2) literal += '-';
    const std::uint64_t int_digits = next() % 20;
    literal += int_digits == 0 ? "0" : std::to_string(next() % 9 + 1);
    for (std::uint64_t k = 1; k < int_digits; ++k) literal += static_cast<char>('0' + next() % 10);
    literal += '.';
    for (std::uint64_t k = 0, n = next() % 20 + 1; k < n; ++k) literal += static_cast<char>('0' + next() % 10);
    if (next() % 2) {
      literal += 'e';
      literal += std::to_string(static_cast<int>(next() % 80) - 40);
    }
    double expected = 0;
    std::from_chars(literal.data(), literal.data() + literal.size(), expected);
    auto v = parse(literal);
    ASSERT_TRUE(v) << literal;
    ASSERT_EQ(v->as_double(), expected) << literal;
    ASSERT_EQ(std::signbit(v->as_double()), std::signbit(expected)) << literal;
  }
}

TEST(ParserTest, DoublesOfEveryMagnitudeAreTheNearestToTheirLiteral) {
  // Up to 19 significant digits (converted from the exact significand) at
  // every power of ten from below the subnormals to above the largest
  // double, and the halfway and boundary cases that decide rounding.
  std::uint64_t state = 11;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
  };
  std::vector<std::string> literals = {
      "2.2250738585072011e-308", "2.2250738585072012e-308", "4.9406564584124654e-324", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "1.7976931348623157e308",  "1.7976931348623158e308",  "9007199254740993.0",
      "9007199254740995.0",      "7.2057594037927933e16",   "1e23",                    "8.98846567431158e307",
      "123456789012345678e-10",  "1844674407370955161.5",   "0.1e-330",                "99999999999999999e291"};
  for (int i = 0; i < 100'000; ++i) {
    std::string literal = next() % 2 ? "-" : "";
    literal += static_cast<char>('1' + next() % 9);
    literal += '.';
    for (std::uint64_t k = 0, n = next() % 19; k < n; ++k) literal += static_cast<char>('0' + next() % 10);
    literal += "0e" + std::to_string(static_cast<int>(next() % 680) - 345);
    literals.push_back(literal);
  }
  for (const std::string& literal : literals) {
    double expected = 0;
    const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), expected);
    const auto v = parse(literal);
    if (r.ec == std::errc::result_out_of_range) {
      // Above the range is refused, below it reads as zero.
      if (std::isinf(std::strtod(literal.c_str(), nullptr))) {
        ASSERT_FALSE(v) << literal;
        ASSERT_EQ(v.error().text, "number out of range") << literal;
      } else {
        ASSERT_TRUE(v) << literal;
        ASSERT_EQ(v->as_double(), 0.0) << literal;
        ASSERT_EQ(std::signbit(v->as_double()), literal[0] == '-') << literal;
      }
      continue;
    }
    ASSERT_TRUE(v) << literal;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(v->as_double()), std::bit_cast<std::uint64_t>(expected)) << literal;
  }
}

TEST(ParserTest, CanonicalReEncoding) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.0", "1.0"},
      {"5", "5"},
      {"1e2", "100.0"},
      {"1E16", "1e16"},
      {"1e15", "1000000000000000.0"},
      {"0.0000015", "1.5e-6"},
      {"0.00001", "0.00001"},
      {"0.000001", "1e-6"},
      {"-0", "-0.0"},
      {"-0.0", "-0.0"},
      {"18446744073709551616", "1.8446744073709552e19"},
      {"18446744073709551615", "18446744073709551615"},
      {" { \"b\" : 1 , \"a\" : [ true , null ] } ", R"({"a":[true,null],"b":1})"},
      {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
      {R"({"ab":1,"a_b":2,"a":3,"Z":4})", R"({"Z":4,"a":3,"a_b":2,"ab":1})"},
      {R"("\u00e9\/\"\\\b\f\n\r\t\u0001\u007f")", "\"\xc3\xa9/\\\"\\\\\\b\\f\\n\\r\\t\\u0001\x7f\""},
      {R"("\uD83D\uDE00")", "\"\xf0\x9f\x98\x80\""},
      {R"("\u0000")", R"("\u0000")"},
  };
  for (const auto& [in, out] : cases) {
    auto v = parse(in);
    ASSERT_TRUE(v) << in << ": " << v.error().message();
    EXPECT_EQ(to_compact_string(*v), out) << in;
  }
}

TEST(ParserTest, NestingStopsAtTheHundredTwentyEighthLevel) {
  const std::string ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(parse(ok));
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
  std::string objects;
  for (int i = 0; i < 128; ++i) objects += "{\"a\":";
  EXPECT_EQ(error_of(objects + "1" + std::string(128, '}')), "recursion limit exceeded at line 1 column 636");
}

TEST(ParserTest, HugeNestingIsAnErrorNotACrash) {
  const std::string deep(10 * 1024 * 1024, '[');
  EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
  std::string mixed;
  for (int i = 0; i < 1'000'000; ++i) mixed += "{\"k\":[";
  EXPECT_EQ(error_of(mixed).substr(0, 24), "recursion limit exceeded");
}

}  // namespace
}  // namespace pellrun::json
