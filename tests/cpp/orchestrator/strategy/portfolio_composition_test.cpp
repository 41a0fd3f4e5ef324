/*
 * Tests check_portfolio_composition, which takes semantics, module references, a registry, the
 * request's signature and risk, capabilities and a unit budget, and returns either the composed
 * modules with their reservation or a typed error. One table covers the refusals, and separate
 * tests cover exact budgets, totals too large for a byte, and repeated modules. Two registries
 * serve these cases: the built-in one and a small one made by special_registry for traits the
 * built-in modules lack.
 */
#include "orchestrator/strategy/portfolio_composition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orchestrator/strategy/selection_resolution.h"
#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using E = StrategyConfigError;
using contracts::PortfolioSemantics;

RegisteredStrategyRef ref(std::string module_id, std::string version = "1.0.0") {
  return RegisteredStrategyRef{std::move(module_id), std::move(version)};
}

// A registry beside the built-in one with the traits the built-in modules
// never have: a narrow signature, a medium risk ceiling, capabilities.
StrategyRegistry special_registry() {
  // Applies to one signature and to risk up to Medium, so a table case can miss on either side:
  // GeneralMathQuestion at Low risk fails on the signature, SolvePde at High risk fails on the
  // ceiling.
  StrategyDescriptor narrow;
  narrow.module_id = "narrow";
  narrow.version = "1.0.0";
  narrow.signatures = {MathSignature::SolvePde};
  narrow.max_risk = RiskBand::Medium;
  narrow.supports_parallel = true;
  // Copying narrow keeps its version and its parallel support, so signature and risk must be
  // widened here or the applicability check would refuse the module before its capabilities
  // matter.
  StrategyDescriptor tooled = narrow;
  tooled.module_id = "tooled";
  tooled.signatures = {MathSignature::GeneralMathQuestion};
  tooled.max_risk = RiskBand::High;
  // The order counts: the refusal names the first capability that is missing, sympy when none is
  // offered and lean once sympy is there.
  tooled.capabilities = {"sympy", "lean"};
  StrategyDescriptor big = narrow;
  big.module_id = "big";
  big.signatures = {MathSignature::GeneralMathQuestion};
  big.max_risk = RiskBand::High;
  // Large costs 3 units, which lets the long portfolios below pass 255 with fairly few entries.
  // Parallel support inherited from narrow lets the same module be used under parallel semantics.
  big.budget_class = BudgetClass::Large;
  auto registry = StrategyRegistry::build({{narrow, RecipeKind::Direct}, {tooled, RecipeKind::Direct},
                                           {big, RecipeKind::Direct}});
  EXPECT_TRUE(registry);
  return std::move(*registry);
}

// One row holds the full input of a call and the exact error text, so a row can be read without
// the loop.
struct Refusal {
  std::string name;
  PortfolioSemantics semantics;
  std::vector<RegisteredStrategyRef> modules;
  bool special;  // the special registry instead of the built-in one
  MathSignature signature;
  RiskBand risk;
  std::vector<std::string> capabilities;
  std::uint8_t units;
  std::string display;
};

