#include "orchestrator/solve/solve_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "json/writer.h"
#include "orchestrator/solve/run_state_machine.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;
using testing::FakeRuntime;
using Names = std::vector<std::string>;

json::Value object_with(std::string_view key, std::string_view value) {
  json::Object object;
  object.insert_or_assign(std::string(key), json::Value(value));
  return json::Value(std::move(object));
}

// What the stand-in stages saw.
struct StageLog {
  // Stage names in call order; a stage that was not reached leaves no entry, which is how the
  // tests tell where a run stopped.
  Names calls;
  std::string planner_operation;
  reasoning::PlannerRequest problem;
  // The ledger pointers are kept for identity comparison only and are not dereferenced.
  const RequestBudgetLedger* theorem_ledger = nullptr;
  const RequestBudgetLedger* planning_ledger = nullptr;
  const RequestBudgetLedger* context_ledger = nullptr;
  bool planning_saw_theorem = false;
  Names planning_capabilities;
  std::string routing_signature;
  std::uint64_t routing_max_tokens = 0;
  Names context_graph_capabilities;
  std::string context_blueprint;
  // Starts as a value the compilation check does not expect, so a stage that never ran cannot pass
  // for one that saw Received.
  SolveState state_at_compilation = SolveState::Failed;
};

// Stages that record what they are given and hand on fixed outputs. The
// compilation stage moves the run to Running as the real one does.
SolvePipelineStages recording_stages(StageLog& log, bool with_theorem = true) {
  // The lambdas hold the log by reference, so it must outlive the stages. The fixed outputs differ
  // from stage to stage ("planned", then "effective"), which lets a test see whose output reached
  // whom.
  return SolvePipelineStages{
      .theorem_intent = [&log, with_theorem](const RunScope&, const core::OperationContext& planner,
                                             const reasoning::PlannerRequest& problem, RequestBudgetLedger& ledger)
          -> std::expected<std::optional<TheoremIntentValues>, SolveError> {
        log.calls.push_back("theorem_intent");
        log.planner_operation = planner.operation_id();
        log.problem = problem;
        log.theorem_ledger = &ledger;
        // An empty optional is a success meaning there is no theorem intent; it is not an error,
        // and planning still runs.
        if (!with_theorem) return std::nullopt;
        return TheoremIntentValues{object_with("intent", "i"), object_with("lowering", "l")};
      },
      .planning = [&log](const RunScope&, const PlanningInput& input) -> std::expected<json::Value, SolveError> {
        log.calls.push_back("planning");
        log.planning_ledger = &input.ledger;
        log.planning_saw_theorem = input.theorem_intent.has_value();
        log.planning_capabilities = input.catalogue.run_capabilities;
        return object_with("plan", "planned");
      },
      .routing = [&log](const RunScope&, const RoutingInput& input) -> std::expected<RoutedRun, SolveError> {
        log.calls.push_back("routing");
        log.routing_signature = input.admitted_request.math_signature;
        log.routing_max_tokens = input.limits.max_tokens;
        // An expectation inside a stage marks the test as failed but lets the run go on. It shows
        // that routing receives the planner's blueprint unchanged, before the effective one
        // replaces it.
        EXPECT_EQ(json::to_compact_string(input.planned_blueprint), "{\"plan\":\"planned\"}");
        RoutedRun routed;
        routed.effective_blueprint = object_with("plan", "effective");
        routed.graph_capabilities = {"a"};
        routed.route.decision.router_id = "competition_math_router";
        return routed;
      },
      .context_admission =
          [&log](const RunScope&, const ContextAdmissionInput& input)
          -> std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError> {
        log.calls.push_back("context_admission");
        log.context_graph_capabilities = input.graph_capabilities;
        log.context_blueprint = json::to_compact_string(input.effective_blueprint);
        log.context_ledger = &input.ledger;
        // A null record is a successful result here, so the pipeline has to carry it on and not
        // take it for a failure.
        return nullptr;
      },
      .route_publication = [&log](const RunScope&, const RoutedRun& routed,
                                  SolveRequest& admitted) -> std::expected<RouteReferences, SolveError> {
        log.calls.push_back("route_publication");
        EXPECT_EQ(routed.route.decision.router_id, "competition_math_router");
        // Writes into the admitted request itself; the happy-path test later finds this signature
        // in the compiled run, in place of the "general" that routing saw.
        admitted.math_signature = "ComplexAnalysis";
        return RouteReferences{"hash", "route:x", "strategy-config:y", "router://z"};
      },
      .compilation = [&log](const RunScope& scope,
                            CompilationInput& input) -> std::expected<CompiledGraph, SolveError> {
        log.calls.push_back("compilation");
        // Read before the loop below moves the state, so it shows what the pipeline had set by
        // itself.
        log.state_at_compilation = scope.state;
        EXPECT_EQ(input.references.route_ref, "route:x");
        // Settles the planning admission that was opened before the stages ran; without this the
        // ledger would count it as open and the committed count of 1 would not be reached.
        if (auto committed = RunLedger::commit(input.planning_admission); !committed) {
          return std::unexpected(committed.error());
        }
        // Each step must be a permitted move, so the order matters: Received to Running directly
        // would be refused. The moves are visible to the caller through the scope, and run_frame
        // reads Running from it afterwards.
        for (const SolveState next : {SolveState::Planned, SolveState::Compiled, SolveState::Running}) {
          if (auto moved = transition(scope.runtime, scope.root, scope.state, next, scope.event_sequence); !moved) {
            return std::unexpected(moved.error());
          }
        }
        CompiledGraph graph;
        graph.binding_ref = "blueprint-binding://r-1/id";
        graph.graph = object_with("graph_id", "g");
        return graph;
      },
  };
}

