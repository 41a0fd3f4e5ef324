// The parser and writer against the plain reference of reference_json.h on
// many generated documents: valid text in every spelling the grammar allows,
// the same text damaged at random places, deep nesting, and doubles of every
// bit pattern. Values, canonical texts, error texts and positions must agree.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "json/parser.h"
#include "json/text_reader.h"
#include "json/writer.h"
#include "reference_json.h"

namespace pellrun::json {
namespace {

using testing::reference_compact;
using testing::reference_parse;
using testing::reference_write_double;

// The state moves by a fixed odd constant and the output is a mix of it, so a given seed yields
// the same sequence of draws on every run. Each draw shifts all later ones: adding or removing one
// in the generator changes every document produced after it.
struct Rng {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must not be zero, because the remainder by zero is undefined; callers with
  // a possibly empty range check first.
  std::uint64_t below(std::uint64_t n) { return next() % n; }
  bool one_in(std::uint64_t n) { return below(n) == 0; }
};

// JSON text in varied spellings: whitespace runs of every length, escapes
// of every kind, raw UTF-8, numbers at the edges of each class, duplicate
// and unsorted keys, strings long enough for block scanning.
class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : rng_{seed} {}

  // With max_depth 0 the result is a single scalar between optional whitespace; each level above
  // that allows one more level of arrays or objects.
  std::string document(int max_depth) {
    std::string out;
    space(out);
    value(out, max_depth);
    space(out);
    return out;
  }

  // Handed out by reference so that tests draw from the generator's own stream. A copy would
  // replay the same draws the next document is built from.
  Rng& rng() { return rng_; }

 private:
  void space(std::string& out) {
    switch (rng_.below(8)) {
      case 0: out += ' '; break;
      case 1: out += "\n  "; break;
      case 2: out += "\r\n\t"; break;
      case 3: out.append(rng_.below(70), ' '); break;
      case 4:
        // The index stays within 0 to 3, so the literal's terminating NUL is never picked. n is
        // drawn once, in the loop's initializer, not on each pass.
        for (std::uint64_t i = 0, n = rng_.below(40); i < n; ++i) out += " \t\n\r"[rng_.below(4)];
        break;
      default: break;
    }
  }

  void value(std::string& out, int depth) {
    // This bound ends the recursion: at depth 0 the pick is 0 to 6, which leaves out arrays (7 and
    // 8) and objects (9). New container kinds must stay above the scalar picks.
    const std::uint64_t pick = rng_.below(depth > 0 ? 10 : 7);
    switch (pick) {
      case 0: out += "null"; return;
      case 1: out += rng_.one_in(2) ? "true" : "false"; return;
      case 2:
      case 3: number(out); return;
      case 4:
      case 5:
      case 6: string(out); return;
      case 7:
      case 8: {
        out += '[';
        space(out);
        // Usually 0 to 5 elements, and for one array in eight up to 39. The whitespace written
        // before the loop means an empty array can still have blanks between its brackets.
        for (std::uint64_t i = 0, n = rng_.below(rng_.one_in(8) ? 40 : 6); i < n; ++i) {
          if (i > 0) {
            out += ',';
            space(out);
          }
          value(out, depth - 1);
          space(out);
        }
        out += ']';
        return;
      }
      default: {
        out += '{';
        space(out);
        for (std::uint64_t i = 0, n = rng_.below(rng_.one_in(8) ? 30 : 7); i < n; ++i) {
          if (i > 0) {
            out += ',';
            space(out);
          }
          key(out);
          space(out);
          out += ':';
          space(out);
          value(out, depth - 1);
          space(out);
        }
        out += '}';
        return;
      }
    }
  }

  void key(std::string& out) {
    static constexpr std::string_view kKeys[] = {"\"a\"", "\"b\"", "\"a_b\"", "\"ab\"", "\"Z\"", "\"\"", "\"id\"",
                                                 "\"\\u0061\"", "\"caf\xc3\xa9\"", "\"a\\u0000\"", "\"long key name here\""};
    if (rng_.one_in(4)) {
      string(out);
    } else {
      out += kKeys[rng_.below(std::size(kKeys))];
    }
  }

