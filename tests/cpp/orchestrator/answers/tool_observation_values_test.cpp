/*
 * These tests cover how a public answer is drawn from the recorded outputs of tools. An
 * observation counts only if it is completed, trusted and committed; its typed value is then
 * unwrapped, or, for the symbolic solver, matched against the blanks of the problem. The last step
 * compares the values of all counted observations and answers only if they agree. In doubt each
 * step gives no value rather than a guess.
 */
#include "orchestrator/answers/tool_observation_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

using std::nullopt;

json::Value parse(std::string_view text) { return json::parse(text).value(); }

// A committed trusted observation of `capability` whose typed value is the
// JSON text `value`.
json::Value observation(std::string_view capability, std::string_view value) {
  // The value is spliced in as raw JSON, so the caller chooses its type: 7 becomes a number, while
  // a string must bring its own quotes.
  return parse(R"({"capability":")" + std::string(capability) +
               R"(","status":"completed","trusted":true,"tool_transaction_committed":true,"typed_result":{"value":)" +
               std::string(value) + "}}");
}

// The flags must be real booleans: the string "true" does not count as committed, and a missing
// flag counts as false. A value that is not an object is refused too.
TEST(ToolObservationValues, CommittedTrustedTest) {
  EXPECT_TRUE(is_committed_trusted_tool_observation(observation("arith", "7")));
  for (const char* text : {
           R"({"status":"completed","trusted":true})",
           R"({"status":"completed","trusted":true,"tool_transaction_committed":"true"})",
           R"({"status":"failed","trusted":true,"tool_transaction_committed":true})",
           R"({"status":"completed","trusted":false,"tool_transaction_committed":true})",
           R"([1])",
       }) {
    EXPECT_FALSE(is_committed_trusted_tool_observation(parse(text))) << text;
  }
  // The outer capability decides when it is a string, so "arith" there overrides the inner name.
  // If it is missing or not a string, the one inside typed_result is used.
  EXPECT_TRUE(is_sympy_solve_observation(parse(R"({"typed_result":{"capability":"sympy_solve"}})")));
  EXPECT_TRUE(is_sympy_solve_observation(parse(R"({"capability":7,"typed_result":{"capability":"sympy_solve"}})")));
  EXPECT_FALSE(is_sympy_solve_observation(parse(R"({"capability":"arith","typed_result":{"capability":"sympy_solve"}})")));
}

