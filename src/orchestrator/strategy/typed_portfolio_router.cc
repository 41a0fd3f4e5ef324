/*
 * Decides which strategy modules of a profile run for one problem and records the reasons. Control
 * starts in route_typed_portfolio, which builds the registry and hands over to the fixed or the
 * adaptive path. The fixed path resolves the profile once and describes it; the adaptive path
 * screens the selections, filters them by budget, chooses among them, composes a new profile and
 * resolves that. Both gather reason codes in a set called raised, which build_choice extends, so
 * the decision's codes are copied out only after the last module record is built.
 */
#include "orchestrator/strategy/typed_portfolio_router.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/sort_unique.h"
#include "core/text.h"
#include "orchestrator/strategy/invariant.h"
#include "orchestrator/strategy/selection_resolution.h"
#include "orchestrator/strategy/strategy_registry.h"

namespace pellrun::orchestrator {
namespace {

using contracts::CapabilityRequirement;
using contracts::PortfolioSemantics;
using contracts::StrategyChoice;
using contracts::StrategyProfile;
using contracts::StrategySelection;
using Code = RouterReasonCode;
using ModuleKey = std::pair<std::string, std::string>;

// Fixed mode resolves against every unit a byte can hold: the profile is
// kept as it is, so only its own shape and applicability are checked.
constexpr std::uint8_t kFixedModeBudgetUnits = 255;
// Screening resolves each selection alone; a large module needs 3 units.
constexpr std::uint8_t kScreeningBudgetUnits = 3;

ModuleKey key_of(const StrategySelection& s) { return {s.strategy.module_id, s.strategy.version}; }

bool same_module(const StrategySelection& a, const StrategySelection& b) {
  return a.strategy.module_id == b.strategy.module_id && a.strategy.version == b.strategy.version;
}

// True when the route names a tool family to work with, fully (Preferred) or in part (Partial).
// build_choice relies on there being just these two kinds when it picks the minimum availability.
bool uses_tool(const TypedRoute& route) {
  return route.tool_route.kind == ToolRoute::Kind::Preferred || route.tool_route.kind == ToolRoute::Kind::Partial;
}

// The capabilities every resolution of this routing may rely on.
std::vector<std::string> route_capabilities(const TypedRoute& route) {
  // A Partial family is deliberately absent here: it appears only as a Partial requirement in the
  // choice record, while resolution sees no capability at all.
  if (route.tool_route.kind == ToolRoute::Kind::Preferred) return {route.tool_route.family};
  return {};
}

std::vector<Code> sorted_unique(std::vector<Code> codes) {
  core::sort_unique(codes);
  return codes;
}

// The choice record of one enabled selection; its codes join `raised`.
StrategyChoice build_choice(const StrategySelection& s, const StrategyRegistry& registry, const TypedRoute& route,
                            std::vector<Code> codes, std::set<Code>& raised) {
  const StrategyDescriptor* d = registry.descriptor(s.strategy.module_id, s.strategy.version);
  // Both callers pass selections that have already been through resolution against this same
  // registry, so a missing descriptor means broken internal logic, not bad input.
  if (d == nullptr) strategy_invariant_violation("selected module was resolved by frozen registry");
  StrategyChoice choice;
  choice.strategy = s.strategy;
  choice.profile_ref = s.profile_ref;
  choice.required_budget_class = d->budget_class;
  for (const std::string& capability : d->capabilities) {
    choice.required_capabilities.push_back(CapabilityRequirement{capability, Availability::Exact});
  }
  // The tool requirement depends on the route, so it is added here and not in the descriptor. With
  // a Preferred route of family "x" the record asks for "x" at Exact; with a Partial route it asks
  // for "x" at Partial.
  if (s.strategy.module_id == "react-tool" && uses_tool(route)) {
    const Availability minimum =
        route.tool_route.kind == ToolRoute::Kind::Preferred ? Availability::Exact : Availability::Partial;
    choice.required_capabilities.push_back(CapabilityRequirement{route.tool_route.family, minimum});
  }
  auto& reqs = choice.required_capabilities;
  // The sort must be stable: entries from the descriptor were pushed first, so on equal names they
  // stay in front and unique keeps their Exact requirement over a Partial one from the route.
  std::stable_sort(reqs.begin(), reqs.end(), [](const CapabilityRequirement& a, const CapabilityRequirement& b) {
    return a.capability < b.capability;
  });
  reqs.erase(std::unique(reqs.begin(), reqs.end(),
                         [](const CapabilityRequirement& a, const CapabilityRequirement& b) {
                           return a.capability == b.capability;
                         }),
             reqs.end());
  choice.reason_codes = sorted_unique(std::move(codes));
  // This is how codes recorded only for a module reach the decision as a whole. A code given to
  // ChosenModules::append alone shows up in the decision only if its module is in the final list.
  raised.insert(choice.reason_codes.begin(), choice.reason_codes.end());
  return choice;
}

// Fills in what both modes copy straight from the route and the incoming profile. The caller still
// has to set the modules, semantics, fallback, budget units and reason codes.
PortfolioRouteDecision decision_frame(const TypedRoute& route, const StrategyProfile& input, PortfolioRoutingMode mode) {
  PortfolioRouteDecision d;
  d.router_id = std::string(kTypedPortfolioRouterId);
  d.router_version = std::string(kTypedPortfolioRouterVersion);
  d.mode = mode;
  d.source_config_ref = input.config_ref;
  d.subdomain = route.subdomain;
  d.signature = route.signature;
  d.difficulty = route.difficulty;
  d.risk = route.risk;
  d.available_budget_class = route.available_budget_class;
  d.verifier_availability = route.verifier_availability;
  d.safety_fallback = route.safety_fallback_reason.has_value();
  d.low_confidence_fallback = route.low_confidence_fallback;
  return d;
}

std::expected<TypedPortfolioRoute, AdaptiveRoutingError> route_fixed(const TypedRoute& route,
                                                                     const StrategyProfile& profile,
                                                                     const StrategyRegistry& registry) {
  const std::vector<std::string> capabilities = route_capabilities(route);
  auto resolved = resolve_strategy_selections(registry, profile, route.signature, route.risk, kFixedModeBudgetUnits,
                                              capabilities);
  if (!resolved) return std::unexpected(AdaptiveRoutingError::from_config(resolved.error()));

  std::set<Code> raised{Code::FixedConfigPreserved};
  PortfolioRouteDecision decision = decision_frame(route, profile, PortfolioRoutingMode::Fixed);
  for (const ResolvedStrategyModule& module : resolved->modules) {
    // Finds the profile's own selection for a resolved module, because the record needs its
    // profile reference. The enabled test matters: a disabled selection may carry the same id and
    // version and must not be matched.
    const auto selection = std::find_if(profile.selections.begin(), profile.selections.end(), [&](const auto& s) {
      return s.enabled && s.strategy.module_id == module.descriptor.module_id &&
             s.strategy.version == module.descriptor.version;
    });
    if (selection == profile.selections.end()) {
      strategy_invariant_violation("resolved module originates in frozen selections");
    }
    decision.modules.push_back(build_choice(*selection, registry, route, {Code::FixedConfigPreserved}, raised));
  }
  decision.semantics = resolved->composition.semantics;
  decision.fallback = profile.fallback;
  decision.required_budget_units = resolved->composition.reserved_budget_units;
  // A std::set iterates in ascending order without repeats, which gives the decision's codes their
  // promised form.
  decision.reason_codes.assign(raised.begin(), raised.end());
  return TypedPortfolioRoute{profile, std::move(decision)};
}

// Step A of adaptive routing: every selection is screened in list order.
std::expected<void, StrategyConfigError> screen_profile(const TypedRoute& route, const StrategyProfile& profile,
                                                        const StrategyRegistry& registry,
                                                        std::span<const std::string> capabilities,
                                                        std::set<Code>& raised) {
  using E = StrategyConfigError;
  if (core::is_blank(profile.config_ref)) return std::unexpected(E::empty_config_identifier());
  std::set<std::uint16_t> orders;
  std::set<std::pair<std::string_view, std::string_view>> modules;
  for (const StrategySelection& s : profile.selections) {
    // Disabled selections are skipped before any other check, so a blank reference, a repeated
    // order or an unknown module in one of them is no error.
    if (!s.enabled) {
      raised.insert(Code::ConfigDisabledModuleSkipped);
      continue;
    }
    if (core::is_blank(s.profile_ref)) return std::unexpected(E::empty_config_identifier());
    // Repeats are refused before the registry is asked, so an unknown module listed twice is
    // reported as unknown at its first appearance. Selections of Disabled modules still take up
    // their order and key.
    if (!orders.insert(s.order).second || !modules.emplace(s.strategy.module_id, s.strategy.version).second) {
      return std::unexpected(E::duplicate_selection());
    }
    const StrategyDescriptor* d = registry.descriptor(s.strategy.module_id, s.strategy.version);
    if (d == nullptr) return std::unexpected(E::unknown_module(s.strategy.module_id, s.strategy.version));
    if (d->status == StrategyStatus::Disabled) {
      raised.insert(Code::DisabledModuleSkipped);
      continue;
    }
    // Only a note for the decision: screening goes on, and the module is dropped later when the
    // admissible list is built. A Large module on a Medium route raises this code and is then left
    // out.
    if (route.available_budget_class < d->budget_class) raised.insert(Code::ModuleBudgetDowngrade);
    // Wraps the selection in a profile of its own, with experimental modules allowed and no
    // fallback, so that an error from resolution concerns this selection and not its combination
    // with others.
    const StrategyProfile alone{profile.config_ref, PortfolioSemantics{PortfolioSemantics::Single{}}, {s},
                                std::nullopt, true};
    auto resolved = resolve_strategy_selections(registry, alone, route.signature, route.risk, kScreeningBudgetUnits,
                                                capabilities);
    if (!resolved) return std::unexpected(resolved.error());
  }
  if (profile.fallback) {
    // The fallback need not be among the selections at this point; being registered and Stable is
    // enough. Whether it is really used is settled during composition.
    const StrategyDescriptor* d = registry.descriptor(profile.fallback->module_id, profile.fallback->version);
    if (d == nullptr || d->status != StrategyStatus::Stable) return std::unexpected(E::unregistered_fallback());
  }
  return {};
}

// The chosen modules of adaptive routing with the codes recorded for each.
class ChosenModules {
 public:
  // Appends `s` unless it is absent or already chosen; only then is `code`
  // recorded for it.
  void append(const StrategySelection* s, Code code) {
    if (s == nullptr || contains(*s)) return;
    list_.push_back(s);
    // The code is added only together with the module, so a module appended twice keeps the code
    // of its first reason.
    recorded_[key_of(*s)].push_back(code);
  }
  bool contains(const StrategySelection& s) const {
    return std::any_of(list_.begin(), list_.end(), [&](const StrategySelection* c) { return same_module(*c, s); });
  }
  // Swaps the list but leaves the recorded codes alone. A kept module retains its codes, and a
  // module that was never appended has none, which codes_of answers with an empty vector.
  void replace_list(std::vector<const StrategySelection*> list) { list_ = std::move(list); }
  const std::vector<const StrategySelection*>& list() const { return list_; }
  std::vector<Code> codes_of(const StrategySelection& s) const {
    const auto it = recorded_.find(key_of(s));
    return it == recorded_.end() ? std::vector<Code>{} : it->second;
  }

