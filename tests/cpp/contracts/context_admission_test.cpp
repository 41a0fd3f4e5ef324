#include "contracts/context_admission.h"

#include <gtest/gtest.h>

#include <cmath>

#include "json/writer.h"

namespace pellrun::contracts {
namespace {

std::string written(const auto& record) { return json::to_compact_string(json::to_value(record)); }

TEST(ContextAdmissionTest, SummaryWritesEveryCountSorted) {
  BlueprintContextSummary s;
  s.schema_version = "context-need-assessment-v1";
  s.math_domain = "general";
  EXPECT_EQ(written(s),
            R"({"math_domain":"general","max_dependency_depth":0,"required_tool_intent_count":0,)"
            R"("schema_version":"context-need-assessment-v1","step_count":0,"terminal_step_count":0,)"
            R"("tool_intent_count":0,"verifier_obligation_count":0})");
  s.step_count = 18446744073709551615ull;
  EXPECT_EQ(json::to_value(s).find("step_count")->as_u64(), 18446744073709551615ull);
}

TEST(ContextAdmissionTest, AssessmentOrderSpellingsAndConfidence) {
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
  a.confidence = std::nan("");
  EXPECT_TRUE(json::to_value(a).find("confidence")->is_null());
}

TEST(ContextAdmissionTest, DecisionsWriteAbsentChildAsNull) {
  ContextRouteDecisionV1 stop{"root", std::nullopt, std::numeric_limits<double>::infinity(), "enough", {},
                              RouteContinuation::Stop};
  ContextRouteDecisionV1 go{"root", std::string("depth"), 0.25, "deeper", {"graph-node://a"},
                            RouteContinuation::Continue};
  EXPECT_EQ(json::to_compact_string(route_decisions_to_value({stop, go})),
            R"([{"confidence":null,"node_id":"root","public_reason":"enough","required_evidence_refs":[],)"
            R"("selected_child":null,"stop_or_continue":"stop"},)"
            R"({"confidence":0.25,"node_id":"root","public_reason":"deeper",)"
            R"("required_evidence_refs":["graph-node://a"],"selected_child":"depth","stop_or_continue":"continue"}])");
  EXPECT_EQ(json::to_compact_string(route_decisions_to_value({})), "[]");
}

TEST(ContextAdmissionTest, TreeWritesNodesByIdentifierByteOrder) {
  ContextRouteTreeV1 tree{"context-route-tree-v1", "b", {}};
  EXPECT_EQ(written(tree), R"({"nodes":{},"root_node":"b","schema_version":"context-route-tree-v1"})");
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
  EXPECT_EQ(json::read_text<ContextRouteTreeV1>(R"({"schema_version":"s","root_node":"r","nodes":[]})").error().text,
            "invalid type: sequence, expected a map");
  EXPECT_EQ(written(tree.nodes["b"]),
            R"({"children":["a","B"],"criterion":"context_mode","node_id":"b","target_mode":null})");
}

TEST(ContextAdmissionTest, ArtifactBeginsAndEndsAsSorted) {
  ContextAdmissionArtifactV1 art{"context-admission-artifact-v1", ContextMode::CompressedHistoryPath, true, {}, "ok",
                                 false};
  EXPECT_EQ(written(art),
            R"({"context_engineering_enabled":true,"decision_path":[],"low_confidence_bounded_fallback":false,)"
            R"("public_summary":"ok","schema_version":"context-admission-artifact-v1",)"
            R"("selected_context_mode":"compressed_history_path"})");
}

TEST(ContextAdmissionTest, EnumerationsStandAloneAreStrings) {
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

}  // namespace
}  // namespace pellrun::contracts
