// The generic public checks: ten checks, each recognising a common kind of
// public problem by fixed phrases and judging the candidate against the
// answer the problem's own numbers and formulas give. The first check that
// applies decides; none applying leaves the deterministic public layer to the
// known-problem catalogue.
//
// Pure: reads only the problem text and the candidate, needs no model, tool or
// network, reports no error. Safe on any thread.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "orchestrator/run/verifier_port.h"
#include "orchestrator/verification/generic_decision.h"

namespace pellrun::orchestrator {

struct GenericCheckEntry {
  std::string_view id;  // the check id, also the decision's evidence name
  GenericCheck check;
};

// The checks in the order they are tried: public arithmetic, rotation rate,
// trigonometric double angle, cosine-sum roots, compound upper bound,
// symbolic two-point slope, percent-higher base value, linear table
// equation, linear system solution, public structural formula.
std::span<const GenericCheckEntry> generic_check_table() noexcept;

// The decision of the first check of the table that applies, or none.
std::optional<LayerDecision> generic_public_checks(const PublicProblem& problem, const core::ValidatedJson& candidate);
// The same for a verification request (its problem and candidate).
std::optional<LayerDecision> generic_public_checks(const VerificationRequest& request);

}  // namespace pellrun::orchestrator
