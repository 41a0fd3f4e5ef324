/*
 * Projects the bound recipes into module, version and profile triples, copied on each call, so the
 * result stays valid after the strategy is gone.
 */
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

std::vector<SelectedStrategyModule> ExecutionStrategy::selected_modules() const {
  std::vector<SelectedStrategyModule> modules;
  modules.reserve(binding.recipes.size());
  for (const contracts::StrategyRecipe& recipe : binding.recipes) {
    modules.push_back(SelectedStrategyModule{recipe.strategy.module_id, recipe.strategy.version, recipe.profile_ref});
  }
  return modules;
}

}  // namespace pellrun::orchestrator