  // leading_nonzero keeps the first digit in 1 to 9 for integer parts, where JSON forbids a
  // leading zero. Fractions and exponents may start with zero, so they pass false. Callers ask for
  // at least one digit, since the grammar allows none of these parts to be empty.
  void digits(std::string& out, std::uint64_t n, bool leading_nonzero) {
    for (std::uint64_t i = 0; i < n; ++i) {
      out += static_cast<char>('0' + (i == 0 && leading_nonzero ? 1 + rng_.below(9) : rng_.below(10)));
    }
  }

  void number(std::string& out) {
    // Neighbours on each side of a limit: 18446744073709551615 is the largest unsigned 64-bit
    // value and the next entry is one more; -9223372036854775808 is the smallest signed one.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. 2.4703282292062328e-324 lies just
    // above half the smallest subnormal, so it rounds up to that instead of to zero.
    static constexpr std::string_view kEdges[] = {
        "0", "-0", "-0.0", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "9007199254740993", "1e308", "1.7976931348623157e308", "1.7976931348623159e308",
        "1e400", "-1e400", "1e-400", "4.9e-324", "2.4703282292062328e-324", "0.1e1", "1E+2", "1e-0",
        "123456789012345678901234567890", "0.000000000000000000000000000001e30", "1e22", "1e23", "-5e-324"};
    if (rng_.one_in(4)) {
      out += kEdges[rng_.below(std::size(kEdges))];
      return;
    }
    if (rng_.one_in(2)) out += '-';
    // A zero integer part has to stand alone, because 0 followed by another digit is not valid
    // JSON.
    if (rng_.one_in(5)) {
      out += '0';
    } else {
      // Up to 25 digits in one case of six, more than the 20 that the largest unsigned 64-bit
      // integer has, so integers that overflow turn up beyond the fixed edge list.
      digits(out, 1 + rng_.below(rng_.one_in(6) ? 25 : 8), true);
    }
    if (rng_.one_in(2)) {
      out += '.';
      digits(out, 1 + rng_.below(rng_.one_in(6) ? 25 : 6), false);
    }
    if (rng_.one_in(3)) {
      out += rng_.one_in(2) ? 'e' : 'E';
      const std::uint64_t sign = rng_.below(3);
      if (sign == 1) out += '+';
      if (sign == 2) out += '-';
      // One to three digits, so exponents reach 999 in either direction, far outside the range of
      // a double.
      digits(out, 1 + rng_.below(3), false);
    }
  }

  void string(std::string& out) {
    out += '"';
    // The length counts pieces, not bytes: a plain character adds one byte, an escaped surrogate
    // pair twelve.
    const std::uint64_t length = rng_.one_in(6) ? rng_.below(300) : rng_.below(24);
    for (std::uint64_t i = 0; i < length; ++i) {
      switch (rng_.below(16)) {
        case 0: {
          static constexpr std::string_view kEscapes[] = {"\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t"};
          out += kEscapes[rng_.below(std::size(kEscapes))];
          break;
        }
        case 1: {
          static constexpr std::string_view kUnicode[] = {"\\u00e9", "\\u0000", "\\u001F", "\\uD83D\\uDE00",
                                                          "\\uFFFF", "\\u0800", "\\u07ff", "\\uDBFF\\uDFFF"};
          out += kUnicode[rng_.below(std::size(kUnicode))];
          break;
        }
        case 2: {
          // The last character of the two-byte, three-byte and four-byte UTF-8 ranges is included.
          // 0x7f is allowed unescaped, because JSON requires escapes only for control characters
          // below 0x20.
          static constexpr std::string_view kRaw[] = {"\xc3\xa9", "\xe2\x88\x80", "\xf0\x9f\x99\x82", "\xdf\xbf",
                                                       "\xef\xbf\xbf", "\xf4\x8f\xbf\xbf", "\x7f"};
          out += kRaw[rng_.below(std::size(kRaw))];
          break;
        }
        default: {
          const auto c = static_cast<char>(0x20 + rng_.below(0x5F));  // printable ASCII
          // A bare quote would end the string early and a bare backslash would start an escape, so
          // both become q.
          out += c == '"' || c == '\\' ? 'q' : c;
          break;
        }
      }
    }
    out += '"';
  }