 private:
  std::vector<const StrategySelection*> list_;
  std::map<ModuleKey, std::vector<Code>> recorded_;
};

std::expected<TypedPortfolioRoute, AdaptiveRoutingError> route_adaptive(const TypedRoute& route,
                                                                        const StrategyProfile& profile,
                                                                        const StrategyRegistry& registry) {
  const std::vector<std::string> capabilities = route_capabilities(route);
  std::set<Code> raised;
  if (auto screened = screen_profile(route, profile, registry, capabilities, raised); !screened) {
    return std::unexpected(AdaptiveRoutingError::from_config(screened.error()));
  }

  // Step B: the admissible selections, and the three named roles among them.
  const BudgetClass b = route.available_budget_class;
  // These pointers refer into the caller's profile, whose selections must stay unchanged until the
  // routed copies have been made.
  std::vector<const StrategySelection*> admissible;
  for (const StrategySelection& s : profile.selections) {
    if (!s.enabled) continue;
    const StrategyDescriptor* d = registry.descriptor(s.strategy.module_id, s.strategy.version);
    if (d != nullptr && d->status != StrategyStatus::Disabled && d->budget_class <= b) admissible.push_back(&s);
  }
  // Takes the first match in profile order and gives nullptr when the role is missing, disabled or
  // over budget. ChosenModules::append accepts that null, so the choosing step needs no checks of
  // its own.
  const auto first_named = [&](std::string_view module_id) -> const StrategySelection* {
    for (const StrategySelection* s : admissible) {
      if (s->strategy.module_id == module_id) return s;
    }
    return nullptr;
  };
  const StrategySelection* direct = first_named("direct");
  const StrategySelection* plan = first_named("plan-execute");
  const StrategySelection* react = first_named("react-tool");
  // Dereferences without a null check, so it may be called only on admissible selections, whose
  // descriptors are known to exist.
  const auto units_of = [&](const StrategySelection& s) {
    return budget_units(registry.descriptor(s.strategy.module_id, s.strategy.version)->budget_class);
  };

  // Step C: choosing.
  const bool low_confidence = route.low_confidence_fallback || route.subdomain == MathSubdomain::General;
  const bool safety = route.safety_fallback_reason.has_value();
  const Availability v = route.verifier_availability;
  const Difficulty d = route.difficulty;
  const ToolRoute::Kind t = route.tool_route.kind;
  ChosenModules chosen;
  // Raises the code even when the module is absent, so the decision shows which rule applied. A
  // plain append records its code only if the module is really added.
  const auto raise_and_append = [&](const StrategySelection* s, Code code) {
    raised.insert(code);
    chosen.append(s, code);
  };
  // Low confidence outranks both the safety reason and an unavailable verifier here, provided the
  // budget is above Small. A Small budget, or a safety reason without low confidence, goes to the
  // direct-only branch.
  if (b != BudgetClass::Small && (low_confidence || !safety)) {
    if (low_confidence) {
      raise_and_append(plan, Code::LowConfidencePlan);
      chosen.append(direct, Code::StableFallbackPreserved);
    } else if (v == Availability::Unavailable) {
      raise_and_append(direct, Code::VerifierUnavailableDowngrade);
    } else {
      if (b == BudgetClass::Large && route.risk == RiskBand::High) {
        if (v == Availability::Exact && d == Difficulty::CompetitionHard) {
          // Selection works on copies, so the returned pointer is into a local vector that dies
          // with this block. Its offset is carried over to admissible, which works because both
          // lists have the same order. An offset of 2 picks the third admissible selection.
          std::vector<StrategySelection> candidates;
          for (const StrategySelection* s : admissible) candidates.push_back(*s);
          const StrategySelection* pick = select_search_escalation(candidates, profile, registry);
          if (pick != nullptr) {
            raise_and_append(admissible[static_cast<std::size_t>(pick - candidates.data())], Code::ExperimentalOptIn);
          } else {
            raised.insert(Code::ExperimentalUnavailable);
          }
        }
        if (d == Difficulty::CompetitionHard && v != Availability::Exact) raised.insert(Code::VerifierPartialDowngrade);
      }
      // The search module, if any, is already in the list, so whatever is appended from here on
      // ranks after it.
      if (t == ToolRoute::Kind::NoTool || t == ToolRoute::Kind::UnavailableFallback) {
        if (d == Difficulty::Routine) {
          raise_and_append(direct, Code::RoutineDirect);
        } else {
          raise_and_append(plan, Code::MultiStepPlan);
          chosen.append(direct, Code::StableFallbackPreserved);
        }
      } else {
        const Code tool_code = t == ToolRoute::Kind::Preferred ? Code::ExactToolReact : Code::PartialToolReact;
        // The tool comes second when it is merely optional, the subject is combinatorics or
        // geometry, and the problem is not of the hardest class. The order of the appends becomes
        // the order of the routed selections.
        const bool plan_first = route.tool_need == ToolNeed::Optional &&
                                (route.subdomain == MathSubdomain::Combinatorics ||
                                 route.subdomain == MathSubdomain::Geometry) &&
                                d != Difficulty::CompetitionHard;
        if (plan_first) {
          raise_and_append(plan, Code::MultiStepPlan);
          chosen.append(direct, Code::StableFallbackPreserved);
          raise_and_append(react, tool_code);
        } else {
          raise_and_append(react, tool_code);
          if (d == Difficulty::MultiStep) chosen.append(plan, Code::NoToolFallbackPreserved);
          chosen.append(direct, Code::StableFallbackPreserved);
        }
      }
    }
  } else {
    // The codes are ranked, and the last one is reached only with a Small budget, since without a
    // safety reason nothing else leads into this branch.
    const Code code = safety                            ? Code::SafetyFallbackDirect
                      : v == Availability::Unavailable ? Code::VerifierUnavailableDowngrade
                                                        : Code::SmallBudgetDirect;
    raise_and_append(direct, code);
  }
  // Admissible modules alone are not enough: a profile whose only usable selection is
  // "solver-swarm" ends here unless the search escalation picked it.
  if (chosen.list().empty()) return std::unexpected(AdaptiveRoutingError::no_admissible_module());

  // Step D: composition.
  PortfolioSemantics semantics{PortfolioSemantics::Fallback{}};
  // Runs the tool module and direct side by side if both fit. With the built-in classes that is 2
  // + 1 = 3 units, exactly what a Large budget offers. This replaces the earlier choice entirely,
  // including a plan or search module.
  if (b == BudgetClass::Large && t == ToolRoute::Kind::Partial && d == Difficulty::CompetitionHard &&
      v != Availability::Unavailable && react != nullptr && direct != nullptr &&
      units_of(*react) + units_of(*direct) <= budget_units(b)) {
    chosen.replace_list({react, direct});
    semantics = PortfolioSemantics{PortfolioSemantics::Parallel{}};
    raised.insert(Code::NoToolFallbackPreserved);
  }
  // At most four modules are ever chosen, far below 16-bit positions.
  assert(chosen.list().size() < std::numeric_limits<std::uint16_t>::max());
  StrategyProfile routed;
  routed.config_ref = profile.config_ref;
  routed.allow_experimental = profile.allow_experimental;
  for (const StrategySelection* s : chosen.list()) {
    StrategySelection copy = *s;
    // Orders are renumbered from 0 in choice order. Profile orders 7 and 3, chosen in that
    // sequence, become 0 and 1.
    copy.order = static_cast<std::uint16_t>(routed.selections.size());
    routed.selections.push_back(std::move(copy));
  }
  // One module cannot fall back to or run beside another, so the semantics chosen above are
  // overridden.
  if (routed.selections.size() == 1) semantics = PortfolioSemantics{PortfolioSemantics::Single{}};
  routed.semantics = semantics;
  // Direct is the preferred fallback whenever it was chosen. The profile's own fallback is taken
  // over only if its exact id and version are in the list; otherwise the routed profile has none.
  if (direct != nullptr && chosen.contains(*direct)) {
    routed.fallback = direct->strategy;
  } else if (profile.fallback) {
    const auto& fb = *profile.fallback;
    const bool among = std::any_of(chosen.list().begin(), chosen.list().end(), [&](const StrategySelection* s) {
      return s->strategy.module_id == fb.module_id && s->strategy.version == fb.version;
    });
    if (among) routed.fallback = fb;
  }

  // Unlike screening, this resolves the modules together, under the profile's own experimental
  // setting and the real budget: a Medium route offers 2 units, not 3. An error here still refuses
  // the whole routing.
  auto resolved = resolve_strategy_selections(registry, routed, route.signature, route.risk, budget_units(b),
                                              capabilities);
  if (!resolved) return std::unexpected(AdaptiveRoutingError::from_config(resolved.error()));

  PortfolioRouteDecision decision = decision_frame(route, profile, PortfolioRoutingMode::Adaptive);
  for (const StrategySelection& s : routed.selections) {
    // Must run before the reason codes are copied below, because each record can add codes to the
    // set.
    decision.modules.push_back(build_choice(s, registry, route, chosen.codes_of(s), raised));
  }
  decision.semantics = routed.semantics;
  decision.fallback = routed.fallback;
  decision.required_budget_units = resolved->composition.reserved_budget_units;
  decision.reason_codes.assign(raised.begin(), raised.end());
  return TypedPortfolioRoute{std::move(routed), std::move(decision)};
}

}  // namespace

std::string AdaptiveRoutingError::display() const {
  if (kind == Kind::Config) return config.display();
  return "no admissible strategy module remains for typed adaptive routing";
}

std::expected<TypedPortfolioRoute, AdaptiveRoutingError> route_typed_portfolio(const TypedRoute& route,
                                                                               const StrategyProfile& profile,
                                                                               PortfolioRoutingMode mode) {
  // A defective built-in table comes back as the routing's own error: the
  // built-in profile is routed on every run without a configuration.
  auto registry = build_checked_builtin_strategy_registry();
  if (!registry) return std::unexpected(AdaptiveRoutingError::from_config(std::move(registry).error()));
  // The registry is local to this call, so neither path may place a pointer into it in the result;
  // both return values that own their data.
  if (mode == PortfolioRoutingMode::Fixed) return route_fixed(route, profile, *registry);
  return route_adaptive(route, profile, *registry);
}

}  // namespace pellrun::orchestrator
