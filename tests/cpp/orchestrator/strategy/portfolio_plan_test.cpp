/*
 * Checks how a strategy configuration and its recipe binding become a runtime plan, how a default
 * plan is derived from a binding alone, and how a finished plan is validated. The configuration
 * tests start from fallback_config, whose instances a and b match the two recipes of
 * config_binding, and then change parts of it. Refusals from the builders are compared by kind,
 * code and message, which also fixes the check that reports first when several could. The last
 * test skips the builders and hands a large plan straight to validation.
 */
#include "orchestrator/strategy/portfolio_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "portfolio_config_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using contracts::PortfolioSemantics;
using contracts::StrategyPortfolioBinding;
using Config = contracts::StrategyPortfolioConfigV1;
using Names = std::vector<std::string>;
using Selection = contracts::StrategyPortfolioConfigV1WinnerPolicySelection;

// A binding with one recipe per profile reference (the recipes' contents do
// not matter to the plan).
StrategyPortfolioBinding binding_with(PortfolioSemantics semantics, const Names& profile_refs) {
  StrategyPortfolioBinding binding;
  binding.contract_version = std::string(contracts::kStrategyPortfolioBindingVersion);
  binding.semantics = std::move(semantics);
  // Order matters here: the plan refers to a recipe by its index in this list, so the first
  // reference becomes recipe_index 0.
  for (const std::string& ref : profile_refs) {
    contracts::StrategyRecipe recipe;
    recipe.profile_ref = ref;
    binding.recipes.push_back(std::move(recipe));
  }
  return binding;
}

// The last segments, a and b, equal the module_ref values of nodes n-a and n-b in fallback_config,
// so each node finds its recipe.
StrategyPortfolioBinding config_binding() {
  return binding_with(PortfolioSemantics{PortfolioSemantics::Fallback{}},
                      {"strategy-profile://cfg/a", "strategy-profile://cfg/b"});
}

void expect_error(const std::expected<PortfolioRuntimePlan, core::PortError>& plan, std::string_view code,
                  std::string_view message, const std::string& name) {
  // error() may be read only when plan holds no value, so this has to be an ASSERT. It returns
  // from this helper alone, and a calling loop goes on to its next case.
  ASSERT_FALSE(plan) << name;
  EXPECT_EQ(plan.error().kind(), core::PortErrorKind::InvalidInput) << name;
  EXPECT_EQ(plan.error().code(), code) << name;
  EXPECT_EQ(plan.error().message(), message) << name;
}

TEST(PortfolioPlanTest, FromAConfiguration) {
  Config config = fallback_config();
  // These edits leave config_hash as fallback_config sealed it, and the build still succeeds: the
  // plan builder does not compare the hash with the content.
  config.cancellation_policy.grace_period_ms = 250;
  config.winner_policy.tie_breaker = contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker::LowestCost;
  config.composition.nodes[1].escalation_level = 3;
  auto plan = build_portfolio_runtime_plan(config, config_binding());
  ASSERT_TRUE(plan) << plan.error().display();
  ASSERT_EQ(plan->nodes.size(), 2u);
  // recipe_index points into the binding's recipes, while position matches the node's own place in
  // the plan; both happen to be 1 for n-b.
  EXPECT_EQ(plan->nodes[1], (PortfolioPlanNode{.node_id = "n-b", .module_ref = "b", .depends_on = {},
                                               .fallback_for = "n-a", .escalation_level = 3u, .recipe_index = 1,
                                               .position = 1, .terminal = true}));
  EXPECT_EQ(plan->grace_period_ms, 250);
  EXPECT_EQ(plan->quorum, 1u);
  EXPECT_EQ(plan->tie_breaker, contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker::LowestCost);
  EXPECT_EQ(plan->selection, Selection::FirstVerified);
}

