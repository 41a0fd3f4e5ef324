/*
 * Drives enrich_blueprint_with_exact_tools with scripted model replies and checks the two things
 * it changes: the blueprint and the list of augmentation records. A test names the expected model
 * turns in a ScriptedPort and passes it to enrich, which makes the call and checks that the script
 * was played out. The cases follow the flow from outcomes that need no turn, through the choice of
 * a helper, to the relation document with its review and fallback. The last two check failure
 * records directly and send malformed replies through both stages.
 */
#include "reasoning/planning/enrichment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.h"
#include "planner_fixtures.h"
#include "reasoning/planning/enrichment_prompts.h"

namespace pellrun::reasoning {
namespace {

using Names = std::vector<std::string>;
using Records = std::vector<PlannerAugmentationRecord>;
using testing::plan;
using testing::plan_text;
using testing::rejected;
using testing::reply;
using testing::ScriptedPort;
using testing::step_text;

// Builds an expected record. A lowered one leaves code unset and names the capability, so it needs
// an explicit std::nullopt in third place; a skipped or failed one sets only the code.
PlannerAugmentationRecord rec(std::string phase, std::string outcome, std::optional<std::string> code = std::nullopt,
                              std::optional<std::string> capability = std::nullopt) {
  return PlannerAugmentationRecord{std::move(phase), std::move(outcome), std::move(code), std::move(capability)};
}

struct Enriched {
  json::Value blueprint;
  Records records;
};

// Takes the blueprint by value, so a caller that passes a named plan still has the unedited copy
// to compare with. Unplayed turns fail the test without stopping it, so the result is still
// returned.
Enriched enrich(json::Value blueprint, const PlannerRequest& request, const Names& caps, const ScriptedPort& script) {
  Enriched run{std::move(blueprint), {}};
  enrich_blueprint_with_exact_tools(run.blueprint, request, caps, script.port(), run.records);
  EXPECT_TRUE(script.finished()) << "scripted turns left unplayed";
  return run;
}

// Returns an empty string when the first step has no intents. The find results are dereferenced
// unchecked, so the plan needs at least one step and that step needs a tool_intents array.
std::string first_intent(const json::Value& p) {
  const auto& intents = p.find("steps")->as_array()[0].find("tool_intents")->as_array();
  return intents.empty() ? "" : json::to_compact_string(intents[0]);
}

// Two separate reasons to leave a plan alone: the first run offers no exact helper, and in the
// second the step already carries an intent with complete arguments. One port serves both runs, so
// the final check on calls covers both.
TEST(EnrichmentTest, NothingToDo) {
  const PlannerRequest request{"p1", "Solve the system of equations x+y=3; x-y=1.", "algebra"};
  ScriptedPort silent({});
  const json::Value p = plan(step_text("a"));
  Enriched run = enrich(p, request, Names{"web_search"}, silent);
  EXPECT_TRUE(run.records.empty());
  EXPECT_EQ(run.blueprint, p);

  const std::string complete =
      R"([{"capability":"pari_factor","reason":"r","input_refs":["problem_text"],"required":true,"parallel_group":"g","args":{"n":91}}])";
  const json::Value with_intent = plan(step_text("a", "[]", complete));
  run = enrich(with_intent, request, Names{"pari_factor", "sympy_solve"}, silent);
  EXPECT_TRUE(run.records.empty());
  EXPECT_EQ(run.blueprint, with_intent);
  EXPECT_TRUE(silent.calls().empty());
}

// The system is read straight from the problem text: x+y=3 becomes (x+y) - (3), and x-y=1 becomes
// (x-y) - (1). The two-step plan shrinks to one step, which receives the intent.
TEST(EnrichmentTest, DisplayedSystemNeedsNoModelTurn) {
  const PlannerRequest request{"p1", "Solve the system of equations x+y=3; x-y=1.", "algebra"};
  ScriptedPort silent({});
  Enriched run = enrich(plan(step_text("a") + "," + step_text("b", R"(["a"])")), request,
                   Names{"sympy_solve", "sympy_simplify"}, silent);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir_route_prepass", "lowered", std::nullopt, "sympy_solve")}));
  EXPECT_EQ(run.blueprint.find("steps")->as_array().size(), 1u);
  EXPECT_EQ(first_intent(run.blueprint),
            R"j({"args":{"equations":["(x+y) - (3)","(x-y) - (1)"],"vars":["x","y"]},"capability":"sympy_solve","input_refs":["problem_text"],"json_materialization":false,"parallel_group":"relation-ir-lowered-exact-solver","reason":"solve the model-authored public equation system with a reviewed exact CAS tool","required":true})j");
  // The unset code is left out of the JSON rather than written as null.
  EXPECT_EQ(json::to_compact_string(json::to_value(run.records[0])),
            R"({"capability":"sympy_solve","outcome":"lowered","phase":"blueprint_relation_ir_route_prepass"})");
}

// A none answer to the first question settles the matter, so no helper choice or review turn
// follows.
TEST(EnrichmentTest, NoToolAnswerEndsAfterOneTurn) {
  const PlannerRequest request{"p1", "Prove that there are infinitely many primes.", "number_theory"};
  ScriptedPort script({{"blueprint_tool_operation_choice", reply(R"({"operation":"none","confidence":0.9})")}});
  Enriched run = enrich(plan(step_text("a"), "number_theory"), request, Names{"pari_gcd"}, script);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir", "skipped", "no_exact_helper_selected")}));
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_TRUE(script.calls()[0].prompt.starts_with("Classify the public mathematical operation"));
}

// When the first turn gives no usable operation, through an unsupported answer or a rejected call,
// the helper choice is asked next. A none choice goes on to a review turn, while a rejected one
// has no review in its script. Both paths end in the same skipped record, which does not show the
// rejection reason.
TEST(EnrichmentTest, HelperChoiceTurns) {
  const PlannerRequest request{"p1", "Prove that there are infinitely many primes.", "number_theory"};
  ScriptedPort both_none({{"blueprint_tool_operation_choice", reply(R"({"operation":"unsupported"})")},
                          {"blueprint_tool_choice", reply(R"({"choice":"none"})")},
                          {"blueprint_tool_choice_review", reply(R"({"choice":"proof_only"})")}});
  Enriched run = enrich(plan(step_text("a"), "number_theory"), request, Names{"pari_gcd"}, both_none);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir", "skipped", "no_exact_helper_selected")}));
  EXPECT_TRUE(both_none.calls()[2].prompt.ends_with("tool arguments, or answers."));
  EXPECT_NE(both_none.calls()[2].prompt.find("\nReview instruction: "), std::string::npos);

  ScriptedPort first_fails({{"blueprint_tool_operation_choice", rejected("deadline")},
                            {"blueprint_tool_choice", rejected("budget")}});
  run = enrich(plan(step_text("a"), "number_theory"), request, Names{"pari_gcd"}, first_fails);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir", "skipped", "no_exact_helper_selected")}));
}

// One equation is not a system, so even with sympy_solve on offer the prepass adds no record and
// the model is asked. Its none answer leaves the step without an intent.
TEST(EnrichmentTest, SkeletonWithoutSystemGetsNoRoutePrepass) {
  const PlannerRequest request{"p1", "Solve 2x + 1 = 7 for x.", "algebra"};
  ScriptedPort script({{"blueprint_tool_operation_choice", reply(R"({"operation":"none"})")}});
  Enriched run = enrich(plan(step_text("a"), "algebra", testing::kDefaultBudgets, kSkeletonBlueprintId), request,
                   Names{"sympy_solve"}, script);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir", "skipped", "no_exact_helper_selected")}));
  EXPECT_EQ(first_intent(run.blueprint), "");
}

// The model answers the relation turn with a full plan instead of a relation document. The reply
// is first recorded as a parse failure, then applied as a candidate plan, so one reply yields two
// records and no review turn is scripted.
TEST(EnrichmentTest, WholePlanCandidateReplacesTheBlueprint) {
  const PlannerRequest request{"p1", "Factor 91 into primes.", "number_theory"};
  const std::string candidate = plan_text(
      step_text("solve", "[]",
                R"([{"capability":"pari_factor","reason":"r","input_refs":["problem_text"],"required":true,"parallel_group":"g","args":{"n":91}}])"),
      "number_theory", R"({"max_model_calls":2,"max_tool_calls":1,"max_verifier_calls":1,"max_nodes":8})", "bp-cand");
  ScriptedPort script({{"blueprint_tool_operation_choice", reply(R"({"operation":"factor"})")},
                       {"blueprint_relation_ir", reply(candidate)}});
  Enriched run = enrich(plan(step_text("a"), "number_theory"), request, Names{"pari_factor"}, script);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir", "parse_failed", "unsupported_shape"),
                                  rec("blueprint_relation_ir", "candidate_blueprint_applied")}));
  EXPECT_EQ(run.blueprint.find("blueprint_id")->as_string(), "bp-cand");
  EXPECT_TRUE(script.calls()[1].prompt.starts_with("Return one compact public MathRelationIRV1 JSON object only."));
  EXPECT_NE(script.calls()[1].prompt.find("Downstream CAS capabilities: pari_factor. Shape:"), std::string::npos);
}

