/*
 * Turns a math domain plus the run's capabilities, verifiers, difficulty, risk and budget into a
 * route and a text record of it. route_validated_signature settles the risk band,
 * evaluate_domain_route picks a table row and decides tool use, then verification, then whether a
 * safe plan replaces the row's strategy, and build_router_decision renders the result as strings.
 * The safety step reads the tool and verifier results, so it has to come last. Both tables are
 * built once and shared by reference; the route table also feeds the policy hash in each decision,
 * so editing a row changes that hash.
 */
#include "reasoning/analysis/domain_router.h"

#include "json/made_once.h"
#include "json/writer.h"
#include "reasoning/blueprint/graph_records.h"

namespace pellrun::reasoning {
namespace {

using D = MathDomain;
using S = MathSignature;
using V = VerifierPreference;
using T = ToolNeed;

constexpr std::string_view kHarmfulReason = "tool use is harmful for this proof route";
constexpr std::string_view kNoDependencyReason = "this route has no executable capability dependency";
constexpr std::string_view kUnavailableReason = "preferred capability is unavailable in this run";

// The numeric order of the Availability enumerators is the ranking itself, so reordering them
// would change which capability or verifier wins.
int rank(Availability a) noexcept { return static_cast<int>(a); }  // lower is better
Availability best(Availability a, Availability b) noexcept { return rank(a) <= rank(b) ? a : b; }
// The number compared with budget_class in the safety step, which makes the enumerator order of
// RiskBand part of the budget rule.
int risk_level(RiskBand r) noexcept { return static_cast<int>(r); }

// Scans the whole list and keeps the best availability among entries of one kind, so duplicates
// are harmless. The result is Unavailable both for a kind that is missing and for one listed as
// Unavailable; `declared` tells the two apart and is reset on each call.
Availability best_of_kind(std::span<const std::pair<Availability, VerifierKind>> verifiers, VerifierKind kind,
                          bool& declared) {
  Availability out = Availability::Unavailable;
  declared = false;
  for (const auto& [a, k] : verifiers) {
    if (k != kind) continue;
    declared = true;
    out = best(out, a);
  }
  return out;
}

}  // namespace

// The labels of ToolNeed, VerifierPreference and MathSignature are written into the policy rows,
// so changing a spelling also changes the policy hash. An out-of-range value gives an empty
// string.
std::string_view label(ToolNeed v) noexcept {
  switch (v) {
    case T::Required: return "required";
    case T::Optional: return "optional";
    case T::Harmful: return "harmful";
  }
  return "";
}

std::string_view label(VerifierPreference v) noexcept {
  switch (v) {
    case V::SymbolicFirst: return "symbolic_first";
    case V::ProofFirst: return "proof_first";
    case V::NumericFirst: return "numeric_first";
    case V::Hybrid: return "hybrid";
  }
  return "";
}

std::string_view label(SafetyFallbackReason v) noexcept {
  switch (v) {
    case SafetyFallbackReason::HighRiskGeneralRoute: return "high_risk_general_route";
    case SafetyFallbackReason::RequiredCapabilityUnavailable: return "required_capability_unavailable";
    case SafetyFallbackReason::VerificationUnavailable: return "verification_unavailable";
    case SafetyFallbackReason::BudgetInsufficient: return "budget_insufficient";
  }
  return "";
}

// These four take their text from the JSON spelling, so a label in a decision matches the
// enumeration's JSON form.
std::string_view label(Availability v) noexcept { return json::spelling(v); }
std::string_view label(MathSignature v) noexcept { return json::spelling(v); }
std::string_view label(Difficulty v) noexcept { return json::spelling(v); }
std::string_view label(RiskBand v) noexcept { return json::spelling(v); }

// Only the member that belongs to the kind is read, and `reason` is left out of the text. For the
// Ode row, an exact family gives "preferred:numerical_ode", while a run with no tool calls gives
// "unavailable_fallback:analytic-ode".
std::string ToolRoute::text() const {
  switch (kind) {
    case Kind::Preferred: return "preferred:" + family;
    case Kind::Partial: return "partial:" + family;
    case Kind::NoTool: return "no_tool:" + no_tool_strategy;
    case Kind::UnavailableFallback: return "unavailable_fallback:" + no_tool_strategy;
  }
  return {};
}

// evaluate_domain_route uses the MathDomain value as an index here, so rows must stand in
// enumerator order, and General must stay last because an out-of-range domain falls back to the
// last row. A capability has to match a name in the family table exactly; nullopt means the route
// uses no tool. Row order and content both enter the policy hash.
const std::vector<DomainRoute>& domain_route_table() {
  return json::made_once([] {
    return std::vector<DomainRoute>{
        {D::Algebra, "symbolic_algebra", "symbolic_algebra", "direct-algebra", S::GeneralMathQuestion, V::SymbolicFirst, T::Optional},
        {D::NumberTheory, "finite_algebra", "proof", "direct-proof", S::GeneralMathQuestion, V::ProofFirst, T::Optional},
        {D::Combinatorics, "combinatorics", "counting", "counting-proof", S::CombinatoricsQuestion, V::Hybrid, T::Optional},
        {D::Geometry, "symbolic_algebra", "geometry", "synthetic-geometry", S::GeneralMathQuestion, V::Hybrid, T::Optional},
        {D::DifferentialGeometry, "differential_geometry", "geometric_invariants", "invariant-derivation", S::TopologyQuestion, V::SymbolicFirst, T::Optional},
        {D::Topology, "topology", "invariant_proof", "definition-proof", S::TopologyQuestion, V::ProofFirst, T::Optional},
        {D::RealAnalysis, std::nullopt, "analysis_proof", "epsilon-proof", S::GeneralMathQuestion, V::ProofFirst, T::Harmful},
        {D::ComplexAnalysis, "complex_analysis", "residue_calculus", "residue-proof", S::ComplexAnalysis, V::Hybrid, T::Optional},
        {D::FunctionalAnalysis, std::nullopt, "operator_proof", "operator-proof", S::GeneralMathQuestion, V::ProofFirst, T::Harmful},
        {D::Ode, "numerical_ode", "numerical_ode", "analytic-ode", S::NumericalQuestion, V::NumericFirst, T::Required},
        {D::Pde, "pde_solver", "pde_solver", "analytic-pde", S::SolvePde, V::Hybrid, T::Optional},
        {D::LinearAlgebra, "linear_algebra", "linear_algebra", "characteristic-polynomial", S::GeneralMathQuestion, V::SymbolicFirst, T::Required},
        {D::AbstractAlgebra, "finite_algebra", "algebraic_proof", "algebraic-proof", S::GeneralMathQuestion, V::ProofFirst, T::Optional},
        {D::Probability, "probability_statistics", "probabilistic_reasoning", "probability-recurrence", S::GeneralMathQuestion, V::Hybrid, T::Optional},
        {D::Statistics, "probability_statistics", "statistical_inference", "likelihood-derivation", S::GeneralMathQuestion, V::SymbolicFirst, T::Optional},
        {D::Optimization, "optimization_solver", "constrained_optimization", "kkt-proof", S::OptimizationQuestion, V::ProofFirst, T::Optional},
        {D::NumericalAnalysis, "numerical_analysis", "error_analysis", "error-proof", S::NumericalQuestion, V::ProofFirst, T::Optional},
        {D::Calculus, "symbolic_algebra", "calculus", "direct-calculus", S::GeneralMathQuestion, V::SymbolicFirst, T::Optional},
        {D::General, std::nullopt, "general_reasoning", "direct-proof", S::GeneralMathQuestion, V::ProofFirst, T::Harmful},
    };
  });
}

// A tool may belong to several families, so a snapshot holding only "sympy_simplify" serves
// symbolic_algebra, combinatorics and complex_analysis. Tool membership is not part of the policy
// hash, which covers the route rows only.
const std::vector<CapabilityFamily>& capability_family_table() {
  return json::made_once([] {
    return std::vector<CapabilityFamily>{
        {"symbolic_algebra", {"sympy_simplify", "sympy_solve", "sagemath_simplify", "symbolic_simplify"}},
        {"combinatorics", {"combinatorics_graph", "sympy_simplify"}},
        {"numerical_ode",
         {"numerical_ode", "sympy_ode_solution_check", "sympy_differential_residuals", "sympy_sturm_liouville_check"}},
        {"pde_solver",
         {"pde_solver", "sympy_differential_residuals", "sympy_sturm_liouville_check", "pde_symbolic_residual"}},
        {"complex_analysis", {"sympy_simplify", "sympy_residue", "sympy_residue_sum", "sympy_series_coefficient"}},
        {"topology", {"topology_simplicial_homology", "lean4_check", "lean4_search"}},
        {"differential_geometry",
         {"maxima_christoffel", "maxima_riemann", "maxima_ricci", "maxima_scalar_curvature", "maxima_lie_derivative"}},
        {"probability_statistics", {"scipy_stats"}},
        {"linear_algebra", {"sympy_linear_system_classify", "sympy_matrix_eigen", "sagemath_matrix_det"}},
        {"finite_algebra",
         {"gap_group_order", "gap_is_abelian", "gap_center", "sagemath_number_theory", "divisor_mobius_transform",
          "integer_divisor_structure", "polynomial_irreducible_mod_p"}},
        {"optimization_solver", {"scipy_optimize"}},
        {"numerical_analysis",
         {"scipy_optimize", "sympy_series", "sympy_summation", "sympy_differential_residuals",
          "sympy_ode_solution_check", "sympy_sturm_liouville_check"}},
    };
  });
}

// One exactly matching tool name is enough to serve a family. Both inner loops stop at the first
// match, so a family is added once however many of its tools are present, and an empty snapshot
// serves none.
std::vector<std::string> served_capability_families(std::span<const CapabilityFamily> families,
                                                    std::span<const std::string> snapshot) {
  std::vector<std::string> out;
  for (const auto& family : families) {
    bool served = false;
    for (auto tool : family.tools) {
      for (const auto& name : snapshot) {
        if (name == tool) {
          served = true;
          break;
        }
      }
      if (served) break;
    }
    if (served) out.emplace_back(family.name);
  }
  return out;
}

std::vector<std::string> available_capability_families(std::span<const std::string> snapshot) {
  return served_capability_families(capability_family_table(), snapshot);
}

// Rows are added after whatever `rows` already holds. A missing capability is written as an
// explicit null rather than dropped, so each row has the same members.
void append_policy_rows(std::span<const DomainRoute> routes, std::vector<json::Value>& rows) {
  for (const auto& r : routes) {
    json::Object row;
    row.insert_or_assign("subdomain", json::Value(math_domain_variant_name(r.subdomain)));
    row.insert_or_assign("capability", r.capability ? json::Value(*r.capability) : json::Value());
    row.insert_or_assign("strategy", json::Value(r.strategy));
    row.insert_or_assign("no_tool_strategy", json::Value(r.no_tool_strategy));
    row.insert_or_assign("signature", json::Value(label(r.signature)));
    row.insert_or_assign("verifier", json::Value(label(r.verifier)));
    row.insert_or_assign("tool_need", json::Value(label(r.tool_need)));
    rows.emplace_back(std::move(row));
  }
}

json::Value policy_rows_array(std::vector<json::Value> rows) { return json::Value(json::Array(std::move(rows))); }

// Hashes the canonical JSON text of the id, version and rows. The document is rebuilt on each
// call, so the result follows the table as it stands.
std::string route_policy_hash() {
  std::vector<json::Value> rows;
  append_policy_rows(domain_route_table(), rows);
  json::Object policy;
  policy.insert_or_assign("policy_id", json::Value(kRoutePolicyId));
  policy.insert_or_assign("policy_version", json::Value(kRoutePolicyVersion));
  policy.insert_or_assign("rows", policy_rows_array(std::move(rows)));
  const std::uint64_t h = fnv1a64(canonical_json_text(json::Value(std::move(policy))));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "fnv1a64:";
  // Takes four bits at a time from the top, shift 60 down to 0, which gives 16 digits with leading
  // zeros kept: a hash of 0x1f ends in "1f" after fourteen zeros.
  for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xf];
  return out;
}

