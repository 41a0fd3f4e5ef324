/*
 * Builds recipes for the built-in strategy modules and compares their graphs, limits and mechanics
 * with fixed expectations. An entry found by module id and version goes with a profile reference
 * and a tuning to the recipe builder, which answers with a recipe or a typed error. Finished
 * recipes are then classified and validated again. Further cases alter a copied entry or a
 * finished recipe to show which part of the input decides a refusal or a classification.
 */
#include "orchestrator/strategy/strategy_recipe.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "orchestrator/strategy/recipe_validation.h"
#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using contracts::RecipeEdgeCondition;
using contracts::StrategyOperation;
using contracts::StrategyRecipeEdge;
using contracts::StrategyRecipeLimits;
using E = StrategyConfigError;
using M = StrategyMechanics;

// The entry points into the local registry, so the recipe must be built before this function
// returns. module_id must name a registered built-in, because the entry is dereferenced.
std::expected<StrategyRecipe, StrategyConfigError> build(std::string_view module_id, StrategyTuning tuning,
                                                         std::string_view profile_ref = "strategy-profile://t") {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  const StrategyRegistryEntry* entry = registry.entry(module_id, builtin_version(module_id));
  EXPECT_NE(entry, nullptr) << module_id;
  return build_builtin_recipe(*entry, profile_ref, tuning);
}

std::vector<std::string> node_ids(const StrategyRecipe& r) {
  std::vector<std::string> out;
  for (const auto& n : r.nodes) out.push_back(n.node_id);
  return out;
}

// Returns a reference into r, so the recipe must outlive its use and hold at least one node. An
// unknown id records a failure and yields the first node, which lets the remaining checks run.
const contracts::StrategyRecipeNode& node(const StrategyRecipe& r, std::string_view id) {
  for (const auto& n : r.nodes) {
    if (n.node_id == id) return n;
  }
  ADD_FAILURE() << "no node " << id;
  return r.nodes.front();
}

// The limits are filled by position, so reordering the members of StrategyRecipeLimits would
// change what each row means.
struct Built {
  std::string module_id;
  StrategyTuning tuning;
  M mechanics;
  std::string entry;
  std::vector<std::string> nodes;
  StrategyRecipeLimits limits;
};

TEST(StrategyRecipeTest, EveryBuildableModule) {
  // critic-reflexion appears twice because its limits follow the tuning: critic(1) ends in 8 and
  // critic(4) in 20, that is 4 * 1 + 4 and 4 * 4 + 4. In the same way best-of-n with 16 branches
  // fits 5 * 16 + 4 = 84, and solver-swarm with 5 fits 3 * 5 + 4 = 19.
  const std::vector<Built> cases{
      {"theorem-direct", default_tuning(), M::TheoremDirect, "solve", {"solve", "verify", "synthesize"},
       {2, 0, 1, 0, 1, 8}},
      {"direct", default_tuning(), M::Direct, "solve", {"solve", "verify", "synthesize"}, {2, 0, 1, 0, 1, 8}},
      {"plan-execute", default_tuning(), M::PlanExecute, "plan", {"plan", "execute", "verify", "synthesize"},
       {3, 0, 1, 0, 1, 8}},
      {"react-tool", default_tuning(), M::ReactTool, "act",
       {"act", "tool", "observe", "verify", "patch", "revise", "synthesize"}, {3, 1, 2, 1, 1, 10}},
      {"critic-reflexion", critic(4), M::CriticReflexion, "verify", {"verify", "patch", "revise", "synthesize"},
       {4, 0, 5, 4, 1, 20}},
      {"critic-reflexion", critic(1), M::CriticReflexion, "verify", {"verify", "patch", "revise", "synthesize"},
       {1, 0, 2, 1, 1, 8}},
      {"best-of-n", best_of_n(16), M::BestOfN, "fanout", {"fanout", "expand", "verify", "select", "synthesize"},
       {16, 0, 16, 0, 16, 84}},
      {"rstar-search", r_star(2, 8), M::RStar, "fanout",
       {"fanout", "expand", "verify", "select", "synthesize", "patch"}, {2, 0, 2, 1, 8, 14}},
      {"tree-of-thoughts", default_tuning(), M::DisabledSearch, "fanout",
       {"fanout", "expand", "verify", "select", "synthesize"}, {12, 0, 12, 0, 3, 64}},
      {"graph-of-thoughts", default_tuning(), M::DisabledSearch, "fanout",
       {"fanout", "expand", "verify", "select", "synthesize"}, {16, 0, 16, 0, 4, 84}},
      {"solver-swarm", swarm(5, 3), M::SolverSwarm, "fanout",
       {"fanout", "solve", "verify", "quorum", "select", "synthesize"}, {5, 0, 5, 0, 5, 19}},
  };
  for (const Built& c : cases) {
    SCOPED_TRACE(c.module_id);
    auto r = build(c.module_id, c.tuning);
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_EQ(r->contract_version, "strategy-recipe-v1");
    EXPECT_EQ(r->strategy.module_id, c.module_id);
    EXPECT_EQ(r->strategy.version, builtin_version(c.module_id));
    EXPECT_EQ(r->profile_ref, "strategy-profile://t");
    EXPECT_EQ(r->entry_nodes, std::vector<std::string>{c.entry});
    EXPECT_EQ(r->terminal_nodes, std::vector<std::string>{"synthesize"});
    EXPECT_EQ(node_ids(*r), c.nodes);
    EXPECT_EQ(r->limits, c.limits);
    // theorem-direct and direct have the same node ids and limits but different mechanics, so
    // classification cannot rest on those two alone.
    EXPECT_EQ(classify_recipe_mechanics(*r), c.mechanics);
    EXPECT_TRUE(validate_strategy_recipe(*r));
  }
}

