/*
 * Decides a candidate in two stages, and the first stage that reaches a decision ends the work. A
 * generic check may pass or fail the candidate, while the catalogue can only pass it. With no
 * matching row the result is none, not a failure.
 */
#include "orchestrator/verification/deterministic_public_layer.h"

#include <string>

#include "orchestrator/verification/generic_public_checks.h"
#include "orchestrator/verification/known_problem_catalogue.h"
#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {

std::optional<LayerDecision> deterministic_public_layer(const PublicProblem& problem,
                                                        const core::ValidatedJson& candidate) {
  // One set of text forms serves the generic checks and the catalogue.
  if (std::optional<LayerDecision> decision = generic_public_checks(problem, candidate)) return decision;
  const std::optional<PublicFixture> row = match_known_problem(problem, candidate);
  if (!row) return std::nullopt;
  LayerDecision decision;
  decision.layer = VerifierLayer::DeterministicPublic;
  decision.status = VerificationStatus::Pass;
  decision.authoritative = true;
  // Copies the row's message, so the decision owns its text.
  decision.summary = std::string(row->message);
  return decision;
}

std::optional<LayerDecision> deterministic_public_layer(const VerificationRequest& request) {
  // This local problem lives until the other overload returns.
  const PublicProblem problem(request.problem);
  return deterministic_public_layer(problem, request.candidate);
}

}  // namespace pellrun::orchestrator
