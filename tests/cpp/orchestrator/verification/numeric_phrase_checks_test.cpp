#include "orchestrator/verification/numeric_phrase_checks.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "check_verdict.h"
#include "number_spellings.h"

namespace pellrun::orchestrator {
namespace {

using testing::expect_table;
using testing::run_check;

TEST(NumericPhraseChecksTest, PublicArithmetic) {
  expect_table(check_public_arithmetic, {
      {"What is 2 + 3*4?", "14", "pass"},
      {"What is 2 + 3*4?", R"("14")", "pass"},
      {"What is 2 + 3*4?", R"({"answer":"2+12"})", "pass"},
      {"What is 2 + 3*4?", "14.0", "pass"},
      {"What is 2 + 3*4?", "[14, 14]", "pass"},
      {"What is 2 + 3*4?", "14.00000001", "pass"},
      {"What is 2 + 3*4?", "[14, 15]", "fail"},
      {"What is 2 + 3*4?", R"([14, 15, "anything"])", "fail"},
      {"What is 5000000000 + 3*1?", "5000000003", "pass"},
      {"What is 5000000000 + 3*1?", "5000000001", "fail"},
      {"What is 123456789012345678 + 0*1?", "123456789012345678", "pass"},
      {"What is 123456789012345678 + 0*1?", "123456789012345679", "fail"},
      {"What is 1/3?", R"("0.333333333")", "pass"},  // a fraction keeps its closeness
      {"What is 1/3?", "0.3333", "fail"},
      {"What is 2^0.5?", "1.41421356237", "pass"},
      {"What is 2^-3000 + 1?", "1", "none"},  // past the bound of exact numbers
      {"What is 2 + 3*4?", "20", "fail"},
      {"What is 2 + 3*4?", "15", "fail"},
      {"What is 2 + 3*4?", "[]", "fail"},
      // '^' binds tighter than a sign before it; an exponent keeps its own.
      {"What is -3^2?", "-9", "pass"},
      {"What is -3^2?", "9", "fail"},
      {"What is -5^2 + 12?", "-13", "pass"},
      {"What is (-3)^2?", "9", "pass"},
      {"What is 2^-1?", "0.5", "pass"},
      // "+-" written for a sign with two values.
      {"What is 14 +- 3?", "11", "none"},
      {"What is 14 -+ 3?", "11", "none"},
      {"What is 14 + -3?", "11", "pass"},

      {"What is x? What is 7*6?", "42", "pass"},
      {"WHAT IS (1+2)^2?", "9", "pass"},
      {"What is 6 * 7", "42", "pass"},                   // no '?': up to the end
      {"What is the value of x?", "3", "none"},          // a letter: not arithmetic
      {"What is 1/0?", "0", "none"},
      {"Compute 2 + 2.", "4", "none"},
  });
}

TEST(NumericPhraseChecksTest, ACandidateIsReadWholeOrLeftToTheModelVerifier) {
  // A value written in words or with more than its number is no number the
  // checks read: the model verifier judges it, right or wrong. A list of
  // values that are read, a boolean and null are read, and refused.
  const char* rotation =
      "A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how "
      "long does it take to turn 180 degrees?";
  const char* percent =
      "In 2023, a jacket cost 25 percent higher than it did the year before. Find the earlier price if the jacket "
      "now costs $150.";
  expect_table(check_public_arithmetic, {
      {"What is 2 + 3*4?", R"("fourteen")", "none"},
      {"What is 2 + 3*4?", R"("14 apples")", "none"},
      {"What is 2 + 3*4?", R"([14, "fourteen"])", "none"},
      {"What is 2 + 3*4?", R"({"answer": "the answer is 14"})", "none"},
      {"What is 2 + 3*4?", R"([14, 15, "fourteen"])", "fail"},
      {"What is 2 + 3*4?", R"(["14", 14, "x"])", "none"},
      {"What is 2 + 3*4?", R"(["14", 15, "x"])", "fail"},
      {"What is 2 + 3*4?", "true", "fail"},
      {"What is 2 + 3*4?", "null", "fail"},
      {"What is 2 + 3*4?", R"({"x": 14})", "fail"},
  });
  expect_table(check_rotation_rate, {
      {rotation, R"(["12 degrees per second", 15])", "none"},
      {rotation, R"([12, "15 s"])", "none"},
      {rotation, R"([12, 15, "later"])", "fail"},
      // A value read and wrong makes the answer wrong, whatever the other says.
      {rotation, R"([13, "15 s"])", "fail"},
  });
  // A check reads the writings of its own answers: a price with its unit, a
  // slope with its name.
  expect_table(check_percent_higher_base_value, {
      {percent, R"("120 dollars")", "pass"},
      {percent, R"("$120")", "pass"},
      {percent, R"("121 dollars")", "fail"},
      {percent, R"("120 euros")", "none"},
  });
}

TEST(NumericPhraseChecksTest, PublicArithmeticDecidesOnlyWhatItsValueTells) {
  expect_table(check_public_arithmetic, {
      // Rational powers are exact: 2, 12, 2, 9, 3/2, 1/8.
      {"What is 4^0.5 + 10^20 + 1000000 - 10^20?", "1000002", "pass"},
      {"What is 4^0.5 + 10^20 + 1000000 - 10^20?", "999424", "fail"},  // what doubles gave
      {"What is 144^0.5 * 10^27 + 496?", R"("12000000000000000000000000496")", "pass"},
      {"What is 144^0.5 * 10^27 + 496?", R"("12000000012000000000000000496")", "fail"},
      {"What is 8^(1/3) * 10^20 + 1?", R"("200000000000000000001")", "pass"},
      {"What is 27^(2/3) * 10^20 + 1?", R"("900000000000000000002")", "fail"},
      {"What is (9/4)^0.5 * 10^20?", R"("150000000000000000000")", "pass"},
      // Digits in a string are read as written; a number with a fraction is
      // the double it is delivered as (10^17 here, which stands for its
      // neighbours as well).
      {"What is 2^-3 + 10^17?", R"("100000000000000000.125")", "pass"},
      {"What is 2^-3 + 10^17?", "100000000000000000.125", "none"},
      {"What is 2^-3 + 10^17?", "100000000000000032.0", "fail"},
      {"What is 2^-3 + 10^17?", "100000000000000002", "fail"},
      // An irrational power is enclosed tightly enough to tell units apart.
      {"What is 2^0.5 * 10^20?", R"("141421356237309504880")", "pass"},  // .168... off
      {"What is 2^0.5 * 10^20?", R"("141421356237309504882")", "fail"},
      {"What is 2^0.5 + 10^20 - 10^20?", "1.41421356237", "pass"},  // 0 in doubles
      {"What is 2^0.5 + 10^20 - 10^20?", "0", "fail"},
      {"What is 29037173009^1.5?", R"("4948020591358721.5")", "pass"},
      {"What is 29037173009^1.5?", R"("4948020591358720")", "fail"},
      // A candidate written with powers is judged by its own enclosure.
      {"What is 1125899906842624 + 0?", R"("2^50.5/2^0.5")", "pass"},
      {"What is 1125899906842626 + 0?", R"("2^50.5/2^0.5")", "fail"},
      // Exactly a unit off: no enclosure tells one unit from just under it.
      {"What is 1125899906842625 + 0?", R"("2^50.5/2^0.5")", "none"},
      // Bounded through libm's pow, a power of a power leaves the units open.
      {"What is 2^(2^0.5) * 10^20?", R"("266514414269022518866")", "none"},
      {"What is 2^(2^0.5) * 10^20?", "2665144142690225188", "fail"},
      // A divisor whose enclosure holds zero though the value does not.
      {"What is 1/(2^0.5 - 1.414213562373095048801688724209698078569671875376948073176679738)?", "1", "none"},
      {"What is 1/(2^0.5*2^0.5 - 2)?", "1", "none"},
  });
}

TEST(NumericPhraseChecksTest, PublicArithmeticJudgesOnlyTheQuestionThatEndsTheProblem) {
  constexpr std::string_view kStudent =
      "A student was asked what is 3 + 4? She answered 8. By how much was she off?";
  constexpr std::string_view kBoard = "Sam wrote 'What is 7*8?' on the board. How many characters did he write?";
  expect_table(check_public_arithmetic, {
      {kStudent, "7", "none"},
      {kStudent, "1", "none"},
      {kBoard, "56", "none"},
      {kBoard, "12", "none"},
      {"The sign says \"What is 7*8?\"", "56", "none"},  // a quoted question
      {"What is 2 + 3*4? Explain your steps.", "14", "pass"},  // a remark that asks nothing more
      {"What is 2 + 3*4 Explain your steps.", "14", "none"},   // no '?' ends the arithmetic
      {"What is 3 + 4? What is 5 + 6?", "11", "none"},  // two questions asked
      {"What is 3 + 4. What is 5 + 6?", "11", "none"},
      {"What is 2+2 and what is 3+3?", "6", "none"},
      {"First, what is 2+2. Second, what is 3+3?", "6", "none"},
      {"What is 2 + 3*4? \n\t", "14", "pass"},          // white space may follow
      // Only the one question "What is x?" may come before it.
      {"What is x? Or: what is y? What is 7*6?", "42", "none"},
      {"Tell me: what is 6 * 7", "42", "pass"},  // who asks for the value
  });
}

TEST(NumericPhraseChecksTest, DecisionRecordShape) {
  const auto passed = run_check(check_public_arithmetic, "What is 2 + 3*4?", "14");
  ASSERT_TRUE(passed.has_value());
  EXPECT_EQ(passed->layer, VerifierLayer::DeterministicPublic);
  EXPECT_TRUE(passed->authoritative);
  EXPECT_EQ(passed->evidence, "generic.public_arithmetic");
  EXPECT_TRUE(passed->evidence_refs.empty());
  EXPECT_EQ(passed->summary,
            "Generic public arithmetic check accepted: the candidate evaluates to the arithmetic value stated by the "
            "public problem.");
  const auto failed = run_check(check_public_arithmetic, "What is 2 + 3*4?", "20");
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->summary,
            "Generic public arithmetic check rejected: the candidate does not evaluate to the arithmetic value stated "
            "by the public problem.");
}

TEST(NumericPhraseChecksTest, RotationRate) {
  const char* problem =
      "A wheel makes one complete revolution every 30 seconds. How many degrees does it turn per second, and how "
      "long does it take to turn 180 degrees?";
  expect_table(check_rotation_rate, {
      {problem, "[12, 15]", "pass"},
      {problem, R"({"result":["12","15"]})", "pass"},
      {problem, "[12, 15, 99]", "fail"},
      {problem, "[12.000000001, 15]", "pass"},
      {problem, "[12, 15.00000001]", "pass"},
      {problem, "[15, 12]", "fail"},
      {problem, "[12]", "fail"},
      {"One complete revolution every 0 seconds; per second? 180 degrees?", "[1, 2]", "none"},
      {"Half a turn is 180 degrees; one complete revolution takes every few seconds.", "[1, 2]", "none"},
      {"A complete revolution every 30 minutes, 180 degrees", "[12, 15]", "none"},  // no "second"
      // One period: a problem that states two leaves open which one is asked about.
      {"Every 2 minutes a bell rings. A wheel makes one complete revolution every 30 seconds. How many degrees does "
       "it turn per second, and how long does it take to turn 180 degrees?",
       "[180, 1]", "none"},
      {"One wheel makes one complete revolution every 30 seconds, another one complete revolution in 20. How many "
       "degrees does it turn per second, and how long does it take to turn 180 degrees?",
       "[12, 15]", "none"},
      // A period written with thousands commas is not its first group: 1,000
      // seconds is neither 1 second nor judged here.
      {"A wheel makes one complete revolution every 1,000 seconds. How many degrees does it turn per second, and "
       "how long does it take to turn 180 degrees?",
       "[360, 0.5]", "none"},
      {"A wheel makes one complete revolution every 1,000 seconds. How many degrees does it turn per second, and "
       "how long does it take to turn 180 degrees?",
       "[0.36, 500]", "none"},
  });
}

TEST(NumericPhraseChecksTest, RotationPeriodWrittenInPartsIsNotJudged) {
  // Neither the answers for its first part nor the right ones are judged.
  for (const testing::Spelling& spelling : testing::kSpellings) {
    const std::string problem = "A wheel makes one complete revolution every " + std::string(spelling.written) +
                                " seconds. How many degrees does it turn per second, and how long does it take to "
                                "turn 180 degrees?";
    const double part = spelling.first_part > 0 ? spelling.first_part : 1;
    expect_table(check_rotation_rate, {
        {problem, fmt::format("[{}, {}]", 360 / part, part / 2), "none"},
        {problem, fmt::format("[{}, {}]", 360 / spelling.value, spelling.value / 2), "none"},
    });
  }
  // The period's unit may be written short; a period in a list, or a problem
  // asking anything but the family's two questions, is not read.
  expect_table(check_rotation_rate, {
      {"A wheel makes one complete revolution every 30 s. How many degrees does it turn per second, and how many "
       "seconds does it take to turn 180 degrees?",
       "[12, 15]", "pass"},
      {"A wheel makes one complete revolution every 30 seconds. How many degrees does it turn each second? How "
       "long does it take to turn 180 degrees?",
       "[12, 15]", "pass"},
      {"A wheel makes one complete revolution every 30, 180 degrees. Per second?", "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds, 180 degrees, 1,2,3. Per second?", "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds, how many degrees per second and 180 degrees?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds and turns 180 degrees in half of it. Per second?",
       "[12, 15]", "none"},
      {"A wheel makes one complete revolution every 30 seconds and a half. Per second? 180 degrees?", "[12, 15]",
       "none"},
  });
}

TEST(NumericPhraseChecksTest, ATermOfTheQuantityIsNoPeriodRateOrPrice) {
  // A period, rate or price is read only where what stands beside it is the
  // check's own pattern: "every" N "seconds", N "percent higher", "$" N. A
  // number that is one term of the quantity stated there is not judged, on
  // that term nor on the quantity.
  for (const testing::Quantity& q : testing::kQuantities) {
    const std::string w(q.written);
    const std::string period = "A wheel makes one complete revolution every " + w +
                               " seconds. How many degrees does it turn per second, and how long does it take to "
                               "turn 180 degrees?";
    const std::string rate = "A lamp now costs $1350, which is " + w + " percent higher than last year's price. Find last year's price.";
    const std::string price =
        "A coat now costs $" + w + ", which is 25 percent higher than last year's price. Find last year's price.";
    expect_table(check_rotation_rate, {
        {period, fmt::format("[{}, {}]", 360 / q.first_part, q.first_part / 2), "none"},
        {period, fmt::format("[{}, {}]", 360 / q.value, q.value / 2), "none"},
    });
    expect_table(check_percent_higher_base_value, {
        {rate, fmt::format("{}", 1350 / (1 + q.last_part / 100)), "none"},
        {rate, fmt::format("{}", 1350 / (1 + q.value / 100)), "none"},
        {price, fmt::format("{}", q.first_part / 1.25), "none"},
        {price, fmt::format("{}", q.value / 1.25), "none"},
    });
  }
  // What the patterns name beside the number keeps it deciding.
  expect_table(check_percent_higher_base_value, {
      {"This year the price is 20 percent higher than last year. Find last year's price if the price is now $150 "
       "in 2024 dollars.",
       "125", "none"},
      // A count beside the price is a number the formula does not take: the
      // price is of two tickets, the rise perhaps of one.
      {"This year the price is 20 percent higher than last year. Find last year's price if the price is now $150 "
       "for 2 tickets.",
       "125", "none"},
      {"Prices in 2024 are 20 percent higher than in 2023. Find the 2023 price if the price is now $150 today.",
       "125", "pass"},
      {"20 percent higher than last year: find last year's price if the price is now $150.", "125", "none"},
      {"A coat costs $150 and is 20 percent higher than last year's price. Find last year's price.", "125", "pass"},
      // A sign before the rate is the rate's: -25 percent higher is no 25.
      {"A lamp now costs \\$1{,}250, which is -25 percent higher than last year's price. Find last year's price.", "1000", "none"},
  });
}

TEST(NumericPhraseChecksTest, PercentHigherBaseValue) {
  const char* problem =
      "In 2023, a jacket cost 25 percent higher than it did the year before. Find the earlier price if the jacket "
      "now costs $150.";
  expect_table(check_percent_higher_base_value, {
      {problem, "120", "pass"},
      {problem, "120.004", "pass"},
      {problem, R"("$120.00")", "pass"},
      {problem, "[120, 121]", "fail"},
      {problem, "120.02", "fail"},
      {problem, R"("unknown")", "none"},
      {"A lamp now costs \\$1{,}250, which is 25 percent higher than last year's price. Find last year's price.", "1000", "pass"},
      {"A lamp now costs $0, which is 25 percent higher than before. Find the old price.", "0", "none"},
      {"A price 25 percent higher than before; find the old price.", "0", "none"},  // no dollar amount
      {"A lamp now costs $10, which is . percent higher than before. Find the old price.", "10", "none"},
      // Two chained increases: the base of the first is not the price asked.
      {"This year's price, $120, is 20 percent higher than last year's, and last year's was 20 percent higher than "
       "the year before. Find the price two years ago.",
       "100", "none"},
      {"This year's price, $120, is 20 percent higher than last year's, and last year's was 20 percent higher than "
       "the year before. Find the price two years ago.",
       "83.33", "none"},
      {"This year's price, $120, is 20 percent higher than last year's, and last year's was 20% higher than the year "
       "before. Find the price two years ago.",
       "100", "none"},
      // A percentage written with thousands commas is not its last group
      // (1,250 is not 250), nor is a decimal comma's fraction (2023,250 is
      // 2023.25 there).
      {"A lamp now costs $1350, which is 1,250 percent higher than last year's price. Find last year's price.", "100", "none"},
      {"A lamp now costs $1350, which is 1,250 percent higher than last year's price. Find last year's price.", "385.71", "none"},
      {"A lamp now costs $350, which is 2023,250 percent higher than before. Find the old price.", "100", "none"},
      // A comma before one or two digits is a decimal comma: 2023,25 is no 25.
      {"A lamp now costs $150, which is 2023,25 percent higher than before. Find the old price.", "120", "none"},
      // A price or a percentage written with other thousands separators or a
      // decimal comma is no single number; $1,234.50 and \$1{,}250 are.
      {"A coat now costs $1 250, which is 25 percent higher than last year's price. Find last year's price.", "0.8",
       "none"},
      {"A coat now costs $1 250, which is 25 percent higher than last year's price. Find last year's price.", "1000",
       "none"},
      {"A coat now costs $1'250, which is 25 percent higher than last year's price. Find last year's price.", "1000",
       "none"},
      {"A coat now costs $1\u00a0250, which is 25 percent higher than last year's price. Find last year's price.",
       "0.8", "none"},
      {"A coat now costs $12,50, which is 25 percent higher than last year's price. Find last year's price.", "9.6",
       "none"},
      {"A coat now costs $12,50, which is 25 percent higher than last year's price. Find last year's price.", "10",
       "none"},
      {"A coat now costs $1,234.50, which is 25 percent higher than last year's price. Find the old price.",
       "987.6", "pass"},
      {"A coat now costs \\$1{,}250, which is 25 percent higher than last year's price. Find the old price.",
       "1000", "pass"},
      {"A lamp now costs $1350, which is 1 250 percent higher than last year's price. Find last year's price.", "100", "none"},
      {"A lamp now costs $225, which is 12,5 percent higher than last year's price. Find last year's price.", "200", "none"},
      {"A lamp now costs $225, which is 12,5 percent higher than last year's price. Find last year's price.", "214.29", "none"},
      {"A lamp now costs $1350, which is 1'250 percent higher than last year's price. Find last year's price.", "385.71", "none"},
  });
  // A base is judged within a cent, above ten million within a relative
  // 1e-9, and never when it is a whole unit or more off.
  expect_table(check_percent_higher_base_value, {
      {"A lamp now costs $100, which is 3 percent higher than before. Find the old price.", "97.09", "pass"},
      {"A lamp now costs $100, which is 3 percent higher than before. Find the old price.", "97.1", "fail"},
      {"A lamp now costs $40000000001, which is 100 percent higher than before. Find the old price.", "20000000001", "pass"},
      {"A lamp now costs $40000000001, which is 100 percent higher than before. Find the old price.", "20000000010", "fail"},
      {"A lamp now costs $40000000001, which is 100 percent higher than before. Find the old price.", "20000000030", "fail"},
      {"A lamp now costs $40000000000, which is 100 percent higher than before. Find the old price.", "20000000000", "pass"},
      {"A lamp now costs $40000000000, which is 100 percent higher than before. Find the old price.", "20000000000.5", "pass"},
      {"A lamp now costs $40000000000, which is 100 percent higher than before. Find the old price.", "20000000001", "fail"},
  });
}

TEST(NumericPhraseChecksTest, PercentOrPriceWrittenInPartsIsNotJudged) {
  // A percentage in parts is not judged; a price only where the dollar
  // amount's own reading takes it whole.
  for (const testing::Spelling& spelling : testing::kSpellings) {
    const std::string rate = "A lamp now costs $1350, which is " + std::string(spelling.written) +
                             " percent higher than last year's price. Find last year's price.";
    expect_table(check_percent_higher_base_value, {
        {rate, fmt::format("{}", 1350 / (1 + spelling.first_part / 100)), "none"},
        {rate, fmt::format("{}", 1350 / (1 + spelling.value / 100)), "none"},
    });
    const std::string price = "A coat now costs $" + std::string(spelling.written) +
                              ", which is 25 percent higher than last year's price. Find last year's price.";
    const bool read = (spelling.whole_for & testing::kDollarAmount) != 0;
    expect_table(check_percent_higher_base_value, {
        {price, fmt::format("{}", spelling.first_part / 1.25), read ? "fail" : "none"},
        {price, fmt::format("{}", spelling.value / 1.25), read ? "pass" : "none"},
    });
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
