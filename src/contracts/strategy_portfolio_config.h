// StrategyPortfolioConfigV1: the frozen configuration of a strategy
// portfolio (modules, composition graph, winner and cancellation policies,
// budget, registry snapshot, environment patches, content hash).
//
// Read only from a JSON value (object or array form), written only as a JSON
// value; there is no typed text writer. The value writer leaves absent
// optional members out (never null), so a configuration converted back,
// without `config_hash`, gives the compact sorted text whose digest the
// portfolio code compares with the carried `config_hash`.
//
// The top-level record is closed (an extra member is "unknown field" listing
// the 14 names); every part record is open (extra members are skipped and do
// not come back on writing). The reader checks JSON shape only: any text,
// any list length, any signed 64-bit integer; meaning is checked later by
// the portfolio code. `budget` is the budget block of budget.h and the three
// policies are those of portfolio_policies.h.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "contracts/budget.h"
#include "contracts/portfolio_policies.h"
#include "contracts/schema_version.h"
#include "json/record.h"

namespace pellrun::contracts {

enum class StrategyPortfolioConfigV1CompositionMode : std::uint8_t {
  Single, Sequential, Fallback, Parallel, Quorum, BudgetEscalation,
};
constexpr auto json_spellings(StrategyPortfolioConfigV1CompositionMode) {
  using E = StrategyPortfolioConfigV1CompositionMode;
  return json::spellings<E>({{E::Single, "single"}, {E::Sequential, "sequential"}, {E::Fallback, "fallback"},
                             {E::Parallel, "parallel"}, {E::Quorum, "quorum"},
                             {E::BudgetEscalation, "budget_escalation"}});
}

enum class StrategyPortfolioConfigV1WinnerPolicySelection : std::uint8_t {
  FirstVerified, HighestVerificationScore, QuorumEquivalent, LowestCostVerified, AllComplete,
};
constexpr auto json_spellings(StrategyPortfolioConfigV1WinnerPolicySelection) {
  using E = StrategyPortfolioConfigV1WinnerPolicySelection;
  return json::spellings<E>({{E::FirstVerified, "first_verified"},
                             {E::HighestVerificationScore, "highest_verification_score"},
                             {E::QuorumEquivalent, "quorum_equivalent"},
                             {E::LowestCostVerified, "lowest_cost_verified"},
                             {E::AllComplete, "all_complete"}});
}

enum class StrategyPortfolioConfigV1WinnerPolicyTieBreaker : std::uint8_t { ConfigOrder, LowestCost, StableInstanceId };
constexpr auto json_spellings(StrategyPortfolioConfigV1WinnerPolicyTieBreaker) {
  using E = StrategyPortfolioConfigV1WinnerPolicyTieBreaker;
  return json::spellings<E>(
      {{E::ConfigOrder, "config_order"}, {E::LowestCost, "lowest_cost"}, {E::StableInstanceId, "stable_instance_id"}});
}

enum class StrategyPortfolioConfigV1CancellationPolicyMode : std::uint8_t { CancelLosers, AwaitAll, KeepFallbacks };
constexpr auto json_spellings(StrategyPortfolioConfigV1CancellationPolicyMode) {
  using E = StrategyPortfolioConfigV1CancellationPolicyMode;
  return json::spellings<E>(
      {{E::CancelLosers, "cancel_losers"}, {E::AwaitAll, "await_all"}, {E::KeepFallbacks, "keep_fallbacks"}});
}

enum class StrategyPortfolioConfigV1ConfigPatcheItemSource : std::uint8_t { Environment };
constexpr auto json_spellings(StrategyPortfolioConfigV1ConfigPatcheItemSource) {
  using E = StrategyPortfolioConfigV1ConfigPatcheItemSource;
  return json::spellings<E>({{E::Environment, "environment"}});
}

// One strategy module instance.
struct StrategyPortfolioConfigV1ModuleItem {
  std::string instance_id;
  std::string module_id;
  std::string module_version;
  json::Object params;  // any members; must be an object
  std::vector<std::string> required_capabilities;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1ModuleItem&,
                         const StrategyPortfolioConfigV1ModuleItem&) = default;
};

// One node of the composition graph.
struct StrategyPortfolioConfigV1CompositionNodeItem {
  std::string node_id;
  std::string module_ref;  // names a module instance
  std::vector<std::string> depends_on;
  bool terminal = false;
  std::optional<std::string> fallback_for;
  std::optional<std::int64_t> escalation_level;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1CompositionNodeItem&,
                         const StrategyPortfolioConfigV1CompositionNodeItem&) = default;
};

