#include "orchestrator/verification/candidate_reading.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

core::ValidatedJson candidate(std::string_view text) { return core::parse_json_text(std::string(text)).value(); }
json::Value value(std::string_view text) { return json::parse(text).value(); }

TEST(CandidateReadingTest, NumbersAndStringsFollowTheAllMembersRule) {
  const core::ValidatedJson wrapped = candidate(R"({"answer":3,"candidate":"x","other":9})");
  EXPECT_EQ(candidate_numbers(wrapped), (std::vector<double>{3}));
  EXPECT_EQ(json_value_as_number(value(R"({"answer":3,"candidate":"x"})")), std::nullopt);
  EXPECT_EQ(candidate_strings(wrapped), (std::vector<std::string>{"x"}));

  EXPECT_EQ(candidate_numbers(candidate(R"([1,"2+3",{"value":"$1,000"},true,null,[4.5,"nope"]])")),
            (std::vector<double>{1, 5, 1000, 4.5}));
  EXPECT_EQ(candidate_strings(candidate(R"(["a",{"result":["b",{"answer":"c"}]},7])")),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(first_candidate_number(candidate(R"({"result":["x",14]})")), 14.0);
  EXPECT_EQ(first_candidate_number(candidate(R"("words")")), std::nullopt);
}

TEST(CandidateReadingTest, CandidateWithoutWrapperMembersReadsAsEmpty) {
  EXPECT_TRUE(candidate_numbers(candidate(R"({"answers":5})")).empty());
  EXPECT_TRUE(candidate_numbers(candidate("{}")).empty());
  EXPECT_TRUE(candidate_strings(candidate("null")).empty());
}

TEST(CandidateReadingTest, JsonValueAsNumberUsesTheFirstMember) {
  EXPECT_EQ(json_value_as_number(value(R"({"candidate":{"value":"3/4"},"answer":1})")), 0.75);
  EXPECT_EQ(json_value_as_number(value(R"({"other":1})")), std::nullopt);
  EXPECT_EQ(json_value_as_number(value("[1]")), std::nullopt);
  EXPECT_EQ(json_value_as_number(value(R"("-5")")), -5.0);
  EXPECT_EQ(json_value_as_number(value("18446744073709551615")), 18446744073709551615.0);
}

TEST(CandidateReadingTest, PlainNumber) {
  EXPECT_EQ(parse_plain_number("$1,234.50"), 1234.5);
  EXPECT_EQ(parse_plain_number("- 5"), -5.0);
  EXPECT_EQ(parse_plain_number(" +7 "), 7.0);
  for (std::string_view bad : {"1.2.3", "+", "-", "1e5", "5%", "", "$", "5-", "5\t5"}) {
    EXPECT_EQ(parse_plain_number(bad), std::nullopt) << std::string(bad);
  }
  EXPECT_EQ(parse_plain_number(std::string(129, '1')), std::nullopt);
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(candidate_value_matches(value(c.candidate), value(c.expected)), c.matches)
        << std::string(c.candidate) << " vs " << std::string(c.expected);
  }
}

TEST(CandidateReadingTest, VariableValues) {
  const char xy[] = {'x', 'y'};
  const VariableValues x3_ym2{{'x', 3.0}, {'y', -2.0}};
  EXPECT_EQ(candidate_variable_values(value("\"x = 3, y = \u22122\""), xy), x3_ym2);
  EXPECT_EQ(candidate_variable_values(value(R"("x=3y=4")"), xy), (VariableValues{{'x', 3}, {'y', 4}}));
  EXPECT_EQ(candidate_variable_values(value(R"([3,"4/2"])"), xy), (VariableValues{{'x', 3}, {'y', 2}}));
  EXPECT_EQ(candidate_variable_values(value("[3]"), xy), std::nullopt);
  EXPECT_EQ(candidate_variable_values(value(R"([3,{"value":2}])"), xy), std::nullopt);
  EXPECT_EQ(candidate_variable_values(value(R"({"x":1,"y":"2"})"), xy), (VariableValues{{'x', 1}, {'y', 2}}));
  EXPECT_EQ(candidate_variable_values(value(R"({"answer":"x=1,y=2","x":5})"), xy),
            (VariableValues{{'x', 1}, {'y', 2}}));
  EXPECT_EQ(candidate_variable_values(value(R"({"answer":"nothing","x":5,"y":6})"), xy),
            (VariableValues{{'x', 5}, {'y', 6}}));
  EXPECT_EQ(candidate_variable_values(value("{}"), xy), std::nullopt);
  EXPECT_EQ(candidate_variable_values(value(R"({"x":1})"), xy), std::nullopt);
  EXPECT_EQ(candidate_variable_values(value(R"("x=3")"), xy), std::nullopt);
  EXPECT_EQ(candidate_variable_values(value("true"), xy), std::nullopt);
}

}  // namespace
}  // namespace pellrun::orchestrator
