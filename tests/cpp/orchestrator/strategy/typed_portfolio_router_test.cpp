/*
 * Feeds typed routes and strategy profiles to the portfolio router and checks the decision
 * together with the profile returned beside it. Fixed mode keeps the given selections in their
 * order, while adaptive mode picks and orders modules by budget, tool route, difficulty,
 * confidence and verifier, and explains the choice through reason codes. A chainable route builder
 * and a few profile helpers supply the inputs, so a table row states only what differs from the
 * default route. Profiles that cannot be used come back as typed errors in both modes.
 */
#include "orchestrator/strategy/typed_portfolio_router.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orchestrator/strategy/builtin_profile.h"
#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using Code = RouterReasonCode;
using Mode = PortfolioRoutingMode;
using ToolKind = ToolRoute::Kind;

// A route with chainable changes; by default medium budget, no tool, a
// multi-step algebra problem of medium risk with an exact verifier.
struct Route {
  TypedRoute r;
  // With the three built-in selections these defaults give plan-execute first and direct as
  // fallback. tool_need is Required although there is no tool, and the result is still a plan, so
  // the NoTool route decides.
  Route() {
    r.tool_route.kind = ToolKind::NoTool;
    r.difficulty = Difficulty::MultiStep;
    r.risk = RiskBand::Medium;
    r.available_budget_class = BudgetClass::Medium;
    r.tool_need = ToolNeed::Required;
    r.verifier_availability = Availability::Exact;
    r.subdomain = MathSubdomain::Algebra;
  }
  // The setters return the object by reference, so a chain that starts on a temporary must be
  // copied or used before the full expression ends.
  Route& budget(BudgetClass b) { r.available_budget_class = b; return *this; }
  // The capability is stored as the family of the tool route and comes back as the capability that
  // react-tool requires.
  Route& tool(ToolKind kind, std::string capability = "sympy") {
    r.tool_route.kind = kind;
    r.tool_route.family = std::move(capability);
    return *this;
  }
  Route& need(ToolNeed n) { r.tool_need = n; return *this; }
  Route& difficulty(Difficulty d) { r.difficulty = d; return *this; }
  Route& risk(RiskBand b) { r.risk = b; return *this; }
  Route& verifier(Availability a) { r.verifier_availability = a; return *this; }
  Route& subdomain(MathSubdomain s) { r.subdomain = s; return *this; }
  Route& low_confidence() { r.low_confidence_fallback = true; return *this; }
  Route& safety() { r.safety_fallback_reason = SafetyFallbackReason::HighRiskGeneralRoute; return *this; }
};

// Holds direct, plan-execute and react-tool in that order, with direct as fallback.
StrategyProfile three() { return builtin_strategy_config(); }

// best-of-n is selected either way and opt_in only decides whether it may run, which separates a
// forbidden module from an absent one.
StrategyProfile three_and_search(bool opt_in) {
  StrategyProfile p = builtin_strategy_config();
  p.selections.push_back(selection("best-of-n", 3, best_of_n(4)));
  p.allow_experimental = opt_in;
  return p;
}

// Without direct there is nothing to fall back to, so adaptive routing returns a single module and
// no fallback, although the profile asks for fallback semantics.
StrategyProfile plan_and_react() {
  return profile(fallback(), {selection("plan-execute", 0), selection("react-tool", 1)});
}

struct Case {
  std::string name;
  StrategyProfile profile;
  Mode mode;
  Route route;
  PortfolioSemantics semantics;
  std::vector<std::string> modules;
  std::optional<std::string> fallback_module;
  // The order counts. Where StableFallbackPreserved appears in the table, it is the last code.
  std::vector<Code> codes;
  // Expected required_budget_units. Under fallback semantics this is the cost of the first module:
  // 1 in the fixed rows, where direct leads, and 3 where best-of-n leads. The parallel pair is a
  // sum, 2 for react-tool plus 1 for direct.
  std::uint8_t units;
};

