#include "orchestrator/verification/exact_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>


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

// The exact value of a short arithmetic of exact numbers: "a/b".
ExactNumber ratio(std::string_view a, std::string_view b) { return *exact(a).divided_by(exact(b)); }

std::string power_text(const ExactNumber& base, const ExactNumber& exponent) {
  const auto p = base.power(exponent);
  if (p) return p->to_string();
  return p.error() == ExactFailure::TooLarge ? "too large" : "not exact";
}

TEST(ExactNumberTest, RationalPowersAreExactWhereTheyAreRational) {
  const struct {
    ExactNumber base;
    ExactNumber exponent;
    std::string_view power;
  } cases[] = {
      {exact("4"), exact("0.5"), "2"},
      {exact("144"), exact("0.5"), "12"},
      {exact("8"), ratio("1", "3"), "2"},
      {exact("27"), ratio("2", "3"), "9"},
      {ratio("9", "4"), exact("0.5"), "3/2"},
      {exact("2"), exact("-3"), "1/8"},
      {exact("0.25"), exact("1.5"), "1/8"},
      {exact("6.25"), exact("-0.5"), "2/5"},
      {exact("1000"), ratio("2", "3"), "100"},
      {exact("0"), exact("0.5"), "0"},
      {exact("1"), ratio("1", "99"), "1"},
      // Irrational, undefined as a double, or a root too deep to take.
      {exact("2"), exact("0.5"), "not exact"},
      {exact("3"), ratio("1", "3"), "not exact"},
      {exact("-8"), ratio("1", "3"), "not exact"},
      {exact("0"), exact("-0.5"), "not exact"},
      {exact("4"), ratio("1", "101"), "not exact"},
      // A fractional power whose p-th power passes the bound may still be
      // small: no exact result, but not too large either.
      {exact("10"), ratio("3001", "2"), "not exact"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(power_text(c.base, c.exponent), c.power) << c.base.to_string() << " ^ " << c.exponent.to_string();
  }
}

TEST(ExactNumberTest, PowerBoundsHoldTheIrrationalPower) {
  const ExactNumber two = exact("2");
  const auto root = two.power_bounds(exact("0.5"), 192);
  ASSERT_TRUE(root.has_value());
  const auto& [low, high] = *root;
  // low^2 < 2 < high^2, and the two lie within 2^-190 of each other.
  EXPECT_TRUE(*low.times(low) < two);
  EXPECT_TRUE(two < *high.times(high));
  EXPECT_TRUE(*high.minus(low) < *two.power(exact("-190")));
  // 29037173009^1.5 = 4948020591358721.4508124138...: a double cannot tell
  // the unit; the bounds do.
  const auto big = exact("29037173009").power_bounds(exact("1.5"), 192);
  ASSERT_TRUE(big.has_value());
  EXPECT_TRUE(exact("4948020591358721.4508124138") < big->first);
  EXPECT_TRUE(big->second < exact("4948020591358721.4508124139"));
  // A negative exponent, and a rational power, which bounds itself.
  const auto inverse = two.power_bounds(exact("-0.5"), 64);
  ASSERT_TRUE(inverse.has_value());
  EXPECT_TRUE(exact("0.70710678118654752") < inverse->first && inverse->second < exact("0.70710678118654753"));
  const auto rational = exact("27").power_bounds(ratio("2", "3"), 64);
  ASSERT_TRUE(rational.has_value());
  EXPECT_EQ(rational->first.to_string(), "9");
  EXPECT_EQ(rational->second.to_string(), "9");
  // A tiny base, a deep root, and a negative base.
  const auto tiny = exact("2e-600").power_bounds(exact("0.5"), 64);
  ASSERT_TRUE(tiny.has_value());
  EXPECT_TRUE(exact("1.41421356237e-300") < tiny->first && tiny->second < exact("1.41421356238e-300"));
  EXPECT_EQ(two.power_bounds(ratio("1", "101"), 64).error(), ExactFailure::NotExact);
  EXPECT_EQ(exact("-2").power_bounds(exact("0.5"), 64).error(), ExactFailure::NotExact);
  EXPECT_EQ(exact("10").power_bounds(ratio("3001", "2"), 64).error(), ExactFailure::TooLarge);
}

TEST(ExactNumberTest, RoundingOutwardAndDoubleBounds) {
  const ExactNumber third = ratio("1", "3");
  const ExactNumber down = *third.rounded_down(8);
  const ExactNumber up = *third.rounded_up(8);
  EXPECT_TRUE(down < third && third < up);
  EXPECT_EQ(up.minus(down)->to_string(), "1/256");  // 85/256 and 86/256
  EXPECT_EQ(third.negated().rounded_up(8)->to_string(), down.negated().to_string());
  EXPECT_EQ(exact("5").rounded_down(8)->to_string(), "5");
  EXPECT_EQ(exact("0").rounded_up(8)->to_string(), "0");
  // The doubles around a value: equal when a double holds it.
  EXPECT_EQ(exact("14").double_bounds(), std::pair(14.0, 14.0));
  const auto tenth = exact("0.1").double_bounds();
  ASSERT_TRUE(tenth.has_value());
  EXPECT_EQ(tenth->second, std::nextafter(tenth->first, 1.0));
  EXPECT_TRUE(*ExactNumber::from_double(tenth->first) < exact("0.1"));
  EXPECT_TRUE(exact("0.1") < *ExactNumber::from_double(tenth->second));
  const auto negative = exact("-0.1").double_bounds();
  ASSERT_TRUE(negative.has_value());
  EXPECT_EQ(negative->first, -tenth->second);
  EXPECT_FALSE(exact("2").power(exact("1100"))->double_bounds().has_value());
  EXPECT_EQ(exact("18446744073709551615").to_u64(), 18446744073709551615u);
  EXPECT_EQ(exact("18446744073709551616").to_u64(), std::nullopt);
  EXPECT_EQ(exact("0.5").to_u64(), std::nullopt);
  EXPECT_EQ(exact("-1").to_u64(), std::nullopt);
}

// "first..last" for the integers that round to a double, or "none".
std::string rounding(double value) {
  const auto integers = integers_rounding_to(value);
  if (!integers) return "none";
  return integers->first.to_string() + ".." + integers->second.to_string();
}

TEST(ExactNumberTest, IntegersRoundingToADouble) {
  const struct {
    double value;
    std::string_view integers;
  } cases[] = {
      // Half a gap each way, the gap below a power of two being half the one
      // above: 2^53 - 1/2 is no integer, and 2^53 + 1 is a tie that goes to
      // the even 2^53 (not to 2^53 + 2, whose significand is odd).
      {0x1p53, "9007199254740992..9007199254740993"},
      {0x1p53 + 2, "9007199254740994..9007199254740994"},
      {0x1p53 + 4, "9007199254740995..9007199254740997"},
      {0x1p53 - 1, "9007199254740991..9007199254740991"},
      // Past 2^53 the ties are integers: a power of two (even) keeps both
      // ends, its odd neighbours neither.
      {0x1p54, "18014398509481983..18014398509481986"},
      {0x1p54 - 2, "18014398509481982..18014398509481982"},
      {0x1p54 + 4, "18014398509481987..18014398509481989"},
      {0x1p60, "1152921504606846912..1152921504606847104"},
      {0x1p60 - 128, "1152921504606846785..1152921504606846911"},
      {0x1p63, "9223372036854775296..9223372036854776832"},
      {0x1p63 - 1024, "9223372036854774273..9223372036854775295"},
      {0x1p64, "18446744073709550592..18446744073709553664"},
      {0x1p64 - 2048, "18446744073709548545..18446744073709550591"},
      // The same, mirrored, below zero.
      {-0x1p53, "-9007199254740993..-9007199254740992"},
      {-(0x1p53 + 2), "-9007199254740994..-9007199254740994"},
      {-0x1p63, "-9223372036854776832..-9223372036854775296"},
      // Below 2^53 an integral double is the one integer; other doubles none.
      {0x1p52, "4503599627370496..4503599627370496"},
      {5.0, "5..5"},
      {-0.0, "0..0"},
      {0.5, "none"},
      {1.5, "none"},
      {std::numeric_limits<double>::denorm_min(), "none"},
      {std::numeric_limits<double>::infinity(), "none"},
      {std::numeric_limits<double>::quiet_NaN(), "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(rounding(c.value), c.integers);
  }
  // The largest double (odd) has no neighbour above: what rounds to it
  // reaches as far past it as below it, the ties (which overflow) excluded.
  const double largest = std::numeric_limits<double>::max();
  const auto top = integers_rounding_to(largest);
  ASSERT_TRUE(top.has_value());
  const ExactNumber x = *ExactNumber::from_double(largest);
  const ExactNumber reach = *exact("2").power(exact("970"))->minus(exact("1"));
  EXPECT_EQ(*top->second.minus(x), reach);
  EXPECT_EQ(*x.minus(top->first), reach);
  EXPECT_EQ(integers_rounding_to(-largest)->first, top->second.negated());
}

}  // namespace
}  // namespace pellrun::orchestrator
