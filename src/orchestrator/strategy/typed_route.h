// The typed route: the domain router's decision in the typed form that
// portfolio routing reads (tool route with its capability, safety and
// low-confidence fallbacks, difficulty, risk, the budget class available to
// the portfolio, tool need, verifier availability, signature, subdomain).
// It travels beside the public RouterDecision, whose members are texts; the
// routing stage fills it from the same evaluation. Plain value.
#pragma once

#include <cstdint>
#include <optional>

#include "contracts/routing_decisions.h"
#include "reasoning/analysis/domain_router.h"

namespace pellrun::orchestrator {

using contracts::Availability;
using contracts::BudgetClass;
using contracts::Difficulty;
using contracts::MathSignature;
using contracts::MathSubdomain;
using contracts::RiskBand;
using reasoning::SafetyFallbackReason;
using reasoning::ToolNeed;
using reasoning::ToolRoute;

struct TypedRoute {
  ToolRoute tool_route;  // `family` is the route's capability when preferred or partial
  std::optional<SafetyFallbackReason> safety_fallback_reason;
  bool low_confidence_fallback = false;
  Difficulty difficulty = Difficulty::Routine;
  RiskBand risk = RiskBand::Low;
  BudgetClass available_budget_class = BudgetClass::Small;
  ToolNeed tool_need = ToolNeed::Optional;
  Availability verifier_availability = Availability::Unavailable;
  MathSignature signature = MathSignature::GeneralMathQuestion;
  MathSubdomain subdomain = MathSubdomain::General;

  friend bool operator==(const TypedRoute&, const TypedRoute&) = default;
};

// The budget class of a count of node budget units: 1 is small, 2 medium,
// 3 or more large (0, which the router never produces, counts as small).
BudgetClass budget_class_for_units(std::uint8_t units) noexcept;

// The typed route of a domain-route evaluation, with the budget class of
// `node_budget_units` (the router's numeric budget class).
TypedRoute typed_route_of(const reasoning::DomainRouteEvaluation& evaluation, std::uint8_t node_budget_units);

}  // namespace pellrun::orchestrator
