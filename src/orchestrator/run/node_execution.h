// NodeExecution: the typed result of one graph node execution, of one recipe
// lineage and of one portfolio node. A plain owned value; empty lists are
// empty, never absent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "contracts/feedback_patch.h"
#include "json/value.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/tool_transaction_record.h"

namespace pellrun::orchestrator {

using contracts::StrategyFeedbackPatch;

// A sub-node run on a node's behalf.
struct ExecutedNode {
  std::string node_id;
  bool failed = false;

  friend bool operator==(const ExecutedNode&, const ExecutedNode&) = default;
};

struct NodeExecution {
  std::vector<std::string> evidence_refs;
  std::vector<VerificationRecord> verification_records;  // further decisions committed on the way
  std::vector<OutcomeRecord> strategy_candidates;
  std::vector<StrategyFeedbackPatch> applied_patches;
  std::vector<ExecutedNode> executed_nodes;
  std::optional<std::string> summary;
  std::optional<ToolTransactionRecord> tool_transaction;  // a tool node's transaction
  std::optional<VerificationRecord> verification;         // a verify node's record
  json::Object outputs;  // output slot to value, in key order
  bool failed = false;   // a typed failure; the driver may schedule another attempt
  bool verified_candidate_reused = false;
  bool synthesis_format_recovered = false;

  friend bool operator==(const NodeExecution&, const NodeExecution&) = default;
};

}  // namespace pellrun::orchestrator
