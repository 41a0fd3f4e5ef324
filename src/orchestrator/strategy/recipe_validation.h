// The two checks that guard every strategy recipe before anything runs it:
// validate_strategy_recipe (a well-formed, bounded operation graph) and
// check_recipe_against_descriptor (the recipe fits its module's
// descriptor: identity, consumed and produced artifacts, a satisfiable
// dataflow, and every input written on every path that reaches its node).
// Pure functions of their arguments; every walk is iterative.
#pragma once

#include <expected>

#include "contracts/strategy_binding.h"
#include "orchestrator/strategy/strategy_config_error.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {

using contracts::StrategyRecipe;

// The rules, in order; the first failure is InvalidRecipe naming the
// recipe's module id with one of these reasons:
//  1 "missing contract version or profile_ref"
//  2 "recipe must contain entry, operation, and terminal nodes"
//  3 "recipe limits must be explicit and positive" (reason, verify,
//    parallel-branch and node-visit limits; tool and patch may be zero)
//  4 per node: "operation ids must be non-empty and unique", "quorum bounds
//    are invalid", "fanout must have bounded branches and scope", "patch
//    attempts must be positive", "artifact references must be non-empty",
//    "verified synthesis must consume verification evidence"
//  5 "fanout scope references an unknown operation"
//  6 "entry or terminal references an unknown operation"
//  7 per edge: "edge is open or unbounded", "fail/unavailable edges must
//    originate at tool, verify, or quorum", "pass edges must originate at
//    verify or quorum"
//  8 "recipe contains unreachable operation or terminal"
//  9 per fanout: "fanout scope must contain unique non-fanout nodes",
//    "fanout scope contains a non-downstream node", "fanout scope receives
//    an external edge"
// 10 "operation count exceeds declared recipe limits" (verify and quorum
//    nodes count together)
std::expected<void, StrategyConfigError> validate_strategy_recipe(const StrategyRecipe& recipe);

// validate_strategy_recipe, then (InvalidRecipe naming the descriptor's
// module id): "recipe identity does not match descriptor", "descriptor
// input {Kind} is absent from recipe", "descriptor output {Kind} is absent
// from recipe", "recipe has an unresolved artifact dataflow path", and
// "artifact {name} is not dominated by every incoming path to {node}".
// Inputs whose names begin with "optional_" may be missing.
std::expected<void, StrategyConfigError> check_recipe_against_descriptor(const StrategyRecipe& recipe,
                                                                         const StrategyDescriptor& descriptor);

}  // namespace pellrun::orchestrator
