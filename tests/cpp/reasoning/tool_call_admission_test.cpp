/*
 * Checks how a lowered solver call is written into a blueprint's JSON, and how a relation reply
 * gets that far. The helpers build a blueprint as text and parse it; the tests then let
 * admit_lowered_tool_call or lower_relation_ir_reply change the plan in place and read its steps,
 * intents and budgets back. A factor call keeps the steps and replaces the first one's intents,
 * while a system call cuts the plan down to one step. A refused call must report its error and
 * leave the plan equal to a copy taken beforehand.
 */
#include "reasoning/planning/tool_call_admission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/parser.h"
#include "json/writer.h"
#include "reasoning/blueprint/blueprint_validator.h"

namespace pellrun::reasoning {
namespace {

using Names = std::vector<std::string>;
using Kind = MathRelationIrError::Kind;
using Stage = RelationIrFailure::Stage;

// The plan's own intents name web_search and the two calls name pari_factor and sympy_solve. A
// list without pari_factor gets the factor call refused, as a case further down shows.
const Names kCaps = {"pari_gcd", "pari_factor", "sympy_solve", "sympy_simplify", "web_search"};
constexpr std::string_view kProblem = "Solve the system of equations x+y=3; x-y=1.";

// `depends` and `intents` are pasted in as raw JSON, so callers pass array text such as ["a"];
// `id` lands between quotes unescaped and must be plain text.
std::string step(std::string_view id, std::string_view depends, std::string_view intents = "[]") {
  return std::string(R"({"step_id":")") + std::string(id) + R"(","goal":"g","depends_on":)" + std::string(depends) +
         R"(,"method":"m","expected_artifact":"a","tool_intents":)" + std::string(intents) +
         R"(,"completion_condition":"c","fallback":"f"})";
}

// `steps` is one or more step objects already joined by commas, since the brackets are added here;
// `budgets` is a whole JSON object.
std::string blueprint_text(std::string_view steps, std::string_view budgets, std::string_view domain = "algebra") {
  return std::string(R"({"schema_version":"v1","blueprint_id":"bp-1","problem_ref":"p1","revision":0,)") +
         R"("math_signature":{"domain":")" + std::string(domain) +
         R"("},"normalized_goal":"g","assumptions":[],"strategy":"s","steps":[)" + std::string(steps) +
         R"(],"verification_obligations":[{"obligation_id":"check","description":"d"}],"budgets":)" +
         std::string(budgets) + "}";
}

// Two intents on the first step let a test tell replacing from appending: one intent must be left
// after admission, not three.
const std::string kTwoIntents =
    R"([{"capability":"web_search","reason":"r","input_refs":["problem_text"],"required":false,"parallel_group":"g"},)"
    R"({"capability":"web_search","reason":"r2","input_refs":["problem_text"],"required":false,"parallel_group":"g"}])";
const std::string kLaterIntent =
    R"([{"capability":"web_search","reason":"later","input_refs":["problem_text"],"required":false,"parallel_group":"g"}])";

// Steps a, b and c form a chain, each depending on the one before, with intents on a and c only.
// The plan is validated before it is handed out, so a later refusal comes from the call under test
// and not from a malformed start. EXPECT is used because ASSERT cannot return from a function that
// yields a value.
json::Value three_step_plan(std::string_view budgets = R"({"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":5})") {
  auto v = json::parse(blueprint_text(step("a", "[]", kTwoIntents) + "," + step("b", R"(["a"])") + "," +
                                          step("c", R"(["b"])", kLaterIntent),
                                      budgets));
  EXPECT_TRUE(v);
  EXPECT_TRUE(validate_solution_blueprint(*v, kCaps)) << json::to_compact_string(*v);
  return *v;
}

LoweredExactToolCall factor_call() {
  return LoweredExactToolCall{"pari_factor", "factor it", *json::parse(R"({"n":91})")};
}

// The equations are those of kProblem, each moved to one side: x+y=3 becomes (x+y) - (3). The raw
// string needs its own delimiter j because the text holds a parenthesis followed by a quote, which
// would end a plain R"( literal early.
LoweredExactToolCall system_call() {
  return LoweredExactToolCall{"sympy_solve", "solve it", *json::parse(R"j({"equations":["(x+y) - (3)","(x-y) - (1)"],"vars":["x","y"]})j")};
}

// The reference points into `plan`, so fetch it again after a call that rewrites the steps. The
// plan must have a "steps" entry, as the lookup is dereferenced unchecked.
const json::Value& steps_of(const json::Value& plan) { return *plan.find("steps"); }

TEST(ToolCallAdmissionTest, FactorCallBecomesTheFirstStepsOnlyIntent) {
  json::Value plan = three_step_plan();
  ASSERT_TRUE(admit_lowered_tool_call(plan, "Factor 91.", kCaps, factor_call()));
  ASSERT_EQ(steps_of(plan).as_array().size(), 3u);
  const json::Value& intents = *steps_of(plan).as_array()[0].find("tool_intents");
  ASSERT_EQ(intents.as_array().size(), 1u);
  EXPECT_EQ(json::to_compact_string(intents.as_array()[0]),
            R"({"args":{"n":91},"capability":"pari_factor","input_refs":["problem_text"],"json_materialization":false,"parallel_group":"relation-ir-lowered-exact-solver","reason":"factor it","required":true})");
  EXPECT_EQ(steps_of(plan).as_array()[2].find("tool_intents")->as_array().size(), 1u);  // later step untouched
  // The starting budgets had max_nodes 5 and max_tool_calls 0: the first rises to 8, the second to
  // 1 to make room for the admitted call, and the other two stay.
  EXPECT_EQ(json::to_compact_string(*plan.find("budgets")),
            R"({"max_model_calls":2,"max_nodes":8,"max_tool_calls":1,"max_verifier_calls":1})");
}

TEST(ToolCallAdmissionTest, BudgetsWiden) {
  // Each row is the budgets before and a fragment expected after. The fragments can be matched as
  // text because max_nodes and max_tool_calls are neighbours in the sorted output. 12 nodes and 3
  // tool calls are already enough and stay, a missing max_nodes is added as 8, and 7 is raised to
  // 8.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":12})", R"("max_nodes":12,"max_tool_calls":1)"},
      {R"({"max_model_calls":2,"max_tool_calls":3,"max_verifier_calls":1})", R"("max_nodes":8,"max_tool_calls":3)"},
      {R"({"max_model_calls":2,"max_tool_calls":1,"max_verifier_calls":1,"max_nodes":7})", R"("max_nodes":8,"max_tool_calls":1)"},
  };
  for (const auto& [budgets, expected] : cases) {
    json::Value plan = three_step_plan(budgets);
    ASSERT_TRUE(admit_lowered_tool_call(plan, "Factor 91.", kCaps, factor_call())) << budgets;
    EXPECT_NE(json::to_compact_string(*plan.find("budgets")).find(expected), std::string::npos)
        << json::to_compact_string(*plan.find("budgets"));
  }
  // Only a non-negative integer below 8 is raised: a negative or fractional
  // max_nodes stays as it was (the widened max_tool_calls is the published
  // limit that keeps the plan valid).
  for (const json::Value& kept : {json::Value(-3), json::Value(2.5)}) {
    json::Value plan = three_step_plan(R"({"max_model_calls":2,"max_tool_calls":0,"max_nodes":5})");
    // The odd value goes in after three_step_plan has validated the plan, so the helper's own
    // check still sees 5.
    plan.as_object().find("budgets")->as_object().insert_or_assign("max_nodes", kept);
    ASSERT_TRUE(admit_lowered_tool_call(plan, "Factor 91.", kCaps, factor_call()));
    EXPECT_EQ(*plan.find("budgets")->find("max_nodes"), kept);
    EXPECT_EQ(plan.find("budgets")->find("max_tool_calls")->as_u64(), 1u);
  }
  // A budget that the call does not need is not invented: with no max_verifier_calls going in,
  // none comes out.
  json::Value plan = three_step_plan(R"({"max_model_calls":2,"max_tool_calls":0,"max_nodes":5})");
  ASSERT_TRUE(admit_lowered_tool_call(plan, "Factor 91.", kCaps, factor_call()));
  EXPECT_EQ(json::to_compact_string(*plan.find("budgets")), R"({"max_model_calls":2,"max_nodes":8,"max_tool_calls":1})");
}