  Rng rng_;
};

// Damages a text in one to three places with bytes that matter to the grammar.
void damage(std::string& text, Rng& rng) {
  static constexpr char kBytes[] = {'"', '\\', '[', ']', '{', '}', ',', ':', '0', '1', '-', '+', 'e', '.', ' ',
                                    '\n', 'x', 'u', 'n', 't', '\x01', '\x1f', '\x7f', '\x80', '\xbf', '\xc0',
                                    '\xc3', '\xe0', '\xed', '\xf0', '\xf4', '\xf5', '\xff'};
  for (std::uint64_t k = 0, edits = 1 + rng.below(3); k < edits; ++k) {
    // An earlier edit may have erased or cut away everything. below(0) would then divide by zero,
    // so an empty text gets one byte instead.
    if (text.empty()) {
      text += kBytes[rng.below(sizeof kBytes)];
      continue;
    }
    const std::size_t at = rng.below(text.size());
    // Erase, insert, overwrite or truncate. The result can still be valid JSON, for example when a
    // digit replaces a digit, which is why check_text takes the verdict from the reference and
    // does not expect failure.
    switch (rng.below(4)) {
      case 0: text.erase(at, 1); break;
      case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), kBytes[rng.below(sizeof kBytes)]); break;
      case 2: text[at] = kBytes[rng.below(sizeof kBytes)]; break;
      default: text.resize(at); break;
    }
  }
}

// Both parsers' values go through the reference writer, so a mismatch here points to parsing and
// not to the writer under test. The prefixes keep an error from ever comparing equal to a value.
std::string outcome(const std::expected<Value, ParseError>& r) {
  if (!r) return "error: " + r.error().message();
  return "value: " + reference_compact(*r);
}

// Parses, writes and skips one text, comparing each with the reference.
void check_text(const std::string& text) {
  // A failed ASSERT returns only from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop their own loop at the first bad text.
  const auto expected = reference_parse(text);
  const auto actual = parse(text);
  ASSERT_EQ(outcome(actual), outcome(expected)) << "text: " << text;
  if (actual) {
    ASSERT_EQ(to_compact_string(*actual), reference_compact(*expected)) << "text: " << text;
    ASSERT_TRUE(*actual == *expected) << "text: " << text;
  }
  // Skipping walks the same grammar without building values or a depth limit.
  TextReader reader(text);
  // finish runs only if skip_value succeeded, so after a failed skip the error read below is the
  // one from skipping.
  const bool skipped = reader.skip_value() && reader.finish();
  // Three outcomes: a valid text must be skipped, an invalid one must fail with the same message,
  // and a text the reference rejected for its depth is not judged, because skipping may go past
  // that point and succeed or meet a later error.
  if (expected) {
    ASSERT_TRUE(skipped) << reader.error().message() << " text: " << text;
  } else if (expected.error().text != "recursion limit exceeded") {
    ASSERT_FALSE(skipped) << "text: " << text;
    ASSERT_EQ(reader.error().message(), expected.error().message()) << "text: " << text;
  }
}

TEST(DifferentialTest, GeneratedDocumentsParseAndWriteLikeTheReference) {
  TextGenerator gen(1);
  for (int i = 0; i < 4000; ++i) {
    const std::string text = gen.document(static_cast<int>(gen.rng().below(7)));
    ASSERT_NO_FATAL_FAILURE(check_text(text));
  }
}

TEST(DifferentialTest, DamagedDocumentsFailLikeTheReference) {
  TextGenerator gen(2);
  for (int i = 0; i < 12000; ++i) {
    std::string text = gen.document(static_cast<int>(gen.rng().below(5)));
    damage(text, gen.rng());
    ASSERT_NO_FATAL_FAILURE(check_text(text));
  }
}

