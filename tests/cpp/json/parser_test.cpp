/*
 * Pins down what the JSON parser accepts, the exact message and position of what it refuses, and
 * how it turns number literals into integers or doubles. Refusals are compared as whole messages
 * through one helper that also shows an unexpected success, while doubles are compared with the
 * standard library's own conversion. A second theme is the literal text kept beside a double: when
 * it is kept, in which form, and that it survives copies, moves, threads and the end of the
 * document. Generated literals come from fixed seeds, so a failing case comes back on the next
 * run.
 */
#include "json/parser.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "json/writer.h"

namespace pellrun::json {
namespace {

// Gives the message of a refused text, or "parsed: " and the compact form of an accepted one. A
// text that parses by mistake therefore shows up as a readable mismatch, and callers can also use
// it to check a success, as with "parsed: 1e305".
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

// The column is that of the first byte that cannot continue the sequence, not of the byte that
// began it. In "ab\xc3" followed by the closing quote, the quote at column 5 breaks the two-byte
// sequence. The byte \xc0 can begin no sequence and is refused at once at column 2, while \xe0\x80
// is refused at its second byte, column 3.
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
  // Sequences of two, three and four bytes reach the string unchanged.
  auto ok = parse("\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->as_string(), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

// A literal without fraction or exponent is an integer if it fits: unsigned up to
// 18446744073709551615, signed down to -9223372036854775808. One step beyond either end makes it a
// double. A fraction or an exponent makes it a double even when the value is whole, and -0 is a
// double so that its sign is kept.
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
  // The 10,005 zeros put the 1 at 10^-10006, so the exponent 10010 leaves 10^4. A parser that
  // capped either the zero count or the exponent too early would miss this value.
  EXPECT_EQ(error_of("0." + std::string(10'005, '0') + "1e10010"), "parsed: 10000.0");
  // Leading zeros of an exponent add length but no size: thirty of them before the 5 still mean
  // 1e5.
  EXPECT_EQ(error_of("1e" + std::string(30, '0') + "5"), "parsed: 100000.0");
  // Digit runs longer than a word, in every part of a literal.
  EXPECT_EQ(parse("12345678901234567890123")->as_double(), 1.2345678901234568e22);
  EXPECT_EQ(parse("1234567890123456789")->as_u64(), 1234567890123456789u);
  EXPECT_EQ(parse("-1234567890123456789")->as_i64(), -1234567890123456789);
  EXPECT_EQ(parse("0.12345678901234567")->as_double(), 0.12345678901234567);
  EXPECT_EQ(parse("4.9e-324")->as_double(), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(parse("1.7976931348623157e308")->as_double(), std::numeric_limits<double>::max());
}

TEST(ParserTest, NumbersTheirDoubleDoesNotHoldKeepTheirLiteralBesideIt) {
  // (literal, its double, the literal kept or "" for none): an integer
  // literal outside both integer ranges, and a decimal that its double does
  // not hold or that reads as 2^53 or more, keep theirs; everything else
  // about the number (kind, double, text written, equality) is as for any
  // double.
  const struct {
    // The text to parse; the rows sit on both sides of the limits at which a literal starts to be
    // kept.
    std::string_view literal;
    double value;
    // Either the literal as written, or its digits as one integer with a power of ten: 123.456
    // becomes 123456e-3. Trailing zeros stay in the digits, so -0.10 becomes -10e-2 and not -1e-1.
    // Literals with many digits, such as 18446744073709551616.0, stay as written.
    std::string_view kept;
    // Tells whether the literal has neither fraction nor exponent. It is about spelling, not
    // value: 1e30 is a whole number but has false here.
    bool integer;
  } cases[] = {
      {"18446744073709551616", 0x1p64, "18446744073709551616", true},
      {"18446744073709551617", 0x1p64, "18446744073709551617", true},
      {"-9223372036854775809", -0x1p63, "-9223372036854775809", true},
      {"1180591620717411303425", 0x1p70, "1180591620717411303425", true},
      {"-1000000000000000000000000000866", -1e30, "-1000000000000000000000000000866", true},
      {"1e30", 1e30, "1e30", false},
      {"18446744073709551616.0", 0x1p64, "18446744073709551616.0", false},
      {"-9223372036854775809e0", -0x1p63, "-9223372036854775809e0", false},
      {"118059162071741113e0", 118059162071741113.0, "118059162071741113e0", false},
      {"0.1", 0.1, "1e-1", false},
      {"-0.10", -0.1, "-10e-2", false},
      {"123.456", 123.456, "123456e-3", false},
      {"4503599627370496.5", 0x1p52, "45035996273704965e-1", false},
      {"9007199254740993.0", 0x1p53, "90071992547409930e-1", false},
      {"9007199254740992", 0x1p53, "", false},
      {"9007199254740992.0", 0x1p53, "90071992547409920e-1", false},
      {"1e-400", 0.0, "1e-400", false},
      {"0.1000000000000000000000001", 0.1, "0.1000000000000000000000001", false},
      {"-0", -0.0, "", false},
      {"-0.0", -0.0, "", false},
      {"0.5", 0.5, "", false},
      {"2.5e-1", 0.25, "", false},
      {"1e3", 1e3, "", false},
      {"4503599627370495.5", 0x1p52 - 0.5, "", false},
      {"18014398509481984.0", 0x1p54, "180143985094819840e-1", false},
      {"1.220703125000000000e-4", 0x1p-13, "", false},
  };
  for (const auto& c : cases) {
    const Value v = parse(c.literal).value();
    const std::string name(c.literal);
    // The excepted row is 2^53 without a fraction. It fits an unsigned integer and is held as one,
    // so the checks meant for doubles are skipped for it, but it must still keep no literal.
    ASSERT_TRUE(v.is_double() || c.literal == "9007199254740992") << name;
    EXPECT_EQ(v.kind(), Kind::Number) << name;
    EXPECT_EQ(v.number_as_double(), c.value) << name;
    if (v.is_double()) {
      EXPECT_EQ(v, Value(c.value)) << name;
      EXPECT_EQ(to_compact_string(v), to_compact_string(Value(c.value))) << name;
    }
    const LiteralDouble* literal = v.if_literal_double();
    ASSERT_EQ(literal != nullptr, !c.kept.empty()) << name;
    if (literal != nullptr) {
      EXPECT_EQ(literal->literal(), c.kept) << name;
      EXPECT_EQ(literal->is_integer(), c.integer) << name;
      EXPECT_TRUE(!c.integer || in_wide_integer_range(v.as_double())) << name;
    }
  }
  // These are the doubles next to the limits on the inner side: doubles just below 2^64 are 2048
  // apart, and those just above -2^63 are 1024 apart. The limit -2^63 itself counts as wide,
  // because the literal -9223372036854775809 rounds to it.
  EXPECT_FALSE(in_wide_integer_range(0x1p64 - 2048));
  EXPECT_FALSE(in_wide_integer_range(-0x1p63 + 1024));
  // Copies keep the literal; a value written and read back keeps it only
  // with the list of where the literal doubles stand, and a number written
  // where none stood reads as itself.
  const Value list =
      parse(R"({"b":[1180591620717411303425,1e30,0.5],"a":18446744073709551617,"c":4503599627370496.5})").value();
  const Value copy = list;
  EXPECT_EQ(copy.find("a")->if_literal_double()->literal(), "18446744073709551617");
  std::string text;
  std::vector<LiteralDoubleAt> literal_doubles;
  // The list receives the byte offset in the text of each double that has a kept literal. The
  // first follows the five bytes {"a": and so stands at 5. Its 21 characters and the six of ,"b":[
  // put the next at 32. The 0.5 has no literal and gets no entry, which leaves four.
  write_compact(list, text, literal_doubles);
  EXPECT_EQ(text, R"({"a":1.8446744073709552e19,"b":[1.1805916207174113e21,1e30,0.5],"c":4503599627370496.0})");
  ASSERT_EQ(literal_doubles.size(), 4u);
  EXPECT_EQ(literal_doubles[0].offset, 5u);
  EXPECT_EQ(literal_doubles[1].offset, 32u);
  // Without the list the parser sees only the written digits. 1.8446744073709552e19 is not below
  // 2^53, so it keeps a literal of its own, 18446744073709552e3. The 4503599627370496.0 written
  // for "c" is exactly 2^52, so nothing is kept and the original .5 is gone.
  EXPECT_EQ(parse(text)->find("a")->if_literal_double()->literal(), "18446744073709552e3");
  EXPECT_EQ(parse(text)->find("c")->if_literal_double(), nullptr);
  const Value back = parse(text, literal_doubles).value();
  EXPECT_EQ(back.find("a")->if_literal_double()->literal(), "18446744073709551617");
  EXPECT_EQ(back.find("b")->as_array()[0].if_literal_double()->literal(), "1180591620717411303425");
  EXPECT_EQ(back.find("b")->as_array()[1].if_literal_double()->literal(), "1e30");
  EXPECT_EQ(back.find("b")->as_array()[2].if_literal_double(), nullptr);
  EXPECT_EQ(back.find("c")->if_literal_double()->literal(), "45035996273704965e-1");
}

// The double std::from_chars reads from a literal: the nearest, ties to even.
double nearest_double_of(std::string_view literal) {
  // std::from_chars leaves this 0 in place when the literal is out of range, so callers compare
  // only literals that the parser accepted.
  double d = 0;
  std::from_chars(literal.data(), literal.data() + literal.size(), d);
  return d;
}

// Makes a run of exactly count digits and moves the caller's state on, so successive calls differ
// while the same seed repeats the whole series. The first digit is 1 to 9, because the parser
// refuses a leading zero. The low bits of such a generator repeat after short periods, so next
// drops them by the shift.
std::string digits_string(std::size_t count, std::uint64_t& state) {
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state >> 33;
  };
  std::string s(1, static_cast<char>('1' + next() % 9));
  while (s.size() < count) s += static_cast<char>('0' + next() % 10);
  return s;
}

TEST(ParserTest, WideIntegersOfEveryLengthKeepTheirLiteralAndNearestDouble) {
  // Literals up to 57 digits are kept in the value, longer ones beside it:
  // both forms, their boundary, the halfway cases of the rounding and the
  // longest finite literal.
  std::string cases[] = {
      "18446744073709551616",                       // 2^64
      "-9223372036854775809",                       // -2^63 - 1
      "18446744073709553664",                       // 2^64 + 2^11: halfway, down to even
      "18446744073709557760",                       // 2^64 + 3 * 2^11: halfway, up to even
      "18446744073709553665",                       // just above halfway
      "36893488147419101184",                       // 2^65 - 2^11: halfway, up to 2^65
      "-1000000000000000000000000000866",           // rounds to -1e30
      std::string(57, '9'),                         // the longest kept in the value
      "1" + std::string(57, '0'),                   // the shortest kept beside it
      "-" + std::string(58, '9'),
      "17976931348623157" + std::string(292, '0'),  // 309 digits: the largest double
  };
  for (const std::string& literal : cases) {
    const Value v = parse(literal).value();
    const LiteralDouble* wide = v.if_literal_double();
    ASSERT_NE(wide, nullptr) << literal;
    EXPECT_EQ(wide->literal(), literal);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v.as_double()), std::bit_cast<std::uint64_t>(nearest_double_of(literal)))
        << literal;
  }
  // Doubles from 2^64 up are 2^12 apart, so 2^64 + 2^11 lies midway and goes to the even neighbour
  // 2^64. The next case, 2^64 + 3 * 2^11, lies midway between 2^64 + 2^12 and 2^64 + 2^13 and goes
  // up to the latter. The third crosses into the next power of two.
  EXPECT_EQ(parse(cases[2])->as_double(), 0x1p64);
  EXPECT_EQ(parse(cases[3])->as_double(), 0x1p64 + 0x1p13);
  EXPECT_EQ(parse(cases[5])->as_double(), 0x1p65);
  // Deterministic literals of every length from 19 to 80 digits and some
  // up to the longest, of either sign, inside an array as well.
  std::vector<std::size_t> lengths;
  for (std::size_t digits = 19; digits <= 80; ++digits) lengths.push_back(digits);
  for (std::size_t digits : {100, 150, 200, 250, 300, 308, 309}) lengths.push_back(digits);
  std::uint64_t state = 11;
  for (std::size_t digits : lengths) {
    for (int i = 0; i < 200; ++i) {
      const std::string literal = (i % 2 ? "-" : "") + digits_string(digits, state);
      const auto v = parse("[" + literal + "]");
      // A literal of 308 digits is below 10^308 and fits. The largest double, about 1.797e308, has
      // 309 digits, so only at that length may a literal be refused, for instance one that begins
      // with 2.
      if (!v) {
        EXPECT_EQ(digits, 309u) << literal;  // past the largest double
        continue;
      }
      const Value& item = v->as_array()[0];
      // Positive literals of 19 digits all fit, since 10^19 - 1 is below 2^64. A negative one of
      // that length is wide only when it lies below -2^63.
      if (item.is_integer()) continue;  // 19 digits that fit an integer
      const LiteralDouble* wide = item.if_literal_double();
      ASSERT_NE(wide, nullptr) << literal;
      ASSERT_EQ(wide->literal(), literal);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(item.as_double()),
                std::bit_cast<std::uint64_t>(nearest_double_of(literal)))
          << literal;
    }
  }
}

TEST(ParserTest, WideIntegersOutliveTheTextAndTheValueTheyWereReadIn) {
  // Enough long literals to fill several of the reader's blocks, and short
  // ones between them; values kept by copy and by move, assigned over each
  // other, after the document and its text are gone.
  std::uint64_t state = 5;
  std::vector<std::string> literals;
  std::string text = "[";
  for (int i = 0; i < 2000; ++i) {
    // Lengths run from 20 to 109 digits, on both sides of the 57-digit limit. The 20-digit ones
    // fall where i is a multiple of 90, hence of 3, so they are negative and below -2^63. A
    // positive one could still fit an unsigned integer and would then keep no literal, so change
    // the sign rule and the lengths together.
    literals.push_back((i % 3 ? "" : "-") + digits_string(20 + static_cast<std::size_t>(i) % 90, state));
    text += (i > 0 ? "," : "") + literals.back();
  }
  text += R"(,{"k":)" + literals[7] + R"(,"k":)" + literals[1999] + "}]";
  std::vector<Value> kept;
  Value assigned_copy = 1.5;
  // A string value at first, so the later move assignment has to replace a value of another kind;
  // assigned_copy starts as a plain double for the same reason.
  Value assigned_move = literals[0];
  {
    Value doc = parse(text).value();
    Array& items = doc.as_array();
    EXPECT_EQ(items.back().find("k")->if_literal_double()->literal(), literals[1999]);  // the last member wins
    // Copies of literals of both forms from blocks that nothing else keeps,
    // and moves.
    for (std::size_t i : {0u, 41u, 1040u, 1950u}) kept.push_back(items[i]);
    for (std::size_t i : {1u, 1500u}) kept.push_back(std::move(items[i]));
    assigned_copy = items[1999];
    assigned_move = std::move(items[1600]);
    kept.push_back(items[2]);
    // Assigns one literal over another, so the last entry kept is item 3 and item 2 must leave no
    // trace.
    kept.back() = items[3];
    // Blanks the text while the document still exists; a value that pointed into the text would
    // read spaces afterwards.
    std::fill(text.begin(), text.end(), ' ');
  }
  // Swapping with a temporary gives the buffer back, whereas clear() may keep the capacity.
  std::string().swap(text);
  // Another document's literals take the room freed meanwhile.
  std::string other_text = "[";
  for (int i = 0; i < 2000; ++i) {
    // The same lengths as before but filled with 8s, so a kept value that still used freed room
    // would be likely to show 8s in its literal.
    other_text += (i > 0 ? "," : "") + std::string(20 + static_cast<std::size_t>(i) % 90, '8');
  }
  const Value other = parse(other_text + "]").value();
  // The indexes of the literals in the order they were pushed into kept: four copies, two moves
  // and the overwritten entry. Keep it in step with the block above.
  const std::size_t order[] = {0, 41, 1040, 1950, 1, 1500, 3};
  for (std::size_t i = 0; i < kept.size(); ++i) {
    ASSERT_NE(kept[i].if_literal_double(), nullptr) << i;
    EXPECT_EQ(kept[i].if_literal_double()->literal(), literals[order[i]]) << i;
  }
  EXPECT_EQ(assigned_copy.if_literal_double()->literal(), literals[1999]);
  EXPECT_EQ(assigned_move.if_literal_double()->literal(), literals[1600]);
  // A text that fails after its wide integers: the same error as any other.
  EXPECT_EQ(error_of("[" + literals[10] + "," + literals[11] + ",x]"),
            "expected value at line 1 column " + std::to_string(literals[10].size() + literals[11].size() + 4));
}

// A literal of 120 digits is past the 57 held in the value, so copying and releasing it involves
// the storage beside the value. Four threads copy the same source a thousand times each and drop
// the copies by way of a move. The source must still have its literal after the 4,000 releases.
TEST(ParserTest, WideIntegerCopiesAreReleasedOnAnyThread) {
  const std::string literal = "-" + std::string(120, '7');
  Value source = parse("[" + literal + "]").value().as_array()[0];
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&source] {
      std::vector<Value> copies(1000, source);
      for (Value& c : copies) Value moved = std::move(c);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(source.if_literal_double()->literal(), literal);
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
      // Exponents run from -40 to 39. With at most 19 integer digits and 20 fraction digits, the
      // values stay far inside the range of a double, so the parser has to accept them all and
      // from_chars always sets the expected value.
      literal += std::to_string(static_cast<int>(next() % 80) - 40);
    }
    double expected = 0;
    std::from_chars(literal.data(), literal.data() + literal.size(), expected);
    auto v = parse(literal);
    ASSERT_TRUE(v) << literal;
    ASSERT_EQ(v->as_double(), expected) << literal;
    // Compared separately because -0.0 equals 0.0 under ==, and a generated literal can be a
    // negative zero.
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
  // Among these, 2.4703282292062327e-324 is just under half of the smallest subnormal and reads as
  // zero, while the same literal ending in 8 is just over half and reads as that subnormal.
  // 9007199254740993.0 is 2^53 + 1, midway between two doubles, and goes to the even 2^53.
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
    // The fixed 0 keeps the literal valid when no fraction digit was drawn: "5." becomes "5.0e12".
    // The exponents run from -345 to 334, past both ends of the range.
    literal += "0e" + std::to_string(static_cast<int>(next() % 680) - 345);
    literals.push_back(literal);
  }
  for (const std::string& literal : literals) {
    double expected = 0;
    // from_chars reports the same error for too large and too small and leaves expected alone. The
    // strtod call below tells them apart, since it returns infinity only for too large.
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

// Reads and writes again to fix the one written form. A double is written plainly from 0.00001 up
// to below 1e16 and with an exponent outside that, so 1e15 becomes 1000000000000000.0. Names are
// ordered by byte, which puts Z before a and a_b before ab, and a repeated name keeps its last
// value. Control characters are escaped, but / and \x7f are written as they are.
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

// Arrays and objects count alike: 127 levels pass and the opening of the 128th is refused. Each
// object prefix has five bytes, so the 128th brace stands at 127 * 5 + 1 = 636.
TEST(ParserTest, NestingStopsAtTheHundredTwentyEighthLevel) {
  const std::string ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(parse(ok));
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
  std::string objects;
  for (int i = 0; i < 128; ++i) objects += "{\"a\":";
  EXPECT_EQ(error_of(objects + "1" + std::string(128, '}')), "recursion limit exceeded at line 1 column 636");
}

// The limit must stop the parser long before the input ends, so ten million brackets fail at the
// same column as 128 do. In the mixed text each unit opens two levels, so the limit falls inside
// the 64th unit; only the 24 characters of the message before its position are compared.
TEST(ParserTest, HugeNestingIsAnErrorNotACrash) {
  const std::string deep(10 * 1024 * 1024, '[');
  EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
  std::string mixed;
  for (int i = 0; i < 1'000'000; ++i) mixed += "{\"k\":[";
  EXPECT_EQ(error_of(mixed).substr(0, 24), "recursion limit exceeded");
}

}  // namespace
}  // namespace pellrun::json
