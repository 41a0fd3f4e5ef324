/*
 * Exercises the planner's model call, which tries at most three times on transient failures, sends
 * the full prompt first and the compact one afterwards, and waits between attempts. Each call test
 * scripts a fake model through a PlanningHarness, makes the call, then reads back what the harness
 * gathered: requests, waits, events, the failure trace and the ledger's usage. After a transient
 * failure, control passes through the retry event, the wait, the prompt size check and a new
 * reservation before the model is asked again, and several tests break the path at one of these
 * steps. The closing tests run the real sleeper against the clock.
 */
#include "orchestrator/solve/planner_model_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cpp/orchestrator/solve/planning_fakes.h"

namespace pellrun::orchestrator {
namespace {

using core::FailureAction;
using core::PortError;
using core::PortErrorKind;
using std::chrono::milliseconds;
using testing::PlanningHarness;
using testing::port_error;

// The prompts differ in length as well as text, 19 bytes against 14, so the token charge shows
// which one was sent just as the recorded request does.
constexpr std::string_view kFullPrompt = "FULL PLANNER PROMPT";
constexpr std::string_view kCompactPrompt = "COMPACT PROMPT";

// Passes the harness's own planner context and ledger and a sleeper that notes each wait in
// h.sleeps. Tests that need another context or sleeper call invoke_planner_model directly.
std::expected<std::string, SolveError> invoke(PlanningHarness& h, std::string_view full = kFullPrompt,
                                              std::string_view compact = kCompactPrompt) {
  return invoke_planner_model(h.scope(), h.planner, *h.ledger, full, compact, h.recording_sleeper());
}

// Checks the delay function alone, without a model or a harness, so a wrong wait in the retry
// tests can be traced either to this schedule or to the loop that uses it.
TEST(PlannerRetryBackoff, ShortScheduleNormallyLongUnderPressure) {
  struct Case {
    PortError error;
    // The retry loop passes the number of the attempt that just failed, counted from 1: its waits
    // of 2000 and 5000 ms match the rows for 1 and 2. Rows 0 and 7 pin the ends, where the first
    // and last delays simply continue.
    std::uint32_t attempt;
    milliseconds wait;
  };
  // Every row is Transient, so only the code and message choose the schedule. Either can signal
  // pressure: err-20014 does so as a code, and -20014 inside a message. The phrases are matched as
  // written, so the final row, "ratelimit" without a space, stays on the short schedule at 2000
  // ms.
  const Case cases[] = {
      {port_error(PortErrorKind::Transient, "socket_reset", "connection reset"), 0, milliseconds(2000)},
      {port_error(PortErrorKind::Transient, "socket_reset", "connection reset"), 1, milliseconds(2000)},
      {port_error(PortErrorKind::Transient, "socket_reset", "connection reset"), 2, milliseconds(5000)},
      {port_error(PortErrorKind::Transient, "socket_reset", "connection reset"), 7, milliseconds(5000)},
      {port_error(PortErrorKind::Transient, "provider", "RATE LIMIT reached"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "RATE LIMIT reached"), 2, milliseconds(45000)},
      {port_error(PortErrorKind::Transient, "http_retryable", "status 502"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "model_attempt_timeout", "slow"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "Server Overloaded"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "temporarily unavailable"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "err-20014", "x"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "code -20014"), 2, milliseconds(45000)},
      {port_error(PortErrorKind::Transient, "provider", "请稍后再试"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "体验过于火爆"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "the model is busy"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "request throttled"), 1, milliseconds(15000)},
      {port_error(PortErrorKind::Transient, "provider", "ratelimit"), 1, milliseconds(2000)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(planner_retry_backoff(c.error, c.attempt), c.wait) << c.error.display() << " attempt " << c.attempt;
  }
}

TEST(InvokePlannerModel, FirstReplyIsReturnedWithoutRetryOrEvent) {
  PlanningHarness h;
  h.model->reply("blueprint", "{\"plan\":1}");
  auto reply = invoke(h);
  // Stops the test here on failure, because dereferencing an expected that holds an error is
  // undefined behaviour.
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, "{\"plan\":1}");
  ASSERT_EQ(h.model->requests.size(), 1U);
  EXPECT_EQ(h.model->requests[0],
            (ModelRequest{.operation = "blueprint", .prompt = std::string(kFullPrompt),
                          .response_schema_id = "solution-blueprint.json"}));
  // The call runs under the context named planner, while the request itself carries the operation
  // blueprint; the two names are checked separately.
  EXPECT_EQ(h.model->context_operations[0], "planner");
  EXPECT_TRUE(h.sleeps.empty());
  EXPECT_TRUE(h.event_kinds().empty());
  EXPECT_TRUE(h.failure_trace().recovery_attempts().empty());
  // One model call charged: prompt bytes + 2304 tokens.
  auto used = h.ledger->committed_usage();
  ASSERT_TRUE(used.has_value());
  EXPECT_EQ(used->model_calls, 1U);
  // The charge counts prompt bytes as tokens and adds a fixed 2304 per call, here 19 + 2304 =
  // 2323. The length of the reply plays no part.
  EXPECT_EQ(used->tokens, kFullPrompt.size() + 2304);
}

TEST(InvokePlannerModel, TwoTransientFailuresThenAReplyRetryWithTheCompactPrompt) {
  PlanningHarness h;
  // Scripted outcomes for one operation are used up in order, one per attempt, so the third
  // attempt gets the reply.
  h.model->fail("blueprint", port_error(PortErrorKind::Transient, "socket_reset"))
      .fail("blueprint", port_error(PortErrorKind::Transient, "socket_reset"))
      .reply("blueprint", "third time");
  auto reply = invoke(h);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, "third time");

