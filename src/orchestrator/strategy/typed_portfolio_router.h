// Typed portfolio routing: matches a frozen strategy profile against the
// problem's typed route and returns the profile to bind with a decision
// record of what was chosen and why.
//
// Fixed mode checks the profile against the route and returns it unchanged.
// Adaptive mode screens every selection, keeps at most direct answering,
// plan-and-execute, tool-driven reasoning and one experimental search
// module, orders them, picks the semantics and fallback, and resolves the
// result again. Pure; builds its own registry on every call (a defective
// built-in table is returned as a Config error, never raised).
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "contracts/routing_decisions.h"
#include "contracts/strategy_profile.h"
#include "orchestrator/strategy/strategy_config_error.h"
#include "orchestrator/strategy/typed_route.h"

namespace pellrun::orchestrator {

using contracts::PortfolioRouteDecision;
using contracts::PortfolioRoutingMode;
using contracts::RouterReasonCode;

inline constexpr std::string_view kTypedPortfolioRouterId = "typed_portfolio_router";
inline constexpr std::string_view kTypedPortfolioRouterVersion = "1";

// The routing's refusal: no admissible module was left (adaptive mode), or
// a configuration error carried unchanged.
struct AdaptiveRoutingError {
  enum class Kind : std::uint8_t { NoAdmissibleModule, Config };
  Kind kind = Kind::NoAdmissibleModule;
  StrategyConfigError config;  // Config only

  static AdaptiveRoutingError no_admissible_module() { return {}; }
  static AdaptiveRoutingError from_config(StrategyConfigError error) {
    return AdaptiveRoutingError{Kind::Config, std::move(error)};
  }
  // "no admissible strategy module remains for typed adaptive routing", or
  // the configuration error's own text.
  std::string display() const;
  friend bool operator==(const AdaptiveRoutingError&, const AdaptiveRoutingError&) = default;
};

struct TypedPortfolioRoute {
  contracts::StrategyProfile profile;  // the profile to bind
  PortfolioRouteDecision decision;
  friend bool operator==(const TypedPortfolioRoute&, const TypedPortfolioRoute&) = default;
};

// Routes `profile` for `route` in `mode`. The route's capability (preferred
// tool routes only) is the only available capability of every resolution.
// Fixed mode resolves with 255 units and records fixed_config_preserved.
// Adaptive mode refuses, in selection order, what resolution refuses
// (each enabled, registered, non-disabled selection must resolve alone with
// experimental modules allowed and 3 units) and an unregistered or
// non-stable fallback; ends with NoAdmissibleModule when nothing is chosen;
// and resolves the chosen profile with the available class's units. The
// decision's reason codes are ascending, each once.
std::expected<TypedPortfolioRoute, AdaptiveRoutingError> route_typed_portfolio(
    const TypedRoute& route, const contracts::StrategyProfile& profile, PortfolioRoutingMode mode);

}  // namespace pellrun::orchestrator
