/*
 * Follows a raw planner reply through parse_planner_reply: the code fence is stripped, the JSON
 * parsed, common slips in tool intents rewritten, and the result validated into a plan or a list
 * of findings. The rewrites are lenient about form but are given up entirely once a forbidden key
 * is present, so the validator then sees what the model wrote. The tests also call the fence, key
 * and marker helpers directly. Malformed and very deep replies must come back as findings, not as
 * crashes.
 */
#include "reasoning/planning/planner_reply.h"

#include <gtest/gtest.h>

#include "blueprint_fixture.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using testing::blueprint_text;
using testing::parse_or_die;
using testing::step;

// Only an empty tag or "json", in any case and with spaces around it, marks a fence to strip. A
// missing closing fence is tolerated, but text after the closing one leaves the reply as it was.
// Outer white space goes first, so "```json" followed by blank lines shrinks to its opening line
// and stays, while an empty fenced body gives an empty string.
TEST(PlannerReplyTest, FenceStripping) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"```json\n{\"a\":1}\n```", "{\"a\":1}"},
      {"```JSON\n{\"a\":1}\n```  \n", "{\"a\":1}"},
      {"```  json  \n{\"a\":1}\n```", "{\"a\":1}"},
      {"```\n{\"a\":1}\n```", "{\"a\":1}"},
      {"```math\n{\"a\":1}\n```", "```math\n{\"a\":1}\n```"},
      {"```json\n{\"a\":1}", "{\"a\":1}"},
      {"```json\n{\"a\":1}\n``` and more", "```json\n{\"a\":1}\n``` and more"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF\n\n  {\"a\":1}\n\n", "{\"a\":1}"},
      {"```json", "```json"},
      {"```json\n   \n", "```json"},
      {"```json\n\n```", ""},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_code_fence(c.in), c.out) << c.in;
}

TEST(PlannerReplyTest, FencedValidReplyParses) {
  auto plan = parse_planner_reply("```json\n" + blueprint_text() + "\n```", testing::tools());
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(*plan, parse_or_die(blueprint_text()));
  auto prose = parse_planner_reply("```math\n" + blueprint_text() + "\n```", testing::tools());
  ASSERT_FALSE(prose.has_value());
  EXPECT_EQ(prose.error()[0].code, BlueprintDiagnosticCode::InvalidJson);
}

TEST(PlannerReplyTest, LenientRewritesFillAnIntentNamedByIntent) {
  std::string s = step("s", "[]", R"([{"intent":"sympy_solve"}])");
  // Puts a group on the step itself. The rewrite trims it to "g1", moves it into the intent and
  // removes it from the step.
  s.insert(1, R"("parallel_group":"  g1  ",)");
  auto plan = parse_planner_reply(blueprint_text("[" + s + "]"), testing::tools());
  ASSERT_TRUE(plan.has_value()) << format_diagnostic_list(plan.error())[0];
  const json::Value& st = plan->find("steps")->as_array()[0];
  EXPECT_EQ(st.find("parallel_group"), nullptr);
  // The one field "intent" becomes the capability and the other fields get defaults. Keys print in
  // alphabetical order, so the expected text does not follow the input.
  EXPECT_EQ(json::to_compact_string(*st.find("tool_intents")),
            R"([{"args":{},"capability":"sympy_solve","input_refs":["problem_text"],"parallel_group":"g1",)"
            R"("reason":"use exact helper for public subtask","required":false}])");
}

TEST(PlannerReplyTest, LenientRewritesTable) {
  // In the first entry capability wins over intent, the blank reason is replaced, and one empty
  // string makes the whole input_refs list fall back to the default. The text "true" is not a
  // boolean and becomes false, and arguments is dropped because args exists. The second entry has
  // only arguments, which stays under that name.
  const std::string intents =
      R"([{"capability":"sympy_solve","intent":"x","reason":" ","input_refs":["a",""],"required":"true",)"
      R"("parallel_group":"p","args":{"e":"x"},"arguments":{}},)"
      R"({"capability":"pari_gcd","reason":"r","input_refs":["a"],"required":true,"parallel_group":"p","arguments":{"a":1}}])";
  std::string s = step("s", "[]", "[]");
  // The 17 characters are the key with its quotes, the colon and the empty list. The misspelled
  // key put in their place must be read as tool_intents.
  s.replace(s.find("\"tool_intents\":[]"), 17, "\"tool_intests\":" + intents);
  auto plan = parse_planner_reply(blueprint_text("[" + s + "]"), testing::tools());
  ASSERT_TRUE(plan.has_value()) << format_diagnostic_list(plan.error())[0];
  EXPECT_EQ(json::to_compact_string(*plan->find("steps")->as_array()[0].find("tool_intents")),
            R"([{"args":{"e":"x"},"capability":"sympy_solve","input_refs":["problem_text"],"parallel_group":"p",)"
            R"("reason":"use exact helper for public subtask","required":false},)"
            R"({"arguments":{"a":1},"capability":"pari_gcd","input_refs":["a"],"parallel_group":"p","reason":"r",)"
            R"("required":true}])");
}

