// The graph executor's side of a verifier exchange: the boundary that turns
// a recoverable verifier port failure into a recorded non-pass decision,
// the numeric verification input a verify node sends when its candidate is
// the run's single trusted tool value, and the shortcut references that tie
// a candidate to an earlier trusted tool observation or an earlier passing
// verification of the same answer. (The verifier transaction hash that
// names each decision is verifier_transaction_hash, beside the terminal
// candidate commit.)
//
// Pure functions apart from the port call; safe on any thread.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kBoundaryFailureRefPrefix = "verifier-audit://boundary-failure/";

// The canonical hash of {schema_version "verifier-boundary-failure-v1",
// run_id, trace_id, node_id (the obligation id), operation_id, error_kind
// (variant name), error_code, candidate_hash}.
std::string verifier_boundary_failure_hash(const core::OperationContext& context, std::string_view obligation_id,
                                           const core::PortError& error, const json::Value& candidate);

// The port's decision. A port failure of kind Unavailable or Transient
// becomes an "unavailable" decision, InvalidInput or Rejected an "error"
// decision, with the summary "Verifier boundary failure was recorded as a
// non-pass decision; kind={kind}; code={code}; public_detail={message}"
// and the one reference kBoundaryFailureRefPrefix + the boundary failure
// hash. Any other kind is NodeFailed {obligation id, "verifier", error}.
std::expected<VerifierDecision, SolveError> verify_with_boundary_failure(VerifierPort& port,
                                                                         const core::OperationContext& context,
                                                                         const VerificationRequest& request,
                                                                         const json::Value& candidate);

// True when both values have byte-equal answer_key_text.
bool answer_keys_match(const json::Value& a, const json::Value& b);

// {candidate, verification_inputs: {numeric: {actual, expected, tolerance
// 0.0}}} with actual = expected = the candidate's finite number, when the
// candidate has the answer key of the run's single trusted tool value
// (trusted_tool_values without a problem text) and neither holds a double of
// 2^53 or more in magnitude, which stands for every integer that rounds to it
// (holds_rounding_double). The number of an integer, a float, or a text
// holding a decimal number (trimmed); nothing otherwise.
std::optional<json::Value> trusted_tool_verification_inputs(const json::Value& candidate, const json::Object& outputs);

// "verification://trusted-tool-candidate-match/{trace}/{candidate hash}"
// when a committed trusted tool observation's typed value has the
// candidate's answer, "verification://prior-pass-candidate-match/{trace}/
// {candidate hash}" when a passing verification output (its first
// "verifier-audit:" reference present) has it; sorted and distinct. Empty
// when the candidate has no public answer. A double of 2^53 or more in
// magnitude (holds_rounding_double) stands for every integer that rounds to
// it (9007199254740992.0 for 2^53 + 1 as well as for 2^53): a tool value or
// a candidate that holds one matches no tool value, and a passing output
// only when that holds the same value, double for double (same_answer).
std::vector<std::string> verification_shortcut_refs(const core::OperationContext& context,
                                                    const json::Value& candidate, const json::Object& outputs);

}  // namespace pellrun::orchestrator
