#include "orchestrator/verification/trigonometry_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check_verdict.h"
#include "number_spellings.h"
#include "orchestrator/verification/decimal_text.h"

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
      {problem, R"([0.8, 0.96, 0.28, 3.4285714, "I"])", "fail"},
      {problem, R"([-0.8, -0.96, 0.28, "IV"])", "fail"},
      {problem, R"([-0.8, -0.96, 0.28, -3.4285714, "IV", "III"])", "fail"},
      {double_angle_problem("sin(A)=0.6", "cos(A)>0"), R"([0.8, 0.96, 0.28, 3.4285714, "I"])", "pass"},
      {double_angle_problem("sin(A)=3/5", "cos(A) < 0"), R"([-0.8, -0.96, 0.28, -3.43, "IV"])", "none"},
      {double_angle_problem("sin(A) = 0.6", "cos(A) < 0"), R"([-0.8, -0.96, 0.28, -3.43, "IV"])", "none"},
      {double_angle_problem("sin(A)=0.6", "cos(A)<0 and cos(A) > 0"), "[1, 2, 3, 4]", "none"},
      {double_angle_problem("sin(A)=0.6", "nothing about the sign"), "[1, 2, 3, 4]", "none"},
      {double_angle_problem("sin(A)=0.7071067811865476", "cos(A)>0"), "[1, 2, 3, 4]", "none"},
      {double_angle_problem("sin(A)=0.707106781186548", "cos(A)>0"), "[1, 2, 3, 4]", "fail"},
      // Four significant digits pass, however many units of tan(2a) they
      // span near cos(2a) = 0 (52137.64... here).
      {double_angle_problem("sin(A)=0.7071", "cos(A)>0"), R"([0.70711356, 0.99999999982, 0.00001918, 52137.64, "I"])",
       "pass"},
      {double_angle_problem("sin(A)=0.7071", "cos(A)>0"), R"([0.70711356, 0.99999999982, 0.00001918, 52139, "I"])",
       "pass"},
      {double_angle_problem("sin(A)=0.7071", "cos(A)>0"), R"([0.7071, 1.0, 1.918e-05, 52140.0, "I"])", "pass"},
      {double_angle_problem("sin(A)=0.7071", "cos(A)>0"), R"([0.7071, 1.0, 1.918e-05, 52180.0, "I"])", "fail"},
      // cos(2a) = 1 - 2s^2 exactly: near 45 degrees c*c - s*s in doubles
      // cancels (297968181.32 for tan(2a) here, and -1.3878e-15, a tan(2a) of
      // -7.2058e14, for the last sin(a), 3% off the true values).
      {double_angle_problem("sin(A)=0.70710678", "cos(A)>0"),
       R"([0.7071067824, 1.0, 3.3560632e-09, 297968166.988, "I"])", "pass"},
      {double_angle_problem("sin(A)=0.707106781186548", "cos(A)>0"),
       R"([0.707106781186547, 1.0, -1.3452e-15, -7.4339e14, "II"])", "pass"},
      {double_angle_problem("sin(A)=0.707106781186548", "cos(A)>0"),
       R"([0.707106781186547, 1.0, -1.3878e-15, -7.2058e14, "II"])", "fail"},
      {double_angle_problem("sin(A)=0.707106781186548", "cos(A)>0"),
       R"([0.707106781186547, 1.0, -1.3452e-15, -7.2058e14, "II"])", "fail"},
      {double_angle_problem("sin(A)=0.707106781186548", "cos(A)>0"),
       R"([0.7071067811865470, 1.0, -1.3877787807814457e-15, -720575940379279.4, "II"])", "fail"},
      {double_angle_problem("sin(A)=-0.707106781186548", "cos(A)<0"),
       R"([-0.707106781186547, 1.0, -1.3452e-15, -7.4339e14, "II"])", "pass"},
      // A sine too long to square exactly leaves the check out.
      {double_angle_problem("sin(A)=0." + std::string(400, '3'), "cos(A)>0"), "[1, 2, 3, 4]", "none"},

      // Two values of sin(a): which one the question is about is open.
      {double_angle_problem("sin(A)=0.6", "cos(A) < 0, or else sin(A)=0.8"),
       R"([-0.8, -0.96, 0.28, -3.4285714, "IV"])", "none"},
  });
}

