/*
 * Checks that a portfolio's composition is a sound graph and freezes its modules into a strategy
 * profile that can be hashed. Both steps order the nodes with the same topological sort: the check
 * uses its length to detect cycles, the freeze uses positions in it as selection orders. Freezing
 * compares each module with the registry, the configuration's snapshot and the available
 * capabilities before it adds a selection, and it returns no partial profile on failure. The
 * composition check is not called by the freeze, so the unique node ids that the sort needs have
 * to be established beforehand.
 */
#include "orchestrator/strategy/profile_freeze.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sha256.h"
#include "orchestrator/run/portfolio_collections.h"

namespace pellrun::orchestrator {

namespace {

using contracts::StrategyPortfolioConfigV1;
using CompositionNode = contracts::StrategyPortfolioConfigV1CompositionNodeItem;
using Mode = contracts::StrategyPortfolioConfigV1CompositionMode;

// The largest number a composition node may receive: selection orders are
// 16-bit, and the value 65535 itself is refused.
constexpr std::size_t kMaxCompositionNodes = 65535;

// A key in a module's params: the freeze reads it as consent to an experimental module, and
// tuning_of removes it before the tuning is read.
constexpr std::string_view kExperimentalOptIn = "experimental_opt_in";
constexpr std::string_view kTheoremDirect = "theorem-direct";

core::PortError invalid(std::string_view code, std::string_view message) {
  return core::PortError(core::PortErrorKind::InvalidInput, code, message);
}

// The composition nodes in removal order of Kahn's method with an ordered
// ready set: the smallest ready node id leaves first; a node's in-degree is
// the length of its dependency list (repeats counted) and is lowered once
// per removed dependency, however often that dependency is listed. Returns
// indices into `nodes`; fewer than all of them when a cycle remains. Node
// ids must be unique.
std::vector<std::size_t> kahn_order(const std::vector<CompositionNode>& nodes) {
  // The maps and sets here hold views into nodes; only plain positions are returned, so the result
  // borrows nothing.
  std::map<std::string_view, std::size_t> index;  // node id -> position
  for (std::size_t i = 0; i < nodes.size(); ++i) index.emplace(nodes[i].node_id, i);

  // dependency id -> the distinct nodes listing it, in ascending id order
  // (the map walk below visits nodes in that order).
  std::map<std::string_view, std::vector<std::string_view>> dependents;
  std::map<std::string_view, std::size_t> in_degree;  // node id -> dependencies not yet removed
  for (const auto& [id, i] : index) {
    // A depends_on of {b, b} starts at 2 and is lowered once to 1, so that node never becomes
    // ready. A dependency that is no node keeps the count above 0 in the same way.
    in_degree.emplace(id, nodes[i].depends_on.size());
    std::set<std::string_view> distinct(nodes[i].depends_on.begin(), nodes[i].depends_on.end());
    for (std::string_view dep : distinct) dependents[dep].push_back(id);
  }

  const std::vector<std::string_view> sources = zero_in_degree_names(in_degree);
  std::set<std::string_view> ready(sources.begin(), sources.end());
  std::vector<std::size_t> order;
  order.reserve(nodes.size());
  while (!ready.empty()) {
    // A node that has just become ready competes at once with those waiting. With z and c free and
    // a depending on c, c leaves first, then a, then z.
    const std::string_view id = *ready.begin();
    ready.erase(ready.begin());
    order.push_back(index.find(id)->second);
    auto found = dependents.find(id);
    // No node depends on this one, so no count changes.
    if (found == dependents.end()) continue;
    for (std::string_view dependent : found->second) {
      std::size_t& count = in_degree.find(dependent)->second;
      // The test for 0 keeps the unsigned count from wrapping.
      if (count > 0 && --count == 0) ready.insert(dependent);
    }
  }
  return order;
}

// A missing key arrives as null and counts as false; so does a value of another type, such as the
// string "true" or the number 1.
bool is_json_true(const json::Value* value) { return value != nullptr && value->is_bool() && value->as_bool(); }

std::expected<contracts::StrategyTuning, core::PortError> tuning_of(
    const contracts::StrategyPortfolioConfigV1ModuleItem& module) {
  using contracts::StrategyTuning;
  // This module always gets the default tuning. Its kind may be absent, but if present it must be
  // the string theorem_direct; other params are not looked at.
  if (module.module_id == kTheoremDirect) {
    const json::Value* kind = module.params.find("kind");
    if (kind != nullptr && !(kind->is_string() && kind->as_string() == "theorem_direct")) {
      return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput, "strategy_tuning_invalid",
                                                          "{}: expected kind theorem_direct", module.module_id));
    }
    return StrategyTuning{StrategyTuning::Default{}};
  }
  // Works on a copy, so module.params keeps the opt-in flag. A module whose params hold nothing
  // but that flag ends up with the default tuning.
  json::Object rest = module.params;
  rest.erase(kExperimentalOptIn);
  if (rest.empty()) return StrategyTuning{StrategyTuning::Default{}};
  auto tuning = contracts::read_strategy_tuning(json::Value(std::move(rest)));
  if (!tuning) {
    return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput, "strategy_tuning_invalid",
                                                        "{}: {}", module.module_id, tuning.error().text));
  }
  return std::move(*tuning);
}

