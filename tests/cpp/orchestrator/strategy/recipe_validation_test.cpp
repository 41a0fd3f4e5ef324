/*
 * Checks the rules a strategy recipe must meet, first on its own and then against the descriptor
 * of its module. Each table case builds a builtin recipe that is valid as it stands, applies one
 * small mutation and compares the outcome with the expected error text, where empty text means the
 * result must still be accepted. The helpers hand out references into the recipe, so a mutation
 * edits it in place. A last test grows a recipe to a very long chain to show that graph depth does
 * not exhaust the stack.
 */
#include "orchestrator/strategy/recipe_validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orchestrator/strategy/strategy_recipe.h"
#include "strategy_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using contracts::RecipeEdgeCondition;
using contracts::StrategyOperation;
using contracts::StrategyRecipeEdge;
using contracts::StrategyRecipeNode;
using C = RecipeEdgeCondition;

// Returns a recipe of its own on each call, so a mutation in one case cannot leak into the next.
// The module is looked up at its builtin version, and the tuning must suit the module, which is
// why the search and swarm cases pass their own.
StrategyRecipe built(std::string_view module_id, StrategyTuning tuning = default_tuning()) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  auto r = build_builtin_recipe(*registry.entry(module_id, builtin_version(module_id)), "p", tuning);
  EXPECT_TRUE(r) << module_id;
  return *r;
}

// Finds a node by exact id and returns a reference into r.nodes, which a later push_back to that
// vector may invalidate. An unknown id records a test failure and falls back to the first node so
// that there is something to return; the list must therefore not be empty.
StrategyRecipeNode& node(StrategyRecipe& r, std::string_view id) {
  for (auto& n : r.nodes) {
    if (n.node_id == id) return n;
  }
  ADD_FAILURE() << "no node " << id;
  return r.nodes.front();
}

// Gives write access to the typed operation inside a node. Op must be the alternative the node
// really holds, since std::get throws std::bad_variant_access otherwise.
template <class Op>
Op& op(StrategyRecipe& r, std::string_view id) {
  return std::get<Op>(node(r, id).operation.value);
}

// One table row: build module_id with tuning, apply mutate, then expect reason. The tuning shapes
// the recipe before the mutation runs, so it has to be valid by itself.
struct Mutation {
  std::string name;
  std::string module_id;
  StrategyTuning tuning;
  std::function<void(StrategyRecipe&)> mutate;
  std::string reason;  // empty: the recipe stays valid
};

