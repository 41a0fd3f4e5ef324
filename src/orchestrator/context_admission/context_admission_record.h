// ContextAdmissionRecord: everything the context admission sidecar decided
// for one solve, handed back to the pipeline and kept with the run. It
// grants no tool, verifier or answer authority.
//
// A plain value; the pipeline shares it read-only (std::shared_ptr<const>).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/budget.h"
#include "contracts/context_admission.h"
#include "json/value.h"
#include "orchestrator/context_admission/context_branch_preparation.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kContextAdmissionRecordVersion = "context-admission-artifact-v1";

struct ContextAdmissionRecord {
  contracts::ContextNeedAssessmentV1 assessment;  // as accepted
  std::string assessment_hash;
  contracts::ContextRouteTreeV1 route_tree;
  std::string route_tree_hash;
  // Every accepted decision in order, the final stop included.
  std::vector<contracts::ContextRouteDecisionV1> route_decisions;
  contracts::ContextAdmissionArtifactV1 route_admission;
  // Absent when the admitted mode does not enable context engineering.
  std::optional<PreparedContextBranch> context_branch;
  std::string profile_hash;  // the strategy's effective configuration hash
  // The ledger's usage while the record was assembled (after every model
  // call and the branch preparation).
  contracts::RequestBudgetUsage budget_usage_after_assessment;
  std::uint8_t max_route_decisions = 0;

  contracts::ContextMode selected_context_mode() const noexcept { return route_admission.selected_context_mode; }

  // {schema_version "context-admission-artifact-v1", assessment,
  // assessment_hash, route_tree, route_tree_hash, route_decisions,
  // route_admission, context_branch (or null), selected_context_mode
  // (snake case), profile_hash, budget_usage_after_assessment (the V1
  // names), max_route_decisions}. Hashes are 64 lower-case hexadecimal
  // digits without prefix.
  json::Value to_json() const;
};

}  // namespace pellrun::orchestrator
