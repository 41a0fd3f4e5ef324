/*
 * Folds a binding's recipes into one execution policy in a single pass, then settles the counts
 * that depend on all of them together. Operation limits add up across recipes, required counts
 * keep the largest demand, and the plan and tool flags only ever turn on. Each recipe also leaves
 * one fanout number, from which the portfolio semantics pick the branch counts. The quorum
 * comparison comes last because it needs both the final branch counts and the final required
 * counts.
 */
#include "orchestrator/strategy/binding_policy.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "orchestrator/strategy/recipe_validation.h"

namespace pellrun::orchestrator {

namespace {

using contracts::StrategyOperation;
using contracts::StrategyRecipe;

constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::string_view kIncomplete = "reason, verify, and synthesize operations are mandatory";

core::PortError invalid(std::string_view code, std::string_view message) {
  return core::PortError(core::PortErrorKind::InvalidInput, code, message);
}

// Adds in 64 bits, where two 32-bit values cannot wrap, then clamps: 4294967295 plus 1 stays
// 4294967295 instead of becoming 0.
void add_saturating(std::uint32_t& total, std::uint32_t value) noexcept {
  total = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{total} + value, kU32Max));
}

std::string_view kind_name(const StrategyOperation& operation) noexcept {
  return std::visit([](const auto& op) -> std::string_view { return op.kKind; }, operation.value);
}

// The set holds views into the recipe's own node ids, so it must not outlive the recipe. A recipe
// without edges passes, and an edge from a node to itself is not refused here.
bool edges_are_valid(const StrategyRecipe& recipe) {
  std::set<std::string_view> ids;
  for (const auto& node : recipe.nodes) ids.insert(node.node_id);
  return std::all_of(recipe.edges.begin(), recipe.edges.end(), [&](const contracts::StrategyRecipeEdge& edge) {
    return ids.contains(edge.from) && ids.contains(edge.to) && edge.max_traversals >= 1;
  });
}

}  // namespace

