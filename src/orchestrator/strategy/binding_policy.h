// The execution policy of a strategy binding: check_strategy_binding accepts
// a StrategyPortfolioBinding only with the expected contract versions, valid
// and executable recipes and the mandatory reason, verify and synthesize
// operations, and derives from its recipes what the run may do (plan,
// tools), how many candidate branches the portfolio yields, the quorum that
// must agree, the summed operation limits and the operation path. Pure.
#pragma once

#include <expected>

#include "contracts/strategy_binding.h"
#include "core/port_error.h"

namespace pellrun::orchestrator {

// Checks, each failure an InvalidInput PortError:
//  1 the binding's contract_version is "strategy-portfolio-binding-v1"
//    ("strategy_binding_version_unsupported", the version);
//  2 it has recipes ("strategy_binding_empty", config_ref);
//  3 per recipe: version "strategy-recipe-v1"
//    ("strategy_recipe_version_unsupported"), validate_strategy_recipe
//    ("strategy_recipe_invalid", the validator's text), its limits summed
//    (saturating), every edge between its nodes with max_traversals >= 1
//    ("strategy_recipe_edge_invalid", profile_ref), every synthesize node
//    verified ("strategy_unverified_synthesis_forbidden", profile_ref);
//    reason "plan" sets plan_required, a tool node tools_allowed, a fanout
//    widens the recipe's fanout, a quorum raises the required counts; each
//    node appends "{module}@{version}/{node}:{kind}" to operation_path;
//  4 branch counts by semantics (single and sequential: the largest recipe
//    fanout and the first recipe's; fallback and budget_escalation: the
//    saturated sum, at least 1, and the first recipe's; parallel and
//    quorum: the sum twice);
//  5 quorum semantics: required fits 32 bits ("strategy_quorum_invalid",
//    required in decimal) and raises both required counts;
//  6 summed reason and verify limits at least 1 and a synthesize node
//    somewhere ("strategy_recipe_incomplete" "reason, verify, and
//    synthesize operations are mandatory");
//  7 required counts within candidate_branches
//    ("strategy_quorum_exceeds_fanout", candidate_branches in decimal).
std::expected<contracts::StrategyExecutionPolicy, core::PortError> check_strategy_binding(
    const contracts::StrategyPortfolioBinding& binding);

}  // namespace pellrun::orchestrator
