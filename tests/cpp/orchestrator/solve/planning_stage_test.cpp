/*
 * Drives the planning stage against scripted model turns and checks the plan it returns, the
 * prompts it sends, the events it publishes and the failures it records. A harness holds the run's
 * state and StageRun draws the stage's inputs from it, so a test scripts the model, calls run(),
 * then reads the harness. The script is itself a check: a turn the stage skips or adds fails the
 * test. The last two tests put the real theorem intent and planning stages into the pipeline, with
 * small lambdas for the stages after them, and run it to Running.
 */
#include "orchestrator/solve/planning_stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cpp/orchestrator/solve/planning_fakes.h"
#include "json/writer.h"
#include "orchestrator/run/canonical_json.h"
#include "orchestrator/solve/compact_planner_prompt.h"
#include "orchestrator/solve/run_state_machine.h"
#include "orchestrator/solve/solve_pipeline.h"
#include "orchestrator/solve/stage_failures.h"
#include "orchestrator/solve/theorem_intent_stage.h"
#include "reasoning/planning/planner_repair.h"

namespace pellrun::orchestrator {
namespace {

using core::PortErrorKind;
using std::chrono::milliseconds;
using testing::PlanningHarness;
using testing::port_error;
using Names = std::vector<std::string>;

// Spelled out in full so that a change of wording in the assembled prompt fails the comparisons
// below. The leading blank line is part of it: the text before the heading needs no separator of
// its own.
constexpr std::string_view kDigestHeading =
    "\n\nBOUNDED TOOL CONTRACT DIGEST (choose only listed capabilities; exact per-tool schemas are enforced later "
    "by Brimsel ToolPort):\n";

// The stage's inputs over a harness, with the catalogue of `capabilities`.
struct StageRun {
  // Held by reference, so the harness must outlive the StageRun; the tests declare it first.
  PlanningHarness& h;
  ToolCatalogue catalogue;
  reasoning::PlannerRequest problem;
  // Empty unless a test sets it between construction and run().
  std::optional<TheoremIntentValues> theorem;

  // The problem is taken from the harness here, once. A test that changes h.request has to do so
  // before it builds the StageRun, or the stage still sees the old problem.
  explicit StageRun(PlanningHarness& harness, Names capabilities = {})
      : h(harness), catalogue(build_tool_catalogue(std::move(capabilities))), problem(harness.problem()) {}

  std::expected<json::Value, SolveError> run() {
    // Built anew on each call, so a theorem intent set after construction is still picked up. The
    // stage gets the planner context here, while the root context reaches it through the scope.
    const PlanningInput input{
        .planner_context = h.planner,
        .problem = problem,
        .catalogue = catalogue,
        .theorem_intent = theorem,
        .ledger = *h.ledger,
    };
    return run_planning_stage(h.scope(), input, h.recording_sleeper());
  }