TEST(StrategyRecipeTest, ReactToolGraph) {
  auto r = build("react-tool", default_tuning());
  ASSERT_TRUE(r);
  using C = RecipeEdgeCondition;
  // The vectors are compared element by element, so the order of this list counts. Both listed
  // outcomes of tool lead to observe, so an unavailable tool still reaches verify. A failed verify
  // returns through patch and revise; with one traversal per edge this repair happens at most
  // once, and it does not pass through tool again.
  const std::vector<StrategyRecipeEdge> edges{
      {"act", "tool", C::Success, 1},     {"tool", "observe", C::Success, 1},   {"tool", "observe", C::Unavailable, 1},
      {"observe", "verify", C::Success, 1}, {"verify", "synthesize", C::Pass, 1}, {"verify", "patch", C::Fail, 1},
      {"patch", "revise", C::Success, 1}, {"revise", "verify", C::Success, 1},
  };
  EXPECT_EQ(r->edges, edges);
  EXPECT_EQ(node(*r, "tool").operation,
            (StrategyOperation{StrategyOperation::Tool{contracts::ToolSelection::DeclaredIntent, false}}));
  EXPECT_EQ(node(*r, "verify").inputs, (std::vector<std::string>{"candidate", "observation"}));
}

TEST(StrategyRecipeTest, SearchAndSwarmBounds) {
  auto best = build("best-of-n", best_of_n(16));
  ASSERT_TRUE(best);
  // std::get throws if the node holds another operation, so this checks the operation type as well
  // as the count.
  EXPECT_EQ(std::get<StrategyOperation::Fanout>(node(*best, "fanout").operation.value).branches, 16u);
  // The branches join at select, so its outgoing edge is crossed once, while the edges before it
  // allow one crossing for each of the 16 branches.
  for (const auto& e : best->edges) {
    EXPECT_EQ(e.max_traversals, e.from == "select" ? 1u : 16u) << e.from << "->" << e.to;
  }
  EXPECT_EQ(node(*best, "fanout").inputs, std::vector<std::string>{"problem"});

  auto rstar = build("rstar-search", r_star(2, 8));
  ASSERT_TRUE(rstar);
  EXPECT_EQ(node(*rstar, "fanout").inputs,
            (std::vector<std::string>{"problem", "blueprint", "optional_search_feedback"}));
  EXPECT_EQ(std::get<StrategyOperation::Patch>(node(*rstar, "patch").operation.value).max_attempts, 1u);
  ASSERT_EQ(rstar->edges.size(), 6u);
  EXPECT_EQ(rstar->edges[4], (StrategyRecipeEdge{"verify", "patch", RecipeEdgeCondition::Fail, 1}));
  EXPECT_EQ(rstar->edges[5], (StrategyRecipeEdge{"patch", "fanout", RecipeEdgeCondition::Success, 1}));

  // Held in 64 bits so that kMax + 1 below is 4294967296 and does not wrap to 0.
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  auto widest = build("solver-swarm", swarm(kMax, 2));
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->limits.max_node_visits, kMax);  // saturates instead of wrapping
  EXPECT_EQ(widest->limits.max_parallel_branches, kMax);
  // Saturation applies to the derived limits, not to the tuning: a branch count beyond 32 bits is
  // refused.
  EXPECT_EQ(build("solver-swarm", swarm(kMax + 1, 2)).error(), E::invalid_tuning("solver-swarm"));
}

