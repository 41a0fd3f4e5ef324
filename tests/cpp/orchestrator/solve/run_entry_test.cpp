/*
 * Tests the entry that surrounds a solve. run_solve checks the id lengths, resets the per-run
 * state, builds the root context, announces the received state and only then calls the driver with
 * a RunScope. A driver error is recorded in the failure log, moves a run that is not yet completed
 * to the failed state, and closes it with one terminal event derived from the error. Refused ids
 * end earlier and leave neither events nor failure records. Each run has its own FakeRuntime,
 * whose sink tells attempted events from kept ones and can be set to refuse them.
 */
#include "orchestrator/solve/run_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "orchestrator/run/run_failure_log.h"
#include "orchestrator/solve/run_state_machine.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;
using testing::FakeRuntime;

// Run and trace ids stay unset, so the request id stands in for both. A test that passes a blank
// or long request id therefore also affects the ids derived from it.
SolveRequest make_request(std::string request_id = "r-1") {
  return SolveRequest{.request_id = std::move(request_id),
                      .problem = "Find x.",
                      .math_signature = "GeneralMathQuestion",
                      .run_id = std::nullopt,
                      .trace_id = std::nullopt};
}

// The error is captured by value, so the driver does not depend on the caller's object and returns
// a fresh copy on each call.
RunDriver failing_with(SolveError error) {
  return [error](const RunScope&) -> std::expected<void, SolveError> { return std::unexpected(error); };
}

// The flag is captured by reference and must outlive the driver. The driver returns success, so an
// unexpected call shows up in the flag and not as an error.
RunDriver never_called(bool& called) {
  return [&called](const RunScope&) -> std::expected<void, SolveError> {
    called = true;
    return {};
  };
}

std::vector<std::string> kinds_of(const std::vector<PublicTraceEvent>& events) {
  std::vector<std::string> kinds;
  for (const auto& e : events) kinds.push_back(e.kind);
  return kinds;
}

TEST(RunEntry, BlankTraceIdIsRefusedBeforeTheRunExists) {
  FakeRuntime f;
  // One node is counted up front so that the reset can be seen: the counter must be back at 0
  // after the refusal.
  f.runtime->run_usage().record_node();
  bool called = false;
  // No trace id is given, so the blank request id becomes the trace id and is refused as such.
  auto result = run_solve(*f.runtime, make_request("   "), never_called(called));
  ASSERT_FALSE(result.has_value());
  const auto* refused = result.error().get_if<solve_error::PlannerModel>();
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->error, PortError(PortErrorKind::InvalidInput, "empty_trace_id", "trace id must not be empty"));
  EXPECT_FALSE(called);
  // The refusal comes before the received event, so there is no run to close: no terminal event is
  // attempted and no failure is recorded.
  EXPECT_TRUE(f.sink->attempts.empty());
  EXPECT_TRUE(f.runtime->failure_log().snapshot().failures().empty());
  // The per-run state was reset all the same.
  EXPECT_EQ(f.runtime->run_usage().snapshot().nodes, 0U);
  // The ledger already carries the blank id, which shows that it was renewed for this run before
  // the trace id was checked.
  EXPECT_EQ(f.runtime->run_ledger()->trace_id(), std::optional<std::string>("   "));
}

