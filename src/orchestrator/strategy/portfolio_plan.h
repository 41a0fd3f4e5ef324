// The portfolio runtime plan: the small graph of plan nodes, one per branch
// and each bound to one recipe of the run's StrategyPortfolioBinding, with
// the portfolio's winner, cancellation and escalation policy. Built either
// from a frozen configuration with its binding, or from the binding alone
// (a default plan shaped by its semantics), and validated by both builders
// and again by the portfolio runtime. Pure. Every error is a PortError of
// kind InvalidInput whose message is a fixed word or the offending text.
#pragma once

#include <expected>

#include "contracts/strategy_binding.h"
#include "contracts/strategy_portfolio_config.h"
#include "core/port_error.h"
#include "orchestrator/run/portfolio_records.h"

namespace pellrun::orchestrator {

// From a configuration: a recipe is keyed by the part of its profile_ref
// after the last "/" (the later of two equal keys wins; a profile_ref
// without "/" has no key). Per composition node in list order: its
// module_ref must be a module instance ("portfolio_unknown_module_ref") and
// a recipe key ("portfolio_recipe_binding_missing"), a present escalation
// level must fit 32 bits ("portfolio_escalation_level_invalid", the level
// in decimal). Then a negative grace period ("portfolio_grace_period_invalid"
// "negative") and max_levels outside 0..=4294967295
// ("portfolio_escalation_levels_invalid" "negative"). An absent quorum is
// 1, one outside 32 bits 0 (refused by the validation). The policies are
// copied; the plan is validated last.
std::expected<PortfolioRuntimePlan, core::PortError> build_portfolio_runtime_plan(
    const contracts::StrategyPortfolioConfigV1& config, const contracts::StrategyPortfolioBinding& binding);

// From the binding alone: node i is "portfolio-node-{i}" running recipe i
// (module_ref the recipe's profile_ref); sequential nodes depend on their
// predecessor and only the last is terminal; fallback nodes are fallbacks
// for their predecessor; budget_escalation node i has level i; entry nodes
// are those without dependency, fallback or level above 0. Quorum the
// semantics' required count (else 1), max levels n-1, grace 0, tie breaker
// config_order, cancel_losers, selection quorum_equivalent (quorum),
// all_complete (sequential) or first_verified. Validated last.
std::expected<PortfolioRuntimePlan, core::PortError> default_portfolio_runtime_plan(
    const contracts::StrategyPortfolioBinding& binding);

// In this order: no nodes, no entry nodes or quorum 0
// ("portfolio_runtime_plan_empty" "plan"); a node id twice
// ("portfolio_runtime_node_duplicate" "node_id"); an entry id that is no
// node ("portfolio_runtime_entry_unknown"); per node, a dependency that is
// no other node ("portfolio_runtime_dependency_invalid"), then a fallback
// that is no other node ("portfolio_runtime_fallback_invalid"); a cycle of
// dependencies ("portfolio_runtime_cycle" naming the node entered twice, the
// search starting from the node ids in ascending order); fewer nodes than
// the quorum ("portfolio_runtime_quorum_invalid", the quorum). The search
// is iterative.
std::expected<void, core::PortError> validate_portfolio_runtime_plan(const PortfolioRuntimePlan& plan);

}  // namespace pellrun::orchestrator
