// The exact request limits of a run, derived from the portfolio budget block
// (or its absence) and the host limits. Pure; failures are PortErrors:
//   InvalidInput "request_budget_limit_invalid"  message: the member's name
//   InvalidInput "portfolio_budget_missing"      message: the member's name
//   Rejected     "request_budget_exceeds_host"   message: "explicit request
//     limits must not exceed canonical host limits ({items})", one item
//     "{member} exact={} host={}" per member above its ceiling, joined ", ".
#pragma once

#include <cstdint>
#include <expected>

#include "contracts/budget.h"
#include "core/port_error.h"

namespace pellrun::contracts {

// The host's limits; 0 means "not set" and takes the ceiling's default.
struct CanonicalHostLimits {
  std::uint64_t max_tokens = 0;
  std::uint64_t max_tool_calls = 8;
  std::uint64_t max_nodes = 0;
  std::uint64_t max_wall_time_ms = 0;
  std::uint64_t max_cost_micro_usd = 0;
};

// The ceiling no run may exceed: the host values (or their defaults when
// unset; tool calls lowered to the 32-bit range), and fixed ceilings of 4096
// model calls, 4096 verifier calls and an internal concurrency of 256.
RequestBudgetLimits host_request_ceiling(const CanonicalHostLimits& host) noexcept;

// Without a budget block: the ceiling's tokens, tool calls, nodes, wall time
// and cost, with 64 model calls, 64 verifier calls and a concurrency of 1.
// With request limits: each member must fit its runtime width and be at
// least 1 (first failure in declaration order), then every member above the
// ceiling is reported in one error; otherwise the limits are taken as given.
// Otherwise from the initial budget: its five members must be present and at
// least 1 (tool calls also within 32 bits), each capped at the ceiling; model
// and verifier calls 64, concurrency 1.
std::expected<RequestBudgetLimits, core::PortError> validate_request_budget_limits(
    const StrategyPortfolioConfigV1Budget* budget, const CanonicalHostLimits& host);

// Checked narrowing of V1 request limits to the runtime widths; the first
// member out of range (or below 1) gives "request_budget_limit_invalid".
std::expected<RequestBudgetLimits, core::PortError> request_budget_limits_from_v1(const RequestBudgetLimitsV1& v1);

}  // namespace pellrun::contracts
