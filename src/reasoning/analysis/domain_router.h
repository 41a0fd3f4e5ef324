// The domain router: a fixed route table (one row per MathDomain) and the
// run's capabilities, verifiers and budget give a RouterDecision: strategy,
// tool route, verifier availability and preference, and the safety fallback.
// The policy is identified by "route-domain-policy-v1", version "1" and the
// FNV-1a hash of its rows. Pure; equal inputs give equal decisions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contracts/routing_decisions.h"
#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"
#include "reasoning/analysis/classification.h"

namespace pellrun::reasoning {

using Availability = contracts::Availability;
using MathSignature = contracts::MathSignature;

enum class ToolNeed : std::uint8_t { Required, Optional, Harmful };
enum class VerifierPreference : std::uint8_t { SymbolicFirst, ProofFirst, NumericFirst, Hybrid };
enum class VerifierKind : std::uint8_t { Symbolic, Proof, Numeric, Baseline };
enum class SafetyFallbackReason : std::uint8_t {
  HighRiskGeneralRoute, RequiredCapabilityUnavailable, VerificationUnavailable, BudgetInsufficient,
};

std::string_view label(ToolNeed v) noexcept;
std::string_view label(VerifierPreference v) noexcept;
std::string_view label(SafetyFallbackReason v) noexcept;
std::string_view label(Availability v) noexcept;
std::string_view label(MathSignature v) noexcept;
std::string_view label(Difficulty v) noexcept;
std::string_view label(RiskBand v) noexcept;

// How the route's capability family is used.
struct ToolRoute {
  enum class Kind : std::uint8_t { Preferred, Partial, NoTool, UnavailableFallback };
  Kind kind = Kind::NoTool;
  std::string family;          // Preferred, Partial
  std::string reason;          // NoTool, UnavailableFallback
  std::string no_tool_strategy;  // NoTool, UnavailableFallback

  // "preferred:{family}", "partial:{family}", "no_tool:{strategy}",
  // "unavailable_fallback:{strategy}".
  std::string text() const;
  friend bool operator==(const ToolRoute&, const ToolRoute&) = default;
};

// One row of the route table.
struct DomainRoute {
  MathDomain subdomain;
  std::optional<std::string_view> capability;
  std::string_view strategy;
  std::string_view no_tool_strategy;
  MathSignature signature;
  VerifierPreference verifier;
  ToolNeed tool_need;
};

// One row of the capability family table.
struct CapabilityFamily {
  std::string_view name;
  std::vector<std::string_view> tools;
};

const std::vector<DomainRoute>& domain_route_table();
const std::vector<CapabilityFamily>& capability_family_table();

// The run's resources as the router sees them (limits saturated at 65535).
struct RouteBudget {
  std::uint16_t model_calls = 0;
  std::uint16_t tool_calls = 0;
  std::uint16_t verifier_calls = 0;
  std::uint8_t budget_class = 0;
};

struct RouteRequest {
  std::vector<std::pair<std::string, Availability>> capabilities;
  std::vector<std::pair<Availability, VerifierKind>> verifiers;
  RouteBudget budget;
  MathDomain domain = MathDomain::General;
  Difficulty difficulty = Difficulty::Routine;
  std::optional<RiskBand> risk;  // absent: the band at the difficulty's position
};

struct SafetyFallback {
  SafetyFallbackReason reason;
  RiskBand residual_risk;
  friend bool operator==(const SafetyFallback&, const SafetyFallback&) = default;
};

struct DomainRouteEvaluation {
  ToolRoute tool_route;
  std::string strategy;
  std::string safe_plan;
  std::optional<SafetyFallback> safety_fallback;
  bool low_confidence_fallback = false;
  Difficulty difficulty = Difficulty::Routine;
  RiskBand risk = RiskBand::Low;
  RiskBand residual_risk = RiskBand::Low;
  ToolNeed tool_need = ToolNeed::Optional;
  Availability verifier_availability = Availability::Unavailable;
  VerifierPreference verifier_preference = VerifierPreference::Hybrid;
  std::optional<VerifierKind> verifier_fallback_kind;
  MathSignature signature = MathSignature::GeneralMathQuestion;
  MathDomain subdomain = MathDomain::General;
  friend bool operator==(const DomainRouteEvaluation&, const DomainRouteEvaluation&) = default;
};

// The typed evaluation together with the public decision document it fills.
struct RoutedDecision {
  DomainRouteEvaluation evaluation;
  contracts::RouterDecision decision;
};

inline constexpr std::string_view kRouterId = "competition_math_router";
inline constexpr std::string_view kRouterVersion = "3";
inline constexpr std::string_view kRoutePolicyId = "route-domain-policy-v1";
inline constexpr std::string_view kRoutePolicyVersion = "1";
inline constexpr std::string_view kValidatedSignatureClassifier = "validated_solution_blueprint_math_signature_v1";

// Families (table order, once each) with a member tool named in the snapshot.
std::vector<std::string> served_capability_families(std::span<const CapabilityFamily> families,
                                                    std::span<const std::string> snapshot);
std::vector<std::string> available_capability_families(std::span<const std::string> snapshot);

// One policy row object per route row, appended in table order.
void append_policy_rows(std::span<const DomainRoute> routes, std::vector<json::Value>& rows);
json::Value policy_rows_array(std::vector<json::Value> rows);

// "fnv1a64:" and 16 hex digits over the compact policy document.
std::string route_policy_hash();

DomainRouteEvaluation evaluate_domain_route(MathDomain domain,
                                            std::span<const std::pair<std::string, Availability>> capabilities,
                                            std::span<const std::pair<Availability, VerifierKind>> verifiers,
                                            Difficulty difficulty, RiskBand risk, const RouteBudget& budget);
RoutedDecision build_router_decision(DomainRouteEvaluation evaluation, std::string_view classifier);
RoutedDecision route_validated_signature(const RouteRequest& request);

}  // namespace pellrun::reasoning
