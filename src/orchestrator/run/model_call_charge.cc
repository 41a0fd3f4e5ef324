#include "orchestrator/run/model_call_charge.h"

namespace pellrun::orchestrator {

std::expected<reasoning::SearchBudgetUsage, SolveError> model_call_charge(std::size_t prompt_bytes,
                                                                          std::uint32_t max_output_tokens) {
  if (prompt_bytes > kMaxModelCallPromptBytes) return std::unexpected(SolveError::budget_exhausted());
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
