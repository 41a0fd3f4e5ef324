/*
 * Pins the rules by which failures are classified, recorded and turned into a final run outcome. A
 * failure's category and kind select a disposition; a FailureTrace appends numbered records that
 * carry the chosen action, keeps recovery attempts beside them and accepts one final stop reason.
 * What finish accepts depends on what was recorded before: a non-completed outcome needs a
 * failure, and Completed after a failure needs a last recovery attempt that resolved it.
 * validate_success_answer works without a trace, from an outcome and a JSON answer alone.
 */
#include "core/failure_trace.h"

#include <gtest/gtest.h>

#include <string>

namespace pellrun::core {
namespace {

using enum FailureAction;
using Cat = FailureCategory;
using Kind = PortErrorKind;

// Position matters: ClassificationTable uses one index for this array and for Row::by_category, so
// reordering one without the other compares against the wrong column.
constexpr Cat kCategories[] = {Cat::Contract, Cat::Model,        Cat::Tool,    Cat::Verifier,
                               Cat::Budget,   Cat::Cancellation, Cat::Internal};

// The leading bool is true in kRetry alone; the other two values are the action and the run
// outcome. Even kRetry carries an outcome, UnrecoverableError.
constexpr FailureDisposition kRaiseUnrecoverable{false, Raise, RunOutcome::UnrecoverableError};
constexpr FailureDisposition kRecoverUnrecoverable{false, Recover, RunOutcome::UnrecoverableError};
constexpr FailureDisposition kRetry{true, Retry, RunOutcome::UnrecoverableError};
constexpr FailureDisposition kBudget{false, Raise, RunOutcome::BudgetExhausted};
constexpr FailureDisposition kCancelled{false, Raise, RunOutcome::Cancelled};
constexpr FailureDisposition kVerifierRejected{false, Recover, RunOutcome::VerificationRejected};

// The whole classification: one row per kind, one column per category in the
// order of kCategories.
struct Row {
  Kind kind;
  FailureDisposition by_category[7];
};
// Cancellation outranks budget, and budget outranks the rest: the Cancelled row and the
// Cancellation column hold kCancelled throughout, and the DeadlineExceeded row and the Budget
// column hold kBudget in their other cells. Elsewhere the pair decides: Rejected gives
// kVerifierRejected under Verifier, kRecoverUnrecoverable under Tool and kRaiseUnrecoverable under
// Model.
const Row kClassification[] = {
    {Kind::InvalidInput,
     {kRecoverUnrecoverable, kRecoverUnrecoverable, kRaiseUnrecoverable, kRaiseUnrecoverable, kBudget, kCancelled,
      kRaiseUnrecoverable}},
    {Kind::Unavailable,
     {kRecoverUnrecoverable, kRecoverUnrecoverable, kRecoverUnrecoverable, kRecoverUnrecoverable, kBudget, kCancelled,
      kRecoverUnrecoverable}},
    {Kind::DeadlineExceeded, {kBudget, kBudget, kBudget, kBudget, kBudget, kCancelled, kBudget}},
    {Kind::Cancelled, {kCancelled, kCancelled, kCancelled, kCancelled, kCancelled, kCancelled, kCancelled}},
    {Kind::IdempotencyConflict,
     {kRaiseUnrecoverable, kRaiseUnrecoverable, kRaiseUnrecoverable, kRaiseUnrecoverable, kBudget, kCancelled,
      kRaiseUnrecoverable}},
    {Kind::Rejected,
     {kRaiseUnrecoverable, kRaiseUnrecoverable, kRecoverUnrecoverable, kVerifierRejected, kBudget, kCancelled,
      kRaiseUnrecoverable}},
    {Kind::Transient, {kRetry, kRetry, kRetry, kRetry, kBudget, kCancelled, kRetry}},
    {Kind::Internal,
     {kRaiseUnrecoverable, kRaiseUnrecoverable, kRaiseUnrecoverable, kRaiseUnrecoverable, kBudget, kCancelled,
      kRaiseUnrecoverable}},
};

TEST(FailureTraceTest, ClassificationTable) {
  for (const Row& row : kClassification) {
    for (int i = 0; i < 7; ++i) {
      const FailureDisposition got = classify_failure(kCategories[i], row.kind);
      const FailureDisposition& want = row.by_category[i];
      // The comparison covers the whole disposition, but the text names only action and outcome,
      // so a mismatch in the bool alone fails with names that look right.
      EXPECT_EQ(got, want) << port_error_kind_name(row.kind) << " in " << failure_category_name(kCategories[i])
                           << ": got " << failure_action_name(got.action) << "/" << run_outcome_name(got.outcome);
    }
  }
}

TEST(FailureTraceTest, EnumNamesAndOrder) {
  EXPECT_EQ(failure_category_name(Cat::Cancellation), "Cancellation");
  EXPECT_EQ(failure_category_name(Cat::Internal), "Internal");
  EXPECT_EQ(failure_action_name(Recover), "Recover");
  EXPECT_EQ(run_outcome_name(RunOutcome::VerificationRejected), "VerificationRejected");
  EXPECT_EQ(run_outcome_name(RunOutcome::BudgetExhausted), "BudgetExhausted");
  // The numeric values are pinned as well as the names, so inserting an enumerator ahead of one of
  // these fails here even when the names still match.
  EXPECT_EQ(static_cast<int>(Cat::Internal), 6);
  EXPECT_EQ(static_cast<int>(Raise), 2);
  EXPECT_EQ(static_cast<int>(RunOutcome::VerificationRejected), 4);
}

TEST(FailureTraceTest, AppendNumbersAndKeepsFirstCause) {
  FailureTrace trace;
  // The action is not passed in; it follows from the pair, so Tool with Transient gives Retry as
  // in the table. The result is held by value, which keeps it usable for comparison after the next
  // append.
  const FailureRecord first = trace.append(Cat::Tool, PortError(Kind::Transient, "tool_busy", "busy token=abc"));
  EXPECT_EQ(first.sequence, 1u);
  EXPECT_EQ(first.action, Retry);
  EXPECT_EQ(first.code, "tool_busy");
  EXPECT_EQ(first.message, "busy token=[REDACTED]");
  EXPECT_EQ(first.category, Cat::Tool);
  EXPECT_EQ(first.kind, Kind::Transient);
  ASSERT_TRUE(trace.first_causal_failure().has_value());
  EXPECT_EQ(*trace.first_causal_failure(), first);

  const FailureRecord second = trace.append(Cat::Verifier, PortError(Kind::Rejected, "rejected", "no"));
  EXPECT_EQ(second.sequence, 2u);
  EXPECT_EQ(second.action, Recover);
  // A later failure must not displace the first cause, even when its category and action differ.
  EXPECT_EQ(*trace.first_causal_failure(), first);
  ASSERT_EQ(trace.failures().size(), 2u);
  // Sequence numbers start at 1 while the vector starts at 0, so index 1 holds sequence 2.
  EXPECT_EQ(trace.failures()[1], second);
}

TEST(FailureTraceTest, RecoveryAttempts) {
  FailureTrace trace;
  const auto raise = trace.record_recovery_attempt(Raise, "planner:1:attempt:1", false);
  ASSERT_FALSE(raise.has_value());
  EXPECT_EQ(raise.error().kind(), Kind::InvalidInput);
  EXPECT_EQ(raise.error().code(), "raise_is_not_recovery");
  EXPECT_EQ(raise.error().message(), "raise cannot be recorded as a recovery attempt");
  // Blank means empty or made of white space only, Unicode included: the last case is an
  // ideographic space followed by a tab.
  for (std::string_view blank : {"", "   ", "\u3000\t"}) {
    const auto empty = trace.record_recovery_attempt(Retry, blank, true);
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().code(), "empty_recovery_operation");
    EXPECT_EQ(empty.error().message(), "recovery operation must not be empty");
  }
  // Refused attempts leave no entry and use up no number, which is why the first accepted attempt
  // below gets sequence 1 after four refusals.
  EXPECT_TRUE(trace.recovery_attempts().empty());

