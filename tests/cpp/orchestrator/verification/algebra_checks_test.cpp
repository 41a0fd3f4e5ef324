#include "orchestrator/verification/algebra_checks.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "check_verdict.h"
#include "json/helpers.h"
#include "json/value.h"
#include "number_spellings.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_table;
using testing::run_check;

TEST(AlgebraChecksTest, CompoundUpperBound) {
  const char* latex = "Solve the compound inequality $x \\leq 7$ and $x \\leq 4$.";
  const char* unicode = "Solve the compound inequality x ≤ 7 and x ≤ 4.";
  const char* ascii = "Solve the compound inequality: x <= 7, x <= 4.";
  expect_table(check_compound_upper_bound_inequality, {
      {latex, R"("(-infinity, 4]")", "pass"},
      {latex, R"("(-∞, 4]")", "pass"},
      {unicode, R"("(-INFINITY, 4]")", "pass"},
      {ascii, R"({"answer":"(-∞, 4]"})", "pass"},
      {latex, R"("(-infinity, 7]")", "fail"},
      {latex, R"(["no interval", "(-infinity, 7]", "(-infinity, 4]"])", "fail"},  // two answers
      {latex, R"("(-infinity; 4]")", "none"},
      {latex, R"("x <= 4")", "pass"},
      {latex, "4", "none"},
      {"Solve the inequality $x \\leq 4$.", R"("(-infinity, 4]")", "none"},
      // Each inequality solved apart asks for two intervals, not their meet.
      {"Solve each inequality: x <= 7, x <= 4.", R"("(-infinity, 4]")", "none"},
      {"Solve the compound inequality $x \\leq 7.5$ and $x \\leq 4.5$.", R"("(-infinity, 4.5]")", "pass"},
      {"Solve the compound inequality $x \\leq 7.5$ and $x \\leq 4.5$.", R"("(-infinity, 45]")", "fail"},
      // A bound written with thousands commas is not its first group.
      {latex, R"("(-infinity, 4,000]")", "none"},
      {"Solve the compound inequality $x \\leq 4,000$ and $x \\leq 7,000$.", R"("(-infinity, 4,000]")", "none"},
      {"Solve the compound inequality $x \\leq 4,000$ and $x \\leq 7,000$.", R"("(-infinity, 4000]")", "pass"},
      // Nor is a bound written with other separators, and one with a decimal
      // comma is not its whole part.
      {latex, R"("(-infinity, 4,5]")", "none"},
      {latex, R"("(-infinity, 4 000]")", "none"},
      {latex, R"("(-infinity, 4'000]")", "none"},
      {latex, "\"(-infinity, 4\u00a0000]\"", "none"},
      {latex, R"("(-infinity, 4{,}000]")", "none"},
      {latex, R"("(-infinity, 4, 5]")", "none"},
  });
}

TEST(AlgebraChecksTest, CompoundAnswerIsReadWhole) {
  // The interval is read whole, in the ways it is written: a bracket that
  // does not fit the bound's strictness, another left end or a union is
  // another set, refused; what does not read as a set is left to the model
  // verifier.
  const char* latex = "Solve the compound inequality $x \\leq 7$ and $x \\leq 4$.";
  expect_table(check_compound_upper_bound_inequality, {
      {latex, R"("(-\\infty, 4]")", "pass"},
      {latex, R"("$(-\\infty, 4]$")", "pass"},
      {latex, R"("\\left(-\\infty, 4\\right]")", "pass"},
      {latex, "\"(\u2212\u221e, 4]\"", "pass"},
      {latex, R"("(-Infinity,4]")", "pass"},
      {latex, R"("(-inf, 4]")", "pass"},
      {latex, R"("(-infinity, 8/2]")", "pass"},
      {latex, R"("x \\leq 4")", "pass"},
      {latex, "\"x \u2264 4\"", "pass"},
      {latex, R"("4 >= x")", "pass"},
      {latex, R"("x \\in (-\\infty, 4]")", "pass"},
      {latex, R"(["(-\\infty, 4]", "x <= 4"])", "pass"},
      {latex, R"j("(-infinity, 4)")j", "fail"},
      {latex, R"("[-infinity, 4]")", "fail"},
      {latex, R"("(infinity, 4]")", "fail"},
      {latex, R"("(+\\infty, 4]")", "fail"},
      {latex, R"("(-infinity, 4] \\cup [5, 7]")", "fail"},
      {latex, "\"(-infinity, 4] \u222a [5, 7]\"", "fail"},
      {latex, R"("[5, 7] \\cup [8, 9]")", "fail"},
      {latex, R"j("(-infinity, infinity)")j", "fail"},
      {latex, R"("x < 4")", "fail"},
      {latex, R"("x > 4")", "fail"},
      {latex, R"(["(-\\infty, 4]", "(-\\infty, 7]"])", "fail"},
      {latex, "true", "fail"},
      // A union inside the interval may fill it or not.
      {latex, R"("(-infinity, 2] \\cup (2, 4]")", "none"},
      {latex, R"("all x up to 4")", "none"},
      {latex, R"("(-infinity, 4] or so")", "none"},
      {latex, R"("x <= 4 and x <= 7")", "none"},
      {latex, R"("(-infinity, 4] U [5, 7]")", "none"},
      {latex, R"(["(-\\infty, 4]", "four"])", "none"},
  });
}

TEST(AlgebraChecksTest, CompoundBoundsAreReadWhole) {
  // The problem's bounds are read in its text, across thousands commas,
  // blanks, thin spaces and "\,": 4,000, 4 000 and 4\,000 are 4000, and
  // 4{,}000, 4'000 and the decimal comma of 4,5 are no bound.
  const auto problem = [](std::string_view four, std::string_view seven) {
    return "Solve the compound inequality $x \\leq " + std::string(seven) + "$ and $x \\leq " + std::string(four) +
           "$.";
  };
  struct Case {
    std::string_view four;
    std::string_view seven;
    std::string_view right;
    std::string_view misread;
  };
  const Case in_parts[] = {
      {"4{,}000", "7{,}000", R"("(-infinity, 4000]")", R"("(-infinity, 4]")"},
      {"4'000", "7'000", R"("(-infinity, 4000]")", R"("(-infinity, 4]")"},
      {"4\u2019000", "7\u2019000", R"("(-infinity, 4000]")", R"("(-infinity, 4]")"},
      {"4,5", "7", R"("(-infinity, 4.5]")", R"("(-infinity, 7]")"},
      {"4{,}5", "7", R"("(-infinity, 4.5]")", R"("(-infinity, 4]")"},
  };
  for (const Case& c : in_parts) {
    expect_table(check_compound_upper_bound_inequality, {
        {problem(c.four, c.seven), c.right, "none"},
        {problem(c.four, c.seven), c.misread, "none"},
    });
  }
  for (std::string_view four : {"4,000", "4 000", "4\u00a0000", "4\u2009000", "4\\,000"}) {
    expect_table(check_compound_upper_bound_inequality, {
        {problem(four, "7000"), R"("(-infinity, 4000]")", "pass"},
        {problem(four, "7000"), R"("(-infinity, 4]")", "fail"},
    });
  }
  // A number the family does not name leaves the problem to the model
  // verifier.
  expect_table(check_compound_upper_bound_inequality, {
      {"Solve the compound inequality $x \\leq 7$ and $x \\leq 4$ within 2,5 hours.", R"("(-infinity, 4]")",
       "none"},
  });
}

TEST(AlgebraChecksTest, CompoundBoundRunIntoTheNextNumber) {
  // The form the bounds are found in drops brackets, commas and blanks and
  // would join a bound to the number after it (4 and 2 into 42); each bound is
  // read in the text as written.
  for (std::string_view four : {"x \u2264 4 (2 marks)", "x \u2264 4 [3 pts]", "$x \\leq 4$ (2 marks)",
                                "x <= 4 (20 marks)", "x \u2264 4 (1 point)"}) {
    const std::string problem = "Solve the compound inequality x \u2264 7 and " + std::string(four) + ".";
    expect_table(check_compound_upper_bound_inequality, {
        {problem, R"("(-\u221e, 4]")", "pass"},
        {problem, R"("(-\u221e, 7]")", "fail"},
        {problem, R"("(-\u221e, 42]")", "fail"},
    });
  }
  // Anything else after a bound is no part of the family's problems: another
  // relation ("8 \\geq x" bounds x too), a number or words.
  for (std::string_view four : {"x \u2264 4, 2 marks", "x \u2264 4; 2", "x \\leq 4, 8 \\geq x", "x \u2264 4 and 8 \u2265 x",
                                "x \u2264 4 in 2 steps", "x \u2264 4 for 3 marks"}) {
    const std::string problem = "Solve the compound inequality x \u2264 7 and " + std::string(four) + ".";
    expect_table(check_compound_upper_bound_inequality, {
        {problem, R"("(-\u221e, 4]")", "none"},
        {problem, R"("(-\u221e, 42]")", "none"},
    });
  }
  expect_table(check_compound_upper_bound_inequality, {
      {"Solve the compound inequality $x \\leq -4,000$ and $x \\leq 7$.", R"("(-infinity, -4000]")", "pass"},
      {"Solve the compound inequality $x \\leq -4,000$ and $x \\leq 7$.", R"("(-infinity, -4]")", "fail"},
      {"Solve the compound inequality $x \\leq .5$ and $x \\leq 7$.", R"("(-infinity, 0.5]")", "pass"},
      {"Solve the compound inequality $x \\leq (4)$ and $x \\leq 7$.", R"("(-infinity, 4]")", "pass"},
  });
  // A bound in any spelling is read whole, where the check reads that
  // spelling, or not at all.
  for (const testing::Spelling& spelling : testing::kSpellings) {
    const std::string problem =
        "Solve the compound inequality $x \\leq 10000000000$ and $x \\leq " + std::string(spelling.written) + "$.";
    const bool read = (spelling.whole_for & testing::kCompoundBound) != 0;
    expect_table(check_compound_upper_bound_inequality, {
        {problem, fmt::format(R"("(-infinity, {}]")", spelling.value), read ? "pass" : "none"},
        {problem, fmt::format(R"("(-infinity, {}]")", spelling.first_part), read ? "fail" : "none"},
    });
  }
}

TEST(AlgebraChecksTest, ATermOfTheQuantityIsNoBound) {
  // A bound stands after "x \\leq" (a sign and a bracket its own) and before
  // "and", a comma, '$', a mark or the end: a term of the quantity stated
  // there is no bound.
  for (const testing::Quantity& q : testing::kQuantities) {
    const std::string problem =
        "Solve the compound inequality $x \\leq 10000000000$ and $x \\leq " + std::string(q.written) + "$.";
    expect_table(check_compound_upper_bound_inequality, {
        {problem, fmt::format(R"("(-infinity, {}]")", q.first_part), "none"},
        {problem, fmt::format(R"("(-infinity, {}]")", q.value), "none"},
    });
  }
  expect_table(check_compound_upper_bound_inequality, {
      {"Solve the compound inequality $x \\leq 7$ and $x \\leq (-4)$.", R"("(-infinity, -4]")", "pass"},
      {"Solve the compound inequality x \u2264 7 and x \u2264 -4.", R"("(-infinity, -4]")", "pass"},
      // A bound that reads as no number leaves the tightest one unknown.
      {"Solve the compound inequality $x \\leq \\pi$ and $x \\leq 4$ and $x \\leq 7$.", R"("(-infinity, 4]")",
       "none"},
      // A minus sign U+2212 is the bound's own.
      {"Solve the compound inequality x \u2264 \u22124 and x \u2264 4 and x \u2264 7.", R"("(-infinity, 4]")",
       "fail"},
      {"Solve the compound inequality x \u2264 \u22124 and x \u2264 4 and x \u2264 7.", R"("(-infinity, -4]")",
       "pass"},
  });
}

TEST(AlgebraChecksTest, CandidateBoundWrittenInPartsIsNotRead) {
  const char* latex = "Solve the compound inequality $x \\leq 7$ and $x \\leq 4$.";
  // An end is plain arithmetic: it reads "3/4" and "10^3" whole (and they are
  // not 4), and no other spelling.
  for (const testing::Spelling& spelling : testing::kSpellings) {
    const bool whole = spelling.whole_for & testing::kAnswerArithmetic;
    expect_table(check_compound_upper_bound_inequality, {
        {latex, json::json_value_to_string(json::Value("(-infinity, " + std::string(spelling.written) + "]")),
         whole ? "fail" : "none"},
    });
  }
  expect_table(check_compound_upper_bound_inequality, {
      {latex, R"("(-\u221e, 4,2345]")", "none"},
      {latex, R"("(-\u221e, 4]")", "pass"},
      {latex, R"("(-\u221e, 4 ]")", "pass"},
  });
}

TEST(AlgebraChecksTest, SymbolicTwoPointSlope) {
  const char* problem =
      "Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2).";
  expect_table(check_symbolic_two_point_slope, {
      {problem, "3", "pass"},
      {problem, R"({"answer":"3"})", "pass"},
      {problem, "2.5", "fail"},
      {problem, R"("three")", "none"},
      {problem, R"("m = 3")", "pass"},
      {problem, R"("Slope=3")", "pass"},
      {problem, R"("m = 2.5")", "fail"},
      {problem, R"("y = 3x + 2")", "none"},
      {problem, R"("b = 3")", "none"},
      // An expression that still holds a letter varies with it: never the
      // slope's one number. One read otherwise is left open.
      {problem, R"("3h")", "fail"},
      {problem, R"("3 + h")", "fail"},
      {problem, R"("3a")", "fail"},
      {problem, R"("3h/h")", "none"},
      {problem, R"(["3h"])", "fail"},
      {problem, R"(["3", "3h"])", "none"},
      {"Find the slope of the line passing through the points (1, 2) and (3, 8).", "3", "none"},
      {"Find the slope of the line passing through the points (b, 2) and (b + h, 8).", "3", "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2).", "3", "none"},
      {"Find the slope of the line passing through the points (x, 2x) and (x + 2h, 2x + h).", "0.5", "pass"},
      // Components are judged on their exact values, not on doubles that
      // cancel: this x difference is h - 1, and this one's h part is 1.
      {"Find the slope of the line passing through the points (100000000000000001 + a, 3a + 2) and "
       "(100000000000000000 + a + h, 3(a + h) + 2).",
       "3", "none"},
      {"Find the slope of the line passing through the points (a, 3a) and "
       "(a + 100000000000000001h - 100000000000000000h, 3a + 3h).",
       "3", "pass"},
      // Points that differ in more than h, however little, have a slope that
      // depends on h (3h/(h + 1e-10) here): no number is the answer.
      {"Find the slope of the line passing through the points (a, 3a) and "
       "(a + 100000000000000001h - 100000000000000000h + 0.0000000001, 3a + 3h).",
       "3", "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2.0000000001).", "3",
       "none"},
      // A second slope asked about is not the one of the first two points.
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2), then the slope "
       "of the line perpendicular to it.",
       "3", "none"},
  });
  const auto rejected = run_check(check_symbolic_two_point_slope, problem, "2.5");
  ASSERT_TRUE(rejected.has_value());
  EXPECT_EQ(rejected->summary,
            "Generic public algebra check rejected: the candidate does not equal (y2-y1)/(x2-x1) for the symbolic "
            "affine coordinates in the public problem; the correct value is 3.");
  const auto half = run_check(check_symbolic_two_point_slope,
                              "Find the slope of the line passing through the points (x, 2x) and (x + 2h, 2x + h).", "1");
  ASSERT_TRUE(half.has_value());
  EXPECT_TRUE(half->summary.ends_with("the correct value is 0.5."));
}