TEST(TrigonometryChecksTest, DoubleAngleDecidesOnlyWhereTheAngleIsOne) {
  // At |sin(a)| = 1 cos(a) is 0, of neither sign, and 2a lies on an axis;
  // past 1 no angle has the sine (though the text just above 1 reads as the
  // double 1); at sin(a) = 0 the angle 2a lies on an axis, in no quadrant.
  expect_table(check_trig_double_angle, {
      {double_angle_problem("sin(A)=1", "cos(A)<0"), R"([0, 0, -1, 0, "II"])", "none"},
      {double_angle_problem("sin(A)=1", "cos(A)>0"), R"([0, 0, -1, 0, "II"])", "none"},
      {double_angle_problem("sin(A)=-1", "cos(A)>0"), R"([0, 0, -1, 0, "III"])", "none"},
      {double_angle_problem("sin(A)=1.0000000000000000001", "cos(A)<0"), R"([0, 0, -1, 0, "II"])", "none"},
      {double_angle_problem("sin(A)=0", "cos(A)>0"), R"([1, 0, 1, 0, "I"])", "none"},
      {double_angle_problem("sin(A)=-0.0", "cos(A)<0"), R"([-1, 0, 1, 0, "I"])", "none"},
      // Just inside, the angle is one and 2a inside a quadrant.
      {double_angle_problem("sin(A)=0.9999", "cos(A)<0"),
       R"([-0.014141782, -0.028280736, -0.99960002, 0.028292052, "III"])", "pass"},
      {double_angle_problem("sin(A)=0.0001", "cos(A)>0"), R"([0.99999999, 0.0002, 0.99999998, 0.0002, "I"])",
       "pass"},
  });
}

TEST(TrigonometryChecksTest, DoubleAngleReadsTheQuadrantWhole) {
  // The quadrant is answered by its label; one written as a digit or with
  // the word "quadrant" is read and refused, as ever; any other writing is
  // left to the model verifier, and so is a value written in words.
  const std::string problem = double_angle_problem("sin(A)=0.6", "cos(A) < 0");
  const std::string_view values = "[-0.8, -0.96, 0.28, -3.4285714, ";
  const auto answer = [&values](std::string_view quadrant) {
    return std::string(values) + std::string(quadrant) + "]";
  };
  struct Case {
    std::string_view quadrant;
    std::string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"("IV")", "pass"}, {R"(" iv ")", "pass"}, {R"("Quadrant IV")", "fail"}, {R"("iv quadrant")", "fail"},
           {R"("4")", "fail"}, {"4", "fail"}, {R"("quadrant 4")", "fail"}, {R"("III")", "fail"}, {R"("Quadrant II")", "fail"},
           {"3", "fail"}, {"true", "fail"}, {R"("the fourth")", "none"}, {R"("fourth quadrant")", "none"},
           {R"("IV, since sin 2A < 0")", "none"}, {"7", "fail"}}) {
    expect_table(check_trig_double_angle, {{problem, answer(c.quadrant), c.expected}});
  }
  expect_table(check_trig_double_angle, {
      {problem, R"(["minus 0.8", -0.96, 0.28, -3.4285714, "IV"])", "none"},
      {problem, R"(["minus 0.8", -0.96, 0.29, -3.4285714, "IV"])", "fail"},
      {problem, R"([-0.8, -0.96, 0.28, -3.4285714, "III", "the fourth"])", "fail"},
      {problem, R"([-0.7, -0.96, 0.28, -3.4285714, "the fourth"])", "fail"},
      {problem, R"([null, -0.96, 0.28, -3.4285714, "IV"])", "fail"},
  });
}