  ASSERT_TRUE(trace.record_recovery_attempt(Retry, " planner:1:attempt:1 ", true).has_value());
  ASSERT_TRUE(trace.record_recovery_attempt(Recover, "portfolio:fallback-to-blueprint-reason", false).has_value());
  ASSERT_EQ(trace.recovery_attempts().size(), 2u);
  // The blank check does not trim what is stored: the surrounding spaces survive, and the sequence
  // and the final flag follow the operation's own order of recording.
  EXPECT_EQ(trace.recovery_attempts()[0], (RecoveryAttempt{" planner:1:attempt:1 ", 1, Retry, true}));
  EXPECT_EQ(trace.recovery_attempts()[1],
            (RecoveryAttempt{"portfolio:fallback-to-blueprint-reason", 2, Recover, false}));
  EXPECT_TRUE(trace.failures().empty());  // the two counters are independent
}

TEST(FailureTraceTest, FinishCompletedWithoutFailuresOnlyOnce) {
  FailureTrace trace;
  ASSERT_TRUE(trace.finish(RunOutcome::Completed).has_value());
  EXPECT_EQ(trace.stop_reason(), RunOutcome::Completed);
  // Repeating the same outcome is refused just like a different one, so callers cannot treat
  // finish as idempotent.
  for (RunOutcome outcome : {RunOutcome::Completed, RunOutcome::Cancelled}) {
    const auto again = trace.finish(outcome);
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().kind(), Kind::IdempotencyConflict);
    EXPECT_EQ(again.error().code(), "failure_trace_already_finished");
    EXPECT_EQ(again.error().message(), "failure trace already has a final stop reason");
  }
  EXPECT_EQ(trace.stop_reason(), RunOutcome::Completed);
  // Appending after finish stays possible and leaves the stop reason.
  trace.append(Cat::Model, PortError(Kind::Internal, "late", ""));
  EXPECT_EQ(trace.failures().size(), 1u);
  EXPECT_EQ(trace.stop_reason(), RunOutcome::Completed);
}

