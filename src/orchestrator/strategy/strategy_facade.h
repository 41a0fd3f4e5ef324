// The strategy facade: the three entry points through which the system
// accepts a strategy portfolio configuration, or the built-in conservative
// strategy when there is none. They fix the order of the configuration
// checks (request limits first, then state policy, content hash, budgets,
// escalation, composition, the frozen profile and the context admission
// route), bind the profile against the registry, check the binding and its
// run budget and build the portfolio runtime plan. Pure functions of their
// arguments; the registry is only read. Every step reports its first error
// unchanged unless a wrapping code is named.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "contracts/request_budget_validation.h"
#include "contracts/routing_decisions.h"
#include "contracts/strategy_portfolio_config.h"
#include "core/port_error.h"
#include "orchestrator/strategy/execution_strategy.h"
#include "orchestrator/strategy/strategy_registry.h"
#include "orchestrator/strategy/typed_route.h"

namespace pellrun::orchestrator {

using StrategyConfig = std::optional<contracts::StrategyPortfolioConfigV1>;

// The two routing facts the solve facade passes to build_strategy_facade,
// which has no route of its own: the general signature and the highest
// risk, which every built-in module accepts.
inline constexpr contracts::MathSignature kFacadeRoutingSignature = contracts::MathSignature::GeneralMathQuestion;
inline constexpr contracts::RiskBand kFacadeRoutingRisk = contracts::RiskBand::High;

// Checks only, as the solve facade runs them before a solve: the request
// limits (validate_request_budget_limits; without a configuration nothing
// else), the state policy, the content hash, the initial budget, the
// escalation, the composition and the context admission route depth. No
// profile is frozen and nothing is bound, so the registry is not needed.
std::expected<void, core::PortError> validate_portfolio_config(const StrategyConfig& config,
                                                               const contracts::CanonicalHostLimits& host);

// The node figure F of the binding's reserved budget units, from the host's
// max_nodes H and, with a configuration, budget.initial.max_nodes M (used
// when present and not negative): with H set, M when usable and below H,
// else H; with H unset, M when usable (0 included), else 8. Without a
// configuration H, or 8 when H is 0. The units are 1 for F = 0, else
// ceil(F / 8) capped at 9.
std::uint8_t facade_reserved_budget_units(const StrategyConfig& config, const contracts::CanonicalHostLimits& host);

// The facade without typed routing: the profile (the built-in one, or the
// configuration's frozen profile after every configuration check) bound as
// it is with `signature` and `risk`; the binding checked; the plan built
// (from the configuration whenever there is one, else from the binding);
// then the run budget checked. profile_hash is a copy of
// source_profile_hash; router_decision is absent. A binding refusal is
// InvalidInput "strategy_facade_rejected" with its text.
std::expected<StrategyFacade, core::PortError> build_strategy_facade(const StrategyRegistry& registry,
                                                                     const StrategyConfig& config,
                                                                     contracts::MathSignature signature,
                                                                     contracts::RiskBand risk,
                                                                     std::span<const std::string> available_capabilities,
                                                                     const contracts::CanonicalHostLimits& host);

// The facade of a run: the profile as above, routed by the typed portfolio
// router for `route` (adaptive when the configuration's routing policy is
// adaptive; a router refusal is InvalidInput "typed_portfolio_route_rejected"
// with its text), bound with the route's signature and risk (refusal:
// "strategy_facade_rejected"), the binding checked, the run budget checked,
// then the plan (from the configuration unless routing was adaptive, else
// from the binding). profile_hash is the routed profile's hash.
std::expected<StrategyFacade, core::PortError> build_routed_strategy_facade(
    const StrategyRegistry& registry, const StrategyConfig& config, const TypedRoute& route,
    std::span<const std::string> available_capabilities, const contracts::CanonicalHostLimits& host);

// The facade of the built-in conservative strategy as the solve facade
// prepares it: the built-in registry, no configuration, no capabilities,
// the fixed routing facts. The built-in profile passes its own checks in a
// correct build; if it ever did not, the failure comes back as Internal
// "builtin_strategy_profile_invalid" "built-in conservative strategy profile
// must remain valid: {cause}" and the process goes on.
std::expected<StrategyFacade, core::PortError> build_builtin_strategy_facade(const contracts::CanonicalHostLimits& host);
// The same over a registry the caller holds (the built-in one in a run).
std::expected<StrategyFacade, core::PortError> build_builtin_strategy_facade(const StrategyRegistry& registry,
                                                                             const contracts::CanonicalHostLimits& host);

}  // namespace pellrun::orchestrator
