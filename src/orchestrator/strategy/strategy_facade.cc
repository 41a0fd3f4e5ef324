/*
 * Checks strategy configurations and assembles the facade that carries a bound strategy. Both
 * builders first prepare a profile, either the built-in one or one frozen from the configuration,
 * bind it to a signature and risk, derive the execution policy from the binding, and then make the
 * plan and check the run budget. The routed builder lets the router replace the profile before
 * binding. The first failing step ends the build, so the order of the steps decides which error a
 * caller sees. The built-in builders reuse the unrouted path with no configuration.
 */
#include "orchestrator/strategy/strategy_facade.h"

#include <algorithm>
#include <utility>

#include "orchestrator/strategy/binding_policy.h"
#include "orchestrator/strategy/builtin_profile.h"
#include "orchestrator/strategy/portfolio_binding.h"
#include "orchestrator/strategy/portfolio_config_checks.h"
#include "orchestrator/strategy/portfolio_plan.h"
#include "orchestrator/strategy/profile_freeze.h"
#include "orchestrator/strategy/recipe_run_budget.h"
#include "orchestrator/strategy/state_policy_session.h"
#include "orchestrator/strategy/typed_portfolio_router.h"

namespace pellrun::orchestrator {

namespace {

using contracts::CanonicalHostLimits;
using contracts::StrategyPortfolioConfigV1;

// The node figure when neither the host nor the configuration gives one.
constexpr std::uint64_t kDefaultNodeFigure = 8;
// Nodes per reserved budget unit, and the most units a portfolio reserves.
constexpr std::uint64_t kNodesPerBudgetUnit = 8;
constexpr std::uint64_t kMaxReservedBudgetUnits = 9;

// What both builders take from the configuration (or its absence) before
// anything is bound.
struct PreparedProfile {
  contracts::RequestBudgetLimits request_limits;
  contracts::StrategyProfile profile;
  // The configuration's own hash, or the computed hash of the built-in profile when there is no
  // configuration.
  std::string source_profile_hash;
  std::optional<ContextAdmissionRoute> context_admission_route;
  bool adaptive = false;
};

std::expected<contracts::RequestBudgetLimits, core::PortError> request_limits_of(const StrategyConfig& config,
                                                                                const CanonicalHostLimits& host) {
  // A null budget pointer stands for an absent configuration, so the limits are worked out even
  // then.
  return contracts::validate_request_budget_limits(config ? &config->budget : nullptr, host);
}

// The configuration checks shared by validation and both builders, in
// their fixed order, up to (not including) the frozen profile.
std::expected<void, core::PortError> check_configuration(const StrategyPortfolioConfigV1& config,
                                                         const CanonicalHostLimits& host) {
  // Only the verdict matters here; the converted policy is dropped, and start_state_policy_session
  // converts the configuration again.
  if (auto policy = state_policy_from_config(config.state_policy); !policy) return std::unexpected(policy.error());
  if (auto hash = check_config_hash(config); !hash) return hash;
  if (auto budget = check_portfolio_budget(config.budget.initial, host); !budget) return budget;
  if (auto escalation = check_portfolio_escalation(config, host); !escalation) return escalation;
  return check_strategy_composition(config);
}

std::expected<PreparedProfile, core::PortError> prepare_profile(const StrategyRegistry& registry,
                                                                const StrategyConfig& config,
                                                                std::span<const std::string> available_capabilities,
                                                                const CanonicalHostLimits& host) {
  auto limits = request_limits_of(config, host);
  if (!limits) return std::unexpected(std::move(limits).error());
  PreparedProfile prepared;
  prepared.request_limits = *limits;
  if (!config) {
    // On this path the admission route stays unset and adaptive stays false, and the configuration
    // checks and freezing are skipped.
    prepared.profile = builtin_strategy_config();
    prepared.source_profile_hash = strategy_profile_hash(prepared.profile);
    return prepared;
  }
  if (auto checked = check_configuration(*config, host); !checked) return std::unexpected(std::move(checked).error());
  auto profile = freeze_strategy_profile(*config, available_capabilities, registry);
  if (!profile) return std::unexpected(std::move(profile).error());
  prepared.profile = std::move(*profile);
  prepared.source_profile_hash = config->config_hash;
  // This check follows freezing, so a configuration wrong in both ways reports the profile error
  // here, whereas validate_portfolio_config, which does not freeze, reports the route.
  auto route = check_context_admission_route_depth(config->context_admission_policy);
  if (!route) return std::unexpected(std::move(route).error());
  prepared.context_admission_route = *route;
  // The policy's presence is tested before its mode is read; a configuration without one is routed
  // as fixed.
  prepared.adaptive = config->routing_policy &&
                      config->routing_policy->mode == contracts::StrategyPortfolioConfigV1RoutingPolicyMode::Adaptive;
  return prepared;
}

std::expected<contracts::StrategyPortfolioBinding, core::PortError> bind_for_facade(
    const StrategyRegistry& registry, const contracts::StrategyProfile& profile, contracts::MathSignature signature,
    contracts::RiskBand risk, std::span<const std::string> available_capabilities, std::uint8_t units) {
  auto binding = bind_strategy_portfolio(registry, profile, signature, risk, available_capabilities, units);
  if (!binding) {
    // Binding refusals share the one code strategy_facade_rejected, so their cause survives only
    // in the message text.
    return std::unexpected(core::PortError::with_message(core::PortErrorKind::InvalidInput, "strategy_facade_rejected",
                                                         binding.error().display()));
  }
  return std::move(*binding);
}

}  // namespace

// Covers what can be judged without a registry, signature or capabilities. Freezing, binding and
// planning are left to the builders, so a configuration accepted here can still be refused there.
std::expected<void, core::PortError> validate_portfolio_config(const StrategyConfig& config,
                                                               const CanonicalHostLimits& host) {
  if (auto limits = request_limits_of(config, host); !limits) return std::unexpected(std::move(limits).error());
  if (!config) return {};
  if (auto checked = check_configuration(*config, host); !checked) return checked;
  if (auto route = check_context_admission_route_depth(config->context_admission_policy); !route) {
    return std::unexpected(std::move(route).error());
  }
  return {};
}

// Divides a node figure by 8, rounding up, and keeps the result within 1 to 9. With a host limit
// of 20 and 10 configured nodes the figure is 10, giving 2 units; a figure of 100 would give 13
// and is cut to 9.
std::uint8_t facade_reserved_budget_units(const StrategyConfig& config, const CanonicalHostLimits& host) {
  const std::uint64_t host_nodes = host.max_nodes;
  std::optional<std::uint64_t> configured;
  // A negative value is treated as not configured; cast to unsigned, it would become a huge
  // figure.
  if (config && config->budget.initial.max_nodes && *config->budget.initial.max_nodes >= 0) {
    configured = static_cast<std::uint64_t>(*config->budget.initial.max_nodes);
  }
  std::uint64_t figure = 0;
  if (host_nodes != 0) {
    // A configuration can lower the host's limit but not raise it: 40 configured under a host
    // limit of 16 leaves 16.
    figure = configured && *configured < host_nodes ? *configured : host_nodes;
  } else {
    // A host limit of 0 counts as none given, so the configured figure stands alone, or 8 when
    // that is missing too.
    figure = configured.value_or(kDefaultNodeFigure);
  }
  // A configured 0 ends here, since the division would give 0 units.
  if (figure == 0) return 1;
  // The remainder is tested separately because rounding up with figure + 7 would wrap for figures
  // near the 64-bit maximum.
  const std::uint64_t units = figure / kNodesPerBudgetUnit + (figure % kNodesPerBudgetUnit != 0 ? 1 : 0);
  // The cut to 9 comes before the narrowing: 2048 nodes make 256 units, which as a byte would be
  // 0.
  return static_cast<std::uint8_t>(std::min(units, kMaxReservedBudgetUnits));
}

std::expected<StrategyFacade, core::PortError> build_strategy_facade(const StrategyRegistry& registry,
                                                                     const StrategyConfig& config,
                                                                     contracts::MathSignature signature,
                                                                     contracts::RiskBand risk,
                                                                     std::span<const std::string> available_capabilities,
                                                                     const CanonicalHostLimits& host) {
  auto prepared = prepare_profile(registry, config, available_capabilities, host);
  if (!prepared) return std::unexpected(std::move(prepared).error());
  auto binding = bind_for_facade(registry, prepared->profile, signature, risk, available_capabilities,
                                 facade_reserved_budget_units(config, host));
  if (!binding) return std::unexpected(std::move(binding).error());
  auto policy = check_strategy_binding(*binding);
  if (!policy) return std::unexpected(std::move(policy).error());
  // The plan comes before the run budget here: a facade that is only
  // taken in reports a bad plan first.
  auto plan = config ? build_portfolio_runtime_plan(*config, *binding) : default_portfolio_runtime_plan(*binding);
  if (!plan) return std::unexpected(std::move(plan).error());
  if (auto budget = check_recipe_run_budget(*policy, prepared->request_limits); !budget) {
    return std::unexpected(std::move(budget).error());
  }

  StrategyFacade facade;
  facade.binding = std::move(*binding);
  // Without routing both hashes name the same profile, so this first assignment copies and the
  // next one moves; in the other order this one would read a moved-from string.
  facade.source_profile_hash = prepared->source_profile_hash;
  facade.profile_hash = std::move(prepared->source_profile_hash);
  facade.config_ref = std::move(prepared->profile.config_ref);
  facade.execution_policy = std::move(*policy);
  facade.plan = std::move(*plan);
  facade.request_limits = prepared->request_limits;
  facade.context_admission_route = prepared->context_admission_route;
  return facade;
}

std::expected<StrategyFacade, core::PortError> build_routed_strategy_facade(
    const StrategyRegistry& registry, const StrategyConfig& config, const TypedRoute& route,
    std::span<const std::string> available_capabilities, const CanonicalHostLimits& host) {
  auto prepared = prepare_profile(registry, config, available_capabilities, host);
  if (!prepared) return std::unexpected(std::move(prepared).error());
  const auto mode = prepared->adaptive ? PortfolioRoutingMode::Adaptive : PortfolioRoutingMode::Fixed;
  auto routed = route_typed_portfolio(route, prepared->profile, mode);
  if (!routed) {
    return std::unexpected(core::PortError::with_message(core::PortErrorKind::InvalidInput,
                                                         "typed_portfolio_route_rejected", routed.error().display()));
  }
  // The units come from the configuration and the host, not from the routed profile, so routing
  // does not change the reservation.
  auto binding = bind_for_facade(registry, routed->profile, route.signature, route.risk, available_capabilities,
                                 facade_reserved_budget_units(config, host));
  if (!binding) return std::unexpected(std::move(binding).error());
  auto policy = check_strategy_binding(*binding);
  if (!policy) return std::unexpected(std::move(policy).error());
  // The run budget is checked before the plan, the reverse of build_strategy_facade, so a request
  // that fails both reports the budget.
  if (auto budget = check_recipe_run_budget(*policy, prepared->request_limits); !budget) {
    return std::unexpected(std::move(budget).error());
  }
  // The configured plan is used only with fixed routing; adaptive routing takes the default plan
  // made from the binding, even though a configuration is present.
  auto plan = config && !prepared->adaptive ? build_portfolio_runtime_plan(*config, *binding)
                                            : default_portfolio_runtime_plan(*binding);
  if (!plan) return std::unexpected(std::move(plan).error());

  StrategyFacade facade;
  facade.binding = std::move(*binding);
  facade.router_decision = std::move(routed->decision);
  facade.source_profile_hash = std::move(prepared->source_profile_hash);
  // The hash is taken before config_ref is moved out of the routed profile, so it is computed on
  // the intact profile. It may differ from source_profile_hash, which names the profile before
  // routing.
  facade.profile_hash = strategy_profile_hash(routed->profile);
  facade.config_ref = std::move(routed->profile.config_ref);
  facade.execution_policy = std::move(*policy);
  facade.plan = std::move(*plan);
  facade.request_limits = prepared->request_limits;
  facade.context_admission_route = prepared->context_admission_route;
  return facade;
}

namespace {

// No strategy configuration takes part in the built-in builds, so a failure is reported as
// Internal and not as InvalidInput, with the cause appended to the message.
core::PortError builtin_profile_invalid(const std::string& cause) {
  return core::PortError::with_message(core::PortErrorKind::Internal, "builtin_strategy_profile_invalid",
                                       "built-in conservative strategy profile must remain valid: " + cause);
}

}  // namespace

std::expected<StrategyFacade, core::PortError> build_builtin_strategy_facade(const StrategyRegistry& registry,
                                                                             const CanonicalHostLimits& host) {
  // The absent configuration selects the built-in profile, and the empty list offers no
  // capabilities, so that profile has to bind without them.
  auto facade = build_strategy_facade(registry, std::nullopt, kFacadeRoutingSignature, kFacadeRoutingRisk, {}, host);
  if (!facade) return std::unexpected(builtin_profile_invalid(facade.error().display()));
  return facade;
}

std::expected<StrategyFacade, core::PortError> build_builtin_strategy_facade(const CanonicalHostLimits& host) {
  // The registry lives only for this call, so a facade must not refer into it.
  auto registry = build_checked_builtin_strategy_registry();
  if (!registry) return std::unexpected(builtin_profile_invalid(registry.error().display()));
  return build_builtin_strategy_facade(*registry, host);
}

}  // namespace pellrun::orchestrator
