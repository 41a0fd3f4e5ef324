// CanonicalRunResult: what a finished canonical run hands back. The result
// commit assembles it once, after every check of the run has passed and the
// run has moved to Completed; CanonicalRuntime's run entry returns it
// unchanged, and the solve facade passes it to the delivery (envelope,
// runtime evidence), the run manifest and the file trace, which only read
// it. It carries every record those readers need, so nothing of the run's
// scheduling state has to outlive the driver.
//
// A plain value: copies are deep except for the shared, immutable terminal
// candidate commit. It may move between threads.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/budget.h"
#include "contracts/canonical_delivery.h"
#include "contracts/competition_result.h"
#include "contracts/feedback_patch.h"
#include "contracts/routing_decisions.h"
#include "contracts/state_policy_records.h"
#include "contracts/strategy_binding.h"
#include "core/failure_trace.h"
#include "json/value.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/terminal_failure.h"
#include "orchestrator/run/tool_transaction_record.h"
#include "orchestrator/solve/run_entry.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

// The one terminally verified candidate of a run (answers/
// terminal_candidate_commit.h); the run result shares the runtime's copy.
struct TerminalCandidateCommit;

// The model label a run result carries until its caller names the model.
inline constexpr std::string_view kUnboundModelLabel = "unbound-model-port";

struct CanonicalRunResult {
  // The public result built by the commit fact-chain check; its answer is
  // the exact terminal candidate and its trace names the run's run and
  // trace ids.
  contracts::CompetitionResultV1 result;
  // Completed in every result a run returns.
  core::RunOutcome outcome = core::RunOutcome::Completed;
  // The provider's token counts and where they came from.
  ProviderTokenUsage provider_usage;

  // ---- What the run was bound to ----
  // The routed strategy: binding (recipes, fallback), typed portfolio route
  // decision, configuration reference and hash, execution policy, plan
  // nodes (the composition nodes), exact request limits.
  ExecutionStrategy strategy;
  // The binding of the effective blueprint to the request; it carries the
  // capability snapshot hash of the graph's capabilities.
  contracts::BlueprintBinding blueprint_binding;
  // The domain router's decision.
  contracts::RouterDecision routing_decision;
  // The planned blueprint as executed (tool intents stripped when the
  // strategy forbids tools), and the compiled executable graph.
  json::Value effective_blueprint;
  json::Value executable_graph;

  // ---- What the run did ----
  // Node ids in the order their outcomes were committed.
  std::vector<std::string> completion_order;
  // Every tool gate transaction, in the order made.
  std::vector<ToolTransactionRecord> tool_transactions;
  // Every verifier decision, in the order committed.
  std::vector<VerificationRecord> verification_records;
  // The terminal candidate commit the result rests on; null only in a
  // record that no run produced (the delivery refuses it).
  std::shared_ptr<const TerminalCandidateCommit> terminal_commit;
  // Every portfolio branch or lineage outcome, in the order recorded.
  std::vector<OutcomeRecord> strategy_outcomes;
  // Every strategy feedback patch, in the order written.
  std::vector<contracts::StrategyFeedbackPatch> feedback_patches;
  // The state-policy session's run summary.
  contracts::StatePolicyRunRecord state_policy;
  // The failure trace as the run finished it (stop reason Completed).
  FailureTraceSnapshot failure_trace;

  // ---- What the run consumed ----
  contracts::RequestBudgetLimits request_limits;
  // The request budget ledger's final usage.
  contracts::RequestBudgetUsage final_usage;
  // The runtime's own counters (nodes, tool calls, wall time, tokens, cost).
  RunUsageSnapshot run_usage;
  contracts::LocalAdmissionCostModel local_cost_model = contracts::LocalAdmissionCostModel::default_model();

  // The model's name as the caller shows it; the facade replaces it.
  std::string model_label = std::string(kUnboundModelLabel);
};

// The second half of a canonical run: given the run the entry set up, run
// it to its result or to the first SolveError that stopped it (without
// moving the run to Failed; the entry closes failed runs). The solve facade
// hands its driver to solve_canonical<CanonicalRunResult>.
using CanonicalRunDriver = std::function<std::expected<CanonicalRunResult, SolveError>(const RunScope& scope)>;

}  // namespace pellrun::orchestrator
