/*
 * Turns a profile's enabled selections into one resolved portfolio, or into the first error met.
 * resolve_strategy_selections sorts the enabled selections, vets each against the registry and
 * is_acceptable_selection_tuning, and passes the accepted references in that same sequence to
 * check_portfolio_composition. The modules that come back are joined to their selections by index,
 * so the two sequences must stay aligned from the sort to the end. select_search_escalation is a
 * separate entry point that ranks a given list and returns a pointer into it.
 */
#include "orchestrator/strategy/selection_resolution.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include "core/text.h"

namespace pellrun::orchestrator {
namespace {

// Tuning bounds accepted at resolution.
constexpr std::uint32_t kMaxCriticRefinements = 4;
constexpr std::uint32_t kMinSamples = 2;
constexpr std::uint32_t kMaxSamples = 16;
constexpr std::uint32_t kMinSearchNodes = 2;
constexpr std::uint32_t kMaxSearchNodes = 128;
constexpr std::uint32_t kMinChildren = 2;
constexpr std::uint32_t kMaxChildren = 8;
constexpr std::uint64_t kMinSwarmCount = 2;

// Modules that run with the default tuning only.
constexpr std::string_view kDefaultTunedModules[] = {
    "direct", "react-tool", "plan-execute", "theorem-direct", "blueprint-only", "tree-of-thoughts",
    "graph-of-thoughts",
};

// Modules that routing may add as an experimental search escalation.
constexpr std::string_view kSearchEscalationModules[] = {"best-of-n", "rstar-search", "solver-swarm"};

// Gives null when the variant holds another alternative, so callers test the pointer before
// reading a bound. The pointer refers into `tuning` and lives no longer than it.
template <class T>
const T* tuning_as(const StrategyTuning& tuning) {
  return std::get_if<T>(&tuning.value);
}

}  // namespace

// A tuned module returns from its own branch only if the variant holds its own tuning type.
// Otherwise control falls through to the last statement, where the module's absence from
// kDefaultTunedModules decides.
bool is_acceptable_selection_tuning(std::string_view module_id, const StrategyTuning& tuning) noexcept {
  if (module_id == "critic-reflexion") {
    const auto* t = tuning_as<StrategyTuning::CriticReflexion>(tuning);
    // Only the upper end is tested: 0 and 4 refinements pass, 5 does not.
    if (t != nullptr) return t->max_refinements <= kMaxCriticRefinements;
  } else if (module_id == "best-of-n") {
    const auto* t = tuning_as<StrategyTuning::BestOfN>(tuning);
    if (t != nullptr) return t->samples >= kMinSamples && t->samples <= kMaxSamples;
  } else if (module_id == "rstar-search") {
    const auto* t = tuning_as<StrategyTuning::RStar>(tuning);
    if (t != nullptr) {
      // Both ranges are inclusive and independent of each other, so 2 nodes with 8 children per
      // expansion passes while 129 nodes fails.
      return t->max_nodes >= kMinSearchNodes && t->max_nodes <= kMaxSearchNodes &&
             t->max_children_per_expansion >= kMinChildren && t->max_children_per_expansion <= kMaxChildren;
    }
  } else if (module_id == "solver-swarm") {
    const auto* t = tuning_as<StrategyTuning::SolverSwarm>(tuning);
    if (t != nullptr) {
      // Agreement of 2 out of 3 outcomes passes, 4 out of 3 does not. Neither count has an upper
      // limit here.
      return t->required_outcomes >= kMinSwarmCount && t->required_agreement >= kMinSwarmCount &&
             t->required_agreement <= t->required_outcomes;
    }
  }
  // Every other pairing must be a default tuning on a module that runs with
  // one; so the four tuned modules fail here without their own tuning.
  return std::holds_alternative<StrategyTuning::Default>(tuning.value) &&
         std::find(std::begin(kDefaultTunedModules), std::end(kDefaultTunedModules), module_id) !=
             std::end(kDefaultTunedModules);
}

std::expected<ResolvedStrategySelections, StrategyConfigError> resolve_strategy_selections(
    const StrategyRegistry& registry, const StrategyProfile& profile, MathSignature signature, RiskBand risk,
    std::uint8_t available_budget_units, std::span<const std::string> available_capabilities) {
  using E = StrategyConfigError;
  if (core::is_blank(profile.config_ref)) return std::unexpected(E::empty_config_identifier());

  // Holds pointers into profile.selections, which stays unchanged for the whole call, so sorting
  // moves no selection.
  std::vector<const StrategySelection*> enabled;
  for (const StrategySelection& s : profile.selections) {
    if (s.enabled) enabled.push_back(&s);
  }
  // Stability decides which error wins when two selections share an order: the one listed first is
  // checked completely before the second is refused as a duplicate.
  std::stable_sort(enabled.begin(), enabled.end(),
                   [](const StrategySelection* a, const StrategySelection* b) { return a->order < b->order; });

  // Both sets see enabled selections only, so a switched-off selection may reuse an order or a
  // module pair.
  std::set<std::uint16_t> orders;
  std::set<std::pair<std::string_view, std::string_view>> pairs;
  std::vector<RegisteredStrategyRef> accepted;
  accepted.reserve(enabled.size());
  for (const StrategySelection* s : enabled) {
    const RegisteredStrategyRef& ref = s->strategy;
    if (core::is_blank(s->profile_ref)) return std::unexpected(E::empty_config_identifier());
    if (!orders.insert(s->order).second) return std::unexpected(E::duplicate_selection());
    // The key includes the version, so the same module under two versions passes this test.
    if (!pairs.emplace(ref.module_id, ref.version).second) return std::unexpected(E::duplicate_selection());
    const StrategyDescriptor* d = registry.descriptor(ref.module_id, ref.version);
    if (d == nullptr) return std::unexpected(E::unknown_module(ref.module_id, ref.version));
    if (d->status == StrategyStatus::Disabled) return std::unexpected(E::disabled_module(ref.module_id));
    if (d->status == StrategyStatus::Experimental && !profile.allow_experimental) {
      return std::unexpected(E::experimental_not_allowed(ref.module_id));
    }
    // Runs after the registry checks, so an unknown or disabled module is reported as such even if
    // its tuning is also wrong.
    if (!is_acceptable_selection_tuning(ref.module_id, s->tuning)) {
      return std::unexpected(E::invalid_tuning(ref.module_id));
    }
    // Every failure above returns, so accepted[i] always belongs to enabled[i]; the pairing after
    // the composition check depends on this.
    accepted.push_back(ref);
  }

  auto composition = check_portfolio_composition(profile.semantics, accepted, registry, signature, risk,
                                                 available_capabilities, available_budget_units);
  if (!composition) return std::unexpected(composition.error());

  ResolvedStrategySelections out;
  // The smaller size keeps both subscripts in range. Pairing by index also relies on the
  // composition keeping the sequence of `accepted`.
  const std::size_t count = std::min(composition->modules.size(), enabled.size());
  out.modules.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    out.modules.push_back(
        ResolvedStrategyModule{composition->modules[i], enabled[i]->profile_ref, enabled[i]->tuning});
  }
  if (profile.fallback) {
    const StrategyDescriptor* d = registry.descriptor(profile.fallback->module_id, profile.fallback->version);
    // The fallback must be Stable even when the profile allows experimental modules. A missing
    // entry and a wrong status give the same error.
    if (d == nullptr || d->status != StrategyStatus::Stable) return std::unexpected(E::unregistered_fallback());
    out.fallback = *d;
  }
  // Moved only now, because the loop above still copies descriptors out of composition->modules.
  out.composition = std::move(*composition);
  out.config_ref = profile.config_ref;
  return out;
}

