/*
 * Turns a portfolio into a validated graph of plan nodes, each tied to a recipe by index. One
 * builder follows a configuration's composition and looks up recipes by the last part of their
 * reference; the other derives nodes and links from the binding's semantics alone. Both fill a
 * local plan and hand it to the same validation as their last step, so a caller receives either a
 * plan that passed or the first error. Validation settles ids and references before it searches
 * for cycles, because the search relies on them.
 */
#include "orchestrator/strategy/portfolio_plan.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "orchestrator/run/portfolio_collections.h"

namespace pellrun::orchestrator {

namespace {

using contracts::PortfolioSemantics;
using Mode = contracts::StrategyPortfolioConfigV1CompositionMode;
using Selection = contracts::StrategyPortfolioConfigV1WinnerPolicySelection;

// Held as a signed 64-bit number so that the configuration's signed values are compared without a
// sign conversion.
constexpr std::int64_t kU32Max = std::numeric_limits<std::uint32_t>::max();

core::PortError invalid(std::string_view code, std::string_view message) {
  return core::PortError(core::PortErrorKind::InvalidInput, code, message);
}

// The composition mode of the same position as the semantics' kind.
Mode mode_of(const PortfolioSemantics& semantics) noexcept {
  // Relies on the variant's alternatives and the enumerators of Mode standing in the same order;
  // adding or moving one on a single side would silently pick another mode.
  return static_cast<Mode>(semantics.value.index());
}

// Visiting marks a node that is still on the search stack, Finished one whose dependencies have
// all been explored. Meeting the first again means a cycle, meeting the second does not.
enum class VisitState : std::uint8_t { Unvisited, Visiting, Finished };

// Depth-first search over the dependency edges, iterative. Every
// dependency is a node id (validated before).
std::expected<void, core::PortError> check_dependency_cycles(const PortfolioRuntimePlan& plan) {
  // The keys are views into plan.nodes, which stays unchanged during the search. The map's
  // ascending order fixes the starting points, so the node named in a cycle error does not depend
  // on the order of the node list.
  std::map<std::string_view, std::size_t> index;
  for (std::size_t i = 0; i < plan.nodes.size(); ++i) index.emplace(plan.nodes[i].node_id, i);
  std::vector<VisitState> state(plan.nodes.size(), VisitState::Unvisited);
  // A suspended visit: next_dependency is where the node's list is taken up again once the node
  // above it on the stack has finished.
  struct Frame {
    std::size_t node;
    std::size_t next_dependency;
  };
  std::vector<Frame> stack;
  for (const auto& [id, start] : index) {
    if (state[start] != VisitState::Unvisited) continue;
    state[start] = VisitState::Visiting;
    stack.push_back(Frame{start, 0});
    while (!stack.empty()) {
      // This reference is invalid after the push_back at the end of the loop body, which may move
      // the frames; it must be fetched anew in each round.
      Frame& top = stack.back();
      const std::vector<std::string>& deps = plan.nodes[top.node].depends_on;
      if (top.next_dependency == deps.size()) {
        state[top.node] = VisitState::Finished;
        stack.pop_back();
        continue;
      }
      // The counter moves on before the push, so the node resumes at its next dependency. If a
      // depends on b and b on a, the search starts at a, pushes b, then finds a still Visiting and
      // reports a. An unknown id would make at() throw.
      const std::size_t target = index.at(deps[top.next_dependency++]);
      if (state[target] == VisitState::Visiting) {
        return std::unexpected(invalid("portfolio_runtime_cycle", plan.nodes[target].node_id));
      }
      // A dependency shared by two nodes is legal and is not walked twice; each node is pushed at
      // most once.
      if (state[target] == VisitState::Finished) continue;
      state[target] = VisitState::Visiting;
      stack.push_back(Frame{target, 0});
    }
  }
  return {};
}

}  // namespace

std::expected<void, core::PortError> validate_portfolio_runtime_plan(const PortfolioRuntimePlan& plan) {
  if (plan.nodes.empty() || plan.entry_nodes.empty() || plan.quorum == 0) {
    return std::unexpected(invalid("portfolio_runtime_plan_empty", "plan"));
  }
  // All ids are collected before any reference is checked, so an entry, dependency or fallback may
  // name a node that stands later in the list.
  std::set<std::string_view> ids;
  for (const PortfolioPlanNode& node : plan.nodes) {
    if (!ids.insert(node.node_id).second) return std::unexpected(invalid("portfolio_runtime_node_duplicate", "node_id"));
  }
  for (const std::string& entry : plan.entry_nodes) {
    if (!ids.contains(entry)) return std::unexpected(invalid("portfolio_runtime_entry_unknown", entry));
  }
  for (const PortfolioPlanNode& node : plan.nodes) {
    for (const std::string& dep : node.depends_on) {
      if (dep == node.node_id || !ids.contains(dep)) {
        return std::unexpected(invalid("portfolio_runtime_dependency_invalid", dep));
      }
    }
    if (node.fallback_for && (*node.fallback_for == node.node_id || !ids.contains(*node.fallback_for))) {
      return std::unexpected(invalid("portfolio_runtime_fallback_invalid", *node.fallback_for));
    }
  }
  // Must follow the loop above, which has proved that every dependency is a known id.
  if (auto acyclic = check_dependency_cycles(plan); !acyclic) return acyclic;
  // A quorum equal to the node count is allowed: 3 nodes accept 3 and refuse 4.
  if (plan.nodes.size() < plan.quorum) {
    return std::unexpected(invalid("portfolio_runtime_quorum_invalid", std::to_string(plan.quorum)));
  }
  return {};
}

std::expected<PortfolioRuntimePlan, core::PortError> build_portfolio_runtime_plan(
    const contracts::StrategyPortfolioConfigV1& config, const contracts::StrategyPortfolioBinding& binding) {
  // The text after the last '/' of each recipe's profile ref -> its
  // position; refs without '/' name no module.
  std::map<std::string, std::size_t, std::less<>> recipe_by_key;
  auto suffixes = reference_suffix_index(std::span(binding.recipes), 0, [](const auto& recipe) {
    return std::string_view(recipe.profile_ref);
  });
  for (auto& [suffix, position] : suffixes) {
    recipe_by_key.insert_or_assign(std::move(suffix), position);  // the later recipe wins
  }
  std::set<std::string_view> instances;
  for (const auto& module : config.modules) instances.insert(module.instance_id);

  PortfolioRuntimePlan plan;
  const auto& composition = config.composition;
  plan.nodes.reserve(composition.nodes.size());
  for (std::size_t position = 0; position < composition.nodes.size(); ++position) {
    const auto& node = composition.nodes[position];
    // Two lookups keep two causes apart: a name the configuration does not define, and a defined
    // module for which the binding has no recipe.
    if (!instances.contains(node.module_ref)) {
      return std::unexpected(invalid("portfolio_unknown_module_ref", node.module_ref));
    }
    auto recipe = recipe_by_key.find(node.module_ref);
    if (recipe == recipe_by_key.end()) {
      return std::unexpected(invalid("portfolio_recipe_binding_missing", node.module_ref));
    }
    std::optional<std::uint32_t> level;
    if (node.escalation_level) {
      // Tested before narrowing, since 4294967296 would otherwise become level 0.
      if (*node.escalation_level < 0 || *node.escalation_level > kU32Max) {
        return std::unexpected(invalid("portfolio_escalation_level_invalid", std::to_string(*node.escalation_level)));
      }
      level = static_cast<std::uint32_t>(*node.escalation_level);
    }
    // recipe_index points into binding.recipes and position into the composition's node list; the
    // two can differ, and nodes with the same module_ref share one recipe.
    plan.nodes.push_back(PortfolioPlanNode{
        .node_id = node.node_id,
        .module_ref = node.module_ref,
        .depends_on = node.depends_on,
        .fallback_for = node.fallback_for,
        .escalation_level = level,
        .recipe_index = recipe->second,
        .position = position,
        .terminal = node.terminal,
    });
  }
  plan.entry_nodes = composition.entry_nodes;
  if (config.cancellation_policy.grace_period_ms < 0) {
    return std::unexpected(invalid("portfolio_grace_period_invalid", "negative"));
  }
  plan.grace_period_ms = config.cancellation_policy.grace_period_ms;
  const std::int64_t levels = config.budget.escalation.max_levels;
  if (levels < 0 || levels > kU32Max) return std::unexpected(invalid("portfolio_escalation_levels_invalid", "negative"));
  plan.max_escalation_levels = static_cast<std::uint32_t>(levels);
  if (!composition.quorum) {
    plan.quorum = 1;
  } else if (*composition.quorum >= 0 && *composition.quorum <= kU32Max) {
    plan.quorum = static_cast<std::uint32_t>(*composition.quorum);
  } else {
    plan.quorum = 0;  // refused by the validation as an empty plan
  }
  plan.escalation_enabled = config.budget.escalation.enabled;
  plan.tie_breaker = config.winner_policy.tie_breaker;
  plan.cancellation_mode = config.cancellation_policy.mode;
  plan.selection = config.winner_policy.selection;
  plan.mode = composition.mode;
  if (auto valid = validate_portfolio_runtime_plan(plan); !valid) return std::unexpected(std::move(valid).error());
  return plan;
}

std::expected<PortfolioRuntimePlan, core::PortError> default_portfolio_runtime_plan(
    const contracts::StrategyPortfolioBinding& binding) {
  const Mode mode = mode_of(binding.semantics);
  const std::size_t n = binding.recipes.size();
  // Used for a node's own id and for links to its predecessor, so the two always match.
  auto node_id = [](std::size_t i) { return "portfolio-node-" + std::to_string(i); };

  PortfolioRuntimePlan plan;
  plan.nodes.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    PortfolioPlanNode node;
    node.node_id = node_id(i);
    node.module_ref = binding.recipes[i].profile_ref;
    node.recipe_index = i;
    node.position = i;
    // With three sequential recipes, node 1 depends on node 0 and node 2 on node 1; only node 0
    // becomes an entry and only node 2 is terminal. With three fallback recipes the links go into
    // fallback_for instead, node 0 is again the only entry, and all three are terminal.
    if (mode == Mode::Sequential && i > 0) node.depends_on.push_back(node_id(i - 1));
    if (mode == Mode::Fallback && i > 0) node.fallback_for = node_id(i - 1);
    // Levels beyond 32 bits would need more recipes than memory holds.
    if (mode == Mode::BudgetEscalation) node.escalation_level = static_cast<std::uint32_t>(i);
    node.terminal = mode != Mode::Sequential || i + 1 == n;
    plan.nodes.push_back(std::move(node));
  }
  for (const PortfolioPlanNode& node : plan.nodes) {
    // An absent level counts as 0, so single, parallel and quorum nodes all become entries, while
    // under budget escalation only node 0 does.
    if (node.depends_on.empty() && !node.fallback_for && node.escalation_level.value_or(0) == 0) {
      plan.entry_nodes.push_back(node.node_id);
    }
  }
  const auto* quorum = std::get_if<PortfolioSemantics::Quorum>(&binding.semantics.value);
  if (quorum != nullptr) {
    // A required count beyond 32 bits becomes 0, which the validation refuses.
    plan.quorum = quorum->required <= static_cast<std::uint64_t>(kU32Max) ? static_cast<std::uint32_t>(quorum->required) : 0;
  } else {
    plan.quorum = 1;
  }
  // Without the test for 0, n - 1 would wrap to a huge unsigned value. An empty binding is then
  // refused by the validation.
  plan.max_escalation_levels = n == 0 ? 0 : static_cast<std::uint32_t>(n - 1);
  plan.escalation_enabled = mode == Mode::BudgetEscalation;
  plan.grace_period_ms = 0;
  plan.tie_breaker = contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker::ConfigOrder;
  plan.cancellation_mode = contracts::StrategyPortfolioConfigV1CancellationPolicyMode::CancelLosers;
  plan.selection = mode == Mode::Quorum       ? Selection::QuorumEquivalent
                   : mode == Mode::Sequential ? Selection::AllComplete
                                              : Selection::FirstVerified;
  plan.mode = mode;
  // Ids here are distinct and links lead only to the preceding node, so what can still fail is an
  // empty binding, or a quorum that is 0 or greater than n.
  if (auto valid = validate_portfolio_runtime_plan(plan); !valid) return std::unexpected(std::move(valid).error());
  return plan;
}

}  // namespace pellrun::orchestrator