// The expected text also pins which rule speaks first when a mutation breaks several. Clearing the
// nodes, for example, leaves entries and edges pointing at nothing, yet the missing-nodes message
// is the one expected. Some cases address edges by index, so they depend on the order in which the
// builtin recipes list them: edges[6] of react-tool must leave the patch for its case to mean
// anything.
TEST(RecipeValidationTest, RulesInOrder) {
  using Fanout = StrategyOperation::Fanout;
  using Quorum = StrategyOperation::Quorum;
  const auto plan = "plan-execute";
  const auto search = "best-of-n";
  // Three solvers that must all agree. Required agreement 3 is the upper bound here, so the cases
  // set it to 0 and 4, the first values outside the range on either side.
  const auto swarm3 = swarm(3, 3);
  const std::vector<Mutation> cases{
      {"contract version", plan, default_tuning(), [](auto& r) { r.contract_version = "strategy-recipe-v1 "; },
       "missing contract version or profile_ref"},
      {"blank profile", plan, default_tuning(), [](auto& r) { r.profile_ref = "\t"; },
       "missing contract version or profile_ref"},
      {"no nodes", plan, default_tuning(), [](auto& r) { r.nodes.clear(); },
       "recipe must contain entry, operation, and terminal nodes"},
      {"no entry", plan, default_tuning(), [](auto& r) { r.entry_nodes.clear(); },
       "recipe must contain entry, operation, and terminal nodes"},
      {"no terminal", plan, default_tuning(), [](auto& r) { r.terminal_nodes.clear(); },
       "recipe must contain entry, operation, and terminal nodes"},
      {"zero visits", plan, default_tuning(), [](auto& r) { r.limits.max_node_visits = 0; },
       "recipe limits must be explicit and positive"},
      {"zero branches", plan, default_tuning(), [](auto& r) { r.limits.max_parallel_branches = 0; },
       "recipe limits must be explicit and positive"},
      {"zero tool and patch limits", plan, default_tuning(),
       [](auto& r) { r.limits.max_tool_operations = r.limits.max_patch_operations = 0; }, ""},
      {"blank id", plan, default_tuning(), [](auto& r) { node(r, "plan").node_id = " "; },
       "operation ids must be non-empty and unique"},
      {"repeated id", plan, default_tuning(), [](auto& r) { node(r, "execute").node_id = "plan"; },
       "operation ids must be non-empty and unique"},
      {"ids differ by a space", plan, default_tuning(),
       [](auto& r) {
         // Ids are compared exactly, without trimming, so "verify " is a different node from
         // "verify"; trimming matters for blank ids alone.
         r.nodes.push_back({"verify ", {StrategyOperation::Select{}}, {"candidate"}, {"winner"}});
         // The extra node needs a way in, or the case would be refused as unreachable instead of
         // showing that the id is accepted.
         r.edges.push_back({"execute", "verify ", C::Success, 1});
       },
       ""},
      {"quorum agreement 0", "solver-swarm", swarm3, [](auto& r) { op<Quorum>(r, "quorum").required_agreement = 0; },
       "quorum bounds are invalid"},
      {"quorum agreement 4", "solver-swarm", swarm3, [](auto& r) { op<Quorum>(r, "quorum").required_agreement = 4; },
       "quorum bounds are invalid"},
      {"quorum 3 of 3", "solver-swarm", swarm3, [](auto&) {}, ""},
      {"fanout 0 branches", search, best_of_n(4), [](auto& r) { op<Fanout>(r, "fanout").branches = 0; },
       "fanout must have bounded branches and scope"},
      {"fanout empty scope", search, best_of_n(4), [](auto& r) { op<Fanout>(r, "fanout").branch_scope.clear(); },
       "fanout must have bounded branches and scope"},
      {"patch 0 attempts", "react-tool", default_tuning(),
       [](auto& r) { op<StrategyOperation::Patch>(r, "patch").max_attempts = 0; }, "patch attempts must be positive"},
      {"blank input", plan, default_tuning(), [](auto& r) { node(r, "execute").inputs.push_back(""); },
       "artifact references must be non-empty"},
      {"blank output", plan, default_tuning(), [](auto& r) { node(r, "plan").outputs.push_back(" "); },
       "artifact references must be non-empty"},
      {"verified synthesis without evidence", plan, default_tuning(),
       [](auto& r) { node(r, "synthesize").inputs = {"candidate"}; },
       "verified synthesis must consume verification evidence"},
      {"unverified synthesis", plan, default_tuning(),
       [](auto& r) {
         // The same inputs are refused in the case before this one. What makes them acceptable is
         // the flag cleared on the next line, which drops the demand for verification evidence.
         node(r, "synthesize").inputs = {"candidate"};
         op<StrategyOperation::Synthesize>(r, "synthesize").require_verified = false;
       },
       ""},
      {"plural evidence", plan, default_tuning(),
       [](auto& r) { node(r, "synthesize").inputs = {"candidate", "verifications"}; }, ""},
      {"scope names unknown", search, best_of_n(4),
       [](auto& r) { op<Fanout>(r, "fanout").branch_scope.push_back("nowhere"); },
       "fanout scope references an unknown operation"},
      {"unknown entry", plan, default_tuning(), [](auto& r) { r.entry_nodes.push_back("nowhere"); },
       "entry or terminal references an unknown operation"},
      {"unknown terminal", plan, default_tuning(), [](auto& r) { r.terminal_nodes = {"final"}; },
       "entry or terminal references an unknown operation"},
      {"edge to nowhere", plan, default_tuning(), [](auto& r) { r.edges[0].to = "nowhere"; },
       "edge is open or unbounded"},
      {"unbounded edge", plan, default_tuning(), [](auto& r) { r.edges[1].max_traversals = 0; },
       "edge is open or unbounded"},
      {"fail from patch", "react-tool", default_tuning(), [](auto& r) { r.edges[6].condition = C::Fail; },
       "fail/unavailable edges must originate at tool, verify, or quorum"},
      {"unavailable from reason", plan, default_tuning(), [](auto& r) { r.edges[0].condition = C::Unavailable; },
       "fail/unavailable edges must originate at tool, verify, or quorum"},
      {"pass from reason", plan, default_tuning(), [](auto& r) { r.edges[0].condition = C::Pass; },
       "pass edges must originate at verify or quorum"},
      {"unreachable node", plan, default_tuning(),
       [](auto& r) { r.nodes.push_back({"island", {StrategyOperation::Select{}}, {"candidate"}, {"winner"}}); },
       "recipe contains unreachable operation or terminal"},
      {"unreachable terminal", plan, default_tuning(), [](auto& r) { r.edges.pop_back(); },
       "recipe contains unreachable operation or terminal"},
      {"scope holds the fanout", search, best_of_n(4),
       [](auto& r) { op<Fanout>(r, "fanout").branch_scope.push_back("fanout"); },
       "fanout scope must contain unique non-fanout nodes"},
      {"scope repeats", search, best_of_n(4), [](auto& r) { op<Fanout>(r, "fanout").branch_scope.push_back("expand"); },
       "fanout scope must contain unique non-fanout nodes"},
      {"scope upstream", search, best_of_n(4),
       [](auto& r) {
         // Puts a node ahead of the fanout and then lists it in the scope. The new edge and the
         // moved entry keep the whole graph reachable, so the scope's direction is what gets
         // reported: "pre" leads to the fanout and is not downstream of it.
         r.nodes.push_back({"pre", {StrategyOperation::Reason{contracts::ReasonRole::Solve}}, {"problem"}, {"x"}});
         r.edges.push_back({"pre", "fanout", C::Success, 1});
         r.entry_nodes = {"pre"};
         op<Fanout>(r, "fanout").branch_scope.push_back("pre");
       },
       "fanout scope contains a non-downstream node"},
      {"scope entered from outside", search, best_of_n(4),
       [](auto& r) { r.edges.push_back({"select", "verify", C::Success, 1}); },
       "fanout scope receives an external edge"},
      {"select leaves on success", search, best_of_n(4), [](auto&) {}, ""},
      {"too many reasons", plan, default_tuning(), [](auto& r) { r.limits.max_reason_operations = 1; },
       "operation count exceeds declared recipe limits"},
      {"verify and quorum counted together", "solver-swarm", swarm3,
       [](auto& r) { r.limits.max_verify_operations = 1; }, "operation count exceeds declared recipe limits"},
      {"too many tools", "react-tool", default_tuning(), [](auto& r) { r.limits.max_tool_operations = 0; },
       "operation count exceeds declared recipe limits"},
  };
  // The cases are shared and const, so each round mutates a freshly built recipe and leaves the
  // table as it was.
  for (const Mutation& c : cases) {
    StrategyRecipe r = built(c.module_id, c.tuning);
    c.mutate(r);
    auto got = validate_strategy_recipe(r);
    if (c.reason.empty()) {
      // The streamed operands are evaluated when the expectation fails, so error() is not touched
      // on a valid result.
      EXPECT_TRUE(got) << c.name << ": " << got.error().display();
    } else {
      // Has to be an ASSERT: an accepted recipe holds no error for the next line to read. It also
      // ends the test at the first case wrongly accepted.
      ASSERT_FALSE(got) << c.name;
      // Compares the whole error, so the module id taken from the recipe must match as well as the
      // reason.
      EXPECT_EQ(got.error(), StrategyConfigError::invalid_recipe(c.module_id, c.reason)) << c.name;
    }
  }
}

