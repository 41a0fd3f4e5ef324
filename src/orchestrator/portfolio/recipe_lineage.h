// One lineage of a strategy recipe: an independent execution of the recipe
// bound to a portfolio branch. The recipe is not interpreted node by node:
// it is summarised for the model as the extra input "strategy_recipe", and
// the lineage re-executes a fixed shape of the blueprint's own graph under
// lineage-specific node ids ("{graph node}:portfolio:{lineage}"):
//   the portfolio node (a reason step); when the recipe declares a tool
//   operation, the tool node that follows it and the post-tool reason node
//   that follows that; then the verification of the typed candidate and
//   the bounded feedback patch loop.
// Every node runs through the graph node executor with the lineage's own
// value map; nothing is committed to the run here, and no event is emitted.
//
// Several lineages run this at once on scoped threads; everything a lineage
// builds is its own, and it shares only the run context (whose runtime and
// ledger guard themselves) and the branch's patch budget.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "contracts/strategy_binding.h"
#include "json/value.h"
#include "orchestrator/portfolio/feedback_patch_loop.h"
#include "orchestrator/portfolio/portfolio_run_context.h"
#include "orchestrator/run/portfolio_records.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The value names the lineage adds to the committed values.
inline constexpr std::string_view kStrategyRecipeInput = "strategy_recipe";
inline constexpr std::string_view kLineageContextInput = "lineage_context";

// The bounded, model-facing summary of a recipe under "strategy_recipe":
// {contract_version, strategy {module_id, version}, profile_ref,
// operation_kinds (distinct, sorted), entry_node_count,
// terminal_node_count, limits {the six limits}, dispatch_shape
// {fanout_branches, required_outcomes, required_agreement, patch_attempts,
// tool_required (true, false or null)}, public_note}.
json::Value strategy_recipe_summary(const contracts::StrategyRecipe& recipe, const DispatchShape& shape);

// Runs lineage `lineage_index` of a branch under `lineage_id` (the branch's
// plan node id, or "{plan node}:lineage:{index}" when the branch runs
// several lineages). The attempt holds the lineage's execution (the merged
// reason, tool and post-tool steps, with the verifier's evidence merged
// in), its outcome record {lineage id, status text, verifier summary and
// evidence, typed candidate, selected false}, the verifier evidence, the
// typed candidate, the index and the status (from the final verdict;
// skipped_by_policy counts as fail).
//
// Errors end only this lineage: InvalidGraph "node_id" or "input_refs" for
// a malformed portfolio node, "node_id" for a malformed tool or post-tool
// node, "node.failure_policy.action" for a tool node whose action is not
// "continue_to_reason" or "abort"; NodeFailed {lineage, "tool", Unavailable
// "recipe_declared_tool_intent_missing"} when a required tool has no tool
// successor; NodeFailed {lineage, "reason_node", InvalidInput
// "recipe_post_tool_reason_missing"} when the tool node has no post-tool
// reason successor; every executor, verification, patch and
// typed-candidate error unchanged.
std::expected<LineageAttempt, SolveError> execute_recipe_lineage(const PortfolioRunContext& run,
                                                                 const contracts::StrategyRecipe& recipe,
                                                                 const DispatchShape& shape,
                                                                 SharedPatchBudget& patch_budget,
                                                                 std::uint32_t lineage_index, std::string lineage_id);

}  // namespace pellrun::orchestrator