TEST(PortfolioPlanTest, RecipeKeysAreTheLastPathSegment) {
  Config config = fallback_config();
  // "registry/alpha/a" is found by module_ref a; a plain "b" never is.
  auto found = build_portfolio_runtime_plan(
      config, binding_with(PortfolioSemantics{PortfolioSemantics::Fallback{}}, {"registry/alpha/a", "x/b"}));
  ASSERT_TRUE(found) << found.error().display();
  auto missing = build_portfolio_runtime_plan(
      config, binding_with(PortfolioSemantics{PortfolioSemantics::Fallback{}}, {"x/a", "b"}));
  expect_error(missing, "portfolio_recipe_binding_missing", "b", "plain key");
  // The later of two equal keys wins.
  auto later = build_portfolio_runtime_plan(
      config, binding_with(PortfolioSemantics{PortfolioSemantics::Fallback{}}, {"x/a", "y/a", "z/b"}));
  ASSERT_TRUE(later);
  // The keys are a, a, b at indexes 0, 1, 2. Node n-a runs instance a and so gets 1, not 0.
  EXPECT_EQ(later->nodes[0].recipe_index, 1u);
}

TEST(PortfolioPlanTest, ConfigurationRefusals) {
  struct Case {
    std::string name;
    std::function<void(Config&)> change;
    std::string code;
    std::string message;
  };
  // The 32-bit rows use 4294967296, which is 2^32 and one more than an unsigned 32-bit value can
  // hold. The quorum rows lie on either side of the range that two nodes allow: -1 ends as an
  // empty plan, 3 exceeds the node count.
  const std::vector<Case> cases = {
      {"no composition nodes", [](Config& c) { c.composition.nodes.clear(); }, "portfolio_runtime_plan_empty", "plan"},
      {"unknown module ref before a bad level",
       [](Config& c) {
         // Both fields are bad; expecting zz fixes that the module reference is resolved before
         // the level is checked.
         c.composition.nodes[0].module_ref = "zz";
         c.composition.nodes[0].escalation_level = -1;
       },
       "portfolio_unknown_module_ref", "zz"},
      {"negative level", [](Config& c) { c.composition.nodes[0].escalation_level = -1; },
       "portfolio_escalation_level_invalid", "-1"},
      {"level beyond 32 bits", [](Config& c) { c.composition.nodes[0].escalation_level = 4294967296LL; },
       "portfolio_escalation_level_invalid", "4294967296"},
      {"negative grace period", [](Config& c) { c.cancellation_policy.grace_period_ms = -5; },
       "portfolio_grace_period_invalid", "negative"},
      {"levels beyond 32 bits", [](Config& c) { c.budget.escalation.max_levels = 4294967296LL; },
       "portfolio_escalation_levels_invalid", "negative"},
      {"quorum of -1 becomes 0", [](Config& c) { c.composition.quorum = -1; }, "portfolio_runtime_plan_empty",
       "plan"},
      {"quorum above the node count", [](Config& c) { c.composition.quorum = 3; }, "portfolio_runtime_quorum_invalid",
       "3"},
      {"node depending on itself", [](Config& c) { c.composition.nodes[0].depends_on = {"n-a"}; },
       "portfolio_runtime_dependency_invalid", "n-a"},
      {"node as its own fallback", [](Config& c) { c.composition.nodes[1].fallback_for = "n-b"; },
       "portfolio_runtime_fallback_invalid", "n-b"},
      {"mutual dependency reported at the smaller id",
       [](Config& c) {
         // Both nodes lie on the loop, so the message has to pick one by rule: n-a sorts before
         // n-b.
         c.composition.nodes[0].depends_on = {"n-b"};
         c.composition.nodes[1].depends_on = {"n-a"};
       },
       "portfolio_runtime_cycle", "n-a"},
      {"unknown entry", [](Config& c) { c.composition.entry_nodes = {"nope"}; }, "portfolio_runtime_entry_unknown",
       "nope"},
      {"duplicate node id", [](Config& c) { c.composition.nodes[1].node_id = "n-a"; },
       "portfolio_runtime_node_duplicate", "node_id"},
  };
  for (const Case& c : cases) {
    Config config = fallback_config();
    c.change(config);
    expect_error(build_portfolio_runtime_plan(config, config_binding()), c.code, c.message, c.name);
  }
}