// Here a case may change the recipe, the descriptor or both. The expected text is the full display
// string, including the module prefix. The first case shows that the recipe's own rules run before
// any comparison with the descriptor.
TEST(RecipeValidationTest, DescriptorConformance) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  // Returns a copy of the registered descriptor, so a case can add artifact kinds to it without
  // changing the registry for the cases that follow.
  const auto descriptor = [&](std::string_view id) { return *registry.descriptor(id, builtin_version(id)); };
  struct Case {
    std::string name;
    std::string module_id;
    StrategyTuning tuning;
    std::function<void(StrategyRecipe&, StrategyDescriptor&)> mutate;
    std::string display;  // empty: conforms
  };
  const std::vector<Case> cases{
      {"invalid recipe first", "plan-execute", default_tuning(),
       [](auto& r, auto&) { r.contract_version.clear(); },
       "invalid strategy recipe for plan-execute: missing contract version or profile_ref"},
      {"identity", "plan-execute", default_tuning(), [](auto& r, auto&) { r.strategy.version = "1.0.1"; },
       "invalid strategy recipe for plan-execute: recipe identity does not match descriptor"},
      {"consumed kind unread", "direct", default_tuning(),
       [](auto&, auto& d) { d.consumes.push_back(ArtifactKind::Critique); },
       "invalid strategy recipe for direct: descriptor input Critique is absent from recipe"},
      {"produced kind unwritten", "plan-execute", default_tuning(),
       [](auto&, auto& d) { d.produces.push_back(ArtifactKind::Observation); },
       "invalid strategy recipe for plan-execute: descriptor output Observation is absent from recipe"},
      {"plural names count", "direct", default_tuning(),
       [](auto& r, auto& d) {
         // Both sides gain the artifact: the recipe writes the plural "feedbacks" and the
         // descriptor promises the kind Feedback. The case passes because the plural name counts
         // as that kind.
         node(r, "synthesize").outputs.push_back("feedbacks");
         d.produces.push_back(ArtifactKind::Feedback);
       },
       ""},
      {"unresolved dataflow", "plan-execute", default_tuning(),
       [](auto& r, auto&) { node(r, "execute").inputs.push_back("critique"); },
       "invalid strategy recipe for plan-execute: recipe has an unresolved artifact dataflow path"},
      {"undominated input", "react-tool", default_tuning(),
       [](auto& r, auto&) { r.edges.push_back({"observe", "revise", C::Success, 1}); },
       "invalid strategy recipe for react-tool: artifact feedback is not dominated by every incoming path to revise"},
      {"loop through a fail edge", "critic-reflexion", critic(2), [](auto&, auto&) {}, ""},
      {"optional feedback unwritten at first", "rstar-search", r_star(4, 2), [](auto&, auto&) {}, ""},
      {"patched candidate exempt from dominance", "react-tool", default_tuning(),
       [](auto& r, auto&) {
         // Isolates the exemption. The added observe-to-revise edge alone leaves feedback
         // undominated, as an earlier case shows, so observe is made to write feedback too. That
         // leaves patched_candidate, written by patch, as the input under test, and it is
         // accepted.
         node(r, "patch").outputs.push_back("patched_candidate");
         node(r, "revise").inputs.push_back("patched_candidate");
         r.edges.push_back({"observe", "revise", C::Success, 1});
         node(r, "observe").outputs.push_back("feedback");
       },
       ""},
  };
  for (const Case& c : cases) {
    StrategyRecipe r = built(c.module_id, c.tuning);
    StrategyDescriptor d = descriptor(c.module_id);
    // Both objects are local copies, and both must be changed before the check because it compares
    // one with the other.
    c.mutate(r, d);
    auto got = check_recipe_against_descriptor(r, d);
    if (c.display.empty()) {
      EXPECT_TRUE(got) << c.name << ": " << got.error().display();
    } else {
      ASSERT_FALSE(got) << c.name;
      EXPECT_EQ(got.error().display(), c.display) << c.name;
    }
  }
}