  ASSERT_EQ(h.model->requests.size(), 3U);
  EXPECT_EQ(h.model->requests[0].prompt, kFullPrompt);
  EXPECT_EQ(h.model->requests[1].prompt, kCompactPrompt);
  EXPECT_EQ(h.model->requests[2].prompt, kCompactPrompt);
  EXPECT_EQ(h.sleeps, (std::vector<milliseconds>{milliseconds(2000), milliseconds(5000)}));

  const auto events = h.events_of("planner_retry_scheduled");
  ASSERT_EQ(events.size(), 2U);
  // The compact prompt is mentioned only in the first event, where the prompt changes. The second
  // retry keeps the same prompt, so its summary leaves the phrase out.
  EXPECT_EQ(events[0].summary,
            "Planner phase blueprint failed transiently on attempt 1; scheduling bounded attempt 2 with a compact "
            "public blueprint prompt after 2000ms within the same request budget.");
  EXPECT_EQ(events[1].summary,
            "Planner phase blueprint failed transiently on attempt 2; scheduling bounded attempt 3 after 5000ms "
            "within the same request budget.");
  EXPECT_TRUE(events[0].evidence_refs.empty());
  EXPECT_EQ(events[0].node_id, "planner");

  const core::FailureTrace trace = h.failure_trace();
  // The same failure twice in a row is filed once.
  ASSERT_EQ(trace.failures().size(), 1U);
  EXPECT_EQ(trace.failures()[0].code, "socket_reset");
  EXPECT_EQ(trace.failures()[0].category, core::FailureCategory::Model);
  const auto& attempts = trace.recovery_attempts();
  // Unlike the failures, recovery attempts are not merged: two retries plus the final success give
  // three entries.
  ASSERT_EQ(attempts.size(), 3U);
  EXPECT_EQ(attempts[0].operation, "planner:blueprint:attempt:2");
  EXPECT_TRUE(attempts[0].unrecovered);
  EXPECT_EQ(attempts[1].operation, "planner:blueprint:attempt:3");
  EXPECT_TRUE(attempts[1].unrecovered);
  // The success adds a second entry for attempt 3 instead of altering the earlier one, so a reader
  // of the trace must take the last entry for an operation as its outcome.
  EXPECT_EQ(attempts[2].operation, "planner:blueprint:attempt:3");
  EXPECT_FALSE(attempts[2].unrecovered);
  EXPECT_EQ(attempts[2].action, FailureAction::Retry);

