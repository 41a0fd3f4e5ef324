// Tool nodes in the executor: which capability the node names, whether a
// failure of it may be absorbed, the host and request budget checks, the
// argument materialization, the ToolGate transaction, and how the
// transaction becomes the node's result. A tool node's result is always a
// tool observation object on every output slot: trusted when the
// transaction committed an output, untrusted otherwise, so an absorbed
// failure reaches later nodes as an explicit public statement.
//
// The host tool-call limit is claimed before any work and the claim is
// given back on every exit before the tool call's budget is committed: two
// nodes cannot both pass at the limit, and a call that never reached its
// budget commit is not counted. The count rises by one when the budget is
// committed, before dispatch, whatever the transaction's outcome.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/port_error.h"
#include "orchestrator/graph/node_run.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The failure policy actions of a tool node.
inline constexpr std::string_view kContinueToReason = "continue_to_reason";  // the capability is optional
inline constexpr std::string_view kAbortOnFailure = "abort";                 // the capability is required

// The capability a tool node calls: for the first slot beginning
// "observation:" whose text after the prefix, up to the next ':' or the
// end, is not empty, that text. Nothing when no slot names one.
std::optional<std::string_view> tool_output_capability(std::span<const std::string> output_slots);

// The observation label of an absorbable failure kind: InvalidInput and
// Rejected "invalid", Unavailable "unavailable", Transient "failed";
// nothing for the kinds that are never absorbed (DeadlineExceeded,
// Cancelled, IdempotencyConflict, Internal).
std::optional<std::string_view> absorbed_failure_label(core::PortErrorKind kind) noexcept;

// The tool node's result (see the header comment). Errors: InvalidGraph
// "tool output capability" or "node.failure_policy.action"; BudgetExhausted
// at the host tool-call limit; NodeFailed {node, "tool", error} for a
// refused child context, a transaction error of a required capability that
// is not absorbable, a required capability's uncommitted transaction
// (Rejected "untrusted_tool_observation" with the observation's summary)
// or a committed output that does not decode; the materializer's errors
// that are not absorbed; the ledger's errors.
std::expected<NodeExecution, SolveError> execute_tool_node(const NodeRun& run);

}  // namespace pellrun::orchestrator
