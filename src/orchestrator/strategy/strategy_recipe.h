// The built-in recipe builders: the operation graph (StrategyRecipe) of a
// registered module, built from its registry entry, the profile reference
// of the selection and its typed tuning, then checked against the module's
// descriptor and against the mechanics the module is registered for.
// Recipes are built, never read. Pure.
#pragma once

#include <cstdint>
#include <expected>
#include <string_view>

#include "contracts/strategy_binding.h"
#include "contracts/strategy_profile.h"
#include "orchestrator/strategy/strategy_config_error.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {

using contracts::StrategyRecipe;
using contracts::StrategyTuning;

// The shape class of a recipe.
enum class StrategyMechanics : std::uint8_t {
  TheoremDirect, Direct, PlanExecute, ReactTool, CriticReflexion, BestOfN, RStar, SolverSwarm, DisabledSearch,
};

// "TheoremDirect", "Direct", ..., "DisabledSearch".
std::string_view mechanics_name(StrategyMechanics mechanics) noexcept;

// The first rule that applies: a quorum node makes SolverSwarm; a tool node
// ReactTool; a patch with a revise reasoning step CriticReflexion; a fanout
// DisabledSearch for tree-of-thoughts and graph-of-thoughts, else RStar
// with a patch and a search_expand step, else BestOfN; plan with execute
// steps PlanExecute; otherwise TheoremDirect for theorem-direct,
// DisabledSearch for the two disabled search modules, else Direct.
StrategyMechanics classify_recipe_mechanics(const StrategyRecipe& recipe);

// Builds the recipe of `entry` for the selection's `profile_ref` and
// `tuning`. Refusals, in order: a blank profile reference
// (EmptyConfigIdentifier); a tuning of another kind or out of the builder's
// range (InvalidTuning); the descriptor conformance check's InvalidRecipe;
// a module id without known mechanics ("unknown mechanics identity"); a
// recipe whose classified mechanics differ from the module's ("recipe
// mechanics {name} does not match descriptor").
//
// The built-in "blueprint-only" entry declares that it consumes Blueprint
// while its solve-verify-synthesize recipe never reads one, so it is
// refused with "descriptor input Blueprint is absent from recipe"; neither
// side is adjusted to let it through.
std::expected<StrategyRecipe, StrategyConfigError> build_builtin_recipe(const StrategyRegistryEntry& entry,
                                                                        std::string_view profile_ref,
                                                                        const StrategyTuning& tuning);

}  // namespace pellrun::orchestrator
