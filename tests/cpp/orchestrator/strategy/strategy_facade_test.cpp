/*
 * Exercises the path from a portfolio configuration to a strategy facade: validation, optional
 * routing, binding of modules to recipes, the runtime plan and the request limits. The unrouted
 * builder takes a signature and a risk, while the routed one takes a TypedRoute and also records a
 * router decision. Tests edit a valid configuration and seal it again, because a stale hash is
 * refused before the later checks run. Refusals come back as values, and tests compare their
 * codes, since the code tells which stage refused.
 */
#include "orchestrator/strategy/strategy_facade.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orchestrator/strategy/builtin_profile.h"
#include "orchestrator/strategy/profile_freeze.h"
#include "portfolio_config_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using namespace testing;
using contracts::CanonicalHostLimits;
using Names = std::vector<std::string>;

// A host that states no limits of its own; zero here stands for unset and not for a ban, as the
// first facade test shows.
CanonicalHostLimits host_all_zero() {
  return CanonicalHostLimits{.max_tokens = 0, .max_tool_calls = 0, .max_nodes = 0, .max_wall_time_ms = 0,
                             .max_cost_micro_usd = 0};
}

// A roomy host. Its 1250000 tokens and 128 nodes are the figures that the over-budget and
// reserved-unit cases below are measured against.
CanonicalHostLimits canonical_host() {
  return CanonicalHostLimits{.max_tokens = 1250000, .max_tool_calls = 8, .max_nodes = 128,
                             .max_wall_time_ms = 1200000, .max_cost_micro_usd = 12500000};
}

// A routed fixed-mode typed route: the general signature, exact verifier,
// no tool.
TypedRoute general_route(RiskBand risk = RiskBand::Low, BudgetClass budget = BudgetClass::Large) {
  TypedRoute route;
  route.tool_route.kind = reasoning::ToolRoute::Kind::NoTool;
  route.risk = risk;
  route.available_budget_class = budget;
  route.verifier_availability = Availability::Exact;
  return route;
}

// Keeps the order of selected_modules, so comparing the result with a Names list checks the order
// of selection as well as its content.
Names module_ids(const StrategyFacade& facade) {
  Names ids;
  for (const auto& m : facade.selected_modules()) ids.push_back(m.module_id);
  return ids;
}

TEST(StrategyFacadeTest, BuiltinProfileWithoutConfiguration) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  // std::nullopt means no configuration, which selects the built-in profile. The empty braces
  // leave that argument at its default value.
  auto facade = build_strategy_facade(registry, std::nullopt, kFacadeRoutingSignature, kFacadeRoutingRisk, {},
                                      host_all_zero());
  // ASSERT leaves the test at once, so the dereferences below never touch a failed result. The
  // streamed error() is evaluated only when the assertion fails, so it is not called on a success.
  ASSERT_TRUE(facade) << facade.error().display();
  EXPECT_EQ(module_ids(*facade), (Names{"direct", "plan-execute", "react-tool"}));
  EXPECT_EQ(facade->config_ref, "strategy-config://competition-conservative-v1");
  EXPECT_EQ(facade->source_profile_hash, strategy_profile_hash(builtin_strategy_config()));
  // Without routing nothing is frozen into a new profile, so the effective hash equals the source
  // hash. The routed test below shows the two differ.
  EXPECT_EQ(facade->profile_hash, facade->source_profile_hash);
  EXPECT_FALSE(facade->router_decision);
  EXPECT_FALSE(facade->context_admission_route);
  EXPECT_FALSE(facade->tool_dispatch);
  // Host members of 0 take the ceiling's defaults.
  const contracts::RequestBudgetLimits& limits = facade->request_limits;
  EXPECT_EQ(limits.max_tokens, 12000u);
  EXPECT_EQ(limits.max_tool_calls, 4u);
  EXPECT_EQ(limits.max_nodes, 64u);
  EXPECT_EQ(limits.max_wall_time_ms, 60000u);
  EXPECT_EQ(limits.max_cost_micro_usd, 1000000u);
  EXPECT_EQ(limits.max_model_calls, 64u);
  EXPECT_EQ(limits.max_verifier_calls, 64u);
  EXPECT_EQ(limits.max_internal_concurrency, 1u);
  EXPECT_TRUE(facade->execution_policy.tools_allowed);
  EXPECT_TRUE(facade->execution_policy.plan_required);
  // The default plan of a fallback binding: each later node a fallback for
  // its predecessor, only the first an entry node.
  ASSERT_EQ(facade->plan.nodes.size(), 3u);
  EXPECT_EQ(facade->plan.entry_nodes, (Names{"portfolio-node-0"}));
  // Checks the chain at its end: node 2 falls back for node 1, its direct predecessor, and not for
  // the entry node 0.
  EXPECT_EQ(facade->plan.nodes[2].fallback_for, "portfolio-node-1");
  EXPECT_EQ(facade->plan.selection, contracts::StrategyPortfolioConfigV1WinnerPolicySelection::FirstVerified);
}

