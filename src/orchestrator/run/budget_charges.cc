/*
 * Prices tool and verifier calls for the budget ledger. A tool call has a fixed charge, while a
 * verifier call is sized from its request and refused when too large.
 */
#include "orchestrator/run/budget_charges.h"

#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

SearchBudgetUsage tool_call_charge() noexcept {
  return SearchBudgetUsage{.tokens = 0, .wall_time_ms = 0, .model_calls = 0, .tool_calls = 1, .verifier_calls = 0};
}

std::expected<SearchBudgetUsage, SolveError> verification_call_charge(const VerificationRequest& request) {
  // Each byte counts as one token. Fields of 20, 300, 80 and 600 bytes plus two 40-byte references
  // give 1080, and the overhead of 1280 makes the charge 2360 tokens.
  std::uint64_t estimate = request.obligation_id.size();
  estimate = saturating_add<std::uint64_t>(estimate, request.problem.size());
  estimate = saturating_add<std::uint64_t>(estimate, request.math_signature.size());
  estimate = saturating_add<std::uint64_t>(estimate, request.candidate.length());
  for (const std::string& ref : request.evidence_refs) estimate = saturating_add<std::uint64_t>(estimate, ref.size());
  // The limit applies to the request alone, before the overhead is added.
  if (estimate > kMaxVerifierRequestBytes) {
    return std::unexpected(call_too_large("verifier request", estimate, kMaxVerifierRequestBytes));
  }
  return SearchBudgetUsage{
      .tokens = saturating_add(estimate, kVerifierCallOverheadTokens),
      .wall_time_ms = 0,
      .model_calls = 1,
      .tool_calls = 0,
      .verifier_calls = 1,
  };
}

}  // namespace pellrun::orchestrator