// This candidate has the domain general while the request's prior is geometry, so the first reply
// leaves only its parse failure and a review turn follows. When that turn is rejected, the record
// carries model_complete_failed rather than the port's own text, and the plan stays unchanged.
TEST(EnrichmentTest, GeneralCandidateForASpecificProblemIsNotApplied) {
  const PlannerRequest request{"p1", "Find the area of the triangle inscribed in the circle of radius 5.", "geometry"};
  const std::string candidate = plan_text(
      step_text("solve", "[]",
                R"([{"capability":"pari_factor","reason":"r","input_refs":["problem_text"],"required":true,"parallel_group":"g","args":{"n":91}}])"),
      "general", R"({"max_model_calls":2,"max_tool_calls":1,"max_verifier_calls":1,"max_nodes":8})", "bp-cand");
  ScriptedPort script({{"blueprint_tool_operation_choice", reply(R"({"operation":"factor"})")},
                       {"blueprint_relation_ir", reply(candidate)},
                       {"blueprint_relation_ir", rejected("budget exhausted")}});
  const json::Value original = plan(step_text("a"), "geometry");
  Enriched run = enrich(original, request, Names{"pari_factor"}, script);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir", "parse_failed", "unsupported_shape"),
                                  rec("blueprint_relation_ir_review", "model_error", "model_complete_failed")}));
  EXPECT_EQ(run.blueprint, original);
  // Both relation-document turns use the same operation; the second adds the review note.
  EXPECT_EQ(script.calls()[2].prompt, script.calls()[1].prompt + std::string(kRelationIrReviewNote));
}

