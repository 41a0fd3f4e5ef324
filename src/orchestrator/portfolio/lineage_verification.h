// Lineage candidate verification: how a recipe lineage finds its typed
// candidate among the outputs of its execution, and how it has that
// candidate judged by the run's verifier port with a bounded, budgeted
// request. The lineage's attempt and every revision of its feedback patch
// loop end here.
//
// Unlike a verify node, a lineage does not turn a recoverable verifier port
// failure into a recorded non-pass decision: every port error ends the
// lineage as NodeFailed {lineage id, "verifier", error}.
//
// Stateless; called from lineage threads at once against one verifier port
// and one budget ledger, which guard themselves.
#pragma once

#include <expected>
#include <string_view>

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

// The node id and status of the refusal when an execution holds no typed
// candidate.
inline constexpr std::string_view kPortfolioCandidateNode = "portfolio-candidate";
inline constexpr std::string_view kTypedCandidateMissing = "typed_candidate_missing";

// The typed candidate: walking the outputs in name order, the public answer
// (unwrap_value_envelope) of the "candidate" member of the first output
// whose name starts with "artifact:" ("artifact:" itself included) and whose
// value is an object with a projectable candidate. VerificationRejected
// {"portfolio-candidate", "typed_candidate_missing"} when none qualifies.
std::expected<json::Value, SolveError> typed_portfolio_candidate(const NodeExecution& execution);

// Judges the execution's typed candidate: the request {obligation
// "portfolio-candidate:{lineage}", the problem and math signature, the
// execution's evidence refs, the candidate (with its numeric verification
// input when it is the run's single trusted tool value)} is charged
// (estimate + 1280 tokens, one model and one verifier call, under Critic;
// BudgetExhausted above 16,384 bytes before any reservation), runs on the
// child context "{lineage}:candidate-verifier" and goes to the verifier
// port once. Errors: the typed-candidate refusal; NodeFailed {lineage,
// "verifier", e} for an unencodable candidate, a refused child context
// (the reservation is released first) or a port error; the ledger's error
// for a refused reservation or commit. No reservation stays open.
std::expected<VerifierDecision, SolveError> verify_lineage_candidate(CanonicalRuntime& runtime,
                                                                     const core::OperationContext& parent,
                                                                     const SolveRequest& request,
                                                                     RequestBudgetLedger& ledger,
                                                                     std::string_view lineage_id,
                                                                     const NodeExecution& execution);

}  // namespace pellrun::orchestrator