// The signature is blank but not empty, so the tests also cover its replacement by "general".
SolveRequest make_request() {
  return SolveRequest{.request_id = "r-1", .problem = "Find x.", .math_signature = "  ", .run_id = std::nullopt,
                      .trace_id = std::nullopt};
}

// Runs the frame as a whole run's driver; the compiled run, if any, is
// kept in `out`.
std::expected<void, SolveError> run_frame(CanonicalRuntime& runtime, const SolvePipelineStages& stages,
                                          std::optional<CompiledRun>& out, SolveState* final_state = nullptr) {
  // On failure the error goes back to run_solve, which then announces the failed state and the
  // terminal event, and `out` stays empty.
  return run_solve(runtime, make_request(), [&](const RunScope& scope) -> std::expected<void, SolveError> {
    auto compiled = run_pipeline_to_running(scope, stages);
    // Copied before the result is checked, so a failed pipeline reports its state too, as it stood
    // before run_solve moved it to Failed.
    if (final_state != nullptr) *final_state = scope.state;
    if (!compiled) return std::unexpected(std::move(compiled).error());
    out.emplace(std::move(*compiled));
    return {};
  });
}

// The happy path. It follows values from stage to stage, then checks that the compiled run still
// holds them and that the event log tells the same story.
TEST(SolvePipeline, RunsTheStagesInOrderAndHandsTheirOutputsOn) {
  FakeRuntime f;
  // Only the token limit is set to a telling value, traced below into routing and the compiled
  // run; the zero fields do not stop this run from reaching Running.
  f.set_host_limits(CanonicalHostLimits{.max_tokens = 777, .max_tool_calls = 0, .max_nodes = 0,
                                        .max_wall_time_ms = 0, .max_cost_micro_usd = 0});
  // Out of order and with a duplicate on purpose: {"b", "a", "b"} must reach planning as {"a",
  // "b"}, sorted and without repeats.
  f.tool->names = {"b", "a", "b"};
  StageLog log;
  std::optional<CompiledRun> compiled;
  SolveState final_state = SolveState::Failed;
  ASSERT_TRUE(run_frame(*f.runtime, recording_stages(log), compiled, &final_state));

  EXPECT_EQ(log.calls, (Names{"theorem_intent", "planning", "routing", "context_admission", "route_publication",
                              "compilation"}));
  EXPECT_EQ(log.planner_operation, "planner");
  EXPECT_EQ(log.problem.problem_ref, "problem:r-1");
  // The blank signature of the request has become "general" both here and in the admitted request
  // that routing sees.
  EXPECT_EQ(log.problem.math_signature_prior, "general");
  EXPECT_TRUE(log.planning_saw_theorem);
  EXPECT_EQ(log.planning_capabilities, (Names{"a", "b"}));
  EXPECT_EQ(log.routing_signature, "general");
  EXPECT_EQ(log.routing_max_tokens, 777U);
  // Context admission gets the capabilities and blueprint chosen by routing, not the wider
  // catalogue {"a", "b"} or the planner's own blueprint.
  EXPECT_EQ(log.context_graph_capabilities, (Names{"a"}));
  EXPECT_EQ(log.context_blueprint, "{\"plan\":\"effective\"}");
  EXPECT_EQ(log.state_at_compilation, SolveState::Received);
  // One ledger for the whole run, handed to every stage that charges it.
  ASSERT_TRUE(compiled.has_value());
  // Comparing addresses proves one shared ledger, where equal contents could also come from
  // copies. The compiled run still owns the ledger, so the address is valid here.
  EXPECT_EQ(log.theorem_ledger, compiled->ledger.get());
  EXPECT_EQ(log.planning_ledger, compiled->ledger.get());
  EXPECT_EQ(log.context_ledger, compiled->ledger.get());

  EXPECT_EQ(compiled->admitted_request.math_signature, "ComplexAnalysis");
  EXPECT_EQ(compiled->limits.max_tokens, 777U);
  EXPECT_EQ(compiled->catalogue.run_capabilities, (Names{"a", "b"}));
  ASSERT_TRUE(compiled->theorem_intent.has_value());
  EXPECT_EQ(json::to_compact_string(compiled->theorem_intent->lowering), "{\"lowering\":\"l\"}");
  EXPECT_EQ(compiled->routed.graph_capabilities, (Names{"a"}));
  EXPECT_EQ(compiled->context_admission, nullptr);
  EXPECT_EQ(compiled->references.capability_snapshot_sha256, "hash");
  EXPECT_EQ(compiled->compiled.binding_ref, "blueprint-binding://r-1/id");
  EXPECT_EQ(json::to_compact_string(compiled->compiled.graph), "{\"graph_id\":\"g\"}");

  EXPECT_EQ(final_state, SolveState::Running);
  EXPECT_EQ(f.runtime->run_ledger()->committed_count(), 1U);
  std::vector<std::string> summaries;
  for (const auto& e : f.sink->kept()) summaries.push_back(e.summary);
  EXPECT_EQ(summaries, (Names{"Solve request entered received state.", "Solve request entered planned state.",
                              "Solve request entered compiled state.", "Solve request entered running state."}));
  // The tool port is asked once; later uses of the capability list work from the catalogue already
  // read.
  EXPECT_EQ(f.tool->calls, 1);
}