TEST(StrategyFacadeTest, ConfiguredPortfolioWithItsRuntimePlan) {
  const StrategyRegistry registry = build_builtin_strategy_registry();
  const auto config = fallback_config();
  auto facade = build_strategy_facade(registry, config, kFacadeRoutingSignature, kFacadeRoutingRisk, {},
                                      canonical_host());
  ASSERT_TRUE(facade) << facade.error().display();
  EXPECT_EQ(module_ids(*facade), (Names{"direct", "plan-execute"}));
  // The reference joins the configuration's id, version and hash, so an edited and resealed
  // configuration also gets a new reference.
  EXPECT_EQ(facade->config_ref, "strategy-config://cfg@1#" + config.config_hash);
  EXPECT_EQ(facade->source_profile_hash, config.config_hash);
  EXPECT_EQ(facade->profile_hash, config.config_hash);
  EXPECT_EQ(facade->binding.recipes[0].profile_ref, "strategy-profile://cfg/a");
  EXPECT_FALSE(facade->context_admission_route);
  // The plan follows the configuration's composition; nodes find their
  // recipes by the instance id at the end of the profile reference.
  const PortfolioRuntimePlan& plan = facade->plan;
  ASSERT_EQ(plan.nodes.size(), 2u);
  EXPECT_EQ(plan.nodes[0].node_id, "n-a");
  EXPECT_EQ(plan.nodes[0].recipe_index, 0u);
  EXPECT_EQ(plan.nodes[1].node_id, "n-b");
  // module_ref names the instance "b" of the configuration, not the module id plan-execute; two
  // lists that look alike must not be mixed up here.
  EXPECT_EQ(plan.nodes[1].module_ref, "b");
  EXPECT_EQ(plan.nodes[1].recipe_index, 1u);
  EXPECT_EQ(plan.nodes[1].fallback_for, "n-a");
  EXPECT_EQ(plan.entry_nodes, (Names{"n-a"}));
  // In fallback mode one result is enough, so the quorum is 1 although the plan has two nodes.
  EXPECT_EQ(plan.quorum, 1u);
  EXPECT_EQ(plan.mode, CompositionMode::Fallback);
  // The exact limits come from the initial budget.
  EXPECT_EQ(facade->request_limits.max_nodes, 64u);
  EXPECT_EQ(facade->request_limits.max_model_calls, 64u);

  // The same configuration goes through the router now, so that the fields of both facades can be
  // compared.
  auto routed = build_routed_strategy_facade(registry, config, general_route(), {}, canonical_host());
  ASSERT_TRUE(routed) << routed.error().display();
  ASSERT_TRUE(routed->router_decision);
  EXPECT_EQ(routed->router_decision->source_config_ref, facade->config_ref);
  EXPECT_EQ(routed->source_profile_hash, config.config_hash);
  // Fixed routing keeps the frozen profile, whose own hash is effective.
  auto frozen = freeze_strategy_profile(config, {}, registry);
  ASSERT_TRUE(frozen);
  EXPECT_EQ(routed->profile_hash, strategy_profile_hash(*frozen));
  EXPECT_NE(routed->profile_hash, routed->source_profile_hash);
  // Fixed routing may change the profile hash but must leave the plan as the unrouted builder made
  // it.
  EXPECT_EQ(routed->plan, facade->plan);
}

