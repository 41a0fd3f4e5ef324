/*
 * Tests how a planned blueprint is routed: which strategy configuration the run gets, whether its
 * tool intents survive, and which mismatches stop it. The helpers that build the router input and
 * strip intents are checked by plain calls. The other tests prepare a CompilingRuntime and then
 * use either route_only, which makes routing the whole run, or run_to_running, which carries the
 * blueprint on through binding and graph compilation. Configuration and dispatch descriptor must
 * be set before the solve starts. Results are read from the RoutedRun, the returned SolveError and
 * the events in the fake sink.
 */
#include "orchestrator/solve/routing_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sha256.h"
#include "cpp/orchestrator/strategy/portfolio_config_fixtures.h"
#include "cpp/reasoning/blueprint_fixture.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/strategy/builtin_profile.h"
#include "orchestrator/strategy/profile_freeze.h"
#include "orchestrator/strategy/tool_dispatch_hash.h"
#include "stage_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using reasoning::testing::blueprint_text;
using reasoning::testing::intent;
using reasoning::testing::parse_or_die;
using reasoning::testing::step;
using reasoning::testing::valid_blueprint;
using testing::CompilingRuntime;
using testing::event_of;
using testing::request_for;
using testing::run_to_running;
using testing::stages_planning;
using contracts::Availability;
using contracts::Difficulty;
using contracts::RiskBand;
using Names = std::vector<std::string>;

// Two steps holding 2 and 1 tool intents.
json::Value blueprint_with_tools() {
  // The intents add up to three across both steps, the number the stripping tests expect as the
  // count and in the event summary.
  const std::string intents = "[" + intent("sympy_solve", false) + "," + intent("pari_gcd", false) + "]";
  return parse_or_die(blueprint_text("[" + step("solve", "[]", intents) + "," +
                                     step("check", R"(["solve"])", "[" + intent("sympy_solve", false) + "]") + "]"));
}

// A configuration whose only module, direct answering, uses no tools.
contracts::StrategyPortfolioConfigV1 tool_free_config() {
  // Modules, mode, entry nodes and nodes are replaced together because they refer to each other:
  // the entry list names n-a, and n-a names module a. The configuration is sealed after the last
  // edit.
  auto config = testing::fallback_config();
  config.modules = {testing::module_item("a", "direct")};
  config.composition.mode = testing::CompositionMode::Single;
  config.composition.entry_nodes = {"n-a"};
  config.composition.nodes = {testing::node_item("n-a", "a")};
  return testing::sealed(std::move(config));
}

// Runs only the routing stage as the run's driver, with `limits` as the
// admitted limits; the routed run is kept in `out`.
std::expected<void, SolveError> route_only(CanonicalRuntime& runtime, const json::Value& planned,
                                           const contracts::RequestBudgetLimits& limits,
                                           std::optional<RoutedRun>& out) {
  // The driver captures these locals by reference. That works because run_solve calls the driver
  // before it returns, while they are still in scope.
  const SolveRequest request = request_for("1");
  const ToolCatalogue catalogue = build_tool_catalogue({});
  return run_solve(runtime, request, [&](const RunScope& scope) -> std::expected<void, SolveError> {
    auto routed = make_routing_stage()(scope, RoutingInput{planned, request, catalogue, limits});
    if (!routed) return std::unexpected(std::move(routed).error());
    // Filled only when routing succeeds. After a refusal, out keeps whatever it held before, so a
    // caller that reuses one optional must look at the returned result first.
    out.emplace(std::move(*routed));
    return {};
  });
}

// Derives the limits from the configuration and host limits the runtime holds now, so call it
// after set_strategy_config. Without a configuration, validation gets a null budget. If validation
// refuses, value() throws and the test fails.
contracts::RequestBudgetLimits admitted_limits(const CanonicalRuntime& runtime) {
  const auto& config = runtime.strategy_config();
  return contracts::validate_request_budget_limits(config ? &config->budget : nullptr, runtime.host_limits()).value();
}

// Precondition: result holds an error, which callers assert first, since error() on a successful
// expected is undefined. The returned reference points into result, so result must outlive it.
const core::PortError& rejection(const std::expected<void, SolveError>& result) {
  const auto* rejected = result.error().get_if<solve_error::StrategyProfileRejected>();
  EXPECT_NE(rejected, nullptr) << result.error().display();
  // EXPECT_NE records a failure but does not leave the function, so a fallback is needed for other
  // error kinds. It is static because a reference to it is returned.
  static const core::PortError none(core::PortErrorKind::Internal, "none", "");
  return rejected != nullptr ? rejected->error : none;
}