TEST(PlannerReplyTest, UnavailableIntentReachesTheValidatorUnrewritten) {
  auto plan = parse_planner_reply(blueprint_text("[" + step("s", "[]", R"([{"intent":"nope"}])") + "]"),
                                  testing::tools());
  ASSERT_FALSE(plan.has_value());
  // Counted rewrites (reason, group, refs, required, args) happened, so the
  // rewritten text was validated: only the capability is missing.
  EXPECT_EQ(format_diagnostic_list(plan.error()),
            (std::vector<std::string>{"InvalidShape step=s: tool_intents entries require a non-empty capability"}));
}

TEST(PlannerReplyTest, ForbiddenKeyStopsEveryRewrite) {
  // The forbidden key sits inside args, yet it also blocks the harmless change of intent into
  // capability. The UnknownField finding for intent proves that the entry was left alone.
  const std::string s = step("s", "[]", R"([{"intent":"sympy_solve","args":{"Final_Answer":4}}])");
  auto plan = parse_planner_reply(blueprint_text("[" + s + "]"), testing::tools());
  ASSERT_FALSE(plan.has_value());
  const auto printed = format_diagnostic_list(plan.error());
  EXPECT_EQ(printed.front(), "InvalidShape: public plans and tool arguments must not smuggle answer-like fields");
  EXPECT_NE(std::find(printed.begin(), printed.end(),
                      "UnknownField step=s: unknown SolutionBlueprintV1 tool_intent field intent"),
            printed.end());
}

TEST(PlannerReplyTest, ForbiddenKeysAndPrivateMarkers) {
  EXPECT_TRUE(has_forbidden_plan_key(parse_or_die(R"([{"a":{"TOKEN":1}}])")));
  EXPECT_TRUE(has_forbidden_plan_key(parse_or_die(R"({"x":[{"my_answer":1}]})")));
  // Only keys count, so "final_answer" as a value passes. The match needs the ending "_answer",
  // which "answers" and "answer_key" lack, while a bare "_answer" has it.
  EXPECT_FALSE(has_forbidden_plan_key(parse_or_die(R"({"x":["final_answer"],"answers":1,"answer_key":2})")));
  EXPECT_TRUE(has_forbidden_plan_key(parse_or_die(R"({"_answer":1})")));
  EXPECT_TRUE(text_has_private_marker("my SCRATCHPAD says"));
  EXPECT_TRUE(text_has_private_marker("{\"problem_id\":3}"));
  EXPECT_FALSE(text_has_private_marker("a public plan"));
}

TEST(PlannerReplyTest, EmptyOrMissingStepsAreNotRewritten) {
  for (const std::string steps : {"[]", "{}"}) {
    auto plan = parse_planner_reply(blueprint_text(steps), testing::tools());
    ASSERT_FALSE(plan.has_value());
  }
  // Parsing the same text twice must give equal plans, so nothing may carry over from one call to
  // the next.
  auto twice_a = parse_planner_reply(blueprint_text(), testing::tools());
  auto twice_b = parse_planner_reply(blueprint_text(), testing::tools());
  EXPECT_EQ(*twice_a, *twice_b);
}

TEST(PlannerReplyTest, HostileRepliesGiveFindings) {
  // The brackets balance, so only the depth can make this fail, and it must do so as an
  // InvalidJson finding without exhausting the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto r = parse_planner_reply(deep, testing::tools());
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error()[0].code, BlueprintDiagnosticCode::InvalidJson);
  // One opening brace here and 120 from the loop match the 121 closing ones. Nesting of this depth
  // inside args is still accepted.
  std::string nested_args = R"({"a":)";
  for (int i = 0; i < 120; ++i) nested_args += R"({"a":)";
  nested_args += "1" + std::string(121, '}');
  auto deep_args = parse_planner_reply(
      blueprint_text("[" + step("s", "[]", R"([{"intent":"sympy_solve","args":)" + nested_args + "}]") + "]"),
      testing::tools());
  EXPECT_TRUE(deep_args.has_value());
  // Covers empty input, bare fences, and values of the wrong type where a step or an intent is
  // expected. The list of findings must not be empty, because callers read its first entry.
  for (const char* odd : {"", "   ", "```", "```json\n```", "null", "{\"steps\":[null,1,\"x\",{}]}",
                          "{\"steps\":[{\"tool_intents\":[1,null,{\"intent\":3}]}]}"}) {
    auto bad = parse_planner_reply(odd, testing::tools());
    ASSERT_FALSE(bad.has_value()) << odd;
    EXPECT_FALSE(bad.error().empty());
  }
}

}  // namespace
}  // namespace pellrun::reasoning
