// What one model, tool or verifier call of a graph node reserves on the
// request budget ledger, and the size bound that refuses a call before any
// reservation. Estimates are byte lengths of what the call will send,
// summed with saturation, so no input makes them wrap.
//
// Pure functions; safe on any thread.
#pragma once

#include <cstdint>
#include <expected>

#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

// The largest prompt or request estimate a node may send (inclusive); the
// same bound as a materialized argument object.
inline constexpr std::uint64_t kMaxCallEstimateBytes = 16384;
// Tokens a reason node (and a bounded argument materialization) may get
// back.
inline constexpr std::uint64_t kReasonOutputCapTokens = 2048;
// Fixed tokens of every model call beyond its prompt and output (framing).
inline constexpr std::uint64_t kModelCallOverheadTokens = 256;
// Tokens a verifier call reserves beyond its request: its reply and the
// framing of the verifier prompt.
inline constexpr std::uint64_t kVerifierCallOverheadTokens = 1280;

// One model call: tokens = estimate + output cap + overhead, one model
// call. BudgetExhausted when the estimate is above kMaxCallEstimateBytes.
std::expected<SearchBudgetUsage, SolveError> model_call_charge(std::uint64_t estimate, std::uint64_t output_cap);

// One tool call, nothing else.
SearchBudgetUsage tool_call_charge() noexcept;

// One verifier call: estimate = the byte lengths of the obligation id,
// problem, math signature, candidate text and every evidence reference;
// tokens = estimate + kVerifierCallOverheadTokens, one model call and one
// verifier call. BudgetExhausted when the estimate is above
// kMaxCallEstimateBytes.
std::expected<SearchBudgetUsage, SolveError> verification_call_charge(const VerificationRequest& request);

}  // namespace pellrun::orchestrator
