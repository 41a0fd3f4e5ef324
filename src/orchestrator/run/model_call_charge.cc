/*
 * Prices a model call from its sizes alone and words the refusal of an oversized one.
 */
#include "orchestrator/run/model_call_charge.h"

#include <fmt/format.h>

namespace pellrun::orchestrator {

SolveError call_too_large(std::string_view what, std::uint64_t bytes, std::uint64_t bound) {
  return SolveError::budget_exhausted(fmt::format("{} too large: {} bytes, over the {}-byte bound of one call", what,
                                                  bytes, bound));
}

// A prompt of 1000 bytes with an allowance of 2048 is charged 1000 + 2048 + 256 = 3304 tokens.
std::expected<reasoning::SearchBudgetUsage, SolveError> model_call_charge(std::size_t prompt_bytes,
                                                                          std::uint32_t max_output_tokens) {
  // Tested before the sum, whose bound relies on it; a prompt of exactly 16384 bytes still passes.
  if (prompt_bytes > kMaxModelCallPromptBytes) {
    return std::unexpected(call_too_large("prompt", prompt_bytes, kMaxModelCallPromptBytes));
  }
  // Bounded by 16384 + 2^32 - 1 + 256: no overflow in 64 bits.
  return reasoning::SearchBudgetUsage{
      .tokens = static_cast<std::uint64_t>(prompt_bytes) + max_output_tokens + kModelCallOverheadTokens,
      .wall_time_ms = 0,
      .model_calls = 1,
      .tool_calls = 0,
      .verifier_calls = 0,
  };
}

}  // namespace pellrun::orchestrator