std::expected<contracts::PortfolioSemantics, core::PortError> semantics_of(
    const contracts::StrategyPortfolioConfigV1Composition& composition) {
  using contracts::PortfolioSemantics;
  // Only Quorum leaves the switch; the other modes carry no number, and a quorum set beside them
  // is ignored.
  switch (composition.mode) {
    case Mode::Single: return PortfolioSemantics{PortfolioSemantics::Single{}};
    case Mode::Sequential: return PortfolioSemantics{PortfolioSemantics::Sequential{}};
    case Mode::Fallback: return PortfolioSemantics{PortfolioSemantics::Fallback{}};
    case Mode::Parallel: return PortfolioSemantics{PortfolioSemantics::Parallel{}};
    case Mode::BudgetEscalation: return PortfolioSemantics{PortfolioSemantics::BudgetEscalation{}};
    case Mode::Quorum: break;
  }
  // The sign is tested before the cast to unsigned, where -1 would become an enormous required
  // count.
  if (!composition.quorum || *composition.quorum < 0) {
    return std::unexpected(invalid("strategy_quorum_invalid", "missing quorum"));
  }
  return PortfolioSemantics{PortfolioSemantics::Quorum{static_cast<std::uint64_t>(*composition.quorum)}};
}

}  // namespace

// Reports the first failure in a fixed order: repeated instance ids, repeated node ids, no nodes,
// unknown references, a cycle, then bad entries. The later steps lean on the earlier ones, so the
// order matters for more than the error text.
std::expected<void, core::PortError> check_strategy_composition(const StrategyPortfolioConfigV1& config) {
  std::set<std::string_view> instances;
  for (const auto& module : config.modules) {
    if (!instances.insert(module.instance_id).second) return std::unexpected(invalid("duplicate_instance_id", config.config_id));
  }

  const std::vector<CompositionNode>& nodes = config.composition.nodes;
  std::map<std::string_view, const CompositionNode*> by_id;
  for (const CompositionNode& node : nodes) {
    if (!by_id.emplace(node.node_id, &node).second) {
      return std::unexpected(invalid("strategy_composition_nodes_invalid", config.config_id));
    }
  }
  if (nodes.empty()) return std::unexpected(invalid("strategy_composition_nodes_invalid", config.config_id));

  // Walks the nodes by ascending id, so the error reported first does not depend on their order in
  // the list.
  for (const auto& [id, node] : by_id) {
    if (!instances.contains(node->module_ref)) return std::unexpected(invalid("unknown_module_instance", node->module_ref));
    for (const std::string& dep : node->depends_on) {
      // The message names the node that holds the bad reference, not the missing id.
      if (!by_id.contains(dep)) return std::unexpected(invalid("unknown_dependency", node->node_id));
    }
  }

  // Ids are unique and dependencies known by now, as kahn_order needs. Nodes on a cycle, or
  // waiting for one, never become ready and make the order shorter; a node that depends on itself
  // is caught here too.
  if (kahn_order(nodes).size() < nodes.size()) {
    return std::unexpected(invalid("strategy_composition_cycle", config.config_id));
  }

  for (const std::string& entry : config.composition.entry_nodes) {
    auto found = by_id.find(entry);
    // An entry has to be able to start at once, so it must exist and have no dependencies.
    if (found == by_id.end() || !found->second->depends_on.empty()) {
      return std::unexpected(invalid("strategy_entry_invalid", config.config_id));
    }
  }
  return {};
}

