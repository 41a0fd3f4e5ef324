/*
 * Checks what the route publication stage makes known about a routed run: the references it
 * returns, the signature it writes into the admitted request and the public events, with their
 * order, texts and evidence. Two tests run the pipeline to Running on a fixture blueprint and read
 * the compiled run. The other two call the stage directly inside run_solve with a hand-made
 * RoutedRun, to reach cases with no modules or no strategy.
 */
#include "orchestrator/solve/route_publication_stage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/sha256.h"
#include "cpp/reasoning/blueprint_fixture.h"
#include "orchestrator/strategy/builtin_profile.h"
#include "orchestrator/strategy/profile_freeze.h"
#include "stage_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using reasoning::testing::parse_or_die;
using reasoning::testing::valid_blueprint;
using testing::CompilingRuntime;
using testing::event_of;
using testing::kinds_from;
using testing::request_for;
using testing::run_to_running;
using testing::stages_planning;
using Names = std::vector<std::string>;

// Follows the built-in profile through the pipeline, and pins the references first and the events
// after them.
TEST(RoutePublicationStageTest, PublishesTheBuiltinStrategy) {
  CompilingRuntime f;
  auto outcome = run_to_running(*f.runtime, request_for("1"), stages_planning(valid_blueprint()));
  ASSERT_TRUE(outcome.result) << outcome.result.error().display();
  // Computed from the profile instead of written out, so an edit to the built-in configuration
  // doesn't break the test by itself.
  const std::string hash = strategy_profile_hash(builtin_strategy_config());
  const RouteReferences& references = outcome.compiled->references;
  // The run has no capabilities, so the snapshot hash is that of an empty JSON array.
  EXPECT_EQ(references.capability_snapshot_sha256, core::sha256_hex("[]"));
  // Reads as router and version, then signature, then subdomain; the same signature must end up in
  // the admitted request below.
  EXPECT_EQ(references.route_ref, "route:competition_math_router@3:GeneralMathQuestion:Algebra");
  EXPECT_EQ(references.profile_ref, "strategy-config:strategy-config://competition-conservative-v1#" + hash);
  EXPECT_EQ(references.router_ref, "router://competition_math_router@3/1");
  EXPECT_EQ(outcome.compiled->admitted_request.math_signature, "GeneralMathQuestion");

  // The list starts at the first router_choice. Route publication accounts for the first six
  // entries, with one strategy_module_selected for each of the three modules; the later ones come
  // from the steps up to Running.
  EXPECT_EQ(kinds_from(*f.sink, "router_choice"),
            (Names{"router_choice", "portfolio_router_choice", "strategy_selected", "strategy_module_selected",
                   "strategy_module_selected", "strategy_module_selected", "run_state_changed", "blueprint_created",
                   "blueprint_bound", "run_state_changed", "graph_compiled", "run_state_changed"}));
  const PublicTraceEvent router = event_of(*f.sink, "router_choice");
  EXPECT_EQ(router.summary,
            "Validated blueprint selected GeneralMathQuestion (unavailable_fallback:direct-algebra) for subdomain "
            "Algebra using strategy symbolic_algebra.");
  EXPECT_EQ(router.evidence_refs, (Names{"router://competition_math_router@3/1"}));
  EXPECT_EQ(router.node_id, "router");

  const PublicTraceEvent portfolio = event_of(*f.sink, "portfolio_router_choice");
  EXPECT_EQ(portfolio.summary, "Typed portfolio router typed_portfolio_router@1 selected 3 exact module(s) in Fixed mode.");
  EXPECT_EQ(portfolio.evidence_refs, (Names{"portfolio-router://typed_portfolio_router@1/1"}));
  EXPECT_EQ(portfolio.node_id, "strategy-router");

  const PublicTraceEvent selected = event_of(*f.sink, "strategy_selected");
  // Checks the two ends of the summary and leaves the middle of the recipe path open. The hash
  // occurs twice because the configured and the effective profile are the same here.
  EXPECT_TRUE(selected.summary.starts_with(
      "Selected execution strategy profile strategy-config://competition-conservative-v1 with config hash " + hash +
      " and effective hash " + hash +
      "; generic recipe path: direct@1.0.0/solve:reason -> direct@1.0.0/verify:verify -> "))
      << selected.summary;
  EXPECT_TRUE(selected.summary.ends_with(" -> react-tool@1.0.0/synthesize:synthesize.")) << selected.summary;
  EXPECT_EQ(selected.evidence_refs, (Names{"strategy-config://1#" + hash}));
  EXPECT_EQ(selected.node_id, "strategy");

  const PublicTraceEvent module = event_of(*f.sink, "strategy_module_selected");
  EXPECT_EQ(module.summary, "Strategy module direct@1.0.0 uses profile strategy-profile://direct-conservative-v1 from "
                            "effective config hash " + hash + ".");
  EXPECT_EQ(module.evidence_refs, (Names{"strategy-module://direct@1.0.0#" + hash}));
  EXPECT_EQ(module.node_id, "strategy:direct@1.0.0");
}