TEST(PortfolioCompositionTest, Refusals) {
  const StrategyRegistry builtin = build_builtin_strategy_registry();
  const StrategyRegistry special = special_registry();
  const auto G = MathSignature::GeneralMathQuestion;
  const auto H = RiskBand::High;
  // Most shape, lookup and applicability rows offer 9 units, so that budget cannot be the cause of
  // the refusal. The row with two unknown modules under single fixes an order: the shape is judged
  // before the names are looked up. The two budget rows cost 1 + 2 + 2 = 5 against 4, and 3 for
  // best-of-n alone against 2, since fallback leaves direct out of the sum.
  const std::vector<Refusal> cases{
      {"single with two", single(), {ref("direct"), ref("theorem-direct")}, false, G, H, {}, 9,
       "invalid portfolio shape: single requires exactly one module"},
      {"single with none", single(), {}, false, G, H, {}, 9,
       "invalid portfolio shape: single requires exactly one module"},
      {"quorum of zero", quorum(0), {ref("direct")}, false, G, H, {}, 9,
       "invalid portfolio shape: quorum must be between one and module count"},
      {"quorum above count", quorum(2), {ref("direct")}, false, G, H, {}, 9,
       "invalid portfolio shape: quorum must be between one and module count"},
      {"quorum of empty", quorum(1), {}, false, G, H, {}, 9,
       "invalid portfolio shape: quorum must be between one and module count"},
      {"empty sequential", sequential(), {}, false, G, H, {}, 9,
       "invalid portfolio shape: composition requires at least one module"},
      {"empty fallback", fallback(), {}, false, G, H, {}, 9,
       "invalid portfolio shape: composition requires at least one module"},
      {"empty parallel", parallel(), {}, false, G, H, {}, 9,
       "invalid portfolio shape: composition requires at least one module"},
      {"empty escalation", budget_escalation(), {}, false, G, H, {}, 9,
       "invalid portfolio shape: composition requires at least one module"},
      {"shape before lookup", single(), {ref("nope"), ref("nope")}, false, G, H, {}, 9,
       "invalid portfolio shape: single requires exactly one module"},
      {"unknown", sequential(), {ref("direct"), ref("rstar-search")}, false, G, H, {}, 9,
       "unknown strategy module rstar-search@1.0.0"},
      {"signature", single(), {ref("narrow")}, true, G, RiskBand::Low, {}, 9,
       "strategy module narrow does not apply to the requested signature/risk"},
      {"risk above ceiling", single(), {ref("narrow")}, true, MathSignature::SolvePde, H, {}, 9,
       "strategy module narrow does not apply to the requested signature/risk"},
      {"no capabilities", single(), {ref("tooled")}, true, G, H, {}, 9,
       "strategy module tooled requires unavailable capability sympy"},
      {"second capability", single(), {ref("tooled")}, true, G, H, {"sympy", "sympy"}, 9,
       "strategy module tooled requires unavailable capability lean"},
      {"parallel critic", parallel(), {ref("direct"), ref("critic-reflexion")}, false, G, H, {}, 9,
       "strategy module critic-reflexion does not support parallel composition"},
      {"quorum critic", quorum(1), {ref("critic-reflexion")}, false, G, H, {}, 9,
       "strategy module critic-reflexion does not support parallel composition"},
      {"sequential sum", sequential(), {ref("direct"), ref("plan-execute"), ref("react-tool")}, false, G, H, {}, 4,
       "portfolio requires 5 budget units but only 4 remain"},
      {"fallback first only", fallback(), {ref("best-of-n"), ref("direct")}, false, G, H, {}, 2,
       "portfolio requires 3 budget units but only 2 remain"},
  };
  for (const Refusal& c : cases) {
    // Both registries are built once before the loop, and the row's flag picks between them.
    auto got = check_portfolio_composition(c.semantics, c.modules, c.special ? special : builtin, c.signature, c.risk,
                                           c.capabilities, c.units);
    ASSERT_FALSE(got) << c.name;
    EXPECT_EQ(got.error().display(), c.display) << c.name;
  }
}

