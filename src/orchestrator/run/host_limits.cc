/*
 * Combines four fixed ceilings with a wall time taken from environment text, and compares a usage
 * snapshot with the result. Text passes from the lookup through the digit parser to the range
 * check; whatever fails on the way ends at the default, so no error reaches the caller. Because
 * the lookup is a parameter, the same rules run over the process environment or over a substitute.
 */
#include "orchestrator/run/host_limits.h"

#include <cstdlib>
#include <limits>

#include "core/text.h"
#include "json/utf8.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::uint64_t kMillisecondsPerSecond = 1000;

bool in_wall_time_range(std::uint64_t ms) noexcept { return ms >= 1 && ms <= kHostMaxWallTimeMs; }

std::optional<std::string> process_environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  // Copied at once because getenv returns a pointer into storage that a later change of the
  // environment may overwrite.
  std::string text(value);
  if (!json::is_valid_utf8(text)) return std::nullopt;
  return text;
}

std::uint64_t wall_time_limit(const EnvironmentLookup& lookup) {
  const std::optional<std::string> ms_text = lookup(kRequestMaxWallTimeMsVariable);
  const std::optional<std::string> secs_text = lookup(kSolveStepTimeoutSecsVariable);

  if (ms_text) {
    // An unusable value falls through to the seconds variable, not straight to the default: "0"
    // here with "30" there gives 30000.
    if (const auto ms = parse_host_limit_value(*ms_text); ms && in_wall_time_range(*ms)) return *ms;
  }
  if (!secs_text) return kHostMaxWallTimeMs;
  const auto secs = parse_host_limit_value(*secs_text);
  std::uint64_t ms = 0;
  // The order matters: secs is dereferenced only once it is known to hold a value, and ms is
  // range-checked only when the product fits. So 90 gives 90000, while 0 and 1201 (1201000 ms)
  // give the default.
  if (!secs || __builtin_mul_overflow(*secs, kMillisecondsPerSecond, &ms) || !in_wall_time_range(ms)) {
    return kHostMaxWallTimeMs;
  }
  return ms;
}

}  // namespace

std::optional<std::uint64_t> parse_host_limit_value(std::string_view text) noexcept {
  std::string_view digits = core::trim_white_space(text);
  // Only one sign is removed, so "++5" still holds a "+" and fails in the loop.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // Either step can overflow, so both are checked: 18446744073709551615 is accepted, while the
    // same number ending in 6 survives the multiplication and fails on the addition.
    if (__builtin_mul_overflow(value, 10U, &value) ||
        __builtin_add_overflow(value, static_cast<std::uint64_t>(c - '0'), &value)) {
      return std::nullopt;
    }
  }
  return value;
}

CanonicalHostLimits canonical_host_limits_from(const EnvironmentLookup& lookup) {
  return CanonicalHostLimits{
      .max_tokens = kHostMaxTokens,
      .max_tool_calls = kHostMaxToolCalls,
      .max_nodes = kHostMaxNodes,
      .max_wall_time_ms = wall_time_limit(lookup),
      .max_cost_micro_usd = kHostMaxCostMicroUsd,
  };
}

CanonicalHostLimits canonical_host_limits() { return canonical_host_limits_from(process_environment); }

bool within_host_limits(const CanonicalHostLimits& limits, const RunUsageSnapshot& usage) noexcept {
  if (limits.max_tokens != 0 && usage.tokens > limits.max_tokens) return false;
  if (limits.max_tool_calls != 0 && usage.tool_calls > limits.max_tool_calls) return false;
  if (limits.max_nodes != 0 && usage.nodes > limits.max_nodes) return false;
  if (limits.max_wall_time_ms != 0 && usage.wall_ms >= limits.max_wall_time_ms) return false;
  if (limits.max_cost_micro_usd != 0 && usage.local_cost_micro_usd > limits.max_cost_micro_usd) return false;
  return true;
}

}  // namespace pellrun::orchestrator
