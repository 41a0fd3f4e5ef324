/*
 * Expands a theorem intent into a list of things to verify, a list of cheap side checks and the
 * reasons for taking the full blueprint path. Obligations are appended in a fixed order: each
 * candidate's, then the intent's own plan, then those of the risk flags. Shadows start with the
 * cluster's and continue with the flags'. The texts come from two constant tables here and from
 * the lookup functions of the theorem intent module, joined with strings from the intent. The
 * escalation decision is taken last, from the triggers collected.
 */
#include "reasoning/ir/theorem_intent_lowering.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/text.h"
#include "reasoning/ir/theorem_intent.h"

namespace pellrun::reasoning {
namespace {

// One row per cluster, with views of string literals; the lowering copies them into the plan.
struct ClusterShadowRow {
  CapabilityCluster cluster;
  std::string_view shadow_id;
  std::string_view capability_family;
  std::string_view purpose;
};

// The ids are prefixed with "cluster:", which keeps them apart from the "risk:" ids that share the
// same output list. A cluster without a row would simply get no shadow.
constexpr ClusterShadowRow kClusterShadows[] = {
    {CapabilityCluster::AlgebraDiscrete, "cluster:algebra_discrete:finite_consistency", "finite_algebra",
     "Check divisibility, finite-field/group/cardinality, or discrete witness consistency."},
    {CapabilityCluster::Analysis, "cluster:analysis:symbolic_numeric_consistency", "sympy_or_numeric",
     "Check symbolic equivalence, limit, derivative, integral, or residual consistency when expressible."},
    {CapabilityCluster::ComplexAnalysis, "cluster:complex_analysis:singularity_residue", "sympy",
     "Check singularity classification, pole order, residue, or contour inclusion facts when expressible."},
    {CapabilityCluster::DifferentialEquations, "cluster:differential_equations:residual_boundary", "sympy_or_numeric",
     "Check differential-equation residual plus initial or boundary conditions when a candidate expression exists."},
    {CapabilityCluster::GeometryTopology, "cluster:geometry_topology:invariant_counterexample",
     "lean4_or_topology_invariant",
     "Check definitions, invariants, and counterexample-sensitive hypotheses before accepting proof claims."},
    {CapabilityCluster::ProbabilityOptimization, "cluster:probability_optimization:feasibility_dual", "z3_or_sympy",
     "Check feasibility, expectation/sum normalization, dual conditions, or complementary slackness when "
     "expressible."},
};

// An initializer_list doesn't own its elements. They last here because the rows are
// brace-initialized in an array at namespace scope, so the element arrays live as long as that
// array. A row returned by value from a function would refer to dead elements.
struct RiskRow {
  AmbiguityKind flag;
  std::string_view criterion;
  std::initializer_list<std::string_view> verifiers;
};

// All twelve flags have a row, while only six of them also have a shadow. A new flag without a row
// would lower without an obligation and without an error.
const RiskRow kRiskRows[] = {
    {AmbiguityKind::GeneratorMeaning,
     "Separate field/additive/generator and multiplicative-generator meanings before applying finite-structure "
     "theorems.",
     {"finite_algebra", "z3", "llm_prm"}},
    {AmbiguityKind::InverseVsReciprocal,
     "Check whether the expression requires a group inverse, functional inverse, or reciprocal.",
     {"sympy", "numeric", "llm_prm"}},
    {AmbiguityKind::PoleOrderVsZeroOrder,
     "Classify removable singularities, zero order, pole order, and residue dependencies separately.",
     {"sympy", "numeric", "llm_prm"}},
    {AmbiguityKind::OpenClosed,
     "Check boundary/interior inclusion and whether open/closed hypotheses are used in the correct direction.",
     {"lean4", "llm_prm"}},
    {AmbiguityKind::NecessaryVsSufficient, "Verify both implication directions when the answer claims equivalence.",
     {"lean4", "llm_prm"}},
    {AmbiguityKind::LocalGlobalOptimum,
     "Check local stationarity separately from global feasibility and optimality.",
     {"z3", "sympy", "llm_prm"}},
    {AmbiguityKind::ConnectedVsPathConnected,
     "Check connectedness and path connectedness using their definitions or invariants separately.",
     {"lean4", "llm_prm"}},
    {AmbiguityKind::CompactVsBoundedClosed,
     "Check the ambient space and hypotheses before using compact iff closed and bounded.",
     {"lean4", "llm_prm"}},
    {AmbiguityKind::AlmostEverywhereVsEverywhere,
     "Check whether exceptional sets are allowed and whether the conclusion is pointwise or almost everywhere.",
     {"lean4", "llm_prm"}},
    {AmbiguityKind::StrongVsWeakSolution,
     "Check the solution class and whether derivatives/equations are classical, weak, or distributional.",
     {"sympy", "numeric", "llm_prm"}},
    {AmbiguityKind::PrimalVsDual,
     "Check primal feasibility, dual feasibility, and complementary slackness with labels preserved.",
     {"z3", "sympy", "llm_prm"}},
    {AmbiguityKind::OrderedVsUnorderedCount,
     "Check whether the counted objects are ordered, unordered, labeled, or unlabeled.",
     {"finite_algebra", "z3", "llm_prm"}},
};

// {"n=3", "p=5"} with ", " gives "n=3, p=5"; an empty list gives an empty string.
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

// Needs no earlier validation to finish: empty lists skip their loops, and blank texts are copied
// into the plan as they are.
TheoremVerificationPlan lower_theorem_intent(const contracts::TheoremIntentIrV1& intent) {
  TheoremVerificationPlan plan;
  plan.schema_version = std::string(contracts::kTheoremLoweringVersion);
  plan.difficulty_tier = intent.difficulty_tier;
  plan.capability_cluster = intent.capability_cluster;

  // Looked up once and copied into each candidate's obligations and the plan's. Risk obligations
  // use the list in their own row instead.
  const std::vector<std::string> cluster_verifiers = recommended_verifiers_for_cluster(intent.capability_cluster);
  for (std::size_t i = 0; i < intent.theorem_candidates.size(); ++i) {
    const auto& candidate = intent.theorem_candidates[i];
    // The zero-based position makes the ids unique even if two candidates share a name. Reordering
    // the candidates therefore changes their ids.
    const std::string index = std::to_string(i);
    plan.verifier_obligations.push_back(TheoremObligation{
        "theorem:" + index + ":conditions", candidate.name,
        "Check theorem applicability and required conditions before using: " + candidate.applicability,
        cluster_verifiers});
    // A candidate without bindings gets only its conditions obligation. With n=3 and p=5, the
    // first candidate also gets "theorem:0:substitution", whose text contains [n=3, p=5].
    if (!candidate.substitution.empty()) {
      std::vector<std::string> bindings;
      for (const auto& entry : candidate.substitution) bindings.push_back(entry.symbol + "=" + entry.value);
      plan.verifier_obligations.push_back(TheoremObligation{
          "theorem:" + index + ":substitution", candidate.name,
          "Check public theorem substitution [" + join(bindings, ", ") + "] is type-correct and preserves the target " +
              intent.target_type,
          cluster_verifiers});
    }
  }
  // Added unconditionally, so the obligation list has at least one entry even for an intent
  // without candidates or flags.
  plan.verifier_obligations.push_back(
      TheoremObligation{"intent:verification_plan", "verification_plan", intent.verification_plan, cluster_verifiers});
  for (const AmbiguityKind flag : intent.risk_flags) {
    // The loop has no break; one obligation per flag relies on the table holding one row for each.
    for (const RiskRow& row : kRiskRows) {
      if (row.flag != flag) continue;
      const std::string name(display_name(flag));
      // The id is lower case while the name keeps its capitals: OpenClosed gives "risk:openclosed"
      // and "OpenClosed".
      plan.verifier_obligations.push_back(TheoremObligation{core::ascii_lower("risk:" + name), name,
                                                            std::string(row.criterion),
                                                            {row.verifiers.begin(), row.verifiers.end()}});
    }
  }

  // Collected for the cluster shadow's input text, where the names appear in candidate order.
  std::vector<std::string> candidate_names;
  for (const auto& candidate : intent.theorem_candidates) candidate_names.push_back(candidate.name);
  // The cluster's shadow goes in before those of the flags, so it heads the list. Without
  // candidates its input text contains "theorem_candidates=[]".
  for (const ClusterShadowRow& row : kClusterShadows) {
    if (row.cluster != intent.capability_cluster) continue;
    plan.cheap_tool_shadow.push_back(CheapToolShadow{
        std::string(row.shadow_id), std::string(row.capability_family), std::string(row.purpose),
        "target_type=" + intent.target_type + "; theorem_candidates=[" + join(candidate_names, ", ") +
            "]; verification_plan=" + intent.verification_plan,
        true});
  }
  for (const AmbiguityKind flag : intent.risk_flags) {
    auto shadow = risk_flag_shadow(flag);
    // Having no shadow is normal for a flag; its obligation was already added above.
    if (!shadow) continue;
    // The id is compared with all shadows so far, so a flag listed twice leaves one shadow, at the
    // place of its first mention.
    const bool seen = std::any_of(plan.cheap_tool_shadow.begin(), plan.cheap_tool_shadow.end(),
                                  [&](const CheapToolShadow& s) { return s.shadow_id == shadow->shadow_id; });
    if (!seen) plan.cheap_tool_shadow.push_back(std::move(*shadow));
  }

  // The three conditions are independent, and each adds its own reason. A D3 intent with no answer
  // and one risk flag collects all three, in the order written here.
  if (intent.difficulty_tier == DifficultyTier::D2 || intent.difficulty_tier == DifficultyTier::D3) {
    plan.escalation_triggers.emplace_back("difficulty_tier_requires_method_diversity_or_search");
  }
  if (!intent.answer_ir) plan.escalation_triggers.emplace_back("answer_ir_absent");
  if (!intent.risk_flags.empty()) plan.escalation_triggers.emplace_back("risk_flags_require_targeted_checks");
  // Must follow the last trigger, because it is derived from the list. A D1 intent with an answer
  // and no flags has no trigger and gets false.
  plan.full_blueprint_required = !plan.escalation_triggers.empty();
  return plan;
}

}  // namespace pellrun::reasoning
