// Wrong answers that the deterministic public layer must never verify: values
// a whole unit or more off that a relative tolerance would let through, and
// candidates that offer several values. Each row runs the whole layer (the
// generic checks, then the catalogue) and names the outcome it must have:
// "fail" when a check applies and rejects, "none" when no check may decide
// (the catalogue only ever accepts). The right answers beside them still pass,
// and so do the written decimals and float noise the tolerances exist for, so
// no row is kept out of "pass" by a check that stopped applying.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "check_verdict.h"
#include "orchestrator/verification/deterministic_public_layer.h"

namespace pellrun::orchestrator {
namespace {

using testing::request;
using testing::verdict;

constexpr std::string_view kRotation =
    "A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how long "
    "does it take to turn 180 degrees?";
constexpr std::string_view kRotationSeven =
    "A wheel makes one complete revolution every 7 seconds. How many degrees does it turn per second, and how long "
    "does it take to turn 180 degrees?";
constexpr std::string_view kPercent =
    "In 2023, a jacket cost 25 percent higher than it did the year before. Find the earlier price if the jacket now "
    "costs $150.";
constexpr std::string_view kPercentLarge = "A lamp now costs $40000000000, which is 100 percent higher than before. Find the old price.";
constexpr std::string_view kSlope =
    "Find the slope of the line passing through the points (a, 3a + 2) and (a + h, 3(a + h) + 2).";
constexpr std::string_view kTable =
    "Write the linear equation for the table with x-values and y-values: x: 1, y: 5; x: 2, y: 7; x: 3, y: 9.";
constexpr std::string_view kCompound = "Solve the compound inequality $x \\leq 7$ and $x \\leq 4$.";
constexpr std::string_view kSystem =
    "Solve the system of equations $\\left\\{\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}\\right.$ Give x = "
    "[ANS] and y = [ANS].";
constexpr std::string_view kLargeSystem =
    "Solve the system of equations $\\left\\{\\begin{array}{l} x+y=20000000000000000 \\\\ x-y=0 "
    "\\end{array}\\right.$ "
    "Give x = [ANS] and y = [ANS].";
constexpr std::string_view kTriangle =
    "In triangle ABC, angle B is twice angle A and angle C is 20 degrees more than angle A. Find A = [ANS], B = "
    "[ANS], C = [ANS].";
constexpr std::string_view kDodecagon =
    "Find the number of rectangles that can be formed inside a fixed regular dodecagon (12-gon) where each side of "
    "the rectangle lies on either a side or a diagonal of the dodecagon.";
constexpr std::string_view kDoubleAngle =
    "Given sin(A)=0.6 and cos(A) < 0, find cos(A), sin(2A), cos(2A), tan(2A) and the quadrant of 2A.";

struct Row {
  std::string_view problem;
  std::string_view candidate;
  std::string_view outcome;
};

void expect_outcomes(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    EXPECT_EQ(verdict(deterministic_public_layer(request(row.problem, row.candidate))), row.outcome)
        << "problem: " << row.problem << "\ncandidate: " << row.candidate;
  }
}

TEST(WrongAnswersTest, AWholeUnitOffNeverVerifies) {
  expect_outcomes({
      // Arithmetic, exact where exact arithmetic gives the value.
      {"What is 5000000000 + 3*1?", "5000000001", "fail"},
      {"What is 5000000000 + 3*1?", R"("5000000001")", "fail"},
      {"What is 1000000000 + 0*1?", "1000000001", "fail"},
      {"What is 123456789012345678 + 0*1?", "123456789012345679", "fail"},
      {"What is 123456789012345678 + 0*1?", "123456789012345680", "fail"},
      {"What is 99999999999999999999 * 3?", R"("299999999999999999998")", "fail"},
      {"What is 99999999999999999999 * 3?", "299999999999999999998", "fail"},  // a JSON double
      {"What is 2^62 + 1?", "4611686018427387904", "fail"},
      {"What is 10^20 + 1 - 10^20?", "0", "fail"},  // 0 in doubles, 1 exactly
      // Expected values that are no integer, or only a double.
      {"What is 20000000001/2?", "10000000009", "fail"},
      {"What is 20000000001/2?", "10000000001.5", "fail"},
      {"What is 4^0.5 + 10000000000?", "10000000010", "fail"},
      {"What is 4^0.5 + 10000000000?", R"("10000000003")", "fail"},
      {"What is 10^20/3?", "33333333330000000000", "fail"},  // a JSON double
      {"What is 10^20/3?", R"("33333333330000000000")", "fail"},
      {"What is 10^20/3?", R"("33333333333333333332")", "fail"},
      // Rotation: 360/30 and 30/2 are integers; 360/7 is not.
      {kRotationSeven, "[51.43, 3.5]", "fail"},
      {kRotation, "[13, 15]", "fail"},
      // Percent: within one hundredth, relatively wider above ten million,
      // never a whole unit off.
      {kPercent, "120.02", "fail"},
      {kPercent, "121", "fail"},
      {kPercentLarge, "20000000010", "fail"},
      {kPercentLarge, "20000000001", "fail"},
      {kPercentLarge, "19999999999", "fail"},
      // Slope and line.
      {kSlope, "4", "fail"},
      {kTable, R"("y=2x+4")", "fail"},
      {kTable, R"("y=2x+3+0.00000001a")", "fail"},
      {kCompound, R"("(-infinity, 5]")", "fail"},
      // Displayed systems: large coefficients leave no residual to tell.
      {kSystem, R"({"x":3,"y":1})", "fail"},
      {kLargeSystem, R"({"x":10000000000000001,"y":10000000000000001})", "fail"},  // the same doubles
      {kLargeSystem, R"({"x":"10000000000000001","y":"9999999999999999"})", "fail"},
      // A structural answer.
      {kTriangle, R"(["41","80","60"])", "fail"},
      // The catalogue accepts its integer only.
      {kDodecagon, "316", "none"},
      {kDodecagon, "315.0000001", "none"},
      {kDodecagon, R"("315.0")", "none"},
  });
}

TEST(WrongAnswersTest, TheTolerancesStillAdmitWrittenDecimalsAndFloatNoise) {
  expect_outcomes({
      {"What is 2 + 3*4?", R"("14")", "pass"},
      {"What is 2 + 3*4?", R"("14.0")", "pass"},
      {"What is 2 + 3*4?", R"("28/2")", "pass"},
      {"What is 2 + 3*4?", "14.00000001", "pass"},
      {"What is 2 + 3*4?", R"("14.00000001")", "pass"},
      {"What is 2 + 3*4?", R"("14.0000000000000000001")", "pass"},
      {"What is 2 + 3*4?", "13.9999999999", "pass"},
      {"What is 0.1*30?", R"("3.0000000000000004")", "pass"},
      {"What is 1.1*1.1*100?", R"("121.00000000000001")", "pass"},
      {"What is 0.1 + 0.2?", R"("0.30000000000000004")", "pass"},
      {"What is 1/2?", R"("0.5000000001")", "pass"},
      {"What is 2.5 * 4?", "10.000000001", "pass"},
      {"What is 10^20 / 10^19?", "10.0000000001", "pass"},
      {"What is 10^20 + 1 - 10^20?", "1", "pass"},
      {"What is 2^70?", "1180591620717411303424", "pass"},  // a JSON double, exactly 2^70
      {"What is 2^70?", R"("1180591620717411303424")", "pass"},
      {"What is 20000000001/2?", "10000000000.5", "pass"},
      {"What is 29037173009^1.5?", R"("4948020591358721.5")", "pass"},  // 4948020591358721.45...
      {"What is 10^20/3?", R"("33333333333333333333.33")", "pass"},
      {kRotation, "[12.000000001, 15]", "pass"},
      {kRotation, "[12, 15.00000001]", "pass"},
      {kPercent, "120.004", "pass"},
      {kPercent, "120.001", "pass"},
      {kPercentLarge, "20000000000.5", "pass"},
      {kSlope, "3.000000001", "pass"},
      {kSlope, R"("3.0000000001")", "pass"},
      {kTable, R"("y=2x+3.000000001")", "pass"},
      {kTable, R"("y=2.0000000001x+3")", "pass"},
      {kTable, R"("y=2x+3+0.0000000001a")", "pass"},
      {kCompound, R"("(-infinity, 4.000000001]")", "pass"},
      {kSystem, R"({"x":2.000000001,"y":1})", "pass"},
      {kSystem, R"({"x":"2.0000000001","y":"0.9999999999"})", "pass"},
      {kTriangle, R"(["40.00000001","80","60"])", "pass"},
  });
}

// Expected values a double cannot hold: fractional powers beside large
// integers, near 2^53, and mixtures near 1e16, judged by exact values where
// they are rational and by enclosures where they are not; a candidate
// written with powers is judged by its own enclosure. Each row was decided
// wrongly on the doubles.
TEST(WrongAnswersTest, NoDecisionOnAValueTheDoublesLost) {
  constexpr std::string_view kLargeMixture =
      "A 57% solution is mixed with a 1% solution to make 53631138152389737 grams of a 6% solution. Grams of each: "
      "[ANS] and [ANS].";  // 4788494477891940.80... and 48842643674497796.19...
  expect_outcomes({
      {"What is 4^0.5 + 10^20 + 1000000 - 10^20?", "999424", "fail"},
      {"What is 4^0.5 + 10^20 + 1000000 - 10^20?", "1000002", "pass"},
      {"What is 144^0.5 * 10^27 + 496?", R"("12000000012000000000000000496")", "fail"},
      {"What is 144^0.5 * 10^27 + 496?", R"("12000000000000000000000000496")", "pass"},
      {"What is 2^0.5 + 9007199255325877?", "9007199255325877", "fail"},  // 1.41... off
      {"What is 2^0.5 + 9007199255325877?", R"("9007199255325878")", "pass"},
      {"What is 7^1.5 * 10^25 + 445021?", R"("185202591774521341335558125")", "fail"},
      {"What is 7^1.5 * 10^25 + 445021?", R"("185202591774521341335558124")", "pass"},
      {"What is (7^1.5 + 10^25) * 820 - 10^25 * 820?", R"("15186.61252551075")", "pass"},
      {"What is 22036758762^1.5?", R"("3271309057812669.5")", "pass"},
      {"What is 1125899906842624 + 0?", R"("2^50.5/2^0.5")", "pass"},
      {"What is 1125899906842626 + 0?", R"("2^50.5/2^0.5")", "fail"},
      {kLargeMixture, R"(["4788494477891941","48842643674497792"])", "fail"},
      {kLargeMixture, R"(["4788494477891941","48842643674497796"])", "pass"},
      {kLargeMixture, R"(["22929679364801612634415272747481^0.5","48842643674497796"])", "pass"},
      // Where an enclosure leaves the outcome open, the model verifier decides.
      {"What is 2^(2^0.5) * 10^20?", R"("266514414269022518866")", "none"},
  });
}

TEST(WrongAnswersTest, SeveralValuesNeverVerify) {
  expect_outcomes({
      {"What is 2 + 3*4?", "[14, 15]", "fail"},
      {"What is 2 + 3*4?", R"([14, 15, "anything"])", "fail"},
      {"What is 2 + 3*4?", R"(["14", "15"])", "fail"},
      {"What is 2 + 3*4?", "[14, null]", "fail"},
      {"What is 2 + 3*4?", "[[14], [15]]", "fail"},
      {"What is 2 + 3*4?", R"({"answer":14,"value":15})", "fail"},
      {"What is 2 + 3*4?", R"({"candidate":[14,15]})", "fail"},
      {kRotation, "[12, 15, 99]", "fail"},
      {kRotation, R"([12, 15, "degrees"])", "fail"},
      {kRotation, R"({"answer":[12,15],"value":[15,12]})", "fail"},
      {kPercent, "[120, 150]", "fail"},
      {kSlope, "[3, 4]", "fail"},
      {kSystem, "[2, 1, 5]", "fail"},
      {kSystem, R"({"answer":[2,1],"value":[1,2]})", "fail"},
      {kTriangle, R"({"answer":["40","80","60"],"value":["41","80","59"]})", "fail"},
      {kDoubleAngle, R"([-0.8, -0.96, 0.28, -3.4285714, "IV", 99])", "fail"},
      {kDodecagon, "[315, 316]", "none"},
      {kDodecagon, R"({"answer":315,"value":316})", "none"},
  });
}

TEST(WrongAnswersTest, RightAnswersStillVerify) {
  expect_outcomes({
      {"What is 5000000000 + 3*1?", "5000000003", "pass"},
      {"What is 123456789012345678 + 0*1?", R"("123456789012345678")", "pass"},
      {"What is 99999999999999999999 * 3?", R"("299999999999999999997")", "pass"},
      {"What is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?", "14.0", "pass"},
      {"What is 2 + 3*4?", R"("14.000")", "pass"},
      {"What is 2 + 3*4?", "[14, 14]", "pass"},
      {"What is 2 + 3*4?", R"({"answer":14,"value":"14"})", "pass"},
      {"What is 2.5 * 4?", "10", "pass"},
      {"What is 1/3?", R"("0.333333333")", "pass"},
      {kRotation, "[12, 15]", "pass"},
      {kRotation, R"({"answer":[12,15],"value":[12,15]})", "pass"},  // one answer given twice, as for one value
      {"What is 2 + 3*4?", R"({"answer":14,"value":14})", "pass"},
      {kRotationSeven, "[51.42857142857143, 3.5]", "pass"},
      {kPercent, "120", "pass"},
      {kPercent, R"("$120.00")", "pass"},
      {kPercentLarge, "20000000000", "pass"},
      {kSlope, "3", "pass"},
      {kTable, R"("y=2x+3")", "pass"},
      {kCompound, R"("(-infinity, 4]")", "pass"},
      {kSystem, R"({"x":2,"y":1})", "pass"},
      {kLargeSystem, R"({"x":10000000000000000,"y":"10000000000000000"})", "pass"},
      {kTriangle, R"(["40","80","60"])", "pass"},
      {kDoubleAngle, R"([-0.8, -0.96, 0.28, -3.4285714, "IV"])", "pass"},
      {kDodecagon, "315", "pass"},
      {kDodecagon, R"({"answer":315,"value":"315"})", "pass"},
  });
}

// A check that reads a question the problem does not ask, or a number from a
// text that states none, decides nothing (the model verifier does) or
// rejects; it never verifies the wrong answer nor refuses the right one.
TEST(WrongAnswersTest, ABlankPastTheAnswersValuesAsksForWhatNoCheckGives) {
  const auto with = [](std::string_view problem, std::string_view blanks) {
    return std::string(problem) + std::string(blanks);
  };
  const std::string rotation = with(kRotation, " [ANS] [ANS] [ANS]");
  const std::string percent = with(kPercent, "\nAnswers: [ANS], [ANS]");
  const std::string slope = with(kSlope, " [ANS] [ANS]");
  const std::string table = with(kTable, " [ANS] [ANS]");
  const std::string compound = with(kCompound, " [ANS] [ANS]");
  const std::string double_angle = with(kDoubleAngle, " [ANS] [ANS] [ANS] [ANS] [ANS] [ANS]");
  const std::string system =
      "Solve the system of equations $\\left\\{\\begin{array}{l} 2x+3y=7 \\\\ x-y=1 \\end{array}\\right.$ Answers: "
      "[ANS], [ANS], [ANS].";
  const std::string triangle = with(kTriangle, " D = [ANS].");
  const std::string rotation_pair = with(kRotation, " [ANS] [ANS]");
  const std::string roots = "Solve cos(theta) + cos(3theta) = 0 for 0 \u2264 theta < 2\u03c0. " +
                            std::string(" [ANS]") + " [ANS] [ANS] [ANS] [ANS] [ANS] [ANS]";
  expect_outcomes({
      {rotation, "[12, 15]", "none"},
      {percent, "120", "none"},
      {slope, "3", "none"},
      {table, R"("y=2x+3")", "none"},
      {compound, R"("(-infinity, 4]")", "none"},
      {double_angle, R"([-0.8, -0.96, 0.28, -3.4285714285714284, "IV"])", "none"},
      {system, R"("x=2, y=1")", "none"},
      {triangle, R"(["40","80","60"])", "none"},
      {roots, "[5.497787, 4.712389, 3.926991, 2.356194, 1.570796, 0.785398]", "none"},
      // As many blanks as values still decide.
      {rotation_pair, "[12, 15]", "pass"},
      {kSystem, R"({"x":2,"y":1})", "pass"},
  });
}

TEST(WrongAnswersTest, ATermGluedToABoundOrASumOrAFactorialChangesTheProblem) {
  expect_outcomes({
      {"Solve cos(theta) + cos(3theta) = 0 for 0 \u2264 theta < 2\u03c0theta.",
       "[5.497787, 4.712389, 3.926991, 2.356194, 1.570796, 0.785398]", "none"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 \u2264 theta < 2\u03c0 R.",
       "[5.497787, 4.712389, 3.926991, 2.356194, 1.570796, 0.785398]", "none"},
      {"Solve cos(theta) + cos(3theta) = 0 for 0 \u2264 theta < 2\u03c0. I need all of them.",
       "[5.497787, 4.712389, 3.926991, 2.356194, 1.570796, 0.785398]", "pass"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}k$ = [ANS]", R"("5*(n+1)/2")", "none"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n} \\, k$ = [ANS]", R"("5*(n+1)/2")", "none"},
      {"Find a closed form for $\\sum\\limits_{k=1}^{n} 5\\frac{k}{n}$ = [ANS]", R"("5*(n+1)/2")", "pass"},
      {"Which choice is equivalent to the expression $\\frac{3x+3}{x+1}!$? Write the letter(s). A. $\\frac{6x+6}{2x+2}$ "
       "B. $6$ C. $3$ [ANS]",
       R"("AC")", "none"},
  });
}