TEST(StrategyFacadeTest, ContextAdmissionSettingsOfAnEnabledPolicy) {
  auto config = fallback_config();
  // The optional policy has to be created before its members can be set through the arrow.
  config.context_admission_policy = contracts::StrategyPortfolioConfigV1ContextAdmissionPolicy{};
  config.context_admission_policy->mode = contracts::StrategyPortfolioConfigV1ContextAdmissionPolicyMode::ModelRouteTree;
  config.context_admission_policy->max_route_decisions = 3;
  config.context_admission_policy->low_confidence_fallback_mode = ContextFallbackMode::ProofContextPath;
  // Sealing must come after the last edit; with the old hash the build would stop at
  // config_hash_mismatch and never reach the settings under test.
  config = sealed(std::move(config));
  auto facade = build_routed_strategy_facade(build_builtin_strategy_registry(), config, general_route(), {},
                                             canonical_host());
  ASSERT_TRUE(facade) << facade.error().display();
  ASSERT_TRUE(facade->context_admission_route);
  EXPECT_EQ(facade->context_admission_route->max_route_decisions, 3);
  EXPECT_EQ(facade->context_admission_route->low_confidence_fallback_mode, ContextFallbackMode::ProofContextPath);
}

// The route's budget class follows the exact max_nodes (64 nodes: 8 units,
// large) while the binding's units follow the host and the initial budget
// (8 nodes: 1 unit); two parallel modules need 2 units and the facade
// refuses.
TEST(StrategyFacadeTest, RouteBudgetClassAndBindingUnitsDisagree) {
  auto config = fallback_config();
  config.modules = {module_item("a", "direct"), module_item("t", "theorem-direct")};
  config.composition.mode = CompositionMode::Parallel;
  // Both nodes are entry nodes, so neither waits for the other and both modules need budget at the
  // same time.
  config.composition.entry_nodes = {"n-a", "n-t"};
  config.composition.nodes = {node_item("n-a", "a"), node_item("n-t", "t")};
  config.budget.initial.max_nodes = 8;
  // Explicit request limits replace the figures derived from the initial budget. They keep
  // max_nodes at 64 while the initial budget says 8, which is the split this test needs.
  config.budget.request_limits = contracts::RequestBudgetLimitsV1{
      .max_model_calls = 64, .max_tokens = 12000, .max_tool_calls = 4, .max_verifier_calls = 64,
      .max_nodes = 64, .max_internal_concurrency = 2, .max_wall_time_ms = 60000, .max_cost_micro_usd = 1000000};
  config = sealed(std::move(config));
  const CanonicalHostLimits host = canonical_host();

  // Confirms the first half of the premise: the exact limit is 64 and is not lowered to the
  // initial 8.
  auto limits = contracts::validate_request_budget_limits(&config.budget, host);
  ASSERT_TRUE(limits);
  ASSERT_EQ(limits->max_nodes, 64u);
  TypedRoute route = general_route();
  route.available_budget_class = budget_class_for_units(8);  // what the routing stage derives from 64 nodes
  EXPECT_EQ(route.available_budget_class, BudgetClass::Large);
  // The binding counts min(128, 8) = 8 nodes, which is 1 unit, although the route just above was
  // classed Large.
  EXPECT_EQ(facade_reserved_budget_units(config, host), 1);

  auto facade = build_routed_strategy_facade(build_builtin_strategy_registry(), config, route, {}, host);
  ASSERT_FALSE(facade);
  EXPECT_EQ(facade.error().kind(), core::PortErrorKind::InvalidInput);
  EXPECT_EQ(facade.error().code(), "strategy_facade_rejected");
  // The shortage shows up at binding: one unit for each of the two parallel modules against the
  // single reserved one.
  EXPECT_EQ(facade.error().message(), "portfolio requires 2 budget units but only 1 remain");

  // With an initial budget of 16 nodes the same portfolio binds.
  config.budget.initial.max_nodes = 16;
  config = sealed(std::move(config));
  auto wider = build_routed_strategy_facade(build_builtin_strategy_registry(), config, route, {}, host);
  ASSERT_TRUE(wider) << wider.error().display();
  EXPECT_EQ(wider->binding.reserved_budget_units, 2);
  EXPECT_EQ(wider->execution_policy.candidate_branches, 2u);
}

