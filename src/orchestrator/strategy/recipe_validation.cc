/*
 * Decides whether a strategy recipe, a graph of operation nodes joined by conditional edges, is
 * well formed and whether it fits a given descriptor. The checks on the recipe alone run first,
 * because the later graph walks rely on unique node ids and on edges whose ends exist. The
 * descriptor check then compares identity and artifact kinds, resolves the inputs by name, and
 * finally walks the edges backwards to see that needed artifacts are written on the way to their
 * reader. The first failure ends the check and becomes an invalid_recipe error. The indexes hold
 * views and pointers into the recipe, so it must stay unchanged while they are in use.
 */
#include "orchestrator/strategy/recipe_validation.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "core/text.h"

namespace pellrun::orchestrator {
namespace {

using contracts::RecipeEdgeCondition;
using contracts::StrategyOperation;
using contracts::StrategyRecipeEdge;
using contracts::StrategyRecipeNode;

// Inputs that may be missing on entry: a name with this prefix, and the
// repaired candidate that a patch loop feeds back.
constexpr std::string_view kOptionalPrefix = "optional_";
// Exempt only from the path check. Unlike an optional input, it must still be consumed on entry or
// written by some node, or the dataflow passes fail.
constexpr std::string_view kPatchedCandidate = "patched_candidate";

using NodeIndex = std::map<std::string_view, const StrategyRecipeNode*>;

template <class Op>
bool is(const StrategyRecipeNode& node) {
  return std::holds_alternative<Op>(node.operation.value);
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Goes by the name alone: "optional_notes" may be missing, "notes" may not.
bool is_optional_input(std::string_view name) { return name.starts_with(kOptionalPrefix); }

// The node ids reached from `starts` along edges of any condition (the
// starts included). Iterative.
std::set<std::string_view> reachable_from(std::span<const std::string_view> starts,
                                          const std::multimap<std::string_view, const StrategyRecipeEdge*>& by_source) {
  std::set<std::string_view> seen(starts.begin(), starts.end());
  std::vector<std::string_view> pending(starts.begin(), starts.end());
  while (!pending.empty()) {
    const std::string_view at = pending.back();
    pending.pop_back();
    auto [first, last] = by_source.equal_range(at);
    for (auto it = first; it != last; ++it) {
      // A target is queued only when first seen, so cycles end and parallel edges cost no second
      // visit.
      if (seen.insert(it->second->to).second) pending.push_back(it->second->to);
    }
  }
  return seen;
}

// Checks one node's own fields (rule 4 without the id rule).
std::expected<void, std::string_view> check_node_fields(const StrategyRecipeNode& node) {
  if (const auto* q = std::get_if<StrategyOperation::Quorum>(&node.operation.value)) {
    // Agreement cannot exceed the outcomes it is drawn from: 2 agreeing out of 3 passes, 3 out of
    // 2 is refused.
    if (q->required_outcomes < 1 || q->required_agreement < 1 || q->required_agreement > q->required_outcomes) {
      return std::unexpected("quorum bounds are invalid");
    }
  } else if (const auto* f = std::get_if<StrategyOperation::Fanout>(&node.operation.value)) {
    // Only the presence of a scope is tested here. Its ids are looked up later, when all nodes are
    // indexed.
    if (f->branches < 1 || f->branch_scope.empty()) {
      return std::unexpected("fanout must have bounded branches and scope");
    }
  } else if (const auto* p = std::get_if<StrategyOperation::Patch>(&node.operation.value)) {
    if (p->max_attempts < 1) return std::unexpected("patch attempts must be positive");
  }
  const auto blank = [](const std::string& name) { return core::is_blank(name); };
  if (std::any_of(node.inputs.begin(), node.inputs.end(), blank) ||
      std::any_of(node.outputs.begin(), node.outputs.end(), blank)) {
    return std::unexpected("artifact references must be non-empty");
  }
  if (const auto* s = std::get_if<StrategyOperation::Synthesize>(&node.operation.value)) {
    // One of these two exact names must be among the inputs. Whether anything supplies it is left
    // to the dataflow check against the descriptor.
    if (s->require_verified && !contains(node.inputs, "verification") && !contains(node.inputs, "verifications")) {
      return std::unexpected("verified synthesis must consume verification evidence");
    }
  }
  return {};
}

// The returned views refer to string literals, here and in check_node_fields, so they stay valid
// after the call. Keep it so: a view of a formatted string would dangle.
std::expected<void, std::string_view> check_recipe(const StrategyRecipe& recipe) {
  if (recipe.contract_version != contracts::kStrategyRecipeVersion || core::is_blank(recipe.profile_ref)) {
    return std::unexpected("missing contract version or profile_ref");
  }
  if (recipe.nodes.empty() || recipe.entry_nodes.empty() || recipe.terminal_nodes.empty()) {
    return std::unexpected("recipe must contain entry, operation, and terminal nodes");
  }
  const auto& limits = recipe.limits;
  // Tool and patch limits are left out because zero is valid for them: a recipe may have no such
  // operations.
  if (limits.max_reason_operations == 0 || limits.max_verify_operations == 0 || limits.max_parallel_branches == 0 ||
      limits.max_node_visits == 0) {
    return std::unexpected("recipe limits must be explicit and positive");
  }

  NodeIndex nodes;
  for (const StrategyRecipeNode& node : recipe.nodes) {
    // A failed emplace means the id is already taken. The later lookups by id depend on this
    // uniqueness.
    if (core::is_blank(node.node_id) || !nodes.emplace(node.node_id, &node).second) {
      return std::unexpected("operation ids must be non-empty and unique");
    }
    if (auto fields = check_node_fields(node); !fields) return fields;
  }

  // Needs a pass of its own because a scope may name a node that comes later in the list.
  for (const StrategyRecipeNode& node : recipe.nodes) {
    if (const auto* f = std::get_if<StrategyOperation::Fanout>(&node.operation.value)) {
      for (const std::string& id : f->branch_scope) {
        if (!nodes.contains(id)) return std::unexpected("fanout scope references an unknown operation");
      }
    }
  }
  for (const auto* list : {&recipe.entry_nodes, &recipe.terminal_nodes}) {
    for (const std::string& id : *list) {
      if (!nodes.contains(id)) return std::unexpected("entry or terminal references an unknown operation");
    }
  }

  // Edges enter these indexes only after both ends are known, so the walks below never meet an
  // unknown node id.
  std::multimap<std::string_view, const StrategyRecipeEdge*> by_source;
  std::multimap<std::string_view, const StrategyRecipeEdge*> by_target;
  for (const StrategyRecipeEdge& edge : recipe.edges) {
    const auto from = nodes.find(edge.from);
    // Cycles are allowed, but each edge must state a bound of at least one traversal.
    if (from == nodes.end() || !nodes.contains(edge.to) || edge.max_traversals < 1) {
      return std::unexpected("edge is open or unbounded");
    }
    const StrategyRecipeNode& source = *from->second;
    const bool verifying = is<StrategyOperation::Verify>(source) || is<StrategyOperation::Quorum>(source);
    // The sources allowed for a pass edge are narrower: a tool may have a fail or unavailable
    // edge, but a pass edge from a tool is refused just below.
    if ((edge.condition == RecipeEdgeCondition::Fail || edge.condition == RecipeEdgeCondition::Unavailable) &&
        !verifying && !is<StrategyOperation::Tool>(source)) {
      return std::unexpected("fail/unavailable edges must originate at tool, verify, or quorum");
    }
    if (edge.condition == RecipeEdgeCondition::Pass && !verifying) {
      return std::unexpected("pass edges must originate at verify or quorum");
    }
    by_source.emplace(edge.from, &edge);
    by_target.emplace(edge.to, &edge);
  }

  const std::vector<std::string_view> entries(recipe.entry_nodes.begin(), recipe.entry_nodes.end());
  // Conditions are ignored, so a node reached only through a fail edge counts as reachable.
  const std::set<std::string_view> reached = reachable_from(entries, by_source);
  const auto unreached = [&](std::string_view id) { return !reached.contains(id); };
  if (std::any_of(recipe.nodes.begin(), recipe.nodes.end(),
                  [&](const StrategyRecipeNode& n) { return unreached(n.node_id); }) ||
      std::any_of(recipe.terminal_nodes.begin(), recipe.terminal_nodes.end(), unreached)) {
    return std::unexpected("recipe contains unreachable operation or terminal");
  }

  for (const StrategyRecipeNode& node : recipe.nodes) {
    const auto* f = std::get_if<StrategyOperation::Fanout>(&node.operation.value);
    if (f == nullptr) continue;
    const std::set<std::string_view> scope(f->branch_scope.begin(), f->branch_scope.end());
    // A repeated id shrinks the set: {"a", "a"} gives one element against two in the list. The
    // fanout itself is excluded because the walk below starts from it and would count it as
    // downstream.
    if (scope.size() != f->branch_scope.size() || scope.contains(node.node_id)) {
      return std::unexpected("fanout scope must contain unique non-fanout nodes");
    }
    const std::string_view start[] = {node.node_id};
    const std::set<std::string_view> downstream = reachable_from(start, by_source);
    for (std::string_view id : scope) {
      if (!downstream.contains(id)) return std::unexpected("fanout scope contains a non-downstream node");
    }
    // The scope must be closed to the outside. With fanout f and scope {a, b}, the edges f to a
    // and a to b pass, while an edge from c to b is refused. Edges that leave the scope are not
    // restricted.
    for (std::string_view id : scope) {
      auto [first, last] = by_target.equal_range(id);
      for (auto it = first; it != last; ++it) {
        const std::string_view from = it->second->from;
        if (from != node.node_id && !scope.contains(from)) {
          return std::unexpected("fanout scope receives an external edge");
        }
      }
    }
  }

  // Counts nodes, not executions: a patch node with max_attempts 5 adds one. Quorums share the
  // verify limit, so two verify nodes and one quorum need max_verify_operations of at least 3.
  std::uint64_t reason = 0, tool = 0, verify = 0, patch = 0;
  for (const StrategyRecipeNode& node : recipe.nodes) {
    if (is<StrategyOperation::Reason>(node)) ++reason;
    if (is<StrategyOperation::Tool>(node)) ++tool;
    if (is<StrategyOperation::Verify>(node) || is<StrategyOperation::Quorum>(node)) ++verify;
    if (is<StrategyOperation::Patch>(node)) ++patch;
  }
  if (reason > limits.max_reason_operations || tool > limits.max_tool_operations ||
      verify > limits.max_verify_operations || patch > limits.max_patch_operations) {
    return std::unexpected("operation count exceeds declared recipe limits");
  }
  return {};
}

// Whether every path that reaches `node` writes `artifact` before it (or
// the artifact is consumed on entry). Walks the edges backwards from the
// node: a predecessor that writes the artifact closes its path; reaching a
// node without incoming edges that does not write it is a path that never
// does. A (node, artifact) pair is visited once, so cycles count as
// satisfied. Iterative, so the recipe's size never bounds the stack.
bool recipe_artifact_dominated(std::string_view node, std::string_view artifact,
                               const std::set<std::string_view>& consumed,
                               const std::multimap<std::string_view, const StrategyRecipeEdge*>& by_target,
                               const NodeIndex& nodes) {
  if (consumed.contains(artifact)) return true;
  std::set<std::string_view> visited;  // nodes visited for this artifact
  std::vector<std::string_view> pending{node};
  while (!pending.empty()) {
    const std::string_view at = pending.back();
    pending.pop_back();
    if (!visited.insert(at).second) continue;
    const auto self = nodes.find(at);
    if (self != nodes.end() && contains(self->second->outputs, artifact)) continue;
    auto [first, last] = by_target.equal_range(at);
    // Example: c reads "draft" and has edges from a, which writes it, and from b, which does not.
    // The walk continues at b; if b has no incoming edge the result is false, but if b's only
    // incoming edge comes from a, that path is closed too.
    if (first == last) return false;
    for (auto it = first; it != last; ++it) {
      const std::string_view from = it->second->from;
      const auto source = nodes.find(from);
      if (source != nodes.end() && contains(source->second->outputs, artifact)) continue;
      pending.push_back(from);
    }
  }
  // Nothing is left to follow: the walk stopped only at writers or at nodes it had already
  // visited.
  return true;
}

}  // namespace

// The error carries the module id the recipe claims for itself and its own copy of the message.
std::expected<void, StrategyConfigError> validate_strategy_recipe(const StrategyRecipe& recipe) {
  if (auto checked = check_recipe(recipe); !checked) {
    return std::unexpected(StrategyConfigError::invalid_recipe(recipe.strategy.module_id, std::string(checked.error())));
  }
  return {};
}

std::expected<void, StrategyConfigError> check_recipe_against_descriptor(const StrategyRecipe& recipe,
                                                                         const StrategyDescriptor& descriptor) {
  // Must come first: the indexes built below do not check again for duplicate ids or unknown edge
  // ends. A failure here carries the recipe's module id, the later ones the descriptor's.
  if (auto valid = validate_strategy_recipe(recipe); !valid) return valid;
  const auto refuse = [&](std::string reason) {
    return std::unexpected(StrategyConfigError::invalid_recipe(descriptor.module_id, std::move(reason)));
  };
  if (recipe.strategy.module_id != descriptor.module_id || recipe.strategy.version != descriptor.version) {
    return refuse("recipe identity does not match descriptor");
  }

  // A kind can go by more than one artifact name; a single match is enough.
  const auto names_any = [](const std::vector<std::string>& names, ArtifactKind kind) {
    const auto accepted = reasoning::artifact_kind_names(kind);
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return std::find(accepted.begin(), accepted.end(), name) != accepted.end();
    });
  };
  // These two loops go from the descriptor to the recipe only. A recipe artifact whose kind the
  // descriptor does not list is not refused here.
  for (ArtifactKind kind : descriptor.consumes) {
    if (std::none_of(recipe.nodes.begin(), recipe.nodes.end(),
                     [&](const StrategyRecipeNode& n) { return names_any(n.inputs, kind); })) {
      return refuse(fmt::format("descriptor input {} is absent from recipe", artifact_kind_name(kind)));
    }
  }
  for (ArtifactKind kind : descriptor.produces) {
    if (std::none_of(recipe.nodes.begin(), recipe.nodes.end(),
                     [&](const StrategyRecipeNode& n) { return names_any(n.outputs, kind); })) {
      return refuse(fmt::format("descriptor output {} is absent from recipe", artifact_kind_name(kind)));
    }
  }

