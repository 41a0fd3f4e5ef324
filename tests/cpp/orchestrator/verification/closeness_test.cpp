#include "orchestrator/verification/closeness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {
namespace {

std::string_view name(Verdict v) {
  switch (v) {
    case Verdict::Match:
      return "match";
    case Verdict::Mismatch:
      return "mismatch";
    case Verdict::Undecided:
      return "undecided";
  }
  return "?";
}

TEST(ClosenessTest, JudgeMatchOnPoints) {
  const NumericValue fourteen = NumericValue::integer(14);
  const NumericValue third = NumericValue::integer(1) / NumericValue::integer(3);
  const NumericValue billions = NumericValue::integer(5000000000);
  const NumericValue billions_double = NumericValue::approximate(5000000000.0);
  const NumericValue two_to_60_double = NumericValue::approximate(std::ldexp(1.0, 60));
  const NumericValue below_two_to_53_double = NumericValue::approximate(4948020591358721.0);
  const NumericValue two_to_70 = power(NumericValue::integer(2), NumericValue::integer(70));
  const NumericValue tenth_of_thirty = *read_decimal("0.1") * NumericValue::integer(30);
  // 1 exactly, 0 in doubles.
  const NumericValue drifted = power(NumericValue::integer(10), NumericValue::integer(20)) + NumericValue::integer(1) -
                               power(NumericValue::integer(10), NumericValue::integer(20));
  const struct {
    NumericValue candidate;
    const NumericValue* expected;
    bool matches;
  } cases[] = {
      // Closeness decides below a whole unit.
      {NumericValue::integer(14), &fourteen, true},
      {NumericValue::of_double(14.0), &fourteen, true},
      {NumericValue::of_double(14.00000001), &fourteen, true},
      {NumericValue::of_double(14.0000000000001), &fourteen, true},
      {NumericValue::approximate(14.0), &fourteen, true},
      {NumericValue::of_double(14.0000001), &fourteen, false},
      {NumericValue::integer(15), &fourteen, false},
      {NumericValue::of_double(0.333333333), &third, true},
      {NumericValue::of_double(0.3333), &third, false},
      {NumericValue::integer(1) / NumericValue::integer(3), &third, true},
      {NumericValue::integer(3), &tenth_of_thirty, true},
      // The guard: relatively close, but a whole unit or more off.
      {NumericValue::of_double(5000000000.5), &billions, true},
      {NumericValue::integer(5000000001), &billions, false},
      {NumericValue::of_double(5000000000.5), &billions_double, true},
      {NumericValue::integer(5000000001), &billions_double, false},
      // Half a unit off by its exact value, though its rounding is a unit off.
      {*read_decimal("4948020591358721.5"), &below_two_to_53_double, true},
      {*read_decimal("4948020591358722"), &below_two_to_53_double, false},
      // A double taken as it is counts as its binary value, past 2^53 too:
      // no check computes an expected value in doubles that drift past it.
      {NumericValue::integer(1152921504606846977), &two_to_60_double, false},
      {NumericValue::integer(1152921504606846976), &two_to_60_double, true},
      // A candidate that is only a double counts as its binary value.
      {NumericValue::approximate(std::ldexp(1.0, 70)), &two_to_70, true},
      {NumericValue::approximate(std::ldexp(1.0, 70) * (1 + 0x1p-52)), &two_to_70, false},
      // The exact side decides where double arithmetic drifted.
      {NumericValue::integer(1), &drifted, true},
      {NumericValue::integer(0), &drifted, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name(judge_match(c.candidate, *c.expected)), c.matches ? "match" : "mismatch")
        << c.candidate.approx << " against " << c.expected->approx;
  }
  // An expected value past the bound decides nothing, and neither does a
  // candidate's.
  NumericValue unknown = NumericValue::approximate(1.0);
  unknown.too_large = true;
  EXPECT_EQ(judge_match(NumericValue::integer(1), unknown), Verdict::Undecided);
  EXPECT_EQ(judge_match(unknown, NumericValue::integer(1)), Verdict::Undecided);
  EXPECT_FALSE(matches_expected(NumericValue::integer(1), unknown));
}

// judge_match of two arithmetic texts.
std::string_view judge(std::string_view candidate, std::string_view expected,
                       const Closeness& closeness = Closeness{}) {
  return name(judge_match(*evaluate_arithmetic_value(candidate), *evaluate_arithmetic_value(expected), closeness));
}

TEST(ClosenessTest, JudgeMatchOnEnclosuresDecidesOnlyWhatNoValueInThemChanges) {
  const struct {
    std::string_view candidate;
    std::string_view expected;
    std::string_view verdict;
  } cases[] = {
      {"1.41421356237", "2^0.5", "match"},
      {"1.4142", "2^0.5", "mismatch"},
      {"2^0.5", "1.41421356237", "match"},
      {"1.41421356237", "2^0.5 + 10^20 - 10^20", "match"},  // 0 in doubles
      {"0", "2^0.5 + 10^20 - 10^20", "mismatch"},
      // Past 2^53 the enclosure still tells the units apart.
      {"141421356237309504880", "2^0.5 * 10^20", "match"},  // .168... off
      {"141421356237309504881", "2^0.5 * 10^20", "match"},  // .831... off
      {"141421356237309504882", "2^0.5 * 10^20", "mismatch"},
      {"141421356237309504879", "2^0.5 * 10^20", "mismatch"},
      {"2^0.5 * 10^20", "2^0.5 * 10^20", "match"},
      // 4948020591358721.4508...: a double of the power cannot tell the unit.
      {"4948020591358721.5", "29037173009^1.5", "match"},
      {"4948020591358722", "29037173009^1.5", "match"},
      {"4948020591358722.5", "29037173009^1.5", "mismatch"},
      {"4948020591358720", "29037173009^1.5", "mismatch"},
      // Bounded through libm's pow (an enclosed exponent): a few units in
      // the last place of 3e20 are thousands of units.
      {"2^(2^0.5) * 10^20", "2^(2^0.5) * 10^20", "undecided"},
      {"266514414269022518866", "2^(2^0.5) * 10^20", "undecided"},
      {"2665144142690225188", "2^(2^0.5) * 10^20", "mismatch"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(judge(c.candidate, c.expected), c.verdict)
        << std::string(c.candidate) << " against " << std::string(c.expected);
  }
  // A check's own closeness: within a cent, relative to the expected value.
  constexpr Closeness cent{kDefaultCloseness, 0.01, false};
  EXPECT_EQ(judge("1.414", "2^0.5", cent), "match");
  EXPECT_EQ(judge("1.40421357", "2^0.5", cent), "match");
  EXPECT_EQ(judge("1.40421356", "2^0.5", cent), "mismatch");
  EXPECT_EQ(judge("1.42421356", "2^0.5", cent), "match");
  EXPECT_EQ(judge("1.42421357", "2^0.5", cent), "mismatch");
}

TEST(ClosenessTest, JudgeWithinUnit) {
  const NumericValue big_root = *evaluate_arithmetic_value("2^0.5 * 10^20");
  EXPECT_EQ(judge_within_unit(*evaluate_arithmetic_value("141421356237309504880"), big_root), Verdict::Match);
  EXPECT_EQ(judge_within_unit(*evaluate_arithmetic_value("141421356237309504882"), big_root), Verdict::Mismatch);
  EXPECT_EQ(judge_within_unit(NumericValue::integer(5), NumericValue::integer(6)), Verdict::Mismatch);
  EXPECT_EQ(judge_within_unit(NumericValue::of_double(5.5), NumericValue::integer(6)), Verdict::Match);
  EXPECT_EQ(both(Verdict::Match, Verdict::Undecided), Verdict::Undecided);
  EXPECT_EQ(both(Verdict::Undecided, Verdict::Mismatch), Verdict::Mismatch);
  EXPECT_EQ(both(Verdict::Match, Verdict::Match), Verdict::Match);
}

}  // namespace
}  // namespace pellrun::orchestrator