  auto used = h.ledger->committed_usage();
  EXPECT_EQ(used->model_calls, 3U);
  // Each attempt is charged in full, including the failed ones: 19 + 2 * 14 + 3 * 2304 = 6959
  // tokens.
  EXPECT_EQ(used->tokens, kFullPrompt.size() + 2 * kCompactPrompt.size() + 3 * 2304);
}

TEST(InvokePlannerModel, PressureWaitsLonger) {
  PlanningHarness h;
  h.model->fail("blueprint", port_error(PortErrorKind::Transient, "provider", "RATE LIMIT exceeded"))
      .fail("blueprint", port_error(PortErrorKind::Transient, "provider", "RATE LIMIT exceeded"))
      .reply("blueprint", "ok");
  ASSERT_TRUE(invoke(h).has_value());
  // Same path as the socket_reset case, but the message moves both waits to the long schedule. The
  // event summaries must quote the same delays that were slept.
  EXPECT_EQ(h.sleeps, (std::vector<milliseconds>{milliseconds(15000), milliseconds(45000)}));
  const auto events = h.events_of("planner_retry_scheduled");
  ASSERT_EQ(events.size(), 2U);
  EXPECT_NE(events[0].summary.find("after 15000ms"), std::string::npos);
  EXPECT_NE(events[1].summary.find("after 45000ms"), std::string::npos);
}

TEST(InvokePlannerModel, ThreeTransientFailuresGivePlannerModelWithTheLastError) {
  PlanningHarness h;
  // Distinct codes show which error survives, and keep the trace from merging the failures into
  // one.
  h.model->fail("blueprint", port_error(PortErrorKind::Transient, "first"))
      .fail("blueprint", port_error(PortErrorKind::Transient, "second"))
      .fail("blueprint", port_error(PortErrorKind::Transient, "third"));
  auto reply = invoke(h);
  ASSERT_FALSE(reply.has_value());
  const auto* model = reply.error().get_if<solve_error::PlannerModel>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->error.code(), "third");
  // Three attempts leave only two gaps, so the last failure brings neither an event nor a wait.
  EXPECT_EQ(h.events_of("planner_retry_scheduled").size(), 2U);
  EXPECT_EQ(h.sleeps.size(), 2U);
  // Only the retried failures are filed here; the last is the caller's.
  EXPECT_EQ(h.failure_trace().failures().size(), 2U);
}

TEST(InvokePlannerModel, ANonTransientFailureIsReturnedAtOnce) {
  for (PortErrorKind kind : {PortErrorKind::Unavailable, PortErrorKind::Rejected, PortErrorKind::Internal,
                             PortErrorKind::InvalidInput}) {
    // A fresh harness for each kind keeps the events, sleeps and trace of one pass from hiding or
    // faking those of the next.
    PlanningHarness h;
    h.model->fail("blueprint", port_error(kind, "down"));
    auto reply = invoke(h);
    ASSERT_FALSE(reply.has_value());
    const auto* model = reply.error().get_if<solve_error::PlannerModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->error.kind(), kind);
    EXPECT_TRUE(h.sleeps.empty());
    EXPECT_TRUE(h.event_kinds().empty());
    EXPECT_TRUE(h.failure_trace().failures().empty());
  }
}

TEST(InvokePlannerModel, PromptLimitIsCheckedBeforeAnyReservation) {
  {
    PlanningHarness h;
    h.model->reply("blueprint", "ok");
    // 16384 bytes is the largest prompt accepted, and one byte more is refused, so the bound is
    // inclusive.
    const std::string exact(16384, 'p');
    EXPECT_TRUE(invoke(h, exact).has_value());
  }
  PlanningHarness h;
  const std::string over(16385, 'p');
  auto reply = invoke(h, over);
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(h.ledger->committed_usage()->model_calls, 0U);
  // The error kind is BudgetExhausted, yet the ledger is not marked exhausted and the run is not
  // cancelled. An oversized prompt fails this call only, whereas a refused reservation ends the
  // run.
  EXPECT_EQ(h.ledger->exhaustion(), std::nullopt);
  EXPECT_FALSE(h.root.cancellation().is_cancelled());
}

TEST(InvokePlannerModel, OversizedCompactPromptFailsAtTheSecondAttemptAfterTheWait) {
  PlanningHarness h;
  // One scripted failure is enough, since the second attempt must fail before it reaches the
  // model.
  h.model->fail("blueprint", port_error(PortErrorKind::Transient, "socket_reset"));
  const std::string compact(16385, 'c');
  auto reply = invoke(h, kFullPrompt, compact);
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), SolveErrorKind::BudgetExhausted);
  // The size check covers only the prompt of the attempt at hand. The compact prompt is therefore
  // not measured until the event is out and the 2000 ms wait is over.
  EXPECT_EQ(h.sleeps, std::vector<milliseconds>{milliseconds(2000)});
  EXPECT_EQ(h.events_of("planner_retry_scheduled").size(), 1U);
  EXPECT_EQ(h.model->requests.size(), 1U);
}

TEST(InvokePlannerModel, ARefusedReservationIsReturnedUnchanged) {
  RequestBudgetLimits limits = testing::generous_limits();
  // The first attempt uses up the single allowed call even though it fails, so the reservation for
  // the second is the one refused.
  limits.max_model_calls = 1;
  PlanningHarness h(limits);
  h.model->fail("blueprint", port_error(PortErrorKind::Transient, "socket_reset"));
  auto reply = invoke(h);
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), SolveErrorKind::BudgetExhausted);
  // Here the ledger itself refuses, which records the exhaustion and cancels the root context, so
  // other work under that root is stopped too.
  ASSERT_TRUE(h.ledger->exhaustion().has_value());
  EXPECT_TRUE(h.root.cancellation().is_cancelled());
}

