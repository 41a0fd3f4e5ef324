#include "orchestrator/verification/candidate_reading.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

core::ValidatedJson candidate(std::string_view text) { return core::parse_json_text(std::string(text)).value(); }
json::Value value(std::string_view text) { return json::parse(text).value(); }

using Doubles = std::map<char, double>;

// The doubles of a reading of variable values, or none when it failed.
std::optional<Doubles> doubles(const std::expected<VariableValues, VariableValuesFailure>& values) {
  if (!values) return std::nullopt;
  Doubles out;
  for (const auto& [letter, number] : *values) out[letter] = number.approx;
  return out;
}

// The exact text of a number ("14", "1/3"), "inexact" when it has no exact
// side, none when there is no number.
std::optional<std::string> exact_text(const std::optional<NumericValue>& number) {
  if (!number) return std::nullopt;
  return number->exact ? number->exact->to_string() : "inexact";
}

// A candidate's sole number judged against an exact expected answer.
struct JudgedCase {
  std::string_view candidate;
  std::string_view expected;
  Verdict verdict;
};

template <std::size_t N>
void expect_judged(const JudgedCase (&cases)[N]) {
  for (const auto& c : cases) {
    const std::optional<NumericValue> number = sole_candidate_number(candidate(c.candidate));
    ASSERT_TRUE(number.has_value()) << std::string(c.candidate);
    const ExactNumber expected = *ExactNumber::from_decimal(c.expected);
    EXPECT_EQ(judge_match(*number, NumericValue::exactly(expected, expected.to_double())), c.verdict)
        << std::string(c.candidate) << " for " << std::string(c.expected);
  }
}

// The double of a number read, or none.
std::optional<double> approx(const std::optional<NumericValue>& number) {
  if (!number) return std::nullopt;
  return number->approx;
}

// Every number of a candidate, depth first, as doubles.
std::vector<double> all_numbers(const core::ValidatedJson& text) {
  const std::optional<std::vector<NumericValue>> numbers = candidate_numbers_up_to(text, SIZE_MAX);
  std::vector<double> out;
  for (const NumericValue& number : numbers.value()) out.push_back(number.approx);
  return out;
}

