// The driver's side of preparing a node's prompt state: gathering the
// run's public facts into a StatePolicyPromptInput (verified lemmas, open
// verification obligations, failed tool attempts, the next step, the public
// history, the budget position) and announcing each preparation with one
// "state_policy_prepared" event. The state-policy session renders the input
// in between. Pure apart from the event.
#pragma once

#include <cstdint>
#include <expected>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "contracts/state_policy_records.h"
#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/run/state_policy_trace.h"
#include "orchestrator/run/tool_transaction_record.h"
#include "orchestrator/strategy/execution_strategy.h"
#include "orchestrator/strategy/prompt_state.h"
#include "orchestrator/strategy/state_policy.h"
#include "reasoning/analysis/search_budget_ledger.h"

namespace pellrun::orchestrator {

// The isolation texts a run's state-policy session is opened with (and
// every verified lemma of the run carries): the run id, "problem:{request
// id}", "v1" and the strategy's effective configuration hash.
StatePolicyIsolation state_policy_isolation_of(const SolveRequest& request, const ExecutionStrategy& strategy);

// The facts, never failing: a lemma per verification record whose status
// is exactly "pass" ("lemma://{request}/{node}", its summary,
// "verification://{request}/{node}", its evidence plus that reference,
// sorted and distinct); an obligation per graph node, in graph order, whose
// "kind" is "verify" and whose "node_id" is not completed
// ("obligation://{request}/{node}", "Complete public verification
// obligation {node}.", ["graph-node://{request}/{node}"]); a failed attempt
// per tool transaction that was not committed
// ("tool-attempt://{request}/{call}", module "brimsel-canonical",
// "tool_{status}", its summary, its evidence plus
// "tool-transaction-sha256://{hash}", sorted and distinct); the obligation
// refs as priorities and the attempt refs to avoid; the messages of the
// trace entries; the committed usage; the host's max_nodes less the
// completed nodes (0 at least, 4294967295 at most). Malformed graph nodes
// contribute nothing.
StatePolicyPromptInput build_state_policy_prompt_input(
    const SolveRequest& request, std::span<const json::Value> graph_nodes, const std::set<std::string>& completed,
    std::span<const ToolTransactionRecord> tool_transactions, std::span<const VerificationRecord> verifications,
    const reasoning::SearchBudgetUsage& committed_usage, std::uint64_t host_max_nodes, std::string continuation,
    std::span<const StatePolicyTraceEntry> trace);

// Emits "state_policy_prepared" (node "state-policy") with "Prepared
// algorithm-owned public state at {stage} boundary: prompt_tokens={},
// trace_events={}, recalled_evidence={evidence refs}, invalidated_lemmas={}."
// and the record's evidence refs plus "state-policy-sha256://{hash}",
// sorted and distinct. The emission's error is returned.
std::expected<void, SolveError> record_state_policy_prepared(CanonicalRuntime& runtime,
                                                             const core::OperationContext& context,
                                                             std::uint64_t& event_sequence,
                                                             std::string_view stage_label,
                                                             const contracts::StatePolicyPromptRecord& record);

// StatePolicyRejected {Internal "state_policy_projection_failed", the
// writer's error text}: a rendered record that could not be written.
SolveError state_policy_projection_failure(std::string_view writer_error);

}  // namespace pellrun::orchestrator
