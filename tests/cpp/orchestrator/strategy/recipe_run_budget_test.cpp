/*
 * Pins how the worst-case model, tool and verifier calls of a strategy policy are weighed against
 * a run's exact call limits. The two builders turn plain counts into a policy and limits, and the
 * tests set those limits exactly at, or just below, the computed worst case.
 */
#include "orchestrator/strategy/recipe_run_budget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pellrun::orchestrator {
namespace {

contracts::RequestBudgetLimits limits(std::uint32_t model, std::uint32_t tool, std::uint32_t verifier) {
  contracts::RequestBudgetLimits l;
  l.max_model_calls = model;
  l.max_tool_calls = tool;
  l.max_verifier_calls = verifier;
  l.max_nodes = 64;
  return l;
}

contracts::StrategyExecutionPolicy policy(std::uint32_t reason, std::uint32_t tool, std::uint32_t verify,
                                          std::uint32_t patch, std::uint32_t visits = 9) {
  contracts::StrategyExecutionPolicy p;
  p.max_reason_operations = reason;
  p.max_tool_operations = tool;
  p.max_verify_operations = verify;
  p.max_patch_operations = patch;
  p.max_node_visits = visits;
  return p;
}

TEST(RecipeRunBudgetTest, WorstCasesAgainstTheExactLimits) {
  // No operations still need 7 model and 3 verifier calls.
  EXPECT_TRUE(check_recipe_run_budget(policy(0, 0, 0, 0), limits(7, 0, 3)));
  EXPECT_FALSE(check_recipe_run_budget(policy(0, 0, 0, 0), limits(6, 0, 3)));
  EXPECT_FALSE(check_recipe_run_budget(policy(0, 0, 0, 0), limits(7, 0, 2)));
  // M = 2 + 1 + (1 + 3) + 4 = 11, T = 1, V = 4; equality passes.
  EXPECT_TRUE(check_recipe_run_budget(policy(2, 1, 1, 1), limits(11, 1, 4)));
  EXPECT_FALSE(check_recipe_run_budget(policy(2, 1, 1, 1), limits(11, 0, 4)));
}

TEST(RecipeRunBudgetTest, RefusalTextAndSaturation) {
  // The model count is 2 reasons + 1 patch + (1 verify + 3) + 4 = 11; the 3 tools do not enter it.
  // Model 11 > 10 and tool 3 > 2 refuse the run, while verifier 4 is well within 64 and is still
  // printed.
  auto refused = check_recipe_run_budget(policy(2, 3, 1, 1, 26), limits(10, 2, 64));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), core::PortErrorKind::Rejected);
  EXPECT_EQ(refused.error().code(), "strategy_recipe_exceeds_run_budget");
  EXPECT_EQ(refused.error().message(),
            "recipe model/tool/verifier worst case 11/3/4 exceeds exact limits 10/2/64; node visits 26/64 remain "
            "ledger-truncated");

  // Adding the fixed 7 to 4294967295 would wrap to 6 in 32 bits and slip under the limit. The sum
  // stops at the maximum instead, so a limit one lower refuses and an equal one passes.
  auto saturated = check_recipe_run_budget(policy(4294967295u, 0, 0, 0), limits(4294967294u, 0, 3));
  ASSERT_FALSE(saturated);
  EXPECT_TRUE(saturated.error().message().starts_with("recipe model/tool/verifier worst case 4294967295/0/3"));
  EXPECT_TRUE(check_recipe_run_budget(policy(4294967295u, 0, 0, 0), limits(4294967295u, 0, 3)));
}

}  // namespace
}  // namespace pellrun::orchestrator