TEST(CandidateReadingTest, NumbersAndStringsFollowTheAllMembersRule) {
  const core::ValidatedJson wrapped = candidate(R"({"answer":3,"candidate":"x","other":9})");
  EXPECT_EQ(all_numbers(wrapped), (std::vector<double>{3}));
  EXPECT_EQ(approx(json_value_as_numeric_value(value(R"({"answer":3,"candidate":"x"})"))), std::nullopt);
  EXPECT_EQ(candidate_strings(wrapped), (std::vector<std::string>{"x"}));

  EXPECT_EQ(all_numbers(candidate(R"([1,"2+3",{"value":"$1,000"},true,null,[4.5,"nope"]])")),
            (std::vector<double>{1, 5, 1000, 4.5}));
  EXPECT_EQ(candidate_strings(candidate(R"(["a",{"result":["b",{"answer":"c"}]},7])")),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(exact_text(sole_candidate_number(candidate(R"({"result":[14]})"))), "14");
  EXPECT_EQ(exact_text(sole_candidate_number(candidate(R"("words")"))), std::nullopt);
}

TEST(CandidateReadingTest, NumbersAreReadExactly) {
  const struct {
    std::string_view candidate;
    std::optional<std::string> exact;
  } cases[] = {
      {"5000000001", "5000000001"},
      {"123456789012345679", "123456789012345679"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"14.0", "14"},
      {"14.00000001", "1400000001/100000000"},  // its literal, not its double
      {R"("14.00000001")", "1400000001/100000000"},
      {"123456789012345678901", "123456789012345678901"},  // beyond 64 bits by its literal, not its double
      {"-123456789012345678901", "-123456789012345678901"},
      {"1e20", "100000000000000000000"},
      {R"("123456789012345678901")", "123456789012345678901"},
      {R"("5000000000 + 3*1")", "5000000003"},
      {R"("$1,000.50")", "2001/2"},
      {R"("2^-2")", "1/4"},
      {R"("2^0.5")", "inexact"},
      {R"("10^700")", std::nullopt},  // beyond the bound of exact numbers: not read at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exact_text(sole_candidate_number(candidate(c.candidate))), c.exact) << std::string(c.candidate);
  }
}

TEST(CandidateReadingTest, IntegersPastSixtyFourBitsAreJudgedOnTheirDigits) {
  // Integers next to the edges of both ranges round to one double; the digits
  // written decide. A double that large may be any of the numbers rounding to
  // it: it decides only where all of them would.
  const JudgedCase cases[] = {
      {"18446744073709551615", "18446744073709551615", Verdict::Match},
      {"18446744073709551616", "18446744073709551616", Verdict::Match},
      {"18446744073709551617", "18446744073709551616", Verdict::Mismatch},
      {"18446744073709551616", "18446744073709551617", Verdict::Mismatch},
      {"18446744073709551615", "18446744073709551616", Verdict::Mismatch},
      {"-9223372036854775808", "-9223372036854775808", Verdict::Match},
      {"-9223372036854775809", "-9223372036854775808", Verdict::Mismatch},
      {"-9223372036854775809", "-9223372036854775809", Verdict::Match},
      {"1180591620717411303425", "1180591620717411303424", Verdict::Mismatch},
      {"1000000000000000000000000000866", "1000000000000000000000000000866", Verdict::Match},
      {"1000000000000000000000000000866", "1000000000000000000000000000000", Verdict::Mismatch},
      {"-1000000000000000000000000000866", "-1000000000000000000000000000866", Verdict::Match},
      {"-1000000000000000000000000000866", "-1000000000000000000000000000867", Verdict::Mismatch},
      {R"({"answer":1180591620717411303425})", "1180591620717411303424", Verdict::Mismatch},
      {"[1180591620717411303424]", "1180591620717411303424", Verdict::Match},
      {R"([1180591620717411303425, "1180591620717411303425"])", "1180591620717411303425", Verdict::Match},
      // Written with an exponent or a fraction, the same.
      {"1e30", "1000000000000000000000000000000", Verdict::Match},
      {"1e30", "1000000000000000000000000000866", Verdict::Mismatch},
      {"-1e30", "-1000000000000000000000000000000", Verdict::Match},
      {"2e30", "1000000000000000000000000000000", Verdict::Mismatch},
      // Digits with a fraction that their double does not write back are
      // judged as the double delivered, which stands for its neighbours.
      {"18446744073709551616.0", "18446744073709551616", Verdict::Undecided},
      {"1180591620717411303425.0", "1180591620717411303424", Verdict::Undecided},
      {"-9223372036854775809.0", "-9223372036854775808", Verdict::Undecided},
  };
  expect_judged(cases);
  // Two integers that share a double are two answers.
  EXPECT_EQ(sole_candidate_number(candidate(R"([1180591620717411303425, "1180591620717411303424"])")), std::nullopt);
  EXPECT_EQ(sole_candidate_number(candidate(R"(["1000000000000000000000000000866", 1e30])")), std::nullopt);
  EXPECT_EQ(sole_candidate_number(candidate(R"({"answer":1180591620717411303425,"value":1180591620717411303424})")),
            std::nullopt);
  // The structural comparison and the values per variable take the digits too.
  EXPECT_EQ(candidate_value_matches(value("1180591620717411303425"), value(R"("1180591620717411303424")")),
            Verdict::Mismatch);
  EXPECT_EQ(candidate_value_matches(value("1180591620717411303424"), value(R"("1180591620717411303424")")),
            Verdict::Match);
  const char xy[] = {'x', 'y'};
  const auto values = candidate_variable_values(value(R"({"x":1180591620717411303425,"y":-9223372036854775809})"), xy);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->at('x').exact->to_string(), "1180591620717411303425");
  EXPECT_EQ(values->at('y').exact->to_string(), "-9223372036854775809");
}

TEST(CandidateReadingTest, ANumberWrittenWithAFractionIsTheFloatItIsDeliveredAs) {
  // A number written with a fraction or an exponent is delivered as the
  // double it reads as. Where that double writes back as the number written
  // (its shortest text: 9007199254740992.0, 1e19, 1.000000001), the literal
  // decides, up to the digits that tip a bound of the closeness. Where it
  // does not, the double delivered decides: 9007199254740993.0 is delivered
  // as 9007199254740992.0, which stands for 2^53 and 2^53 + 1 alike, and
  // 4503599627370496.5 as 4503599627370496.0.
  const JudgedCase cases[] = {
      {"9007199254740993.0", "9007199254740992", Verdict::Undecided},
      {"9007199254740993.0", "9007199254740993", Verdict::Undecided},
      {"9007199254740993e0", "9007199254740993", Verdict::Undecided},
      {"9007199254740993.0", "9007199254740991", Verdict::Mismatch},
      {"9007199254740992.0", "9007199254740992", Verdict::Match},
      {"9007199254740992.0", "9007199254740993", Verdict::Mismatch},
      {"1152921504606846977.0", "1152921504606846977", Verdict::Undecided},
      {"1.152921504606847e+18", "1152921504606846976", Verdict::Mismatch},
      {"-9007199254740993.0", "-9007199254740993", Verdict::Undecided},
      {"1e19", "10000000000000000000", Verdict::Match},
      {"1e18", "1000000000000000001", Verdict::Mismatch},
      {R"({"answer":9007199254740993.0})", "9007199254740993", Verdict::Undecided},
      {"4503599627370496.5", "4503599627370496", Verdict::Match},
      {"4503599627370496.5", "4503599627370497", Verdict::Mismatch},
      {"4503599627370495.5", "4503599627370497", Verdict::Mismatch},
      {"4503599627370497.0", "4503599627370496", Verdict::Mismatch},
      // These two share a double, which writes back as the first; 1e-9 off
      // 1 passes, a little more does not.
      {"1.000000001", "1", Verdict::Match},
      {"1.0000000010000001", "1", Verdict::Mismatch},
      {"9007199254740991.0", "9007199254740991", Verdict::Match},
      {"-9007199254740991.0", "-9007199254740991", Verdict::Match},
  };
  expect_judged(cases);
  EXPECT_EQ(candidate_value_matches(value("9007199254740993.0"), value("9007199254740992")), Verdict::Undecided);
  EXPECT_EQ(candidate_value_matches(value("9007199254740992.0"), value(R"("9007199254740993")")), Verdict::Mismatch);
  const char x[] = {'x'};
  const auto values = candidate_variable_values(value(R"({"x":9007199254740992.0})"), x);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(values->at('x').exact->to_string(), "9007199254740992");
}

