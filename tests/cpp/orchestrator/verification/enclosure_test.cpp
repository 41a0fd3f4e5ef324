#include "orchestrator/verification/enclosure.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pellrun::orchestrator {
namespace {

ExactNumber exact(std::string_view text) { return *ExactNumber::from_decimal(text); }

Enclosure between(std::string_view lower, std::string_view upper) { return Enclosure(exact(lower), exact(upper)); }

// Whether `e` holds `value`.
bool holds(const Enclosure& e, std::string_view value) {
  const ExactNumber v = exact(value);
  return !(v < e.lower()) && !(e.upper() < v);
}

TEST(EnclosureTest, StepsHoldEveryResult) {
  const Enclosure a = between("1", "2");
  const Enclosure b = between("-3", "4");
  EXPECT_TRUE(holds(*a.plus(b), "-2") && holds(*a.plus(b), "6"));
  EXPECT_TRUE(holds(*a.minus(b), "-3") && holds(*a.minus(b), "5"));
  const Enclosure product = *a.times(b);
  EXPECT_EQ(product.lower().to_string(), "-6");
  EXPECT_EQ(product.upper().to_string(), "8");
  EXPECT_EQ(a.divided_by(b).error(), ExactFailure::NotExact);  // b holds zero
  EXPECT_TRUE(holds(*b.divided_by(a), "-3") && holds(*b.divided_by(a), "4"));
  EXPECT_EQ(a.negated().lower().to_string(), "-2");
  EXPECT_TRUE(b.holds_zero());
  EXPECT_EQ(b.smallest_magnitude().to_string(), "0");
  EXPECT_EQ(b.largest_magnitude().to_string(), "4");
  // A point stays a point, exactly.
  const Enclosure third = *Enclosure(exact("1")).divided_by(Enclosure(exact("3")));
  EXPECT_TRUE(third.is_point());
  EXPECT_EQ(third.lower().to_string(), "1/3");
}

TEST(EnclosureTest, EndpointsAreRoundedOutwardToABoundedSize) {
  // 1/3 to 1/3 + 10^-100: its endpoints rounded outward stay within a
  // relative 2^-190 and hold the interval.
  const Enclosure narrow(exact("1").divided_by(exact("3")).value(),
                         exact("1").divided_by(exact("3"))->plus(exact("1e-100")).value());
  const Enclosure sum = *narrow.plus(narrow);
  EXPECT_TRUE(sum.lower() < *exact("2").divided_by(exact("3")));
  EXPECT_TRUE(*exact("2").divided_by(exact("3"))->plus(exact("2e-100")) < sum.upper());
  EXPECT_TRUE(*sum.upper().minus(sum.lower()) < exact("1e-57"));
  EXPECT_LE(sum.upper().to_string().size(), 130u);  // two numbers of about 58 digits, not hundreds
}

TEST(EnclosureTest, Powers) {
  // Integer powers: an even power of an enclosure that holds zero starts
  // there; an odd one keeps the sign.
  const Enclosure around_zero = between("-2", "3");
  const Enclosure square = *around_zero.power(Enclosure(exact("2")));
  EXPECT_EQ(square.lower().to_string(), "0");
  EXPECT_EQ(square.upper().to_string(), "9");
  const Enclosure cube = *around_zero.power(Enclosure(exact("3")));
  EXPECT_EQ(cube.lower().to_string(), "-8");
  EXPECT_EQ(cube.upper().to_string(), "27");
  const Enclosure negative_square = *between("-3", "-2").power(Enclosure(exact("2")));
  EXPECT_EQ(negative_square.lower().to_string(), "4");
  EXPECT_EQ(negative_square.upper().to_string(), "9");
  EXPECT_EQ(around_zero.power(Enclosure(exact("-2"))).error(), ExactFailure::NotExact);
  const Enclosure inverse = *between("2", "4").power(Enclosure(exact("-1")));
  EXPECT_TRUE(holds(inverse, "0.25") && holds(inverse, "0.5"));
  // Fractional powers: exact endpoints for a small root degree, through
  // doubles otherwise; undefined where the base may be negative.
  const Enclosure root = *between("4", "9").power(Enclosure(exact("0.5")));
  EXPECT_EQ(root.lower().to_string(), "2");
  EXPECT_EQ(root.upper().to_string(), "3");
  const Enclosure deep = *Enclosure(exact("2")).power(Enclosure(exact("0.0001")));
  EXPECT_TRUE(holds(deep, "1.00006931712037656919") && !deep.is_point());
  const Enclosure enclosed_exponent = *Enclosure(exact("4")).power(between("0.5", "1.5"));
  EXPECT_TRUE(holds(enclosed_exponent, "2") && holds(enclosed_exponent, "8"));
  EXPECT_EQ(between("-1", "4").power(Enclosure(exact("0.5"))).error(), ExactFailure::NotExact);
  EXPECT_EQ(between("0", "4").power(Enclosure(exact("-0.5"))).error(), ExactFailure::NotExact);
  EXPECT_EQ(between("0", "4").power(Enclosure(exact("0.5")))->lower().to_string(), "0");
}

}  // namespace
}  // namespace pellrun::orchestrator
