// Context admission records: the blueprint summary, the model's context-need
// assessment, the route tree with its nodes, the route decisions and the
// admission outcome of a solve's context admission sidecar.
//
// These records are written with the value writer only (json::to_value):
// every member is always present, an absent optional member is written as
// null, and a confidence that is not finite is written as null. Enumeration
// values are written as their lower-case spellings, never as numbers.
//
// The reasoning code reads the assessment and the route decision from model
// replies with these same tables: both closed, every member required except
// `evidence_refs` and `required_evidence_refs`, which read as empty lists
// when left out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace pellrun::contracts {

enum class ContextMode : std::uint8_t {
  ShortPath,
  ToolPrecisePath,
  ProofContextPath,
  SearchBranchPath,
  CompressedHistoryPath,
  VerifiedMemoryPath,
};
enum class ContextRiskLevel : std::uint8_t { Low, Medium, High };
enum class ReasoningHorizon : std::uint8_t { Short, Medium, Long };
enum class RouteContinuation : std::uint8_t { Stop, Continue };
enum class ContextRouteCriterion : std::uint8_t {
  BlueprintIntegrity,
  DependencyDepth,
  ProofVsComputationMix,
  ToolObligationDensity,
  VerifierCheckpointNeed,
  ContextMode,
};

constexpr auto json_spellings(ContextMode) {
  using E = ContextMode;
  return json::spellings<E>({{E::ShortPath, "short_path"},
                             {E::ToolPrecisePath, "tool_precise_path"},
                             {E::ProofContextPath, "proof_context_path"},
                             {E::SearchBranchPath, "search_branch_path"},
                             {E::CompressedHistoryPath, "compressed_history_path"},
                             {E::VerifiedMemoryPath, "verified_memory_path"}});
}
constexpr auto json_spellings(ContextRiskLevel) {
  using E = ContextRiskLevel;
  return json::spellings<E>({{E::Low, "low"}, {E::Medium, "medium"}, {E::High, "high"}});
}
constexpr auto json_spellings(ReasoningHorizon) {
  using E = ReasoningHorizon;
  return json::spellings<E>({{E::Short, "short"}, {E::Medium, "medium"}, {E::Long, "long"}});
}
constexpr auto json_spellings(RouteContinuation) {
  using E = RouteContinuation;
  return json::spellings<E>({{E::Stop, "stop"}, {E::Continue, "continue"}});
}
constexpr auto json_spellings(ContextRouteCriterion) {
  using E = ContextRouteCriterion;
  return json::spellings<E>({{E::BlueprintIntegrity, "blueprint_integrity"},
                             {E::DependencyDepth, "dependency_depth"},
                             {E::ProofVsComputationMix, "proof_vs_computation_mix"},
                             {E::ToolObligationDensity, "tool_obligation_density"},
                             {E::VerifierCheckpointNeed, "verifier_checkpoint_need"},
                             {E::ContextMode, "context_mode"}});
}

// The structural summary of a bound blueprint.
struct BlueprintContextSummary {
  std::string schema_version;  // "context-need-assessment-v1" from the sidecar
  std::uint64_t step_count = 0;
  std::uint64_t max_dependency_depth = 0;
  std::uint64_t tool_intent_count = 0;
  std::uint64_t required_tool_intent_count = 0;
  std::uint64_t verifier_obligation_count = 0;
  std::uint64_t terminal_step_count = 0;
  std::string math_domain;

  static const json::RecordDesc& json_record();
  friend bool operator==(const BlueprintContextSummary&, const BlueprintContextSummary&) = default;
};

// The model's context-need assessment, as read and checked by the reasoning
// code; written back for its canonical digest.
struct ContextNeedAssessmentV1 {
  std::string schema_version;
  ReasoningHorizon reasoning_horizon = ReasoningHorizon::Short;
  std::uint64_t estimated_dependency_depth = 0;
  ContextRiskLevel branching_risk = ContextRiskLevel::Low;
  ContextRiskLevel obligation_density = ContextRiskLevel::Low;
  ContextRiskLevel tool_dependency_risk = ContextRiskLevel::Low;
  ContextRiskLevel verifier_risk = ContextRiskLevel::Low;
  ContextMode recommended_context_mode = ContextMode::ShortPath;
  double confidence = 0.0;  // null when not finite
  std::string public_rationale_summary;
  std::vector<std::string> evidence_refs;

  static const json::RecordDesc& json_record();
  friend bool operator==(const ContextNeedAssessmentV1&, const ContextNeedAssessmentV1&) = default;
};

// One model decision at one route node.
struct ContextRouteDecisionV1 {
  std::string node_id;
  std::optional<std::string> selected_child;  // null when absent
  double confidence = 0.0;                    // null when not finite
  std::string public_reason;
  std::vector<std::string> required_evidence_refs;
  RouteContinuation stop_or_continue = RouteContinuation::Stop;

  static const json::RecordDesc& json_record();
  friend bool operator==(const ContextRouteDecisionV1&, const ContextRouteDecisionV1&) = default;
};

struct ContextRouteTreeNode {
  std::string node_id;
  ContextRouteCriterion criterion = ContextRouteCriterion::BlueprintIntegrity;
  std::vector<std::string> children;       // node identifiers
  std::optional<ContextMode> target_mode;  // null when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const ContextRouteTreeNode&, const ContextRouteTreeNode&) = default;
};

struct ContextRouteTreeV1 {
  std::string schema_version;  // "context-route-tree-v1" for the built-in tree
  std::string root_node;
  std::map<std::string, ContextRouteTreeNode> nodes;  // written in byte order of the identifiers

  static const json::RecordDesc& json_record();
  friend bool operator==(const ContextRouteTreeV1&, const ContextRouteTreeV1&) = default;
};

// The outcome of the sidecar.
struct ContextAdmissionArtifactV1 {
  std::string schema_version;  // "context-route-tree-v1" from the route walk; the reader takes either id
  ContextMode selected_context_mode = ContextMode::ShortPath;
  bool context_engineering_enabled = false;
  std::vector<std::string> decision_path;
  std::string public_summary;
  bool low_confidence_bounded_fallback = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const ContextAdmissionArtifactV1&, const ContextAdmissionArtifactV1&) = default;
};

// The route decisions taken so far, as one array in list order.
json::Value route_decisions_to_value(const std::vector<ContextRouteDecisionV1>& decisions);

}  // namespace pellrun::contracts