struct StrategyPortfolioConfigV1Composition {
  StrategyPortfolioConfigV1CompositionMode mode = StrategyPortfolioConfigV1CompositionMode::Single;
  std::vector<std::string> entry_nodes;
  std::vector<StrategyPortfolioConfigV1CompositionNodeItem> nodes;
  std::optional<std::int64_t> quorum;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1Composition&,
                         const StrategyPortfolioConfigV1Composition&) = default;
};

struct StrategyPortfolioConfigV1WinnerPolicy {
  StrategyPortfolioConfigV1WinnerPolicySelection selection = StrategyPortfolioConfigV1WinnerPolicySelection::FirstVerified;
  StrategyPortfolioConfigV1WinnerPolicyTieBreaker tie_breaker = StrategyPortfolioConfigV1WinnerPolicyTieBreaker::ConfigOrder;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1WinnerPolicy&,
                         const StrategyPortfolioConfigV1WinnerPolicy&) = default;
};

struct StrategyPortfolioConfigV1CancellationPolicy {
  StrategyPortfolioConfigV1CancellationPolicyMode mode = StrategyPortfolioConfigV1CancellationPolicyMode::CancelLosers;
  std::int64_t grace_period_ms = 0;  // a negative value is read as is

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1CancellationPolicy&,
                         const StrategyPortfolioConfigV1CancellationPolicy&) = default;
};

// One module as the registry knew it.
struct StrategyPortfolioConfigV1RegistrySnapshotModuleItem {
  std::string module_id;
  std::string module_version;
  std::vector<std::string> capabilities;
  bool supports_parallel = false;
  bool supports_cancellation = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1RegistrySnapshotModuleItem&,
                         const StrategyPortfolioConfigV1RegistrySnapshotModuleItem&) = default;
};

struct StrategyPortfolioConfigV1RegistrySnapshot {
  std::string registry_version;
  std::vector<StrategyPortfolioConfigV1RegistrySnapshotModuleItem> modules;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1RegistrySnapshot&,
                         const StrategyPortfolioConfigV1RegistrySnapshot&) = default;
};

// One patch an environment variable applied. `value` is required and null
// is a value here (written back as null), not an absence.
struct StrategyPortfolioConfigV1ConfigPatcheItem {
  StrategyPortfolioConfigV1ConfigPatcheItemSource source = StrategyPortfolioConfigV1ConfigPatcheItemSource::Environment;
  std::string environment_variable;
  std::string json_pointer;
  json::Value value;
  bool applied = false;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1ConfigPatcheItem&,
                         const StrategyPortfolioConfigV1ConfigPatcheItem&) = default;
};

struct StrategyPortfolioConfigV1 {
  SchemaVersionV1 schema_version = SchemaVersionV1::V1;
  std::string config_id;
  std::string config_version;  // a text, not a number
  std::optional<StrategyPortfolioConfigV1RoutingPolicy> routing_policy;
  std::optional<StrategyPortfolioConfigV1ContextAdmissionPolicy> context_admission_policy;
  std::optional<StrategyPortfolioConfigV1StatePolicy> state_policy;
  std::vector<StrategyPortfolioConfigV1ModuleItem> modules;
  StrategyPortfolioConfigV1Composition composition;
  StrategyPortfolioConfigV1WinnerPolicy winner_policy;
  StrategyPortfolioConfigV1CancellationPolicy cancellation_policy;
  StrategyPortfolioConfigV1Budget budget;
  StrategyPortfolioConfigV1RegistrySnapshot registry_snapshot;
  std::vector<StrategyPortfolioConfigV1ConfigPatcheItem> config_patches;
  std::string config_hash;  // any text; compared by the portfolio code

  // Reads a configuration from a JSON value; the reader's message on error,
  // nothing partial.
  static std::expected<StrategyPortfolioConfigV1, json::ReadError> deserialize(const json::Value& value);
  // The configuration as a JSON value (keys sorted, absent optionals left
  // out). Cannot fail.
  json::Value serialize() const;

  static const json::RecordDesc& json_record();
  friend bool operator==(const StrategyPortfolioConfigV1&, const StrategyPortfolioConfigV1&) = default;
};

}  // namespace pellrun::contracts
