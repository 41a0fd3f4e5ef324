// The strategy portfolio binding: a frozen profile resolved against the
// registry (resolve_strategy_selections) with every selected module bound to
// its recipe, as the portfolio runtime and the delivery record take it; and
// the per-module registry summary that configuration checks compare with a
// configuration's registry snapshot. Pure; the registry is only read.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "contracts/strategy_binding.h"
#include "contracts/strategy_profile.h"
#include "orchestrator/strategy/strategy_config_error.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {

using contracts::StrategyPortfolioBinding;

// Resolves `profile` with the route's signature and risk, the available
// capabilities and units, then builds each resolved module's recipe
// (build_builtin_recipe) in resolved order. The first error is returned
// unchanged and nothing partial survives; a resolved module missing from
// the registry is UnknownModule. The binding keeps config_ref, semantics,
// reserved units, the recipes and the fallback's identity.
std::expected<StrategyPortfolioBinding, StrategyConfigError> bind_strategy_portfolio(
    const StrategyRegistry& registry, const contracts::StrategyProfile& profile, MathSignature signature,
    RiskBand risk, std::span<const std::string> available_capabilities, std::uint8_t available_budget_units);

// One registered module as configuration checks compare it.
struct RegistrySnapshotEntry {
  std::string module_id;
  std::string version;
  bool supports_parallel = false;
  bool supports_cancellation = false;
  StrategyStatus status = StrategyStatus::Stable;
  BudgetClass budget_class = BudgetClass::Small;
  friend bool operator==(const RegistrySnapshotEntry&, const RegistrySnapshotEntry&) = default;
};

// One entry per registered module, in key order.
std::vector<RegistrySnapshotEntry> registry_snapshot_entries(const StrategyRegistry& registry);

}  // namespace pellrun::orchestrator