TEST(RunEntry, IdsLongerThanTheBoundAreRefusedBeforeAnythingElse) {
  // The bound is inclusive: an id of kMaxSolveIdBytes passes, and one byte more is refused. The
  // first case uses the longest id in all three places at once.
  const std::string longest(kMaxSolveIdBytes, 'i');
  const std::string too_long(kMaxSolveIdBytes + 1, 'i');
  struct Case {
    std::string request_id;
    std::optional<std::string> run_id;
    std::optional<std::string> trace_id;
    std::optional<std::string_view> refused;  // the id named, or none
  };
  const std::vector<Case> cases = {
      {longest, longest, longest, std::nullopt},
      {too_long, std::nullopt, std::nullopt, "request_id"},
      {"r-1", too_long, "trace-9", "run_id"},
      {"r-1", "run-9", too_long, "trace_id"},
      // The first in request, run, trace order is named.
      {too_long, too_long, too_long, "request_id"},
      {"r-1", too_long, too_long, "run_id"},
  };
  for (const Case& c : cases) {
    FakeRuntime f;
    // Counts a node before the run. Unlike in the blank-id test it must still be there afterwards,
    // because the length check comes before the reset.
    f.runtime->run_usage().record_node();
    SolveRequest request = make_request(c.request_id);
    request.run_id = c.run_id;
    request.trace_id = c.trace_id;
    bool called = false;
    auto result = run_solve(*f.runtime, request, never_called(called));
    if (!c.refused) {
      EXPECT_TRUE(result.has_value());
      EXPECT_TRUE(called);
      continue;
    }
    ASSERT_FALSE(result.has_value());
    const auto* refused = result.error().get_if<solve_error::PlannerModel>();
    ASSERT_NE(refused, nullptr);
    // The message names the offending id and states the bound in bytes, so changing
    // kMaxSolveIdBytes means changing this text too.
    EXPECT_EQ(refused->error, PortError(PortErrorKind::InvalidInput, "solve_id_too_long",
                                        std::string(*c.refused) + " is longer than 1024 bytes"));
    EXPECT_FALSE(called);
    EXPECT_TRUE(f.sink->attempts.empty());
    EXPECT_TRUE(f.runtime->failure_log().snapshot().failures().empty());
    // Refused before the per-run state was reset.
    EXPECT_EQ(f.runtime->run_usage().snapshot().nodes, 1U);
  }
}

TEST(RunEntry, RefusedRootContextIsPlannerModel) {
  FakeRuntime f;
  SolveRequest request = make_request();
  // The trace id is valid here, so the run gets past the trace-id check and is refused when the
  // root context is built from the blank run id. The outcome is as quiet as for a blank trace id:
  // no event and no failure record.
  request.run_id = " ";
  request.trace_id = "trace-9";
  bool called = false;
  auto result = run_solve(*f.runtime, request, never_called(called));
  ASSERT_FALSE(result.has_value());
  const auto* refused = result.error().get_if<solve_error::PlannerModel>();
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->error.code(), "empty_run_id");
  EXPECT_FALSE(called);
  EXPECT_TRUE(f.sink->attempts.empty());
  EXPECT_TRUE(f.runtime->failure_log().snapshot().failures().empty());
}

TEST(RunEntry, DriverGetsTheRunAfterTheReceivedEvent) {
  FakeRuntime f;
  // Zero limits mean no limit. The fourth value is the wall time, from which a deadline would
  // otherwise be computed.
  f.set_host_limits(CanonicalHostLimits{0, 0, 0, 0, 0});
  SolveRequest request = make_request();
  bool called = false;
  auto result = run_solve(*f.runtime, request, [&](const RunScope& scope) -> std::expected<void, SolveError> {
    called = true;
    EXPECT_EQ(&scope.runtime, f.runtime.get());
    // Addresses are compared: the scope refers to the caller's request and does not copy it, so
    // the request must live as long as the run.
    EXPECT_EQ(&scope.request, &request);
    EXPECT_EQ(scope.root.operation_id(), "solve");
    EXPECT_EQ(scope.root.run_id(), "r-1");
    EXPECT_EQ(scope.root.trace_id(), "r-1");
    EXPECT_EQ(scope.root.deadline(), std::nullopt);  // no runtime deadline, no wall-time limit
    EXPECT_EQ(scope.state, SolveState::Received);
    // The received event has already taken number 1. Later events count on from this value through
    // the scope.
    EXPECT_EQ(scope.event_sequence, 1U);
    // The run token is a child of the runtime's token.
    EXPECT_FALSE(scope.root.cancellation().same_token(f.runtime->cancellation()));
    // Cancelling the parent token must reach the run's token. The driver still returns success,
    // and run_solve passes that on without turning it into a cancellation.
    f.runtime->cancellation().cancel();
    EXPECT_TRUE(scope.root.cancellation().is_cancelled());
    return {};
  });
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(called);
  const auto kept = f.sink->kept();
  // A successful run gets no terminal event from run_solve, which leaves the received event as the
  // only one.
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(kept[0], (PublicTraceEvent{1, "run_state_changed", "Solve request entered received state.", {},
                                       std::nullopt}));
  EXPECT_EQ(f.runtime->run_ledger()->trace_id(), std::optional<std::string>("r-1"));
  EXPECT_TRUE(f.runtime->failure_log().snapshot().failures().empty());
}

