// The run budget of a bound strategy: whether the worst case of its recipes
// fits the exact request limits of the run. The limits themselves come from
// contracts::validate_request_budget_limits (the configuration's budget
// block, or none, against the host limits). Pure.
#pragma once

#include <expected>

#include "contracts/budget.h"
#include "contracts/strategy_binding.h"
#include "core/port_error.h"

namespace pellrun::orchestrator {

// Worst cases, each sum saturating at 4294967295: verifier calls V = the
// summed verify operations + 3; model calls M = reason + patch operations +
// V + 4; tool calls T = the tool operations. Passes when M, T and V are at
// most the exact max_model_calls, max_tool_calls and max_verifier_calls.
// Otherwise Rejected "strategy_recipe_exceeds_run_budget" with "recipe
// model/tool/verifier worst case M/T/V exceeds exact limits m/t/v; node
// visits {policy's max_node_visits}/{exact max_nodes} remain
// ledger-truncated". Node visits are reported, never checked: the run's
// ledger truncates them.
std::expected<void, core::PortError> check_recipe_run_budget(const contracts::StrategyExecutionPolicy& policy,
                                                             const contracts::RequestBudgetLimits& exact);

}  // namespace pellrun::orchestrator
