// The worst-case budget charge of one model call, reserved on the request
// budget ledger before the call is made. Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>

#include "orchestrator/run/solve_error.h"
#include "reasoning/analysis/search_budget_ledger.h"

namespace pellrun::orchestrator {

// The largest prompt a charged model call may send, in bytes.
inline constexpr std::size_t kMaxChargedPromptBytes = 16384;
// Tokens added to every charge for the reply's framing and the provider's
// own overhead, so a reply that just fits its output cap is still covered.
inline constexpr std::uint64_t kModelCallTokenMargin = 256;

// {tokens = prompt bytes + max output tokens + 256 (saturating), one model
// call, no tool or verifier calls, no wall time}; BudgetExhausted when the
// prompt is longer than 16384 bytes.
std::expected<reasoning::SearchBudgetUsage, SolveError> model_call_charge(std::size_t prompt_bytes,
                                                                          std::uint64_t max_output_tokens);

}  // namespace pellrun::orchestrator