TEST(PortfolioPlanTest, DefaultPlansBySemantics) {
  // Three recipes tell a link to the previous node from a link to the first: node 2 must point at
  // node 1, not at node 0.
  const Names refs = {"r0", "r1", "r2"};
  auto sequential = default_portfolio_runtime_plan(binding_with(PortfolioSemantics{PortfolioSemantics::Sequential{}}, refs));
  ASSERT_TRUE(sequential) << sequential.error().display();
  EXPECT_EQ(sequential->nodes[1].depends_on, (Names{"portfolio-node-0"}));
  EXPECT_EQ(sequential->nodes[2].depends_on, (Names{"portfolio-node-1"}));
  EXPECT_EQ(sequential->entry_nodes, (Names{"portfolio-node-0"}));
  EXPECT_FALSE(sequential->nodes[0].terminal);
  EXPECT_FALSE(sequential->nodes[1].terminal);
  EXPECT_TRUE(sequential->nodes[2].terminal);
  EXPECT_EQ(sequential->selection, Selection::AllComplete);
  // Here 3 recipes give 2 levels, the same number as the highest level in the budget escalation
  // plan below.
  EXPECT_EQ(sequential->max_escalation_levels, 2u);
  // Plain references without a slash are accepted here, unlike in the configuration path, where a
  // plain b is not found.
  EXPECT_EQ(sequential->nodes[2].module_ref, "r2");

  auto fallback = default_portfolio_runtime_plan(binding_with(PortfolioSemantics{PortfolioSemantics::Fallback{}}, refs));
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->nodes[1].fallback_for, "portfolio-node-0");
  EXPECT_EQ(fallback->nodes[2].fallback_for, "portfolio-node-1");
  EXPECT_EQ(fallback->entry_nodes, (Names{"portfolio-node-0"}));
  EXPECT_EQ(fallback->selection, Selection::FirstVerified);

  auto escalation =
      default_portfolio_runtime_plan(binding_with(PortfolioSemantics{PortfolioSemantics::BudgetEscalation{}}, refs));
  ASSERT_TRUE(escalation);
  EXPECT_EQ(escalation->nodes[2].escalation_level, 2u);
  EXPECT_EQ(escalation->entry_nodes, (Names{"portfolio-node-0"}));
  EXPECT_TRUE(escalation->escalation_enabled);

  auto quorum = default_portfolio_runtime_plan(binding_with(PortfolioSemantics{PortfolioSemantics::Quorum{2}}, refs));
  ASSERT_TRUE(quorum);
  EXPECT_EQ(quorum->quorum, 2u);
  // Quorum members do not wait for one another, so all three nodes are entries although only 2 are
  // required.
  EXPECT_EQ(quorum->entry_nodes.size(), 3u);
  EXPECT_EQ(quorum->selection, Selection::QuorumEquivalent);
  EXPECT_EQ(quorum->mode, CompositionMode::Quorum);

  expect_error(default_portfolio_runtime_plan(binding_with(PortfolioSemantics{PortfolioSemantics::Quorum{4}}, refs)),
               "portfolio_runtime_quorum_invalid", "4", "quorum above the recipes");
  expect_error(default_portfolio_runtime_plan(binding_with(PortfolioSemantics{PortfolioSemantics::Single{}}, {})),
               "portfolio_runtime_plan_empty", "plan", "no recipes");
}

TEST(PortfolioPlanTest, LongDependencyChainsAreCheckedWithoutRecursion) {
  PortfolioRuntimePlan plan;
  // A checker that recursed along depends_on could need a stack frame for each node, up to 200000
  // deep, and might overflow the stack.
  constexpr int kNodes = 200000;
  for (int i = 0; i < kNodes; ++i) {
    PortfolioPlanNode node;
    node.node_id = "n" + std::to_string(i);
    if (i > 0) node.depends_on = {"n" + std::to_string(i - 1)};
    plan.nodes.push_back(std::move(node));
  }
  plan.entry_nodes = {"n0"};
  EXPECT_TRUE(validate_portfolio_runtime_plan(plan));
  // Closes the chain into one loop: n0 now waits for n199999, and no node is left without a
  // dependency.
  plan.nodes[0].depends_on = {"n" + std::to_string(kNodes - 1)};
  auto cyclic = validate_portfolio_runtime_plan(plan);
  ASSERT_FALSE(cyclic);
  EXPECT_EQ(cyclic.error().code(), "portfolio_runtime_cycle");
}

}  // namespace
}  // namespace pellrun::orchestrator