TEST(ToolCallAdmissionTest, SystemCallMakesAOneStepPlan) {
  json::Value plan = three_step_plan();
  ASSERT_TRUE(admit_lowered_tool_call(plan, kProblem, kCaps, system_call()));
  ASSERT_EQ(steps_of(plan).as_array().size(), 1u);
  // The remaining step keeps the id "a" of the old first step, but its goal "g" and artifact "a"
  // are replaced by texts that fit a system solve.
  const json::Value& first = steps_of(plan).as_array()[0];
  EXPECT_EQ(first.find("step_id")->as_string(), "a");
  EXPECT_EQ(first.find("goal")->as_string(), "solve the displayed equation system exactly");
  EXPECT_EQ(first.find("expected_artifact")->as_string(), "ordered solution tuple");
  EXPECT_TRUE(first.find("depends_on")->as_array().empty());
}

TEST(ToolCallAdmissionTest, FailuresLeaveTheBlueprintUnchanged) {
  const json::Value original = three_step_plan();
  struct Case {
    json::Value plan;
    std::string problem;
    Names caps;
  };
  // Written out by hand because step() puts in a tool_intents entry even when it is empty, and
  // this case needs a first step with no such key.
  json::Value no_intents = *json::parse(blueprint_text(
      std::string(R"({"step_id":"a","goal":"g","depends_on":[],"method":"m","expected_artifact":"a","completion_condition":"c","fallback":"f"},)") +
          step("b", R"(["a"])"),
      R"({"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":5})"));
  json::Value general = *json::parse(blueprint_text(step("a", "[]"), R"({"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":5})", "general"));
  const Case cases[] = {
      {no_intents, "Factor 91.", kCaps},
      {original, "Factor 91.", Names{"pari_gcd", "web_search"}},  // pari_factor not offered
      {general, "Find the area of the triangle with sides 3, 4 and 5 in the circle.", kCaps},
  };
  for (const Case& c : cases) {
    // Work on a copy, so that c.plan is still there to compare with: a refusal halfway through
    // must not leave widened budgets or changed intents behind.
    json::Value plan = c.plan;
    auto admitted = admit_lowered_tool_call(plan, c.problem, c.caps, factor_call());
    ASSERT_FALSE(admitted);
    EXPECT_EQ(admitted.error().kind, Kind::UnsupportedShape);
    EXPECT_EQ(plan, c.plan);
  }
  json::Value not_object(json::Array{});
  EXPECT_FALSE(rewrite_system_solve_step(not_object));
}