TEST(RoutingStageTest, RouterInput) {
  // At these points the units are nodes divided by eight, rounded up and kept between 1 and 9: 9
  // nodes give 2, 65 give 9, and 1000 would give 125 but stops at 9. Zero nodes still count as one
  // unit.
  const std::pair<std::uint64_t, std::uint8_t> units[] = {{0, 1}, {8, 1}, {9, 2}, {64, 8}, {65, 9}, {1000, 9}};
  for (const auto& [nodes, expected] : units) EXPECT_EQ(router_node_budget_units(nodes), expected) << nodes;

  const ToolCatalogue catalogue = build_tool_catalogue({"sympy_solve"});
  contracts::RequestBudgetLimits limits;
  // Model and verifier calls lie above 65535 and must saturate there. 65536 is the first value
  // that does not fit in 16 bits; plain narrowing would turn it into 0. The 7 tool calls fit and
  // pass unchanged.
  limits.max_model_calls = 100000;
  limits.max_tool_calls = 7;
  limits.max_verifier_calls = 65536;
  limits.max_nodes = 9;
  const reasoning::RouteRequest input = build_router_input(catalogue, limits, reasoning::MathDomain::Algebra,
                                                           Difficulty::MultiStep, RiskBand::Medium);
  EXPECT_EQ(input.budget.model_calls, 65535);
  EXPECT_EQ(input.budget.tool_calls, 7);
  EXPECT_EQ(input.budget.verifier_calls, 65535);
  // Nine nodes fall into the second group of eight, the same result as
  // router_node_budget_units(9).
  EXPECT_EQ(input.budget.budget_class, 2);
  ASSERT_EQ(input.verifiers.size(), 1u);
  EXPECT_EQ(input.verifiers[0], std::make_pair(Availability::Exact, reasoning::VerifierKind::Baseline));
  ASSERT_EQ(input.capabilities.size(), catalogue.router_availability_names.size());
  for (const auto& [name, availability] : input.capabilities) EXPECT_EQ(availability, Availability::Exact) << name;
  EXPECT_EQ(input.risk, RiskBand::Medium);
  EXPECT_EQ(input.difficulty, Difficulty::MultiStep);
}

TEST(RoutingStageTest, StripToolIntents) {
  // Stripping keeps the steps but empties their intent lists. It also sets the blueprint's
  // tool-call budget to zero and marks the strategy text, so that the blueprint agrees with a run
  // without tools.
  auto [stripped, count] = strip_tool_intents(blueprint_with_tools());
  EXPECT_EQ(count, 3u);
  for (const json::Value& s : stripped.find("steps")->as_array()) EXPECT_TRUE(s.find("tool_intents")->as_array().empty());
  EXPECT_EQ(json::to_compact_string(*stripped.find("budgets")->find("max_tool_calls")), "0");
  EXPECT_EQ(stripped.find("strategy")->as_string(), "direct; no-tool execution");

  // With nothing to strip, the input comes back equal, budget and strategy text included. A value
  // that is not an object is also returned as it was, with a count of zero.
  auto [unchanged, none] = strip_tool_intents(valid_blueprint());
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(unchanged, valid_blueprint());
  auto [not_object, zero] = strip_tool_intents(json::Value("text"));
  EXPECT_EQ(zero, 0u);
  EXPECT_EQ(not_object, json::Value("text"));
}

TEST(RoutingStageTest, BuiltinStrategyAllowsTools) {
  CompilingRuntime f;
  // The names are set in a different order from the one expected in graph_capabilities, which
  // comes out sorted.
  f.tool->names = {"sympy_solve", "pari_gcd"};
  auto outcome = run_to_running(*f.runtime, request_for("1"), stages_planning(blueprint_with_tools()));
  ASSERT_TRUE(outcome.result) << outcome.result.error().display();
  const RoutedRun& routed = outcome.compiled->routed;
  ASSERT_TRUE(routed.strategy);
  // No configuration was set on this runtime, so routing uses the built-in one. Its hash must
  // equal the one computed directly from builtin_strategy_config.
  EXPECT_EQ(routed.strategy->config_ref, std::string(kBuiltinStrategyConfigRef));
  EXPECT_EQ(routed.strategy->config_hash(), strategy_profile_hash(builtin_strategy_config()));
  EXPECT_TRUE(routed.strategy->tools_allowed());
  EXPECT_EQ(routed.graph_capabilities, (Names{"pari_gcd", "sympy_solve"}));
  EXPECT_EQ(routed.effective_blueprint, blueprint_with_tools());
  EXPECT_EQ(f.sink->attempts_of("blueprint_tool_intents_stripped"), 0u);
  EXPECT_FALSE(routed.strategy->tool_dispatch);

  ASSERT_TRUE(routed.problem_spec);
  const PublicTraceEvent projected = event_of(*f.sink, "problem_spec_projected");
  // Recomputed from the canonical JSON of the projected specification. Summary and evidence
  // reference must both carry this hash, which ties the event to the exact specification in the
  // RoutedRun.
  const std::string hash = canonical_json_sha256(json::to_value(*routed.problem_spec));
  EXPECT_EQ(projected.summary, "Validated blueprint projected to ProblemSpecV2 (hash=" + hash + ", escalation=" +
                                   (routed.problem_spec_escalation ? "true" : "false") + ").");
  EXPECT_EQ(projected.evidence_refs, (Names{"problem-spec://" + hash}));
  EXPECT_EQ(projected.node_id, "problem-spec");
}