// The expected units follow from the smaller positive node figure, divided by 8, rounded up and
// held between 1 and 9. Host 128 with initial 20 gives 20 / 8, so 3; host 16 with initial 9 gives
// 2; 128 nodes would give 16 and stop at 9.
TEST(StrategyFacadeTest, ReservedBudgetUnitsFromTheNodeFigure) {
  struct Case {
    std::uint64_t host_nodes;
    std::optional<std::int64_t> initial_nodes;  // nullopt: no configuration
    // Needed beside initial_nodes, since a missing configuration and a configuration without a
    // node figure both leave that field empty.
    bool configured;
    std::uint8_t units;
  };
  // Zero and negative figures set no limit. Host 0 with initial 65 uses 65 and gives 9, host 128
  // with initial -5 uses 128 and gives 9, and when neither figure is positive the result is the
  // minimum of 1.
  const Case cases[] = {
      {128, 20, true, 3},          {128, std::nullopt, false, 9}, {0, 0, true, 1},   {0, std::nullopt, false, 1},
      {128, 200, true, 9},         {16, 9, true, 2},              {0, -1, true, 1},  {8, 8, true, 1},
      {0, 65, true, 9},            {0, std::nullopt, true, 1},    {128, -5, true, 9},
  };
  for (const Case& c : cases) {
    CanonicalHostLimits host = canonical_host();
    host.max_nodes = c.host_nodes;
    // Starts empty and stays so for rows that are not configured.
    StrategyConfig config;
    if (c.configured) {
      config = fallback_config();
      config->budget.initial.max_nodes = c.initial_nodes;
    }
    // The -99 only marks an absent initial figure in the failure text; no row uses it as input.
    EXPECT_EQ(facade_reserved_budget_units(config, host), c.units)
        << "host " << c.host_nodes << " initial " << c.initial_nodes.value_or(-99);
  }
}

