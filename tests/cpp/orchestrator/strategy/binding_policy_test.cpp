/*
 * Checks the execution policy that check_strategy_binding derives from a portfolio binding, and
 * the errors it gives for bindings it refuses. Recipes come from the real binding path through
 * recipe_of, and binding_of wraps them by hand, so a test can pair any recipes with any semantics
 * or damage one field. Accepted bindings are judged by their counts and operation path, refused
 * ones by error kind, code and message.
 */
#include "orchestrator/strategy/binding_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orchestrator/strategy/portfolio_binding.h"
#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using contracts::StrategyPortfolioBinding;
using contracts::StrategyRecipe;
using Names = std::vector<std::string>;

// The built-in recipe of one module (its selection bound alone).
StrategyRecipe recipe_of(std::string_view module_id, StrategyTuning tuning = default_tuning()) {
  // A one-module portfolio under single semantics yields the one recipe returned below. The true
  // flag opts in to experimental modules, which best-of-n needs, and 9 units leave room for its
  // cost of 3.
  auto binding = bind_strategy_portfolio(build_builtin_strategy_registry(),
                                         profile(single(), {selection(module_id, 0, std::move(tuning))}, true),
                                         MathSignature::GeneralMathQuestion, RiskBand::Low, {}, 9);
  EXPECT_TRUE(binding) << binding.error().display();
  return binding->recipes.at(0);
}

StrategyPortfolioBinding binding_of(PortfolioSemantics semantics, std::vector<StrategyRecipe> recipes) {
  StrategyPortfolioBinding binding;
  binding.contract_version = std::string(contracts::kStrategyPortfolioBindingVersion);
  binding.config_ref = "strategy-config://test";
  binding.semantics = std::move(semantics);
  binding.recipes = std::move(recipes);
  return binding;
}

TEST(BindingPolicyTest, PolicyOfTheBuiltinRecipes) {
  auto policy = check_strategy_binding(binding_of(fallback(), {recipe_of("direct"), recipe_of("plan-execute"),
                                                               recipe_of("react-tool")}));
  ASSERT_TRUE(policy) << policy.error().display();
  EXPECT_TRUE(policy->plan_required);
  EXPECT_TRUE(policy->tools_allowed);
  // Under fallback the one-branch recipes add up to 1 + 1 + 1 = 3 candidates, while the fan-out
  // counts just the first recipe, because the others run after it and not beside it.
  EXPECT_EQ(policy->candidate_branches, 3u);
  EXPECT_EQ(policy->execution_fanout_branches, 1u);
  EXPECT_EQ(policy->required_outcomes, 1u);
  EXPECT_EQ(policy->required_agreement, 1u);
  // Limits are summed over direct, plan-execute and react-tool in that order, so the reason total
  // is 8.
  EXPECT_EQ(policy->max_reason_operations, 2u + 3u + 3u);
  EXPECT_EQ(policy->max_tool_operations, 1u);
  EXPECT_EQ(policy->max_verify_operations, 1u + 1u + 2u);
  EXPECT_EQ(policy->max_patch_operations, 1u);
  EXPECT_EQ(policy->max_node_visits, 8u + 8u + 10u);
  // The path joins the recipes' nodes in binding order, so react-tool starts at index 3 + 4 = 7.
  // The size is asserted first because the iterator range and indexes below would run past a
  // shorter path.
  ASSERT_EQ(policy->operation_path.size(), 3u + 4u + 7u);
  EXPECT_EQ((Names{policy->operation_path.begin(), policy->operation_path.begin() + 3}),
            (Names{"direct@1.0.0/solve:reason", "direct@1.0.0/verify:verify", "direct@1.0.0/synthesize:synthesize"}));
  EXPECT_EQ(policy->operation_path[7], "react-tool@1.0.0/act:reason");
  EXPECT_EQ(policy->operation_path[8], "react-tool@1.0.0/tool:tool");

  auto direct = check_strategy_binding(binding_of(single(), {recipe_of("direct")}));
  ASSERT_TRUE(direct);
  EXPECT_FALSE(direct->plan_required);
  EXPECT_FALSE(direct->tools_allowed);
}