TEST(RoutePublicationStageTest, TheRoutedSignatureReplacesTheAdmittedOne) {
  CompilingRuntime f;
  json::Value planned = valid_blueprint();
  // Replaces the whole signature object of the fixture, so the domain alone decides the route:
  // complex_analysis has to come out as ComplexAnalysis, both in the admitted request and in the
  // route reference.
  planned.as_object().insert_or_assign("math_signature", parse_or_die(R"({"domain":"complex_analysis"})"));
  auto outcome = run_to_running(*f.runtime, request_for("1"), stages_planning(planned));
  ASSERT_TRUE(outcome.result) << outcome.result.error().display();
  EXPECT_EQ(outcome.compiled->admitted_request.math_signature, "ComplexAnalysis");
  EXPECT_TRUE(outcome.compiled->references.route_ref.starts_with("route:competition_math_router@3:ComplexAnalysis:"));
}

// A strategy with no bound module and no router decision, published directly.
TEST(RoutePublicationStageTest, StrategyWithoutModules) {
  CompilingRuntime f;
  // Router id and version are the only parts of the route filled in; without a portfolio decision
  // the portfolio event has to be left out.
  RoutedRun routed;
  routed.route.decision.router_id = "r";
  routed.route.decision.router_version = "1";
  auto strategy = std::make_shared<ExecutionStrategy>();
  strategy->config_ref = "strategy-config://x";
  // The two hashes differ on purpose. In the summary "c" must appear as the config hash and "e" as
  // the effective one, and the profile reference must end in "e".
  strategy->source_profile_hash = "c";
  strategy->profile_hash = "e";
  routed.strategy = strategy;
  SolveRequest admitted = request_for("7");
  // run_solve supplies the scope the stage needs. The admitted request is passed on separately
  // because the stage may write the routed signature into it.
  auto result = run_solve(*f.runtime, admitted, [&](const RunScope& scope) -> std::expected<void, SolveError> {
    auto references = make_route_publication_stage()(scope, routed, admitted);
    if (!references) return std::unexpected(references.error());
    EXPECT_EQ(references->profile_ref, "strategy-config:strategy-config://x#e");
    return {};
  });
  ASSERT_TRUE(result) << result.error().display();
  // No state changes appear, since the callback runs this one stage and not the pipeline.
  EXPECT_EQ(kinds_from(*f.sink, "router_choice"), (Names{"router_choice", "strategy_selected"}));
  // An empty recipe path leaves nothing between the colon and the full stop.
  EXPECT_EQ(event_of(*f.sink, "strategy_selected").summary,
            "Selected execution strategy profile strategy-config://x with config hash c and effective hash e; generic "
            "recipe path: .");
}

// A default RoutedRun holds no strategy. The stage must turn that into a StrategyProfileRejected
// error and not go on to read the strategy.
TEST(RoutePublicationStageTest, ARunWithoutStrategyIsAWiringFault) {
  CompilingRuntime f;
  SolveRequest admitted = request_for("7");
  auto result = run_solve(*f.runtime, admitted, [&](const RunScope& scope) -> std::expected<void, SolveError> {
    auto references = make_route_publication_stage()(scope, RoutedRun{}, admitted);
    if (!references) return std::unexpected(references.error());
    return {};
  });
  ASSERT_FALSE(result);
  const auto* rejected = result.error().get_if<solve_error::StrategyProfileRejected>();
  ASSERT_NE(rejected, nullptr);
  EXPECT_EQ(rejected->error.code(), "execution_strategy_missing");
  // The check comes before the first event, so a rejected run leaves no router choice in the
  // public history.
  EXPECT_EQ(f.sink->attempts_of("router_choice"), 0u);
}

}  // namespace
}  // namespace pellrun::orchestrator