TEST(FailureTraceTest, NonCompletedNeedsACause) {
  FailureTrace trace;
  const auto refused = trace.finish(RunOutcome::Cancelled);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), Kind::InvalidInput);
  EXPECT_EQ(refused.error().code(), "terminal_failure_missing_cause");
  EXPECT_EQ(refused.error().message(), "a non-completed run must retain its first causal failure");
  // A refused finish sets nothing, so the same trace can still be finished once a cause is there.
  EXPECT_FALSE(trace.stop_reason().has_value());

  // One recorded failure is enough to turn the call refused above into an accepted one.
  trace.append(Cat::Cancellation, PortError(Kind::Cancelled, "operation_cancelled", "operation solve was cancelled"));
  ASSERT_TRUE(trace.finish(RunOutcome::Cancelled).has_value());
  EXPECT_EQ(trace.stop_reason(), RunOutcome::Cancelled);
}

TEST(FailureTraceTest, CompletedNeedsTheLastRecoveryResolved) {
  FailureTrace trace;
  trace.append(Cat::Model, PortError(Kind::Transient, "model_timeout", "slow"));
  // The lambda returns void because ASSERT_FALSE expands to a plain return. That return leaves
  // only the lambda, not the test.
  auto expect_unrecovered = [&] {
    const auto refused = trace.finish(RunOutcome::Completed);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), Kind::Rejected);
    EXPECT_EQ(refused.error().code(), "unrecovered_failure_cannot_complete");
    EXPECT_EQ(refused.error().message(), "a run with an unrecovered causal failure cannot complete");
    EXPECT_FALSE(trace.stop_reason().has_value());
  };
  expect_unrecovered();  // no recovery attempt yet
  // The last argument says whether the failure is still open after the attempt: true keeps
  // Completed blocked, false lifts the block.
  ASSERT_TRUE(trace.record_recovery_attempt(Retry, "model:attempt:2", true).has_value());
  expect_unrecovered();  // the last attempt left the failure unresolved
  ASSERT_TRUE(trace.record_recovery_attempt(Retry, "model:attempt:3", false).has_value());
  ASSERT_TRUE(trace.finish(RunOutcome::Completed).has_value());
  EXPECT_EQ(trace.stop_reason(), RunOutcome::Completed);

  // The reverse order shows that only the last attempt counts: "a" resolved the failure, but "b"
  // left it open again, so Completed is refused.
  FailureTrace relapsed;
  relapsed.append(Cat::Tool, PortError(Kind::Transient, "t", ""));
  ASSERT_TRUE(relapsed.record_recovery_attempt(Recover, "a", false).has_value());
  ASSERT_TRUE(relapsed.record_recovery_attempt(Retry, "b", true).has_value());
  EXPECT_FALSE(relapsed.finish(RunOutcome::Completed).has_value());
  // A refused finish may be followed by another outcome.
  ASSERT_TRUE(relapsed.finish(RunOutcome::UnrecoverableError).has_value());
  EXPECT_EQ(relapsed.stop_reason(), RunOutcome::UnrecoverableError);
}

