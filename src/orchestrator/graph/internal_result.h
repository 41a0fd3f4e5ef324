// The internal result of a completed run: once the commit fact chain holds,
// the CompetitionResultV1 is assembled from the run's records (the
// committed answer and synthesis texts, a verification report over every
// verification record, the public tool list, trace ids, usage metrics and
// one provenance object naming everything the result is bound to). Also
// the aggregation of verification statuses that the fact-chain check uses.
//
// Pure functions of their inputs; safe on any thread.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "contracts/budget.h"
#include "contracts/competition_result.h"
#include "contracts/routing_decisions.h"
#include "contracts/strategy_binding.h"
#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/answers/synthesis_checks.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/run/tool_transaction_record.h"
#include "orchestrator/run/verification_status.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kCanonicalRuntimeName = "brimsel-canonical-v1";
inline constexpr std::string_view kCanonicalCalibrationVersion = "canonical-runtime-v1";

// Everything a completed run's result rests on, owned by the driver and
// borrowed for the check and the assembly (nothing is changed).
struct RunCommitFacts {
  const SolveRequest& request;
  const json::Value& synthesis_output;  // the terminal synthesize node's output
  const json::Value& blueprint;         // the effective blueprint (its "blueprint_id" is read)
  const contracts::BlueprintBinding& blueprint_binding;
  const ExecutableGraph& graph;
  std::span<const ToolTransactionRecord> tool_transactions;    // in commit order
  std::span<const VerificationRecord> verification_records;   // in commit order
  const TerminalCandidateCommit& terminal_commit;
  const ExecutionStrategy& strategy;
  std::span<const OutcomeRecord> outcomes;                    // portfolio outcomes
  const contracts::RouterDecision& router_decision;
  contracts::MathSignature math_signature = contracts::MathSignature::GeneralMathQuestion;
  const contracts::RequestBudgetUsage& ledger_usage;          // the request budget ledger's usage
  const RunUsageSnapshot& run_usage;
};

// Each record's parsed status, in order; the first unknown text ends the
// walk with InvalidInput "verification_status_unknown".
std::expected<std::vector<VerificationStatus>, core::PortError> parse_verification_statuses(
    std::span<const VerificationRecord> records);

// error, else fail, else unavailable, else skipped by policy, else pass (an
// empty list is pass); the parse error of an unknown status text.
std::expected<VerificationStatus, core::PortError> aggregate_verification_status(
    std::span<const VerificationRecord> records);

// {"node_id", "capability", "status", "summary"} per transaction, in order.
std::vector<json::Object> project_public_tools(std::span<const ToolTransactionRecord> transactions);
// {"obligation_id" (node id), "status" (as stored), "summary"} per record.
std::vector<json::Object> project_public_obligations(std::span<const VerificationRecord> records);
// {"branch_id", "status", "evidence_refs"}.
json::Value strategy_winner_evidence(const OutcomeRecord& outcome);

// The provenance object: blueprint_id (copied, or null), blueprint_binding,
// graph_id (as stored, or null), runtime, run_id, trace_id, router,
// math_signature, strategy_config_ref, strategy_config_hash,
// effective_strategy_config_hash, dispatch_descriptor, dispatch_mode (the
// type-level name, e.g. "BlueprintDirect"), strategy_operation_path,
// portfolio_routing (or null), strategy_winner (the first selected outcome,
// or null). The dispatch members are null when the strategy has no
// descriptor (the fact-chain check refuses such a run before assembly).
json::Object result_provenance(const RunCommitFacts& facts);

// The internal result of a run whose fact chain holds: schema "v1", status
// completed, the commit's answer, the synthesis texts, the annotations
// (absent when none), the report (obligations, one layer per record with
// its parsed status, aggregate pass, confidence 1.0, the distinct
// classified evidence references of all records), tools, trace, metrics,
// provenance and no errors. The record writers cannot fail, so neither can
// the assembly.
contracts::CompetitionResultV1 assemble_internal_result(
    const RunCommitFacts& facts, const SynthesisTexts& texts,
    std::optional<std::vector<contracts::CompetitionResultV1TermAnnotationItem>> term_annotations,
    std::span<const VerificationStatus> statuses);

}  // namespace pellrun::orchestrator