TEST(CandidateReadingTest, ADoubleMadeInCodeFromTwoToTheFiftyThreeUpStandsForWhatRoundsToIt) {
  // A double made in code (a tool's float) comes without the literal it was
  // rounded from. From 2^53 in magnitude it decides only where every number
  // rounding to it would; below, it is its binary value.
  const struct {
    double value;
    std::string_view expected;
    Verdict verdict;
  } cases[] = {
      {0x1p53, "9007199254740992", Verdict::Undecided},
      {0x1p53, "9007199254740993", Verdict::Undecided},
      {0x1p60, "1152921504606846976", Verdict::Undecided},
      {-0x1p53, "-9007199254740992", Verdict::Undecided},
      {1e19, "10000000000000000000", Verdict::Undecided},
      {1e18, "1000000000000000001", Verdict::Undecided},
      // Where everything that rounds to the double agrees, it decides.
      {0x1p53 + 2, "9007199254740990", Verdict::Mismatch},
      {2e18, "1000000000000000000", Verdict::Mismatch},
      {-(0x1p53 + 2), "9007199254740994", Verdict::Mismatch},
      // Only integers round to it, and a tie only to an even significand:
      // 2^53 is 2^53 or 2^53 + 1, 2^53 + 2 itself alone.
      {0x1p53, "9007199254740991", Verdict::Mismatch},
      {0x1p53 + 2, "9007199254740993", Verdict::Mismatch},
      {0x1p53 + 2, "9007199254740995", Verdict::Mismatch},
      {0x1p53 + 2, "9007199254740994", Verdict::Match},
      {-0x1p53, "-9007199254740991", Verdict::Mismatch},
      {9007199254740991.0, "9007199254740991", Verdict::Match},
      {9007199254740991.0, "9007199254740990", Verdict::Mismatch},
      {0x1p52 + 1, "4503599627370496", Verdict::Mismatch},
  };
  for (const auto& c : cases) {
    // Through the stored text and back, as every candidate travels.
    const core::ValidatedJson made = core::encode_json(json::Value(c.value)).value();
    const std::optional<NumericValue> number = sole_candidate_number(made);
    ASSERT_TRUE(number.has_value()) << c.value;
    const ExactNumber expected = *ExactNumber::from_decimal(c.expected);
    EXPECT_EQ(judge_match(*number, NumericValue::exactly(expected, expected.to_double())), c.verdict)
        << c.value << " for " << std::string(c.expected);
  }
  // Given again as an integer or a string: each stands for both.
  json::Array again{json::Value(0x1p60), json::Value("1152921504606846977")};
  const std::optional<NumericValue> both = sole_candidate_number(core::encode_json(json::Value(again)).value());
  ASSERT_TRUE(both.has_value());
  const ExactNumber two_to_the_60 = *ExactNumber::from_decimal("1152921504606846976");
  EXPECT_EQ(judge_match(*both, NumericValue::exactly(two_to_the_60, 0x1p60)), Verdict::Undecided);
  EXPECT_EQ(candidate_value_matches(json::Value(0x1p53), value("9007199254740992")), Verdict::Undecided);
}

// The digits of 2^500 (151 of them), and of 2^500 + 1, which rounds to the
// same double.
constexpr std::string_view kTwoToThe500 =
    "3273390607896141870013189696827599152216642046043064789483291368096133796404674554883270092325904157150886684127"
    "560071009217256545885393053328527589376";
constexpr std::string_view kTwoToThe500PlusOne =
    "3273390607896141870013189696827599152216642046043064789483291368096133796404674554883270092325904157150886684127"
    "560071009217256545885393053328527589377";