TEST(ToolCallAdmissionTest, RelationReplyStages) {
  const std::string doc =
      R"({"schema_version":"math-relation-ir/v1","problem_kind":"algebra","variables":["x","y"],"relations":[)"
      R"({"relation_id":"r1","kind":"equation","lhs":"x+y","rhs":"3"},{"relation_id":"r2","kind":"equation","lhs":"x-y","rhs":"1"}],)"
      R"("target":{"kind":"solve_system"}})";
  json::Value plan = three_step_plan();
  // The reply is wrapped in a Markdown code fence, which must be stripped before parsing. On
  // success the result is the name of the admitted capability, and the plan has been cut to one
  // step just as with a direct system call.
  auto lowered = lower_relation_ir_reply(plan, kProblem, kCaps, "```json\n" + doc + "\n```");
  ASSERT_TRUE(lowered);
  EXPECT_EQ(*lowered, "sympy_solve");
  EXPECT_EQ(steps_of(plan).as_array().size(), 1u);

  const json::Value original = three_step_plan();
  struct Case {
    std::string reply;
    Stage stage;
    std::string code;
  };
  // One reply per stage, each getting further than the last: [1] is valid JSON but no object, the
  // second is well formed but has a target that cannot be lowered, and the third lowers to a
  // factor call that the plan then refuses. The last two share a code, so only the stage tells
  // them apart.
  const Case cases[] = {
      {"[1]", Stage::Parse, "not_object"},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"unsupported"}})", Stage::Lowering,
       "unsupported_shape"},
      {R"({"schema_version":"math-relation-ir/v1","problem_kind":"a","target":{"kind":"factor","integer":"91"}})",
       Stage::Admission, "unsupported_shape"},  // "general" plan below
  };
  json::Value general = *json::parse(blueprint_text(step("a", "[]"), R"({"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":5})", "general"));
  for (const Case& c : cases) {
    json::Value target = c.stage == Stage::Admission ? general : original;
    const json::Value before = target;
    auto r = lower_relation_ir_reply(target, "Find the area of the triangle inscribed in the circle.", kCaps, c.reply);
    ASSERT_FALSE(r) << c.reply;
    EXPECT_EQ(r.error().stage, c.stage);
    EXPECT_EQ(r.error().error.code(), c.code);
    EXPECT_EQ(target, before);
  }
}

}  // namespace
}  // namespace pellrun::reasoning
