// The deterministic public layer of the layered verifier: the generic public
// checks first, then the known-problem catalogue. Runs on every layered
// verification; no environment setting switches it.
//
// Pure: the request is only read and the result is owned by the caller. Safe
// on any thread.
#pragma once

#include <optional>

#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/layer_decision.h"
#include "orchestrator/verification/public_problem.h"

namespace pellrun::orchestrator {

// The generic checks' decision (pass or fail) when one applies; otherwise,
// when a catalogue row accepts the candidate, {deterministic_public, pass,
// authoritative, no evidence name, the row's message, no references};
// otherwise none, and the language-model layer decides.
std::optional<LayerDecision> deterministic_public_layer(const PublicProblem& problem,
                                                        const core::ValidatedJson& candidate);
// The same for a verification request, whose problem it reads afresh.
std::optional<LayerDecision> deterministic_public_layer(const VerificationRequest& request);

}  // namespace pellrun::orchestrator
