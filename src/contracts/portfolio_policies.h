// The three optional policy members of a strategy portfolio configuration:
// routing (open record: undeclared members skipped), context admission and
// algorithm state policy (closed records). Every member of each is required;
// integers are signed 64-bit and taken as they are (consumers check their
// own limits). Read by the configuration's reader and written by its value
// writer, so they take part in the configuration hash.
#pragma once

#include <cstdint>
#include <string_view>

#include "json/record.h"

namespace pellrun::contracts {

// These identifiers are both the only text accepted on reading and the text written back. Changing
// one refuses configurations that carry the old text.
inline constexpr std::string_view kContextNeedAssessmentSchema = "context-need-assessment-v1";
inline constexpr std::string_view kContextRouteTreeSchema = "context-route-tree-v1";
inline constexpr std::string_view kAlgorithmStatePolicyVersion = "algorithm-state-policy-v1";

// The JSON form uses the spelling and not the number, so reordering the enumerators leaves stored
// configurations readable.
enum class StrategyPortfolioConfigV1RoutingPolicyMode : std::uint8_t { Fixed, Adaptive };
// The unnamed parameter only selects the overload by its type; its value is not used. The function
// stays in the enumeration's own namespace so that argument-dependent lookup can find it.
constexpr auto json_spellings(StrategyPortfolioConfigV1RoutingPolicyMode) {
  using E = StrategyPortfolioConfigV1RoutingPolicyMode;
  return json::spellings<E>({{E::Fixed, "fixed"}, {E::Adaptive, "adaptive"}});
}

enum class StrategyPortfolioConfigV1ContextAdmissionPolicyMode : std::uint8_t { Disabled, ModelRouteTree };
constexpr auto json_spellings(StrategyPortfolioConfigV1ContextAdmissionPolicyMode) {
  using E = StrategyPortfolioConfigV1ContextAdmissionPolicyMode;
  // Each enumerator needs its row here. One added to the enumeration without a row would have no
  // text to be read from or written as.
  return json::spellings<E>({{E::Disabled, "disabled"}, {E::ModelRouteTree, "model_route_tree"}});
}

enum class StrategyPortfolioConfigV1ContextAdmissionPolicyLowConfidenceFallbackMode : std::uint8_t {
  CompressedHistoryPath,
  ProofContextPath,
};
// Both spellings are matched as whole texts, so "compressed_history" without its ending is not
// accepted for CompressedHistoryPath.
constexpr auto json_spellings(StrategyPortfolioConfigV1ContextAdmissionPolicyLowConfidenceFallbackMode) {
  using E = StrategyPortfolioConfigV1ContextAdmissionPolicyLowConfidenceFallbackMode;
  return json::spellings<E>({{E::CompressedHistoryPath, "compressed_history_path"},
                             {E::ProofContextPath, "proof_context_path"}});
}

enum class StrategyPortfolioConfigV1StatePolicyMemoryPolicy : std::uint8_t { Disabled, SingleRun };
constexpr auto json_spellings(StrategyPortfolioConfigV1StatePolicyMemoryPolicy) {
  using E = StrategyPortfolioConfigV1StatePolicyMemoryPolicy;
  return json::spellings<E>({{E::Disabled, "disabled"}, {E::SingleRun, "single_run"}});
}

enum class StrategyPortfolioConfigV1StatePolicyHistoryPolicy : std::uint8_t {
  RawPublicHistory,
  EvidencePreservingCompressedStateV1,
};
// The version ending is part of the second spelling, so a later form of that policy would need an
// enumerator and a row of its own.
constexpr auto json_spellings(StrategyPortfolioConfigV1StatePolicyHistoryPolicy) {
  using E = StrategyPortfolioConfigV1StatePolicyHistoryPolicy;
  return json::spellings<E>({{E::RawPublicHistory, "raw_public_history"},
                             {E::EvidencePreservingCompressedStateV1, "evidence_preserving_compressed_state_v1"}});
}

// One-value constants: the only accepted text is the contract identifier.
enum class StrategyPortfolioConfigV1ContextAdmissionPolicyAssessmentSchema : std::uint8_t { V1 };
// With a single row, reading this member doubles as a version check: any text other than the
// constant fails the whole record, and no later comparison is needed.
constexpr auto json_spellings(StrategyPortfolioConfigV1ContextAdmissionPolicyAssessmentSchema) {
  using E = StrategyPortfolioConfigV1ContextAdmissionPolicyAssessmentSchema;
  return json::spellings<E>({{E::V1, kContextNeedAssessmentSchema}});
}

// A type apart from the assessment schema's, although both have just V1, because each overload
// must yield a different text and the two identifiers cannot be mixed up in an assignment.
enum class StrategyPortfolioConfigV1ContextAdmissionPolicyRouteTreeSchema : std::uint8_t { V1 };
constexpr auto json_spellings(StrategyPortfolioConfigV1ContextAdmissionPolicyRouteTreeSchema) {
  using E = StrategyPortfolioConfigV1ContextAdmissionPolicyRouteTreeSchema;
  return json::spellings<E>({{E::V1, kContextRouteTreeSchema}});
}

// Covers the state policy as a whole, so a record with another contract version is refused
// whatever its remaining members say.
enum class StrategyPortfolioConfigV1StatePolicyContractVersion : std::uint8_t { V1 };
constexpr auto json_spellings(StrategyPortfolioConfigV1StatePolicyContractVersion) {
  using E = StrategyPortfolioConfigV1StatePolicyContractVersion;
  return json::spellings<E>({{E::V1, kAlgorithmStatePolicyVersion}});
}

// Open: members it does not declare are skipped.
struct StrategyPortfolioConfigV1RoutingPolicy {
  // The initial value serves objects built in code. A routing policy read from JSON must state its
  // mode, so an absent "mode" is an error and not Fixed.
  StrategyPortfolioConfigV1RoutingPolicyMode mode = StrategyPortfolioConfigV1RoutingPolicyMode::Fixed;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1RoutingPolicy&,
                         const StrategyPortfolioConfigV1RoutingPolicy&) = default;
};

