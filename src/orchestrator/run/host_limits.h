// Host limits: the ceilings the host process puts on every run, read from
// the environment, and the check of a run's own usage against them.
//
// The limits are also the host ceiling that validate_request_budget_limits
// compares a configuration's request limits with. Every function here is
// pure apart from the environment read of canonical_host_limits; all are
// safe on any thread (the environment must not be changed meanwhile).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "contracts/request_budget_validation.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

using contracts::CanonicalHostLimits;

// The host's own limits when nothing overrides them.
inline constexpr std::uint64_t kHostMaxTokens = 1250000;
inline constexpr std::uint64_t kHostMaxToolCalls = 8;
inline constexpr std::uint64_t kHostMaxNodes = 128;
// Twenty minutes: the longest a run may take, and the upper end of the
// range either variable may set.
inline constexpr std::uint64_t kHostMaxWallTimeMs = 1200000;
inline constexpr std::uint64_t kHostMaxCostMicroUsd = 12500000;

// The run's wall-time limit in milliseconds (1 to 1200000).
inline constexpr std::string_view kRequestMaxWallTimeMsVariable = "PELLRUN_REQUEST_MAX_WALL_TIME_MS";
// The same limit in seconds (1 to 1200); read only when the first variable
// does not give a usable value.
inline constexpr std::string_view kSolveStepTimeoutSecsVariable = "PELLRUN_SOLVE_STEP_TIMEOUT_SECS";

// Looks up one environment variable: its value, or nothing when it is
// absent. A value that is not valid UTF-8 counts as absent.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The host limits from the process environment, read on every call. Never
// fails: an absent or unusable value falls back to its default.
CanonicalHostLimits canonical_host_limits();

// The same rules over `lookup` (which tests replace):
//  - the wall time is the first variable's value when it is valid and in
//    1..=1200000; otherwise, when the second variable is absent, 1200000;
//    otherwise its value x 1000 when valid, not overflowing and in
//    1..=1200000 (1 to 1200 seconds), else 1200000;
//  - the other four limits are the constants above.
CanonicalHostLimits canonical_host_limits_from(const EnvironmentLookup& lookup);

// A limit value: white space (Unicode White_Space) trimmed at both ends,
// then an optional single "+" and one or more ASCII digits, nothing else,
// fitting in 64 bits. Nothing for any other text (empty, "-", "+", "-5",
// "1e3", "12a", an overflow).
std::optional<std::uint64_t> parse_host_limit_value(std::string_view text) noexcept;

// True when `usage` stays within `limits`. Checked in this order, each only
// when its limit is not 0 (0 means no limit): tokens above max_tokens, tool
// calls above max_tool_calls, nodes above max_nodes, wall time at or above
// max_wall_time_ms (the only limit reached at equality), local cost above
// max_cost_micro_usd.
bool within_host_limits(const CanonicalHostLimits& limits, const RunUsageSnapshot& usage) noexcept;

}  // namespace pellrun::orchestrator
