/*
 * Tests the readers that take LaTeX fractions and polynomials in text form apart. Brace matching
 * finds the argument groups, the fraction readers return their raw text, and the polynomial
 * readers turn such text into exact rational coefficients. Malformed input is reported through an
 * empty optional or a false return, so the tests check that result before using a value.
 */
#include "orchestrator/verification/fraction_readers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pellrun::orchestrator {
namespace {

TEST(FractionReadersTest, BracedGroup) {
  const std::optional<BracedGroup> group = braced_group_at("{a{b}c}d", 0);
  ASSERT_TRUE(group.has_value());
  EXPECT_EQ(group->content, "a{b}c");
  // The end is one past the matching brace: the outer group fills positions 0 to 6, so reading can
  // resume at 7.
  EXPECT_EQ(group->end, 7u);  // the position of d
  EXPECT_EQ(braced_group_at("{a", 0), std::nullopt);
  EXPECT_EQ(braced_group_at("x{a}", 0), std::nullopt);
  // Position 3 equals the text's length, so a start at the very end gives no group instead of an
  // out-of-range read.
  EXPECT_EQ(braced_group_at("{a}", 3), std::nullopt);
  // The escaped brace counts as an opening one, so the depth goes 1, 2, 1 and the outer group
  // never closes.
  const std::optional<BracedGroup> escaped = braced_group_at("{\\{}", 0);  // backslashes have no effect
  EXPECT_EQ(escaped, std::nullopt);
}

TEST(FractionReadersTest, FracArguments) {
  using Args = std::pair<std::string, std::string>;
  // A nested fraction stays unparsed text inside the argument.
  EXPECT_EQ(frac_arguments("\\frac{1}{\\frac{2}{3}}"), (Args{"1", "\\frac{2}{3}"}));
  EXPECT_EQ(frac_arguments("\\frac {a} \n{b}"), (Args{"a", "b"}));
  EXPECT_EQ(frac_arguments("\\frac12"), std::nullopt);
  EXPECT_EQ(frac_arguments("no fraction"), std::nullopt);
  // The start is the position of the backslash. The command takes positions 1 to 5 and the two
  // groups 6 to 11, which leaves y at 12.
  EXPECT_EQ(skip_frac_arguments("x\\frac{1}{2}y", 1), 12u);
  EXPECT_EQ(skip_frac_arguments("\\frac{1}", 0), std::nullopt);
}

// Case is folded only for finding the phrase; the fraction comes back exactly as written, inner
// space included. The search runs forward from the phrase, so a fraction before it does not count.
TEST(FractionReadersTest, FracAfterPhraseFoldsCase) {
  EXPECT_EQ(frac_after_phrase("The expression \\frac {2x+2}{x+1} is", "Expression"), "\\frac {2x+2}{x+1}");
  EXPECT_EQ(frac_after_phrase("\\frac{1}{2} before the Expression", "expression"), std::nullopt);
  EXPECT_EQ(frac_after_phrase("no phrase \\frac{1}{2}", "expression"), std::nullopt);
}

// A linear polynomial's (constant, coefficient) as exact texts.
using PolynomialTexts = std::pair<std::string, std::string>;

// Turns a polynomial into comparable strings. It dereferences exact without a test, so it suits
// only polynomials whose numbers carry an exact value.
std::optional<PolynomialTexts> texts(const std::optional<LinearPolynomial>& p) {
  if (!p) return std::nullopt;
  return PolynomialTexts{p->constant.exact->to_string(), p->coefficient.exact->to_string()};
}

// Decimals become reduced fractions, so 0.1x+0.2 gives 1/10 and 1/5 with no rounding. Dollar signs
// and braces around numbers are dropped, while two signs in a row, an explicit product sign or
// empty text give no polynomial.
TEST(FractionReadersTest, LinearPolynomial) {
  struct Case {
    std::string_view text;
    std::optional<PolynomialTexts> value;
  };
  const Case cases[] = {
      {"3x - 2", PolynomialTexts{"-2", "3"}},
      {"-x", PolynomialTexts{"0", "-1"}},
      {"{2}x+{5}", PolynomialTexts{"5", "2"}},
      {"2x+3y", PolynomialTexts{"0", "5"}},
      {"3x^2", PolynomialTexts{"0", "3"}},
      {"$7$", PolynomialTexts{"7", "0"}},
      {"0.1x+0.2", PolynomialTexts{"1/5", "1/10"}},
      {"x+-2", std::nullopt},
      {"", std::nullopt},
      {"2*x", std::nullopt},
      {"--3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(texts(parse_linear_polynomial(c.text)), c.value) << std::string(c.text);
  const std::optional<LinearFraction> fraction = parse_frac_of_linear_polynomials("\\frac{2x+1}{x-3}");
  ASSERT_TRUE(fraction.has_value());
  EXPECT_EQ(texts(fraction->numerator), (PolynomialTexts{"1", "2"}));
  EXPECT_EQ(texts(fraction->denominator), (PolynomialTexts{"-3", "1"}));
  // One unreadable half makes the whole fraction fail.
  EXPECT_FALSE(parse_frac_of_linear_polynomials("\\frac{2x+1}{}").has_value());
}

TEST(FractionReadersTest, PolynomialTerms) {
  PolynomialTerms terms;
  EXPECT_TRUE(add_polynomial_term("-x^3", terms));
  EXPECT_TRUE(add_polynomial_term("5", terms));
  EXPECT_TRUE(add_polynomial_term("2x", terms));
  // Terms with equal exponents add up: 2x and 3x^+1 both land on exponent 1, giving 5.
  EXPECT_TRUE(add_polynomial_term("+3x^+1", terms));
  std::map<std::uint64_t, std::string> exact;
  for (const auto& [exponent, coefficient] : terms) exact[exponent] = coefficient.exact->to_string();
  EXPECT_EQ(exact, (std::map<std::uint64_t, std::string>{{0, "5"}, {1, "5"}, {3, "-1"}}));
  // Coefficients are read exactly: a double would drop the last unit.
  PolynomialTerms large;
  EXPECT_TRUE(add_polynomial_term("10000000000000001x^2", large));
  EXPECT_TRUE(add_polynomial_term("-0.1x^2", large));
  // The sum is 100000000000000010/10 - 1/10. The integer read first lies above 2^53 and is odd, so
  // a double could not hold it.
  EXPECT_EQ(large.at(2).exact->to_string(), "100000000000000009/10");
  // The long exponent is 2^64, one more than the uint64_t key can hold; it must be refused, not
  // wrapped to 0.
  for (std::string_view bad : {"x^", "x^-2", "2*x", "", "+", "x^2y", "x^18446744073709551616", "ax"}) {
    PolynomialTerms untouched;
    EXPECT_FALSE(add_polynomial_term(bad, untouched)) << std::string(bad);
  }
  PolynomialTerms huge;
  EXPECT_TRUE(add_polynomial_term("x^18446744073709551615", huge));
  EXPECT_EQ(huge.begin()->first, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(huge.size(), 1u);
}

// A bare x^2 has the constant 0, whereas a leading factor other than 1 or a second term that is
// not a number gives no value.
TEST(FractionReadersTest, ConstantAfterXSquared) {
  const auto constant = [](std::string_view text) -> std::optional<std::string> {
    const std::optional<NumericValue> value = constant_after_x_squared(text);
    if (!value) return std::nullopt;
    return value->exact->to_string();
  };
  EXPECT_EQ(constant("x^2+3"), "3");
  EXPECT_EQ(constant("x^2-1"), "-1");
  EXPECT_EQ(constant("x^2"), "0");
  EXPECT_EQ(constant("x^2+12345678901234567"), "12345678901234567");
  EXPECT_EQ(constant("2x^2"), std::nullopt);
  EXPECT_EQ(constant("x^2+y"), std::nullopt);
}

}  // namespace
}  // namespace pellrun::orchestrator