// Closed.
struct StrategyPortfolioConfigV1ContextAdmissionPolicy {
  StrategyPortfolioConfigV1ContextAdmissionPolicyMode mode = StrategyPortfolioConfigV1ContextAdmissionPolicyMode::Disabled;
  // V1 is the sole enumerator, so a policy built in code already carries the right identifier and
  // writes it without being set.
  StrategyPortfolioConfigV1ContextAdmissionPolicyAssessmentSchema assessment_schema =
      StrategyPortfolioConfigV1ContextAdmissionPolicyAssessmentSchema::V1;
  StrategyPortfolioConfigV1ContextAdmissionPolicyRouteTreeSchema route_tree_schema =
      StrategyPortfolioConfigV1ContextAdmissionPolicyRouteTreeSchema::V1;
  // Signed, and kept as read: -1 stays -1 and 0 stays 0. A consumer must test the range before
  // using it as a count or converting it to an unsigned type.
  std::int64_t max_route_decisions = 0;
  StrategyPortfolioConfigV1ContextAdmissionPolicyLowConfidenceFallbackMode low_confidence_fallback_mode =
      StrategyPortfolioConfigV1ContextAdmissionPolicyLowConfidenceFallbackMode::CompressedHistoryPath;

  static const json::RecordDesc& json_record();
  // Compares all members in turn. A member added to the struct joins the comparison by itself, but
  // reaches the JSON form only once it has a row in json_record().
  friend bool operator==(const StrategyPortfolioConfigV1ContextAdmissionPolicy&,
                         const StrategyPortfolioConfigV1ContextAdmissionPolicy&) = default;
};

// Closed.
struct StrategyPortfolioConfigV1StatePolicy {
  StrategyPortfolioConfigV1StatePolicyContractVersion contract_version =
      StrategyPortfolioConfigV1StatePolicyContractVersion::V1;
  // A default-built state policy has memory disabled, raw public history and both limits at 0.
  StrategyPortfolioConfigV1StatePolicyMemoryPolicy memory_policy = StrategyPortfolioConfigV1StatePolicyMemoryPolicy::Disabled;
  StrategyPortfolioConfigV1StatePolicyHistoryPolicy history_policy =
      StrategyPortfolioConfigV1StatePolicyHistoryPolicy::RawPublicHistory;
  // Zero is merely the starting value; nothing in this record gives it the meaning of "no limit".
  std::int64_t max_memory_chars = 0;
  std::int64_t max_prompt_tokens = 0;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1StatePolicy&,
                         const StrategyPortfolioConfigV1StatePolicy&) = default;
};

}  // namespace pellrun::contracts
