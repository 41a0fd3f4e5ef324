// Verify nodes in the executor: the candidate is projected from the node's
// inputs, sent to the VerifierPort with whatever machine-checkable context
// the run has (a numeric check against the single trusted tool value, typed
// evidence, earlier matching verifications), charged to the request budget
// before the call, and the decision becomes a hashed verification record
// and the node's output. A terminal verify node (a slot is exactly
// "verification:terminal") whose decision is Fail gets one feedback repair:
// when the verifier's summary names a corrected answer, that answer is
// verified once more under "{node}:feedback-repair:1" and the second
// decision becomes the node's.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "orchestrator/graph/node_run.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kTerminalVerificationSlot = "verification:terminal";

// {"candidate", "evidence_refs", "status", "summary"}.
json::Value verify_node_output(std::string_view summary, std::span<const std::string> evidence_refs,
                               std::string_view status, const json::Value& candidate);

// The node's result: its verification record (of the parent context's run
// and trace), the summary "Verifier decision for {node} was {status}:
// {summary}" and the output object on every slot. A failing decision is a
// result, not an error. Errors: the candidate projection's; NodeFailed
// {node, "verifier", error} for a payload that does not encode, a refused
// child context (the reservation released) or a verifier failure the
// boundary does not absorb; BudgetExhausted for a request estimate above
// 16,384 (nothing reserved); the ledger's errors.
std::expected<NodeExecution, SolveError> execute_verify_node(const NodeRun& run);

}  // namespace pellrun::orchestrator