TEST(RecipeValidationTest, LongChainsAreWalkedWithoutRecursion) {
  // 100000 chained operations: reachability and dominance walk iteratively.
  StrategyRecipe r = built("plan-execute");
  // Deep enough that a walk using one stack frame per node would risk overflowing the stack.
  constexpr int kChain = 100000;
  // Room for the 100000 added Reason nodes plus two more for the plan-execute recipe itself. With
  // the builtin limit the operation count would be refused before the dominance check was reached.
  r.limits.max_reason_operations = kChain + 2;
  // The old node must go before one with the same id is added, as ids have to be unique. Edges and
  // terminals name nodes by id, so those that mention synthesize hold again once it is back.
  r.nodes.pop_back();  // synthesize, re-added at the end
  for (int i = 0; i < kChain; ++i) {
    // The first step hangs off execute and each later one off its predecessor: i = 0 gives execute
    // to step0, i = 1 gives step0 to step1.
    const std::string from = i == 0 ? "execute" : "step" + std::to_string(i - 1);
    const std::string id = "step" + std::to_string(i);
    // The steps read nothing, so they add length to the graph without adding artifact dependencies
    // of their own.
    r.nodes.push_back({id, {StrategyOperation::Reason{contracts::ReasonRole::Execute}}, {}, {"note"}});
    r.edges.push_back({from, id, C::Success, 1});
  }
  r.nodes.push_back({"synthesize", {StrategyOperation::Synthesize{true}}, {"candidate", "verification"}, {"result"}});
  // Closes the chain and gives synthesize a second way in, beside the one through verify.
  r.edges.push_back({"step" + std::to_string(kChain - 1), "synthesize", C::Success, 1});
  // The temporary registry lives until the end of this full expression, so the descriptor stays
  // valid throughout the call.
  auto got = check_recipe_against_descriptor(r, *build_builtin_strategy_registry().descriptor("plan-execute", "1.0.0"));
  // "verification" reaches synthesize only on the pass path; the long chain
  // bypasses verify, so dominance fails after a full walk back.
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().detail, "artifact verification is not dominated by every incoming path to synthesize");
}

}  // namespace
}  // namespace pellrun::orchestrator
