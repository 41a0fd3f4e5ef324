// The built-in conservative strategy profile: what a solve without a
// profile of its own runs. Direct answering, then plan-and-execute, then
// tool-driven reasoning, tried as a fallback chain, with direct answering
// also named as the fallback module; it is always routed in fixed mode.
#pragma once

#include <string_view>

#include "contracts/strategy_profile.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kBuiltinStrategyConfigRef = "strategy-config://competition-conservative-v1";

// A fresh profile that the caller owns: config_ref
// "strategy-config://competition-conservative-v1", fallback semantics,
// selections direct (order 0), plan-execute (1) and react-tool (2), all
// "1.0.0", enabled, default tuning, with their conservative profile
// references; fallback direct 1.0.0; experimental modules not allowed.
contracts::StrategyProfile builtin_strategy_config();

// The built-in registry under the name the solve driver and the solve
// facade call; each call builds a new one.
StrategyRegistry builtin_strategy_registry_entry();

}  // namespace pellrun::orchestrator
