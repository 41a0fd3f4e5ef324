/*
 * Pins the JSON that routing decisions, strategy operations, portfolio bindings and execution
 * policies are written as. Records are filled in memory, turned into a json::Value by to_value and
 * printed compactly, which gives sorted keys; to_text writes straight from the record and keeps
 * declaration order. Absent fallbacks and reasons appear as null rather than being left out, and
 * unsigned integers keep their full width. Nothing is read back here, so the expected strings are
 * the whole contract.
 */
#include <gtest/gtest.h>

#include <string>

#include "contracts/routing_decisions.h"
#include "contracts/strategy_binding.h"
#include "document_samples.h"
#include "json/writer.h"

namespace pellrun::contracts {
namespace {

using testing::sample_route;

// Object keys come out in sorted order, so the expected strings built with this helper are
// alphabetical whatever the order of the struct members.
std::string compact(const json::Value& v) { return json::to_compact_string(v); }

TEST(RouterDecisionTest, AbsentSafetyFallbackReasonIsWrittenAsNull) {
  RouterDecision d;
  d.router_id = "domain-router";
  d.low_confidence_fallback = true;
  const json::Value v = json::to_value(d);
  ASSERT_TRUE(v.is_object());
  // The size is checked on an otherwise default record, so it shows that unset members are still
  // written. Adding a member to the decision changes this number.
  EXPECT_EQ(v.as_object().size(), 17u);
  // ASSERT, because the next line dereferences the pointer; find returns null for a key that is
  // not there.
  ASSERT_NE(v.find("safety_fallback_reason"), nullptr);
  EXPECT_TRUE(v.find("safety_fallback_reason")->is_null());
  d.safety_fallback_reason = "no verifier";
  EXPECT_EQ(*json::to_value(d).find("safety_fallback_reason"), json::Value("no verifier"));
}

// Arrays keep their order and duplicates, unlike object keys: "multi_step_plan" stands both first
// and last in reason_codes. The value 255 is the largest an 8-bit unsigned count can hold and must
// come out as a number, not as a character.
TEST(PortfolioRouteDecisionTest, WritesEnumerationTextsNullFallbackAndFullU8) {
  EXPECT_EQ(compact(json::to_value(sample_route())),
            R"({"available_budget_class":"large","difficulty":"competition_hard","fallback":null,)"
            R"("low_confidence_fallback":false,"mode":"adaptive","modules":[{"profile_ref":"p",)"
            R"("reason_codes":["exact_tool_react"],"required_budget_class":"medium",)"
            R"("required_capabilities":[{"capability":"sympy","minimum_availability":"unavailable"}],)"
            R"("strategy":{"module_id":"best_of_n","version":"1.0.0"}}],)"
            R"("reason_codes":["multi_step_plan","fixed_config_preserved","multi_step_plan"],)"
            R"("required_budget_units":255,"risk":"high","router_id":"portfolio-router","router_version":"1",)"
            R"("safety_fallback":false,"semantics":{"kind":"quorum","required":2},"signature":"SolvePde",)"
            R"("source_config_ref":"cfg@1","subdomain":"ode","verifier_availability":"partial"})");
}

// Ties numeric enumerator values to their texts. Inserting or reordering an enumerator shifts the
// later ones, so a spelling list that is not changed in step is caught here; index 18 for
// "general" and 17 for "stable_fallback_preserved" guard the far ends.
TEST(RoutingEnumerationsTest, SpellingsByIndex) {
  EXPECT_EQ(json::spelling(static_cast<MathSubdomain>(9)), "ode");
  EXPECT_EQ(json::spelling(static_cast<MathSubdomain>(18)), "general");
  EXPECT_EQ(json::spelling(static_cast<MathSignature>(0)), "SolvePde");
  EXPECT_EQ(json::spelling(static_cast<MathSignature>(6)), "GeneralMathQuestion");
  EXPECT_EQ(json::spelling(static_cast<RouterReasonCode>(0)), "fixed_config_preserved");
  EXPECT_EQ(json::spelling(static_cast<RouterReasonCode>(17)), "stable_fallback_preserved");
  EXPECT_EQ(json::spelling(static_cast<ReasonRole>(5)), "search_expand");
  EXPECT_EQ(json::spelling(static_cast<RecipeEdgeCondition>(3)), "unavailable");
  EXPECT_EQ(json::to_value(VerificationStage::Observation), json::Value("observation"));
}

TEST(StrategyOperationTest, EachVariantIsOneTaggedObject) {
  using Op = StrategyOperation;
  // Each operation is expected twice, since the two writers differ in key order.
  // Tool{DeclaredIntent, true} gives kind, required, selection through a value but kind,
  // selection, required as typed text. Select carries no data of its own, yet a policy text is
  // written for it, and the empty scope of Fanout becomes [] rather than vanishing.
  const struct {
    Op op;
    const char* value_text;
    const char* typed_text;
  } cases[] = {
      {{Op::Reason{ReasonRole::Revise}}, R"({"kind":"reason","role":"revise"})", R"({"kind":"reason","role":"revise"})"},
      {{Op::Tool{ToolSelection::DeclaredIntent, true}}, R"({"kind":"tool","required":true,"selection":"declared_intent"})",
       R"({"kind":"tool","selection":"declared_intent","required":true})"},
      {{Op::Verify{VerificationStage::Terminal}}, R"({"kind":"verify","stage":"terminal"})",
       R"({"kind":"verify","stage":"terminal"})"},
      {{Op::Patch{3}}, R"({"kind":"patch","max_attempts":3})", R"({"kind":"patch","max_attempts":3})"},
      {{Op::Select{}}, R"({"kind":"select","policy":"verified_score_cost_stable_id"})",
       R"({"kind":"select","policy":"verified_score_cost_stable_id"})"},
      {{Op::Synthesize{false}}, R"({"kind":"synthesize","require_verified":false})",
       R"({"kind":"synthesize","require_verified":false})"},
      {{Op::Fanout{3, {}}}, R"({"branch_scope":[],"branches":3,"kind":"fanout"})",
       R"({"kind":"fanout","branches":3,"branch_scope":[]})"},
      {{Op::Quorum{2, 1}}, R"({"kind":"quorum","required_agreement":1,"required_outcomes":2})",
       R"({"kind":"quorum","required_outcomes":2,"required_agreement":1})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compact(json::to_value(c.op)), c.value_text);
    EXPECT_EQ(json::to_text(c.op), c.typed_text);
  }
}

TEST(StrategyPortfolioBindingTest, WritesRecipesEdgesAndNullFallback) {
  StrategyRecipe recipe;
  recipe.contract_version = std::string(kStrategyRecipeVersion);
  recipe.strategy = {"critic", "2"};
  recipe.profile_ref = "p";
  // The third and fourth initialisers are inputs and outputs, so this node takes nothing in and
  // yields "candidate". Writing does not check the graph: "n2" is named below as an edge target
  // and as terminal node although no such node is added.
  recipe.nodes.push_back({"n1", {StrategyOperation::Reason{ReasonRole::Solve}}, {}, {"candidate"}});
  recipe.edges.push_back({"n1", "n2", RecipeEdgeCondition::Fail, 4});
  recipe.entry_nodes = {"n1"};
  recipe.terminal_nodes = {"n2"};
  // Six different numbers make a mix-up of members visible. Sorted output scatters them:
  // max_node_visits, the last member, is 6 and comes first, while max_reason_operations is 1.
  recipe.limits = {1, 2, 3, 4, 5, 6};
  StrategyPortfolioBinding b{.contract_version = std::string(kStrategyPortfolioBindingVersion),
                             .config_ref = "cfg",
                             .semantics = {PortfolioSemantics::Single{}},
                             .reserved_budget_units = 7,
                             .recipes = {recipe},
                             .fallback = {}};
  EXPECT_EQ(compact(json::to_value(b)),
            R"({"config_ref":"cfg","contract_version":"strategy-portfolio-binding-v1","fallback":null,"recipes":[)"
            R"({"contract_version":"strategy-recipe-v1","edges":[{"condition":"fail","from":"n1","max_traversals":4,"to":"n2"}],)"
            R"("entry_nodes":["n1"],"limits":{"max_node_visits":6,"max_parallel_branches":5,"max_patch_operations":4,)"
            R"("max_reason_operations":1,"max_tool_operations":2,"max_verify_operations":3},)"
            R"("nodes":[{"inputs":[],"node_id":"n1","operation":{"kind":"reason","role":"solve"},"outputs":["candidate"]}],)"
            R"("profile_ref":"p","strategy":{"module_id":"critic","version":"2"},"terminal_nodes":["n2"]}],)"
            R"("reserved_budget_units":7,"semantics":{"kind":"single"}})");
  // Once set, the fallback turns from null into an object with the same two keys as a recipe's
  // strategy.
  b.fallback = RegisteredStrategyRef{"direct", "1"};
  EXPECT_EQ(compact(*json::to_value(b).find("fallback")), R"({"module_id":"direct","version":"1"})");
}

TEST(StrategyExecutionPolicyTest, HasTwelveMembersAndEmptyPathArray) {
  StrategyExecutionPolicy p;
  p.max_node_visits = 4294967295u;
  const json::Value v = json::to_value(p);
  ASSERT_TRUE(v.is_object());
  EXPECT_EQ(v.as_object().size(), 12u);
  // A recipe's limits carry max_parallel_branches, but the execution policy must not write that
  // key, neither with a value nor as null.
  EXPECT_EQ(v.find("max_parallel_branches"), nullptr);
  EXPECT_EQ(compact(*v.find("operation_path")), "[]");
  EXPECT_EQ(*v.find("max_node_visits"), json::Value(std::uint64_t{4294967295u}));
}

TEST(BlueprintBindingTest, WritesNineMembersWithFullRevision) {
  BlueprintBinding b;
  b.blueprint_id = "bp";
  // The largest 64-bit unsigned value. Passing it through a double would round it to
  // 18446744073709551616, so the exact digits show that it stays an integer. The unset texts are
  // written as empty strings, not dropped.
  b.revision = 18446744073709551615u;
  EXPECT_EQ(compact(json::to_value(b)),
            R"({"blueprint_id":"bp","blueprint_identity":"","capability_snapshot_sha256":"","problem_ref":"",)"
            R"("profile_ref":"","request_id":"","revision":18446744073709551615,"route_ref":"","trace_id":""})");
}

}  // namespace
}  // namespace pellrun::contracts
