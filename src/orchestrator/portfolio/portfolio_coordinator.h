// The portfolio coordinator: runs one portfolio node of the executable
// graph, which the solve driver hands to it instead of the node executor.
// It builds a PortfolioRuntime from the run's portfolio plan and repeats
// admission cycles: lease the ready branches, take an internal-concurrency
// slot per branch (none when a recipe fans out: its lineages take their
// own), run the branches side by side on scoped threads, feed each typed
// outcome back into the runtime and publish the runtime's events as public
// run events ("portfolio_{kind}"). A result the runtime refuses as late
// (its branch was cancelled as a loser, or a winner is already set) is
// dropped with the event "portfolio_late_result_discarded". Once a winner
// is known, the winner's execution is returned, carrying the outcome
// records of every accepted branch run (selected only on the winner's
// selected lineage), the winner's evidence merged in, and a terminal Pass
// reused for the terminal verify nodes it makes ready.
//
// Threads: the coordinator runs on the solving thread and alone touches
// the runtime, its ledger and maps; every thread of a cycle is joined
// before any result of the cycle is looked at. A branch thread that
// unwound or could not be started ends the call with its thread failure
// (NodeFailed {branch, "portfolio_thread", Internal}), never an outcome.
#pragma once

#include <cstdint>
#include <expected>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/graph/node_readiness.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kLateResultDiscardedEvent = "portfolio_late_result_discarded";
inline constexpr std::string_view kLateResultDiscardedMessage =
    "A cancelled portfolio branch finished, but its artifacts were not committed.";
// The largest concurrency cap a portfolio takes from its plan size.
inline constexpr std::uint16_t kMaxPortfolioConcurrency = 4;

// What the solve driver hands over for one portfolio node; all borrowed for
// the call (the threads it starts are joined before it returns).
struct PortfolioNodeRun {
  CanonicalRuntime& runtime;             // its token, ports and public event emission
  const core::OperationContext& context; // the run's context; events and lineage work derive from it
  std::uint64_t& event_sequence;         // the run's public event counter (emit_event)
  const SolveRequest& request;
  const GraphNode& node;                 // the portfolio graph node
  const ExecutableGraph& graph;
  const json::Object& committed;         // the run's committed outputs (artifacts)
  const CompletionStatus& completed;     // the run's completed nodes
  RequestBudgetLedger& ledger;
  const ExecutionStrategy& strategy;     // its binding (recipes) and portfolio runtime plan
};

// Runs the portfolio node to its winner. Errors, in the order they can
// arise:
//  - StrategyProfileRejected: the plan or the cap refused by the runtime,
//    a plan node whose recipe is not in the binding
//    ("portfolio_recipe_binding_missing"), a branch admitted twice, the
//    branch ledger's refusals, a result the runtime refuses for a reason
//    other than lateness;
//  - Cancelled (the run's token or the context), DeadlineExceeded, or
//    NodeFailed {operation id, "operation_context", e} at a cycle's start;
//  - the ledger's error when a branch slot is refused (the slots already
//    taken are given back), BudgetExhausted when the run's budget was
//    exhausted during a cycle (that cycle's results are discarded);
//  - a branch's Cancelled, DeadlineExceeded or BudgetExhausted, or a
//    thread failure, returned as it is (any other branch error becomes an
//    outcome: fail for VerificationRejected and SynthesisCandidateMismatch,
//    unavailable for a NodeFailed of kind Transient or Unavailable, error
//    otherwise);
//  - when settling: VerificationRejected {node, "portfolio_partial_quorum:
//    {passing}/{agreement}/{required}"} or {node, the NoWinner code}, or
//    DependencyStall (InvalidGraph "node_id" for a node without a text id);
//  - at the hand-off: VerificationRejected with "portfolio_winner_missing",
//    "portfolio_winner_artifact_missing", "portfolio_winner_not_pass" or
//    "portfolio_winner_execution_missing";
//  - an event emission's or the terminal Pass reuse's error.
std::expected<NodeExecution, SolveError> run_portfolio_branches(const PortfolioNodeRun& run);

}  // namespace pellrun::orchestrator