// Each blank takes its name from the text before it, and the solver must offer one solution with
// an entry for every name. The solution may be a JSON list or a string that holds one. With b
// listed before a, the answer is still [1,2], because a is the first blank. Two solutions, a bare
// object or unparsable text give nothing.
TEST(ToolObservationValues, MultiBlankAnswers) {
  const std::string one = "Find x = [ANS].";
  const std::string two = "Find $a = $ [ANS] and $b = $ [ANS].";
  struct Row {
    std::string value;
    std::string problem;
    std::optional<std::string> answer;
  } rows[] = {
      {R"("[{\"x\": 1}]")", one, "[1]"},
      {R"(" \n[{\"x\": 1}]")", one, "[1]"},
      {R"([{"x":" 1 "}])", one, R"(["1"])"},
      {R"([{"b":2,"a":1}])", two, "[1,2]"},
      {R"([{"a":1}])", two, nullopt},        // one entry for two blanks
      {R"([{"a":1,"c":2}])", two, nullopt},  // no entry for b
      {R"([{"a":1,"b":null}])", two, nullopt},
      {R"([{"x":1},{"x":2}])", one, nullopt},
      {R"({"x":1})", one, nullopt},
      {R"("x = 1")", one, nullopt},
      {R"("[broken")", one, nullopt},
      {R"([{}])", "no blanks", nullopt},
  };
  for (const Row& row : rows) {
    const auto answer = trusted_tool_multi_blank_answer(observation("sympy_solve", row.value), row.problem);
    EXPECT_EQ(answer, row.answer ? std::optional<json::Value>(parse(*row.answer)) : nullopt) << row.value;
  }
  std::string entries;
  // Builds 17 entries, v0 to v16, and the problem below asks for the same 17 names. Since nothing
  // is missing, the refusal comes from the number of blanks.
  for (int i = 0; i < 17; ++i) entries += (i ? "," : "") + std::string("\"v") + std::to_string(i) + "\":1";
  std::string problem;
  for (int i = 0; i < 17; ++i) problem += "v" + std::to_string(i) + " = [ANS] ";
  EXPECT_EQ(trusted_tool_multi_blank_answer(observation("sympy_solve", "[{" + entries + "}]"), problem), nullopt);
  // Not a symbolic solver, or not trusted.
  EXPECT_EQ(trusted_tool_multi_blank_answer(observation("arith", R"([{"x":1}])"), one), nullopt);
  EXPECT_EQ(trusted_tool_multi_blank_answer(parse(R"({"capability":"sympy_solve","typed_result":{"value":[{"x":1}]}})"),
                                            one),
            nullopt);
}

// A solver list needs the problem text to be read: with it the value becomes [1], and without it
// there is no value, not even the raw string. A plain 5 passes either way of asking, since the
// problem is not needed for it.
TEST(ToolObservationValues, TypedResultValue) {
  const std::string one = "Find x = [ANS].";
  const json::Value bracketed = observation("sympy_solve", R"("[{\"x\": 1}]")");
  EXPECT_EQ(typed_tool_result_value(bracketed, one), parse("[1]"));
  EXPECT_EQ(typed_tool_result_value(bracketed, nullopt), nullopt);
  EXPECT_EQ(typed_tool_result_value(observation("sympy_solve", "5"), one), json::Value(5));
  EXPECT_EQ(typed_tool_result_value(observation("sympy_solve", R"([{"x":1}])"), nullopt), nullopt);
  // A nested "value" is unwrapped and trimmed, but its type is kept, so " 7 " becomes the string
  // "7" and not a number. An object without that key, as in the next case, is no answer.
  EXPECT_EQ(typed_tool_result_value(observation("arith", R"({"value":" 7 ","evidence_refs":["r"]})"), nullopt),
            json::Value("7"));
  EXPECT_EQ(typed_tool_result_value(observation("arith", R"({"x":1})"), nullopt), nullopt);
  EXPECT_EQ(typed_tool_result_value(parse(R"({"capability":"arith"})"), nullopt), nullopt);
}

TEST(ToolObservationValues, SingleDistinctTrustedValue) {
  // Builds the map from output name to observation. A repeated name would replace the earlier
  // entry, so each case uses distinct names.
  auto outputs = [](std::initializer_list<std::pair<const char*, json::Value>> entries) {
    json::Object object;
    for (const auto& [key, value] : entries) object.insert_or_assign(key, value);
    return object;
  };
  EXPECT_EQ(trusted_tool_values(outputs({{"a", observation("arith", "7")}, {"b", observation("arith", "7")}}), nullopt),
            json::Value(7));
  // Equal keys merge to the first value in key order.
  EXPECT_EQ(trusted_tool_values(outputs({{"a", observation("arith", R"("7.0")")}, {"b", observation("arith", "7")}}),
                                nullopt),
            json::Value("7.0"));
  // Two trusted tools that disagree cancel each other; neither 7 nor 8 is preferred by its place
  // in the map.
  EXPECT_EQ(trusted_tool_values(outputs({{"a", observation("arith", "7")}, {"b", observation("arith", "8")}}), nullopt),
            nullopt);
  // An output that is not a trusted observation, such as a plan, is passed over, which leaves
  // nothing to return here, just as with an empty map.
  EXPECT_EQ(trusted_tool_values(outputs({{"plan", parse(R"({"x":1})")}}), nullopt), nullopt);
  EXPECT_EQ(trusted_tool_values(outputs({}), nullopt), nullopt);
  // One trusted observation without a public value spoils the rest.
  EXPECT_EQ(trusted_tool_values(outputs({{"a", observation("arith", "7")}, {"b", observation("arith", R"({"x":1})")}}),
                                nullopt),
            nullopt);
  // Untrusted observations do not count.
  EXPECT_EQ(trusted_tool_values(outputs({{"a", observation("arith", "7")},
                                         {"b", parse(R"({"status":"failed","typed_result":{"value":8}})")}}),
                                nullopt),
            json::Value(7));
}

}  // namespace
}  // namespace pellrun::orchestrator
