#include "orchestrator/verification/trigonometry_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "check_verdict.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_table;

std::string double_angle_problem(std::string_view sin_clause, std::string_view sign_clause) {
  return "Given " + std::string(sin_clause) + " and " + std::string(sign_clause) +
         ", find cos(A), sin(2A), cos(2A), tan(2A) and the quadrant of 2A.";
}

TEST(TrigonometryChecksTest, DoubleAngle) {
  const std::string problem = double_angle_problem("sin(A)=0.6", "cos(A) < 0");
  expect_table(check_trig_double_angle, {
      {problem, R"([-0.8, -0.96, 0.28, -3.4285714, "IV"])", "pass"},
      {problem, R"([-0.8, -0.96, 0.28, "-24/7", " iv "])", "pass"},
      {problem, R"([-0.8004, -0.96, 0.28, -3.4285714, "IV"])", "pass"},
      {problem, R"([-0.8, -0.96, 0.28, -3.4285714, "Quadrant IV"])", "fail"},
      {problem, R"([-0.8, -0.96, 0.28, -3.4285714, "4"])", "fail"},
      {problem, R"([0.8, 0.96, 0.28, 3.4285714, "I"])", "fail"},
      {problem, R"([-0.8, -0.96, 0.28, "IV"])", "fail"},
      {double_angle_problem("sin(A)=0.6", "cos(A)>0"), R"([0.8, 0.96, 0.28, 3.4285714, "I"])", "pass"},
      {double_angle_problem("sin(A)=3/5", "cos(A) < 0"), R"([-0.8, -0.96, 0.28, -3.43, "IV"])", "none"},
      {double_angle_problem("sin(A) = 0.6", "cos(A) < 0"), R"([-0.8, -0.96, 0.28, -3.43, "IV"])", "none"},
      {double_angle_problem("sin(A)=0.6", "cos(A)<0 and cos(A) > 0"), "[1, 2, 3, 4]", "none"},
      {double_angle_problem("sin(A)=0.6", "nothing about the sign"), "[1, 2, 3, 4]", "none"},
      {double_angle_problem("sin(A)=0.7071067811865476", "cos(A)>0"), "[1, 2, 3, 4]", "none"},
      {double_angle_problem("sin(A)=0.707106781186548", "cos(A)>0"), "[1, 2, 3, 4]", "fail"},
      // Near cos(2a) = 0 the relative tolerance of tan(2a) = 52137.64... spans
      // units; a whole unit off is refused.
      {double_angle_problem("sin(A)=0.7071", "cos(A)>0"), R"([0.70711356, 0.99999999982, 0.00001918, 52137.64, "I"])",
       "pass"},
      {double_angle_problem("sin(A)=0.7071", "cos(A)>0"), R"([0.70711356, 0.99999999982, 0.00001918, 52139, "I"])",
       "fail"},
      // Two values of sin(a): which one the question is about is open.
      {double_angle_problem("sin(A)=0.6", "cos(A) < 0, or else sin(A)=0.8"),
       R"([-0.8, -0.96, 0.28, -3.4285714, "IV"])", "none"},
  });
}

TEST(TrigonometryChecksTest, NumberAfterSinA) {
  EXPECT_EQ(number_after_sin_a("sin(a)= \u00a0+0.6 more"), 0.6);
  EXPECT_EQ(number_after_sin_a("sin(a)=3/5"), 3.0);
  EXPECT_EQ(number_after_sin_a("sin(a)=-"), std::nullopt);
  EXPECT_EQ(number_after_sin_a("sin(a)=0.6.1"), std::nullopt);
  EXPECT_EQ(number_after_sin_a("sin(a)=x"), std::nullopt);
  EXPECT_EQ(number_after_sin_a("sin(a) =0.6"), std::nullopt);
}

TEST(TrigonometryChecksTest, CosSumRootsFamiliesMerge) {
  const std::optional<std::vector<double>> roots = cos_sum_roots(2, 4);
  ASSERT_TRUE(roots.has_value());
  const double pi = 3.141592653589793;
  const std::vector<double> expected = {pi / 6, pi / 2, 5 * pi / 6, 7 * pi / 6, 3 * pi / 2, 11 * pi / 6};
  ASSERT_EQ(roots->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR((*roots)[i], expected[i], 1e-12);
  EXPECT_EQ(cos_sum_roots(0, 0), std::nullopt);
  EXPECT_EQ(cos_sum_roots(kMaxCosSumCoefficient + 1, 1), std::nullopt);
  EXPECT_EQ(cos_sum_roots(1, -kMaxCosSumCoefficient - 1), std::nullopt);
  EXPECT_EQ(cos_sum_roots(kMaxCosSumCoefficient, kMaxCosSumCoefficient - 1)->size(), 4095u);
}

TEST(TrigonometryChecksTest, CosSumRoots) {
  const std::string problem = "Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.";
  const std::string unicode = "Solve cos(θ) + cos(3θ) = 0 for 0 ≤ \\theta < 2π.";
  const char* six_roots = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  const char* shuffled = "[5.497787, 0.785398, 3.926991, 1.570796, 4.712389, 2.356194]";
  expect_table(check_trig_cos_sum_roots, {
      {problem, six_roots, "pass"},
      {problem, shuffled, "pass"},
      {unicode, six_roots, "pass"},
      {problem, R"(["0.785398, 1.570796, 2.356194", "3.926991, 4.712389, 5.497787"])", "pass"},
      {problem, "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.6]", "fail"},
      {problem, "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389]", "none"},
      {problem, R"(["pi/4", "pi/2", "3pi/4", "5pi/4", "3pi/2", "7pi/4"])", "none"},
      {"Solve $\\cos(2\\theta) + \\cos(2\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"},
      {"Solve $\\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"},
      {"Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 < \\theta < 2\\pi$.", six_roots, "none"},
  });
}

TEST(TrigonometryChecksTest, HugeCoefficientsDoNotApply) {
  // A coefficient read from the text never sizes a list: too large a one
  // leaves the check out, one too long for 64 bits counts as 1.
  expect_table(check_trig_cos_sum_roots, {
      {"Solve $\\cos(999999999999\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", "[1, 2]", "none"},
      {"Solve $\\cos(99999999999999999999999\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "pass"},  // too long for 64 bits: 1
  });
}

TEST(TrigonometryChecksTest, LabelsAndPi) {
  const std::vector<std::string> texts = {" iv ", "other"};
  EXPECT_TRUE(any_text_equals_label(texts, "IV"));
  EXPECT_FALSE(any_text_equals_label(texts, "I"));
  EXPECT_TRUE(any_text_contains_pi(std::vector<std::string>{"3PI/2"}));
  EXPECT_TRUE(any_text_contains_pi(std::vector<std::string>{"3π/2"}));
  EXPECT_FALSE(any_text_contains_pi(std::vector<std::string>{"1.57"}));
  EXPECT_TRUE(first_root_mismatch(std::vector<double>{1.0}, std::vector<double>{1.001}));
  EXPECT_FALSE(first_root_mismatch(std::vector<double>{1.0}, std::vector<double>{1.00001}));
}

}  // namespace
}  // namespace pellrun::orchestrator
