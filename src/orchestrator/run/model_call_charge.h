// The worst-case charge of one model call of the driver: what the request
// budget ledger reserves before the call is sent. The reply's real usage is
// never measured, so the reservation must already cover the largest reply
// the call may get: the prompt counted one token per byte, the call's output
// allowance, and a fixed overhead for the framing the model port adds.
//
// Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>

#include "orchestrator/run/solve_error.h"
#include "reasoning/analysis/search_budget_ledger.h"

namespace pellrun::orchestrator {

// Longest prompt the driver sends in one model call, in bytes. Larger
// prompts are refused before anything is reserved, so one oversized prompt
// cannot drain the request budget.
inline constexpr std::size_t kMaxModelCallPromptBytes = 16384;

// Tokens added to every call for the request framing (message envelope,
// role markers, schema hint) that the prompt bytes do not count.
inline constexpr std::uint64_t kModelCallOverheadTokens = 256;

// The output allowances of the driver's model calls, in tokens.
inline constexpr std::uint32_t kPlannerOutputTokens = 2048;        // the planner's blueprint
inline constexpr std::uint32_t kPlannerPhaseOutputTokens = 1024;   // a repair or enrichment turn
inline constexpr std::uint32_t kTheoremIntentOutputTokens = 512;   // the theorem intent document
inline constexpr std::uint32_t kContextAssessmentOutputTokens = 384;
inline constexpr std::uint32_t kContextRouteDecisionOutputTokens = 256;

// The error of a call refused for its size alone: BudgetExhausted whose
// cause names the size, "{what} too large: {bytes} bytes, over the
// {bound}-byte bound of one call" (what is "prompt" or "verifier request").
// The request budget itself is untouched; only this one call cannot be made,
// so the text names the size that caused the refusal.
SolveError call_too_large(std::string_view what, std::uint64_t bytes, std::uint64_t bound);

// The charge of one model call with a prompt of `prompt_bytes` bytes and an
// output allowance of `max_output_tokens`: {tokens = prompt bytes + output
// allowance + 256, one model call, no tool or verifier call, no wall time}.
// BudgetExhausted (call_too_large, "prompt") when the prompt is longer than
// kMaxModelCallPromptBytes.
std::expected<reasoning::SearchBudgetUsage, SolveError> model_call_charge(std::size_t prompt_bytes,
                                                                          std::uint32_t max_output_tokens);

}  // namespace pellrun::orchestrator