TEST(TrigonometryChecksTest, ValuesTooLongToReadAreLeftOpen) {
  // A numeric string past the readers' 128 bytes is a value no check decides
  // on: the model verifier judges it, unless another value is wrong.
  const std::string problem = double_angle_problem("sin(A)=0.6", "cos(A) < 0");
  const std::string long_sin_2a = "\"-0.96" + std::string(130, '0') + "\"";
  const std::string long_root = "\"5.497787" + std::string(130, '1') + "\"";
  const std::string roots = "Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.";
  const std::string cases[][3] = {
      {problem, "[-0.8, " + long_sin_2a + R"(, 0.28, -3.4285714, "IV"])", "none"},
      {problem, "[-0.8, " + long_sin_2a + R"(, 0.28, -3.4285714, "III"])", "fail"},
      {problem, "[-0.8, " + long_sin_2a + R"(, 0.29, -3.4285714, "IV"])", "fail"},
      {roots, "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, " + long_root + "]", "none"},
  };
  for (const auto& [text, candidate, expected] : cases) {
    const GenericCheck check = text == problem ? check_trig_double_angle : check_trig_cos_sum_roots;
    EXPECT_EQ(testing::verdict(testing::run_check(check, text, candidate)), expected) << candidate;
  }
}

// The number after "sin(a)=", read as the check reads it.
std::optional<double> number_after_sin_a(std::string_view text) {
  const std::optional<std::string_view> number = number_text_after_sin_a(text);
  if (!number) return std::nullopt;
  return parse_decimal_double(*number);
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
      // Relative 2e-5: 5.49788 is 1.7e-5 off 7pi/4, 5.4979 2.05e-5.
      {problem, "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.49788]", "pass"},
      {problem, "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.4979]", "fail"},
      // A list read whole that leaves a root out is refused, as one that
      // adds a root is; one not read whole is left to the model verifier.
      {problem, "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389]", "fail"},
      {problem, R"({"answer":["0.785398", "1.570796", "2.356194", "3.926991", "4.712389"]})", "fail"},
      {problem, "0.785398", "fail"},
      {problem, "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787, 6.1]", "fail"},
      {problem, R"([0.785398, 1.570796, 2.356194, 3.926991, "7pi/4"])", "none"},
      {problem, R"([0.785398, 1.570796, 2.356194, 3.926991, "and more"])", "none"},
      {problem, R"("0.785398, 1.570796, 2.356194, 3.926991, 4.712389")", "none"},
      {problem, R"(["pi/4", "pi/2", "3pi/4", "5pi/4", "3pi/2", "7pi/4"])", "none"},
      {"Solve $\\cos(2\\theta) + \\cos(2\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"},
      {"Solve $\\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"},
      {"Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 < \\theta < 2\\pi$.", six_roots, "none"},
  });
}

TEST(TrigonometryChecksTest, ACosineTermIsReadWholeOrNotAtAll) {
  // Each term is "cos", its coefficient and theta, and then the term's end;
  // a cosine whose argument holds theta otherwise is a term the check cannot
  // read, so it reads none (the rows here read 1 and 3 otherwise).
  const char* six_roots = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  for (std::string_view equation : {
           "\\cos(\\theta/2) + \\cos(3\\theta)",
           "\\cos(\\theta)^2 + \\cos(3\\theta)",
           "\\cos(\\theta)\\cos(3\\theta)",
           "\\cos(3\\theta) + \\cos(2\\pi\\theta) + \\cos(\\theta)",
           "\\cos^2(\\theta) + \\cos(\\theta) + \\cos(3\\theta)",
       }) {
    expect_table(check_trig_cos_sum_roots,
                 {{"Solve $" + std::string(equation) + " = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"}});
  }
  expect_table(check_trig_cos_sum_roots,
               {{"Solve the cosine equation $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
                 six_roots, "pass"}});
}

TEST(TrigonometryChecksTest, HugeCoefficientsDoNotApply) {
  // A coefficient read from the text never sizes a list: too large a one
  // leaves the check out, and so does one too long for 64 bits: it is
  // no coefficient 1, whose roots would be judged.
  expect_table(check_trig_cos_sum_roots, {
      {"Solve $\\cos(999999999999\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", "[1, 2]", "none"},
      {"Solve $\\cos(99999999999999999999999\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]", "none"},  // no coefficient of 1
  });
}