DomainRouteEvaluation evaluate_domain_route(MathDomain domain,
                                            std::span<const std::pair<std::string, Availability>> capabilities,
                                            std::span<const std::pair<Availability, VerifierKind>> verifiers,
                                            Difficulty difficulty, RiskBand risk, const RouteBudget& budget) {
  const auto& table = domain_route_table();
  const auto index = static_cast<std::size_t>(domain);
  // An out-of-range domain takes the last row, and since the subdomain is copied from the row, the
  // result then reports General rather than the value passed in.
  const DomainRoute& row = index < table.size() ? table[index] : table.back();

  DomainRouteEvaluation e;
  e.subdomain = row.subdomain;
  e.signature = row.signature;
  e.tool_need = row.tool_need;
  e.verifier_preference = row.verifier;
  e.difficulty = difficulty;
  e.risk = risk;
  e.low_confidence_fallback = row.subdomain == MathDomain::General;

  // Tool route.
  if (!row.capability) {
    // Neither the budget nor the capability list matters for a row without a capability. The rows
    // of this kind in the table are all Harmful; one with another tool need would get the
    // no-dependency reason.
    e.tool_route.kind = ToolRoute::Kind::NoTool;
    e.tool_route.reason = row.tool_need == ToolNeed::Harmful ? kHarmfulReason : kNoDependencyReason;
    e.tool_route.no_tool_strategy = row.no_tool_strategy;
  } else {
    Availability family = Availability::Unavailable;
    // A family listed more than once counts with its best availability; one that is not listed
    // stays Unavailable.
    for (const auto& [name, a] : capabilities) {
      if (name == *row.capability) family = best(family, a);
    }
    // With no tool calls left even an exact family cannot be used, so the route falls back just as
    // if the family were missing.
    if (budget.tool_calls == 0 || family == Availability::Unavailable) {
      e.tool_route.kind = ToolRoute::Kind::UnavailableFallback;
      e.tool_route.reason = kUnavailableReason;
      e.tool_route.no_tool_strategy = row.no_tool_strategy;
    } else {
      e.tool_route.kind = family == Availability::Exact ? ToolRoute::Kind::Preferred : ToolRoute::Kind::Partial;
      e.tool_route.family = *row.capability;
    }
  }

  // Verifier availability.
  if (budget.verifier_calls == 0) {
    // Without verifier calls the list is not consulted, and verifier_fallback_kind stays unset
    // even if an exact verifier is listed.
    e.verifier_availability = Availability::Unavailable;
  } else {
    bool declared = false;
    Availability availability = Availability::Unavailable;
    VerifierKind fallbacks[2] = {VerifierKind::Baseline, VerifierKind::Symbolic};
    // Each preference sets its primary availability and the two kinds to try, in order, when that
    // is not Exact.
    switch (row.verifier) {
      case V::SymbolicFirst:
        availability = best_of_kind(verifiers, VerifierKind::Symbolic, declared);
        fallbacks[0] = VerifierKind::Baseline;
        fallbacks[1] = VerifierKind::Numeric;
        break;
      case V::ProofFirst:
        availability = best_of_kind(verifiers, VerifierKind::Proof, declared);
        fallbacks[0] = VerifierKind::Baseline;
        fallbacks[1] = VerifierKind::Symbolic;
        break;
      case V::NumericFirst:
        availability = best_of_kind(verifiers, VerifierKind::Numeric, declared);
        fallbacks[0] = VerifierKind::Symbolic;
        fallbacks[1] = VerifierKind::Baseline;
        break;
      case V::Hybrid: {
        // Counts kinds, not entries: two exact Symbolic verifiers count once. Exact needs two
        // different exact kinds. With a single exact Symbolic verifier the result is Partial, and
        // the fallback search below then records Symbolic.
        int exact = 0;
        bool all_unavailable = true;
        for (VerifierKind k : {VerifierKind::Symbolic, VerifierKind::Proof, VerifierKind::Numeric,
                               VerifierKind::Baseline}) {
          const Availability a = best_of_kind(verifiers, k, declared);
          if (a == Availability::Exact) ++exact;
          if (a != Availability::Unavailable) all_unavailable = false;
        }
        availability = exact >= 2 ? Availability::Exact
                       : all_unavailable ? Availability::Unavailable
                                         : Availability::Partial;
        fallbacks[0] = VerifierKind::Baseline;
        fallbacks[1] = VerifierKind::Symbolic;
        break;
      }
    }
    // A fallback must itself be Exact, and it lifts Unavailable only to Partial, never to Exact.
    // For ProofFirst with just an exact Baseline verifier, the result is Partial with Baseline
    // recorded. The call has to stay left of `declared`, which it sets.
    if (availability != Availability::Exact) {
      for (VerifierKind k : fallbacks) {
        if (best_of_kind(verifiers, k, declared) == Availability::Exact && declared) {
          e.verifier_fallback_kind = k;
          if (availability == Availability::Unavailable) availability = Availability::Partial;
          break;
        }
      }
    }
    e.verifier_availability = availability;
  }

  // Safety fallback.
  std::optional<SafetyFallbackReason> reason;
  // The first matching reason wins, so the order of these tests decides what is reported. General
  // is a ProofFirst row, so without verification it reports VerificationUnavailable; otherwise it
  // reaches the next branch at any risk, which means General ends in a fallback either way.
  if (e.verifier_availability == Availability::Unavailable &&
      (risk == RiskBand::High || row.verifier == V::ProofFirst)) {
    reason = SafetyFallbackReason::VerificationUnavailable;
  } else if (row.subdomain == MathDomain::General) {
    reason = SafetyFallbackReason::HighRiskGeneralRoute;
  } else if (risk_level(risk) >= budget.budget_class || budget.model_calls == 0) {
    // The budget class must be strictly above the risk band's number: a band numbered 1 needs
    // class 2 or more. A run without model calls fails here whatever its class.
    reason = SafetyFallbackReason::BudgetInsufficient;
  } else if (row.tool_need == ToolNeed::Required && e.tool_route.kind != ToolRoute::Kind::Preferred) {
    // A Required tool must be Exact; a Partial family is not enough. This concerns the Ode and
    // LinearAlgebra rows.
    reason = SafetyFallbackReason::RequiredCapabilityUnavailable;
  }

  // Filled in even when no fallback applies, so callers can see the plan that would be used.
  // General is tested first because its row is ProofFirst too.
  e.safe_plan = row.subdomain == MathDomain::General ? "general-safe-plan"
                : row.verifier == V::ProofFirst      ? "safe-low-cost-proof"
                                                     : "safe-low-cost-plan";
  if (reason) {
    // Medium remains only for the general-route reason with a budget class of 2 or more. General
    // stopped by missing verification gets Low, like the other reasons.
    const RiskBand remaining =
        *reason == SafetyFallbackReason::HighRiskGeneralRoute && budget.budget_class >= 2 ? RiskBand::Medium
                                                                                          : RiskBand::Low;
    e.safety_fallback = SafetyFallback{*reason, remaining};
    // Only the strategy and residual risk change; the tool route keeps the value found above, so a
    // safe plan can still carry a preferred tool.
    e.strategy = e.safe_plan;
    e.residual_risk = remaining;
  } else {
    e.strategy = row.strategy;
    e.residual_risk = risk;
  }
  return e;
}