TEST(RunEntry, DeadlineIsTheRuntimesElseTheHostWallTime) {
  // Both a deadline and a wall time of 5000 ms are set. If the wall time won, the driver would see
  // a value about five seconds from now instead of the given deadline.
  FakeRuntime own;
  own.runtime->with_request_controls(
      RequestControls{.deadline = 32503680000000ULL, .cancellation = {}, .host_limits = {0, 0, 0, 5000, 0}});
  std::optional<std::uint64_t> seen;
  auto capture = [&seen](const RunScope& scope) -> std::expected<void, SolveError> {
    seen = scope.root.deadline();
    return {};
  };
  ASSERT_TRUE(run_solve(*own.runtime, make_request(), capture));
  EXPECT_EQ(seen, std::optional<std::uint64_t>(32503680000000ULL));

  FakeRuntime host;
  host.set_host_limits(CanonicalHostLimits{0, 0, 0, 60000, 0});
  // run_solve reads the clock somewhere between these two readings, so the deadline can only be
  // bounded: at least before + 60000 and at most after + 60000.
  const std::uint64_t before = core::now_unix_ms().value();
  ASSERT_TRUE(run_solve(*host.runtime, make_request(), capture));
  const std::uint64_t after = core::now_unix_ms().value();
  ASSERT_TRUE(seen.has_value());
  EXPECT_GE(*seen, before + 60000);
  EXPECT_LE(*seen, after + 60000);
}

TEST(RunEntry, GivenRunAndTraceIdsNameTheRun) {
  FakeRuntime f;
  SolveRequest request = make_request();
  request.run_id = "run-7";
  request.trace_id = "trace-7";
  ASSERT_TRUE(run_solve(*f.runtime, request, [](const RunScope& scope) -> std::expected<void, SolveError> {
    EXPECT_EQ(scope.root.run_id(), "run-7");
    EXPECT_EQ(scope.root.trace_id(), "trace-7");
    // The key joins run id, trace id and operation id. The request id does not appear in it once
    // both other ids are given.
    EXPECT_EQ(scope.root.idempotency_key(), "run-7:trace-7:solve");
    return {};
  }));
  EXPECT_EQ(f.runtime->run_ledger()->trace_id(), std::optional<std::string>("trace-7"));
}

TEST(RunEntry, SolveCanonicalReturnsTheDriversResultUnchanged) {
  FakeRuntime f;
  // The template argument and the explicit std::function fix the result type, which here is a
  // string rather than the void that run_solve returns.
  auto result = solve_canonical<std::string>(
      *f.runtime, make_request(),
      std::function<std::expected<std::string, SolveError>(const RunScope&)>(
          [](const RunScope&) -> std::expected<std::string, SolveError> { return "result"; }));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, "result");

  FakeRuntime g;
  auto failed = solve_canonical<std::string>(
      *g.runtime, make_request(),
      std::function<std::expected<std::string, SolveError>(const RunScope&)>(
          [](const RunScope&) -> std::expected<std::string, SolveError> {
            return std::unexpected(SolveError::dependency_stall());
          }));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().kind(), SolveErrorKind::DependencyStall);
  // A failure inside solve_canonical closes the run as it does in run_solve: received state,
  // failed state, then the terminal event.
  EXPECT_EQ(g.sink->kept_kinds(), (std::vector<std::string>{"run_state_changed", "run_state_changed", "run_failed"}));
}