TEST(InvokePlannerModel, AReplyOfACancelledCallIsDiscarded) {
  PlanningHarness h;
  // The callback cancels the root as the reply is delivered. A successful reply must still be
  // dropped, so the context has to be checked after the model returns and not just before.
  h.model->reply("blueprint", "late reply", [&h] { h.root.cancellation().cancel(); });
  auto reply = invoke(h);
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), SolveErrorKind::Cancelled);
}

TEST(InvokePlannerModel, AnExpiredDeadlineEndsTheCallAsDeadlineExceeded) {
  PlanningHarness h;
  // A planner context whose deadline passed long ago.
  auto expired = core::OperationContext::root("run-1", "trace-1", 1, core::CancellationToken()).value();
  auto planner = core::OperationContext::child_str(expired, "planner").value();
  // A reply is scripted so that the error can come only from the deadline, not from a model with
  // nothing to say.
  h.model->reply("blueprint", "reply");
  auto reply = invoke_planner_model(h.scope(), planner, *h.ledger, kFullPrompt, kCompactPrompt, h.recording_sleeper());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), SolveErrorKind::DeadlineExceeded);
}

TEST(InvokePlannerModel, CancellationDuringTheWaitStopsTheNextAttempt) {
  PlanningHarness h;
  h.model->fail("blueprint", port_error(PortErrorKind::Transient, "socket_reset"));
  std::vector<bool> cancelled_when_asked;
  // The sleeper returns nothing, so it cannot report that the wait was cut short. The call has to
  // look at the cancellation state itself before the next attempt.
  const RetrySleeper cancelling = [&](milliseconds, const core::CancellationToken& token) {
    cancelled_when_asked.push_back(token.is_cancelled());
    h.root.cancellation().cancel();  // the run is cancelled while it waits
  };
  auto reply = invoke_planner_model(h.scope(), h.planner, *h.ledger, kFullPrompt, kCompactPrompt, cancelling);
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error().kind(), SolveErrorKind::Cancelled);
  // The token was still live when the wait began, which proves that the cancellation came from
  // within the wait.
  EXPECT_EQ(cancelled_when_asked, std::vector<bool>{false});
  EXPECT_EQ(h.model->requests.size(), 1U);
}

TEST(InvokePlannerModel, ARefusedRetryEventEndsTheCall) {
  PlanningHarness h;
  // The retry event is published before the wait, so a refusal by the sink ends the call with no
  // sleep recorded, and the failure is blamed on event_sink, not on the model.
  h.sink->refused_kinds.insert("planner_retry_scheduled");
  h.model->fail("blueprint", port_error(PortErrorKind::Transient, "socket_reset"));
  auto reply = invoke(h);
  ASSERT_FALSE(reply.has_value());
  const auto* failed = reply.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->node_id, "planner");
  EXPECT_EQ(failed->component, "event_sink");
  EXPECT_TRUE(h.sleeps.empty());
}

TEST(CancellableSleeper, WakesOnCancelInsteadOfWaitingOut) {
  const RetrySleeper sleeper = cancellable_sleeper();
  core::CancellationToken parent;
  // Waiting on a child token shows that cancelling the parent wakes sleepers further down, as
  // happens when a whole run is cancelled.
  const core::CancellationToken token = parent.child();
  // The lambda copies the token, and copies share their state, so cancelling the copy reaches the
  // child. The jthread joins when it goes out of scope, so it cannot outlive the test.
  std::jthread canceller([parent] {
    std::this_thread::sleep_for(milliseconds(20));
    parent.cancel();
  });
  // A wait far longer than the test timeout returns once the run is
  // cancelled.
  sleeper(milliseconds(3600000), token);
  EXPECT_TRUE(token.is_cancelled());

  // Covers a token cancelled before the wait starts: the sleeper must test the state first, since
  // no later signal would come to wake it.
  core::CancellationToken cancelled;
  cancelled.cancel();
  sleeper(milliseconds(3600000), cancelled);  // returns at once
}

TEST(CancellableSleeper, WaitsTheDelayWithoutCancel) {
  const auto start = std::chrono::steady_clock::now();
  cancellable_sleeper()(milliseconds(5), core::CancellationToken());
  // Only the lower bound is checked, because a loaded machine may wake the thread late. The steady
  // clock never runs backwards, so the difference is reliable.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(5));
}

}  // namespace
}  // namespace pellrun::orchestrator
