// The graph node executor: runs exactly one node of an executable graph
// whose dependencies are satisfied and returns the node's typed result.
// It reads the node, resolves its inputs from the committed outputs and
// dispatches on the kind: "reason", "tool", "verify" or "synthesize". It
// never writes the committed outputs (the caller commits the returned
// outputs), never retries (attempts belong to the driver, which passes the
// attempt number through) and emits no events.
//
// Operation ids: every port call runs on a child of `parent` named by the
// node id (the verify node's feedback repair by "{node}:feedback-repair:1"),
// so the idempotency key "{run}:{trace}:{node}" is the same for every
// attempt; the attempt number enters only the tool transaction's call id.
//
// Stateless. Several executions may run at once on portfolio threads; they
// share the runtime, the ledger and the run usage, which guard themselves.
// A failed execution leaves no open reservation behind.
#pragma once

#include <cstdint>
#include <expected>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"

namespace pellrun::orchestrator {

// The key under which the driver commits the prepared state-policy prompt;
// a reason node receives it as an input whether or not it names it.
inline constexpr std::string_view kStatePolicyPreparedKey = "state_policy:prepared";

// Runs `node` (attempt from 1). `committed` holds every output committed so
// far in the run (or lineage); `terminal_commit`, when not null, is the
// run's terminal candidate commit. In this order: "node_id" (InvalidGraph
// "node_id"), "kind" ("kind"), "output_slots" ("output_slots"), the inputs
// ("input_refs"), then the kind ("node.kind" for any other text). A
// synthesize node is answered from the terminal commit by projection (no
// budget, no port call), or fails with VerificationRejected {node,
// "missing_terminal_pass"} without one. Every result has its flags false.
std::expected<NodeExecution, SolveError> execute_graph_node(CanonicalRuntime& runtime,
                                                            const core::OperationContext& parent,
                                                            const SolveRequest& request, const GraphNode& node,
                                                            const json::Object& committed,
                                                            RequestBudgetLedger& ledger,
                                                            const TerminalCandidateCommit* terminal_commit,
                                                            std::uint32_t attempt);

}  // namespace pellrun::orchestrator