const StrategySelection* select_search_escalation(std::span<const StrategySelection> enabled_selections,
                                                  const StrategyProfile& profile,
                                                  const StrategyRegistry& registry) {
  if (!profile.allow_experimental) return nullptr;
  using Rank = std::tuple<std::uint16_t, std::uint8_t, std::string_view, std::string_view>;
  const StrategySelection* best = nullptr;
  Rank best_rank;
  // The `enabled` flag is not read here, so the caller must pass only selections that are switched
  // on.
  for (const StrategySelection& s : enabled_selections) {
    const RegisteredStrategyRef& ref = s.strategy;
    if (std::find(std::begin(kSearchEscalationModules), std::end(kSearchEscalationModules), ref.module_id) ==
        std::end(kSearchEscalationModules)) {
      continue;
    }
    const StrategyDescriptor* d = registry.descriptor(ref.module_id, ref.version);
    // A search module registered with any status other than Experimental is passed over, not
    // reported as an error.
    if (d == nullptr || d->status != StrategyStatus::Experimental) continue;
    // Compared from left to right: order 2 beats order 5 whatever the units, and equal orders go
    // to the fewer units. Versions compare as text, so "10" ranks before "9".
    Rank rank{s.order, budget_units(d->budget_class), ref.module_id, ref.version};
    if (best == nullptr || rank < best_rank) {  // strict: the earlier of equal ranks stays
      best = &s;
      best_rank = rank;
    }
  }
  return best;
}

}  // namespace pellrun::orchestrator
