/*
 * Refuses a strategy portfolio configuration whose hash, budgets, escalation settings or admission
 * route depth break the rules, before other code relies on them. The checks share no state and can
 * be called in any order; each returns at its first failure. Hash checking recomputes the digest
 * from the serialised configuration and compares it with the stored one. Escalation checking
 * reuses the budget check for its per-level budget, so both kinds of budget obey the same limits
 * and give the same error codes.
 */
#include "orchestrator/strategy/portfolio_config_checks.h"

#include <cstdint>
#include <string_view>

#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

namespace {

using contracts::StrategyPortfolioConfigV1ContextAdmissionPolicyMode;

// The route decisions a context admission may ask for (1 to 6); the count
// is carried as one byte, so larger values are refused with their own text.
constexpr std::int64_t kMaxRouteDecisions = 6;
constexpr std::int64_t kMaxRouteDecisionByte = 255;

core::PortError invalid(std::string_view code, std::string_view message) {
  return core::PortError(core::PortErrorKind::InvalidInput, code, message);
}

}  // namespace

std::string portfolio_config_hash(const contracts::StrategyPortfolioConfigV1& config) {
  // The member is erased from a serialised value, so config itself keeps its hash. Leaving the
  // hash out is what lets the result be stored in config_hash without changing the next
  // computation.
  json::Value value = config.serialize();
  // The writer always gives an object; the hash covers every member but
  // the hash itself.
  if (json::Object* object = value.if_object()) object->erase("config_hash");
  return canonical_json_sha256(value);
}

std::expected<void, core::PortError> check_config_hash(const contracts::StrategyPortfolioConfigV1& config) {
  const std::string computed = portfolio_config_hash(config);
  if (computed == config.config_hash) return {};
  return std::unexpected(core::PortError::with_format(core::PortErrorKind::InvalidInput, "config_hash_mismatch",
                                                      "expected {}, got {}", computed, config.config_hash));
}

std::expected<void, core::PortError> check_portfolio_budget(const contracts::BudgetV1& budget,
                                                            const contracts::CanonicalHostLimits& host) {
  // One row per budget member; value refers into the caller's budget, so the table must not
  // outlive the call. Row order decides which failure is reported first.
  struct Member {
    std::string_view name;
    const std::optional<std::int64_t>& value;
    std::int64_t minimum;
    std::uint64_t host;
  };
  const Member members[] = {
      {"max_tokens", budget.max_tokens, 0, host.max_tokens},
      {"max_tool_calls", budget.max_tool_calls, 0, host.max_tool_calls},
      {"max_nodes", budget.max_nodes, 0, host.max_nodes},
      {"max_wall_time_ms", budget.max_wall_time_ms, 1, host.max_wall_time_ms},
      {"max_cost_micro_usd", budget.max_cost_micro_usd, 0, host.max_cost_micro_usd},
  };
  for (const Member& m : members) {
    if (!m.value) return std::unexpected(invalid("portfolio_budget_missing", m.name));
    // This has to come before the unsigned cast below: -1 would turn into 18446744073709551615.
    // Every minimum is 0 or 1, so what passes is not negative.
    if (*m.value < m.minimum) return std::unexpected(invalid("portfolio_budget_invalid", m.name));
    // A host member of 0 sets no ceiling.
    if (m.host != 0 && static_cast<std::uint64_t>(*m.value) > m.host) {
      // With a host limit of 10, a value of 10 passes and 12 is Rejected; with a host limit of 0,
      // 12 passes.
      return std::unexpected(core::PortError(core::PortErrorKind::Rejected, "portfolio_budget_exceeds_run", m.name));
    }
  }
  return {};
}

std::expected<void, core::PortError> check_portfolio_escalation(const contracts::StrategyPortfolioConfigV1& config,
                                                                const contracts::CanonicalHostLimits& host) {
  const auto& escalation = config.budget.escalation;
  // Enabled with 3 levels and disabled with 0 agree; enabled with 0, disabled with 2, and -1 in
  // either state do not.
  const bool levels_agree = escalation.max_levels >= 0 && (escalation.enabled == (escalation.max_levels != 0));
  if (!levels_agree) return std::unexpected(invalid("portfolio_escalation_invalid", "max_levels"));
  if (auto budget = check_portfolio_budget(escalation.per_level, host); !budget) return budget;
  // The rule runs one way: escalation may be enabled under another composition mode.
  if (config.composition.mode == contracts::StrategyPortfolioConfigV1CompositionMode::BudgetEscalation &&
      !escalation.enabled) {
    return std::unexpected(invalid("portfolio_escalation_disabled", "budget_escalation composition"));
  }
  return {};
}

std::expected<std::optional<ContextAdmissionRoute>, core::PortError> check_context_admission_route_depth(
    const std::optional<contracts::StrategyPortfolioConfigV1ContextAdmissionPolicy>& policy) {
  if (!policy || policy->mode == StrategyPortfolioConfigV1ContextAdmissionPolicyMode::Disabled) {
    // Success with an empty optional means no route, so a caller has to test the expected first
    // and then the optional.
    return std::optional<ContextAdmissionRoute>();
  }
  const std::int64_t decisions = policy->max_route_decisions;
  // The byte range is tested first to choose the text: -1 and 256 get this one, 0 and 7 the next.
  // After both tests the value is 1 to 6, so the cast to uint8_t loses nothing.
  if (decisions < 0 || decisions > kMaxRouteDecisionByte) {
    return std::unexpected(invalid("context_admission_route_depth_invalid", "max_route_decisions must fit u8"));
  }
  if (decisions == 0 || decisions > kMaxRouteDecisions) {
    return std::unexpected(invalid("context_admission_route_depth_invalid", "max_route_decisions must be in 1..=6"));
  }
  return std::optional<ContextAdmissionRoute>(
      ContextAdmissionRoute{policy->low_confidence_fallback_mode, static_cast<std::uint8_t>(decisions)});
}

}  // namespace pellrun::orchestrator