TEST(RoutingStageTest, ToolFreeStrategyStripsToolIntents) {
  CompilingRuntime f;
  f.tool->names = {"sympy_solve", "pari_gcd"};
  // The runtime offers the same two tools as in the test before, so the empty capability list
  // below is due to the strategy and not to missing tools.
  f.runtime->set_strategy_config(tool_free_config());
  auto outcome = run_to_running(*f.runtime, request_for("1"), stages_planning(blueprint_with_tools()));
  ASSERT_TRUE(outcome.result) << outcome.result.error().display();
  const RoutedRun& routed = outcome.compiled->routed;
  EXPECT_FALSE(routed.strategy->tools_allowed());
  EXPECT_TRUE(routed.graph_capabilities.empty());
  // The hash covers the blueprint after stripping, so the evidence points to what is bound and
  // compiled rather than to the planner's output.
  const std::string hash = canonical_json_sha256(routed.effective_blueprint);
  const PublicTraceEvent stripped = event_of(*f.sink, "blueprint_tool_intents_stripped");
  EXPECT_EQ(stripped.summary,
            "Execution strategy disables tools; stripped 3 public tool intent(s) before binding and graph compilation.");
  EXPECT_EQ(stripped.evidence_refs, (Names{"blueprint-no-tool://1#" + hash}));
  EXPECT_EQ(stripped.node_id, "planner");
  // Binding and compilation see no capability at all.
  EXPECT_EQ(outcome.compiled->compiled.binding.capability_snapshot_sha256, core::sha256_hex("[]"));
  EXPECT_EQ(outcome.compiled->compiled.graph.find("nodes")->as_array().size(), 6u);  // 2 x (reason, verify) + 2
}

TEST(RoutingStageTest, ToolFreeStrategyWithoutIntentsAnnouncesNothing) {
  CompilingRuntime f;
  f.runtime->set_strategy_config(tool_free_config());
  std::optional<RoutedRun> routed;
  // This blueprint has no intents. Disabling tools must then neither announce a stripping nor
  // alter the blueprint.
  ASSERT_TRUE(route_only(*f.runtime, valid_blueprint(), admitted_limits(*f.runtime), routed));
  EXPECT_EQ(f.sink->attempts_of("blueprint_tool_intents_stripped"), 0u);
  EXPECT_EQ(routed->effective_blueprint, valid_blueprint());
  EXPECT_TRUE(routed->graph_capabilities.empty());
}

TEST(RoutingStageTest, FrozenLimitsMustSurviveRouting) {
  CompilingRuntime f;
  contracts::RequestBudgetLimits changed = admitted_limits(*f.runtime);
  // Routing compiles the limits again and compares them with the ones passed in. One differing
  // field is enough to stop the run.
  changed.max_internal_concurrency = 2;
  std::optional<RoutedRun> routed;
  auto result = route_only(*f.runtime, valid_blueprint(), changed, routed);
  ASSERT_FALSE(result);
  const core::PortError& error = rejection(result);
  EXPECT_EQ(error.kind(), core::PortErrorKind::Internal);
  EXPECT_EQ(error.code(), "request_budget_freeze_mismatch");
  EXPECT_EQ(error.message(), "blueprint-route strategy compilation changed the frozen request limits");
}

