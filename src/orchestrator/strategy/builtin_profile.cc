/*
 * Builds the default strategy profile from fixed values, with no input and no shared state, and
 * forwards registry construction to the built-in registry builder.
 */
#include "orchestrator/strategy/builtin_profile.h"

#include <string>

namespace pellrun::orchestrator {
namespace {

contracts::StrategySelection selection(std::uint16_t order, std::string_view module_id, std::string_view profile_ref) {
  contracts::StrategySelection s;
  s.strategy = contracts::RegisteredStrategyRef{std::string(module_id), "1.0.0"};
  s.enabled = true;
  s.order = order;
  s.profile_ref = std::string(profile_ref);
  s.tuning = contracts::StrategyTuning{contracts::StrategyTuning::Default{}};
  return s;
}

}  // namespace

contracts::StrategyProfile builtin_strategy_config() {
  contracts::StrategyProfile p;
  p.config_ref = std::string(kBuiltinStrategyConfigRef);
  p.semantics = contracts::PortfolioSemantics{contracts::PortfolioSemantics::Fallback{}};
  // List position and order value agree, and direct stands first, which matters under fallback
  // semantics: check_portfolio_composition reserves units for the first module only.
  p.selections = {
      selection(0, "direct", "strategy-profile://direct-conservative-v1"),
      selection(1, "plan-execute", "strategy-profile://plan-conservative-v1"),
      selection(2, "react-tool", "strategy-profile://react-tool-conservative-v1"),
  };
  // Repeats the module and version of selection 0, so a version change must be made in both
  // places.
  p.fallback = contracts::RegisteredStrategyRef{"direct", "1.0.0"};
  p.allow_experimental = false;
  return p;
}

StrategyRegistry builtin_strategy_registry_entry() { return build_builtin_strategy_registry(); }

}  // namespace pellrun::orchestrator
