// The checks a frozen strategy portfolio configuration passes before the
// runtime builds anything from it: its content hash, its budgets against
// the host limits, its escalation ladder and the depth of its context
// admission route. Pure; each reports its first failure as a PortError
// whose message names the offending member.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "contracts/budget.h"
#include "contracts/request_budget_validation.h"
#include "contracts/strategy_portfolio_config.h"
#include "core/port_error.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

// The content hash of a configuration: the SHA-256, as 64 lower-case
// hexadecimal digits, of its canonical compact text without the member
// "config_hash" (whatever its value). Total.
std::string portfolio_config_hash(const contracts::StrategyPortfolioConfigV1& config);

// config_hash must equal portfolio_config_hash byte for byte (so a
// "sha256:" prefix or upper-case digits never match), else InvalidInput
// "config_hash_mismatch" "expected {computed}, got {config_hash}".
std::expected<void, core::PortError> check_config_hash(const contracts::StrategyPortfolioConfigV1& config);

// Members in the order max_tokens, max_tool_calls, max_nodes,
// max_wall_time_ms, max_cost_micro_usd: absent gives InvalidInput
// "portfolio_budget_missing", negative (wall time: below 1) InvalidInput
// "portfolio_budget_invalid", above a host member that is not 0 Rejected
// "portfolio_budget_exceeds_run"; the message is the member's name.
std::expected<void, core::PortError> check_portfolio_budget(const contracts::BudgetV1& budget,
                                                            const contracts::CanonicalHostLimits& host);

// max_levels negative, 0 while enabled or not 0 while disabled: InvalidInput
// "portfolio_escalation_invalid" "max_levels"; then the per-level budget
// (check_portfolio_budget, checked whether escalation is enabled or not);
// then a budget_escalation composition with escalation disabled:
// InvalidInput "portfolio_escalation_disabled" "budget_escalation
// composition".
std::expected<void, core::PortError> check_portfolio_escalation(const contracts::StrategyPortfolioConfigV1& config,
                                                                const contracts::CanonicalHostLimits& host);

// No policy, or a disabled one: nothing (max_route_decisions unread).
// Otherwise max_route_decisions outside 0..=255 gives InvalidInput
// "context_admission_route_depth_invalid" "max_route_decisions must fit u8",
// 0 or 7..=255 the same code with "max_route_decisions must be in 1..=6";
// else the route {fallback mode, max_route_decisions}.
std::expected<std::optional<ContextAdmissionRoute>, core::PortError> check_context_admission_route_depth(
    const std::optional<contracts::StrategyPortfolioConfigV1ContextAdmissionPolicy>& policy);

}  // namespace pellrun::orchestrator
