#include "orchestrator/verification/displayed_formula_checks.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "check_verdict.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "number_spellings.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_table;

// A letter form's doubles: coefficients and constant.
using Doubles = std::pair<std::map<char, double>, double>;

Doubles doubles(const LetterLinearForm& form) {
  Doubles out{{}, form.constant.approx};
  for (const auto& [letter, coefficient] : form.coefficients) out.first[letter] = coefficient.approx;
  return out;
}

std::optional<Doubles> doubles(const std::optional<LetterLinearForm>& form) {
  if (!form) return std::nullopt;
  return doubles(*form);
}

std::string system_problem(std::string_view rows, std::string_view blanks) {
  return "Solve the system of equations $\\left\\{\\begin{array}{l} " + std::string(rows) +
         " \\end{array}\\right.$ " + std::string(blanks);
}

TEST(DisplayedFormulaChecksTest, LinearSystemSolution) {
  const std::string problem = system_problem("2x+3y=7 \\\\ x-y=1", "Give x = [ANS] and y = [ANS].");
  const std::string no_blanks = system_problem("2x+3y=7 \\\\ x-y=1", "Find x and y.");
  expect_table(check_linear_system_solution, {
      {problem, R"({"x":2,"y":1})", "pass"},
      {problem, R"("x = 2, y = 1")", "pass"},
      {problem, "[2, 1]", "pass"},
      {problem, R"({"answer":"x=2;y=1"})", "pass"},
      {problem, R"({"x":1,"y":2})", "fail"},
      {no_blanks, R"({"x":2,"y":1})", "pass"},
      {problem, R"({"x":2})", "none"},
      {problem, R"("two and one")", "none"},
      {system_problem("2x+3y &= 7 \\\\ x-y &= 1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "none"},
      // z is free: x = 2 and y = 1 solve it only where z = 0.
      {system_problem("2x+3y+z=7 \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "none"},
      {system_problem("2x+3y=7 \\\\ x-y=1", "x = [ANS], y = [ANS], z = [ANS]"), R"({"x":2,"y":1,"z":0})", "none"},
      {system_problem("3 = 3 \\\\ 2x = 4 \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "none"},
      {system_problem("3/4x+2*y=3.5 \\\\ -x+y=-1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "pass"},
      // An equation in one letter is an equation of the system too: with x = 5
      // the system has no solution, and with x = 2 its one.
      {"Solve the system of equations: x+y=3, x-y=1, x=5. Give x = [ANS], y = [ANS]", R"({"x":2,"y":1})", "none"},
      {"Solve the system of equations:\nx+y=3\nx-y=1\nx=5\nx = [ANS], y = [ANS]", R"({"x":2,"y":1})", "none"},
      {"Solve the system of equations: x+y=3, x-y=1, x=2. Give x = [ANS], y = [ANS]", R"({"x":2,"y":1})", "pass"},
      {"Solve the system of equations: x+y=3, x-y=1, x=2. Give x = [ANS], y = [ANS]", R"({"x":1,"y":2})", "fail"},
      // Pieces split at commas: a number written with thousands commas would
      // be cut into two, so such a system is not read.
      {system_problem("x+y=1,000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":500,"y":500})", "none"},
      {system_problem("x+y=1,000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.5,"y":0.5})", "none"},
      {system_problem("x+y=1{,}000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.5,"y":0.5})", "none"},
      {system_problem("x+y=1, x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.5,"y":0.5})", "pass"},
      // A side ends where an expression does, and the system's pieces are
      // split at commas: a number written with an apostrophe, a no-break or
      // thin space or a decimal comma would be read as its first part.
      {system_problem("x+y=1'000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.5,"y":0.5})", "none"},
      {system_problem("x+y=1'000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":500,"y":500})", "none"},
      {system_problem("x+y=1\u00a0000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.5,"y":0.5})", "none"},
      {system_problem("x+y=1\u2009000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.5,"y":0.5})", "none"},
      {system_problem("x+y=2,5 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":1,"y":1})", "none"},
      {system_problem("x+y=2{,}5 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":1,"y":1})", "none"},
      // Blanks and "\," are dropped before the sides are read: 1 000 is 1000.
      {system_problem("x+y=1 000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":500,"y":500})", "pass"},
      {system_problem("x+y=1 000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.5,"y":0.5})", "fail"},
      {system_problem("x+y=1\\,000 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":500,"y":500})", "pass"},
      {"Solve the linear system:\nx+y=2\nx-y=0\nx = [ANS], y = [ANS]", R"({"x":1,"y":1})", "pass"},
      {"Solve the linear system x+y=2; x-y=0 for x = [ANS] and y = [ANS].", R"({"x":1,"y":1})", "none"},
      {"Solve:\nx+y=2\nx-y=0\nx = [ANS], y = [ANS]", R"({"x":1,"y":1})", "none"},  // no trigger
      // Only the first array is read: a second may hold the system asked about.
      {system_problem("x+y=2 \\\\ x-y=0",
                      "or else $\\begin{array}{l} x+y=4 \\\\ x-y=2 \\end{array}$ x = [ANS], y = [ANS]"),
       R"({"x":1,"y":1})", "none"},
  });
}

TEST(DisplayedFormulaChecksTest, SystemDecidesOnlyWhereItHasOneSolution) {
  const std::string dependent = system_problem("x+y=3 \\\\ 2x+2y=6", "Give x = [ANS] and y = [ANS].");
  const std::string listed = "Solve the linear system x+y=3, 2x+2y=6. Find x and y.";
  const std::string inconsistent = system_problem("x+y=3 \\\\ x+y=4", "Give x = [ANS] and y = [ANS].");
  // Three unknowns, two asked for: the system is solved whole (z = 4).
  const std::string three = system_problem("x+y+z=1 \\\\ x-y=-7 \\\\ x+z=-1", "Give x = [ANS] and y = [ANS].");
  const std::string three_named = system_problem("x+y+z=1 \\\\ x-y=-7 \\\\ x+z=-1", "Find x and y.");
  const std::string three_free = system_problem("x+y+z=1 \\\\ x-y=-7", "Give x = [ANS] and y = [ANS].");
  expect_table(check_linear_system_solution, {
      {dependent, R"("x = 1, y = 2")", "none"},
      {dependent, R"("x = 5, y = -2")", "none"},
      {dependent, R"("x = 5, y = 5")", "none"},
      {listed, R"("x = 1, y = 2")", "none"},
      {inconsistent, R"("x = 1, y = 2")", "none"},
      {three, R"("x = -5, y = 2")", "pass"},
      {three, "[-5, 2]", "pass"},
      {three, R"("x = -5, y = 3")", "fail"},
      {three, R"("x = -4, y = 3")", "fail"},
      {three, R"("x = -5, y = 2, z = 4")", "pass"},
      {three_named, R"("x = -5, y = 2")", "pass"},
      {three_named, R"("x = -4, y = 3")", "fail"},
      {three_free, R"("x = -5, y = 2")", "none"},
      // A letter asked for that no equation holds has no value they fix.
      {system_problem("x+y=3 \\\\ x-y=1", "Give x = [ANS], y = [ANS] and w = [ANS]."), R"("x=2, y=1, w=0")",
       "none"},
  });
}

TEST(DisplayedFormulaChecksTest, SidesWrittenInPartsAreNotRead) {
  // A side's number is read whole or the system is not judged: the sides
  // drop blanks and "\\," (1 200 is 1200) and evaluate arithmetic (3/4,
  // 10^3), and read no number in part.
  for (const testing::Spelling& spelling : testing::kSpellings) {
    // A letter is a variable of the sides: "1.2M" is 1.2 times M there.
    if (is_ascii_letter(spelling.written.back())) continue;
    const std::string problem =
        system_problem("x+y=" + std::string(spelling.written) + " \\\\ x-y=0", "x = [ANS], y = [ANS]");
    const bool read = (spelling.whole_for & testing::kDisplayedSide) != 0;
    expect_table(check_linear_system_solution, {
        {problem, fmt::format(R"({{"x":{},"y":{}}})", spelling.value / 2, spelling.value / 2), read ? "pass" : "none"},
        {problem, fmt::format(R"({{"x":{},"y":{}}})", spelling.first_part / 2, spelling.first_part / 2),
         read ? "fail" : "none"},
    });
  }
  expect_table(check_linear_system_solution, {
      {system_problem("\\frac{1}{2}x+y=3 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0.25,"y":0.25})", "none"},
      {system_problem("x+y=1\\,5 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":7.5,"y":7.5})", "none"},
      {system_problem("x+y=12 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":6,"y":6})", "pass"},
      // A letter after a number is a variable's unless it may continue the
      // number: an exponent or a scale is no variable.
      {system_problem("2x-y=33E+12 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":33000000000000,"y":33000000000000})",
       "none"},
      {system_problem("2x-y=33E+12 \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":12,"y":12})", "none"},
      {system_problem("x+y=156k \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":78000,"y":78000})", "none"},
      {system_problem("x+y=156k \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":0,"y":0})", "none"},
      {system_problem("2x+3y=7 \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "pass"},
  });
}

TEST(DisplayedFormulaChecksTest, ATermOfTheQuantityIsNoSide) {
  // A side reads plain arithmetic whole ("2*3", "3 + 4"); any other quantity
  // whose number ends or starts the side (a constant, a factorial, an amount
  // with a unit) is not read as that number.
  for (const testing::Quantity& q : testing::kQuantities) {
    const std::string problem =
        system_problem("x+y=" + std::string(q.written) + " \\\\ x-y=0", "x = [ANS], y = [ANS]");
    const std::optional<NumericValue> arithmetic = evaluate_arithmetic_value(q.written);
    const double first_part = std::string_view(q.written).starts_with("half") ? q.last_part : q.first_part;
    if (arithmetic) {
      expect_table(check_linear_system_solution, {
          {problem, fmt::format(R"({{"x":{},"y":{}}})", arithmetic->approx / 2, arithmetic->approx / 2), "pass"},
          {problem, fmt::format(R"({{"x":{},"y":{}}})", first_part / 2, first_part / 2), "fail"},
      });
      continue;
    }
    expect_table(check_linear_system_solution, {
        {problem, fmt::format(R"({{"x":{},"y":{}}})", first_part / 2, first_part / 2), "none"},
        {problem, fmt::format(R"({{"x":{},"y":{}}})", q.value / 2, q.value / 2), "none"},
    });
  }
  expect_table(check_linear_system_solution, {
      // 5 metres: m is no variable the blanks name.
      {system_problem("x+y=5m \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":3,"y":2})", "none"},
      {system_problem("x+y=5 m \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":3,"y":2})", "none"},
      {system_problem("2x+3y=7\\pi \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "none"},
      {system_problem("2x+3y=7 \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "pass"},
      {system_problem("2x+3y={7} \\\\ x-y=1", "x = [ANS], y = [ANS]"), R"({"x":2,"y":1})", "pass"},
  });
}

TEST(DisplayedFormulaChecksTest, ALetterAfterANumberIsTheVariableItNames) {
  // A letter that writes a scale or an exponent elsewhere ("5k", "2M",
  // "1e3") is a variable's where the system has it as one: the blanks name
  // it, or they name none and it writes no exponent.
  const std::string k = system_problem("3k+2m=11 \\\\ k-m=2", "k = [ANS], m = [ANS]");
  const std::string mb = system_problem("2M+3B=7 \\\\ M-B=1", "M = [ANS], B = [ANS]");
  const std::string t = system_problem("4T+3s=7 \\\\ T-s=0", "s = [ANS], T = [ANS]");
  const std::string unnamed = system_problem("3k + 2m = 11 \\\\ k - m = 2", "Find k and m.");
  const std::string e = system_problem("2e+3f=7 \\\\ e-f=1", "e = [ANS], f = [ANS]");
  const std::string e_unnamed = system_problem("2e+3f=7 \\\\ e-f=1", "Find e and f.");
  expect_table(check_linear_system_solution, {
      {k, R"({"k":3,"m":1})", "pass"},
      {k, R"({"k":2,"m":1})", "fail"},
      {mb, R"("m = 2, b = 1")", "pass"},
      {mb, R"("m = 1, b = 1")", "fail"},
      {t, R"({"s":1,"t":1})", "pass"},
      {t, R"({"s":1,"t":2})", "fail"},
      {unnamed, R"({"k":3,"m":1})", "pass"},
      {unnamed, R"({"k":3,"m":2})", "fail"},
      {e, R"({"e":2,"f":1})", "pass"},
      {e_unnamed, R"({"e":2,"f":1})", "pass"},
      // Where the blanks name other letters, or the letter writes an
      // exponent, it is read as the text reads it, and a side that is an
      // amount or a number in scientific form is no variable's.
      {system_problem("x+2k=11 \\\\ x-k=2", "x = [ANS], y = [ANS]"), R"({"x":5,"y":3})", "none"},
      {system_problem("2x+3y=2e+3 \\\\ x-y=0", "Find x and y."), R"({"x":400,"y":400})", "none"},
      {system_problem("x+y=2M \\\\ x-y=0", "x = [ANS], y = [ANS]"), R"({"x":1000000,"y":1000000})", "none"},
  });
}

TEST(DisplayedFormulaChecksTest, ResidualBound) {
  // A fractional solution may be written as a decimal within the bound.
  const std::string thirds = system_problem("3x+3y=2 \\\\ x-y=0", "x = [ANS], y = [ANS]");
  expect_table(check_linear_system_solution, {
      {thirds, R"({"x":"1/3","y":"1/3"})", "pass"},
      {thirds, R"({"x":0.333333333,"y":0.333333333})", "pass"},
      {thirds, R"({"x":0.33333333,"y":0.33333333})", "fail"},
  });
  // A residual of 5e-9 passes, 2e-8 does not.
  const std::string ones = system_problem("x+y=2 \\\\ x-y=0", "x = [ANS], y = [ANS]");
  expect_table(check_linear_system_solution, {
      {ones, R"({"x":1.000000005,"y":1})", "pass"},
      {ones, R"({"x":1.00000002,"y":1})", "fail"},
      {ones, R"({"x":"1.0","y":1})", "pass"},
  });
  // Large values: the residuals are exact where the values are, so the right
  // solution passes though its products round in doubles, and half a unit off
  // in a string leaves a residual of a half. Written as a number, it is the
  // double it is delivered as, 10000000000000000.0, which stands for its
  // neighbours as well: no decision.
  const std::string large = system_problem("x+y=20000000000000000 \\\\ x-y=0", "x = [ANS], y = [ANS]");
  const std::string wide = system_problem("7x-8y=406495935971343 \\\\ x-y=416867046871336", "x = [ANS], y = [ANS]");
  expect_table(check_linear_system_solution, {
      {large, R"({"x":"10000000000000000","y":"10000000000000000"})", "pass"},
      {wide, R"({"x":2928440438999345,"y":2511573392128009})", "pass"},
      {large, R"({"x":"10000000000000000.5","y":"10000000000000000"})", "fail"},
      {large, R"({"x":10000000000000000.5,"y":10000000000000000})", "none"},
      {large, R"({"x":10000000000000004.0,"y":10000000000000000})", "fail"},
      {large, R"({"x":"10000000000000001","y":"9999999999999999"})", "fail"},
  });
  // A term whose coefficient cancels in doubles (1 here) is still a term.
  const std::string cancelled = system_problem(
      "100000000000000001x-100000000000000000x+y=3 \\\\ x-y=1", "x = [ANS], y = [ANS]");
  expect_table(check_linear_system_solution, {
      {cancelled, R"({"x":2,"y":1})", "pass"},
      {cancelled, R"({"x":4,"y":3})", "fail"},
  });
  // Small integers are summed in doubles only while that is exact: here the
  // products stay below 2^53 but their sum passes it.
  const std::string small = system_problem("-4x+3y=-5 \\\\ x-2y=0", "x = [ANS], y = [ANS]");
  const std::string edge = system_problem("x+y=9007199254740991 \\\\ x-y=1", "x = [ANS], y = [ANS]");
  expect_table(check_linear_system_solution, {
      {small, R"({"x":2,"y":1})", "pass"},
      {small, R"({"x":2,"y":2})", "fail"},
      {edge, R"({"x":4503599627370496,"y":4503599627370495})", "pass"},
      {edge, R"({"x":4503599627370497,"y":4503599627370494})", "fail"},
      {edge, R"({"x":4503599627370496,"y":4503599627370496})", "fail"},
  });
  // Values written with powers: a rational one is exact, an irrational one
  // is judged by its enclosure, and a coefficient shown as a power the same.
  const std::string roots = system_problem("2^0.5x+y=3 \\\\ x-y=0", "x = [ANS], y = [ANS]");
  expect_table(check_linear_system_solution, {
      {large, R"j({"x":"(10^32)^0.5","y":"10000000000000000"})j", "pass"},
      {large, R"({"x":"2^0.5*2^0.5*5000000000000000","y":"10000000000000000"})", "pass"},
      {large, R"({"x":"2^0.5*2^0.5*5000000000000001","y":"9999999999999998"})", "fail"},
      {roots, R"j({"x":"3/(2^0.5+1)","y":"3/(2^0.5+1)"})j", "pass"},
      {roots, R"({"x":"1.2426406871","y":"1.2426406871"})", "pass"},
      {roots, R"({"x":"1.24","y":"1.24"})", "fail"},
  });
}

TEST(DisplayedFormulaChecksTest, LetterLinearForms) {
  LetterLinearForm form;
  EXPECT_TRUE(parse_linear_term("3/4x", form));
  EXPECT_TRUE(parse_linear_term("2*y", form));
  EXPECT_TRUE(parse_linear_term("-z", form));
  EXPECT_TRUE(parse_linear_term("+X", form));
  EXPECT_TRUE(parse_linear_term("-5", form));
  EXPECT_EQ(doubles(form), (Doubles{{{'x', 1.75}, {'y', 2}, {'z', -1}}, -5}));
  EXPECT_EQ(form.coefficients.at('x').exact->to_string(), "7/4");
  LetterLinearForm untouched;
  EXPECT_FALSE(parse_linear_term("x2", untouched));
  EXPECT_FALSE(parse_linear_term("2xy", untouched));
  EXPECT_FALSE(parse_linear_term("2(x", untouched));
  EXPECT_EQ(doubles(parse_letter_linear_form("$2x \u2212 {3}y$")), (Doubles{{{'x', 2}, {'y', -3}}, 0}));
  EXPECT_FALSE(parse_letter_linear_form("   ").has_value());
  EXPECT_FALSE(parse_letter_linear_form(std::string(513, '1')).has_value());
}

TEST(DisplayedFormulaChecksTest, PublicStructuralFormula) {
  const char* triangle =
      "In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. "
      "Find A = [ANS], B = [ANS], C = [ANS].";
  expect_table(check_public_structural_formula, {
      {triangle, R"(["40","80","60"])", "pass"},
      {triangle, "[40, 80, 60]", "pass"},
      {triangle, R"({"answer":["40","80","60"]})", "pass"},
      {triangle, R"(["40","80","61"])", "fail"},
      {triangle, "40", "fail"},
      {"What is the capital of France? [ANS]", R"("Paris")", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
