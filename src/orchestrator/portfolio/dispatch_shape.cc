/*
 * Folds a recipe's nodes into the numbers that steer a branch run, and answers separately whether
 * a recipe or a whole binding fans out. The functions only read their argument and share no state,
 * so they can be called in any order. Node order does not affect the shape, because the fields are
 * combined by maximum or logical or.
 */
#include "orchestrator/portfolio/dispatch_shape.h"

#include <algorithm>
#include <variant>

namespace pellrun::orchestrator {

using contracts::StrategyOperation;

DispatchShape dispatch_shape_of(const contracts::StrategyRecipe& recipe) {
  DispatchShape shape;  // fanout, outcomes and agreement 1; patches 0; no tool
  for (const contracts::StrategyRecipeNode& node : recipe.nodes) {
    const auto& op = node.operation.value;
    if (const auto* fanout = std::get_if<StrategyOperation::Fanout>(&op)) {
      shape.fanout_branches = std::max(shape.fanout_branches, fanout->branches);
    } else if (const auto* quorum = std::get_if<StrategyOperation::Quorum>(&op)) {
      // The two maxima are independent: quorums of (3 outcomes, 1 agreement) and (2, 2) give 3 and
      // 2, a pair neither node states.
      shape.required_outcomes = std::max(shape.required_outcomes, quorum->required_outcomes);
      shape.required_agreement = std::max(shape.required_agreement, quorum->required_agreement);
    } else if (const auto* patch = std::get_if<StrategyOperation::Patch>(&op)) {
      shape.patch_attempts = std::max(shape.patch_attempts, patch->max_attempts);
    } else if (const auto* tool = std::get_if<StrategyOperation::Tool>(&op)) {
      shape.tool_required = shape.tool_required.value_or(false) || tool->required;
    }
  }
  return shape;
}

bool recipe_fans_out(const contracts::StrategyRecipe& recipe) {
  return std::any_of(recipe.nodes.begin(), recipe.nodes.end(), [](const contracts::StrategyRecipeNode& node) {
    const auto* fanout = std::get_if<StrategyOperation::Fanout>(&node.operation.value);
    return fanout != nullptr && fanout->branches > 1;
  });
}

bool binding_fans_out(const contracts::StrategyPortfolioBinding& binding) {
  return std::any_of(binding.recipes.begin(), binding.recipes.end(), recipe_fans_out);
}

}  // namespace pellrun::orchestrator
