// The graph scheduler: drives a compiled graph to its end on the solving
// thread. Nodes run one at a time in dependency-ready order (smallest edge
// priority first, ties by the byte-wise smaller node id). Each chosen node
// is admitted against the run ledger and the request budget, moves the run
// through its states (verify: Verifying; synthesize: Selecting and
// Synthesizing), and runs in up to three bounded attempts through the node
// executor, the portfolio runtime (the first reason node of a portfolio
// run) or the reuse of a selected portfolio verifier Pass. Transient errors
// and outcomes marked failed are retried at once with the same idempotency
// key; every successful attempt is committed (node_outcome_commit.h).
//
// Nodes never run in parallel here; the portfolio runtime may run branch
// threads inside its call and joins them before it returns.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/graph/node_readiness.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/run_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/solve/graph_run.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kPortfolioFallbackRecovery = "portfolio:fallback-to-blueprint-reason";
inline constexpr std::string_view kFirstPreparationContinuation =
    "Execute the first dependency-ready public graph node.";

// Runs the strategy portfolio for one reason node of `run`, given the run's
// artifacts and completions (borrowed for the call). The whole-run driver
// installs the portfolio runtime here; tests may script it.
using PortfolioNodeRunner = std::function<std::expected<NodeExecution, SolveError>(
    const GraphRun& run, const GraphNode& node, const json::Object& artifacts, const CompletionStatus& completed)>;

// The admission a node of `kind` opens: synthesis, verification, tool;
// portfolio for "reason" while `portfolio_mode` holds, else graph; graph
// for any other kind.
AdmissionKind node_admission_kind(std::string_view kind, bool portfolio_mode) noexcept;

// The next node: among the uncompleted node ids, walked in ascending byte
// order, the ready one (dependency_ready_priority) with the smallest
// priority, the first found on a tie. DependencyStall when none is ready;
// the readiness error of a malformed edge is returned.
std::expected<std::string, SolveError> choose_next_node(const ExecutableGraph& graph, const GraphRunState& state);

// The loop, from the first state-policy preparation ("plan") to the last
// completed node. Each pass, in order: the runtime's token (Cancelled), the
// root context (check_operation_context), the host limits, the choice of
// the next node, its admission (run ledger, recorded budget exhaustion:
// BudgetExhausted, admit_node, state transitions, "node_started", the node
// counter, the attempt bound), its attempts and the commit of its outcome;
// after a verify node the run returns from Verifying to Running.
//
// Per attempt n of the bound: "node_attempt_started"; the dispatch (the
// reuse of the selected portfolio outcome for a verify node, whose error
// stops the run at once; the portfolio for the first reason node while
// `state.portfolio_mode` holds, falling back to the node executor in the
// same attempt when no branch produced a verified candidate, with a
// recorded failure, the Recover attempt kPortfolioFallbackRecovery and
// "portfolio_fallback_to_blueprint_reason"; else the node executor); the
// pending retry, if any, is logged as a Retry attempt (unrecovered when
// this attempt failed). An outcome marked failed with attempts left, or a
// retryable error with attempts left, schedules attempt n+1
// ("node_retry_scheduled", "retry:{node}:attempt:{n+1}"); any other error
// aborts the node ("node_attempt_aborted", except for Cancelled,
// DeadlineExceeded and BudgetExhausted) and stops the run. An error that
// comes back once the root context is cancelled or past its deadline stops
// the run with that Cancelled or DeadlineExceeded instead, unretried and
// without the abort event.
//
// Without a `portfolio` runner the portfolio mode is off. Every emission
// uses the root context except those the outcome commit routes through
// the budget-fallback context; an emission error stops the run.
std::expected<void, SolveError> run_graph_loop(const GraphRun& run, GraphRunState& state,
                                               const PortfolioNodeRunner& portfolio);

}  // namespace pellrun::orchestrator
