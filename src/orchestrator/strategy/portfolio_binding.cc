/*
 * Turns a profile into recipes in two steps: selection resolution yields the modules and their
 * composition, then each module is looked up in the registry and built into a recipe with its
 * profile reference and tuning. The binding is filled locally and returned only once every recipe
 * has been built. Separately, the same kind of registry can be reduced to plain summary records.
 */
#include "orchestrator/strategy/portfolio_binding.h"

#include <utility>

#include "orchestrator/strategy/selection_resolution.h"
#include "orchestrator/strategy/strategy_recipe.h"

namespace pellrun::orchestrator {

std::expected<StrategyPortfolioBinding, StrategyConfigError> bind_strategy_portfolio(
    const StrategyRegistry& registry, const contracts::StrategyProfile& profile, MathSignature signature,
    RiskBand risk, std::span<const std::string> available_capabilities, std::uint8_t available_budget_units) {
  // The resolver takes the budget units before the capabilities, the reverse of this function's
  // own parameter order.
  auto resolved =
      resolve_strategy_selections(registry, profile, signature, risk, available_budget_units, available_capabilities);
  if (!resolved) return std::unexpected(resolved.error());

  StrategyPortfolioBinding binding;
  binding.recipes.reserve(resolved->modules.size());
  for (const ResolvedStrategyModule& module : resolved->modules) {
    const StrategyDescriptor& d = module.descriptor;
    // The recipe builder takes the registry entry, whereas the resolved module is identified here
    // through its descriptor, hence this lookup by id and version.
    const StrategyRegistryEntry* entry = registry.entry(d.module_id, d.version);
    if (entry == nullptr) return std::unexpected(StrategyConfigError::unknown_module(d.module_id, d.version));
    auto recipe = build_builtin_recipe(*entry, module.profile_ref, module.tuning);
    if (!recipe) return std::unexpected(recipe.error());
    binding.recipes.push_back(std::move(*recipe));
  }
  binding.contract_version = std::string(contracts::kStrategyPortfolioBindingVersion);
  // Moves out of resolved, so its config_ref must not be read after this line.
  binding.config_ref = std::move(resolved->config_ref);
  binding.semantics = resolved->composition.semantics;
  binding.reserved_budget_units = resolved->composition.reserved_budget_units;
  if (resolved->fallback) binding.fallback = resolved->fallback->ref();
  return binding;
}

std::vector<RegistrySnapshotEntry> registry_snapshot_entries(const StrategyRegistry& registry) {
  std::vector<RegistrySnapshotEntry> out;
  out.reserve(registry.size());
  for (const StrategyRegistryEntry& e : registry.entries()) {
    const StrategyDescriptor& d = e.descriptor;
    out.push_back(RegistrySnapshotEntry{d.module_id, d.version, d.supports_parallel, d.supports_cancellation, d.status,
                                        d.budget_class});
  }
  return out;
}

}  // namespace pellrun::orchestrator