TEST(RoutingStageTest, DispatchDescriptorMustBeBoundToTheConfigurationHash) {
  CompilingRuntime f;
  const auto config = tool_free_config();
  f.runtime->set_strategy_config(config);
  // Bound to the configuration hash, not to the routed profile's hash.
  const core::ToolDispatchDescriptorV1 bound{
      "v1", core::ToolDispatchMode::JsonArgumentMaterialization,
      tool_dispatch_profile_hash(config.config_hash, core::ToolDispatchMode::JsonArgumentMaterialization)};
  ASSERT_TRUE(f.runtime->with_tool_dispatch(bound));
  std::optional<RoutedRun> routed;
  ASSERT_TRUE(route_only(*f.runtime, valid_blueprint(), admitted_limits(*f.runtime), routed));
  EXPECT_EQ(routed->strategy->tool_dispatch, bound);
  // Shows that the two hashes differ here. If they were equal, the bound case would pass whichever
  // one routing compared against.
  EXPECT_NE(routed->strategy->effective_config_hash(), config.config_hash);

  // A runtime serves one solve; the second case gets its own.
  CompilingRuntime g;
  g.runtime->set_strategy_config(config);
  // The configuration hash is right, but the descriptor's hash was computed for the other mode.
  // The mode is part of the hashed input, so the descriptor does not fit its own mode.
  const core::ToolDispatchDescriptorV1 unbound{
      "v1", core::ToolDispatchMode::BlueprintDirect,
      tool_dispatch_profile_hash(config.config_hash, core::ToolDispatchMode::JsonArgumentMaterialization)};
  // Setting the descriptor succeeds even though it does not match; the mismatch surfaces when the
  // run is routed.
  ASSERT_TRUE(g.runtime->with_tool_dispatch(unbound));
  auto result = route_only(*g.runtime, valid_blueprint(), admitted_limits(*g.runtime), routed);
  ASSERT_FALSE(result);
  const core::PortError& error = rejection(result);
  EXPECT_EQ(error.kind(), core::PortErrorKind::Rejected);
  EXPECT_EQ(error.code(), "tool_dispatch_profile_binding_mismatch");
  EXPECT_EQ(error.message(), "dispatch descriptor is not bound to the immutable strategy portfolio hash");
}

// The route's budget class comes from the exact max_nodes (64: large) while
// the binding's units come from the host and the initial budget (8 nodes:
// one unit), too few for two parallel modules.
TEST(RoutingStageTest, RouteBudgetClassAndBindingUnitsDisagree) {
  CompilingRuntime f;
  auto config = testing::fallback_config();
  config.modules = {testing::module_item("a", "direct"), testing::module_item("t", "theorem-direct")};
  config.composition.mode = testing::CompositionMode::Parallel;
  config.composition.entry_nodes = {"n-a", "n-t"};
  config.composition.nodes = {testing::node_item("n-a", "a"), testing::node_item("n-t", "t")};
  // Eight nodes make one unit, while the 64 nodes of the request limits make eight. The two
  // modules need two units, hence the 2 against 1 in the message.
  config.budget.initial.max_nodes = 8;
  config.budget.request_limits = contracts::RequestBudgetLimitsV1{
      .max_model_calls = 64, .max_tokens = 12000, .max_tool_calls = 4, .max_verifier_calls = 64,
      .max_nodes = 64, .max_internal_concurrency = 2, .max_wall_time_ms = 60000, .max_cost_micro_usd = 1000000};
  f.runtime->set_strategy_config(testing::sealed(std::move(config)));
  ASSERT_EQ(router_node_budget_units(admitted_limits(*f.runtime).max_nodes), 8);

  auto outcome = run_to_running(*f.runtime, request_for("1"), stages_planning(valid_blueprint()));
  ASSERT_FALSE(outcome.result);
  const core::PortError& error = rejection(outcome.result);
  EXPECT_EQ(error.code(), "strategy_facade_rejected");
  EXPECT_EQ(error.message(), "portfolio requires 2 budget units but only 1 remain");
  // The refusal comes before a router choice is announced, so the trace shows no choice that never
  // took effect.
  EXPECT_EQ(f.sink->attempts_of("router_choice"), 0u);
}

TEST(RoutingStageTest, SignatureDiagnosticsStopTheRun) {
  CompilingRuntime f;
  json::Value planned = valid_blueprint();
  // route_only hands the edited blueprint straight to routing, so the unknown domain is found
  // there. It ends as CompileFailed with one text, not as StrategyProfileRejected, which is why
  // the rejection helper is not used.
  planned.as_object().insert_or_assign("math_signature", parse_or_die(R"({"domain":"astrology"})"));
  std::optional<RoutedRun> routed;
  auto result = route_only(*f.runtime, planned, admitted_limits(*f.runtime), routed);
  ASSERT_FALSE(result);
  const auto* failed = result.error().get_if<solve_error::CompileFailed>();
  ASSERT_NE(failed, nullptr) << result.error().display();
  ASSERT_EQ(failed->texts.size(), 1u);
  EXPECT_TRUE(failed->texts[0].starts_with("blueprint validation failed with ")) << failed->texts[0];
}

}  // namespace
}  // namespace pellrun::orchestrator
