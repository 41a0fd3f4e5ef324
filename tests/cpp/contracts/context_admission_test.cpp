/*
 * Checks how the context admission records are written as sorted compact JSON and how some of them
 * are read back. The writing tests build a record by hand, pass it through written() or
 * route_decisions_to_value, and compare the whole text, which fixes names, order, enumeration
 * spellings and the treatment of absent values together. The reading tests go the other way, from
 * literal JSON in object and array form to a record or an exact error text. No test depends on
 * another.
 */
#include "contracts/context_admission.h"

#include <gtest/gtest.h>

#include <cmath>

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::contracts {
namespace {

// Goes through json::to_value, whose members come out sorted by name in the expected texts below.
// It accepts any record type that has a to_value overload.
std::string written(const auto& record) { return json::to_compact_string(json::to_value(record)); }

TEST(ContextAdmissionTest, SummaryWritesEveryCountSorted) {
  // The counts are left untouched, so the text also shows that they start at zero and that a zero
  // is written rather than left out.
  BlueprintContextSummary s;
  s.schema_version = "context-need-assessment-v1";
  s.math_domain = "general";
  EXPECT_EQ(written(s),
            R"({"math_domain":"general","max_dependency_depth":0,"required_tool_intent_count":0,)"
            R"("schema_version":"context-need-assessment-v1","step_count":0,"terminal_step_count":0,)"
            R"("tool_intent_count":0,"verifier_obligation_count":0})");
  // This is 2^64-1, the largest unsigned 64-bit value. It must stay unsigned in the JSON value,
  // since a signed 64-bit number cannot hold it.
  s.step_count = 18446744073709551615ull;
  EXPECT_EQ(json::to_value(s).find("step_count")->as_u64(), 18446744073709551615ull);
}

TEST(ContextAdmissionTest, AssessmentOrderSpellingsAndConfidence) {
  // tool_dependency_risk and verifier_risk are not set here, so the "low" in the expected text is
  // their default.
  ContextNeedAssessmentV1 a;
  a.schema_version = "context-need-assessment-v1";
  a.reasoning_horizon = ReasoningHorizon::Long;
  a.estimated_dependency_depth = 4;
  a.branching_risk = ContextRiskLevel::High;
  a.obligation_density = ContextRiskLevel::Medium;
  a.recommended_context_mode = ContextMode::VerifiedMemoryPath;
  a.confidence = 0.5;
  a.public_rationale_summary = "deep";
  EXPECT_EQ(written(a),
            R"({"branching_risk":"high","confidence":0.5,"estimated_dependency_depth":4,"evidence_refs":[],)"
            R"("obligation_density":"medium","public_rationale_summary":"deep","reasoning_horizon":"long",)"
            R"("recommended_context_mode":"verified_memory_path","schema_version":"context-need-assessment-v1",)"
            R"("tool_dependency_risk":"low","verifier_risk":"low"})");
  // JSON has no spelling for NaN, so the number becomes null while the member itself stays.
  a.confidence = std::nan("");
  EXPECT_TRUE(json::to_value(a).find("confidence")->is_null());
}

TEST(ContextAdmissionTest, DecisionsWriteAbsentChildAsNull) {
  // The first decision has neither a child nor a finite confidence, so both become null; the
  // second has both. The initializers follow the declaration order of the members, which is not
  // the sorted order of the output.
  ContextRouteDecisionV1 stop{"root", std::nullopt, std::numeric_limits<double>::infinity(), "enough", {},
                              RouteContinuation::Stop};
  ContextRouteDecisionV1 go{"root", std::string("depth"), 0.25, "deeper", {"graph-node://a"},
                            RouteContinuation::Continue};
  // Sorting applies to the members inside each object. The array keeps the order of the decisions,
  // stop before go.
  EXPECT_EQ(json::to_compact_string(route_decisions_to_value({stop, go})),
            R"([{"confidence":null,"node_id":"root","public_reason":"enough","required_evidence_refs":[],)"
            R"("selected_child":null,"stop_or_continue":"stop"},)"
            R"({"confidence":0.25,"node_id":"root","public_reason":"deeper",)"
            R"("required_evidence_refs":["graph-node://a"],"selected_child":"depth","stop_or_continue":"continue"}])");
  EXPECT_EQ(json::to_compact_string(route_decisions_to_value({})), "[]");
}

TEST(ContextAdmissionTest, TreeWritesNodesByIdentifierByteOrder) {
  ContextRouteTreeV1 tree{"context-route-tree-v1", "b", {}};
  // The root names a node that the empty map does not hold, and the tree is written all the same:
  // the writer does not look the root up.
  EXPECT_EQ(written(tree), R"({"nodes":{},"root_node":"b","schema_version":"context-route-tree-v1"})");
  // Nodes are added in the order b, a, B and written as B, a, b, because 'B' is 0x42, 'a' is 0x61
  // and 'b' is 0x62. The children of "b" are a list and keep their given order, "a" before "B".
  tree.nodes["b"] = {"b", ContextRouteCriterion::ContextMode, {"a", "B"}, std::nullopt};
  tree.nodes["a"] = {"a", ContextRouteCriterion::DependencyDepth, {}, ContextMode::ShortPath};
  tree.nodes["B"] = {"B", ContextRouteCriterion::ProofVsComputationMix, {}, ContextMode::ToolPrecisePath};
  EXPECT_EQ(written(tree),
            R"({"nodes":{"B":{"children":[],"criterion":"proof_vs_computation_mix","node_id":"B",)"
            R"("target_mode":"tool_precise_path"},)"
            R"("a":{"children":[],"criterion":"dependency_depth","node_id":"a","target_mode":"short_path"},)"
            R"("b":{"children":["a","B"],"criterion":"context_mode","node_id":"b","target_mode":null}},)"
            R"("root_node":"b","schema_version":"context-route-tree-v1"})");
  // The map member reads back from both forms, and refuses a non-object.
  EXPECT_EQ(json::read<ContextRouteTreeV1>(json::to_value(tree)).value(), tree);
  EXPECT_EQ(json::read_text<ContextRouteTreeV1>(json::to_text(tree)).value(), tree);
  // An empty array is refused too, so an empty node set has to be written as {}.
  EXPECT_EQ(json::read_text<ContextRouteTreeV1>(R"({"schema_version":"s","root_node":"r","nodes":[]})").error().text,
            "invalid type: sequence, expected a map");
  // A node written on its own gives the same text as it does inside the tree.
  EXPECT_EQ(written(tree.nodes["b"]),
            R"({"children":["a","B"],"criterion":"context_mode","node_id":"b","target_mode":null})");
}

TEST(ContextAdmissionTest, ArtifactBeginsAndEndsAsSorted) {
  // The two booleans have different values, so mixing up context_engineering_enabled and
  // low_confidence_bounded_fallback would change the text.
  ContextAdmissionArtifactV1 art{"context-admission-artifact-v1", ContextMode::CompressedHistoryPath, true, {}, "ok",
                                 false};
  EXPECT_EQ(written(art),
            R"({"context_engineering_enabled":true,"decision_path":[],"low_confidence_bounded_fallback":false,)"
            R"("public_summary":"ok","schema_version":"context-admission-artifact-v1",)"
            R"("selected_context_mode":"compressed_history_path"})");
}

TEST(ContextAdmissionTest, EnumerationsStandAloneAreStrings) {
  // The values are made when the table is built, and the expected texts include the JSON quotes,
  // so each enumeration must come out as a string and not as a number or an object.
  struct Case {
    json::Value value;
    std::string_view text;
  } cases[] = {
      {json::to_value(ContextMode::VerifiedMemoryPath), R"("verified_memory_path")"},
      {json::to_value(ContextMode::SearchBranchPath), R"("search_branch_path")"},
      {json::to_value(ContextRouteCriterion::ContextMode), R"("context_mode")"},
      {json::to_value(ContextRouteCriterion::VerifierCheckpointNeed), R"("verifier_checkpoint_need")"},
      {json::to_value(ContextRouteCriterion::BlueprintIntegrity), R"("blueprint_integrity")"},
      {json::to_value(ContextRouteCriterion::ToolObligationDensity), R"("tool_obligation_density")"},
      {json::to_value(RouteContinuation::Continue), R"("continue")"},
      {json::to_value(ReasoningHorizon::Medium), R"("medium")"},
  };
  for (const Case& c : cases) EXPECT_EQ(json::to_compact_string(c.value), c.text);
}

// The assessment and the route decision are read from model replies by the
// reasoning code with these same tables: closed, the evidence lists default
// to empty, every other member required.
TEST(ContextAdmissionTest, ReadersDefaultOnlyTheEvidenceLists) {
  // Every member except evidence_refs is given. The confidence is the integer 1, which the reader
  // must accept for a floating-point member and turn into 1.0.
  const auto assessment = json::parse(
      R"({"schema_version":"context-need-assessment-v1","reasoning_horizon":"short","estimated_dependency_depth":3,)"
      R"("branching_risk":"low","obligation_density":"low","tool_dependency_risk":"low","verifier_risk":"low",)"
      R"("recommended_context_mode":"short_path","confidence":1,"public_rationale_summary":"small"})");
  const auto a = json::read<ContextNeedAssessmentV1>(assessment.value());
  ASSERT_TRUE(a.has_value()) << a.error().text;
  EXPECT_TRUE(a->evidence_refs.empty());
  EXPECT_EQ(a->confidence, 1.0);

  // An empty error means that the text must read. The first such row leaves out selected_child as
  // well as the evidence list. The array rows with 4 and 5 elements both report length 5: the
  // evidence list at index 4 may be missing, but stop_or_continue at index 5 may not. An evidence
  // list that is present but null is refused; the default applies only when it is left out.
  struct Case {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {R"({"node_id":"n","confidence":0.5,"public_reason":"r","stop_or_continue":"stop"})", ""},
      {R"(["n",null,0.5,"r",[]])", "invalid length 5, expected struct ContextRouteDecisionV1 with 6 elements"},
      {R"(["n",null,0.5,"r"])", "invalid length 5, expected struct ContextRouteDecisionV1 with 6 elements"},
      {R"(["n",null,0.5,"r",[],"stop",1])", "invalid length 7, expected fewer elements in array"},
      {R"({"node_id":"n","confidence":0.5,"stop_or_continue":"stop"})", "missing field `public_reason`"},
      {R"({"node_id":"n","confidence":0.5,"public_reason":"r","stop_or_continue":"stop","notes":1})",
       "unknown field `notes`, expected one of `node_id`, `selected_child`, `confidence`, `public_reason`, "
       "`required_evidence_refs`, `stop_or_continue`"},
      {R"({"node_id":"n","confidence":0.5,"public_reason":"r","required_evidence_refs":null,"stop_or_continue":"stop"})",
       "invalid type: null, expected a sequence"},
  };
  for (const Case& c : cases) {
    const auto d = json::read<ContextRouteDecisionV1>(json::parse(c.text).value());
    // Success is turned into an empty string so that good and bad rows can share one comparison.
    EXPECT_EQ(d ? std::string() : d.error().text, c.error) << c.text;
  }
  // Ten elements cover everything up to the rationale summary. Only the evidence list, which comes
  // last, is missing, so the array form can end early here, unlike the route decision, where a
  // required member follows the list.
  const auto short_assessment = json::read<ContextNeedAssessmentV1>(
      json::parse(R"(["context-need-assessment-v1","short",3,"low","low","low","low","short_path",0.5,"s"])").value());
  ASSERT_TRUE(short_assessment.has_value()) << short_assessment.error().text;
  EXPECT_TRUE(short_assessment->evidence_refs.empty());
}

}  // namespace
}  // namespace pellrun::contracts