std::expected<contracts::StrategyExecutionPolicy, core::PortError> check_strategy_binding(
    const contracts::StrategyPortfolioBinding& binding) {
  if (binding.contract_version != contracts::kStrategyPortfolioBindingVersion) {
    return std::unexpected(invalid("strategy_binding_version_unsupported", binding.contract_version));
  }
  if (binding.recipes.empty()) return std::unexpected(invalid("strategy_binding_empty", binding.config_ref));

  contracts::StrategyExecutionPolicy policy;
  policy.candidate_branches = 0;
  policy.execution_fanout_branches = 1;
  policy.required_outcomes = 1;
  policy.required_agreement = 1;

  std::vector<std::uint32_t> fanouts;
  fanouts.reserve(binding.recipes.size());
  bool has_synthesize = false;
  for (const StrategyRecipe& recipe : binding.recipes) {
    if (recipe.contract_version != contracts::kStrategyRecipeVersion) {
      return std::unexpected(invalid("strategy_recipe_version_unsupported", recipe.contract_version));
    }
    if (auto valid = validate_strategy_recipe(recipe); !valid) {
      return std::unexpected(invalid("strategy_recipe_invalid", valid.error().display()));
    }
    const contracts::StrategyRecipeLimits& limits = recipe.limits;
    add_saturating(policy.max_reason_operations, limits.max_reason_operations);
    add_saturating(policy.max_tool_operations, limits.max_tool_operations);
    add_saturating(policy.max_verify_operations, limits.max_verify_operations);
    add_saturating(policy.max_patch_operations, limits.max_patch_operations);
    add_saturating(policy.max_node_visits, limits.max_node_visits);
    if (!edges_are_valid(recipe)) return std::unexpected(invalid("strategy_recipe_edge_invalid", recipe.profile_ref));

    // Starting at 1 makes a recipe without a fanout node count as one branch. Several fanout nodes
    // do not multiply: branches of 2 and 3 give 3.
    std::uint32_t fanout = 1;
    for (const contracts::StrategyRecipeNode& node : recipe.nodes) {
      const auto& op = node.operation.value;
      if (const auto* reason = std::get_if<StrategyOperation::Reason>(&op)) {
        if (reason->role == contracts::ReasonRole::Plan) policy.plan_required = true;
      } else if (std::holds_alternative<StrategyOperation::Tool>(op)) {
        policy.tools_allowed = true;
      } else if (const auto* synthesize = std::get_if<StrategyOperation::Synthesize>(&op)) {
        if (!synthesize->require_verified) {
          return std::unexpected(invalid("strategy_unverified_synthesis_forbidden", recipe.profile_ref));
        }
        // One synthesize node anywhere in the portfolio satisfies the later completeness check,
        // but an unverified one in any recipe ends the call before this point.
        has_synthesize = true;
      } else if (const auto* out = std::get_if<StrategyOperation::Fanout>(&op)) {
        fanout = std::max(fanout, out->branches);
      } else if (const auto* quorum = std::get_if<StrategyOperation::Quorum>(&op)) {
        policy.required_outcomes = std::max(policy.required_outcomes, quorum->required_outcomes);
        policy.required_agreement = std::max(policy.required_agreement, quorum->required_agreement);
      }
      policy.operation_path.push_back(recipe.strategy.module_id + "@" + recipe.strategy.version + "/" + node.node_id +
                                      ":" + std::string(kind_name(node.operation)));
    }
    fanouts.push_back(fanout);
  }

  // With fanouts 2, 3 and 1 the sum is 6, the largest 3 and the first 2. Single and sequential
  // then yield 3 candidates and an execution fanout of 2, fallback and budget escalation 6 and 2,
  // parallel and quorum 6 and 6.
  std::uint32_t sum = 0;
  for (std::uint32_t fanout : fanouts) add_saturating(sum, fanout);
  sum = std::max<std::uint32_t>(sum, 1);
  // Dereferencing here and front() below need a non-empty list, which the early refusal of a
  // binding without recipes guarantees.
  const std::uint32_t largest = *std::max_element(fanouts.begin(), fanouts.end());
  const std::uint32_t first = fanouts.front();
  const auto& semantics = binding.semantics.value;
  using contracts::PortfolioSemantics;
  if (std::holds_alternative<PortfolioSemantics::Single>(semantics) ||
      std::holds_alternative<PortfolioSemantics::Sequential>(semantics)) {
    policy.candidate_branches = largest;
    policy.execution_fanout_branches = first;
  } else if (std::holds_alternative<PortfolioSemantics::Fallback>(semantics) ||
             std::holds_alternative<PortfolioSemantics::BudgetEscalation>(semantics)) {
    policy.candidate_branches = sum;
    policy.execution_fanout_branches = first;
  } else {
    policy.candidate_branches = sum;
    policy.execution_fanout_branches = sum;
  }

  if (const auto* quorum = std::get_if<PortfolioSemantics::Quorum>(&semantics)) {
    // Must precede the narrowing cast, which would turn 4294967297 into 1 and so weaken the
    // quorum.
    if (quorum->required > kU32Max) {
      return std::unexpected(invalid("strategy_quorum_invalid", std::to_string(quorum->required)));
    }
    const auto required = static_cast<std::uint32_t>(quorum->required);
    // A required value of 0 changes nothing, since both counts are already at least 1.
    policy.required_outcomes = std::max(policy.required_outcomes, required);
    policy.required_agreement = std::max(policy.required_agreement, required);
  }

  if (policy.max_reason_operations < 1 || policy.max_verify_operations < 1 || !has_synthesize) {
    return std::unexpected(invalid("strategy_recipe_incomplete", kIncomplete));
  }
  // Three sequential recipes of fanout 1 give one candidate branch, so a required count of 2 is
  // refused; under fallback they give three and it passes.
  if (policy.required_agreement > policy.candidate_branches || policy.required_outcomes > policy.candidate_branches) {
    return std::unexpected(invalid("strategy_quorum_exceeds_fanout", std::to_string(policy.candidate_branches)));
  }
  return policy;
}

}  // namespace pellrun::orchestrator