TEST(EnrichmentTest, ReviewThenRouteFallbackBothLower) {
  // Step b calls a capability the run lacks, so only a one-step plan validates:
  // the single-equation document cannot be admitted until the review's system
  // call has reduced the plan to its first step.
  const PlannerRequest request{"p1", "Solve 2x + 1 = 7 for x.", "algebra"};
  const std::string blocked =
      R"([{"capability":"retired_tool","reason":"r","input_refs":["problem_text"],"required":false,"parallel_group":"g"}])";
  json::Value original = plan(step_text("a") + "," + step_text("b", R"(["a"])", blocked));
  // States a single equation under the solve_system target, since it is the system call that cuts
  // the plan to one step.
  const std::string system_doc =
      R"({"schema_version":"math-relation-ir/v1","problem_kind":"algebra","variables":["x"],)"
      R"("relations":[{"relation_id":"r1","kind":"equation","lhs":"2x+1","rhs":"7"}],)"
      R"("target":{"kind":"solve_system","variables":["x"]}})";
  ScriptedPort script({{"blueprint_tool_operation_choice", reply(R"({"operation":"roots","confidence":0.8})")},
                       {"blueprint_relation_ir", reply("I think x is 3.")},
                       {"blueprint_relation_ir", reply(system_doc)}});
  Enriched run = enrich(std::move(original), request, Names{"sympy_solve"}, script);
  EXPECT_EQ(run.records, (Records{rec("blueprint_relation_ir", "parse_failed", "not_object"),
                                  rec("blueprint_relation_ir_review", "lowered", std::nullopt, "sympy_solve"),
                                  rec("blueprint_relation_ir_route_fallback", "lowered", std::nullopt, "sympy_solve")}));
  // The spacing shows which source won. The review document holds 2x+1 without spaces and the
  // problem text has 2x + 1, so this intent comes from the route fallback, which replaced the
  // review's system arguments.
  EXPECT_NE(first_intent(run.blueprint).find(R"j("args":{"equation":"(2*x + 1) - (7)","var":"x"})j"), std::string::npos)
      << first_intent(run.blueprint);
}

