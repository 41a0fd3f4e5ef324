/*
 * Checks two conversions with direct calls: a unit count becomes a budget class, and a route
 * evaluation plus a unit count becomes one flat route record. The two agree with each other, so 2
 * units passed next to the evaluation come back as Medium.
 */
#include "orchestrator/strategy/typed_route.h"

#include <gtest/gtest.h>

namespace pellrun::orchestrator {
namespace {

// Zero shares the class of one unit, and 3 is where Large begins, so 9 and 255 stay there up to
// the end of the byte range.
TEST(TypedRouteTest, BudgetClassOfUnits) {
  EXPECT_EQ(budget_class_for_units(0), BudgetClass::Small);
  EXPECT_EQ(budget_class_for_units(1), BudgetClass::Small);
  EXPECT_EQ(budget_class_for_units(2), BudgetClass::Medium);
  EXPECT_EQ(budget_class_for_units(3), BudgetClass::Large);
  EXPECT_EQ(budget_class_for_units(9), BudgetClass::Large);
  EXPECT_EQ(budget_class_for_units(255), BudgetClass::Large);
}

TEST(TypedRouteTest, CopiesTheEvaluation) {
  reasoning::DomainRouteEvaluation e;
  e.tool_route.kind = ToolRoute::Kind::Partial;
  e.tool_route.family = "sympy";
  e.safety_fallback = reasoning::SafetyFallback{SafetyFallbackReason::VerificationUnavailable, RiskBand::Low};
  e.low_confidence_fallback = true;
  e.difficulty = Difficulty::CompetitionHard;
  e.risk = RiskBand::High;
  e.residual_risk = RiskBand::Medium;
  e.tool_need = ToolNeed::Harmful;
  e.verifier_availability = Availability::Partial;
  e.signature = MathSignature::SolvePde;
  e.subdomain = MathSubdomain::Pde;
  const TypedRoute r = typed_route_of(e, 2);
  EXPECT_EQ(r.tool_route, e.tool_route);
  EXPECT_EQ(r.safety_fallback_reason, SafetyFallbackReason::VerificationUnavailable);
  EXPECT_TRUE(r.low_confidence_fallback);
  EXPECT_EQ(r.difficulty, Difficulty::CompetitionHard);
  EXPECT_EQ(r.risk, RiskBand::High);
  EXPECT_EQ(r.available_budget_class, BudgetClass::Medium);
  EXPECT_EQ(r.tool_need, ToolNeed::Harmful);
  EXPECT_EQ(r.verifier_availability, Availability::Partial);
  EXPECT_EQ(r.signature, MathSignature::SolvePde);
  EXPECT_EQ(r.subdomain, MathSubdomain::Pde);
  // With the fallback gone, the optional reason in the route must be empty and not hold some
  // default reason.
  e.safety_fallback.reset();
  EXPECT_FALSE(typed_route_of(e, 1).safety_fallback_reason);
}

}  // namespace
}  // namespace pellrun::orchestrator
