// Small builders for strategy tests: selections, profiles and tunings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contracts/strategy_profile.h"

// Each test folder's helpers sit in an inline namespace of their own: all
// orchestrator tests link into one binary, where two helpers of one name
// would silently share a definition.
namespace pellrun::orchestrator::testing {
// Being inline, the namespace needs no mention at the call site: a test that uses the testing
// namespace can write selection(...) directly.
inline namespace strategy_fixtures {

using contracts::PortfolioSemantics;
using contracts::RegisteredStrategyRef;
using contracts::StrategyProfile;
using contracts::StrategySelection;
using contracts::StrategyTuning;

// The tuning builders wrap one alternative each and pass their numbers through unchecked, so tests
// can also build tunings that validation has to refuse.
inline StrategyTuning default_tuning() { return StrategyTuning{StrategyTuning::Default{}}; }
inline StrategyTuning best_of_n(std::uint32_t samples) { return StrategyTuning{StrategyTuning::BestOfN{samples}}; }
inline StrategyTuning r_star(std::uint32_t nodes, std::uint32_t children) {
  return StrategyTuning{StrategyTuning::RStar{nodes, children}};
}
inline StrategyTuning critic(std::uint32_t refinements) {
  return StrategyTuning{StrategyTuning::CriticReflexion{refinements}};
}
// Both parameters have the same type, so the compiler will not notice a swap: outcomes come first,
// then agreement.
inline StrategyTuning swarm(std::uint64_t outcomes, std::uint64_t agreement) {
  return StrategyTuning{StrategyTuning::SolverSwarm{outcomes, agreement}};
}

// The registered version of each built-in module.
inline std::string builtin_version(std::string_view module_id) {
  // Ids not listed here get 1.0.0, including unknown ones. A new module with another version needs
  // its own line, or selection() will refer to a version that is not registered.
  if (module_id == "rstar-search") return "1.1.0";
  if (module_id == "tree-of-thoughts" || module_id == "graph-of-thoughts") return "0.1.0";
  return "1.0.0";
}

inline StrategySelection selection(std::string_view module_id, std::uint16_t order,
                                   StrategyTuning tuning = default_tuning(), bool enabled = true) {
  StrategySelection s;
  s.strategy = RegisteredStrategyRef{std::string(module_id), builtin_version(module_id)};
  s.enabled = enabled;
  s.order = order;
  s.profile_ref = "strategy-profile://" + std::string(module_id);
  s.tuning = std::move(tuning);
  return s;
}

inline PortfolioSemantics single() { return PortfolioSemantics{PortfolioSemantics::Single{}}; }
inline PortfolioSemantics sequential() { return PortfolioSemantics{PortfolioSemantics::Sequential{}}; }
inline PortfolioSemantics fallback() { return PortfolioSemantics{PortfolioSemantics::Fallback{}}; }
inline PortfolioSemantics parallel() { return PortfolioSemantics{PortfolioSemantics::Parallel{}}; }
// The required count is not compared with the number of selections; the two first meet in
// profile().
inline PortfolioSemantics quorum(std::uint64_t required) {
  return PortfolioSemantics{PortfolioSemantics::Quorum{required}};
}
inline PortfolioSemantics budget_escalation() {
  return PortfolioSemantics{PortfolioSemantics::BudgetEscalation{}};
}

// Each profile carries the same configuration reference, so tests must tell profiles apart by
// their other fields. Arguments are taken by value and moved in, leaving the caller's copies
// untouched.
inline StrategyProfile profile(PortfolioSemantics semantics, std::vector<StrategySelection> selections,
                               bool allow_experimental = false,
                               std::optional<RegisteredStrategyRef> fallback_module = std::nullopt) {
  return StrategyProfile{"strategy-config://test", std::move(semantics), std::move(selections),
                         std::move(fallback_module), allow_experimental};
}

}  // inline namespace strategy_fixtures
}  // namespace pellrun::orchestrator::testing