TEST(BindingPolicyTest, BranchCountsBySemantics) {
  const StrategyRecipe fan3 = recipe_of("best-of-n", best_of_n(3));
  const StrategyRecipe fan2 = recipe_of("best-of-n", best_of_n(2));
  const StrategyRecipe fan5 = recipe_of("best-of-n", best_of_n(5));
  const StrategyRecipe plain = recipe_of("direct");
  struct Case {
    std::string name;
    StrategyPortfolioBinding binding;
    std::uint32_t candidates;
    std::uint32_t fanout;
  };
  // Sequential takes the maximum, max(1, 3) = 3, and the first recipe's fan-out of 1. Fallback and
  // escalation add candidates, 2 + 5 = 7, but fan out by the first recipe's 2. Parallel and quorum
  // run side by side, so both numbers are 3 + 1 = 4.
  const std::vector<Case> cases = {
      {"single with a fanout of 3", binding_of(single(), {fan3}), 3, 3},
      {"sequential: largest and first", binding_of(sequential(), {plain, fan3}), 3, 1},
      {"parallel 3 + 1", binding_of(parallel(), {fan3, plain}), 4, 4},
      {"fallback 2 + 5", binding_of(fallback(), {fan2, fan5}), 7, 2},
      {"budget escalation 2 + 5", binding_of(budget_escalation(), {fan2, fan5}), 7, 2},
      {"quorum of 1 over 3 + 1", binding_of(quorum(1), {fan3, plain}), 4, 4},
  };
  for (const Case& c : cases) {
    auto policy = check_strategy_binding(c.binding);
    ASSERT_TRUE(policy) << c.name << ": " << policy.error().display();
    EXPECT_EQ(policy->candidate_branches, c.candidates) << c.name;
    EXPECT_EQ(policy->execution_fanout_branches, c.fanout) << c.name;
  }
}

TEST(BindingPolicyTest, Refusals) {
  const StrategyRecipe direct = recipe_of("direct");
  // Each bad value is a copy of a valid one with a single field changed, so the refusal can come
  // from that field alone.
  StrategyRecipe other_version = direct;
  other_version.contract_version = "strategy-recipe-v2";
  StrategyRecipe unbounded = direct;
  unbounded.limits.max_reason_operations = 0;
  StrategyRecipe unverified = direct;
  // Node 2 of direct is its synthesize step, after solve and verify. std::get throws if another
  // operation stands there, so a reordered recipe cannot pass unnoticed.
  std::get<contracts::StrategyOperation::Synthesize>(unverified.nodes[2].operation.value).require_verified = false;
  StrategyPortfolioBinding later_version = binding_of(single(), {direct});
  later_version.contract_version = "strategy-portfolio-binding-v2";
  StrategyPortfolioBinding recipe_id_as_version = binding_of(single(), {direct});
  recipe_id_as_version.contract_version = "strategy-recipe-v1";

  struct Case {
    std::string name;
    StrategyPortfolioBinding binding;
    std::string code;
    std::string message;
  };
  // The quorum 4294967296 is 2^32, one past the 32-bit maximum, and would narrow to 0. Two plain
  // recipes give a fan-out of 1 + 1 = 2, so a quorum of 3 is out of reach and the message names
  // the 2.
  const std::vector<Case> cases = {
      {"later binding version", later_version, "strategy_binding_version_unsupported", "strategy-portfolio-binding-v2"},
      {"recipe contract id as binding version", recipe_id_as_version, "strategy_binding_version_unsupported",
       "strategy-recipe-v1"},
      {"no recipes", binding_of(single(), {}), "strategy_binding_empty", "strategy-config://test"},
      {"recipe version", binding_of(single(), {other_version}), "strategy_recipe_version_unsupported",
       "strategy-recipe-v2"},
      {"invalid recipe", binding_of(single(), {unbounded}), "strategy_recipe_invalid",
       "invalid strategy recipe for direct: recipe limits must be explicit and positive"},
      {"unverified synthesis", binding_of(single(), {unverified}), "strategy_unverified_synthesis_forbidden",
       direct.profile_ref},
      {"quorum beyond 32 bits", binding_of(quorum(4294967296ULL), {direct}), "strategy_quorum_invalid",
       "4294967296"},
      {"quorum of 3 over two plain recipes", binding_of(quorum(3), {direct, recipe_of("plan-execute")}),
       "strategy_quorum_exceeds_fanout", "2"},
  };
  for (const Case& c : cases) {
    auto policy = check_strategy_binding(c.binding);
    ASSERT_FALSE(policy) << c.name;
    EXPECT_EQ(policy.error().kind(), core::PortErrorKind::InvalidInput) << c.name;
    EXPECT_EQ(policy.error().code(), c.code) << c.name;
    EXPECT_EQ(policy.error().message(), c.message) << c.name;
  }
}

TEST(BindingPolicyTest, QuorumOperationsRaiseTheRequiredCounts) {
  // The portfolio itself is single, so the 3 outcomes and the agreement of 2 come from inside the
  // recipe, tuned by swarm(3, 2).
  auto swarm_policy = check_strategy_binding(binding_of(single(), {recipe_of("solver-swarm", swarm(3, 2))}));
  ASSERT_TRUE(swarm_policy) << swarm_policy.error().display();
  EXPECT_EQ(swarm_policy->required_outcomes, 3u);
  EXPECT_EQ(swarm_policy->required_agreement, 2u);
  EXPECT_GE(swarm_policy->candidate_branches, 3u);
}

}  // namespace
}  // namespace pellrun::orchestrator
