/*
 * Runs plan_blueprint from a raw model reply to a plan or an error, with a ScriptedPort playing
 * the model. A valid first reply is accepted at once; otherwise one blueprint_repair turn is asked
 * for, and its reply is checked in turn. If that fails too, the findings decide between a locally
 * built skeleton and a rejection that carries both lists of diagnostics. Accepted plans and
 * skeletons can then be enriched with tool intents through the same port, so the order of scripted
 * turns must match that path.
 */
#include "reasoning/planning/planner_repair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.h"
#include "planner_fixtures.h"

namespace pellrun::reasoning {
namespace {

using Names = std::vector<std::string>;
using testing::plan_text;
using testing::rejected;
using testing::reply;
using testing::ScriptedPort;
using testing::step_text;

// A non-empty list without a reviewed helper, so the plans made with it get no enrichment turn and
// no augmentation records.
const Names kNoHelpers = {"web_search"};
const PlannerRequest kAlgebra{"prob-7", "Let f be a function with f(1) = 2. Find f(2).", "algebra"};
// The quotes in the reference test JSON escaping. The prior is "general" although the text is
// about geometry, so a result of "geometry" has to come from the problem text.
const PlannerRequest kGeometry{"prob-\"g\"", "Find the area of the triangle inscribed in the circle of radius 5.", "general"};

// Also checks that the script was played to its end, so a turn the planner skips fails the test
// just as an extra one does. The check is not fatal, and the result is still returned for the
// caller to inspect.
std::expected<PlannedBlueprint, PlannerError> plan(std::string_view initial, const PlannerRequest& request,
                                                   const Names& caps, const ScriptedPort& script) {
  auto planned = plan_blueprint(initial, request, caps, script.port());
  EXPECT_TRUE(script.finished()) << "scripted turns left unplayed";
  return planned;
}

// Follows both lookups without a null check, so use it only on an accepted plan that has
// math_signature.domain.
std::string domain_of(const json::Value& blueprint) {
  return blueprint.find("math_signature")->find("domain")->as_string();
}

TEST(PlannerRepairTest, ValidInitialReplyMakesNoRepairTurn) {
  // With an empty script, the first call through the port fails the test.
  ScriptedPort silent({});
  auto planned = plan("```json\n" + plan_text(step_text("a")) + "\n```", kAlgebra, kNoHelpers, silent);
  ASSERT_TRUE(planned) << planned.error().display();
  EXPECT_EQ(planned->blueprint.find("blueprint_id")->as_string(), "bp-1");
  EXPECT_TRUE(planned->augmentations.empty());
  EXPECT_TRUE(silent.calls().empty());

  // Enrichment records come back with the plan.
  const PlannerRequest system{"p1", "Solve the system of equations x+y=3; x-y=1.", "algebra"};
  // The silent port can be used again because no turn was taken from it. The system of equations
  // is lowered to a sympy_solve record without asking the model at all, as the prepass phase name
  // and the empty script show.
  planned = plan(plan_text(step_text("a")), system, Names{"sympy_solve"}, silent);
  ASSERT_TRUE(planned);
  ASSERT_EQ(planned->augmentations.size(), 1u);
  EXPECT_EQ(json::to_compact_string(json::to_value(planned->augmentations[0])),
            R"({"capability":"sympy_solve","outcome":"lowered","phase":"blueprint_relation_ir_route_prepass"})");
}

TEST(PlannerRepairTest, AcceptedPlanIsEnrichedThroughTheSamePort) {
  const PlannerRequest request{"p1", "Factor 91 into primes.", "number_theory"};
  // The turns must stay in this order: first the choice of operation, then the relation for it.
  // The second reply wraps its JSON in "Here:" and "done", and enrichment still has to find the
  // object.
  ScriptedPort script(
      {{"blueprint_tool_operation_choice", reply(R"({"operation":"integer_factorization","confidence":0.7})")},
       {"blueprint_relation_ir",
        reply(R"(Here: {"schema_version":"math-relation-ir/v1","problem_kind":"number_theory",)"
              R"("target":{"kind":"factor_integer","integer":"91"}} done)")}});
  auto planned = plan(plan_text(step_text("a") + "," + step_text("b", R"(["a"])"), "number_theory"), request,
                      Names{"pari_factor", "web_search"}, script);
  ASSERT_TRUE(planned) << planned.error().display();
  ASSERT_EQ(planned->augmentations.size(), 1u);
  EXPECT_EQ(json::to_compact_string(json::to_value(planned->augmentations[0])),
            R"({"capability":"pari_factor","outcome":"lowered","phase":"blueprint_relation_ir"})");
  const json::Value& steps = *planned->blueprint.find("steps");
  EXPECT_EQ(steps.as_array().size(), 2u);
  // The intent lands on the first of the two steps, and the integer sent as the string "91"
  // becomes the number 91 in the tool arguments.
  EXPECT_EQ(json::to_compact_string(*steps.as_array()[0].find("tool_intents")->as_array()[0].find("args")), R"({"n":91})");
  // The plan came in with max_tool_calls 0 from the default budgets; adding one intent has to
  // raise it to 1.
  EXPECT_EQ(planned->blueprint.find("budgets")->find("max_tool_calls")->as_u64(), 1u);
  EXPECT_EQ(script.calls()[0].operation, "blueprint_tool_operation_choice");
  EXPECT_EQ(script.calls()[1].operation, "blueprint_relation_ir");
}

// The plan is well formed but its "general" label is too vague for this problem, and that finding
// alone must cost a repair turn.
TEST(PlannerRepairTest, GeneralPlanForAGeometryProblemIsRepaired) {
  const std::string general = plan_text(step_text("a"), "general");
  ScriptedPort script({{"blueprint_repair", reply(plan_text(step_text("a"), "geometry"))}});
  auto planned = plan(general, kGeometry, kNoHelpers, script);
  ASSERT_TRUE(planned) << planned.error().display();
  EXPECT_EQ(domain_of(planned->blueprint), "geometry");

  ASSERT_EQ(script.calls().size(), 1u);
  const std::string& prompt = script.calls()[0].prompt;
  EXPECT_TRUE(prompt.starts_with("Your previous output was rejected as SolutionBlueprintV1. Return exactly one compact "
                                 "JSON object and nothing else."));
  EXPECT_NE(prompt.find("Diagnostics: InvalidMathSignature: "), std::string::npos) << prompt;
  // The repair prompt has to name the domain found in the problem text and carry the quoted
  // reference in escaped form, so that the model can copy both as they stand.
  EXPECT_NE(prompt.find(R"(,"blueprint_id":"bp-repair-1","problem_ref":"prob-\"g\"","revision":0,"math_signature":{"domain":"geometry"},)"),
            std::string::npos)
      << prompt;
  EXPECT_TRUE(prompt.ends_with(R"("budgets":{"max_model_calls":2,"max_tool_calls":0,"max_verifier_calls":1,"max_nodes":8}})"));
  // The skeleton inside the prompt is itself a valid plan for the run.
  const std::string skeleton = prompt.substr(prompt.find("\n{") + 1);
  ScriptedPort silent({});
  EXPECT_TRUE(plan(skeleton, kGeometry, kNoHelpers, silent));
}

TEST(PlannerRepairTest, NonJsonTwiceFallsBackToTheSkeleton) {
  // Neither reply is JSON, so there is no plan to judge, and the planner builds its own from the
  // request: the reference and the domain are filled in, while the id marks it as the local
  // fallback.
  ScriptedPort script({{"blueprint_repair", reply("Sorry, here is my reasoning instead.")}});
  auto planned = plan("I will plan this carefully.", kGeometry, kNoHelpers, script);
  ASSERT_TRUE(planned) << planned.error().display();
  const json::Value& b = planned->blueprint;
  EXPECT_EQ(b.find("blueprint_id")->as_string(), "bp-local-structured-fallback-v1");
  EXPECT_EQ(b.find("problem_ref")->as_string(), "prob-\"g\"");
  EXPECT_EQ(domain_of(b), "geometry");
  EXPECT_EQ(b.find("budgets")->find("max_tool_calls")->as_u64(), 0u);
  EXPECT_EQ(b.find("steps")->as_array()[0].find("method")->as_string(),
            "public mathematical reasoning with optional exact-tool support");
  EXPECT_TRUE(planned->augmentations.empty());

  // With a reviewed helper the skeleton allows one tool call and is enriched.
  ScriptedPort with_helper({{"blueprint_repair", reply("still prose")},
                            {"blueprint_tool_operation_choice", reply(R"({"operation":"proof_only"})")}});
  planned = plan("prose", kGeometry, Names{"pari_gcd"}, with_helper);
  ASSERT_TRUE(planned);
  EXPECT_EQ(planned->blueprint.find("budgets")->find("max_tool_calls")->as_u64(), 1u);
  ASSERT_EQ(planned->augmentations.size(), 1u);
  EXPECT_EQ(planned->augmentations[0].outcome, "skipped");
}

TEST(PlannerRepairTest, ParallelGroupFindingStillAllowsTheSkeleton) {
  std::string repaired = plan_text(step_text("a"), "geometry");
  // Index 1 is just behind the opening brace, so the key ends up at the top level of a plan that
  // is otherwise valid JSON. The repair thus fails for its fields and not for its syntax, and the
  // skeleton is still allowed.
  repaired.insert(1, R"("parallel_group":"p",)");
  ScriptedPort script({{"blueprint_repair", reply(repaired)}});
  auto planned = plan("not json", kGeometry, kNoHelpers, script);
  ASSERT_TRUE(planned) << planned.error().display();
  EXPECT_EQ(planned->blueprint.find("blueprint_id")->as_string(), "bp-local-structured-fallback-v1");
}

TEST(PlannerRepairTest, RejectionsCarryBothLists) {
  // An answer-like finding in the initial plan always ends in rejection.
  const std::string smuggling = plan_text(step_text(
      "a", "[]",
      R"([{"capability":"web_search","reason":"r","input_refs":["problem_text"],"required":false,"parallel_group":"g","args":{"Final_Answer":3}}])"));
  // A repair that is not JSON leads to the skeleton in the tests above. Here the answer-like key
  // in the first plan rules that out, so the findings of the first reply must be kept until the
  // final decision.
  ScriptedPort script({{"blueprint_repair", reply("not json")}});
  auto planned = plan(smuggling, kAlgebra, kNoHelpers, script);
  ASSERT_FALSE(planned);
  EXPECT_EQ(planned.error().kind, PlannerError::Kind::BlueprintRejected);
  EXPECT_FALSE(planned.error().initial.empty());
  EXPECT_EQ(planned.error().repaired.size(), 1u);
  const std::string text = planned.error().display();
  EXPECT_TRUE(text.starts_with("blueprint rejected after one constrained repair; initial diagnostics: [")) << text;
  EXPECT_NE(text.find("answer-like fields"), std::string::npos);
  EXPECT_NE(text.find("]; repaired diagnostics: [InvalidJson: "), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("]"));

  // A blank initial reply never leads to the skeleton.
  ScriptedPort blank_script({{"blueprint_repair", reply("no")}});
  // Byte order marks mixed with white space count as blank. The reply gets one InvalidJson
  // finding, yet it ends in rejection, unlike prose that merely fails to parse.
  planned = plan("\xEF\xBB\xBF \xEF\xBB\xBF\n\t", kAlgebra, kNoHelpers, blank_script);
  ASSERT_FALSE(planned);
  EXPECT_EQ(planned.error().kind, PlannerError::Kind::BlueprintRejected);
  EXPECT_EQ(planned.error().initial.size(), 1u);
  EXPECT_EQ(planned.error().initial[0].code, BlueprintDiagnosticCode::InvalidJson);
}

TEST(PlannerRepairTest, RepairPortFailure) {
  // The first reply would qualify for the skeleton, but a failing port takes precedence: the error
  // is reported under its own kind and keeps the port's message.
  ScriptedPort script({{"blueprint_repair", rejected("request budget exhausted")}});
  auto planned = plan("not json", kAlgebra, kNoHelpers, script);
  ASSERT_FALSE(planned);
  EXPECT_EQ(planned.error().kind, PlannerError::Kind::RepairPort);
  EXPECT_EQ(planned.error().display(), "blueprint repair port failed: port rejected request: request budget exhausted");
  // A missing port is a port failure, not a crash.
  planned = plan_blueprint("not json", kAlgebra, kNoHelpers, ModelPhasePort{});
  ASSERT_FALSE(planned);
  EXPECT_EQ(planned.error().display(), "blueprint repair port failed: capability unavailable: model phase port");
}

// The expected repair prompt is split where run-specific values go in: the diagnostics after this
// head, then the problem reference, then the domain.
const std::string kRepairHead =
    "Your previous output was rejected as SolutionBlueprintV1. Return exactly one compact JSON "
    "object and nothing else. Do not solve the problem, do not include prose, markdown, private "
    "chain-of-thought, hidden reasoning, or terminal candidates. Produce this minimal public "
    "planning skeleton with short phrases, copying problem_ref and math_signature.domain exactly. "
    "Diagnostics: ";
const std::string kRepairSkeletonHead =
    "\n{\"schema_version\":\"v1\",\"blueprint_id\":\"bp-repair-1\",\"problem_ref\":";
// Ends inside an open quote, and the tail begins by closing it, so the domain is inserted bare.
// The problem reference, by contrast, goes in as a complete JSON string with its own quotes.
const std::string kRepairSignature =
    ",\"revision\":0,\"math_signature\":{\"domain\":\"";
const std::string kRepairSkeletonTail =
    "\"},\"normalized_goal\":\"solve the stated problem\",\"assumptions\":[],\"strategy\":\"direct "
    "public reasoning with verification\",\"steps\":[{\"step_id\":\"solve\",\"goal\":\"derive "
    "a candidate answer\",\"depends_on\":[],\"method\":\"public mathematical reasoning\",\"expected_artifact\":\""
    "candidate\",\"tool_intents\":[],\"completion_condition\":\"candidate derived\",\"fallback\":\"try "
    "an alternate public derivation\"}],\"verification_obligations\":[{\"obligation_id\":\"check\",\"description\""
    ":\"verify the candidate against the problem statement\"}],\"budgets\":{\"max_model_calls\":2,\"max_tool_call"
    "s\":0,\"max_verifier_calls\":1,\"max_nodes\":8}}";

TEST(PlannerRepairTest, RepairPromptIsByteExact) {
  // One finding has no step and one has a step, which shows that " step=s" is printed only when a
  // step is known and that "; " separates the findings.
  const Diagnostics initial{{BlueprintDiagnosticCode::InvalidJson, std::nullopt, "bad"},
                            {BlueprintDiagnosticCode::DuplicateStepId, "s", "step_id s is duplicated"}};
  EXPECT_EQ(render_repair_prompt(initial, "ref\"1", "number_theory"),
            kRepairHead + "InvalidJson: bad; DuplicateStepId step=s: step_id s is duplicated" + kRepairSkeletonHead +
                R"("ref\"1")" + kRepairSignature + "number_theory" + kRepairSkeletonTail);
}

TEST(PlannerRepairTest, ErrorTexts) {
  EXPECT_EQ((ModelPhaseError{ModelPhaseError::Kind::ScriptExhausted, "blueprint_repair"}).display(),
            "script exhausted for blueprint_repair");
  // The kind selects the text, so it must be set together with envelope_error. A default
  // PlannerError counts as a rejection with two empty lists, as the last check shows.
  PlannerError envelope;
  envelope.kind = PlannerError::Kind::PromptEnvelope;
  envelope.envelope_error = PlannerEnvelopeError::EmptyCapabilityEnvelope;
  EXPECT_EQ(envelope.display(), "blueprint planner prompt envelope failed: planner capability envelope is empty");
  EXPECT_EQ(join_diagnostics({}), "");
  EXPECT_EQ(join_diagnostics({{BlueprintDiagnosticCode::DuplicateStepId, "a", "dup"},
                              {BlueprintDiagnosticCode::InvalidBudget, std::nullopt, "bad"}}),
            "DuplicateStepId step=a: dup; InvalidBudget: bad");
  EXPECT_EQ(PlannerError{}.display(),
            "blueprint rejected after one constrained repair; initial diagnostics: []; repaired diagnostics: []");
}

TEST(PlannerRepairTest, AnyInitialReplyGivesAValueNeverACrash) {
  const std::string deep = std::string(100000, '{');
  const std::string huge = "[" + std::string(1 << 20, '1') + "]";
  // The inputs cover 100000 open braces, a number of 1 << 20 (1048576) digits, an empty fence,
  // bytes that are not valid UTF-8 and a forbidden field. Each serves as first reply and as
  // repair, so both passes meet it.
  for (const std::string& junk : {deep, huge, std::string("```json\n```"), std::string("\x80\x81"),
                                  std::string("{\"hidden_cot\":\"x\"}")}) {
    ScriptedPort script({{"blueprint_repair", reply(junk)}});
    auto planned = plan(junk, kAlgebra, kNoHelpers, script);
    // Both endings are allowed, but a success must be the local skeleton, since none of these
    // texts may pass as a plan. The helper also requires that the repair turn was used.
    if (planned) {
      EXPECT_EQ(planned->blueprint.find("blueprint_id")->as_string(), "bp-local-structured-fallback-v1");
    } else {
      EXPECT_EQ(planned.error().kind, PlannerError::Kind::BlueprintRejected);
    }
  }
}

}  // namespace
}  // namespace pellrun::reasoning
