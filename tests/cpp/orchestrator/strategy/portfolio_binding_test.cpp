/*
 * Exercises bind_strategy_portfolio, which resolves a profile's selections against the registry
 * and then builds one recipe for each, and registry_snapshot_entries, which lists the registry's
 * modules. A failure at either stage of binding returns an error in place of a binding, and the
 * table tells the stages apart by their messages.
 */
#include "orchestrator/strategy/portfolio_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;

constexpr auto kGeneral = MathSignature::GeneralMathQuestion;

TEST(PortfolioBindingTest, RecipesInResolvedOrder) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  // The selections are listed as 2, 0, 1 so that the result can be right just by sorting on the
  // order number, not by keeping the list order.
  const auto p = profile(sequential(),
                         {selection("best-of-n", 2, best_of_n(3)), selection("theorem-direct", 0),
                          selection("critic-reflexion", 1, critic(2))},
                         true);
  auto binding = bind_strategy_portfolio(registry, p, kGeneral, RiskBand::Medium, {}, 7);
  ASSERT_TRUE(binding) << binding.error().display();
  ASSERT_EQ(binding->recipes.size(), 3u);
  EXPECT_EQ(binding->recipes[0].strategy.module_id, "theorem-direct");
  EXPECT_EQ(binding->recipes[1].strategy.module_id, "critic-reflexion");
  EXPECT_EQ(binding->recipes[2].strategy.module_id, "best-of-n");
  // The 3 comes from best_of_n(3), so the tuning stayed with its selection through the sorting.
  // The 7 units on offer equal the reservation exactly.
  EXPECT_EQ(binding->recipes[2].limits.max_parallel_branches, 3u);
  EXPECT_EQ(binding->reserved_budget_units, 7);  // 1 + 3 + 3
  EXPECT_EQ(binding->semantics, sequential());
  EXPECT_FALSE(binding->fallback);
}

TEST(PortfolioBindingTest, RefusalsLeaveNoPartialBinding) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  struct Case {
    std::string name;
    StrategyProfile profile;
    std::string display;
  };
  // All cases get 2 units. The fallback cases reserve 1 for direct, so they pass the budget and
  // reach the recipe builder. With the opt-in missing, blueprint-only is stopped in resolution,
  // before its recipe defect can be reported. The last case needs 1 + 2 = 3 units.
  const std::vector<Case> cases{
      // Resolution accepts max_refinements 0; the recipe builder refuses it.
      {"critic without refinements",
       profile(fallback(), {selection("direct", 0), selection("critic-reflexion", 1, critic(0))}, true),
       "invalid typed tuning for strategy module critic-reflexion"},
      // blueprint-only's descriptor consumes a Blueprint its recipe never reads.
      {"blueprint-only", profile(fallback(), {selection("direct", 0), selection("blueprint-only", 1)}, true),
       "invalid strategy recipe for blueprint-only: descriptor input Blueprint is absent from recipe"},
      {"resolution first", profile(sequential(), {selection("blueprint-only", 0)}, false),
       "experimental strategy module blueprint-only requires explicit opt-in"},
      {"budget", profile(sequential(), {selection("direct", 0), selection("plan-execute", 1)}),
       "portfolio requires 3 budget units but only 2 remain"},
  };
  for (const Case& c : cases) {
    auto binding = bind_strategy_portfolio(registry, c.profile, kGeneral, RiskBand::High, {}, 2);
    ASSERT_FALSE(binding) << c.name;
    EXPECT_EQ(binding.error().display(), c.display) << c.name;
  }
}

TEST(PortfolioBindingTest, RegistrySnapshot) {
  const auto entries = registry_snapshot_entries(build_builtin_strategy_registry());
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries.front(), (RegistrySnapshotEntry{"best-of-n", "1.0.0", true, true, StrategyStatus::Experimental,
                                                    BudgetClass::Large}));
  // Positions 0, 2, 3 and the last follow the module names alphabetically, so adding a module can
  // shift these indexes.
  EXPECT_EQ(entries[2], (RegistrySnapshotEntry{"critic-reflexion", "1.0.0", false, false,
                                               StrategyStatus::Experimental, BudgetClass::Large}));
  EXPECT_EQ(entries[3], (RegistrySnapshotEntry{"direct", "1.0.0", true, true, StrategyStatus::Stable,
                                               BudgetClass::Small}));
  // A disabled module still appears in the snapshot, with its status recorded.
  EXPECT_EQ(entries.back(), (RegistrySnapshotEntry{"tree-of-thoughts", "0.1.0", true, true,
                                                   StrategyStatus::Disabled, BudgetClass::Large}));
}

}  // namespace
}  // namespace pellrun::orchestrator