  const std::set<std::string_view> consumed = reasoning::artifact_reference_name_views(descriptor.consumes);
  // Dataflow: passes in recipe order; a node is ready once every input is
  // available (or optional), and its outputs are available at once.
  std::set<std::string_view> available = consumed;
  std::vector<bool> resolved(recipe.nodes.size(), false);
  std::size_t remaining = recipe.nodes.size();
  // Repeated passes make the list order irrelevant: if the reader of "x" stands before its writer,
  // the first pass resolves the writer and the second the reader. Each pass but the last resolves
  // at least one node, so the loop ends. Two nodes that each wait for the other's output make no
  // progress and leave remaining above zero.
  for (bool progressed = true; progressed && remaining > 0;) {
    progressed = false;
    for (std::size_t i = 0; i < recipe.nodes.size(); ++i) {
      if (resolved[i]) continue;
      const StrategyRecipeNode& node = recipe.nodes[i];
      const bool ready = std::all_of(node.inputs.begin(), node.inputs.end(), [&](const std::string& input) {
        return available.contains(input) || is_optional_input(input);
      });
      if (!ready) continue;
      resolved[i] = true;
      --remaining;
      progressed = true;
      available.insert(node.outputs.begin(), node.outputs.end());
    }
  }
  if (remaining > 0) return refuse("recipe has an unresolved artifact dataflow path");

  // The passes above match names and ignore edges, so they accept an artifact written on a branch
  // that never leads to its reader. The backward walk over incoming edges catches that case.
  NodeIndex nodes;
  for (const StrategyRecipeNode& node : recipe.nodes) nodes.emplace(node.node_id, &node);
  std::multimap<std::string_view, const StrategyRecipeEdge*> by_target;
  for (const StrategyRecipeEdge& edge : recipe.edges) by_target.emplace(edge.to, &edge);
  for (const StrategyRecipeNode& node : recipe.nodes) {
    for (const std::string& input : node.inputs) {
      // On the first arrival, before any patch has run, the repaired candidate does not exist yet,
      // so demanding it on every path would refuse patch loops.
      if (input == kPatchedCandidate || is_optional_input(input)) continue;
      if (!recipe_artifact_dominated(node.node_id, input, consumed, by_target, nodes)) {
        return refuse(fmt::format("artifact {} is not dominated by every incoming path to {}", input, node.node_id));
      }
    }
  }
  return {};
}

}  // namespace pellrun::orchestrator