TEST(TrigonometryChecksTest, NumbersWrittenInPartsAreNotRead) {
  // A sine, a coefficient or a candidate's root that is not the whole of its
  // number is not read in part ("sin(a)=0,6" is no 0, "cos(1.5\theta)" no
  // cos(15\theta) in the fingerprint form).
  const char* six_roots = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  for (const testing::Spelling& spelling : testing::kSpellings) {
    const std::string s(spelling.written);
    const std::string double_angle = "Given sin(a)=" + s +
                                     " and cos(a) > 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.";
    expect_table(check_trig_double_angle, {
        {double_angle, R"([0, 0, 1, 0, "I"])", "none"},
        {double_angle, R"([1, 0, 1, 0, "I"])", "none"},
        {double_angle, R"([0.5403, 0.9093, -0.4161, -2.185, "II"])", "none"},
        {"Solve $\\cos(" + s + "\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots,
         "none"},
    });
  }
  expect_table(check_trig_double_angle, {
      {"Given sin(a)=0,6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-1, 0, 1, 0, "I"])", "none"},
      {"Given sin(a)=0.6, and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, -0.96, 0.28, -3.4285714, "IV"])", "pass"},
  });
  expect_table(check_trig_cos_sum_roots, {
      {"Solve $\\cos(1.5\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", "[1, 2]", "none"},
      {"Solve $\\cos(1,5\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", "[1, 2]", "none"},
      {"Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       R"(["0,785398", "1,570796", "2,356194", "3,926991", "4,712389", "5,497787"])", "none"},
      {"Solve $\\cos(\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.",
       R"(["0.785398; 1.570796; 2.356194", "3.926991, 4.712389, 5.497787"])", "pass"},
  });
}

TEST(TrigonometryChecksTest, ATermOfTheQuantityIsNoSineNorCoefficient) {
  // The sine stands after "sin(a)=" (its sign its own) and before "and", '$'
  // or the end of the phrase; a coefficient between "cos(" and "\\theta)": a
  // term of the quantity stated there is neither.
  const char* six_roots = "[0.785398, 1.570796, 2.356194, 3.926991, 4.712389, 5.497787]";
  for (const testing::Quantity& q : testing::kQuantities) {
    const std::string w(q.written);
    const std::string double_angle = "Given sin(a)=" + w +
                                     " and cos(a) > 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.";
    expect_table(check_trig_double_angle, {
        {double_angle, R"([0, 0, 1, 0, "I"])", "none"},
        {double_angle, R"([0.5403, 0.9093, -0.4161, -2.185, "II"])", "none"},
        {"Solve $\\cos(" + w + "\\theta) + \\cos(3\\theta) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"},
    });
  }
  expect_table(check_trig_double_angle, {
      {"Given sin(a)=0.3 + 0.3 and cos(a) > 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([0.9539, 0.5724, 0.82, 0.698, "I"])", "none"},
      {"Given sin(a)=-0.6 and cos(a) < 0, find cos(a), sin(2a), cos(2a), tan(2a) and the quadrant of 2a.",
       R"([-0.8, 0.96, 0.28, 3.4285714, "I"])", "pass"},
  });
  expect_table(check_trig_cos_sum_roots, {
      {"Solve $\\cos(\\theta) + \\cos(3\\theta \\cdot 1) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"},
      {"Solve $\\cos(\\theta) + \\cos(3\\theta + 1) = 0$ for $0 \\leq \\theta < 2\\pi$.", six_roots, "none"},
      {"Solve cos(\u03b8) + cos(3 \u03b8) = 0 for 0 \u2264 \\theta < 2\u03c0.", six_roots, "pass"},
  });
}

TEST(TrigonometryChecksTest, LabelsAndPi) {
  EXPECT_TRUE(any_text_contains_pi(std::vector<std::string>{"3PI/2"}));
  EXPECT_TRUE(any_text_contains_pi(std::vector<std::string>{"3π/2"}));
  EXPECT_FALSE(any_text_contains_pi(std::vector<std::string>{"1.57"}));
  EXPECT_TRUE(first_root_mismatch(std::vector<double>{1.0}, std::vector<double>{1.001}));
  EXPECT_FALSE(first_root_mismatch(std::vector<double>{1.0}, std::vector<double>{1.00001}));
}

}  // namespace
}  // namespace pellrun::orchestrator