// The absence must hold in both places: planning sees no value, and the compiled run does not
// invent one.
TEST(SolvePipeline, WithoutTheoremIntentPlanningGetsNone) {
  FakeRuntime f;
  StageLog log;
  std::optional<CompiledRun> compiled;
  ASSERT_TRUE(run_frame(*f.runtime, recording_stages(log, false), compiled));
  EXPECT_FALSE(log.planning_saw_theorem);
  EXPECT_FALSE(compiled->theorem_intent.has_value());
}

// The planner's tool list is needed by the first stage, so a registry error ends the run with no
// stage called. The port error keeps its kind and code all the way into the public failure
// summary.
TEST(SolvePipeline, ToolCatalogueFailureStopsTheRunBeforeAnyStage) {
  FakeRuntime f;
  f.tool->error = PortError(PortErrorKind::Unavailable, "registry_down", "tools unavailable");
  StageLog log;
  std::optional<CompiledRun> compiled;
  auto result = run_frame(*f.runtime, recording_stages(log), compiled);
  ASSERT_FALSE(result.has_value());
  const auto* failed = result.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->node_id, "planner");
  EXPECT_EQ(failed->component, "tool_registry");
  EXPECT_TRUE(log.calls.empty());

  const auto kept = f.sink->kept();
  ASSERT_EQ(f.sink->kept_kinds(), (Names{"run_state_changed", "run_state_changed", "run_failed"}));
  EXPECT_EQ(kept[1].summary, "Solve request entered failed state.");
  // Searched for inside the summary because the causal record is only part of a longer text.
  EXPECT_NE(kept[2].summary.find("first_causal_failure(domain=Tool, kind=Unavailable, code=registry_down, "
                                 "action=Recover)"),
            std::string::npos)
      << kept[2].summary;
  // The reference carries the request id r-1 and the port error's own code.
  EXPECT_EQ(kept[2].evidence_refs, (Names{"failure://r-1/1/registry_down"}));
  // The planning admission was opened and never committed.
  EXPECT_EQ(f.runtime->run_ledger()->open_count(), 1U);
}

