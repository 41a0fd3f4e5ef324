#include "orchestrator/verification/generic_decision.h"

#include <string>

namespace pellrun::orchestrator {

LayerDecision make_generic_decision(std::string_view check_id, std::string_view accepted_message,
                                    std::string_view rejected_message, bool accepted) {
  LayerDecision decision;
  decision.layer = VerifierLayer::DeterministicPublic;
  decision.status = accepted ? VerificationStatus::Pass : VerificationStatus::Fail;
  decision.authoritative = true;
  decision.evidence = std::string(check_id);
  decision.summary = std::string(accepted ? accepted_message : rejected_message);
  return decision;
}

std::optional<LayerDecision> make_generic_decision(std::string_view check_id, std::string_view accepted_message,
                                                   std::string_view rejected_message, Verdict verdict) {
  if (verdict == Verdict::Undecided) return std::nullopt;
  return make_generic_decision(check_id, accepted_message, rejected_message, verdict == Verdict::Match);
}

}  // namespace pellrun::orchestrator