// A usable tool normally puts react-tool ahead of plan-execute. When the tool is optional and the
// subdomain is combinatorics or geometry, the plan leads and react-tool moves behind direct. On
// hard problems with a partial verifier the plan is left out: a partial tool then gives a parallel
// pair, an exact tool an ordered fallback.
TEST(TypedPortfolioRouterTest, RoutingTable) {
  using B = BudgetClass;
  using D = Difficulty;
  using V = Availability;
  const std::string direct = "direct", plan = "plan-execute", react = "react-tool", bon = "best-of-n";
  // The budget rows can be traced in units. A small budget is 1, and plan-execute and react-tool
  // cost 2 each, so direct alone remains and ModuleBudgetDowngrade is added. A medium budget is 2,
  // so best-of-n at 3 drops out even with opt-in. In these adaptive rows best-of-n leads only when
  // a large budget, high risk and competition difficulty come together with opt-in; lowering the
  // risk to medium is enough to lose it.
  const std::vector<Case> cases{
      {"fixed keeps the profile", three(), Mode::Fixed, Route().budget(B::Small).safety(), fallback(),
       {direct, plan, react}, direct, {Code::FixedConfigPreserved}, 1},
      {"fixed with opt-in search", three_and_search(true), Mode::Fixed, Route(), fallback(),
       {direct, plan, react, bon}, direct, {Code::FixedConfigPreserved}, 1},
      {"small budget", three(), Mode::Adaptive, Route().budget(B::Small), single(), {direct}, direct,
       {Code::SmallBudgetDirect, Code::ModuleBudgetDowngrade}, 1},
      {"small budget, safety", three(), Mode::Adaptive, Route().budget(B::Small).safety(), single(), {direct}, direct,
       {Code::SafetyFallbackDirect, Code::ModuleBudgetDowngrade}, 1},
      {"small budget, no verifier", three(), Mode::Adaptive, Route().budget(B::Small).verifier(V::Unavailable),
       single(), {direct}, direct, {Code::VerifierUnavailableDowngrade, Code::ModuleBudgetDowngrade}, 1},
      {"safety without low confidence", three(), Mode::Adaptive, Route().safety(), single(), {direct}, direct,
       {Code::SafetyFallbackDirect}, 1},
      {"low confidence", three(), Mode::Adaptive, Route().low_confidence(), fallback(), {plan, direct}, direct,
       {Code::LowConfidencePlan, Code::StableFallbackPreserved}, 2},
      {"low confidence beats safety", three(), Mode::Adaptive, Route().low_confidence().safety(), fallback(),
       {plan, direct}, direct, {Code::LowConfidencePlan, Code::StableFallbackPreserved}, 2},
      {"general subdomain counts as low confidence", three(), Mode::Adaptive,
       Route().subdomain(MathSubdomain::General), fallback(), {plan, direct}, direct,
       {Code::LowConfidencePlan, Code::StableFallbackPreserved}, 2},
      {"verifier unavailable", three(), Mode::Adaptive, Route().verifier(V::Unavailable), single(), {direct}, direct,
       {Code::VerifierUnavailableDowngrade}, 1},
      {"no tool, routine", three(), Mode::Adaptive, Route().difficulty(D::Routine), single(), {direct}, direct,
       {Code::RoutineDirect}, 1},
      {"no tool, multi-step", three(), Mode::Adaptive, Route(), fallback(), {plan, direct}, direct,
       {Code::MultiStepPlan, Code::StableFallbackPreserved}, 2},
      {"tool unavailable, multi-step", three(), Mode::Adaptive, Route().tool(ToolKind::UnavailableFallback, ""),
       fallback(), {plan, direct}, direct, {Code::MultiStepPlan, Code::StableFallbackPreserved}, 2},
      {"exact tool, routine", three(), Mode::Adaptive, Route().tool(ToolKind::Preferred).difficulty(D::Routine),
       fallback(), {react, direct}, direct, {Code::ExactToolReact, Code::StableFallbackPreserved}, 2},
      {"exact tool, multi-step", three(), Mode::Adaptive, Route().tool(ToolKind::Preferred), fallback(),
       {react, plan, direct}, direct,
       {Code::ExactToolReact, Code::NoToolFallbackPreserved, Code::StableFallbackPreserved}, 2},
      {"optional tool, combinatorics plans first", three(), Mode::Adaptive,
       Route().tool(ToolKind::Preferred).need(ToolNeed::Optional).subdomain(MathSubdomain::Combinatorics),
       fallback(), {plan, direct, react}, direct,
       {Code::MultiStepPlan, Code::ExactToolReact, Code::StableFallbackPreserved}, 2},
      {"optional partial tool, geometry plans first", three(), Mode::Adaptive,
       Route().tool(ToolKind::Partial).need(ToolNeed::Optional).subdomain(MathSubdomain::Geometry).difficulty(
           D::Routine),
       fallback(), {plan, direct, react}, direct,
       {Code::MultiStepPlan, Code::PartialToolReact, Code::StableFallbackPreserved}, 2},
      {"optional tool, harmful need stays tool first", three(), Mode::Adaptive,
       Route().tool(ToolKind::Preferred).need(ToolNeed::Harmful).subdomain(MathSubdomain::Geometry), fallback(),
       {react, plan, direct}, direct,
       {Code::ExactToolReact, Code::NoToolFallbackPreserved, Code::StableFallbackPreserved}, 2},
      {"hard, partial tool, partial verifier: parallel pair", three(), Mode::Adaptive,
       Route().budget(B::Large).risk(RiskBand::High).difficulty(D::CompetitionHard).tool(ToolKind::Partial).verifier(
           V::Partial),
       parallel(), {react, direct}, direct,
       {Code::PartialToolReact, Code::NoToolFallbackPreserved, Code::VerifierPartialDowngrade,
        Code::StableFallbackPreserved},
       3},
      {"hard, exact tool, partial verifier", three(), Mode::Adaptive,
       Route().budget(B::Large).risk(RiskBand::High).difficulty(D::CompetitionHard).tool(ToolKind::Preferred).verifier(
           V::Partial),
       fallback(), {react, direct}, direct,
       {Code::ExactToolReact, Code::VerifierPartialDowngrade, Code::StableFallbackPreserved}, 2},
      {"hard, exact verifier, search opted in", three_and_search(true), Mode::Adaptive,
       Route().budget(B::Large).risk(RiskBand::High).difficulty(D::CompetitionHard), fallback(), {bon, plan, direct},
       direct, {Code::MultiStepPlan, Code::ExperimentalOptIn, Code::StableFallbackPreserved}, 3},
      {"hard, exact verifier, no opt-in", three_and_search(false), Mode::Adaptive,
       Route().budget(B::Large).risk(RiskBand::High).difficulty(D::CompetitionHard), fallback(), {plan, direct},
       direct, {Code::MultiStepPlan, Code::ExperimentalUnavailable, Code::StableFallbackPreserved}, 2},
      {"hard but medium risk: no escalation", three_and_search(true), Mode::Adaptive,
       Route().budget(B::Large).difficulty(D::CompetitionHard), fallback(), {plan, direct}, direct,
       {Code::MultiStepPlan, Code::StableFallbackPreserved}, 2},
      {"search module over budget", three_and_search(true), Mode::Adaptive, Route(), fallback(), {plan, direct},
       direct, {Code::MultiStepPlan, Code::ModuleBudgetDowngrade, Code::StableFallbackPreserved}, 2},
      {"no direct: no fallback", plan_and_react(), Mode::Adaptive, Route(), single(), {plan}, std::nullopt,
       {Code::MultiStepPlan}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = route_typed_portfolio(c.route.r, c.profile, c.mode);
    ASSERT_TRUE(got) << got.error().display();
    const PortfolioRouteDecision& d = got->decision;
    std::vector<std::string> modules;
    for (const auto& m : d.modules) modules.push_back(m.strategy.module_id);
    EXPECT_EQ(modules, c.modules);
    EXPECT_EQ(d.semantics, c.semantics);
    EXPECT_EQ(d.fallback ? std::optional(d.fallback->module_id) : std::nullopt, c.fallback_module);
    EXPECT_EQ(d.reason_codes, c.codes);
    EXPECT_EQ(d.required_budget_units, c.units);
    EXPECT_EQ(d.mode, c.mode);
    EXPECT_EQ(d.router_id, "typed_portfolio_router");
    EXPECT_EQ(d.router_version, "1");
    EXPECT_EQ(d.source_config_ref, c.profile.config_ref);
    // The returned profile is what the decision describes.
    EXPECT_EQ(got->profile.semantics, d.semantics);
    EXPECT_EQ(got->profile.fallback, d.fallback);
    // Asserted because the loop reads the selections at the indexes of the decision's modules.
    ASSERT_EQ(got->profile.selections.size(), modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) {
      EXPECT_EQ(got->profile.selections[i].strategy.module_id, modules[i]);
      // Adaptive routing renumbers the selections from 0 in routing order: for react-tool, direct
      // the numbers are 0 and 1, whatever they were in the source profile. In fixed mode the
      // numbers are not checked.
      if (c.mode == Mode::Adaptive) {
        EXPECT_EQ(got->profile.selections[i].order, i);
      }
    }
  }
}

TEST(TypedPortfolioRouterTest, DecisionCopiesTheRoute) {
  const Route route = Route().budget(BudgetClass::Large).risk(RiskBand::High).difficulty(Difficulty::CompetitionHard)
                          .tool(ToolKind::Partial).verifier(Availability::Partial).subdomain(MathSubdomain::Topology)
                          .safety();
  // The builder has no setter for the signature, so it is set on a copy of the finished route.
  TypedRoute r = route.r;
  r.signature = MathSignature::TopologyQuestion;
  auto got = route_typed_portfolio(r, three(), Mode::Adaptive);
  ASSERT_TRUE(got) << got.error().display();
  const auto& d = got->decision;
  EXPECT_EQ(d.subdomain, MathSubdomain::Topology);
  EXPECT_EQ(d.signature, MathSignature::TopologyQuestion);
  EXPECT_EQ(d.difficulty, Difficulty::CompetitionHard);
  EXPECT_EQ(d.risk, RiskBand::High);
  EXPECT_EQ(d.available_budget_class, BudgetClass::Large);
  EXPECT_EQ(d.verifier_availability, Availability::Partial);
  EXPECT_TRUE(d.safety_fallback);
  EXPECT_FALSE(d.low_confidence_fallback);
  // A safety fallback answers directly, but the hard partial-tool pair
  // still forms beside it.
  ASSERT_EQ(d.modules.size(), 2u);
  EXPECT_EQ(d.semantics, parallel());
  EXPECT_TRUE(d.modules[0].reason_codes.empty());  // react-tool was never appended with a code
  // direct keeps the code of the safety fallback that chose it, although react-tool stands ahead
  // of it in the pair.
  EXPECT_EQ(d.modules[1].reason_codes, std::vector{Code::SafetyFallbackDirect});
}

TEST(TypedPortfolioRouterTest, ChoicesCarryRequirementsAndCodes) {
  // The kind of tool route sets how strict the requirement is: Preferred asks for an exact tool,
  // Partial accepts a partial one. The other expectations are the same for both kinds, so one loop
  // body covers them.
  for (const auto& [kind, minimum] : std::vector<std::pair<ToolKind, Availability>>{
           {ToolKind::Preferred, Availability::Exact}, {ToolKind::Partial, Availability::Partial}}) {
    auto got = route_typed_portfolio(Route().tool(kind, "sympy").r, three(), Mode::Adaptive);
    ASSERT_TRUE(got) << got.error().display();
    const auto& modules = got->decision.modules;
    ASSERT_EQ(modules.size(), 3u);
    const contracts::StrategyChoice& react = modules[0];
    EXPECT_EQ(react.strategy.module_id, "react-tool");
    EXPECT_EQ(react.profile_ref, "strategy-profile://react-tool-conservative-v1");
    EXPECT_EQ(react.required_budget_class, BudgetClass::Medium);
    ASSERT_EQ(react.required_capabilities.size(), 1u);
    EXPECT_EQ(react.required_capabilities[0].capability, "sympy");
    EXPECT_EQ(react.required_capabilities[0].minimum_availability, minimum);
    EXPECT_EQ(modules[1].reason_codes, std::vector{Code::NoToolFallbackPreserved});
    // plan-execute requires no capability, so it can still run when the tool cannot.
    EXPECT_TRUE(modules[1].required_capabilities.empty());
    EXPECT_EQ(modules[2].reason_codes, std::vector{Code::StableFallbackPreserved});
  }
  // Fixed mode gives react-tool its tool requirement as well.
  auto fixed = route_typed_portfolio(Route().tool(ToolKind::Preferred, "lean").r, three(), Mode::Fixed);
  ASSERT_TRUE(fixed);
  // Index 2 is react-tool here because fixed mode keeps the profile order; in the adaptive loop
  // above it was index 0.
  EXPECT_EQ(fixed->decision.modules[2].required_capabilities,
            (std::vector{contracts::CapabilityRequirement{"lean", Availability::Exact}}));
  EXPECT_EQ(fixed->decision.modules[2].reason_codes, std::vector{Code::FixedConfigPreserved});
}

TEST(TypedPortfolioRouterTest, Refusals) {
  struct Refusal {
    std::string name;
    StrategyProfile profile;
    Mode mode;
    std::string display;
  };
  StrategyProfile blank = three();
  blank.config_ref = " ";
  StrategyProfile experimental_fallback = three_and_search(true);
  // The profile opts in and best-of-n is a built-in module, yet it is refused as fallback: opt-in
  // covers selections only.
  experimental_fallback.fallback = contracts::RegisteredStrategyRef{"best-of-n", "1.0.0"};
  // The first two rows reach the same answer in different ways: one selection is switched off in
  // the profile, the other names a module whose registry status is Disabled, which opt-in does not
  // revive. A single bad tuning, critic(5), refuses the whole profile although direct beside it is
  // valid. Two selections may not share an order number even when their modules differ. The last
  // row depends on the mode: the routing table has adaptive mode pass over best-of-n without
  // opt-in and report ExperimentalUnavailable.
  const std::vector<Refusal> cases{
      {"only a disabled selection", profile(fallback(), {selection("direct", 0, default_tuning(), false)}),
       Mode::Adaptive, "no admissible strategy module remains for typed adaptive routing"},
      {"only disabled modules", profile(fallback(), {selection("tree-of-thoughts", 0)}, true), Mode::Adaptive,
       "no admissible strategy module remains for typed adaptive routing"},
      {"blank config", blank, Mode::Adaptive, "frozen strategy configuration contains an empty public identifier"},
      {"experimental fallback", experimental_fallback, Mode::Adaptive, "fallback strategy is not registered"},
      {"selection must resolve alone",
       profile(fallback(), {selection("direct", 0), selection("critic-reflexion", 1, critic(5))}), Mode::Adaptive,
       "invalid typed tuning for strategy module critic-reflexion"},
      {"duplicate order", profile(fallback(), {selection("direct", 0), selection("plan-execute", 0)}),
       Mode::Adaptive, "frozen strategy configuration contains duplicate selections"},
      {"fixed without opt-in", three_and_search(false), Mode::Fixed,
       "experimental strategy module best-of-n requires explicit opt-in"},
  };
  for (const Refusal& c : cases) {
    auto got = route_typed_portfolio(Route().r, c.profile, c.mode);
    ASSERT_FALSE(got) << c.name;
    EXPECT_EQ(got.error().display(), c.display) << c.name;
  }
  // Compares the typed error and not just its text. The row with the disabled selection must stay
  // first for this index to hold.
  EXPECT_EQ(route_typed_portfolio(Route().r, cases[0].profile, Mode::Adaptive).error(),
            AdaptiveRoutingError::no_admissible_module());
}

TEST(TypedPortfolioRouterTest, SkippedModulesAreReported) {
  // A disabled selection and a disabled module are skipped with their codes.
  StrategyProfile p = three();
  // This selection is switched on, so the registry status of tree-of-thoughts is what gets it
  // skipped. The added order numbers must not repeat one in use, or the profile would be refused
  // for duplicate selections.
  p.selections.push_back(selection("tree-of-thoughts", 5));
  // graph-of-thoughts is disabled in the registry as well, but the switch in the profile is
  // checked first and gives the only code reported for it.
  p.selections.push_back(selection("graph-of-thoughts", 6, default_tuning(), false));
  auto got = route_typed_portfolio(Route().difficulty(Difficulty::Routine).r, p, Mode::Adaptive);
  ASSERT_TRUE(got) << got.error().display();
  // The reason for the chosen module comes first and the codes for skipped modules follow it.
  EXPECT_EQ(got->decision.reason_codes,
            (std::vector{Code::RoutineDirect, Code::DisabledModuleSkipped, Code::ConfigDisabledModuleSkipped}));
}

}  // namespace
}  // namespace pellrun::orchestrator
