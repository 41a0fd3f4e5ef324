// Problem specification (ProblemSpecV2) and theorem-intent records
// (TheoremIntentIrV1 and its lowering TheoremVerificationPlan), as the solve
// driver publishes them in a run's events.
//
// Value writers (keys sorted). Lists marked "omitted when empty" and optional
// members that hold no value are left out; every other member is always
// written, lists as arrays also when empty. A non-finite confidence is
// written as null (the only lossy case).
//
// The theorem intent and its three parts are also read from model replies
// with these tables: they are open records (undeclared members skipped at
// every level), a list left out reads as empty (null is refused), and an
// absent or null answer or optional text reads as absent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"

namespace pellrun::contracts {

inline constexpr std::string_view kProblemSpecVersion = "problem-spec/v2";
inline constexpr std::string_view kTheoremIntentVersion = "theorem-intent-ir-v1";
inline constexpr std::string_view kTheoremLoweringVersion = "theorem-intent-lowering-v1";

enum class AnswerKindV2 : std::uint8_t {
  Integer, Rational, ExactExpression, SetOrInterval, Tuple, Proof, ConstructiveObject, Unknown,
};
constexpr auto json_spellings(AnswerKindV2) {
  using E = AnswerKindV2;
  return json::spellings<E>({{E::Integer, "integer"}, {E::Rational, "rational"},
                             {E::ExactExpression, "exact_expression"}, {E::SetOrInterval, "set_or_interval"},
                             {E::Tuple, "tuple"}, {E::Proof, "proof"},
                             {E::ConstructiveObject, "constructive_object"}, {E::Unknown, "unknown"}});
}

// The problem specification's difficulty (a type distinct from DifficultyTier).
enum class ProblemDifficultyV2 : std::uint8_t { D0, D1, D2, D3 };
constexpr auto json_spellings(ProblemDifficultyV2) {
  using E = ProblemDifficultyV2;
  return json::spellings<E>({{E::D0, "d0"}, {E::D1, "d1"}, {E::D2, "d2"}, {E::D3, "d3"}});
}

enum class DifficultyTier : std::uint8_t { D0, D1, D2, D3 };
constexpr auto json_spellings(DifficultyTier) {
  using E = DifficultyTier;
  return json::spellings<E>({{E::D0, "d0"}, {E::D1, "d1"}, {E::D2, "d2"}, {E::D3, "d3"}});
}

enum class CapabilityCluster : std::uint8_t {
  AlgebraDiscrete, Analysis, ComplexAnalysis, DifferentialEquations, GeometryTopology, ProbabilityOptimization,
};
constexpr auto json_spellings(CapabilityCluster) {
  using E = CapabilityCluster;
  return json::spellings<E>({{E::AlgebraDiscrete, "algebra_discrete"}, {E::Analysis, "analysis"},
                             {E::ComplexAnalysis, "complex_analysis"},
                             {E::DifferentialEquations, "differential_equations"},
                             {E::GeometryTopology, "geometry_topology"},
                             {E::ProbabilityOptimization, "probability_optimization"}});
}

enum class AmbiguityKind : std::uint8_t {
  GeneratorMeaning, InverseVsReciprocal, PoleOrderVsZeroOrder, OpenClosed, NecessaryVsSufficient,
  LocalGlobalOptimum, ConnectedVsPathConnected, CompactVsBoundedClosed, AlmostEverywhereVsEverywhere,
  StrongVsWeakSolution, PrimalVsDual, OrderedVsUnorderedCount,
};
constexpr auto json_spellings(AmbiguityKind) {
  using E = AmbiguityKind;
  return json::spellings<E>({
      {E::GeneratorMeaning, "generator_meaning"}, {E::InverseVsReciprocal, "inverse_vs_reciprocal"},
      {E::PoleOrderVsZeroOrder, "pole_order_vs_zero_order"}, {E::OpenClosed, "open_closed"},
      {E::NecessaryVsSufficient, "necessary_vs_sufficient"}, {E::LocalGlobalOptimum, "local_global_optimum"},
      {E::ConnectedVsPathConnected, "connected_vs_path_connected"},
      {E::CompactVsBoundedClosed, "compact_vs_bounded_closed"},
      {E::AlmostEverywhereVsEverywhere, "almost_everywhere_vs_everywhere"},
      {E::StrongVsWeakSolution, "strong_vs_weak_solution"}, {E::PrimalVsDual, "primal_vs_dual"},
      {E::OrderedVsUnorderedCount, "ordered_vs_unordered_count"},
  });
}

struct DomainCandidate {
  std::string domain;
  double confidence = 0.0;               // non-finite -> null
  std::optional<std::string> rationale;  // omitted when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const DomainCandidate&, const DomainCandidate&) = default;
};

struct ProblemRelation {
  std::string relation_id;
  std::string kind;  // free text
  std::string statement;
  std::vector<std::string> symbols;  // omitted when empty

