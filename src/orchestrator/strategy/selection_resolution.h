// Resolution of a frozen strategy profile against the registry: its enabled
// selections are checked one by one (identifiers, duplicates, registration,
// release status, typed tuning), composed into one portfolio and paired with
// their descriptors; and the choice of the experimental search module that
// typed routing may escalate to. Pure; the registry is only read.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "contracts/strategy_profile.h"
#include "orchestrator/strategy/portfolio_composition.h"
#include "orchestrator/strategy/strategy_config_error.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {

using contracts::StrategyProfile;
using contracts::StrategySelection;
using contracts::StrategyTuning;

// One selected module after resolution.
struct ResolvedStrategyModule {
  StrategyDescriptor descriptor;
  std::string profile_ref;
  StrategyTuning tuning;
  friend bool operator==(const ResolvedStrategyModule&, const ResolvedStrategyModule&) = default;
};

struct ResolvedStrategySelections {
  PortfolioComposition composition;
  std::vector<ResolvedStrategyModule> modules;  // in resolved order
  std::string config_ref;
  std::optional<StrategyDescriptor> fallback;
  friend bool operator==(const ResolvedStrategySelections&, const ResolvedStrategySelections&) = default;
};

// Whether `tuning` is acceptable for the module `module_id` at resolution:
// critic-reflexion needs CriticReflexion with max_refinements at most 4,
// best-of-n BestOfN with samples 2-16, rstar-search RStar with max_nodes
// 2-128 and max_children_per_expansion 2-8, solver-swarm SolverSwarm with
// both counts at least 2 and agreement not above outcomes; direct,
// react-tool, plan-execute, theorem-direct, blueprint-only,
// tree-of-thoughts and graph-of-thoughts need the default tuning; any other
// module is refused.
bool is_acceptable_selection_tuning(std::string_view module_id, const StrategyTuning& tuning) noexcept;

// Resolves the enabled selections of `profile`, sorted by `order` (stable),
// and checks their composition with the route's signature, risk,
// capabilities and available units (check_portfolio_composition). Refusals,
// first one wins: a blank config_ref or profile_ref (EmptyConfigIdentifier),
// an order or module pair seen before (DuplicateSelection), an unregistered
// pair (UnknownModule), a disabled module (DisabledModule), an experimental
// one without opt-in (ExperimentalNotAllowed), an unacceptable tuning
// (InvalidTuning), the composition's own errors, and a fallback that is not
// registered or not stable (UnregisteredFallback). Nothing partial survives.
std::expected<ResolvedStrategySelections, StrategyConfigError> resolve_strategy_selections(
    const StrategyRegistry& registry, const StrategyProfile& profile, MathSignature signature, RiskBand risk,
    std::uint8_t available_budget_units, std::span<const std::string> available_capabilities);

// The experimental search module (best-of-n, rstar-search or solver-swarm,
// registered as experimental) that routing may add, among
// `enabled_selections`; nothing when the profile does not allow
// experimental modules or no selection qualifies. Ranked by (order, budget
// units, module_id, version); of equal ranks the earlier selection wins. The
// result points into `enabled_selections`.
const StrategySelection* select_search_escalation(std::span<const StrategySelection> enabled_selections,
                                                  const StrategyProfile& profile,
                                                  const StrategyRegistry& registry);

}  // namespace pellrun::orchestrator