TEST(CandidateReadingTest, NumbersTooLongToReadAreLeftOpen) {
  // A string past the readers' 128 bytes that would read as a number but for
  // its length is a number no check decides on; one that is no number at any
  // length is none, as a short one is.
  const std::string two_to_500(kTwoToThe500);
  const std::string plus_one(kTwoToThe500PlusOne);
  std::string grouped;  // 2^500 with thousands commas
  for (std::size_t i = 0; i < two_to_500.size(); ++i) {
    if (i > 0 && (two_to_500.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(two_to_500[i]);
  }
  const struct {
    std::string candidate;
    std::optional<Verdict> verdict;  // against 2^500; none: no number
  } cases[] = {
      {"\"" + two_to_500 + "\"", Verdict::Undecided},
      {"\"" + plus_one + "\"", Verdict::Undecided},
      {"\" $" + grouped + " \"", Verdict::Undecided},
      {"\"" + two_to_500 + ".000\"", Verdict::Undecided},
      {"\"(" + two_to_500 + " + 1) - 1\"", Verdict::Undecided},
      {"\"-" + two_to_500 + "\"", Verdict::Undecided},
      {"[\"" + two_to_500 + "\", \"" + two_to_500 + "\"]", Verdict::Undecided},
      // Beside the exact 2^500 it is still only a number rounding to it.
      {"[" + two_to_500 + ", \"" + plus_one + "\"]", Verdict::Undecided},
      {"{\"answer\":" + two_to_500 + ",\"value\":\"" + plus_one + "\"}", Verdict::Undecided},
      // Far from it: another number, as a short one would be.
      {"[" + two_to_500 + ", \"" + two_to_500 + "0\"]", std::nullopt},
      // Arithmetic past the bound is not evaluated: one that would fail on its
      // values is left open too, as is a number past the double range.
      {"\"1/(" + two_to_500 + " - " + two_to_500 + ")\"", Verdict::Undecided},
      {"\"" + two_to_500 + two_to_500 + two_to_500 + "\"", Verdict::Undecided},
      // No number at any length.
      {"\"" + std::string(200, 'x') + "\"", std::nullopt},
      {"\"" + two_to_500 + "x\"", std::nullopt},
      {"\"1e" + two_to_500 + "\"", std::nullopt},
      {"\"" + std::string(99, '1') + " " + std::string(99, '1') + "\"", std::nullopt},
      {"\"(" + two_to_500 + "\"", std::nullopt},
      {"\"2(" + two_to_500 + ")\"", std::nullopt},
  };
  const ExactNumber expected = *ExactNumber::from_decimal(two_to_500);
  for (const auto& c : cases) {
    const std::optional<NumericValue> number = sole_candidate_number(candidate(c.candidate));
    if (!c.verdict) {
      EXPECT_FALSE(number.has_value()) << c.candidate;
      continue;
    }
    ASSERT_TRUE(number.has_value()) << c.candidate;
    EXPECT_EQ(judge_match(*number, NumericValue::exactly(expected, expected.to_double())), *c.verdict)
        << c.candidate;
  }
  // The structural comparison and the values per variable read them the same
  // way; a string equal to the expected one is that answer.
  const json::Value long_string = value("\"" + two_to_500 + "\"");
  EXPECT_EQ(candidate_value_matches(long_string, value(two_to_500)), Verdict::Undecided);
  EXPECT_EQ(candidate_value_matches(long_string, value(R"("2^500")")), Verdict::Undecided);
  EXPECT_EQ(candidate_value_matches(value("\"" + plus_one + "\""), value(R"("2^500")")), Verdict::Undecided);
  EXPECT_EQ(candidate_value_matches(long_string, long_string), Verdict::Match);
  EXPECT_EQ(candidate_value_matches(value("\"" + std::string(200, 'x') + "\""), value(R"("2^500")")),
            Verdict::Mismatch);
  const char xy[] = {'x', 'y'};
  const auto values = candidate_variable_values(value("[\"" + two_to_500 + "\", 2]"), xy);
  ASSERT_TRUE(values.has_value());
  EXPECT_TRUE(values->at('x').too_large);
  EXPECT_FALSE(candidate_variable_values(value("[\"" + std::string(200, 'x') + "\", 2]"), xy).has_value());
}

TEST(CandidateReadingTest, SeveralValuesAreNotOneAnswer) {
  // One value: a list of different values, or a number beside anything else,
  // is no answer; repeating the one value is.
  const struct {
    std::string_view candidate;
    std::optional<std::string> exact;
  } one[] = {
      {"[14]", "14"},
      {R"([14, "14", 14.0, {"answer":"28/2"}])", "14"},
      {R"({"answer":14,"value":14})", "14"},
      {"[14, 15]", std::nullopt},
      {R"([14, "anything"])", std::nullopt},
      {"[14, null]", std::nullopt},
      {"[14, true]", std::nullopt},
      {R"({"answer":14,"value":15})", std::nullopt},
      {R"({"answer":14,"explanation":"2+12"})", "14"},  // not a wrapper member: not offered
      {"[14, 14.00000001]", std::nullopt},
  };
  for (const auto& c : one) {
    EXPECT_EQ(exact_text(sole_candidate_number(candidate(c.candidate))), c.exact) << std::string(c.candidate);
  }
  // Several values: more leaves than asked for are the one answer given
  // again, as for one value, or no answer.
  const struct {
    std::string_view candidate;
    std::optional<std::vector<double>> numbers;
  } two[] = {
      {"[12, 15]", std::vector<double>{12, 15}},
      {R"([12, "x"])", std::vector<double>{12}},
      {"null", std::vector<double>{}},
      {R"({"answer":[12,15],"value":[12,15]})", std::vector<double>{12, 15}},
      {R"({"answer":[12,15],"value":["12","15.0"]})", std::vector<double>{12, 15}},
      {"[12, 15, 12, 15]", std::vector<double>{12, 15}},
      {"[12, 15, 99]", std::nullopt},
      {"[12, 15, 15]", std::nullopt},
      {R"([12, 15, "degrees"])", std::nullopt},
      {R"({"answer":[12,15],"value":[15,12]})", std::nullopt},
      {R"({"answer":[12,15],"value":12})", std::nullopt},
  };
  for (const auto& c : two) {
    const std::optional<std::vector<NumericValue>> numbers = candidate_numbers_up_to(candidate(c.candidate), 2);
    std::optional<std::vector<double>> doubles;
    if (numbers) {
      doubles.emplace();
      for (const NumericValue& number : *numbers) doubles->push_back(number.approx);
    }
    EXPECT_EQ(doubles, c.numbers) << std::string(c.candidate);
  }
}

TEST(CandidateReadingTest, NumbersReadWholeOrNotAtAll) {
  // "several" where the values read are several answers, else the numbers'
  // exact values, "?" for one no check decides on (a string that reads as no
  // number, or a value given again beside one).
  constexpr std::string_view kNames[] = {"m"};
  constexpr std::string_view kUnits[] = {"g", "grams", "\u00b0"};
  const ValueWriting writing{kNames, kUnits};
  const auto read = [&writing](std::string_view text, std::size_t count) -> std::string {
    const auto numbers = candidate_numbers_read_whole(candidate(text), count, writing);
    if (!numbers) return "several";
    std::string out;
    for (const NumericValue& number : *numbers) {
      out += (out.empty() ? "" : " ") + (number.too_large ? "?" : exact_text(number).value());
    }
    return out;
  };
  const struct {
    std::string_view candidate;
    std::size_t count;
    std::string_view expected;
  } cases[] = {
      {"14", 1, "14"},
      {R"("m = 14")", 1, "14"},
      {R"("M=14")", 1, "14"},
      {R"("20 g")", 1, "20"},
      {R"("20g")", 1, "20"},
      {R"("20 Grams")", 1, "20"},
      {R"("40\u00b0")", 1, "40"},
      {R"("m = 20 g")", 1, "20"},
      {R"("20 kg")", 1, "?"},
      {R"("20 grams of salt")", 1, "?"},
      {R"("n = 14")", 1, "?"},
      {R"("g")", 1, "?"},
      {R"("fourteen")", 1, "?"},
      {R"([14, "fourteen"])", 1, "?"},
      {R"(["fourteen", 14])", 1, "?"},
      {R"([14, 15, "fourteen"])", 1, "several"},
      {"[14, 15]", 1, "several"},
      {"[14, null]", 1, "several"},
      {"null", 1, ""},
      {R"(["20 g", "10 g"])", 2, "20 10"},
      {R"(["20 g", "10 g", "20", "10"])", 2, "20 10"},
      {R"(["20 g", "10 g", "x"])", 2, "several"},
      {R"(["20 g", "ten"])", 2, "20 ?"},
      {R"(["20 g", "ten", "20", 10])", 2, "20 ?"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.candidate, c.count), c.expected) << std::string(c.candidate);
}

TEST(CandidateReadingTest, CandidateWithoutWrapperMembersReadsAsEmpty) {
  EXPECT_TRUE(all_numbers(candidate(R"({"answers":5})")).empty());
  EXPECT_TRUE(all_numbers(candidate("{}")).empty());
  EXPECT_TRUE(candidate_strings(candidate("null")).empty());
}

TEST(CandidateReadingTest, JsonValueAsNumberUsesTheFirstMember) {
  EXPECT_EQ(approx(json_value_as_numeric_value(value(R"({"candidate":{"value":"3/4"},"answer":1})"))), 0.75);
  EXPECT_EQ(approx(json_value_as_numeric_value(value(R"({"other":1})"))), std::nullopt);
  EXPECT_EQ(approx(json_value_as_numeric_value(value("[1]"))), std::nullopt);
  EXPECT_EQ(approx(json_value_as_numeric_value(value(R"("-5")"))), -5.0);
  EXPECT_EQ(approx(json_value_as_numeric_value(value("18446744073709551615"))), 18446744073709551615.0);
}

TEST(CandidateReadingTest, PlainNumber) {
  EXPECT_EQ(approx(parse_plain_value("$1,234.50")), 1234.5);
  EXPECT_EQ(approx(parse_plain_value("- 5")), -5.0);
  EXPECT_EQ(approx(parse_plain_value(" +7 ")), 7.0);
  for (std::string_view bad : {"1.2.3", "+", "-", "5%", "", "$", "5-", "5\t5", "1e", "1e+", "1e5x", "e5"}) {
    EXPECT_EQ(approx(parse_plain_value(bad)), std::nullopt) << std::string(bad);
  }
  EXPECT_EQ(approx(parse_plain_value(std::string(129, '1'))), std::nullopt);
}

// An exponent is read exactly with the digits before it, where the number
// they write is an integer: past 2^53 too, where its double would be another.
TEST(CandidateReadingTest, PlainNumberWithAnExponentThatWritesAnInteger) {
  const struct {
    std::string_view text;
    std::optional<std::string_view> exact;  // ExactNumber::to_string, or none
  } rows[] = {
      {"9.007199254740993e15", "9007199254740993"},
      {"9.007199254740993E+15", "9007199254740993"},
      {"-9.007199254740993e15", "-9007199254740993"},
      {"1e5", "100000"},
      {"1200e-2", "12"},
      {"0e-5", "0"},
      {"1.5e1", "15"},
      {"1.5e-3", std::nullopt},
      {"9.0071992547409935e15", std::nullopt},
      {"1e400", std::nullopt},
  };
  for (const auto& row : rows) {
    const std::optional<NumericValue> value = parse_plain_value(row.text);
    std::optional<std::string> exact;
    if (value && value->exact) exact = value->exact->to_string();
    EXPECT_EQ(exact, row.exact) << row.text;
    if (value) {
      EXPECT_TRUE(value->exact) << row.text;
    }
  }
  EXPECT_EQ(candidate_value_matches(value(R"("9.007199254740993e15")"), value("9007199254740993")), Verdict::Match);
  EXPECT_EQ(candidate_value_matches(value(R"("9.007199254740993e15")"), value("9007199254740992")),
            Verdict::Mismatch);
}

TEST(CandidateReadingTest, BlanksAndCommasInDigitsOnlySeparateThousands) {
  struct Case {
    std::string_view candidate;
    std::string_view expected;
    bool matches;
  };
  const Case cases[] = {
      {R"("1,415")", "1415", true},
      {R"("1 415")", "1415", true},
      {R"("$1,234.50")", "1234.5", true},
      {R"("- 5")", "-5", true},
      {R"("-$ 1 000 000")", "-1000000", true},
      {R"("14, 15")", "1415", false},
      {R"("14,15")", "1415", false},
      {R"("1 4")", "14", false},
      {R"("$1$4")", "14", false},
      {R"("14$")", "14", false},
      {R"("1,415 000")", "1415000", false},
      {R"("1234,567")", "1234567", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(candidate_value_matches(value(c.candidate), value(c.expected)),
              c.matches ? Verdict::Match : Verdict::Mismatch)
        << std::string(c.candidate) << " vs " << std::string(c.expected);
  }
  // A value of a per-variable text keeps its digits apart the same way.
  const char xy[] = {'x', 'y'};
  EXPECT_FALSE(candidate_variable_values(value(R"("x = 1 4, y = 2")"), xy).has_value());
  EXPECT_FALSE(candidate_variable_values(value(R"("x = $1$4, y = 2")"), xy).has_value());
  const auto grouped = candidate_variable_values(value(R"("x = $1 000, y = 2")"), xy);
  ASSERT_TRUE(grouped.has_value());
  EXPECT_EQ(grouped->at('x').approx, 1000.0);
  // Values are separated by commas, so a value written with thousands commas
  // is no value: not the 1 of 1,500 nor the 2 of 2,000.
  EXPECT_FALSE(candidate_variable_values(value(R"("x = 1,500, y = 2")"), xy).has_value());
  EXPECT_FALSE(candidate_variable_values(value(R"("x = 1, y = 2,000")"), xy).has_value());
  EXPECT_TRUE(candidate_variable_values(value(R"("x = 1,y = 2,z = 500")"), xy).has_value());
  // Nor is a value written with a decimal comma its whole part.
  EXPECT_FALSE(candidate_variable_values(value(R"("x = 12,5, y = 2")"), xy).has_value());
  EXPECT_FALSE(candidate_variable_values(value(R"("x = 1, y = 2,5")"), xy).has_value());
  // Nor one whose comma goes on with a longer decimal or another grouping.
  for (std::string_view text : {R"("x = 1,2345, y = 2")", R"("x = 0,125, y = 2")", R"("x = 1, y = 2,00,000")"}) {
    EXPECT_FALSE(candidate_variable_values(value(text), xy).has_value()) << text;
  }
  EXPECT_EQ(candidate_variable_values(value(R"("x = 3/4, y = 2")"), xy)->at('x').approx, 0.75);
  // Blank thousands groups end the number: a mixed number is none.
  EXPECT_FALSE(candidate_variable_values(value(R"("x = 2 329/348, y = 2")"), xy).has_value());
  EXPECT_EQ(candidate_variable_values(value(R"("x = 1 500.5, y = 2")"), xy)->at('x').approx, 1500.5);
  // A value ends at a comma, a semicolon, the end or the next variable's
  // "=": words after it go on with the quantity, which is no value.
  for (std::string_view text : {R"("x = 4 and a half, y = 2")", R"("x = 3 times 4, y = 2")", R"("x = 3 m, y = 2 m")",
                                R"("x = 1, y = 2 and three quarters")"}) {
    EXPECT_FALSE(candidate_variable_values(value(text), xy).has_value()) << text;
  }
  const auto joined = candidate_variable_values(value(R"("x = 1 and y = 2")"), xy);
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(joined->at('y').approx, 2.0);
}

TEST(CandidateReadingTest, CompactLowercase) {
  EXPECT_EQ(compact_lowercase(" X + 1 "), "x+1");
  EXPECT_EQ(compact_lowercase("\u00c9T\u00c9\u3000"), "\u00e9t\u00e9");
  // Character by character: a capital sigma always becomes the plain small one.
  EXPECT_EQ(compact_lowercase("\u039f\u03a3"), "\u03bf\u03c3");
  EXPECT_EQ(compact_lowercase("\u0130"), "i\u0307");  // a full mapping, two characters
}

TEST(CandidateReadingTest, ValueMatchesTable) {
  struct Case {
    std::string_view candidate;
    std::string_view expected;
    bool matches;
  };
  const Case cases[] = {
      {R"("0.5000000001")", "0.5", true},
      {R"("1/2")", R"("0.5")", true},
      {R"("X + 1")", R"("x+1")", true},
      {"[1,2]", "[1,2,3]", false},
      {"true", "true", false},
      {"null", "null", false},
      {R"({"answers":1})", "1", false},
      {R"({"answer":{"value":"40"}})", R"(["40"])", false},
      {R"({"answer":["40","80"]})", R"(["40","80"])", true},
      {R"(["40",{"result":80}])", R"(["40","80"])", true},
      {"1", R"("abc")", false},
      {R"("abc")", R"("ABC")", true},
      {R"("abc")", R"("abd")", false},
      {"[1]", "1", false},
      {"2", "2.0000000001", true},
      {"2", "2.001", false},
      // Within the closeness, but never a whole unit off.
      {"2.0000000001", "2", true},
      {R"("40.00000001")", R"("40")", true},
      {"5000000001", "5000000000", false},
      {R"("5000000000.5")", "5000000000", true},
      {R"("33333333330000000000")", R"("10^20/3")", false},
      {"40.0", R"("40")", true},
      {R"("80/2")", R"("40")", true},
      {R"("0.333333333")", R"("0.333333333333")", true},
      // A candidate object is every answer it offers.
      {R"({"answer":"40","value":"41"})", R"("40")", false},
      {R"({"answer":"40","value":40})", R"("40")", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(candidate_value_matches(value(c.candidate), value(c.expected)),
              c.matches ? Verdict::Match : Verdict::Mismatch)
        << std::string(c.candidate) << " vs " << std::string(c.expected);
  }
}

TEST(CandidateReadingTest, VariableValues) {
  const char xy[] = {'x', 'y'};
  const Doubles x3_ym2{{'x', 3.0}, {'y', -2.0}};
  EXPECT_EQ(doubles(candidate_variable_values(value("\"x = 3, y = \u22122\""), xy)), x3_ym2);
  EXPECT_EQ(doubles(candidate_variable_values(value(R"("x=3y=4")"), xy)), (Doubles{{'x', 3}, {'y', 4}}));
  EXPECT_EQ(doubles(candidate_variable_values(value(R"([3,"4/2"])"), xy)), (Doubles{{'x', 3}, {'y', 2}}));
  EXPECT_EQ(doubles(candidate_variable_values(value("[3]"), xy)), std::nullopt);
  EXPECT_EQ(doubles(candidate_variable_values(value(R"([3,{"value":2}])"), xy)), std::nullopt);
  EXPECT_EQ(doubles(candidate_variable_values(value(R"({"x":1,"y":"2"})"), xy)), (Doubles{{'x', 1}, {'y', 2}}));
  EXPECT_EQ(doubles(candidate_variable_values(value(R"({"answer":"x=1,y=2","x":5})"), xy)),
            (Doubles{{'x', 1}, {'y', 2}}));
  EXPECT_EQ(doubles(candidate_variable_values(value(R"({"answer":"nothing","x":5,"y":6})"), xy)),
            (Doubles{{'x', 5}, {'y', 6}}));
  EXPECT_EQ(doubles(candidate_variable_values(value("{}"), xy)), std::nullopt);
  EXPECT_EQ(doubles(candidate_variable_values(value(R"({"x":1})"), xy)), std::nullopt);
  EXPECT_EQ(doubles(candidate_variable_values(value(R"("x=3")"), xy)), std::nullopt);
  EXPECT_EQ(doubles(candidate_variable_values(value("true"), xy)), std::nullopt);
  // More values than variables, or wrapper members that disagree, are several
  // answers; too few are missing ones.
  EXPECT_EQ(candidate_variable_values(value("[3,4,5]"), xy).error(), VariableValuesFailure::SeveralAnswers);
  EXPECT_EQ(candidate_variable_values(value("[3]"), xy).error(), VariableValuesFailure::Missing);
  EXPECT_EQ(candidate_variable_values(value(R"({"answer":"x=1,y=2","value":[1,3]})"), xy).error(),
            VariableValuesFailure::SeveralAnswers);
  EXPECT_EQ(doubles(candidate_variable_values(value(R"({"answer":"x=1,y=2","value":[1,"4/2"]})"), xy)),
            (Doubles{{'x', 1}, {'y', 2}}));
  // A text is read whole: a variable given again is the same value given
  // twice, or several answers; one inside an equation or a word is not read.
  for (std::string_view text : {R"("x = 2, y = 1, x = 3")", R"("x = 2, y = 1, y = 5")",
                                R"("x = 2, y = 1 or x = 1, y = 2")", R"("x = 2; y = 1; y = 1.5")",
                                R"("x = 2 and y = 1, and x = 5")", R"("x=2,y=1OR x=1,y=2")",
                                "\"x = 2, y = 1\\nx = 4, y = 1\""}) {
    EXPECT_EQ(candidate_variable_values(value(text), xy).error(), VariableValuesFailure::SeveralAnswers) << text;
  }
  for (std::string_view text : {R"("x = 2, y = 1, x = 2")", R"("x = 2, y = 1 or x = 2, y = 1.0")",
                                R"("x = 2 and y = 1")", R"("x=2y=1")"}) {
    EXPECT_EQ(doubles(candidate_variable_values(value(text), xy)), (Doubles{{'x', 2}, {'y', 1}})) << text;
  }
  for (std::string_view text : {R"("x = 2, y = 1, so x + y = 3")", R"("x = 2, y = 1, since 2x = 4")",
                                R"("x = 2, y = 1, max = 5")", R"("x = 2, y = 1, x = three")",
                                R"j("x = 2, y = 1 (not x = 1, y = 2)")j", R"("x = 2, y = 1, then x = 3")"}) {
    EXPECT_EQ(candidate_variable_values(value(text), xy).error(), VariableValuesFailure::Missing) << text;
  }
  // An ordered tuple gives the values in the variables' order, or by the
  // names written before it.
  for (std::string_view text : {R"j("(3, -2)")j", "\"(3, \u22122)\"", R"j(" ( 3 , 6/-3 ) ")j",
                                R"j("(x, y) = (3, -2)")j", R"j("(y, x) = (-2, 3)")j", R"j("(X,Y)=(3,-2)")j",
                                R"j({"answer":"((3), -2)"})j"}) {
    EXPECT_EQ(doubles(candidate_variable_values(value(text), xy)), x3_ym2) << text;
  }
  for (std::string_view text : {R"j("(3, -2, 1)")j", R"j("(3)")j", R"j("(1,500)")j", R"j("(3, two)")j",
                                R"j("(3, )")j", R"j("(x, x) = (3, -2)")j", R"j("(x, z) = (3, -2)")j",
                                R"j("(x, y) = (3, -2) = (1, 1)")j", R"j("(x, y) = 3, -2")j"}) {
    EXPECT_EQ(candidate_variable_values(value(text), xy).error(), VariableValuesFailure::Missing) << text;
  }
  // Values are read exactly.
  const auto exact = candidate_variable_values(value(R"(["5000000001","1/3"])"), xy);
  ASSERT_TRUE(exact.has_value());
  EXPECT_EQ(exact->at('x').exact->to_string(), "5000000001");
  EXPECT_EQ(exact->at('y').exact->to_string(), "1/3");
}

}  // namespace
}  // namespace pellrun::orchestrator
