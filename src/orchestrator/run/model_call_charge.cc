#include "orchestrator/run/model_call_charge.h"

#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

std::expected<reasoning::SearchBudgetUsage, SolveError> model_call_charge(std::size_t prompt_bytes,
                                                                          std::uint64_t max_output_tokens) {
  if (prompt_bytes > kMaxChargedPromptBytes) return std::unexpected(SolveError::budget_exhausted());
  const std::uint64_t tokens = saturating_add<std::uint64_t>(
      saturating_add<std::uint64_t>(static_cast<std::uint64_t>(prompt_bytes), max_output_tokens),
      kModelCallTokenMargin);
  return reasoning::SearchBudgetUsage{.tokens = tokens, .wall_time_ms = 0, .model_calls = 1, .tool_calls = 0,
                                      .verifier_calls = 0};
}

}  // namespace pellrun::orchestrator
