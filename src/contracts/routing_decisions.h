// Routing evidence: the domain router's decision (plain texts) and the typed
// portfolio router's decision with its per-module choices and reason codes.
//
// Write-only records: each has a value writer (keys sorted) and no reader is
// used by the program. Every member is always written; an absent
// `safety_fallback_reason` or `fallback` is written as null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contracts/strategy_profile.h"
#include "json/record.h"

namespace pellrun::contracts {

enum class PortfolioRoutingMode : std::uint8_t { Fixed, Adaptive };
// The parameter is unnamed because only its type matters: it selects the overload for this
// enumeration. A new enumerator needs its own entry in the table, as the text is not derived from
// the C++ name.
constexpr auto json_spellings(PortfolioRoutingMode) {
  using E = PortfolioRoutingMode;
  return json::spellings<E>({{E::Fixed, "fixed"}, {E::Adaptive, "adaptive"}});
}

// General is the last value, not the zero value, so a value-initialized subdomain is Algebra.
enum class MathSubdomain : std::uint8_t {
  Algebra, NumberTheory, Combinatorics, Geometry, DifferentialGeometry, Topology, RealAnalysis,
  ComplexAnalysis, FunctionalAnalysis, Ode, Pde, LinearAlgebra, AbstractAlgebra, Probability,
  Statistics, Optimization, NumericalAnalysis, Calculus, General,
};
constexpr auto json_spellings(MathSubdomain) {
  using E = MathSubdomain;
  return json::spellings<E>({
      {E::Algebra, "algebra"}, {E::NumberTheory, "number_theory"}, {E::Combinatorics, "combinatorics"},
      {E::Geometry, "geometry"}, {E::DifferentialGeometry, "differential_geometry"}, {E::Topology, "topology"},
      {E::RealAnalysis, "real_analysis"}, {E::ComplexAnalysis, "complex_analysis"},
      {E::FunctionalAnalysis, "functional_analysis"}, {E::Ode, "ode"}, {E::Pde, "pde"},
      {E::LinearAlgebra, "linear_algebra"}, {E::AbstractAlgebra, "abstract_algebra"},
      {E::Probability, "probability"}, {E::Statistics, "statistics"}, {E::Optimization, "optimization"},
      {E::NumericalAnalysis, "numerical_analysis"}, {E::Calculus, "calculus"}, {E::General, "general"},
  });
}

// The only enumeration spelled in upper camel case.
enum class MathSignature : std::uint8_t {
  SolvePde, ComplexAnalysis, TopologyQuestion, CombinatoricsQuestion, OptimizationQuestion,
  NumericalQuestion, GeneralMathQuestion,
};
// The texts match the enumerator names letter for letter, but they are separate literals, so
// renaming an enumerator does not change the output. ComplexAnalysis is written "ComplexAnalysis"
// here and "complex_analysis" as a MathSubdomain.
constexpr auto json_spellings(MathSignature) {
  using E = MathSignature;
  return json::spellings<E>({
      {E::SolvePde, "SolvePde"}, {E::ComplexAnalysis, "ComplexAnalysis"}, {E::TopologyQuestion, "TopologyQuestion"},
      {E::CombinatoricsQuestion, "CombinatoricsQuestion"}, {E::OptimizationQuestion, "OptimizationQuestion"},
      {E::NumericalQuestion, "NumericalQuestion"}, {E::GeneralMathQuestion, "GeneralMathQuestion"},
  });
}

// The values run from easiest to hardest, so the built-in comparison operators order them;
// inserting a value out of sequence would break such comparisons.
enum class Difficulty : std::uint8_t { Routine, MultiStep, CompetitionHard };
constexpr auto json_spellings(Difficulty) {
  using E = Difficulty;
  return json::spellings<E>({{E::Routine, "routine"}, {E::MultiStep, "multi_step"}, {E::CompetitionHard, "competition_hard"}});
}

enum class RiskBand : std::uint8_t { Low, Medium, High };
constexpr auto json_spellings(RiskBand) {
  using E = RiskBand;
  return json::spellings<E>({{E::Low, "low"}, {E::Medium, "medium"}, {E::High, "high"}});
}

// Declared in rising size, which makes Small < Medium < Large hold for a comparison of a required
// class with an available one.
enum class BudgetClass : std::uint8_t { Small, Medium, Large };
constexpr auto json_spellings(BudgetClass) {
  using E = BudgetClass;
  return json::spellings<E>({{E::Small, "small"}, {E::Medium, "medium"}, {E::Large, "large"}});
}

// Declared from strongest to weakest, the reverse of BudgetClass: Exact is 0 and Unavailable is 2.
// A numeric comparison must therefore treat the smaller value as the better availability.
enum class Availability : std::uint8_t { Exact, Partial, Unavailable };
constexpr auto json_spellings(Availability) {
  using E = Availability;
  return json::spellings<E>({{E::Exact, "exact"}, {E::Partial, "partial"}, {E::Unavailable, "unavailable"}});
}

// Codes are written by their text, not their number. Near neighbours have distinct texts, such as
// "disabled_module_skipped" and "config_disabled_module_skipped", so the two cases stay apart in
// the evidence.
enum class RouterReasonCode : std::uint8_t {
  FixedConfigPreserved, SafetyFallbackDirect, LowConfidenceDirect, LowConfidencePlan, SmallBudgetDirect,
  RoutineDirect, MultiStepPlan, ExactToolReact, PartialToolReact, NoToolFallbackPreserved,
  VerifierUnavailableDowngrade, VerifierPartialDowngrade, ExperimentalOptIn, ExperimentalUnavailable,
  DisabledModuleSkipped, ConfigDisabledModuleSkipped, ModuleBudgetDowngrade, StableFallbackPreserved,
};
constexpr auto json_spellings(RouterReasonCode) {
  using E = RouterReasonCode;
  return json::spellings<E>({
      {E::FixedConfigPreserved, "fixed_config_preserved"}, {E::SafetyFallbackDirect, "safety_fallback_direct"},
      {E::LowConfidenceDirect, "low_confidence_direct"}, {E::LowConfidencePlan, "low_confidence_plan"},
      {E::SmallBudgetDirect, "small_budget_direct"}, {E::RoutineDirect, "routine_direct"},
      {E::MultiStepPlan, "multi_step_plan"}, {E::ExactToolReact, "exact_tool_react"},
      {E::PartialToolReact, "partial_tool_react"}, {E::NoToolFallbackPreserved, "no_tool_fallback_preserved"},
      {E::VerifierUnavailableDowngrade, "verifier_unavailable_downgrade"},
      {E::VerifierPartialDowngrade, "verifier_partial_downgrade"}, {E::ExperimentalOptIn, "experimental_opt_in"},
      {E::ExperimentalUnavailable, "experimental_unavailable"}, {E::DisabledModuleSkipped, "disabled_module_skipped"},
      {E::ConfigDisabledModuleSkipped, "config_disabled_module_skipped"},
      {E::ModuleBudgetDowngrade, "module_budget_downgrade"}, {E::StableFallbackPreserved, "stable_fallback_preserved"},
  });
}

// The domain router's decision; the classification values are plain texts.
struct RouterDecision {
  std::string router_id;
  std::string router_version;
  std::string classifier;
  std::string policy_id;
  std::string policy_version;
  std::string policy_hash;
  // This and the next three members share names with typed members of PortfolioRouteDecision but
  // are strings here. Nothing in this type limits them to the spellings of the enumerations above.
  std::string subdomain;
  std::string signature;
  std::string difficulty;
  std::string risk;
  std::string strategy;
  std::string tool_need;
  std::string tool_route;
  std::string verifier_preference;
  std::string verifier_availability;
  // An absent reason and an empty string are different states: the first is written as null, the
  // second as an empty text, and the two compare unequal.
  std::optional<std::string> safety_fallback_reason;  // null when absent
  bool low_confidence_fallback = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const RouterDecision&, const RouterDecision&) = default;
};

