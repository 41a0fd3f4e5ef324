// Terminal verifier Pass reuse after a portfolio join. A portfolio verifies
// its winning branch's candidate inside the branch; when the coordinator
// has joined its branches and selected the winner, the graph may still
// hold terminal verify nodes that would judge that same candidate again.
// Each such node that is ready gets a terminal Pass record made from the
// winner's verifier Pass instead of a second verifier call.
//
// This is the join's own reuse, apart from the one the scheduler performs
// when it dispatches a verify node while a selected portfolio outcome is
// set: its summary reads "...for terminal commit: {}" and its evidence is
// the portfolio execution's references united with the outcome's.
//
// Runs on the coordinator's thread after the join; writes only into the
// portfolio node's execution and works on private copies of the run's maps.
#pragma once

#include <expected>

#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/graph/node_readiness.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"

namespace pellrun::orchestrator {

// Does nothing unless the outcome's status is exactly "pass", it has an
// evidence reference and its candidate projects to a public answer.
// Otherwise, over the completions (the run's, plus the portfolio node with
// the execution's failed flag, plus the execution's executed nodes) and the
// outputs (the run's committed outputs with the execution's written over
// them), in passes over the graph's nodes until a pass adds nothing: every
// "verify" node with the "verification:terminal" slot that has not
// completed and is dependency-ready gets the terminal record {run and trace
// ids of the request, its node id, "pass", "Reused selected portfolio
// verifier Pass for terminal commit: {outcome summary}", the sorted union
// of the execution's and the outcome's evidence, the projected candidate,
// its verifier transaction hash, terminal}; the output {status, summary,
// evidence_refs, candidate} goes under each of its slots (into the
// execution and the working outputs), and the node joins the completions
// and the execution's executed nodes (not failed).
// Errors: InvalidGraph "node_id" (portfolio or verify node without a text
// id), "output_slots"; the errors of dependency_ready_priority and of the
// input resolution of a reused node.
std::expected<void, SolveError> reuse_terminal_pass_at_join(const SolveRequest& request, const ExecutableGraph& graph,
                                                            const GraphNode& portfolio_node,
                                                            const json::Object& committed,
                                                            const CompletionStatus& completed,
                                                            NodeExecution& execution, const OutcomeRecord& selected);

}  // namespace pellrun::orchestrator