TEST(StrategyRecipeTest, BuildRefusals) {
  struct Case {
    std::string name;
    std::string module_id;
    StrategyTuning tuning;
    std::string profile_ref;
    std::string display;
  };
  // Several rows sit just outside an accepted range: critic 1 and 4 and best-of-n 16 build in the
  // table above, while 0, 5 and 17 are refused here. A module without tuning refuses another
  // module's tuning instead of ignoring it. A profile reference of two spaces counts as empty.
  // blueprint-only gets past the tuning check and fails when its recipe is compared with its
  // descriptor.
  const std::vector<Case> cases{
      {"blank profile first", "best-of-n", default_tuning(), "  ",
       "frozen strategy configuration contains an empty public identifier"},
      {"critic 0", "critic-reflexion", critic(0), "p", "invalid typed tuning for strategy module critic-reflexion"},
      {"critic 5", "critic-reflexion", critic(5), "p", "invalid typed tuning for strategy module critic-reflexion"},
      {"direct tuned", "direct", best_of_n(4), "p", "invalid typed tuning for strategy module direct"},
      {"plan tuned", "plan-execute", critic(1), "p", "invalid typed tuning for strategy module plan-execute"},
      {"react tuned", "react-tool", swarm(2, 2), "p", "invalid typed tuning for strategy module react-tool"},
      {"tree tuned", "tree-of-thoughts", best_of_n(4), "p", "invalid typed tuning for strategy module tree-of-thoughts"},
      {"graph tuned", "graph-of-thoughts", r_star(4, 4), "p",
       "invalid typed tuning for strategy module graph-of-thoughts"},
      {"best-of-n 17", "best-of-n", best_of_n(17), "p", "invalid typed tuning for strategy module best-of-n"},
      {"rstar children 1", "rstar-search", r_star(8, 1), "p", "invalid typed tuning for strategy module rstar-search"},
      {"swarm agreement above", "solver-swarm", swarm(3, 4), "p",
       "invalid typed tuning for strategy module solver-swarm"},
      {"blueprint-only", "blueprint-only", default_tuning(), "p",
       "invalid strategy recipe for blueprint-only: descriptor input Blueprint is absent from recipe"},
  };
  for (const Case& c : cases) {
    auto r = build(c.module_id, c.tuning, c.profile_ref);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().display(), c.display) << c.name;
  }
}

TEST(StrategyRecipeTest, MechanicsMustMatchTheModule) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  // A module id without mechanics.
  StrategyRegistryEntry custom = *registry.entry("direct", "1.0.0");
  // The entry is a copy that keeps the recipe kind of direct, so the new id alone causes the
  // refusal.
  custom.descriptor.module_id = "custom";
  auto unknown = build_builtin_recipe(custom, "p", default_tuning());
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().display(), "invalid strategy recipe for custom: unknown mechanics identity");

  // "direct" registered with the plan-execute builder conforms to its
  // descriptor but has the wrong shape.
  StrategyRegistryEntry planned = *registry.entry("direct", "1.0.0");
  planned.recipe_kind = RecipeKind::PlanExecute;
  // These are the inputs of the registered plan-execute entry. They let the build pass the
  // descriptor check and reach the mechanics check.
  planned.descriptor.consumes = {ArtifactKind::Problem, ArtifactKind::Blueprint};
  auto mismatched = build_builtin_recipe(planned, "p", default_tuning());
  ASSERT_FALSE(mismatched);
  EXPECT_EQ(mismatched.error().display(),
            "invalid strategy recipe for direct: recipe mechanics PlanExecute does not match descriptor");
}

TEST(StrategyRecipeTest, ClassificationRules) {
  auto react = build("react-tool", default_tuning());
  auto swarm_recipe = build("solver-swarm", swarm(2, 2));
  auto rstar = build("rstar-search", r_star(4, 2));
  ASSERT_TRUE(react && swarm_recipe && rstar);
  // A quorum wins over a tool.
  StrategyRecipe both = *react;
  // Index 3 is the quorum node, after fanout, solve and verify.
  both.nodes.push_back(swarm_recipe->nodes[3]);
  EXPECT_EQ(classify_recipe_mechanics(both), M::SolverSwarm);
  // A fanout under a disabled search module's name is disabled search.
  StrategyRecipe renamed = *rstar;
  // The recipe still has its patch node, which would otherwise make it RStar, so the module name
  // takes precedence over that node.
  renamed.strategy.module_id = "graph-of-thoughts";
  EXPECT_EQ(classify_recipe_mechanics(renamed), M::DisabledSearch);
  // A fanout without patch is best-of-n.
  StrategyRecipe no_patch = *rstar;
  // patch is the last node, so pop_back removes exactly that one. The edges still name it, which
  // shows that classification does not need them to agree with the nodes.
  no_patch.nodes.pop_back();
  EXPECT_EQ(classify_recipe_mechanics(no_patch), M::BestOfN);
  EXPECT_EQ(mechanics_name(M::TheoremDirect), "TheoremDirect");
  EXPECT_EQ(mechanics_name(M::DisabledSearch), "DisabledSearch");
}

}  // namespace
}  // namespace pellrun::orchestrator
