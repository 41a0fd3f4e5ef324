/*
 * Pins the built-in strategy profile and follows it through the steps that consume it. Its literal
 * values are checked first, then that callers get independent copies. The last test passes the
 * same profile and registry to selection resolution, to binding and to the fixed-mode router, and
 * expects the same three modules in the same order from each.
 */
#include "orchestrator/strategy/builtin_profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orchestrator/strategy/portfolio_binding.h"
#include "orchestrator/strategy/selection_resolution.h"
#include "orchestrator/strategy/typed_portfolio_router.h"
#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using contracts::StrategyProfile;

TEST(BuiltinProfileTest, Values) {
  const StrategyProfile p = builtin_strategy_config();
  EXPECT_EQ(p.config_ref, "strategy-config://competition-conservative-v1");
  EXPECT_EQ(p.semantics, testing::fallback());
  // The assertion stops the test before the next line dereferences an empty optional.
  ASSERT_TRUE(p.fallback);
  EXPECT_EQ(*p.fallback, (contracts::RegisteredStrategyRef{"direct", "1.0.0"}));
  EXPECT_FALSE(p.allow_experimental);
  struct Row {
    std::uint16_t order;
    std::string module_id;
    std::string profile_ref;
  };
  const std::vector<Row> rows{{0, "direct", "strategy-profile://direct-conservative-v1"},
                              {1, "plan-execute", "strategy-profile://plan-conservative-v1"},
                              {2, "react-tool", "strategy-profile://react-tool-conservative-v1"}};
  // Equal sizes are required before the loop, which indexes both lists by the same i.
  ASSERT_EQ(p.selections.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& s = p.selections[i];
    EXPECT_EQ(s.order, rows[i].order);
    EXPECT_EQ(s.strategy.module_id, rows[i].module_id);
    EXPECT_EQ(s.strategy.version, "1.0.0");
    EXPECT_EQ(s.profile_ref, rows[i].profile_ref);
    EXPECT_EQ(s.tuning, testing::default_tuning());
    EXPECT_TRUE(s.enabled);
  }
}

TEST(BuiltinProfileTest, EveryCallIsAFreshValue) {
  StrategyProfile a = builtin_strategy_config();
  const StrategyProfile b = builtin_strategy_config();
  EXPECT_EQ(a, b);
  // Editing one result must not reach later calls. If the function handed out shared state, the
  // shortened selections or the changed reference would show up in the third call and break its
  // equality with b.
  a.selections.pop_back();
  a.config_ref = "changed";
  EXPECT_EQ(builtin_strategy_config(), b);
  EXPECT_EQ(builtin_strategy_registry_entry().size(), 11u);
}

TEST(BuiltinProfileTest, ResolvesBindsAndRoutesInFixedMode) {
  const StrategyRegistry registry = builtin_strategy_registry_entry();
  const StrategyProfile p = builtin_strategy_config();
  // One unit is offered on purpose: the full set costs 1 + 2 + 2 = 5, so resolution succeeds just
  // because fallback reserves its first module alone.
  auto resolved = resolve_strategy_selections(registry, p, MathSignature::GeneralMathQuestion, RiskBand::High, 1, {});
  ASSERT_TRUE(resolved) << resolved.error().display();
  ASSERT_EQ(resolved->modules.size(), 3u);
  EXPECT_EQ(resolved->modules[0].descriptor.module_id, "direct");
  EXPECT_EQ(resolved->modules[1].descriptor.module_id, "plan-execute");
  EXPECT_EQ(resolved->modules[2].descriptor.module_id, "react-tool");
  EXPECT_EQ(resolved->composition.reserved_budget_units, 1);  // fallback: only direct's unit
  ASSERT_TRUE(resolved->fallback);
  EXPECT_EQ(resolved->fallback->module_id, "direct");

  // One available unit is enough to bind all three recipes.
  auto binding = bind_strategy_portfolio(registry, p, MathSignature::SolvePde, RiskBand::High, {}, 1);
  // The binding is checked before its recipes are indexed. A different signature from the one used
  // in resolution above is passed here, and the three recipes still bind in profile order.
  ASSERT_TRUE(binding) << binding.error().display();
  ASSERT_EQ(binding->recipes.size(), 3u);
  EXPECT_EQ(binding->recipes[0].strategy.module_id, "direct");
  EXPECT_EQ(binding->recipes[1].strategy.module_id, "plan-execute");
  EXPECT_EQ(binding->recipes[2].strategy.module_id, "react-tool");
  EXPECT_EQ(binding->recipes[2].profile_ref, "strategy-profile://react-tool-conservative-v1");
  EXPECT_EQ(binding->reserved_budget_units, 1);
  EXPECT_EQ(binding->fallback, (contracts::RegisteredStrategyRef{"direct", "1.0.0"}));
  EXPECT_EQ(binding->contract_version, "strategy-portfolio-binding-v1");
  EXPECT_EQ(binding->config_ref, "strategy-config://competition-conservative-v1");

  // A small budget, a safety fallback or an unavailable verifier change
  // nothing in fixed mode.
  TypedRoute route;
  route.available_budget_class = BudgetClass::Small;
  route.safety_fallback_reason = reasoning::SafetyFallbackReason::BudgetInsufficient;
  route.verifier_availability = Availability::Unavailable;
  // Fixed mode hands the profile back unchanged, which the equality with p proves. The module
  // list, the reason code and the reservation of 1 then show that the decision describes that same
  // profile and not a reduced one.
  auto routed = route_typed_portfolio(route, p, contracts::PortfolioRoutingMode::Fixed);
  ASSERT_TRUE(routed) << routed.error().display();
  EXPECT_EQ(routed->profile, p);
  std::vector<std::string> modules;
  for (const auto& m : routed->decision.modules) modules.push_back(m.strategy.module_id);
  EXPECT_EQ(modules, (std::vector<std::string>{"direct", "plan-execute", "react-tool"}));
  EXPECT_EQ(routed->decision.reason_codes, std::vector{contracts::RouterReasonCode::FixedConfigPreserved});
  EXPECT_EQ(routed->decision.required_budget_units, 1);
  EXPECT_EQ(routed->decision.semantics, testing::fallback());
}

}  // namespace
}  // namespace pellrun::orchestrator