TEST(AlgebraChecksTest, TableOrPointsWrittenInPartsAreNotRead) {
  for (const testing::Spelling& spelling : testing::kSpellings) {
    const std::string s(spelling.written);
    expect_table(check_linear_table_equation, {
        {"Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, y: " + s +
             ".",
         R"("y=2x+3")", "none"},
        {"Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: " + s +
             ", y: 9.",
         R"("y=2x+3")", "none"},
    });
  }
  // The points' reader multiplies numbers that white space parts: their
  // constants must be whole ("1 000 + a" is no 0 + a).
  expect_table(check_symbolic_two_point_slope, {
      {"Find the slope of the line passing through the points (1 000 + a, 3a + 2) and (a + h, 3(a + h) + 2).", "3",
       "none"},
      {"Find the slope of the line passing through the points (a, 3a + 1 1/2) and (a + h, 3(a + h) + 1 1/2).", "3",
       "none"},
      {"Find the slope of the line passing through the points (a, 3a + 1\u00a0000) and (a + h, 3(a + h)).", "3",
       "none"},
      {"Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2 1/2).", "3",
       "none"},
      {"Find the slope of the line passing through the points (a, 3a + 1/2) and (a + h, 3(a + h) + 1/2).", "3",
       "pass"},
  });
}

TEST(AlgebraChecksTest, PointsAreTheTwoTheProblemStates) {
  // Parentheses before the points, points nested in each other and a
  // coordinate nested past the reader's limit are no points of the family;
  // a deeply nested coordinate costs one pass.
  const std::string deep = "Find the slope of the line passing through the points (a, " + std::string(100000, '(') +
                           "3a" + std::string(100000, ')') + " + 2) and (a + h, 3(a + h) + 2).";
  for (const std::string& problem : {
           std::string(1000, '(') + " Find the slope of the line passing through the points (a, 3a + 2) and "
               "(a + h, 3(a + h) + 2).",
           std::string("Find the slope of the line passing through the points (a, (a + h, 5)) and (a, 3)."),
           deep,
       }) {
    EXPECT_EQ(testing::verdict(run_check(check_symbolic_two_point_slope, problem, "3")), "none")
        << problem.substr(0, 80);
  }
  EXPECT_EQ(testing::verdict(run_check(check_symbolic_two_point_slope,
                                       "Find the slope of the line passing through the points (a, ((3a)) + 2) and "
                                       "(a + h, 3(a + h) + 2).",
                                       "3")),
            "pass");
}