TEST(StrategyFacadeTest, ValidationRunsTheChecksInOrderWithoutTheRegistry) {
  const CanonicalHostLimits host = canonical_host();
  // An absent configuration is valid, in line with the facade falling back to the built-in
  // profile.
  EXPECT_TRUE(validate_portfolio_config(std::nullopt, host));
  EXPECT_TRUE(validate_portfolio_config(fallback_config(), host));

  // An unknown module passes validation (nothing is frozen) but not the facade.
  auto unknown = fallback_config();
  // The composition refers to instances, not module ids, so it stays consistent and the module
  // lookup is the first step that can fail.
  unknown.modules[1].module_id = "no-such-module";
  unknown = sealed(std::move(unknown));
  EXPECT_TRUE(validate_portfolio_config(unknown, host));
  auto refused = build_strategy_facade(build_builtin_strategy_registry(), unknown, kFacadeRoutingSignature,
                                       kFacadeRoutingRisk, {}, host);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "strategy_module_unknown");
  EXPECT_EQ(refused.error().message(), "no-such-module@1.0.0");

  struct Case {
    std::string name;
    std::function<void(contracts::StrategyPortfolioConfigV1&)> change;
    std::string code;
  };
  // The first three rows carry two faults each, and the expected code names the one that must be
  // found first. Rows meant to fail after the hash check reseal the configuration, while the
  // others set a wrong hash on purpose.
  const std::vector<Case> cases = {
      {"request limits before the hash",
       [](auto& c) {
         c.budget.request_limits = contracts::RequestBudgetLimitsV1{};  // every member 0
         c.config_hash = "wrong";
       },
       "request_budget_limit_invalid"},
      {"state policy before the hash",
       [](auto& c) {
         c.state_policy = contracts::StrategyPortfolioConfigV1StatePolicy{};
         c.state_policy->max_prompt_tokens = -1;
         c.config_hash = "wrong";
       },
       "state_policy_prompt_budget_invalid"},
      {"hash before the budget",
       [](auto& c) {
         c.budget.initial.max_tokens = 2000000;  // above the host's 1250000
         c.config_hash = "wrong";
       },
       "config_hash_mismatch"},
      {"budget above the host",
       [](auto& c) {
         c.budget.initial.max_tokens = 2000000;
         c = sealed(c);
       },
       "portfolio_budget_exceeds_run"},
      {"composition",
       [](auto& c) {
         // No node is called "zz"; the nodes of this configuration are n-a and n-b.
         c.composition.nodes[1].depends_on = {"zz"};
         c = sealed(c);
       },
       "unknown_dependency"},
      {"route depth last",
       [](auto& c) {
         c.context_admission_policy = contracts::StrategyPortfolioConfigV1ContextAdmissionPolicy{};
         c.context_admission_policy->mode =
             contracts::StrategyPortfolioConfigV1ContextAdmissionPolicyMode::ModelRouteTree;
         // Seven decisions are too many, while the value 3 used in the context admission test
         // above is accepted.
         c.context_admission_policy->max_route_decisions = 7;
         c = sealed(c);
       },
       "context_admission_route_depth_invalid"},
  };
  for (const Case& c : cases) {
    // Each row edits a fresh copy, so a fault cannot leak into the next row.
    auto config = fallback_config();
    c.change(config);
    auto checked = validate_portfolio_config(config, host);
    ASSERT_FALSE(checked) << c.name;
    EXPECT_EQ(checked.error().code(), c.code) << c.name;
    // The facade must refuse with the very same code, which shows that these checks also run, and
    // come first, when building.
    auto built = build_strategy_facade(build_builtin_strategy_registry(), config, kFacadeRoutingSignature,
                                       kFacadeRoutingRisk, {}, host);
    ASSERT_FALSE(built) << c.name;
    EXPECT_EQ(built.error().code(), c.code) << c.name;
  }
}

TEST(StrategyFacadeTest, AdaptiveRoutingBuildsTheDefaultPlanOnlyWhenRouted) {
  auto config = fallback_config();
  config.routing_policy = contracts::StrategyPortfolioConfigV1RoutingPolicy{
      contracts::StrategyPortfolioConfigV1RoutingPolicyMode::Adaptive};
  config = sealed(std::move(config));
  const StrategyRegistry registry = build_builtin_strategy_registry();

  auto routed = build_routed_strategy_facade(registry, config, general_route(), {}, canonical_host());
  ASSERT_TRUE(routed) << routed.error().display();
  ASSERT_TRUE(routed->router_decision);
  EXPECT_EQ(routed->router_decision->mode, contracts::PortfolioRoutingMode::Adaptive);
  // The router may choose other modules than the configuration lists, so the plan uses generated
  // node ids instead of n-a and n-b.
  EXPECT_EQ(routed->plan.nodes.front().node_id, "portfolio-node-0");

  auto unrouted = build_strategy_facade(registry, config, kFacadeRoutingSignature, kFacadeRoutingRisk, {},
                                        canonical_host());
  ASSERT_TRUE(unrouted) << unrouted.error().display();
  // Without a router decision the Adaptive setting has no effect on the plan, and the configured
  // composition is kept.
  EXPECT_EQ(unrouted->plan.nodes.front().node_id, "n-a");
}

