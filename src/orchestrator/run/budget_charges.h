// What one tool or verifier call of a graph node reserves on the request
// budget ledger, and the output allowance of a node's model call (whose
// charge is model_call_charge). Estimates are byte lengths of what the call
// will send, summed with saturation, so no input makes them wrap.
//
// Pure functions; safe on any thread.
#pragma once

#include <cstdint>
#include <expected>

#include "orchestrator/run/model_call_charge.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

// Tokens a reason node (and a bounded argument materialization) may get
// back from its one model call.
inline constexpr std::uint32_t kReasonOutputCapTokens = 2048;
// The largest verifier request a node may send (inclusive): the bound of a
// model call's prompt, since the verifier prompts a model with it.
inline constexpr std::uint64_t kMaxVerifierRequestBytes = kMaxModelCallPromptBytes;
// Tokens a verifier call reserves beyond its request: its reply and the
// framing of the verifier prompt.
inline constexpr std::uint64_t kVerifierCallOverheadTokens = 1280;

// One tool call, nothing else.
SearchBudgetUsage tool_call_charge() noexcept;

// One verifier call: estimate = the byte lengths of the obligation id,
// problem, math signature, candidate text and every evidence reference;
// tokens = estimate + kVerifierCallOverheadTokens, one model call and one
// verifier call. BudgetExhausted (call_too_large, "verifier request") when
// the estimate is above kMaxVerifierRequestBytes.
std::expected<SearchBudgetUsage, SolveError> verification_call_charge(const VerificationRequest& request);

}  // namespace pellrun::orchestrator
