/*
 * Turns a domain-route evaluation and a numeric node budget into one plain, comparable value,
 * copying the evaluation's fields and folding the budget into three classes.
 */
#include "orchestrator/strategy/typed_route.h"

namespace pellrun::orchestrator {

BudgetClass budget_class_for_units(std::uint8_t units) noexcept {
  if (units >= 3) return BudgetClass::Large;
  if (units == 2) return BudgetClass::Medium;
  return BudgetClass::Small;
}

TypedRoute typed_route_of(const reasoning::DomainRouteEvaluation& evaluation, std::uint8_t node_budget_units) {
  TypedRoute route;
  route.tool_route = evaluation.tool_route;
  // An evaluation without a safety fallback leaves the optional empty; with one, only its reason
  // is carried over.
  if (evaluation.safety_fallback) route.safety_fallback_reason = evaluation.safety_fallback->reason;
  route.low_confidence_fallback = evaluation.low_confidence_fallback;
  route.difficulty = evaluation.difficulty;
  route.risk = evaluation.risk;
  route.available_budget_class = budget_class_for_units(node_budget_units);
  route.tool_need = evaluation.tool_need;
  route.verifier_availability = evaluation.verifier_availability;
  route.signature = evaluation.signature;
  route.subdomain = evaluation.subdomain;
  return route;
}

}  // namespace pellrun::orchestrator
