// The dispatch shape of a bound strategy recipe: how many lineages a
// branch runs (the largest fanout), how many passing and agreeing
// lineages it needs (the largest quorum), how many feedback patches a
// lineage may make (the largest patch operation) and whether the recipe
// runs a tool step. Pure.
#pragma once

#include "contracts/strategy_binding.h"
#include "orchestrator/run/portfolio_records.h"

namespace pellrun::orchestrator {

// Over the recipe's nodes in order: fanout_branches the largest fanout
// branches (at least 1); required_outcomes and required_agreement the
// largest of the quorum operations (each at least 1); patch_attempts the
// largest patch max_attempts (0 without one); tool_required absent without
// a tool operation, else whether any tool operation is required.
DispatchShape dispatch_shape_of(const contracts::StrategyRecipe& recipe);

// True when a fanout operation of the recipe asks for more than one branch.
bool recipe_fans_out(const contracts::StrategyRecipe& recipe);
// True when any recipe of the binding fans out.
bool binding_fans_out(const contracts::StrategyPortfolioBinding& binding);

}  // namespace pellrun::orchestrator