// An empty strategy config leaves no budget to derive limits from, and the run ends before the
// tool port is asked.
TEST(SolvePipeline, RefusedRequestLimitsStopTheRunAsBudgetExhausted) {
  FakeRuntime f;
  f.runtime->set_strategy_config(contracts::StrategyPortfolioConfigV1{});
  StageLog log;
  std::optional<CompiledRun> compiled;
  auto result = run_frame(*f.runtime, recording_stages(log), compiled);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().get_if<solve_error::StrategyProfileRejected>()->error.code(), "portfolio_budget_missing");
  EXPECT_EQ(f.tool->calls, 0);
  EXPECT_TRUE(log.calls.empty());
  ASSERT_EQ(f.sink->kept_kinds(), (Names{"run_state_changed", "run_state_changed", "run_failed"}));
  // The stop reason and the event kind differ here: the summary says BudgetExhausted while the
  // terminal event is still run_failed, unlike a run that overspends, which ends with
  // run_budget_exhausted.
  EXPECT_TRUE(f.sink->kept()[2].summary.starts_with("Canonical solve stopped as BudgetExhausted;"));
  // Zero open entries, against one in the catalogue failure above, shows that limits are settled
  // before the planning admission is opened.
  EXPECT_EQ(f.runtime->run_ledger()->open_count(), 0U);
}