TEST(StrategyFacadeTest, RouterAndBindingRefusalsAreWrapped) {
  // Two instances of one module: the router and the binding both refuse
  // the duplicate selection, each under its own code.
  auto config = fallback_config();
  // Only the module behind instance "b" changes. The instance id stays, so the composition still
  // resolves and validation passes; the clash appears later, when selections are compared by
  // module.
  config.modules[1] = module_item("b", "direct");
  config = sealed(std::move(config));
  const StrategyRegistry registry = build_builtin_strategy_registry();

  auto routed = build_routed_strategy_facade(registry, config, general_route(), {}, canonical_host());
  ASSERT_FALSE(routed);
  EXPECT_EQ(routed.error().code(), "typed_portfolio_route_rejected");
  EXPECT_EQ(routed.error().message(), "frozen strategy configuration contains duplicate selections");

  auto unrouted = build_strategy_facade(registry, config, kFacadeRoutingSignature, kFacadeRoutingRisk, {},
                                        canonical_host());
  ASSERT_FALSE(unrouted);
  // Same message as above but another code: a caller can tell from the code whether the router or
  // the binding refused.
  EXPECT_EQ(unrouted.error().code(), "strategy_facade_rejected");
  EXPECT_EQ(unrouted.error().message(), "frozen strategy configuration contains duplicate selections");
}

TEST(StrategyFacadeTest, RunBudgetRefusal) {
  // One model call cannot carry any recipe's worst case.
  auto config = fallback_config();
  // The remaining limits match those of the successful tests, so max_model_calls = 1 is the sole
  // cause of the refusal.
  config.budget.request_limits = contracts::RequestBudgetLimitsV1{
      .max_model_calls = 1, .max_tokens = 12000, .max_tool_calls = 4, .max_verifier_calls = 64,
      .max_nodes = 64, .max_internal_concurrency = 1, .max_wall_time_ms = 60000, .max_cost_micro_usd = 1000000};
  config = sealed(std::move(config));
  auto facade = build_routed_strategy_facade(build_builtin_strategy_registry(), config, general_route(), {},
                                             canonical_host());
  ASSERT_FALSE(facade);
  EXPECT_EQ(facade.error().code(), "strategy_recipe_exceeds_run_budget");
  // The input itself is well formed, hence Rejected here and not the InvalidInput of a portfolio
  // that cannot be bound.
  EXPECT_EQ(facade.error().kind(), core::PortErrorKind::Rejected);
}

TEST(StrategyFacadeTest, BuiltinFacadeReportsItsFailureAsAnInternalError) {
  // This overload takes just the host and supplies the registry itself; the one used further down
  // accepts a registry, which lets the test make it fail.
  auto facade = build_builtin_strategy_facade(canonical_host());
  ASSERT_TRUE(facade) << facade.error().display();
  EXPECT_EQ(module_ids(*facade), (Names{"direct", "plan-execute", "react-tool"}));

  // A registry without the built-in tool module cannot bind the built-in
  // profile: the caller gets an Internal error value, the process goes on.
  const StrategyRegistry full = build_builtin_strategy_registry();
  std::vector<StrategyRegistryEntry> entries;
  for (const StrategyRegistryEntry& e : full.entries()) {
    if (e.descriptor.module_id != "react-tool") entries.push_back(e);
  }
  // Building from the reduced list succeeds, so the failure below comes from binding the profile
  // and not from an invalid registry.
  auto partial = StrategyRegistry::build(entries);
  ASSERT_TRUE(partial);
  auto refused = build_builtin_strategy_facade(*partial, canonical_host());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), core::PortErrorKind::Internal);
  EXPECT_EQ(refused.error().code(), "builtin_strategy_profile_invalid");
  // The message wraps the inner error as kind/code: text, so the original cause stays readable
  // behind the Internal code.
  EXPECT_EQ(refused.error().message(),
            "built-in conservative strategy profile must remain valid: InvalidInput/strategy_facade_rejected: "
            "unknown strategy module react-tool@1.0.0");
}

}  // namespace
}  // namespace pellrun::orchestrator