TEST(DifferentialTest, NestingAroundTheLimitAgreesWithTheReference) {
  TextGenerator gen(3);
  for (int i = 0; i < 300; ++i) {
    // 120 to 131 wrappers, and the inner document(1) can add one more level.
    const int depth = 120 + static_cast<int>(gen.rng().below(12));
    std::string text;
    std::string closing;
    for (int d = 0; d < depth; ++d) {
      if (gen.rng().one_in(2)) {
        text += "[1, ";
        closing += ']';
      } else {
        text += "{\"k\" : ";
        closing += '}';
      }
    }
    text += gen.document(1);
    // Closers were collected in opening order, so they are appended backwards: after "[1, " and
    // then {"k" : the string holds ]} and the text must end in }].
    text.append(closing.rbegin(), closing.rend());
    if (gen.rng().one_in(3)) damage(text, gen.rng());
    ASSERT_NO_FATAL_FAILURE(check_text(text));
  }
}

TEST(DifferentialTest, DoublesOfEveryBitPatternWriteLikeTheReference) {
  Rng rng{4};
  std::string actual;
  std::string expected;
  for (int i = 0; i < 400'000; ++i) {
    double d;
    switch (i % 4) {
      case 0: d = std::bit_cast<double>(rng.next()); break;  // any exponent, NaN included
      case 1: d = static_cast<double>(rng.below(1'000'000'000)) / static_cast<double>(1 + rng.below(100'000)); break;
      case 2: d = static_cast<double>(rng.next() >> rng.below(64)); break;  // whole numbers of every size
      default: d = std::ldexp(static_cast<double>(rng.below(1 << 20)), static_cast<int>(rng.below(200)) - 100); break;
    }
    actual.clear();
    expected.clear();
    write_double(d, actual);
    reference_write_double(d, expected);
    ASSERT_EQ(actual, expected) << std::bit_cast<std::uint64_t>(d);
    // NaN and infinity have no JSON number form, so for them only the text is compared. Finite
    // values must also come back as doubles, even whole ones, which would otherwise turn into
    // integers.
    if (std::isfinite(d)) {
      const auto back = parse(actual);
      ASSERT_TRUE(back && back->is_double()) << actual;
      // Bits are compared because 0.0 == -0.0 is true and would hide a lost sign.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back->as_double()), std::bit_cast<std::uint64_t>(d)) << actual;
    }
  }
}

