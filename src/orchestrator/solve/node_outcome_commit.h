// The commit of a node outcome: how one successful attempt of a graph node
// (from the node executor, the portfolio runtime or the reuse of a selected
// portfolio verifier decision) enters the run. It publishes the node's
// completion events, merges its outputs into the artifact map, turns
// verifier decisions into the run's terminal candidate commit (or stops the
// run on a non-pass), records portfolio branch outcomes, feedback patches
// and lineage nodes, teaches the state-policy memory from passing results,
// and carries out the two recoveries that reuse the terminally verified
// candidate (budget fallback, synthesis format recovery).
//
// Also here: the reuse of a selected portfolio verifier Pass for a verify
// node, and the memory lemma built from a passing decision.
//
// Runs on the solving thread; every emission goes through
// CanonicalRuntime::emit_event and its error stops the run.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/run_ledger.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/graph_run.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kBudgetFallbackRecovery = "terminal-synthesis:reuse-verified-candidate";

// The node whose outcome is being committed, as the scheduler holds it.
struct CommittedNode {
  std::string_view node_id;
  const GraphNode& node;
  std::string_view kind;  // the node's "kind" text
  std::uint32_t attempt = 1;
  std::uint32_t max_attempts = 1;
  AdmissionToken& admission;  // committed when the node completes
};

// Commits `outcome` for `node`, in this order (E is the budget-fallback
// context once one exists, else the root context):
//  1. unless the outcome reused the verified candidate for a budget
//     fallback: the root context is checked (DeadlineExceeded, Cancelled,
//     NodeFailed "operation_context"), then "node_attempt_completed"
//     "Completed attempt {n}/{bound} for node {id} with status
//     {success|failure}." (root context, the outcome's refs);
//  2. a synthesis format recovery: "terminal_synthesis_format_recovered"
//     (root context, the terminal commit's evidence);
//  3. a budget fallback: the exhaustion is recorded with the Recover attempt
//     kBudgetFallbackRecovery, a fresh context (no deadline, a child of the
//     runtime's own token; refused: PlannerModel) carries
//     "run_budget_exhausted_verified_candidate_reused" and becomes E;
//  4. the ToolGate events of a carried transaction, then the completion
//     event (tool_completed, verification_completed, synthesis_completed or
//     reasoning_summary) with the outcome's summary or "Completed public
//     graph node {id}.", in E;
//  5. the outputs replace artifacts of the same names; the transaction is
//     kept;
//  6. the node's own decision, then the reused ones (each announced by
//     "verification_completed"): a non-pass emits "verification_rejected"
//     and stops the run with VerificationRejected {node, status}; a
//     terminal pass becomes the run's terminal commit (one per run; second:
//     "multiple_terminal_candidate_commits") and is offered to the budget
//     ledger; a pass teaches the memory (when single-run memory is on) a
//     lemma (build_continuation_lemma; refused: StatePolicyRejected);
//  7. branch outcomes ("strategy_candidate_evaluated"; a selected pass with
//     evidence becomes the selected portfolio outcome) and feedback patches
//     ("plan_patched");
//  8. the node completes (its admission committed; a failed tool node
//     withdraws the lemmas resting on its output slots), then every lineage
//     node not yet completed is admitted against the budget, completed and
//     announced;
//  9. after a verify or tool node, a state-policy preparation in E.
// Without a terminal commit, a format recovery is refused with
// VerificationRejected {node, kSynthesisRecoveryRequiresCommittedPass} and
// a budget fallback with VerificationRejected {node,
// "missing_terminal_pass"}: neither may claim a candidate the run never
// verified.
std::expected<void, SolveError> commit_node_outcome(const GraphRun& run, GraphRunState& state,
                                                    const CommittedNode& node, NodeExecution outcome);

// A verify node's decision taken over from the selected portfolio outcome,
// or nothing when the reuse does not apply (the outcome is not a pass with
// evidence whose candidate has a public answer; or the node's own expected
// candidate differs and the outcome is not selected). The record is a
// "pass" of the root context's run and trace, terminal when the node has
// the "verification:terminal" slot, with the typed evidence of the
// artifacts united with the outcome's (sorted, distinct), the unwrapped
// candidate and its verifier transaction hash; each output slot gets
// {status, summary, evidence_refs, candidate}. Errors: InvalidGraph
// "node_id", "output_slots", and the input resolution's.
std::expected<std::optional<NodeExecution>, SolveError> reuse_portfolio_verifier_pass(
    const core::OperationContext& root, const GraphNode& node, const json::Object& artifacts,
    const OutcomeRecord& selected);

// The single-run memory lemma of a passing decision `record` made at
// `node`: "lemma://{request}/{record node}", its summary, the run's
// isolation texts (run id, "problem:{request}", "v1", `effective_config_hash`),
// the node's "source_step_id" when it is a text (else the record's node
// id), "candidate://..." and "verification://..." references, the record's
// evidence plus the verification reference (sorted, distinct), no
// dependencies, the node's "observation:" inputs in node order and the
// continuation "Continue only from this passing public result.".
// InvalidGraph "input_refs" when the node's inputs are malformed.
std::expected<VerifiedLemma, SolveError> build_continuation_lemma(const SolveRequest& request,
                                                                  std::string_view effective_config_hash,
                                                                  const GraphNode& node,
                                                                  const VerificationRecord& record);

// Moves every entry of `from` into `into`; an existing key takes the moved
// value.
void json_map_append(json::Object& into, json::Object from);

}  // namespace pellrun::orchestrator
