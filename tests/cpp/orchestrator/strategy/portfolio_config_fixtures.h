// A small, valid strategy portfolio configuration for the strategy adapter
// tests, built in code: instances of registered modules, a composition over
// them, a complete initial and per-level budget, the registry snapshot the
// built-in registry gives, and the content hash that matches.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "contracts/strategy_portfolio_config.h"
#include "orchestrator/strategy/portfolio_binding.h"
#include "orchestrator/strategy/portfolio_config_checks.h"
#include "orchestrator/strategy/strategy_registry.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
inline namespace strategy_config_fixtures {

using contracts::StrategyPortfolioConfigV1;
using CompositionMode = contracts::StrategyPortfolioConfigV1CompositionMode;

inline contracts::StrategyPortfolioConfigV1ModuleItem module_item(std::string instance_id, std::string module_id,
                                                                 std::string version = "1.0.0",
                                                                 json::Object params = {}) {
  contracts::StrategyPortfolioConfigV1ModuleItem m;
  m.instance_id = std::move(instance_id);
  m.module_id = std::move(module_id);
  m.module_version = std::move(version);
  m.params = std::move(params);
  return m;
}

inline contracts::StrategyPortfolioConfigV1CompositionNodeItem node_item(std::string node_id, std::string module_ref,
                                                                        std::vector<std::string> depends_on = {},
                                                                        bool terminal = true) {
  contracts::StrategyPortfolioConfigV1CompositionNodeItem n;
  n.node_id = std::move(node_id);
  n.module_ref = std::move(module_ref);
  n.depends_on = std::move(depends_on);
  n.terminal = terminal;
  return n;
}

inline contracts::BudgetV1 complete_budget(std::int64_t tokens = 12000, std::int64_t tool_calls = 4,
                                           std::int64_t nodes = 64, std::int64_t wall_ms = 60000,
                                           std::int64_t cost = 1000000) {
  return contracts::BudgetV1{tokens, tool_calls, nodes, wall_ms, cost};
}

// The snapshot of every registered module as the built-in registry has it.
inline contracts::StrategyPortfolioConfigV1RegistrySnapshot builtin_snapshot() {
  contracts::StrategyPortfolioConfigV1RegistrySnapshot snapshot;
  snapshot.registry_version = "1";
  const StrategyRegistry registry = build_builtin_strategy_registry();
  for (const StrategyRegistryEntry& e : registry.entries()) {
    const StrategyDescriptor& d = e.descriptor;
    snapshot.modules.push_back({d.module_id, d.version, d.capabilities, d.supports_parallel, d.supports_cancellation});
  }
  return snapshot;
}

// Sets config_hash to the configuration's own content hash.
inline StrategyPortfolioConfigV1 sealed(StrategyPortfolioConfigV1 config) {
  config.config_hash = portfolio_config_hash(config);
  return config;
}

// "cfg" version "1": instances a (direct) and b (plan-execute) in fallback
// composition, n-a the entry node and n-b a fallback for it, both terminal;
// a complete initial budget within the default host ceiling; escalation
// off; sealed with its hash.
inline StrategyPortfolioConfigV1 fallback_config() {
  StrategyPortfolioConfigV1 config;
  config.config_id = "cfg";
  config.config_version = "1";
  config.modules = {module_item("a", "direct"), module_item("b", "plan-execute")};
  config.composition.mode = CompositionMode::Fallback;
  config.composition.entry_nodes = {"n-a"};
  auto fallback_node = node_item("n-b", "b");
  fallback_node.fallback_for = "n-a";
  config.composition.nodes = {node_item("n-a", "a"), fallback_node};
  config.budget.initial = complete_budget();
  config.budget.escalation.per_level = complete_budget();
  config.registry_snapshot = builtin_snapshot();
  return sealed(std::move(config));
}

}  // inline namespace strategy_config_fixtures
}  // namespace pellrun::orchestrator::testing