TEST(AlgebraChecksTest, LinearTableEquation) {
  const char* problem =
      "Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, y: 9.";
  expect_table(check_linear_table_equation, {
      {problem, R"("y=2x+3")", "pass"},
      {problem, R"("2x+3")", "pass"},
      {problem, R"("Y= 3 + 2x")", "pass"},
      {problem, R"(["y=2x+4", "y=2x+3"])", "fail"},  // two lines, two answers
      // y's equation is written "y=": with blanks before its '=' it is refused,
      // as it always was.
      {problem, R"(["y=2x+3", "y = 3 + 2x"])", "fail"},
      {problem, R"("y = 2x + 3")", "fail"},
      {problem, R"("f(x) = 2x + 3")", "pass"},
      {problem, R"("y = 2x + 3 for every x")", "none"},
      {problem, R"("two x plus three")", "none"},
      {problem, R"(["y=2x+3", "the line"])", "none"},
      {problem, R"("y = 2x + 3h")", "fail"},
      {problem, "true", "fail"},
      {problem, "3", "fail"},
      {problem, R"("y=3x+2")", "fail"},
      {"Write the linear equation for x-values and y-values 1 5 2 7 3", R"("y=2x+3")", "none"},
      {"Write the linear equation for x-values and y-values 1 5 2 7 3 10", R"("y=2x+3")", "none"},
      {"Write the linear equation for x-values and y-values 1 5 1 7", R"("y=2x+3")", "none"},
      // Every number of the table is read, each of them whole.
      {"Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, y: 9,5.",
       R"("y=2x+3")", "none"},
      {"Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, y: 9. "
       "Use 1 1/2 pages.",
       R"("y=2x+3")", "none"},
      // A line term that cancels in doubles is still a term.
      {problem, R"("y=2x+3+100000000000000001a-100000000000000000a")", "fail"},
      // Points off the line by any amount lie on no one line, and points
      // whose x values differ by any amount are two.
      {"Write the linear equation for the x-values and y-values (1, 5), (2, 7), (3, 9.0000000001).", R"("y=2x+3")",
       "none"},
      {"Write the linear equation for the x-values and y-values (1, 5), (1.0000000001, 5), (2, 7).", R"("y=2x+3")",
       "none"},
  });
  // Every number stands in the table's pattern, a bracket, a comma, ':', '='
  // or "and" before it: a term of a quantity there is no x or y.
  for (const testing::Quantity& q : testing::kQuantities) {
    const std::string problem =
        "Write the linear equation for the x-values and y-values (1, 5), (2, 7), (3, " + std::string(q.written) + ").";
    expect_table(check_linear_table_equation, {
        {problem, fmt::format(R"("y={}x+{}")", q.first_part - 7, 7 - 2 * (q.first_part - 7)), "none"},
        {problem, R"("y=2x+3")", "none"},
    });
  }
  // 9 is on the line y = 2x + 3; 9!, 9\pi, 9 grand and 9m are not.
  for (std::string_view nine : {"9!", "9\\pi", "9 grand", "9m"}) {
    expect_table(check_linear_table_equation, {
        {"Write the linear equation for the x-values and y-values (1, 5), (2, 7), (3, " + std::string(nine) + ").",
         R"("y=2x+3")", "none"},
    });
  }
  expect_table(check_linear_table_equation, {
      {"Write the linear equation for the x-values and y-values: 1 and 5, 2 and 7, 3 and 9.", R"("y=2x+3")", "pass"},
      {"Write the linear equation for the x-values and y-values (1, 5), (2, 7), (3, 9) (2 marks).", R"("y=2x+3")",
       "pass"},  // the marks are the problem's frame, no row
      {"Write the linear equation for the x-values and y-values (1, -5), (2, -7), (3, -9).", R"("y=-2x-3")", "pass"},
  });
  // Whether a point lies on the line is judged on its values: at x =
  // 200000000000000010 the line y = 2x - 400000000000000000 is 20, which
  // x*m + b in doubles cancels to 0.
  const char* off_line =
      "Write the linear equation for the x-values and y-values (200000000000000000, 0), "
      "(300000000000000000, 200000000000000000), (200000000000000010, 0).";
  const char* on_line =
      "Write the linear equation for the x-values and y-values (200000000000000000, 0), "
      "(300000000000000000, 200000000000000000), (200000000000000010, 20).";
  expect_table(check_linear_table_equation, {
      {off_line, R"("y=2x-400000000000000000")", "none"},
      {on_line, R"("y=2x-400000000000000000")", "pass"},
      {on_line, R"("y=2x-400000000000000001")", "fail"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