  static const json::RecordDesc& json_record();
  friend bool operator==(const ProblemRelation&, const ProblemRelation&) = default;
};

struct VerificationOption {
  std::string method;
  std::string rationale;
  bool required = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const VerificationOption&, const VerificationOption&) = default;
};

struct AnswerContractV2 {
  AnswerKindV2 kind = AnswerKindV2::Unknown;
  std::vector<std::string> constraints;    // omitted when empty
  std::optional<std::string> equivalence;  // omitted when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const AnswerContractV2&, const AnswerContractV2&) = default;
};

struct ProblemSpecV2 {
  std::string schema_version;  // kProblemSpecVersion in every specification built
  std::vector<DomainCandidate> domain_candidates;
  AnswerContractV2 answer_type;
  std::vector<ProblemRelation> relations;  // omitted when empty
  std::vector<std::string> theorem_intents;  // omitted when empty
  std::vector<std::string> ambiguities;      // omitted when empty
  ProblemDifficultyV2 estimated_difficulty = ProblemDifficultyV2::D0;
  std::string estimated_verifiability;  // "high", "medium" or "low" when accepted
  std::vector<VerificationOption> verification_options;  // omitted when empty

  static const json::RecordDesc& json_record();
  friend bool operator==(const ProblemSpecV2&, const ProblemSpecV2&) = default;
};

// The value writer taking the specification over (released afterwards).
json::Value problem_spec_into_value(ProblemSpecV2 spec);

struct TheoremSubstitutionV1 {
  std::string symbol;
  std::string value;

  static const json::RecordDesc& json_record();
  friend bool operator==(const TheoremSubstitutionV1&, const TheoremSubstitutionV1&) = default;
};

struct TheoremCandidateIrV1 {
  std::string name;
  std::string applicability;
  std::vector<TheoremSubstitutionV1> substitution;  // omitted when empty
  std::vector<std::string> required_conditions;     // omitted when empty

  static const json::RecordDesc& json_record();
  friend bool operator==(const TheoremCandidateIrV1&, const TheoremCandidateIrV1&) = default;
};

struct AnswerIrV1 {
  std::string kind;  // free text
  std::string value;
  std::optional<std::string> domain;       // omitted when absent
  std::optional<std::string> equivalence;  // omitted when absent

  static const json::RecordDesc& json_record();
  friend bool operator==(const AnswerIrV1&, const AnswerIrV1&) = default;
};

struct TheoremIntentIrV1 {
  std::string schema_version;  // kTheoremIntentVersion in every accepted intent
  CapabilityCluster capability_cluster = CapabilityCluster::AlgebraDiscrete;
  DifficultyTier difficulty_tier = DifficultyTier::D0;
  std::vector<std::string> domain_signals;  // omitted when empty
  std::string target_type;
  std::vector<TheoremCandidateIrV1> theorem_candidates;  // omitted when empty
  std::optional<AnswerIrV1> answer_ir;                   // omitted when absent
  std::vector<AmbiguityKind> risk_flags;                 // omitted when empty; list order kept
  std::string verification_plan;  // plain text, not a TheoremVerificationPlan

  static const json::RecordDesc& json_record();
  friend bool operator==(const TheoremIntentIrV1&, const TheoremIntentIrV1&) = default;
};

struct TheoremObligation {
  std::string obligation_id;
  std::string source;
  std::string criterion;
  std::vector<std::string> recommended_verifiers;

  static const json::RecordDesc& json_record();
  friend bool operator==(const TheoremObligation&, const TheoremObligation&) = default;
};

struct CheapToolShadow {
  std::string shadow_id;
  std::string capability_family;
  std::string purpose;
  std::string public_input_summary;
  bool escalation_on_mismatch = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CheapToolShadow&, const CheapToolShadow&) = default;
};

// The lowering of an intent; every member always written.
struct TheoremVerificationPlan {
  std::string schema_version;  // kTheoremLoweringVersion in every plan produced
  DifficultyTier difficulty_tier = DifficultyTier::D0;
  CapabilityCluster capability_cluster = CapabilityCluster::AlgebraDiscrete;
  bool full_blueprint_required = false;
  std::vector<TheoremObligation> verifier_obligations;
  std::vector<CheapToolShadow> cheap_tool_shadow;
  std::vector<std::string> escalation_triggers;

  static const json::RecordDesc& json_record();
  friend bool operator==(const TheoremVerificationPlan&, const TheoremVerificationPlan&) = default;
};

}  // namespace pellrun::contracts
