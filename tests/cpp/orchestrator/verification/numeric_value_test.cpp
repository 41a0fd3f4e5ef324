#include "orchestrator/verification/numeric_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "orchestrator/verification/arithmetic_text.h"

namespace pellrun::orchestrator {
namespace {

ExactNumber exact(std::string_view text) { return *ExactNumber::from_decimal(text); }

TEST(NumericValueTest, NumericValuesCarryBothSides) {
  const NumericValue a = NumericValue::integer(5000000000);
  const NumericValue sum = a + NumericValue::integer(1);
  EXPECT_EQ(sum.approx, 5000000001.0);
  EXPECT_EQ(sum.exact->to_string(), "5000000001");
  // An irrational power leaves the value enclosed from there on.
  const NumericValue root = power(NumericValue::integer(2), NumericValue::of_double(0.5));
  EXPECT_FALSE(root.exact.has_value());
  ASSERT_TRUE(root.bounds.has_value());
  EXPECT_FALSE((root * root).exact.has_value());
  EXPECT_TRUE((root * root).bounds.has_value());
  EXPECT_FALSE(root.too_large);
  // A rational power stays exact.
  const NumericValue four_root = power(NumericValue::integer(4), NumericValue::of_double(0.5));
  EXPECT_EQ(four_root.exact->to_string(), "2");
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

TEST(NumericValueTest, ARoundingEnclosesWhatRoundsToItsDouble) {
  // Halfway to each neighbour: at 2^64 the double below is 2048 away, the one
  // above 4096.
  const NumericValue at_2_64 = NumericValue::rounding_to(0x1p64);
  ASSERT_TRUE(at_2_64.bounds.has_value());
  EXPECT_EQ(at_2_64.bounds->lower().to_string(), "18446744073709550592");
  EXPECT_EQ(at_2_64.bounds->upper().to_string(), "18446744073709553664");
  EXPECT_EQ(at_2_64.approx, 0x1p64);
  const NumericValue negative = NumericValue::rounding_to(-0x1p63);
  EXPECT_EQ(negative.bounds->lower().to_string(), "-9223372036854776832");
  EXPECT_EQ(negative.bounds->upper().to_string(), "-9223372036854775296");
  // The largest double has no neighbour above: what rounds to it reaches as
  // far past it as below it.
  const double largest = std::numeric_limits<double>::max();
  const NumericValue top = NumericValue::rounding_to(largest);
  ASSERT_TRUE(top.bounds.has_value());
  EXPECT_EQ(*top.bounds->upper().minus(*ExactNumber::from_double(largest)),
            *ExactNumber::from_double(largest)->minus(top.bounds->lower()));
  EXPECT_FALSE(NumericValue::rounding_to(std::numeric_limits<double>::infinity()).bounds.has_value());
  // Given again as an exact number, a rounding stands for both.
  const NumericValue both = either_of(NumericValue::integer(5), NumericValue::rounding_to(0x1p64));
  EXPECT_EQ(both.bounds->lower().to_string(), "5");
  EXPECT_EQ(both.bounds->upper().to_string(), "18446744073709553664");
  EXPECT_TRUE(same_value(either_of(NumericValue::integer(5), NumericValue::integer(5)), NumericValue::integer(5)));
}

// The enclosure of an arithmetic text's value as "[lower, upper]" in
// decimals of `digits` digits after the point, "exact p/q", or "none".
std::string enclosed(std::string_view text) {
  const std::optional<NumericValue> v = evaluate_arithmetic_value(text);
  if (!v) return "none";
  if (v->exact) return "exact " + v->exact->to_string();
  if (!v->bounds) return "double";
  return "enclosed";
}

TEST(NumericValueTest, EnclosuresFollowEveryStepAfterAnIrrationalPower) {
  const struct {
    std::string_view text;
    std::string_view outcome;
  } cases[] = {
      {"4^0.5 + 10^20 + 1000000 - 10^20", "exact 1000002"},
      {"144^0.5 * 10^27 + 496", "exact 12000000000000000000000000496"},
      {"2^0.5 * 2^0.5", "enclosed"},
      {"2^0.5 * 0", "exact 0"},
      {"(2^0.5 + 10^20) - 10^20", "enclosed"},
      {"2^0.5^2", "enclosed"},  // 2^(0.5^2) = 2^0.25
      {"(2^0.5)^2", "enclosed"},
      {"(2^0.5)^-2", "enclosed"},
      {"2^(2^0.5)", "enclosed"},  // an enclosed exponent, bounded through doubles
      {"2^0.123456789", "enclosed"},  // a root too deep, bounded through doubles
      // Undefined somewhere in an enclosure: no value.
      {"1/(2^0.5 * 2^0.5 - 2)", "none"},
      {"(2^0.5 * 2^0.5 - 2)^0.5", "none"},
      {"(-8)^(1/3)", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(enclosed(c.text), c.outcome) << std::string(c.text);
  // What the enclosures hold: 2 for (2^0.5)^2, within far less than a unit
  // in the last place of a double.
  const NumericValue square = *evaluate_arithmetic_value("(2^0.5)^2");
  EXPECT_TRUE(square.bounds->lower() < exact("2") && exact("2") < square.bounds->upper());
  EXPECT_TRUE(*square.bounds->upper().minus(square.bounds->lower()) < exact("1e-50"));
  const NumericValue drifted = *evaluate_arithmetic_value("(2^0.5 + 10^20) - 10^20");
  EXPECT_EQ(drifted.approx, 0.0);  // what doubles give
  EXPECT_TRUE(exact("1.41421356237") < drifted.bounds->lower());
  EXPECT_TRUE(drifted.bounds->upper() < exact("1.41421356238"));
}

}  // namespace
}  // namespace pellrun::orchestrator