  // Joins the parts in the order the stage must use: rendered prompt, theorem suffix, heading,
  // compact digest. The two numbers passed to the renderer have to yield the same text as the
  // stage's own rendering, since the tests compare whole prompts.
  std::string expected_planner_prompt(std::string_view theorem_suffix = "") const {
    return reasoning::render_planner_prompt(problem, catalogue.run_capabilities, 12000, 32).value() +
           std::string(theorem_suffix) + std::string(kDigestHeading) +
           json::to_compact_string(catalogue.tool_contract_digest);
  }
  // Depends on the problem and the capabilities, so it is computed from the same inputs the stage
  // gets. It serves both as the expected fallback and, through acceptable_reply, as a plan the
  // planner accepts.
  json::Value fallback() const {
    return reasoning::public_fallback_blueprint(problem, catalogue.run_capabilities).value();
  }
};

// A reply the planner accepts as it is: the validated public plan.
std::string acceptable_reply(const StageRun& run) { return json::to_compact_string(run.fallback()); }

TEST(AssemblePlannerPrompt, AppendsTheTheoremSectionAndTheDigest) {
  const json::Value digest(json::Object{{"catalog_capability_count", json::Value(0)}});
  EXPECT_EQ(assemble_planner_prompt("RENDERED", "", digest),
            "RENDERED" + std::string(kDigestHeading) + "{\"catalog_capability_count\":0}");
  EXPECT_EQ(assemble_planner_prompt("RENDERED", "\n\nTHEOREM", digest),
            "RENDERED\n\nTHEOREM" + std::string(kDigestHeading) + "{\"catalog_capability_count\":0}");
}

// With no capabilities the accepted reply ends the model's part: a single request means that
// neither a repair nor an augmentation turn followed.
TEST(PlanningStage, AnAcceptedPlanIsReturnedWithoutFallbackOrAugmentationEvents) {
  PlanningHarness h;
  StageRun run(h);
  h.model->reply("blueprint", acceptable_reply(run));
  auto blueprint = run.run();
  ASSERT_TRUE(blueprint.has_value()) << blueprint.error().display();
  EXPECT_EQ(json::to_compact_string(*blueprint), acceptable_reply(run));
  ASSERT_EQ(h.model->requests.size(), 1U);
  // Without a theorem intent the rendered prompt is followed directly by
  // the digest heading.
  EXPECT_EQ(h.model->requests[0].prompt, run.expected_planner_prompt());
  EXPECT_TRUE(h.event_kinds().empty());
  EXPECT_TRUE(h.failure_trace().failures().empty());
}

TEST(PlanningStage, ATheoremIntentGoesIntoThePlannerPrompt) {
  PlanningHarness h;
  StageRun run(h);
  // The two objects differ, so that the suffix is built from values that can be told apart.
  run.theorem = TheoremIntentValues{json::Value(json::Object{{"i", json::Value(1)}}),
                                    json::Value(json::Object{{"l", json::Value(2)}})};
  h.model->reply("blueprint", acceptable_reply(run));
  ASSERT_TRUE(run.run().has_value());
  EXPECT_EQ(h.model->requests[0].prompt,
            run.expected_planner_prompt(theorem_prompt_suffix(run.theorem->intent, run.theorem->lowering)));
}

// The planner call fails with a transient error on each of its attempts. The stage then returns
// the public skeleton as a success, and what went wrong is left to the events and the failure
// trace.
TEST(PlanningStage, ATransientlyUnavailablePlannerFallsBackToThePublicSkeleton) {
  PlanningHarness h;
  StageRun run(h, {"pari_gcd"});
  // Three turns fix the number of attempts from both sides: a fourth call would find the script
  // exhausted, and giving up after two would leave a turn unsent.
  for (int i = 0; i < 3; ++i) h.model->fail("blueprint", port_error(PortErrorKind::Transient, "socket_reset"));
  auto blueprint = run.run();
  ASSERT_TRUE(blueprint.has_value()) << blueprint.error().display();
  EXPECT_EQ(json::to_compact_string(*blueprint), json::to_compact_string(run.fallback()));

  // Attempts 2 and 3 sent the compact prompt, built once.
  ASSERT_EQ(h.model->requests.size(), 3U);
  EXPECT_EQ(h.model->requests[0].prompt, run.expected_planner_prompt());
  // Despite its name, public_skeleton_blueprint yields the text of the compact prompt here, not
  // the plan; the fallback plan comes from public_fallback_blueprint.
  EXPECT_EQ(h.model->requests[1].prompt, public_skeleton_blueprint(run.problem, run.catalogue.run_capabilities));
  EXPECT_EQ(h.model->requests[2].prompt, h.model->requests[1].prompt);
  // Two waits for three attempts: 2000 ms before the second, 5000 ms before the third, and none
  // after the last failure. The sleeper records them, so the test doesn't spend that time.
  EXPECT_EQ(h.sleeps, (std::vector<milliseconds>{milliseconds(2000), milliseconds(5000)}));

  // One retry event for each of the two waits, then the fallback event once the attempts are used
  // up.
  EXPECT_EQ(h.event_kinds(), (Names{"planner_retry_scheduled", "planner_retry_scheduled",
                                    "planner_public_skeleton_fallback"}));
  const auto fallback = h.events_of("planner_public_skeleton_fallback")[0];
  EXPECT_EQ(fallback.summary,
            "Planner blueprint model phase remained transiently unavailable after bounded retries (socket_reset); "
            "continuing with a validated public skeleton blueprint that contains no answer.");
  // The reference carries the code of the port error, the same one that the summary shows in
  // brackets.
  EXPECT_EQ(fallback.evidence_refs, Names{"planner-error://socket_reset"});
  EXPECT_EQ(fallback.node_id, "planner");

  // The snapshot stays in a local because `last` below refers into it.
  const core::FailureTrace trace = h.failure_trace();
  ASSERT_FALSE(trace.recovery_attempts().empty());
  // The fallback must be the newest recovery entry. How many entries the retries left before it is
  // not checked here.
  const core::RecoveryAttempt& last = trace.recovery_attempts().back();
  EXPECT_EQ(last.operation, "planner:blueprint:public-skeleton");
  EXPECT_EQ(last.action, core::FailureAction::Recover);
  // Marks the failure as dealt with, which fits the Completed outcome asked for at the end of this
  // test.
  EXPECT_FALSE(last.unrecovered);
  ASSERT_FALSE(trace.failures().empty());
  EXPECT_EQ(trace.failures().back().code, "socket_reset");
  // A run that goes on may still complete with these entries present.
  EXPECT_TRUE(h.runtime().finish_failure_trace(core::RunOutcome::Completed).has_value());
}

// Unavailable is not Transient, so there is no retry and no skeleton. The single scripted turn
// shows it: a second call would find the script empty.
TEST(PlanningStage, APlannerFailureOfAnotherKindStopsTheRun) {
  PlanningHarness h;
  StageRun run(h);
  h.model->fail("blueprint", port_error(PortErrorKind::Unavailable, "model_down"));
  auto blueprint = run.run();
  ASSERT_FALSE(blueprint.has_value());
  // The port error travels inside the PlannerModel alternative, and its code must arrive
  // unchanged.
  const auto* model = blueprint.error().get_if<solve_error::PlannerModel>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->error.code(), "model_down");
  EXPECT_TRUE(h.event_kinds().empty());
  EXPECT_TRUE(h.failure_trace().recovery_attempts().empty());
}

// Prose instead of a plan makes the planner ask for a blueprint_repair turn, and that turn fails
// transiently. The skeleton follows at once: the script holds one repair turn and no retry event
// is expected, unlike a transient failure of the first planner call.
TEST(PlanningStage, ATransientRepairFailureFallsBackToThePublicSkeleton) {
  PlanningHarness h;
  StageRun run(h);
  h.model->reply("blueprint", "I think the answer is 4.")
      .fail("blueprint_repair", port_error(PortErrorKind::Transient, "socket_reset", "reset by peer"));
  auto blueprint = run.run();
  ASSERT_TRUE(blueprint.has_value()) << blueprint.error().display();
  EXPECT_EQ(json::to_compact_string(*blueprint), json::to_compact_string(run.fallback()));
  // The repair is the second request, and it names the schema its reply has to follow.
  EXPECT_EQ(h.model->requests[1].response_schema_id, "solution-blueprint.json");

  EXPECT_EQ(h.event_kinds(), Names{"planner_public_skeleton_fallback"});
  const auto fallback = h.events_of("planner_public_skeleton_fallback")[0];
  // The bracketed text is built from the port error as kind/code: message, here Transient,
  // socket_reset and "reset by peer".
  EXPECT_EQ(fallback.summary,
            "Planner blueprint repair model phase was transiently unavailable (port rejected request: "
            "Transient/socket_reset: reset by peer); continuing with a validated public skeleton blueprint that "
            "contains no answer.");
  // A fixed code stands here rather than the port's own socket_reset, which shows up in the
  // summary alone.
  EXPECT_EQ(fallback.evidence_refs, Names{"planner-error://blueprint-repair-transient"});

  const core::FailureTrace trace = h.failure_trace();
  // The failure is filed once, under Contract, although a transient port error set it off.
  ASSERT_EQ(trace.failures().size(), 1U);
  EXPECT_EQ(trace.failures()[0].category, core::FailureCategory::Contract);
  ASSERT_EQ(trace.recovery_attempts().size(), 1U);
  EXPECT_EQ(trace.recovery_attempts()[0].operation, "planner:blueprint-repair:public-skeleton");
  EXPECT_FALSE(trace.recovery_attempts()[0].unrecovered);
}

// Same path as the test before, but the repair turn fails with Unavailable. That is no ground for
// the skeleton, so the planner's own error comes back and nothing is recorded or published.
TEST(PlanningStage, ARepairFailureOfAnotherKindStopsTheRunAsPlannerRejected) {
  PlanningHarness h;
  StageRun run(h);
  h.model->reply("blueprint", "not a plan").fail("blueprint_repair", port_error(PortErrorKind::Unavailable, "down"));
  auto blueprint = run.run();
  ASSERT_FALSE(blueprint.has_value());
  const auto* rejected = blueprint.error().get_if<solve_error::PlannerRejected>();
  ASSERT_NE(rejected, nullptr);
  EXPECT_EQ(rejected->error.kind, reasoning::PlannerError::Kind::RepairPort);
  // Kind, code and message in one string; "scripted failure" is the default message of port_error.
  EXPECT_EQ(rejected->error.port_error.detail, "Unavailable/down: scripted failure");
  EXPECT_TRUE(h.event_kinds().empty());
  EXPECT_TRUE(h.failure_trace().failures().empty());
}

// One capability in the catalogue is enough to bring a second model turn, in which the model
// chooses a tool operation. Its answer "none" means that no helper was picked, so the
// blueprint_relation_ir phase is reported as skipped without a third turn.
TEST(PlanningStage, PublishesPhaseObservationsThenAugmentations) {
  PlanningHarness h;
  StageRun run(h, {"pari_gcd"});
  h.model->reply("blueprint", acceptable_reply(run))
      .reply("blueprint_tool_operation_choice", R"({"operation":"none","confidence":0.9})");
  auto blueprint = run.run();
  ASSERT_TRUE(blueprint.has_value()) << blueprint.error().display();
  EXPECT_EQ(h.event_kinds(), (Names{"algorithm_model_phase", "planner_augmentation"}));

  // The byte count is taken from the request that was sent, index 1 being the phase turn after the
  // planner call, so a new prompt wording doesn't break this check.
  const auto phase = h.events_of("algorithm_model_phase")[0];
  EXPECT_EQ(phase.summary, "Planner requested bounded public model phase blueprint_tool_operation_choice; "
                           "schema=none; prompt_bytes=" +
                               std::to_string(h.model->requests[1].prompt.size()) + "; outcome=completed.");

  // The record the stage is expected to have produced. Its missing capability appears as "none" in
  // the summary and as null in the payload.
  const reasoning::PlannerAugmentationRecord skipped{"blueprint_relation_ir", "skipped", "no_exact_helper_selected",
                                                     std::nullopt};
  const auto augmentation = h.events_of("planner_augmentation")[0];
  EXPECT_EQ(augmentation.summary,
            "Planner augmentation phase blueprint_relation_ir outcome=skipped; detail_code=no_exact_helper_selected; "
            "capability=none.");
  // The payload is compared as text, so key order and spacing count as well. "r-1" is the
  // harness's request id.
  const json::Value payload = planner_augmentation_payload("r-1", skipped);
  EXPECT_EQ(json::to_compact_string(payload),
            R"({"capability":null,"detail_code":"no_exact_helper_selected","outcome":"skipped",)"
            R"("phase":"blueprint_relation_ir","request_id":"r-1","schema_version":"planner-augmentation-event-v1"})");
  // The reference ends in a hash of the payload: a change to a payload field or its value changes
  // the reference too.
  EXPECT_EQ(augmentation.evidence_refs,
            Names{"planner-augmentation://r-1/blueprint_relation_ir/" + canonical_json_sha256(payload)});
  EXPECT_EQ(augmentation.node_id, "planner");
  // Planner call plus one phase turn, each charged.
  EXPECT_EQ(h.ledger->committed_usage()->model_calls, 2U);
}

// The sink refuses the phase observation after the model has answered both turns. Observations go
// out before augmentations, so the run has to end there, with no attempt at the augmentation
// event, even though a usable plan exists.
TEST(PlanningStage, AFailedObservationPublicationStopsTheRun) {
  PlanningHarness h;
  StageRun run(h, {"pari_gcd"});
  h.sink->refused_kinds.insert("algorithm_model_phase");
  h.model->reply("blueprint", acceptable_reply(run))
      .reply("blueprint_tool_operation_choice", R"({"operation":"none","confidence":0.9})");
  auto blueprint = run.run();
  ASSERT_FALSE(blueprint.has_value());
  EXPECT_EQ(blueprint.error().kind(), SolveErrorKind::NodeFailed);
  EXPECT_EQ(h.sink->attempts_of("planner_augmentation"), 0U);
}

// The callback cancels the run while the model call is in progress, and the call then still
// returns its text. The stage has to look at the token again after the reply; one request in total
// shows that no repair was asked for.
TEST(PlanningStage, AReplyToACancelledRunIsNotParsed) {
  PlanningHarness h;
  StageRun run(h);
  // Unparsable: were it parsed, the planner would ask for a repair.
  h.model->reply("blueprint", "not a plan", [&h] { h.root.cancellation().cancel(); });
  auto blueprint = run.run();
  ASSERT_FALSE(blueprint.has_value());
  EXPECT_EQ(blueprint.error().kind(), SolveErrorKind::Cancelled);
  EXPECT_EQ(h.model->requests.size(), 1U);
}

// The exhaustion cancels the run token; the stage still reports the
// exhaustion, not a cancellation.
TEST(PlanningStage, ABudgetExhaustionIsReportedAsSuch) {
  // The limits are lowered before the harness is built, because its constructor creates the ledger
  // from them. No turn is scripted, so the refusal must come before the model is called: 100
  // tokens don't cover the planner call.
  RequestBudgetLimits limits = testing::generous_limits();
  limits.max_tokens = 100;
  PlanningHarness h(limits);
  StageRun run(h);
  auto blueprint = run.run();
  ASSERT_FALSE(blueprint.has_value());
  EXPECT_EQ(blueprint.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_TRUE(h.root.cancellation().is_cancelled());
}

// The size check also comes before the first model call, since the script is empty. The long
// problem is set ahead of the StageRun, which copies it at construction.
TEST(PlanningStage, AnOversizedProblemStopsTheRunWithTheEnvelopeFailure) {
  PlanningHarness h;
  h.request.problem = std::string(13000, 'x');
  StageRun run(h);
  auto blueprint = run.run();
  ASSERT_FALSE(blueprint.has_value());
  const auto* failed = blueprint.error().get_if<solve_error::CompileFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->texts, Names{"problem exceeds planner prompt envelope"});
}

// ---- The frame with the real theorem intent and planning stages ----

json::Value object_with(std::string_view key, std::string_view value) {
  return json::Value(json::Object{{std::string(key), json::Value(value)}});
}

// Later stages stand in: they hand the planned blueprint on and move the
// run to Running as the real ones do.
SolvePipelineStages stages_with_real_planning(RetrySleeper sleeper, std::string& planned_seen) {
  // The routing lambda keeps a reference to planned_seen, so that string must outlive the stages.
  return SolvePipelineStages{
      .theorem_intent = theorem_intent_stage(),
      .planning = planning_stage(std::move(sleeper)),
      .routing = [&planned_seen](const RunScope&, const RoutingInput& input) -> std::expected<RoutedRun, SolveError> {
        // Routing is the first stage to receive the plan, so this is the planning stage's result
        // before anything else could alter it.
        planned_seen = json::to_compact_string(input.planned_blueprint);
        RoutedRun routed;
        routed.effective_blueprint = input.planned_blueprint;
        return routed;
      },
      .context_admission = [](const RunScope&, const ContextAdmissionInput&)
          -> std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError> { return nullptr; },
      .route_publication = [](const RunScope&, const RoutedRun&,
                              SolveRequest&) -> std::expected<RouteReferences, SolveError> {
        return RouteReferences{"hash", "route:x", "strategy-config:y", "router://z"};
      },
      .compilation = [](const RunScope& scope, CompilationInput& input) -> std::expected<CompiledGraph, SolveError> {
        // The planning admission is committed before the first state change; if that fails, the
        // run stays in its present state.
        if (auto committed = RunLedger::commit(input.planning_admission); !committed) {
          return std::unexpected(committed.error());
        }
        // The states are entered one by one, in this order. Each move publishes a
        // run_state_changed event, which gives the three that close the event lists of the frame
        // tests.
        for (const SolveState next : {SolveState::Planned, SolveState::Compiled, SolveState::Running}) {
          if (auto moved = transition(scope.runtime, scope.root, scope.state, next, scope.event_sequence); !moved) {
            return std::unexpected(moved.error());
          }
        }
        CompiledGraph graph;
        graph.graph = object_with("graph_id", "g");
        return graph;
      },
  };
}

// A strategy with a single theorem module. Under it the first model turn of both frame tests is
// the theorem intent.
contracts::StrategyPortfolioConfigV1 theorem_config() {
  contracts::StrategyPortfolioConfigV1 config;
  contracts::StrategyPortfolioConfigV1ModuleItem module;
  module.instance_id = "theorem-1";
  module.module_id = "theorem-direct";
  module.module_version = "1.0.0";
  config.modules.push_back(module);
  // Stays within the host limits the frame tests set: 500000 of 1000000 tokens and a tenth of the
  // cost, with the other three values equal to them.
  config.budget.initial = contracts::BudgetV1{.max_tokens = 500000, .max_tool_calls = 4, .max_nodes = 64,
                                              .max_wall_time_ms = 600000, .max_cost_micro_usd = 100000000};
  return config;
}

// A hostile theorem intent reply and a planner that stays transiently
// unavailable: the run still reaches Running on the public skeleton, and
// nothing the model wrote reaches the public history.
TEST(PlanningInTheFrame, AHostileTheoremReplyAndAnUnavailablePlannerStillReachRunning) {
  PlanningHarness h;
  h.runtime().with_request_controls(RequestControls{
      .deadline = std::nullopt,
      .cancellation = core::CancellationToken(),
      .host_limits = CanonicalHostLimits{.max_tokens = 1000000, .max_tool_calls = 4, .max_nodes = 64,
                                         .max_wall_time_ms = 600000, .max_cost_micro_usd = 1000000000},
  });
  h.runtime().set_strategy_config(theorem_config());
  // The tool port's names become the run's capability list, so the expected skeleton below is
  // built with the same name.
  h.tool->names = {"pari_gcd"};
  // The reply is well-formed JSON, but its schema version is free text with secret-like markers.
  // It is rejected on that field, and the public summary has to say "(withheld)" instead of
  // quoting it.
  h.model->reply("theorem_intent",
                 R"({"schema_version":"token=leak authorization: Bearer x <private>","capability_cluster":"analysis",)"
                 R"("difficulty_tier":"d3","target_type":"t","verification_plan":"p"})");
  for (int i = 0; i < 3; ++i) h.model->fail("blueprint", port_error(PortErrorKind::Transient, "provider_busy"));

  std::string planned_seen;
  std::optional<CompiledRun> compiled;
  // Starts as Failed, so Running can only have come from the pipeline. The callback stores the
  // state before it looks at the result, which keeps it visible if the pipeline fails.
  SolveState final_state = SolveState::Failed;
  const SolvePipelineStages stages = stages_with_real_planning(h.recording_sleeper(), planned_seen);
  auto result = run_solve(h.runtime(), h.request, [&](const RunScope& scope) -> std::expected<void, SolveError> {
    auto ran = run_pipeline_to_running(scope, stages);
    final_state = scope.state;
    if (!ran) return std::unexpected(std::move(ran).error());
    // Moved into the outer optional so that the result can be inspected after run_solve has
    // returned.
    compiled.emplace(std::move(*ran));
    return {};
  });
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(final_state, SolveState::Running);
  ASSERT_TRUE(compiled.has_value());
  // A rejected prepass leaves no intent behind, though the run itself goes on.
  EXPECT_FALSE(compiled->theorem_intent.has_value());

  const reasoning::PlannerRequest problem = planner_problem(admit_request(h.request));
  EXPECT_EQ(planned_seen, json::to_compact_string(
                              reasoning::public_fallback_blueprint(problem, Names{"pari_gcd"}).value()));
  // "busy" marks provider pressure.
  EXPECT_EQ(h.sleeps, (std::vector<milliseconds>{milliseconds(15000), milliseconds(45000)}));
  EXPECT_EQ(h.model->operations(), (Names{"theorem_intent", "blueprint", "blueprint", "blueprint"}));

  // The first state change precedes both model stages; the theorem rejection, the two retries and
  // the fallback follow, then the three moves made by the compilation lambda.
  EXPECT_EQ(h.event_kinds(),
            (Names{"run_state_changed", "theorem_intent_unavailable", "planner_retry_scheduled",
                   "planner_retry_scheduled", "planner_public_skeleton_fallback", "run_state_changed",
                   "run_state_changed", "run_state_changed"}));
  EXPECT_EQ(h.events_of("theorem_intent_unavailable")[0].summary,
            "The theorem-first prepass was rejected and the runtime continued with normal blueprint planning: "
            "unsupported theorem intent schema version (withheld).");
  for (const StatePolicyTraceEntry& entry : h.runtime().state_policy_trace_snapshot()) {
    for (std::string_view marker : {"token=", "authorization:", "<private", "bearer"}) {
      EXPECT_EQ(entry.message.find(marker), std::string::npos) << entry.message;
    }
  }
  // Two charged planner retries and the prepass: four model calls.
  EXPECT_EQ(compiled->ledger->committed_usage()->model_calls, 4U);
}

// A valid theorem intent reaches the planner prompt through the frame.
TEST(PlanningInTheFrame, AValidTheoremIntentIsCarriedIntoThePlannerPrompt) {
  PlanningHarness h;
  h.runtime().with_request_controls(RequestControls{
      .deadline = std::nullopt,
      .cancellation = core::CancellationToken(),
      .host_limits = CanonicalHostLimits{.max_tokens = 1000000, .max_tool_calls = 4, .max_nodes = 64,
                                         .max_wall_time_ms = 600000, .max_cost_micro_usd = 1000000000},
  });
  h.runtime().set_strategy_config(theorem_config());
  // The planner's reply has to be scripted before the run starts, so the problem is derived here
  // by the same two calls the harness uses. No tool names are set, hence the empty capability list
  // in the reply.
  const reasoning::PlannerRequest problem = planner_problem(admit_request(h.request));
  h.model->reply("theorem_intent",
                 R"({"schema_version":"theorem-intent-ir-v1","capability_cluster":"analysis",)"
                 R"("difficulty_tier":"d2","target_type":"value","verification_plan":"substitute back"})")
      .reply("blueprint", json::to_compact_string(reasoning::public_fallback_blueprint(problem, Names{}).value()));

  std::string planned_seen;
  std::optional<CompiledRun> compiled;
  const SolvePipelineStages stages = stages_with_real_planning(h.recording_sleeper(), planned_seen);
  auto result = run_solve(h.runtime(), h.request, [&](const RunScope& scope) -> std::expected<void, SolveError> {
    auto ran = run_pipeline_to_running(scope, stages);
    if (!ran) return std::unexpected(std::move(ran).error());
    compiled.emplace(std::move(*ran));
    return {};
  });
  ASSERT_TRUE(result.has_value()) << result.error().display();
  ASSERT_TRUE(compiled->theorem_intent.has_value());
  // Rebuilt from the intent and lowering that the compiled run carries, so the test also ties
  // those values to the prompt that was sent.
  const std::string suffix =
      theorem_prompt_suffix(compiled->theorem_intent->intent, compiled->theorem_intent->lowering);
  ASSERT_EQ(h.model->requests.size(), 2U);
  // Searching for suffix and heading as one string proves that they stand side by side; the
  // rendered text before them is not compared.
  EXPECT_NE(h.model->requests[1].prompt.find(suffix + std::string(kDigestHeading)), std::string::npos);
  EXPECT_EQ(h.event_kinds(), (Names{"run_state_changed", "theorem_intent_created", "theorem_intent_lowered",
                                    "run_state_changed", "run_state_changed", "run_state_changed"}));
  EXPECT_TRUE(h.sleeps.empty());
}

}  // namespace
}  // namespace pellrun::orchestrator
