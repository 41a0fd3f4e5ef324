// The strategy registry: the catalogue of strategy modules a portfolio may
// select, each described by a StrategyDescriptor and carrying the recipe
// kind that picks its recipe builder.
//
// A registry is a plain value that holds no state between requests: every
// caller builds a fresh one with build_builtin_strategy_registry. Lookups
// match the module id and the version byte for byte (no case folding, no
// "latest version"); iteration follows the key (module_id, version), both
// compared byte by byte. A const registry is safe to share between threads.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/routing_decisions.h"
#include "contracts/strategy_profile.h"
#include "orchestrator/strategy/strategy_config_error.h"
#include "reasoning/analysis/recipe_artifacts.h"

namespace pellrun::orchestrator {

using contracts::BudgetClass;
using contracts::MathSignature;
using contracts::RegisteredStrategyRef;
using contracts::RiskBand;
using ArtifactKind = reasoning::RecipeArtifactKind;

// The kind's name as messages print it: "Problem", "Blueprint", ...
std::string_view artifact_kind_name(ArtifactKind kind) noexcept;

enum class StrategyStatus : std::uint8_t { Stable, Experimental, Disabled };

// Selects the recipe builder of a registered module (stored values 0-10).
enum class RecipeKind : std::uint8_t {
  TheoremDirect, Direct, BlueprintOnly, PlanExecute, ReactTool, CriticReflexion,
  BestOfN, RStarSearch, TreeOfThoughts, GraphOfThoughts, SolverSwarm,
};

// Budget units a module of this class reserves: small 1, medium 2, large 3.
constexpr std::uint8_t budget_units(BudgetClass budget_class) noexcept {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(budget_class) + 1);
}

// The public description of one strategy module. Plain value.
struct StrategyDescriptor {
  std::string module_id;
  std::string version;
  std::vector<MathSignature> signatures;   // signatures the module applies to
  std::vector<std::string> capabilities;   // capabilities the module requires
  std::vector<ArtifactKind> consumes;      // artifacts its recipe needs on entry
  std::vector<ArtifactKind> produces;      // artifacts its recipe must produce
  bool supports_parallel = false;
  bool supports_cancellation = false;
  RiskBand max_risk = RiskBand::High;      // highest route risk accepted
  BudgetClass budget_class = BudgetClass::Small;
  StrategyStatus status = StrategyStatus::Stable;

  RegisteredStrategyRef ref() const { return RegisteredStrategyRef{module_id, version}; }
  friend bool operator==(const StrategyDescriptor&, const StrategyDescriptor&) = default;
};

// A registered module: its descriptor and the kind of its recipe.
struct StrategyRegistryEntry {
  StrategyDescriptor descriptor;
  RecipeKind recipe_kind = RecipeKind::Direct;
  friend bool operator==(const StrategyRegistryEntry&, const StrategyRegistryEntry&) = default;
};

// A module id is non-empty, made of "-", ASCII digits and ASCII lower-case
// letters, and neither begins nor ends with "-" nor contains "--".
bool is_valid_module_id(std::string_view module_id) noexcept;
// Three dot-separated runs of ASCII digits, none longer than one digit with
// a leading zero: "1.0.0" and "0.1.0" pass; "1.0", "01.0.0", "1.0.0.1" fail.
bool is_valid_module_version(std::string_view version) noexcept;

class StrategyRegistry {
 public:
  // Registers `entries` in the given order. The first entry whose identity is
  // malformed is InvalidModuleIdentity; one whose key is already registered
  // is DuplicateModule. Nothing partial is returned.
  static std::expected<StrategyRegistry, StrategyConfigError> build(std::vector<StrategyRegistryEntry> entries);

  // The descriptor, or the whole entry, registered under exactly this pair;
  // nullptr when there is none. The pointer lives as long as the registry.
  const StrategyDescriptor* descriptor(std::string_view module_id, std::string_view version) const;
  const StrategyRegistryEntry* entry(std::string_view module_id, std::string_view version) const;

  // Every entry in key order.
  std::span<const StrategyRegistryEntry> entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }

 private:
  StrategyRegistry() = default;
  std::vector<StrategyRegistryEntry> entries_;  // sorted by (module_id, version)
};

// The registry of the eleven built-in modules. The built-in table always
// registers cleanly (its tests show it); a failure would be a defect of the
// table and is raised as an invariant violation, never returned.
StrategyRegistry build_builtin_strategy_registry();

// The same registry, or the table's own error: the form for callers that
// must report a defective built-in table as an error value instead of
// stopping (the solve facade's built-in profile).
std::expected<StrategyRegistry, StrategyConfigError> build_checked_builtin_strategy_registry();

}  // namespace pellrun::orchestrator