TEST(RunEntry, AnEmptyDriverFailsTheRunInsteadOfBeingCalled) {
  FakeRuntime f;
  // Calling an empty std::function would throw std::bad_function_call. The missing driver is
  // reported as a failed node instead, after the received event, so the run still closes in the
  // usual way.
  auto result = solve_canonical<int>(*f.runtime, make_request(),
                                     std::function<std::expected<int, SolveError>(const RunScope&)>());
  ASSERT_FALSE(result.has_value());
  const auto* failed = result.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->component, "solve_pipeline");
  EXPECT_EQ(failed->error.code(), "solve_pipeline_stage_missing");
  EXPECT_EQ(f.sink->kept_kinds(), (std::vector<std::string>{"run_state_changed", "run_state_changed", "run_failed"}));
}

// Every failed run that passed the trace-id and root-context checks: the
// received event, the failed state, exactly one terminal event after them.
TEST(RunEntry, FailedRunsCloseWithOneTerminalEvent) {
  // Pairs an error with the kind of its terminal event and the outcome named in the message.
  struct Case {
    SolveError error;
    std::string_view terminal_kind;
    std::string_view outcome;
  };
  // Kind and outcome are chosen separately, so neither follows from the other. An exceeded
  // deadline gives run_timed_out but counts as BudgetExhausted; a missing result gives run_failed
  // with VerificationRejected. For a rejected strategy profile the error code decides:
  // request_budget_exceeds_host counts as BudgetExhausted, strategy_facade_rejected as
  // UnrecoverableError.
  const Case cases[] = {
      {SolveError::cancelled(), "run_cancelled", "Cancelled"},
      {SolveError::deadline_exceeded(), "run_timed_out", "BudgetExhausted"},
      {SolveError::budget_exhausted(), "run_budget_exhausted", "BudgetExhausted"},
      {SolveError::result_missing(), "run_failed", "VerificationRejected"},
      {SolveError::verification_rejected("verify:terminal", "fail"), "run_verification_rejected",
       "VerificationRejected"},
      {SolveError::synthesis_candidate_mismatch(), "run_verification_rejected", "VerificationRejected"},
      {SolveError::strategy_profile_rejected(PortError(PortErrorKind::Rejected, "request_budget_exceeds_host", "m")),
       "run_failed", "BudgetExhausted"},
      {SolveError::strategy_profile_rejected(PortError(PortErrorKind::Rejected, "strategy_facade_rejected", "m")),
       "run_failed", "UnrecoverableError"},
      {SolveError::compile_failed({"a", "b"}), "run_failed", "UnrecoverableError"},
      {SolveError::invalid_transition(SolveState::Running, SolveState::Completed), "run_failed",
       "UnrecoverableError"},
  };
  for (const Case& c : cases) {
    FakeRuntime f;
    auto result = run_solve(*f.runtime, make_request(), failing_with(c.error));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(), c.error.display());

    const auto kept = f.sink->kept();
    // An assertion and not an expectation, because kept[1] and kept[2] are read below.
    ASSERT_EQ(kinds_of(kept),
              (std::vector<std::string>{"run_state_changed", "run_state_changed", std::string(c.terminal_kind)}))
        << c.error.display();
    EXPECT_EQ(kept[1].summary, "Solve request entered failed state.");
    const PublicTraceEvent& terminal = kept[2];
    // Received took number 1 and the failed state number 2, so the terminal event is number 3.
    EXPECT_EQ(terminal.sequence, 3U);
    EXPECT_EQ(terminal.node_id, std::optional<std::string>("runtime"));
    EXPECT_TRUE(terminal.summary.starts_with("Canonical solve stopped as " + std::string(c.outcome) + ";"))
        << terminal.summary;
    EXPECT_NE(terminal.summary.find("final_stop_reason=Some(" + std::string(c.outcome) + ")"), std::string::npos);
    const SolveFailureRecord record = c.error.failure_record();
    // The reference is made of run id, position in the failure trace and error code. The 1 is the
    // first failure, not the number of the event.
    EXPECT_EQ(terminal.evidence_refs, (std::vector<std::string>{"failure://r-1/1/" + record.error.code()}));
    EXPECT_EQ(f.sink->attempts.size(), 3U);

    const core::FailureTrace trace = f.runtime->failure_log().snapshot();
    // run_solve records the driver's error exactly once and sets the stop reason on the same
    // trace, so log and terminal event tell the same story.
    ASSERT_EQ(trace.failures().size(), 1U);
    EXPECT_EQ(trace.failures()[0].code, record.error.code());
    EXPECT_EQ(core::run_outcome_name(*trace.stop_reason()), c.outcome);
  }
}