// The stage decides the outcome and the error kind decides the code. The helper named in a
// capability_unavailable error is not copied into the record's capability, which stays unset.
TEST(EnrichmentTest, FailureRecords) {
  using Stage = RelationIrFailure::Stage;
  EXPECT_EQ(relation_failure_record({Stage::Lowering, MathRelationIrError::capability_unavailable("pari_gcd")}, "x"),
            rec("x", "lowering_failed", "capability_unavailable"));
  EXPECT_EQ(relation_failure_record({Stage::Admission, MathRelationIrError::of(MathRelationIrError::Kind::UnsupportedShape)}, "y"),
            rec("y", "admission_failed", "unsupported_shape"));
}

// Sends each bad reply first to the three choice turns, then to the relation document and its
// review. The inputs are extreme nesting, a one-mebibyte string, a cut-off fenced block, bytes
// that are not UTF-8, and an object with the hidden_cot key.
TEST(EnrichmentTest, AnyReplyShapeIsARecordNeverACrash) {
  const PlannerRequest request{"p1", "Factor 91 into primes.", "number_theory"};
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string huge = "{\"a\":\"" + std::string(1 << 20, 'x') + "\"}";
  // The literals are wrapped in std::string because a braced list in a range-for needs one common
  // element type.
  for (const std::string& junk : {deep, huge, std::string("```json\n{\"schema_version\":"), std::string("\xFF\xFE"),
                                  std::string("{\"hidden_cot\":1}")}) {
    ScriptedPort choices({{"blueprint_tool_operation_choice", reply(junk)},
                          {"blueprint_tool_choice", reply(junk)},
                          {"blueprint_tool_choice_review", reply(junk)}});
    // The heuristic finds no helper for a number-theory prior, so the choice
    // turns end in the skipped record.
    Enriched run = enrich(plan(step_text("a"), "number_theory"), request, Names{"pari_factor"}, choices);
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0].outcome, "skipped");

    // A valid factor operation takes the run past the choice stage, so the junk reaches the
    // relation parser. The size check is an ASSERT because the lines after it index into the list.
    ScriptedPort documents({{"blueprint_tool_operation_choice", reply(R"({"operation":"factor"})")},
                            {"blueprint_relation_ir", reply(junk)},
                            {"blueprint_relation_ir", reply(junk)}});
    run = enrich(plan(step_text("a"), "number_theory"), request, Names{"pari_factor"}, documents);
    ASSERT_EQ(run.records.size(), 2u);
    EXPECT_EQ(run.records[0].outcome, "parse_failed");
    EXPECT_EQ(run.records[1].phase, "blueprint_relation_ir_review");
    EXPECT_EQ(run.records[1].outcome, "parse_failed");
  }
}

}  // namespace
}  // namespace pellrun::reasoning