// Every string is filled before `evaluation` is moved into the result, and must stay so. The tool
// route's reason, the safe plan, the residual risk and the verifier fallback kind are kept only in
// the typed evaluation.
RoutedDecision build_router_decision(DomainRouteEvaluation evaluation, std::string_view classifier) {
  contracts::RouterDecision d;
  d.router_id = std::string(kRouterId);
  d.router_version = std::string(kRouterVersion);
  d.classifier = std::string(classifier);
  d.policy_id = std::string(kRoutePolicyId);
  d.policy_version = std::string(kRoutePolicyVersion);
  d.policy_hash = route_policy_hash();
  d.subdomain = std::string(math_domain_variant_name(evaluation.subdomain));
  d.signature = std::string(label(evaluation.signature));
  d.difficulty = std::string(label(evaluation.difficulty));
  d.risk = std::string(label(evaluation.risk));
  d.strategy = evaluation.strategy;
  d.tool_need = std::string(label(evaluation.tool_need));
  d.tool_route = evaluation.tool_route.text();
  d.verifier_preference = std::string(label(evaluation.verifier_preference));
  d.verifier_availability = std::string(label(evaluation.verifier_availability));
  // Left unset when no fallback applied, so its presence shows that the strategy is the safe plan.
  if (evaluation.safety_fallback) d.safety_fallback_reason = std::string(label(evaluation.safety_fallback->reason));
  d.low_confidence_fallback = evaluation.low_confidence_fallback;
  return RoutedDecision{std::move(evaluation), std::move(d)};
}

RoutedDecision route_validated_signature(const RouteRequest& request) {
  // An explicit risk overrides the band derived from the difficulty.
  const RiskBand risk = request.risk ? *request.risk : risk_band_of(request.difficulty);
  return build_router_decision(evaluate_domain_route(request.domain, request.capabilities, request.verifiers,
                                                     request.difficulty, risk, request.budget),
                               kValidatedSignatureClassifier);
}

}  // namespace pellrun::reasoning