struct CapabilityRequirement {
  std::string capability;
  // The default is the strictest level, so a requirement whose level is left unset asks for Exact.
  Availability minimum_availability = Availability::Exact;

  static const json::RecordDesc& json_record();
  friend bool operator==(const CapabilityRequirement&, const CapabilityRequirement&) = default;
};

// The router's choice for one strategy module.
struct StrategyChoice {
  RegisteredStrategyRef strategy;
  std::string profile_ref;
  BudgetClass required_budget_class = BudgetClass::Small;
  std::vector<CapabilityRequirement> required_capabilities;
  // Defaulted equality compares lists element by element, so two choices with the same codes in a
  // different order are not equal.
  std::vector<RouterReasonCode> reason_codes;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyChoice&, const StrategyChoice&) = default;
};

// The typed portfolio router's decision.
struct PortfolioRouteDecision {
  std::string router_id;
  std::string router_version;
  // The defaults from here on are ordinary values, not markers for "unset". A decision that is
  // only partly filled in would be written as a fixed-mode, low-risk algebra decision with exact
  // verifier availability, so the producer has to set each member.
  PortfolioRoutingMode mode = PortfolioRoutingMode::Fixed;
  std::string source_config_ref;
  MathSubdomain subdomain = MathSubdomain::Algebra;
  MathSignature signature = MathSignature::SolvePde;
  Difficulty difficulty = Difficulty::Routine;
  RiskBand risk = RiskBand::Low;
  // This is the budget class of the whole decision; each entry in modules carries its own
  // required_budget_class beside it.
  BudgetClass available_budget_class = BudgetClass::Small;
  Availability verifier_availability = Availability::Exact;
  bool safety_fallback = false;
  bool low_confidence_fallback = false;
  PortfolioSemantics semantics;
  std::vector<StrategyChoice> modules;
  std::optional<RegisteredStrategyRef> fallback;  // null when absent
  // Eight bits hold at most 255 units. A larger sum converted to this type wraps, so 256 would be
  // stored as 0; a producer has to bound the total before assigning it.
  std::uint8_t required_budget_units = 0;
  // These codes belong to the decision as a whole and are separate from the reason_codes in each
  // StrategyChoice. Code that collects all reasons has to read both levels.
  std::vector<RouterReasonCode> reason_codes;  // list order kept, duplicates included

  static const json::RecordDesc& json_record();
  friend bool operator==(const PortfolioRouteDecision&, const PortfolioRouteDecision&) = default;
};

}  // namespace pellrun::contracts