TEST(SolvePipeline, ARunOverItsWallTimeAtAdmissionIsBudgetExhausted) {
  FakeRuntime f;
  // A far deadline keeps the run context alive; the host wall-time limit of
  // 5 ms is passed while the received event is recorded.
  f.runtime->with_request_controls(RequestControls{.deadline = 32503680000000ULL, .cancellation = {},
                                                   .host_limits = CanonicalHostLimits{0, 0, 0, 5, 0}});
  // Sleeping 10 ms after event 1 carries the run past its 5 ms limit before admission, so the
  // outcome does not depend on the speed of the machine.
  f.sink->after_record = [](const PublicTraceEvent& event) {
    if (event.sequence == 1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  StageLog log;
  std::optional<CompiledRun> compiled;
  auto result = run_frame(*f.runtime, recording_stages(log), compiled);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(f.tool->calls, 0);
  EXPECT_EQ(f.sink->kept_kinds(), (Names{"run_state_changed", "run_state_changed", "run_budget_exhausted"}));
  // The time slept is charged to the run's usage even though no stage ran.
  EXPECT_GE(f.runtime->run_usage().snapshot().wall_ms, 10U);
}

// A plan of `count` steps, read only for its step count here.
json::Value plan_with_steps(std::size_t count) {
  // Parentheses matter: they ask for `count` copies of one step, where braces could be read as a
  // list of elements.
  json::Array steps(count, object_with("step_id", "s"));
  json::Object plan;
  plan.insert_or_assign("steps", json::Value(std::move(steps)));
  return json::Value(std::move(plan));
}

// The limit is inclusive: 4 steps need 2*4+2 = 10 nodes and pass, while 5 steps need 12 and stop
// the run after planning. The 50000-step plan needs 100002 and must be refused the same way.
TEST(SolvePipeline, APlanNeedingMoreNodesThanTheRunAdmitsStopsBeforeRouting) {
  // Ten nodes admit four steps (two nodes each, and two closing nodes).
  for (const std::size_t steps : {std::size_t{4}, std::size_t{5}, std::size_t{50000}}) {
    FakeRuntime f;
    f.set_host_limits(CanonicalHostLimits{.max_tokens = 0, .max_tool_calls = 0, .max_nodes = 10,
                                          .max_wall_time_ms = 0, .max_cost_micro_usd = 0});
    StageLog log;
    SolvePipelineStages stages = recording_stages(log);
    stages.planning = [&log, steps](const RunScope&, const PlanningInput&) -> std::expected<json::Value, SolveError> {
      log.calls.push_back("planning");
      return plan_with_steps(steps);
    };
    // Reaching routing is all the plan that fits has to show.
    stages.routing = [&log](const RunScope&, const RoutingInput&) -> std::expected<RoutedRun, SolveError> {
      log.calls.push_back("routing");
      return std::unexpected(SolveError::dependency_stall());
    };
    std::optional<CompiledRun> compiled;
    auto result = run_frame(*f.runtime, stages, compiled);
    ASSERT_FALSE(result.has_value());
    // The plan that fits ends in the stall returned by the replaced routing stage; that error kind
    // tells it apart from a budget refusal.
    if (steps == 4) {
      EXPECT_EQ(result.error().kind(), SolveErrorKind::DependencyStall);
      EXPECT_EQ(log.calls, (Names{"theorem_intent", "planning", "routing"}));
      continue;
    }
    EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted) << steps;
    EXPECT_EQ(log.calls, (Names{"theorem_intent", "planning"}));
    EXPECT_EQ(f.sink->kept_kinds(), (Names{"run_state_changed", "run_state_changed", "run_budget_exhausted"}));
  }
}

// Cancelling from the sink hook places the cancellation exactly between the received event and
// admission, with no timing involved.
TEST(SolvePipeline, ARunCancelledAfterItWasReceivedStopsAtAdmission) {
  FakeRuntime f;
  f.sink->after_record = [&f](const PublicTraceEvent& event) {
    if (event.sequence == 1) f.runtime->cancellation().cancel();
  };
  StageLog log;
  std::optional<CompiledRun> compiled;
  auto result = run_frame(*f.runtime, recording_stages(log), compiled);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::Cancelled);
  EXPECT_EQ(f.tool->calls, 0);
  // The failed state cannot be announced under the cancelled run context;
  // the terminal event follows the received one.
  const auto kept = f.sink->kept();
  ASSERT_EQ(f.sink->kept_kinds(), (Names{"run_state_changed", "run_cancelled"}));
  // The unannounced failed state used up no number, so the terminal event takes 2 and the public
  // sequence has no gap.
  EXPECT_EQ(kept[1].sequence, 2U);
  EXPECT_EQ(f.sink->attempts_of("run_cancelled"), 1U);
}

// Planning's own error must come back unchanged, and no later stage may run.
TEST(SolvePipeline, AFailingStageStopsTheFrame) {
  FakeRuntime f;
  StageLog log;
  SolvePipelineStages stages = recording_stages(log);
  stages.planning = [&log](const RunScope&, const PlanningInput&) -> std::expected<json::Value, SolveError> {
    log.calls.push_back("planning");
    return std::unexpected(SolveError::planner_rejected(reasoning::PlannerError{}));
  };
  std::optional<CompiledRun> compiled;
  SolveState final_state = SolveState::Completed;
  auto result = run_frame(*f.runtime, stages, compiled, &final_state);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::PlannerRejected);
  EXPECT_EQ(log.calls, (Names{"theorem_intent", "planning"}));
  // Still Received, because the moves to Planned and beyond happen in the compilation stage, which
  // was not reached.
  EXPECT_EQ(final_state, SolveState::Received);
  // A run that fails before binding announces received, then failed.
  EXPECT_EQ(f.sink->kept_kinds(), (Names{"run_state_changed", "run_state_changed", "run_failed"}));
}