TEST(RunEntry, TerminalMessageCarriesTheTraceAndBothUsages) {
  FakeRuntime f;
  auto result = run_solve(*f.runtime, make_request(), [&f](const RunScope&) -> std::expected<void, SolveError> {
    // Two separate usages are filled with different numbers, for instance 2 tool calls against 1
    // and 1 node against 4. A message that mixed up its sources would fail.
    f.runtime->run_usage().record_node();
    f.runtime->run_usage().record_tool_call();
    f.runtime->run_usage().record_tool_call();
    f.runtime->ledger_usage()->store(contracts::RequestBudgetUsage{.model_calls = 2, .tokens = 900, .tool_calls = 1,
                                                                  .verifier_calls = 3, .nodes = 4,
                                                                  .peak_internal_concurrency = 1,
                                                                  .wall_time_ms = 12, .cost_micro_usd = 9000});
    return std::unexpected(SolveError::node_failed("planner", "tool_registry",
                                                   PortError(PortErrorKind::Unavailable, "tools_down", "m")));
  });
  ASSERT_FALSE(result.has_value());
  const std::string summary = f.sink->kept().back().summary;
  // The runtime's own wall time is measured and varies from run to run. The text is therefore
  // checked up to wall_ms= and again from the closing bracket on.
  EXPECT_TRUE(summary.starts_with(
      "Canonical solve stopped as UnrecoverableError; first_causal_failure(domain=Tool, kind=Unavailable, "
      "code=tools_down, action=Recover); final_stop_reason=Some(UnrecoverableError); "
      "runtime_usage(provider_tokens_if_available=0, tools=2, nodes=1, wall_ms="))
      << summary;
  EXPECT_TRUE(summary.ends_with(
      "); request_budget(model_calls=2, tokens=900, tools=1, verifiers=3, nodes=4, wall_ms=12, "
      "local_admission_cost_micro_usd=9000); cost_usage_source=local_admission_budget; "
      "cost_model_version=local-reserved-token-ceiling-v1."))
      << summary;
  EXPECT_EQ(f.sink->kept().back().evidence_refs, (std::vector<std::string>{"failure://r-1/1/tools_down"}));
}

TEST(RunEntry, TerminalMessageWithoutACausalFailure) {
  // An empty snapshot still gives a complete message: a placeholder cause with the code
  // canonical_failure_trace_missing fills the gap. The stop reason is None although the outcome is
  // Cancelled, because it is read from the snapshot and not from the outcome argument.
  const FailureTraceSnapshot empty;
  EXPECT_EQ(terminal_run_message(core::RunOutcome::Cancelled, empty, RunUsageSnapshot{.tokens = 5, .tool_calls = 1,
                                                                                         .nodes = 2, .wall_ms = 3},
                                 contracts::RequestBudgetUsage{}),
            "Canonical solve stopped as Cancelled; first_causal_failure(domain=Internal, kind=Internal, "
            "code=canonical_failure_trace_missing, action=Raise); final_stop_reason=None; "
            "runtime_usage(provider_tokens_if_available=5, tools=1, nodes=2, wall_ms=3); request_budget(model_calls=0, "
            "tokens=0, tools=0, verifiers=0, nodes=0, wall_ms=0, local_admission_cost_micro_usd=0); "
            "cost_usage_source=local_admission_budget; cost_model_version=local-reserved-token-ceiling-v1.");
  // Without a causal failure there is nothing to refer to, so no reference is made up from the
  // placeholder.
  EXPECT_EQ(terminal_failure_reference("r-1", empty), std::nullopt);

  FailureTraceSnapshot third;
  third.first_causal_failure = core::FailureRecord{"planner_blueprint_rejected", "m", 3, core::FailureAction::Raise,
                                                   core::FailureCategory::Model, PortErrorKind::InvalidInput};
  EXPECT_EQ(terminal_failure_reference("r-1", third),
            std::optional<std::string>("failure://r-1/3/planner_blueprint_rejected"));
}

