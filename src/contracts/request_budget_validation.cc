/*
 * Works out the limits a run gets from one of three sources: no budget block, explicit request
 * limits, or the initial budget. validate_request_budget_limits builds the host ceiling first and
 * then takes exactly one path. Explicit limits are narrowed to their runtime widths and refused
 * when above the ceiling, while initial budget values are lowered to it. Results are returned by
 * value with no shared state, and failures come back as unexpected PortErrors.
 */
#include "contracts/request_budget_validation.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellrun::contracts {

namespace {

// Defaults of the ceiling for host members left unset.
constexpr std::uint64_t kDefaultTokens = 12000;
constexpr std::uint64_t kDefaultToolCalls = 4;
constexpr std::uint64_t kDefaultNodes = 64;
constexpr std::uint64_t kDefaultWallTimeMs = 60000;
constexpr std::uint64_t kDefaultCostMicroUsd = 1000000;
// Fixed ceilings for what the host does not configure.
constexpr std::uint32_t kCeilingModelCalls = 4096;
constexpr std::uint32_t kCeilingVerifierCalls = 4096;
constexpr std::uint16_t kCeilingConcurrency = 256;
// What a run gets when its configuration names no request limits.
constexpr std::uint32_t kDefaultModelCalls = 64;
// These run defaults go into results without being compared with the ceiling. Each must therefore
// stay at or below its fixed ceiling, as 64 does against 4096.
constexpr std::uint32_t kDefaultVerifierCalls = 64;
constexpr std::uint16_t kDefaultConcurrency = 1;

// The maxima are held as 64-bit values so that they can be compared with, and passed to std::min
// beside, the 64-bit limits without a narrowing conversion.
constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kU16Max = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

core::PortError invalid(std::string_view member) {
  return core::PortError(core::PortErrorKind::InvalidInput, "request_budget_limit_invalid", member);
}

// A V1 value in 1..=hi, or nullopt.
std::optional<std::uint64_t> in_range(std::int64_t v, std::uint64_t hi) {
  // The sign test has to come first: cast to unsigned, -1 would become 18446744073709551615 and
  // pass against kU64Max. With that bound the second test cannot fail, so only values below 1 are
  // refused.
  if (v < 1 || static_cast<std::uint64_t>(v) > hi) return std::nullopt;
  return static_cast<std::uint64_t>(v);
}

// Zero is the marker for an unset limit, so a host cannot ask for a ceiling of zero: 0 tokens
// gives 12000, while 1 stays 1.
std::uint64_t or_default(std::uint64_t v, std::uint64_t fallback) { return v == 0 ? fallback : v; }

}  // namespace

RequestBudgetLimits host_request_ceiling(const CanonicalHostLimits& host) noexcept {
  // Tool calls are the one host value stored in a narrower type, so they are clamped before the
  // cast. A host value of 4294967296 becomes 4294967295, where a bare cast would wrap it to 0.
  return RequestBudgetLimits{
      .max_model_calls = kCeilingModelCalls,
      .max_tokens = or_default(host.max_tokens, kDefaultTokens),
      .max_tool_calls = static_cast<std::uint32_t>(std::min(or_default(host.max_tool_calls, kDefaultToolCalls), kU32Max)),
      .max_verifier_calls = kCeilingVerifierCalls,
      .max_nodes = or_default(host.max_nodes, kDefaultNodes),
      .max_internal_concurrency = kCeilingConcurrency,
      .max_wall_time_ms = or_default(host.max_wall_time_ms, kDefaultWallTimeMs),
      .max_cost_micro_usd = or_default(host.max_cost_micro_usd, kDefaultCostMicroUsd),
  };
}

std::expected<RequestBudgetLimits, core::PortError> request_budget_limits_from_v1(const RequestBudgetLimitsV1& v1) {
  struct Member {
    std::string_view name;
    std::int64_t value;
    std::uint64_t hi;
  };
  // Each upper bound must match the type its member is cast to below. For example, a concurrency
  // of 65535 passes and 65536 is refused, because the cast to 16 bits would turn it into 0.
  const Member members[] = {
      {"max_model_calls", v1.max_model_calls, kU32Max},
      {"max_tokens", v1.max_tokens, kU64Max},
      {"max_tool_calls", v1.max_tool_calls, kU32Max},
      {"max_verifier_calls", v1.max_verifier_calls, kU32Max},
      {"max_nodes", v1.max_nodes, kU64Max},
      {"max_internal_concurrency", v1.max_internal_concurrency, kU16Max},
      {"max_wall_time_ms", v1.max_wall_time_ms, kU64Max},
      {"max_cost_micro_usd", v1.max_cost_micro_usd, kU64Max},
  };
  for (const Member& m : members) {
    // Only the presence of a result matters here; the casts below read v1 again and rely on this
    // loop having covered all eight members.
    if (!in_range(m.value, m.hi)) return std::unexpected(invalid(m.name));
  }
  // Every value is now known to fit its width.
  return RequestBudgetLimits{
      .max_model_calls = static_cast<std::uint32_t>(v1.max_model_calls),
      .max_tokens = static_cast<std::uint64_t>(v1.max_tokens),
      .max_tool_calls = static_cast<std::uint32_t>(v1.max_tool_calls),
      .max_verifier_calls = static_cast<std::uint32_t>(v1.max_verifier_calls),
      .max_nodes = static_cast<std::uint64_t>(v1.max_nodes),
      .max_internal_concurrency = static_cast<std::uint16_t>(v1.max_internal_concurrency),
      .max_wall_time_ms = static_cast<std::uint64_t>(v1.max_wall_time_ms),
      .max_cost_micro_usd = static_cast<std::uint64_t>(v1.max_cost_micro_usd),
  };
}