// Fails after the admission is committed and Planned is announced. Events already published stay,
// and the failure follows them: received, planned, failed, then the terminal event.
TEST(SolvePipeline, AFailureAfterPlannedLeavesTheEarlierEvents) {
  FakeRuntime f;
  StageLog log;
  SolvePipelineStages stages = recording_stages(log);
  stages.compilation = [](const RunScope& scope, CompilationInput& input) -> std::expected<CompiledGraph, SolveError> {
    EXPECT_TRUE(RunLedger::commit(input.planning_admission));
    EXPECT_TRUE(transition(scope.runtime, scope.root, scope.state, SolveState::Planned, scope.event_sequence));
    return std::unexpected(
        SolveError::compile_failed({PortError(PortErrorKind::Internal, "blueprint_compile_failed", "x").display()}));
  };
  std::optional<CompiledRun> compiled;
  auto result = run_frame(*f.runtime, stages, compiled);
  ASSERT_FALSE(result.has_value());
  std::vector<std::string> summaries;
  for (const auto& e : f.sink->kept()) summaries.push_back(e.summary);
  ASSERT_EQ(summaries.size(), 4U);
  EXPECT_EQ(summaries[1], "Solve request entered planned state.");
  EXPECT_EQ(summaries[2], "Solve request entered failed state.");
  EXPECT_TRUE(summaries[3].starts_with("Canonical solve stopped as UnrecoverableError;"));
}

// One empty stage is enough to refuse the whole run. The stages are checked up front, so even
// those ahead of the missing one are not called and the tool port is left alone.
TEST(SolvePipeline, AMissingStageIsReportedNotCalled) {
  FakeRuntime f;
  StageLog log;
  SolvePipelineStages stages = recording_stages(log);
  stages.route_publication = nullptr;
  std::optional<CompiledRun> compiled;
  auto result = run_frame(*f.runtime, stages, compiled);
  ASSERT_FALSE(result.has_value());
  const auto* failed = result.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->node_id, "solve");
  EXPECT_EQ(failed->component, "solve_pipeline");
  EXPECT_EQ(failed->error,
            PortError(PortErrorKind::Internal, "solve_pipeline_stage_missing",
                      "solve pipeline stage route_publication is not installed"));
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(f.tool->calls, 0);
}

// Two statuses must match exactly, so a trailing space disqualifies one. The partial quorum status
// matches as a prefix that includes its colon: "portfolio_partial_quorum:1/3" counts, the same
// word without a colon does not. The text counts only in a verification rejection; a node failure
// carrying the same code is no fallback.
TEST(PortfolioFallbackError, OnlyTheThreePortfolioStatuses) {
  struct Case {
    SolveError error;
    bool fallback;
  };
  const Case cases[] = {
      {SolveError::verification_rejected("n", "portfolio_winner_missing"), true},
      {SolveError::verification_rejected("n", "portfolio_no_verified_candidate"), true},
      {SolveError::verification_rejected("n", "portfolio_partial_quorum:"), true},
      {SolveError::verification_rejected("n", "portfolio_partial_quorum:1/3"), true},
      {SolveError::verification_rejected("n", "portfolio_partial_quorum"), false},
      {SolveError::verification_rejected("n", "portfolio_winner_missing "), false},
      {SolveError::verification_rejected("n", "fail"), false},
      {SolveError::node_failed("portfolio_winner_missing", "tool", PortError(PortErrorKind::Rejected,
                                                                             "portfolio_winner_missing", "m")),
       false},
      {SolveError::result_missing(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_portfolio_fallback_error(c.error), c.fallback) << c.error.display();
}

// No record gives an empty list; a record gives a single entry paired with 0.
TEST(OptionIntoVec, NoneOrOnePairAtZero) {
  EXPECT_TRUE(option_into_vec(std::nullopt).empty());
  VerificationRecord record;
  record.node_id = "verify:terminal";
  const auto list = option_into_vec(record);
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0].first, record);
  EXPECT_EQ(list[0].second, 0U);
}

}  // namespace
}  // namespace pellrun::orchestrator
