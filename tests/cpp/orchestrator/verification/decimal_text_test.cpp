/*
 * Pins down which texts parse_decimal_double reads as a number, and that a magnitude outside
 * double's range still yields a value instead of a refusal.
 */
#include "orchestrator/verification/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace pellrun::orchestrator {
namespace {

struct DecimalCase {
  std::string_view text;
  // nullopt means the text must be refused. The numbers are compared with ==, so they are ones a
  // double holds exactly, such as 0.25.
  std::optional<double> value;
};

TEST(DecimalTextTest, ReadsTheDecimalFormsOnly) {
  const DecimalCase cases[] = {
      {"5", 5.0},      {"5.", 5.0},       {".5", 0.5},      {"+5", 5.0},     {"-5", -5.0},    {"-.5", -0.5},
      {"1e3", 1000.0}, {"2.5E-1", 0.25},  {"007", 7.0},     {"", std::nullopt}, {".", std::nullopt},
      {"+", std::nullopt}, {"-", std::nullopt}, {"1.2.3", std::nullopt}, {"+-5", std::nullopt},
      {" 5", std::nullopt}, {"5 ", std::nullopt}, {"1e", std::nullopt}, {"e5", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_decimal_double(c.text), c.value) << "text: " << std::string(c.text);
  }
}

TEST(DecimalTextTest, OutOfRangeMagnitudesSaturate) {
  // 10^400 in plain digits, past the largest double (about 1.8e308); "1e400" below reaches the
  // same size through an exponent.
  const std::string huge = "1" + std::string(400, '0');
  EXPECT_EQ(parse_decimal_double(huge), std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_decimal_double("-" + huge), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_decimal_double("1e400"), std::numeric_limits<double>::infinity());
  // 10^-401, below the smallest subnormal (about 4.9e-324), so it rounds to zero.
  const std::optional<double> tiny = parse_decimal_double("0." + std::string(400, '0') + "1");
  ASSERT_TRUE(tiny.has_value());
  EXPECT_EQ(*tiny, 0.0);
  const std::optional<double> negative_tiny = parse_decimal_double("-1e-400");
  ASSERT_TRUE(negative_tiny.has_value());
  EXPECT_EQ(*negative_tiny, 0.0);
  // -0.0 == 0.0 holds, so only the sign bit shows that the minus survived.
  EXPECT_TRUE(std::signbit(*negative_tiny));
}

}  // namespace
}  // namespace pellrun::orchestrator
