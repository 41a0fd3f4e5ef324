#include "orchestrator/verification/deterministic_public_layer.h"

#include <string>

#include "orchestrator/verification/generic_public_checks.h"
#include "orchestrator/verification/known_problem_catalogue.h"
#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {

std::optional<LayerDecision> deterministic_public_layer(const VerificationRequest& request) {
  // One set of text forms serves the generic checks and the catalogue.
  const PublicProblem problem(request.problem);
  if (std::optional<LayerDecision> decision = generic_public_checks(problem, request.candidate)) return decision;
  const std::optional<PublicFixture> row = match_known_problem(problem, request.candidate);
  if (!row) return std::nullopt;
  LayerDecision decision;
  decision.layer = VerifierLayer::DeterministicPublic;
  decision.status = VerificationStatus::Pass;
  decision.authoritative = true;
  decision.summary = std::string(row->message);
  return decision;
}

}  // namespace pellrun::orchestrator
