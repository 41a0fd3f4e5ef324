/*
 * Checks the text scanners that pull equations out of a problem statement. Small helpers find a
 * math expression at the start or end of a text, list one-letter symbols and choose a variable.
 * The extractors for systems, single equations, root sums and subset counts return either a
 * structured result or an expression as text, and an empty result when the wording doesn't fit.
 * Several cases pin input limits and behaviour on very long text.
 */
#include "reasoning/planning/public_equations.h"

#include <gtest/gtest.h>

#include <string>

namespace pellrun::reasoning {
namespace {

using Pairs = std::vector<EquationPair>;
using Names = std::vector<std::string>;

TEST(PublicEquationsTest, LeadingAndTrailingExpressions) {
  // Leading blanks and the colon are dropped, and the scan stops at the first ordinary word, here
  // "and".
  EXPECT_EQ(leading_math_expression(" : x^2 + 3x - 1 and more"), "x^2 + 3x - 1");
  // A dot belongs to a number when a digit follows it, so "7." gives "7", while "3.25" and ".5x"
  // stay whole.
  EXPECT_EQ(leading_math_expression("7. Next"), "7");
  EXPECT_EQ(leading_math_expression("3.25 + .5x"), "3.25 + .5x");
  EXPECT_EQ(leading_math_expression("SIN(x) + Sqrt(2) + Pi"), "SIN(x) + Sqrt(2) + Pi");
  // The bytes are UTF-8 for the letter pi and the minus sign U+2212; both count as math, and the
  // closing comma is cut off.
  EXPECT_EQ(leading_math_expression("2\xCF\x80 \xE2\x88\x92 1,"), "2\xCF\x80 \xE2\x88\x92 1");
  EXPECT_FALSE(leading_math_expression("hello x"));
  EXPECT_FALSE(leading_math_expression("   "));
  EXPECT_FALSE(leading_math_expression(",,"));  // accepted tokens, cleaned to nothing

  EXPECT_EQ(trailing_math_expression("Solve x+y"), "x+y");
  EXPECT_EQ(trailing_math_expression("We know that sin(x) + 2  "), "sin(x) + 2");
  EXPECT_FALSE(trailing_math_expression("the end."));
  // From the trailing side a final comma isn't trimmed away; it leaves no expression at the end of
  // the text.
  EXPECT_FALSE(trailing_math_expression("Solve x,"));
  // Long prose stays linear: no quadratic rescans.
  std::string long_text;
  for (int i = 0; i < 200000; ++i) long_text += "( ";
  EXPECT_FALSE(trailing_math_expression(long_text + "."));
  // The run of 200,000 open brackets is kept whole: the result is `long_text` plus the final "x",
  // without "so ".
  EXPECT_EQ(trailing_math_expression("so " + long_text + "x")->size(), long_text.size() + 1);
}

TEST(PublicEquationsTest, SymbolsAndPreferredVariable) {
  // A letter followed by a digit still counts, as in "x1", but "y_1" and "xy" are longer names and
  // are skipped. Repeats are kept in order of appearance.
  EXPECT_EQ(single_letter_symbols("2x+y_1"), Names{"x"});
  EXPECT_EQ(single_letter_symbols("x1 + xy"), Names{"x"});
  EXPECT_EQ(single_letter_symbols("a + _ + a"), (Names{"a", "_", "a"}));
  // Preferred letters win wherever they stand, so "a" beats the earlier "b". With no preferred
  // letter, as in "q + k", the first one found is used.
  EXPECT_EQ(preferred_equation_variable("b + a", "c"), "a");
  EXPECT_EQ(preferred_equation_variable("q + t", "x"), "x");
  EXPECT_EQ(preferred_equation_variable("q + k", "1"), "q");
  EXPECT_FALSE(preferred_equation_variable("12", "3"));
  // Whitespace is removed outright, including U+3000, rather than reduced to one blank. The
  // literal is split before "c" because a hex escape would otherwise take the "c" as another
  // digit.
  EXPECT_EQ(collapse_whitespace(" a\t b\xE3\x80\x80" "c\n"), "abc");
}

TEST(PublicEquationsTest, EquationSystems) {
  const EquationSystem xy{Pairs{{"x+y", "3"}, {"x-y", "1"}}, Names{"x", "y"}};
  EXPECT_EQ(extract_equation_system("Solve the system of equations $\\begin{array}{l} x+y=3 \\\\ x-y=1 "
                                    "\\end{array}$ for x and y."),
            xy);
  EXPECT_EQ(extract_equation_system("Solve the system of equations x+y=3; x-y=1"), xy);
  EXPECT_EQ(extract_equation_system("Find the unique solution: x+y=3 and x-y=1"), xy);
  // The full stop and newline separate the two equations, and the variables come out as a, b
  // although b is written first.
  EXPECT_EQ(extract_equation_system("Use Gauss elimination: b + a = 7.\nb - a = 1."),
            (EquationSystem{Pairs{{"b + a", "7"}, {"b - a", "1"}}, Names{"a", "b"}}));
  EXPECT_FALSE(extract_equation_system("Solve x+y=3; x-y=1"));  // no trigger phrase
  // Answer placeholders don't count as right-hand sides.
  EXPECT_FALSE(extract_equation_system("system of equations: x = [ANS]; y = [ANS]"));
  EXPECT_FALSE(extract_equation_system("system of equations: x+y=3"));
  EXPECT_FALSE(extract_equation_system("system of equations: x=3; 2x=6"));  // one variable
  std::string many = "system of equations: ";
  for (const char c : std::string_view("abcdefghijklmnopq")) many += std::string(1, c) + "+" + c + "=1;";
  EXPECT_FALSE(extract_equation_system(many));  // 17 symbols
  // Other letters follow the preferred ones in order of appearance.
  auto mixed = extract_equation_system("system of equations: q + x = 1; p - x = 2");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->variables, (Names{"x", "q", "p"}));
}

TEST(PublicEquationsTest, SingleEquationAndRootSum) {
  const std::string problem =
      "Let p(x) = x^3 - 2x + 1 be a polynomial. Find the sum of f(r) = r^2 over each root r of p.";
  // A definition such as p(x) = ... is read as the polynomial set equal to 0, with x as the
  // variable; a plain equation keeps both of its sides.
  EXPECT_EQ(extract_single_equation(problem), (SingleEquation{"x^3 - 2x + 1", "0", "x"}));
  // The summand's index r is renamed to the polynomial's variable, so r^2 becomes x^2 inside the
  // Lambda.
  EXPECT_EQ(extract_root_sum(problem), "RootSum(Poly((x^3 - 2x + 1) - (0), x), Lambda(x, x^2))");
  EXPECT_EQ(extract_single_equation("Solve 2x + 1 = 7 now"), (SingleEquation{"2x + 1", "7", "x"}));
  EXPECT_FALSE(extract_single_equation("no equals here"));
  // An equation without any letter has no variable to solve for and is refused.
  EXPECT_FALSE(extract_single_equation("Compute 2 + 1 = 3"));
  // "For each s": the index is s, replaced where it stands alone.
  EXPECT_EQ(extract_root_sum("The polynomial q(t) = t^2 - 5t + 6 has roots. For each s, g(s) = s^2 + (s). Sum g."),
            "RootSum(Poly((t^2 - 5t + 6) - (0), t), Lambda(t, t^2 + (t)))");
  // The text defines no function to sum over the roots, so there is nothing to build a Lambda
  // from.
  EXPECT_FALSE(extract_root_sum("The polynomial q(x) = x^2 - 1 has roots r. Find the sum of the roots."));
}

TEST(PublicEquationsTest, SubsetParityCount) {
  const std::string tail = " have an even sum of their elements?";
  // Half of the 2^12 = 4096 subsets have an even sum, that is 2^11 = 2048; the result stays an
  // unevaluated expression.
  EXPECT_EQ(extract_subset_parity_count("How many subsets of {1, 2, ..., 12}" + tail), "2**(12-1)");
  // The bytes are the single ellipsis character U+2026, and the underscore in "1_2" is read as a
  // digit separator, giving 12.
  EXPECT_EQ(extract_subset_parity_count("How many subsets of {1,2,\xE2\x80\xA6,1_2}" + tail), "2**(12-1)");
  // The set is well formed but its upper end is too large to be accepted.
  EXPECT_FALSE(extract_subset_parity_count("How many subsets of {1, 2, ..., 20000}" + tail));
  // A group with an unusable end, here 0, is passed over and the next group is tried.
  EXPECT_EQ(extract_subset_parity_count("Subsets of {1, 2, ..., 0} or {1, 2, ..., 5}" + tail), "2**(5-1)");
  EXPECT_FALSE(extract_subset_parity_count("How many subsets of {1, 2, ..., 99999999999999999999999}" + tail));
  EXPECT_FALSE(extract_subset_parity_count("How many subsets of {1, 2, ..., 12}?"));
  EXPECT_FALSE(extract_subset_parity_count("subsets {1, 2, ..., 12" + tail));
  // Nested or unbalanced braces: only innermost groups count, in linear time.
  EXPECT_EQ(extract_subset_parity_count("subsets of {{1, 2, ..., 7}}" + tail), "2**(7-1)");
  EXPECT_FALSE(extract_subset_parity_count("subsets " + std::string(300000, '{') + "}" + tail));
}

}  // namespace
}  // namespace pellrun::reasoning