TEST(WrongAnswersTest, OnlyTheQuestionAskedIsJudged) {
  constexpr std::string_view kStudent =
      "A student was asked what is 3 + 4? She answered 8. By how much was she off?";
  constexpr std::string_view kBoard = "Sam wrote 'What is 7*8?' on the board. How many characters did he write?";
  constexpr std::string_view kChained =
      "This year's price, $120, is 20 percent higher than last year's, and last year's was 20 percent higher than "
      "the year before. Find the price two years ago.";
  expect_outcomes({
      {kStudent, "7", "none"},
      {kStudent, "1", "none"},
      {kBoard, "56", "none"},
      {kBoard, "12", "none"},
      {kChained, "100", "none"},
      {kChained, "83.33", "none"},
      // Digits parted otherwise than in thousands groups are no number the
      // check reads (a list, a decimal comma, a stray blank?): the model
      // verifier judges them.
      {"What is 1400 + 15?", R"("14, 15")", "none"},
      {"What is 1400 + 15?", R"("1,415")", "pass"},
      {"What is 1400 + 15?", R"("1 415")", "pass"},
      {"What is 2 + 3*4?", R"("1 4")", "none"},
      {"What is 2 + 3*4?", R"("0,014")", "none"},  // a leading zero begins no thousands group
      {"What is 2 + 3*4?", R"("0 014")", "none"},
      {"What is 2 + 3*4?", R"("$0,014")", "none"},
      {"What is 2 + 3*4?", R"("$1$4")", "none"},
      {"What is 1234 + 0.5?", R"("$1,234.50")", "pass"},
      {"What is 0 - 5?", R"("- 5")", "pass"},
      // The answer blank of the problem format after the '?' is no further
      // text; any other text is, and a second blank asks for a second answer.
      {"What is 2 + 3*4? [ANS]", "14", "pass"},
      {"What is 2 + 3*4? [ANS]", "15", "fail"},
      {"What is 2 + 3*4?\n[ANS] [ANS]", "14", "none"},
      {"What is 2 + 3*4?[ANS]", "15", "fail"},
      {"What is 2 + 3*4? [ANS] What is 7*8?", "14", "none"},
      {"What is 2 + 3*4? [ans]", "15", "none"},
      {"What is 2 + 3*4? [ANS", "15", "none"},
  });
}

}  // namespace
}  // namespace pellrun::orchestrator