TEST(PortfolioCompositionTest, ReservationsAndPasses) {
  const StrategyRegistry builtin = build_builtin_strategy_registry();
  const std::vector<RegisteredStrategyRef> three{ref("direct"), ref("plan-execute"), ref("react-tool")};
  const auto G = MathSignature::GeneralMathQuestion;
  struct Case {
    PortfolioSemantics semantics;
    std::uint8_t reserved;
  };
  // The number in each row is used twice, as the units on offer and as the expected reservation,
  // so it also tests the boundary where both are equal. Fallback and escalation reserve just the
  // first module's 1 unit; sequential, parallel and quorum reserve 1 + 2 + 2 = 5.
  for (const Case& c : std::vector<Case>{{fallback(), 1}, {budget_escalation(), 1}, {sequential(), 5},
                                         {parallel(), 5}, {quorum(3), 5}}) {
    auto got = check_portfolio_composition(c.semantics, three, builtin, G, RiskBand::High, {}, c.reserved);
    ASSERT_TRUE(got) << got.error().display();  // equality passes
    EXPECT_EQ(got->reserved_budget_units, c.reserved);
    EXPECT_EQ(got->semantics, c.semantics);
    ASSERT_EQ(got->modules.size(), 3u);
    EXPECT_EQ(got->modules[1].module_id, "plan-execute");
  }
  // Critic-reflexion composes when nothing runs in parallel.
  EXPECT_TRUE(check_portfolio_composition(sequential(), std::vector{ref("critic-reflexion")}, builtin, G,
                                          RiskBand::High, {}, 3));
  // Capabilities present (duplicates collapse) let the module through.
  const StrategyRegistry special = special_registry();
  // The list names the two capabilities in another order than the descriptor and repeats one, so
  // the check must work by membership and not by position or count.
  const std::vector<std::string> caps{"lean", "sympy", "lean"};
  EXPECT_TRUE(check_portfolio_composition(single(), std::vector{ref("tooled")}, special, G, RiskBand::Low, caps, 1));
}

TEST(PortfolioCompositionTest, LongPortfolioReportsItsTrueTotal) {
  // 100 large modules reserve 300 units; the refusal names 300, not a
  // wrapped byte.
  const StrategyRegistry special = special_registry();
  // The wrapped value would be 300 - 256 = 44, which fits in 255 units, so a byte-wide sum would
  // accept this portfolio instead of refusing it.
  const std::vector<RegisteredStrategyRef> many(100, ref("big"));
  auto got = check_portfolio_composition(sequential(), many, special, MathSignature::GeneralMathQuestion,
                                         RiskBand::High, {}, 255);
  ASSERT_FALSE(got);
  // Comparing the whole error pins both numbers as data, and the next line pins how they are
  // printed.
  EXPECT_EQ(got.error(), E::budget_exceeded(300, 255));
  EXPECT_EQ(got.error().display(), "portfolio requires 300 budget units but only 255 remain");
  // 86 large modules sum to 258, which an 8-bit sum would wrap to 2.
  const std::vector<RegisteredStrategyRef> wraps(86, ref("big"));
  // Here a wrapped sum of 2 would fit in the 9 units. Parallel semantics is used so that its
  // summing is covered as well as the sequential one.
  auto wrapped = check_portfolio_composition(parallel(), wraps, special, MathSignature::GeneralMathQuestion,
                                             RiskBand::High, {}, 9);
  ASSERT_FALSE(wrapped);
  EXPECT_EQ(wrapped.error().required, 258u);
}

TEST(PortfolioCompositionTest, DuplicateSelectionArisesInResolution) {
  // The composition check itself takes repeated references; resolution
  // refuses the duplicate before composing.
  const StrategyRegistry builtin = build_builtin_strategy_registry();
  const auto G = MathSignature::GeneralMathQuestion;
  // Two references to direct cost 1 + 1 = 2, exactly the units given, so the repeat is charged
  // twice and not merged.
  EXPECT_TRUE(check_portfolio_composition(sequential(), std::vector{ref("direct"), ref("direct")}, builtin, G,
                                          RiskBand::High, {}, 2));
  const auto twice = profile(sequential(), {selection("direct", 0), selection("direct", 1)});
  // Nine units rule out a budget error, and the two selections differ in order number, so the
  // refusal rests on the same module being selected twice.
  auto got = resolve_strategy_selections(builtin, twice, G, RiskBand::High, 9, {});
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().display(), "frozen strategy configuration contains duplicate selections");
}

}  // namespace
}  // namespace pellrun::orchestrator