TEST(FailureTraceTest, SuccessAnswerTable) {
  struct Case {
    std::string_view name;
    json::Value answer;
    bool accepted;
  };
  // Emptiness is judged by type and only at the top level. Null, blank strings and empty
  // containers are refused; zero and false are real answers, and a container with one element
  // passes even if that element is null or an empty string.
  const Case cases[] = {
      {"null", json::Value(nullptr), false},
      {"empty string", json::Value(""), false},
      {"spaces", json::Value("   "), false},
      {"unicode blanks", json::Value("\u3000\u2029\t"), false},
      {"empty array", json::Value(json::Array{}), false},
      {"empty object", json::Value(json::Object{}), false},
      {"zero", json::Value(0), true},
      {"zero double", json::Value(0.0), true},
      {"false", json::Value(false), true},
      {"string zero", json::Value("0"), true},
      {"array of null", json::Value(json::Array{json::Value(nullptr)}), true},
      {"object with empty member", json::Value(json::Object{{"", json::Value("")}}), true},
  };
  for (const auto& c : cases) {
    const auto result = validate_success_answer(RunOutcome::Completed, c.answer);
    EXPECT_EQ(result.has_value(), c.accepted) << c.name;
    // The error may be read only when there is one; the expectation above does not stop the test
    // on a mismatch.
    if (!result) {
      EXPECT_EQ(result.error().kind(), Kind::Rejected) << c.name;
      EXPECT_EQ(result.error().code(), "completed_answer_empty") << c.name;
      EXPECT_EQ(result.error().message(), "canonical success requires a trusted non-empty answer");
    }
  }
}

TEST(FailureTraceTest, SuccessNeedsACompletedRun) {
  for (RunOutcome outcome : {RunOutcome::BudgetExhausted, RunOutcome::Cancelled, RunOutcome::UnrecoverableError,
                             RunOutcome::VerificationRejected}) {
    // The outcome is checked before the answer is looked at.
    for (const json::Value& answer : {json::Value("42"), json::Value(nullptr)}) {
      // "42" would pass for a completed run, so its refusal comes from the outcome alone. Null
      // would give completed_answer_empty if the answer were examined first.
      const auto result = validate_success_answer(outcome, answer);
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().kind(), Kind::Rejected);
      EXPECT_EQ(result.error().code(), "non_completed_result_cannot_succeed");
      EXPECT_EQ(result.error().message(), "only a completed canonical run may produce a success result");
    }
  }
}

}  // namespace
}  // namespace pellrun::core