TEST(DifferentialTest, DoublesOfEveryDigitCountAndLayoutWriteLikeTheReference) {
  // Digit counts 1 to 17 at decimal exponents on both sides of every layout
  // boundary (a point inside the digits, after them with zeros, before them
  // with leading zeros, scientific), and whole numbers of every length.
  Rng rng{8};
  std::string actual;
  std::string expected;
  for (int i = 0; i < 1'000'000; ++i) {
    double d;
    if (i % 4 == 3) {
      d = static_cast<double>(rng.next() >> rng.below(64));
    } else {
      const int digits = 1 + static_cast<int>(rng.below(17));
      const auto significand = static_cast<double>(rng.below(100'000'000'000'000'000ull));
      // Cut to about `digits` digits, then moved to a decimal exponent in -25..24.
      const double cut = std::round(significand / std::pow(10.0, 17 - digits));
      // A draw of k puts the leading digit near 10^(k - 25), whatever the digit count. With digits
      // = 3, cut = 123 and a draw of 25, the exponent is 25 - 25 - 3 + 1 = -2 and d is about 1.23.
      d = cut * std::pow(10.0, static_cast<int>(rng.below(50)) - 25 - digits + 1);
      if (i % 4 == 2) d = std::nextafter(d, rng.one_in(2) ? 0.0 : 1e300);  // 16 and 17 digits
    }
    if (rng.one_in(2)) d = -d;
    actual.clear();
    expected.clear();
    write_double(d, actual);
    reference_write_double(d, expected);
    ASSERT_EQ(actual, expected) << std::bit_cast<std::uint64_t>(d);
    // Through the value writer too, which stores into the caller's buffer.
    actual.assign(1, '[');
    // The buffer already holds '[', so the writer must append after it; substr(1) drops that
    // character before comparing.
    write_compact(Value(d), actual);
    ASSERT_EQ(std::string_view(actual).substr(1), expected);
  }
}

TEST(DifferentialTest, PowersOfTwoAndEdgeDoublesWriteLikeTheReference) {
  // A power of two has a narrower gap below it than above, the case where
  // shortest-digit generators most often differ.
  std::vector<double> cases;
  // From 2^-1074, the smallest subnormal, to 2^1023, the largest power of two a double holds.
  for (int e = -1074; e <= 1023; ++e) {
    const double d = std::ldexp(1.0, e);
    // At the top 2 * d is infinity, which still works as a direction and gives a finite neighbour.
    // At the bottom the neighbour toward zero is 0.0 itself.
    cases.insert(cases.end(), {d, -d, std::nextafter(d, 0.0), std::nextafter(d, 2 * d)});
  }
  // 2.2250738585072014e-308 is the smallest normal double and 2.225073858507201e-308 the largest
  // subnormal. The literal 9007199254740993.0 is rounded by the language to an adjacent even
  // value.
  for (double d : {1e15, 1e16, 9.999999999999999e14, 1e-5, 1e-6, 9.99999e-6, 0.1, 0.2, 0.3, 5e-324, 1.7976931348623157e308,
                   2.2250738585072014e-308, 2.225073858507201e-308, 123456789012345680.0, 9007199254740993.0}) {
    cases.push_back(d);
    cases.push_back(-d);
  }
  for (double d : cases) {
    std::string actual;
    std::string expected;
    write_double(d, actual);
    reference_write_double(d, expected);
    ASSERT_EQ(actual, expected) << std::bit_cast<std::uint64_t>(d);
  }
}

TEST(DifferentialTest, ValuesBuiltInCodeWriteLikeTheReferenceInBothLayouts) {
  TextGenerator gen(5);
  for (int i = 0; i < 2000; ++i) {
    auto value = parse(gen.document(5));
    while (!value) value = parse(gen.document(5));  // a few edge numbers are out of range
    const std::string compact = to_compact_string(*value);
    ASSERT_EQ(compact, reference_compact(*value));
    // Appending to a buffer that already holds text keeps that text.
    std::string appended = "prefix";
    write_compact(*value, appended);
    ASSERT_EQ(appended, "prefix" + compact);
    ASSERT_EQ(to_pretty_string(*value), testing::reference_pretty(*value));
  }
}

TEST(DifferentialTest, DeepValuesWriteLikeTheReferenceInBothLayouts) {
  // Depths on both sides of the level where the writer stops recursing.
  TextGenerator gen(6);
  for (int depth = 1; depth <= 130; ++depth) {
    auto parsed = parse(gen.document(2));
    while (!parsed) parsed = parse(gen.document(2));  // a few edge numbers are out of range
    Value v = std::move(*parsed);
    for (int d = 0; d < depth; ++d) {
      if (gen.rng().one_in(2)) {
        // The old v moves into the new container before the assignment replaces it, so each pass
        // wraps it one level deeper. The "tail" element makes the writer return to the parent
        // array after the nested value.
        v = Value(Array{Value(d), std::move(v), Value("tail")});
      } else {
        Object o;
        o.insert_or_assign("a", Value(d));
        o.insert_or_assign("k", std::move(v));
        v = Value(std::move(o));
      }
    }
    ASSERT_EQ(to_compact_string(v), reference_compact(v)) << depth;
    ASSERT_EQ(to_pretty_string(v), testing::reference_pretty(v)) << depth;
    std::string appended = "[";
    write_pretty(v, appended);
    ASSERT_EQ(appended, "[" + testing::reference_pretty(v)) << depth;
  }
}

TEST(DifferentialTest, IntegersOfEveryLengthWriteLikeTheReference) {
  std::vector<std::uint64_t> cases = {0, std::numeric_limits<std::uint64_t>::max()};
  // The last step makes p 10^19, which still fits in 64 bits, so the loop ends without wrapping.
  for (std::uint64_t p = 1; p <= 1'000'000'000'000'000'000u; p *= 10) {
    // The last expression equals 10 * p - 1, the largest number with as many digits as p: for p =
    // 100 it is 900 + 99 = 999. With p - 1 and p, both sides of each digit-count change are
    // covered.
    cases.insert(cases.end(), {p - 1, p, p + 1, 2 * p, 9 * p + (p - 1)});
  }
  Rng rng{7};
  // The random shift of 0 to 63 varies the bit length; unshifted draws would nearly all have 19 or
  // 20 digits.
  for (int i = 0; i < 100'000; ++i) cases.push_back(rng.next() >> rng.below(64));
  for (const std::uint64_t u : cases) {
    std::string text;
    write_u64(u, text);
    ASSERT_EQ(text, std::to_string(u));
    ASSERT_EQ(to_compact_string(Value(u)), std::to_string(u));
    // Values above the signed maximum wrap to negatives, so the same list also tests those: the
    // unsigned maximum becomes -1.
    const auto i = static_cast<std::int64_t>(u);
    text.clear();
    write_i64(i, text);
    ASSERT_EQ(text, std::to_string(i));
    if (i < 0) {
      ASSERT_EQ(to_compact_string(Value(i)), std::to_string(i));
    }
  }
}

TEST(DifferentialTest, RandomIntegersOfEveryWidthWriteLikeTheReference) {
  // Each width from 1 to 20 digits equally often, both signs.
  Rng rng{9};
  std::string text;
  for (int i = 0; i < 1'000'000; ++i) {
    const int width = 1 + static_cast<int>(rng.below(20));
    std::uint64_t u;
    if (width == 20) {
      // Twenty-digit values stop at the unsigned maximum instead of at a run of nines, so they
      // need their own range, from 10^19 + 1 up to and including that maximum.
      u = 10'000'000'000'000'000'000ull + rng.below(std::numeric_limits<std::uint64_t>::max() - 10'000'000'000'000'000'000ull) + 1;
    } else {
      std::uint64_t low = 1;
      for (int k = 1; k < width; ++k) low *= 10;
      // Width 3 gives low = 100 plus 0 to 899, hence 100 to 999. Width 1 is separate so that zero
      // is included.
      u = (width == 1 ? 0 : low) + rng.below(width == 1 ? 10 : 9 * low);
    }
    text.clear();
    write_u64(u, text);
    ASSERT_EQ(text, std::to_string(u));
    text.assign(1, '[');
    write_compact(Value(u), text);
    ASSERT_EQ(std::string_view(text).substr(1), std::to_string(u));
    if (width < 20) {
      const auto negative = -static_cast<std::int64_t>(u);
      text.clear();
      write_i64(negative, text);
      ASSERT_EQ(text, std::to_string(negative));
    }
  }
}

TEST(DifferentialTest, UnevenLargeDocumentsAreWrittenWhole) {
  // The writer sizes its buffer from the first elements of the outermost
  // container; elements of very different sizes must still come out whole.
  const std::string big(1 << 20, 'x');
  // A huge first element followed by tiny ones makes a size guess from the front far too high.
  Array small_after_big{Value(big)};
  for (int i = 0; i < 100'000; ++i) small_after_big.emplace_back(i);
  Array big_after_small;
  for (int i = 0; i < 1000; ++i) big_after_small.emplace_back(i);
  // The opposite case: a thousand short numbers come first, then over two million characters, with
  // a newline and a quote that each grow when escaped.
  big_after_small.emplace_back(big + "\n\"" + big);
  Object members;
  members.insert_or_assign("a", Value(1));
  members.insert_or_assign("b", Value(big));
  members.insert_or_assign("c", Value(small_after_big));
  for (const Value& v : {Value(small_after_big), Value(big_after_small), Value(members)}) {
    const std::string expected = reference_compact(v);
    ASSERT_EQ(to_compact_string(v), expected);
    std::string prefixed = "prefix";
    write_compact(v, prefixed);
    // 6 is the length of "prefix". The size is checked first, and compare then yields a plain
    // number, so a mismatch does not print megabytes of text.
    ASSERT_EQ(prefixed.size(), expected.size() + 6);
    ASSERT_EQ(prefixed.compare(6, std::string::npos, expected), 0);
  }
}

}  // namespace
}  // namespace pellrun::json
