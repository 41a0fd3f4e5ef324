/*
 * Routes hand-built requests and checks the tool route, verifier availability, fallback reason,
 * strategy and risk that come out. Each routing test starts from one workable algebra request and
 * changes a few fields, so a new outcome can be traced to them. The routing result carries a
 * serializable decision with text labels and an evaluation with the typed values behind it, and
 * the tests read both. The last tests cover the mapping from tool names to families and the hash
 * that pins the route table.
 */
#include "reasoning/analysis/domain_router.h"

#include <gtest/gtest.h>

#include "json/writer.h"
#include "reasoning/blueprint/graph_records.h"

namespace pellrun::reasoning {
namespace {

using A = Availability;
using K = VerifierKind;

// The common starting point: an exact algebra tool, a baseline verifier and a non-zero budget. It
// returns a fresh object, so tests reassign from it to undo earlier changes.
RouteRequest algebra_request() {
  RouteRequest r;
  r.capabilities = {{"symbolic_algebra", A::Exact}};
  r.verifiers = {{A::Exact, K::Baseline}};
  r.budget = {4096, 4, 4096, 8};
  r.domain = MathDomain::Algebra;
  r.difficulty = Difficulty::MultiStep;
  return r;
}

// A baseline verifier that is itself Exact still counts as Partial for this route, because it
// stands in for the preferred symbolic one. That alone does not trigger a safety fallback, so the
// normal strategy is kept.
TEST(DomainRouterTest, AlgebraWithABaselineVerifier) {
  const RoutedDecision d = route_validated_signature(algebra_request());
  EXPECT_EQ(d.decision.tool_route, "preferred:symbolic_algebra");
  EXPECT_EQ(d.evaluation.verifier_availability, A::Partial);
  EXPECT_EQ(d.evaluation.verifier_fallback_kind, K::Baseline);
  EXPECT_FALSE(d.evaluation.safety_fallback.has_value());
  EXPECT_EQ(d.decision.strategy, "symbolic_algebra");
  EXPECT_EQ(d.decision.risk, "medium");
  EXPECT_EQ(d.evaluation.residual_risk, RiskBand::Medium);
  // Members are written in alphabetical order and an absent fallback reason appears as null
  // instead of being left out. The hash is spliced in from the function, so this comparison does
  // not depend on its value.
  EXPECT_EQ(json::to_compact_string(json::to_value(d.decision)),
            R"({"classifier":"validated_solution_blueprint_math_signature_v1","difficulty":"multi_step",)"
            R"("low_confidence_fallback":false,"policy_hash":")" +
                route_policy_hash() +
                R"(","policy_id":"route-domain-policy-v1","policy_version":"1","risk":"medium",)"
                R"("router_id":"competition_math_router","router_version":"3","safety_fallback_reason":null,)"
                R"("signature":"GeneralMathQuestion","strategy":"symbolic_algebra","subdomain":"Algebra",)"
                R"("tool_need":"optional","tool_route":"preferred:symbolic_algebra",)"
                R"("verifier_availability":"partial","verifier_preference":"symbolic_first"})");
}

TEST(DomainRouterTest, BudgetsTurnRoutesOff) {
  RouteRequest r = algebra_request();
  // With no tool calls left, even an Exact capability is treated as unavailable and the route
  // names the strategy that replaces it.
  r.budget.tool_calls = 0;
  EXPECT_EQ(route_validated_signature(r).decision.tool_route, "unavailable_fallback:direct-algebra");
  r = algebra_request();
  // No verifier calls has the same effect on the listed verifier. The missing verification then
  // sets the fallback reason and replaces the strategy with the low-cost plan.
  r.budget.verifier_calls = 0;
  r.difficulty = Difficulty::CompetitionHard;
  const RoutedDecision d = route_validated_signature(r);
  EXPECT_EQ(d.decision.verifier_availability, "unavailable");
  EXPECT_EQ(d.decision.risk, "high");
  EXPECT_EQ(d.decision.safety_fallback_reason, "verification_unavailable");
  EXPECT_EQ(d.decision.strategy, "safe-low-cost-plan");
}

// The general route falls back even with a verifier and budget at hand, and it ignores the algebra
// tool.
TEST(DomainRouterTest, GeneralRoute) {
  RouteRequest r = algebra_request();
  r.domain = MathDomain::General;
  RoutedDecision d = route_validated_signature(r);
  EXPECT_EQ(d.decision.tool_route, "no_tool:direct-proof");
  EXPECT_EQ(d.evaluation.tool_route.reason, "tool use is harmful for this proof route");
  EXPECT_EQ(d.decision.safety_fallback_reason, "high_risk_general_route");
  EXPECT_EQ(d.decision.strategy, "general-safe-plan");
  EXPECT_TRUE(d.decision.low_confidence_fallback);
  EXPECT_EQ(d.evaluation.residual_risk, RiskBand::Medium);
  r.budget.budget_class = 1;
  EXPECT_EQ(route_validated_signature(r).evaluation.residual_risk, RiskBand::Low);
  // With both reasons present, missing verification takes precedence over the general-route
  // reason.
  r.verifiers.clear();
  EXPECT_EQ(route_validated_signature(r).decision.safety_fallback_reason, "verification_unavailable");
}

