// Freezing a strategy portfolio configuration into a StrategyProfile: the
// composition graph check (unique ids, known references, acyclic, valid
// entry nodes), the profile itself (one selection per module instance,
// resolved against the live registry and the configuration's registry
// snapshot, admitted by lifecycle and capabilities, tuned from the
// instance's params, ordered by the composition graph) and the profile's
// hash. Pure; the registry is only read. Every failure is a PortError of
// kind InvalidInput (a missing capability: Unavailable) naming the
// offending identifier; the first failure wins.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "contracts/strategy_portfolio_config.h"
#include "contracts/strategy_profile.h"
#include "core/port_error.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {

// In this order (message: config_id unless stated):
//  1 duplicate instance ids: "duplicate_instance_id";
//  2 no composition node, or a node id twice: "strategy_composition_nodes_invalid";
//  3 per node in ascending node-id order, its module_ref names no instance:
//    "unknown_module_instance" (the module_ref), then a dependency naming
//    no node: "unknown_dependency" (the node's own id);
//  4 a cycle (a node listing one dependency twice never becomes ready and
//    counts as one): "strategy_composition_cycle";
//  5 an entry id that is not a node without dependencies:
//    "strategy_entry_invalid" (an empty entry list passes).
std::expected<void, core::PortError> check_strategy_composition(const contracts::StrategyPortfolioConfigV1& config);

// The frozen profile of a configuration that passed
// check_strategy_composition. Instances are numbered by the composition
// graph (smallest ready node id first; an instance takes the number of its
// first node); then per module instance in list order: registered
// ("strategy_module_unknown" "{id}@{version}"), in the snapshot
// ("strategy_snapshot_module_unavailable"), the snapshot's parallel and
// cancellation flags equal to the registry's
// ("strategy_lifecycle_snapshot_mismatch" instance_id), each required
// capability in the snapshot entry and among `available_capabilities`
// (Unavailable "strategy_capability_unavailable" "{instance}:{capability}"),
// lifecycle (Experimental needs params "experimental_opt_in": true,
// "strategy_experimental_opt_in_required" instance_id; Disabled is
// "strategy_module_disabled" module_id) and tuning
// ("strategy_tuning_invalid"). Quorum semantics need composition.quorum
// present and not negative ("strategy_quorum_invalid" "missing quorum"),
// checked after every module. More than 65535 composition nodes:
// "strategy_composition_too_large"; an instance used by no node:
// "strategy_module_composition_mismatch".
//
// The profile: config_ref "strategy-config://{config_id}@{version}#{hash}",
// one enabled selection per instance with profile_ref
// "strategy-profile://{config_id}/{instance_id}", no fallback, and
// allow_experimental when some selected module is Experimental.
std::expected<contracts::StrategyProfile, core::PortError> freeze_strategy_profile(
    const contracts::StrategyPortfolioConfigV1& config, std::span<const std::string> available_capabilities,
    const StrategyRegistry& registry);

// The SHA-256, as 64 lower-case hexadecimal digits, of the profile's typed
// compact text (members in declaration order, not key-sorted). Total.
std::string strategy_profile_hash(const contracts::StrategyProfile& profile);

}  // namespace pellrun::orchestrator
