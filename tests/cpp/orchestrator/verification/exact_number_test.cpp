#include "orchestrator/verification/exact_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {
namespace {

// The exact text of a decimal, or "not exact" / "too large".
std::string decimal(std::string_view text) {
  const auto n = ExactNumber::from_decimal(text);
  if (n) return n->to_string();
  return n.error() == ExactFailure::TooLarge ? "too large" : "not exact";
}

ExactNumber exact(std::string_view text) { return *ExactNumber::from_decimal(text); }

TEST(ExactNumberTest, DecimalsReadExactly) {
  const struct {
    std::string_view text;
    std::string_view exact;
  } cases[] = {
      {"14", "14"},
      {"14.0", "14"},
      {"-0", "0"},
      {"+7", "7"},
      {"0.5", "1/2"},
      {".25", "1/4"},
      {"5.", "5"},
      {"14.00000001", "1400000001/100000000"},
      {"123456789012345679", "123456789012345679"},
      {"1e3", "1000"},
      {"2.5E-1", "1/4"},
      {"000000000000000000000000000001", "1"},
      {"1.2.3", "not exact"},
      {"", "not exact"},
      {"-", "not exact"},
      {"1e", "not exact"},
      {"x", "not exact"},
      {"1e700", "too large"},
      {"1e-700", "too large"},
  };
  for (const auto& c : cases) EXPECT_EQ(decimal(c.text), c.exact) << std::string(c.text);
  // Digits within the bound read; beyond it they do not.
  EXPECT_EQ(decimal(std::string(kMaxExactDigits, '9')).size(), kMaxExactDigits);
  EXPECT_EQ(decimal(std::string(kMaxExactDigits + 1, '9')), "too large");
  // Trailing zeros of a fraction and leading zeros cost nothing.
  EXPECT_EQ(decimal("1." + std::string(2000, '0')), "1");
  EXPECT_EQ(decimal(std::string(2000, '0') + "1"), "1");
}

TEST(ExactNumberTest, IntegersAndDoubles) {
  EXPECT_EQ(ExactNumber::from_u64(18446744073709551615u).to_string(), "18446744073709551615");
  EXPECT_EQ(ExactNumber::from_i64(std::numeric_limits<std::int64_t>::min()).to_string(), "-9223372036854775808");
  EXPECT_EQ(ExactNumber::from_double(14.0)->to_string(), "14");
  EXPECT_EQ(ExactNumber::from_double(0.1)->to_string(), "3602879701896397/36028797018963968");
  EXPECT_FALSE(ExactNumber::from_double(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(ExactNumber::from_double(std::nan("")).has_value());
  // Every finite double fits, the largest and the smallest subnormal alike.
  EXPECT_TRUE(ExactNumber::from_double(std::numeric_limits<double>::max())->is_integer());
  EXPECT_FALSE(ExactNumber::from_double(std::numeric_limits<double>::denorm_min())->is_integer());
}

TEST(ExactNumberTest, Arithmetic) {
  EXPECT_EQ(exact("5000000000").plus(exact("3"))->to_string(), "5000000003");
  EXPECT_EQ(exact("0.1").plus(exact("0.2"))->to_string(), "3/10");
  EXPECT_EQ(exact("7").minus(exact("10"))->to_string(), "-3");
  EXPECT_EQ(exact("2.5").times(exact("4"))->to_string(), "10");
  EXPECT_EQ(exact("1").divided_by(exact("3"))->to_string(), "1/3");
  EXPECT_EQ(exact("1").divided_by(exact("0")).error(), ExactFailure::NotExact);
  EXPECT_EQ(exact("2").power(exact("10"))->to_string(), "1024");
  EXPECT_EQ(exact("2").power(exact("-2"))->to_string(), "1/4");
  EXPECT_EQ(exact("-2").power(exact("3"))->to_string(), "-8");
  EXPECT_EQ(exact("-0.5").power(exact("-3"))->to_string(), "-8");
  EXPECT_EQ(exact("0").power(exact("0"))->to_string(), "1");
  EXPECT_EQ(exact("0").power(exact("5"))->to_string(), "0");
  EXPECT_EQ(exact("0").power(exact("-1")).error(), ExactFailure::NotExact);
  EXPECT_EQ(exact("2").power(exact("0.5")).error(), ExactFailure::NotExact);
  // ±1 to any power needs no room; other bases are refused before the work.
  EXPECT_EQ(exact("-1").power(exact("1" + std::string(500, '0') + "1"))->to_string(), "-1");
  EXPECT_EQ(exact("2").power(exact("2047"))->to_string().size(), 617u);
  EXPECT_EQ(exact("2").power(exact("2048")).error(), ExactFailure::TooLarge);
  EXPECT_EQ(exact("2").power(exact("2049")).error(), ExactFailure::TooLarge);
  EXPECT_EQ(exact("2").power(exact("-3000")).error(), ExactFailure::TooLarge);
  EXPECT_EQ(exact("3").power(exact(std::string(600, '9'))).error(), ExactFailure::TooLarge);
  const ExactNumber big = *exact("2").power(exact("2000"));
  EXPECT_EQ(big.times(big).error(), ExactFailure::TooLarge);
}

TEST(ExactNumberTest, NumericValuesCarryBothSides) {
  const NumericValue a = NumericValue::integer(5000000000);
  const NumericValue sum = a + NumericValue::integer(1);
  EXPECT_EQ(sum.approx, 5000000001.0);
  EXPECT_EQ(sum.exact->to_string(), "5000000001");
  // A fractional power leaves the value a double from there on.
  const NumericValue root = power(NumericValue::integer(2), NumericValue::of_double(0.5));
  EXPECT_FALSE(root.exact.has_value());
  EXPECT_FALSE((root * root).exact.has_value());
  EXPECT_FALSE(root.too_large);
  // Too large stays too large.
  const NumericValue huge = power(NumericValue::integer(2), NumericValue::integer(5000));
  EXPECT_TRUE(huge.too_large);
  EXPECT_TRUE((huge - huge + NumericValue::integer(1)).too_large);
  // Division by zero keeps the double's answer and no exact side.
  const NumericValue inf = NumericValue::integer(1) / NumericValue::integer(0);
  EXPECT_TRUE(std::isinf(inf.approx));
  EXPECT_FALSE(inf.exact.has_value());
  EXPECT_TRUE(same_value(NumericValue::of_double(14.0), NumericValue::integer(14)));
  EXPECT_FALSE(same_value(NumericValue::of_double(14.00000001), NumericValue::integer(14)));
}

TEST(ExactNumberTest, MatchesExpected) {
  const NumericValue fourteen = NumericValue::integer(14);
  const NumericValue third = NumericValue::integer(1) / NumericValue::integer(3);
  const NumericValue billions = NumericValue::integer(5000000000);
  const NumericValue billions_double = NumericValue::approximate(5000000000.0);
  const NumericValue two_to_60_double = NumericValue::approximate(std::ldexp(1.0, 60));
  const NumericValue below_two_to_53_double = NumericValue::approximate(4948020591358721.0);
  const NumericValue two_to_70 = power(NumericValue::integer(2), NumericValue::integer(70));
  const NumericValue tenth_of_thirty = *read_decimal("0.1") * NumericValue::integer(30);
  // 1 exactly, 0 in doubles.
  const NumericValue drifted = power(NumericValue::integer(10), NumericValue::integer(20)) + NumericValue::integer(1) -
                               power(NumericValue::integer(10), NumericValue::integer(20));
  const struct {
    NumericValue candidate;
    const NumericValue* expected;
    bool matches;
  } cases[] = {
      // Closeness decides below a whole unit.
      {NumericValue::integer(14), &fourteen, true},
      {NumericValue::of_double(14.0), &fourteen, true},
      {NumericValue::of_double(14.00000001), &fourteen, true},
      {NumericValue::of_double(14.0000000000001), &fourteen, true},
      {NumericValue::approximate(14.0), &fourteen, true},
      {NumericValue::of_double(14.0000001), &fourteen, false},
      {NumericValue::integer(15), &fourteen, false},
      {NumericValue::of_double(0.333333333), &third, true},
      {NumericValue::of_double(0.3333), &third, false},
      {NumericValue::integer(1) / NumericValue::integer(3), &third, true},
      {NumericValue::integer(3), &tenth_of_thirty, true},
      // The guard: relatively close, but a whole unit or more off.
      {NumericValue::of_double(5000000000.5), &billions, true},
      {NumericValue::integer(5000000001), &billions, false},
      {NumericValue::of_double(5000000000.5), &billions_double, true},
      {NumericValue::integer(5000000001), &billions_double, false},
      // Half a unit off by its exact value, though its rounding is a unit off.
      {*read_decimal("4948020591358721.5"), &below_two_to_53_double, true},
      {*read_decimal("4948020591358722"), &below_two_to_53_double, false},
      // Past 2^53 a double expected value cannot tell, and closeness decides.
      {NumericValue::integer(1152921504606846977), &two_to_60_double, true},
      // A candidate that is only a double counts as its binary value.
      {NumericValue::approximate(std::ldexp(1.0, 70)), &two_to_70, true},
      {NumericValue::approximate(std::ldexp(1.0, 70) * (1 + 0x1p-52)), &two_to_70, false},
      // The exact side decides where double arithmetic drifted.
      {NumericValue::integer(1), &drifted, true},
      {NumericValue::integer(0), &drifted, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_expected(c.candidate, *c.expected), c.matches)
        << c.candidate.approx << " against " << c.expected->approx;
  }
  // An expected value past the bound matches nothing.
  NumericValue unknown = NumericValue::approximate(1.0);
  unknown.too_large = true;
  EXPECT_FALSE(matches_expected(NumericValue::integer(1), unknown));
}

}  // namespace
}  // namespace pellrun::orchestrator