std::expected<contracts::StrategyProfile, core::PortError> freeze_strategy_profile(
    const StrategyPortfolioConfigV1& config, std::span<const std::string> available_capabilities,
    const StrategyRegistry& registry) {
  const std::set<std::string_view> available(available_capabilities.begin(), available_capabilities.end());
  // Keyed by id and version together, so a snapshot entry for another version of the same module
  // does not count.
  std::map<std::pair<std::string_view, std::string_view>, const contracts::StrategyPortfolioConfigV1RegistrySnapshotModuleItem*>
      snapshot;
  for (const auto& entry : config.registry_snapshot.modules) {
    snapshot.insert_or_assign({entry.module_id, entry.module_version}, &entry);  // a later entry replaces
  }

  // Topological numbering of the instances.
  const std::vector<CompositionNode>& nodes = config.composition.nodes;
  std::map<std::string_view, std::uint16_t> numbers;  // instance id -> order
  const std::vector<std::size_t> order = kahn_order(nodes);
  for (std::size_t n = 0; n < order.size(); ++n) {
    if (n >= kMaxCompositionNodes) {
      return std::unexpected(invalid("strategy_composition_too_large", config.config_id));
    }
    // emplace keeps the first number, so a module used by several nodes takes its earliest place
    // and numbers can have gaps: if the ordered nodes refer to A, A and B, A gets 0 and B gets 2.
    numbers.emplace(nodes[order[n]].module_ref, static_cast<std::uint16_t>(n));
  }
  // A module that no node refers to makes the counts differ: three modules with only two in use
  // are refused.
  if (numbers.size() != config.modules.size()) {
    return std::unexpected(invalid("strategy_module_composition_mismatch", config.config_id));
  }

  contracts::StrategyProfile profile;
  profile.selections.reserve(config.modules.size());
  for (std::size_t position = 0; position < config.modules.size(); ++position) {
    const auto& module = config.modules[position];
    const StrategyDescriptor* descriptor = registry.descriptor(module.module_id, module.module_version);
    if (descriptor == nullptr) {
      return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput, "strategy_module_unknown",
                                                          "{}@{}", module.module_id, module.module_version));
    }
    auto known = snapshot.find({module.module_id, module.module_version});
    if (known == snapshot.end()) {
      return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput,
                                                          "strategy_snapshot_module_unavailable", "{}@{}",
                                                          module.module_id, module.module_version));
    }
    const auto& seen = *known->second;
    // The snapshot must describe the module as the registry does now; a change in either flag
    // since the snapshot was taken stops the freeze.
    if (seen.supports_parallel != descriptor->supports_parallel ||
        seen.supports_cancellation != descriptor->supports_cancellation) {
      return std::unexpected(invalid("strategy_lifecycle_snapshot_mismatch", module.instance_id));
    }
    for (const std::string& capability : module.required_capabilities) {
      // A capability must be listed in the snapshot entry and also be available to this run. This
      // failure alone has the kind Unavailable; the others in this function are InvalidInput.
      const bool in_snapshot =
          std::find(seen.capabilities.begin(), seen.capabilities.end(), capability) != seen.capabilities.end();
      if (!in_snapshot || !available.contains(capability)) {
        return std::unexpected(core::PortError::with_format(core::PortErrorKind::Unavailable,
                                                            "strategy_capability_unavailable", "{}:{}",
                                                            module.instance_id, capability));
      }
    }
    switch (descriptor->status) {
      case StrategyStatus::Stable: break;
      case StrategyStatus::Experimental:
        if (!is_json_true(module.params.find(kExperimentalOptIn))) {
          return std::unexpected(invalid("strategy_experimental_opt_in_required", module.instance_id));
        }
        // A single module that has opted in sets this for the whole profile, and nothing clears it
        // again.
        profile.allow_experimental = true;
        break;
      case StrategyStatus::Disabled: return std::unexpected(invalid("strategy_module_disabled", module.module_id));
    }
    // Comes after the status check, which needs the opt-in flag still in the params.
    auto tuning = tuning_of(module);
    if (!tuning) return std::unexpected(std::move(tuning).error());

    contracts::StrategySelection selection;
    selection.strategy = contracts::RegisteredStrategyRef{module.module_id, module.module_version};
    selection.enabled = true;
    auto number = numbers.find(module.instance_id);
    // An instance that is not among the numbered references takes its place in config.modules
    // instead.
    selection.order = number != numbers.end() ? number->second : static_cast<std::uint16_t>(position);
    // The instance id must stay the last segment: build_portfolio_runtime_plan looks recipes up by
    // the text after the last "/" and expects a module's instance id there.
    selection.profile_ref = "strategy-profile://" + config.config_id + "/" + module.instance_id;
    selection.tuning = std::move(*tuning);
    // Selections stay in the order of config.modules; the sequence given by the composition is
    // found only in their order member.
    profile.selections.push_back(std::move(selection));
  }

  // Ties the profile to the exact content of the configuration. The stored hash is copied as it
  // stands; comparing it with the content is the task of check_config_hash.
  profile.config_ref =
      "strategy-config://" + config.config_id + "@" + config.config_version + "#" + config.config_hash;
  // Read last, so a problem with a module is reported before a missing quorum.
  auto semantics = semantics_of(config.composition);
  if (!semantics) return std::unexpected(std::move(semantics).error());
  profile.semantics = std::move(*semantics);
  return profile;
}

std::string strategy_profile_hash(const contracts::StrategyProfile& profile) {
  // The hash depends on the profile only through its text form, so a change in how
  // strategy_profile_text writes a profile changes the hashes of unchanged profiles.
  return core::sha256_hex(contracts::strategy_profile_text(profile));
}

}  // namespace pellrun::orchestrator