TEST(DomainRouterTest, RealAnalysisAndOde) {
  RouteRequest r = algebra_request();
  r.domain = MathDomain::RealAnalysis;
  r.risk = RiskBand::High;
  // High risk together with budget class 2 gives the budget reason, although the verifier is still
  // partly available.
  r.budget.budget_class = 2;
  RoutedDecision d = route_validated_signature(r);
  EXPECT_EQ(d.decision.verifier_availability, "partial");
  EXPECT_EQ(d.decision.safety_fallback_reason, "budget_insufficient");
  EXPECT_EQ(d.decision.strategy, "safe-low-cost-proof");
  EXPECT_EQ(d.evaluation.tool_route.reason, "tool use is harmful for this proof route");

  r = algebra_request();
  r.domain = MathDomain::Ode;
  // A Partial capability is used and named in the route, yet it still counts as a missing
  // requirement for this domain.
  r.capabilities = {{"numerical_ode", A::Partial}};
  r.verifiers = {{A::Exact, K::Numeric}};
  d = route_validated_signature(r);
  EXPECT_EQ(d.decision.tool_route, "partial:numerical_ode");
  EXPECT_EQ(d.decision.safety_fallback_reason, "required_capability_unavailable");
  EXPECT_EQ(d.decision.subdomain, "ODE");
  // The same capability listed twice resolves to Exact, so the earlier Partial entry does not
  // decide the route.
  r.capabilities = {{"numerical_ode", A::Partial}, {"numerical_ode", A::Exact}};
  EXPECT_EQ(route_validated_signature(r).decision.tool_route, "preferred:numerical_ode");
}

// Combinatorics needs a combination of verifiers: exact proof and exact numeric together give
// Exact with no fallback. When proof is only Partial, the exact symbolic verifier is recorded as
// the fallback. Numeric alone leaves the route Partial but is not reported as a fallback kind.
TEST(DomainRouterTest, HybridVerifierAvailability) {
  RouteRequest r = algebra_request();
  r.domain = MathDomain::Combinatorics;
  r.capabilities = {};
  r.verifiers = {{A::Exact, K::Proof}, {A::Exact, K::Numeric}};
  RoutedDecision d = route_validated_signature(r);
  EXPECT_EQ(d.evaluation.verifier_availability, A::Exact);
  EXPECT_FALSE(d.evaluation.verifier_fallback_kind.has_value());
  r.verifiers = {{A::Exact, K::Symbolic}, {A::Partial, K::Proof}};
  d = route_validated_signature(r);
  EXPECT_EQ(d.evaluation.verifier_availability, A::Partial);
  EXPECT_EQ(d.evaluation.verifier_fallback_kind, K::Symbolic);
  r.verifiers = {{A::Exact, K::Numeric}};
  d = route_validated_signature(r);
  EXPECT_EQ(d.evaluation.verifier_availability, A::Partial);
  EXPECT_FALSE(d.evaluation.verifier_fallback_kind.has_value());
}

// One tool name can serve several families, and a repeated name adds none twice. Names are matched
// with case, so an upper-case spelling yields nothing.
TEST(DomainRouterTest, CapabilityFamilies) {
  EXPECT_EQ(available_capability_families(std::vector<std::string>{"sympy_simplify"}),
            (std::vector<std::string>{"symbolic_algebra", "combinatorics", "complex_analysis"}));
  EXPECT_EQ(available_capability_families(std::vector<std::string>{"scipy_optimize", "scipy_optimize"}),
            (std::vector<std::string>{"optimization_solver", "numerical_analysis"}));
  EXPECT_TRUE(available_capability_families(std::vector<std::string>{"SCIPY_OPTIMIZE"}).empty());
  EXPECT_TRUE(available_capability_families({}).empty());
}

TEST(DomainRouterTest, PolicyRowsAndHash) {
  std::vector<json::Value> rows;
  append_policy_rows(domain_route_table(), rows);
  ASSERT_EQ(rows.size(), 19u);
  EXPECT_EQ(json::to_compact_string(rows[6]),
            R"({"capability":null,"no_tool_strategy":"epsilon-proof","signature":"GeneralMathQuestion",)"
            R"("strategy":"analysis_proof","subdomain":"RealAnalysis","tool_need":"harmful","verifier":"proof_first"})");
  // Builds the hashed text again from the table rows. The rows are moved into the array here, so
  // checks that read them have to come earlier.
  const std::string text = json::to_compact_string(json::Value(json::Object{
      {"policy_id", json::Value("route-domain-policy-v1")},
      {"policy_version", json::Value("1")},
      {"rows", policy_rows_array(std::move(rows))},
  }));
  // The result needs 25 bytes: 8 for the prefix, 16 zero-padded hex digits and the terminator. The
  // cast makes the argument match the llx format.
  char expected[32];
  std::snprintf(expected, sizeof expected, "fnv1a64:%016llx", static_cast<unsigned long long>(fnv1a64(text)));
  EXPECT_EQ(route_policy_hash(), expected);
  // The route table's hash as an independent implementation computes it from
  // the published table: any change to a row, a label or the member names
  // changes it.
  EXPECT_EQ(route_policy_hash(), "fnv1a64:81440a11fa872fb7");
}

}  // namespace
}  // namespace pellrun::reasoning