namespace {

std::expected<RequestBudgetLimits, core::PortError> from_request_limits(const RequestBudgetLimitsV1& v1,
                                                                       const RequestBudgetLimits& ceiling) {
  // Width errors win over ceiling errors: if one member is 0 and another exceeds the host, only
  // the invalid member is reported.
  auto exact = request_budget_limits_from_v1(v1);
  if (!exact) return exact;
  const RequestBudgetLimits& e = *exact;
  struct Compare {
    std::string_view name;
    std::uint64_t exact;
    std::uint64_t host;
  };
  const Compare members[] = {
      {"max_model_calls", e.max_model_calls, ceiling.max_model_calls},
      {"max_tokens", e.max_tokens, ceiling.max_tokens},
      {"max_tool_calls", e.max_tool_calls, ceiling.max_tool_calls},
      {"max_verifier_calls", e.max_verifier_calls, ceiling.max_verifier_calls},
      {"max_nodes", e.max_nodes, ceiling.max_nodes},
      {"max_internal_concurrency", e.max_internal_concurrency, ceiling.max_internal_concurrency},
      {"max_wall_time_ms", e.max_wall_time_ms, ceiling.max_wall_time_ms},
      {"max_cost_micro_usd", e.max_cost_micro_usd, ceiling.max_cost_micro_usd},
  };
  std::vector<std::string> items;
  for (const Compare& m : members) {
    // A limit equal to the ceiling is accepted. A concurrency of 300 adds
    // "max_internal_concurrency exact=300 host=256", and the loop goes on so that the caller sees
    // every excess at once.
    if (m.exact > m.host) items.push_back(fmt::format("{} exact={} host={}", m.name, m.exact, m.host));
  }
  if (!items.empty()) {
    return std::unexpected(core::PortError(
        core::PortErrorKind::Rejected, "request_budget_exceeds_host",
        fmt::format("explicit request limits must not exceed canonical host limits ({})", fmt::join(items, ", "))));
  }
  return exact;
}

std::expected<RequestBudgetLimits, core::PortError> from_initial_budget(const BudgetV1& initial,
                                                                       const RequestBudgetLimits& ceiling) {
  struct Member {
    std::string_view name;
    const std::optional<std::int64_t>& value;
    std::uint64_t hi;
    std::uint64_t host;
  };
  // The order of this table fixes the meaning of exact[0] to exact[4] in the result below. Moving
  // a row without changing those indexes would put one limit into another member.
  const Member members[] = {
      {"max_tokens", initial.max_tokens, kU64Max, ceiling.max_tokens},
      {"max_tool_calls", initial.max_tool_calls, kU32Max, ceiling.max_tool_calls},
      {"max_nodes", initial.max_nodes, kU64Max, ceiling.max_nodes},
      {"max_wall_time_ms", initial.max_wall_time_ms, kU64Max, ceiling.max_wall_time_ms},
      {"max_cost_micro_usd", initial.max_cost_micro_usd, kU64Max, ceiling.max_cost_micro_usd},
  };
  std::uint64_t exact[std::size(members)];
  for (std::size_t k = 0; k < std::size(members); ++k) {
    const Member& m = members[k];
    // Presence and range are checked row by row, so a zero max_tokens is reported before a missing
    // max_nodes. The test also has to precede the dereference of the optional below.
    if (!m.value) {
      return std::unexpected(core::PortError(core::PortErrorKind::InvalidInput, "portfolio_budget_missing", m.name));
    }
    const auto v = in_range(*m.value, m.hi);
    if (!v) return std::unexpected(invalid(m.name));
    // Above the ceiling is lowered here; the portfolio budget check refuses it later.
    exact[k] = std::min(*v, m.host);
  }
  return RequestBudgetLimits{
      .max_model_calls = kDefaultModelCalls,
      .max_tokens = exact[0],
      .max_tool_calls = static_cast<std::uint32_t>(exact[1]),  // within the ceiling's 32 bits
      .max_verifier_calls = kDefaultVerifierCalls,
      .max_nodes = exact[2],
      .max_internal_concurrency = kDefaultConcurrency,
      .max_wall_time_ms = exact[3],
      .max_cost_micro_usd = exact[4],
  };
}

}  // namespace

std::expected<RequestBudgetLimits, core::PortError> validate_request_budget_limits(
    const StrategyPortfolioConfigV1Budget* budget, const CanonicalHostLimits& host) {
  // The ceiling is needed on all three paths: as the base of the result without a block, as the
  // bound for explicit limits and as the cap for the initial budget.
  const RequestBudgetLimits ceiling = host_request_ceiling(host);
  if (budget == nullptr) {
    // Copying the ceiling keeps the host's five values. The other three are replaced, since the
    // ceiling's 4096 calls and concurrency of 256 are upper bounds and not what a run gets by
    // default.
    RequestBudgetLimits limits = ceiling;
    limits.max_model_calls = kDefaultModelCalls;
    limits.max_verifier_calls = kDefaultVerifierCalls;
    limits.max_internal_concurrency = kDefaultConcurrency;
    return limits;
  }
  // Explicit limits take full precedence: the initial budget is not read at all, so a missing
  // member there causes no error on this path.
  if (budget->request_limits) return from_request_limits(*budget->request_limits, ceiling);
  return from_initial_budget(budget->initial, ceiling);
}

}  // namespace pellrun::contracts