TEST(RunEntry, CancelledBeforeTheRunUsesTheFreshEventContext) {
  FakeRuntime f;
  // Cancelled before run_solve starts, so the run's child token is cancelled from the beginning
  // and the driver is never reached.
  f.runtime->cancellation().cancel();
  bool called = false;
  auto result = run_solve(*f.runtime, make_request(), never_called(called));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::Cancelled);
  EXPECT_FALSE(called);
  // No received event; the failed state could not be announced under the
  // cancelled run context; the terminal event was recorded regardless.
  const auto kept = f.sink->kept();
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(kept[0].kind, "run_cancelled");
  // Only a kept event uses up a number. The events before this one were not kept, so the terminal
  // event gets number 1.
  EXPECT_EQ(kept[0].sequence, 1U);
  EXPECT_TRUE(kept[0].summary.starts_with("Canonical solve stopped as Cancelled;"));
  EXPECT_EQ(f.sink->attempts_of("run_cancelled"), 1U);
}

TEST(RunEntry, ExpiredDeadlineStopsAsTimedOut) {
  FakeRuntime f;
  // A deadline of 1 lies long in the past, so the run has expired before its first event. As with
  // early cancellation, only the terminal event is kept.
  f.runtime->with_request_controls(RequestControls{.deadline = 1, .cancellation = {}, .host_limits = {}});
  bool called = false;
  auto result = run_solve(*f.runtime, make_request(), never_called(called));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::DeadlineExceeded);
  EXPECT_FALSE(called);
  const auto kept = f.sink->kept();
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(kept[0].kind, "run_timed_out");
  EXPECT_TRUE(kept[0].summary.starts_with("Canonical solve stopped as BudgetExhausted;"));
}

TEST(RunEntry, ASinkThatRefusesEverythingStopsTheRunWithItsError) {
  FakeRuntime f;
  // Refuses from the first attempt on, so even the received event cannot be recorded. The sink's
  // error then becomes the run's error, and the driver is not called.
  f.sink->refuse_from = 1;
  bool called = false;
  auto result = run_solve(*f.runtime, make_request(), never_called(called));
  ASSERT_FALSE(result.has_value());
  const auto* failed = result.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->node_id, "runtime");
  EXPECT_EQ(failed->component, "event_sink");
  EXPECT_EQ(failed->error.code(), "fake_sink_refused");
  EXPECT_FALSE(called);
  // Received, then the failed state, then one terminal attempt; all refused.
  EXPECT_EQ(kinds_of(f.sink->attempts), (std::vector<std::string>{"run_state_changed", "run_state_changed",
                                                                   "run_failed"}));
  EXPECT_TRUE(f.sink->kept().empty());
  // The number advances only when an event is kept, so all three refused attempts carry 1 and
  // leave no gap in the sequence.
  for (const auto& attempt : f.sink->attempts) EXPECT_EQ(attempt.sequence, 1U);
}

TEST(RunEntry, ARefusedTerminalEventIsDroppedNotRetried) {
  FakeRuntime f;
  // Only the terminal kind is refused here; both state changes still go through.
  f.sink->refused_kinds = {"run_budget_exhausted"};
  auto result = run_solve(*f.runtime, make_request(), failing_with(SolveError::budget_exhausted()));
  ASSERT_FALSE(result.has_value());
  // The caller still gets the driver's budget error. A sink refusal at this point does not replace
  // it, unlike a refusal of the received event.
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(f.sink->attempts_of("run_budget_exhausted"), 1U);
  EXPECT_EQ(f.sink->kept_kinds(), (std::vector<std::string>{"run_state_changed", "run_state_changed"}));
}

TEST(RunEntry, ACompletedRunStaysCompletedAndStillGetsItsTerminalEvent) {
  FakeRuntime f;
  auto result = run_solve(*f.runtime, make_request(), [&f](const RunScope& scope) -> std::expected<void, SolveError> {
    // Walks through the states in order up to Completed. transition advances the state and the
    // event number through the scope, so run_solve sees a completed run when the driver then
    // returns an error.
    for (const SolveState next : {SolveState::Planned, SolveState::Compiled, SolveState::Running,
                                  SolveState::Selecting, SolveState::Synthesizing, SolveState::Completed}) {
      EXPECT_TRUE(transition(*f.runtime, scope.root, scope.state, next, scope.event_sequence));
    }
    return std::unexpected(SolveError::node_failed(
        "result", "failure_trace", PortError(PortErrorKind::Rejected, "unrecovered_failure_cannot_complete", "m")));
  });
  ASSERT_FALSE(result.has_value());
  const auto kept = f.sink->kept();
  // The received event and six transitions make seven events; the terminal event is the eighth.
  ASSERT_EQ(kept.size(), 8U);
  EXPECT_EQ(kept[6].summary, "Solve request entered completed state.");
  EXPECT_EQ(kept[7].kind, "run_failed");
  EXPECT_EQ(kept[7].sequence, 8U);
  EXPECT_EQ(f.sink->attempts_of("run_state_changed"), 7U);  // no attempt to announce Failed
}

TEST(RunEntry, AnAlreadyFinishedTraceIsReplacedByAStandAloneOne) {
  FakeRuntime f;
  auto result = run_solve(*f.runtime, make_request(), [&f](const RunScope&) -> std::expected<void, SolveError> {
    // Finishes the runtime's failure trace before the error is returned, so the stop reason is
    // already Completed when run_solve comes to close the run.
    EXPECT_TRUE(f.runtime->finish_failure_trace(core::RunOutcome::Completed));
    return std::unexpected(SolveError::budget_exhausted());
  });
  ASSERT_FALSE(result.has_value());
  // The message must describe this error and this stop reason, not the finished trace, so its
  // cause and final reason are built from a separate trace.
  const std::string summary = f.sink->kept().back().summary;
  EXPECT_TRUE(summary.starts_with("Canonical solve stopped as BudgetExhausted; first_causal_failure(domain=Budget"))
      << summary;
  EXPECT_NE(summary.find("final_stop_reason=Some(BudgetExhausted)"), std::string::npos) << summary;
  // The runtime's own trace keeps the stop reason it had.
  EXPECT_EQ(f.runtime->failure_log().snapshot().stop_reason(), core::RunOutcome::Completed);
}

TEST(RunEntry, AFailureTheDriverAlreadyRecordedIsRecordedOnce) {
  FakeRuntime f;
  const SolveError error = SolveError::dependency_stall();
  auto result = run_solve(*f.runtime, make_request(), [&](const RunScope& scope) -> std::expected<void, SolveError> {
    // The driver logs the same error that it then returns. run_solve records driver errors as
    // well, so it has to recognise this one; otherwise the trace would hold two failures for one
    // cause.
    record_failure(scope.runtime.failure_log(), error);
    return std::unexpected(error);
  });
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(f.runtime->failure_log().snapshot().failures().size(), 1U);
}

}  // namespace
}  // namespace pellrun::orchestrator
