/*
 * Checks how a run's errors become a failure trace. record_failure() turns each SolveError into a
 * record with code, category, action and sequence, and merges a failure that equals the one just
 * before it. The log also takes recovery attempts and can be finished once until it is reset. A
 * last test covers PortError, whose messages are redacted while its codes are kept as given.
 */
#include "orchestrator/run/run_failure_log.h"

#include <gtest/gtest.h>

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;

TEST(RunFailureLog, RepeatedFailureInARowIsRecordedOnce) {
  RunFailureLog log;
  const SolveError tool = node_failed_tool("a", PortError(PortErrorKind::Transient, "tool_busy", "later"));
  const SolveError same_other_node = node_failed_tool("b", PortError(PortErrorKind::Transient, "tool_busy", "later"));
  record_failure(log, tool);
  record_failure(log, same_other_node);  // the node id is not part of the record
  EXPECT_EQ(log.snapshot().failures().size(), 1u);
  record_failure(log, SolveError::budget_exhausted());
  record_failure(log, tool);
  const core::FailureTrace trace = log.snapshot();
  // Only neighbours are merged: the tool failure returns after the budget failure and gets its own
  // record.
  ASSERT_EQ(trace.failures().size(), 3u);
  EXPECT_EQ(trace.failures()[0].code, "tool_busy");
  EXPECT_EQ(trace.failures()[0].category, core::FailureCategory::Tool);
  EXPECT_EQ(trace.failures()[0].action, core::FailureAction::Retry);
  EXPECT_EQ(trace.failures()[1].code, "request_budget_exhausted");
  // Sequence counts from one, and the merged repeat used up no number.
  EXPECT_EQ(trace.failures()[2].sequence, 3u);
  ASSERT_TRUE(trace.first_causal_failure());
  EXPECT_EQ(trace.first_causal_failure()->code, "tool_busy");
}

TEST(RunFailureLog, DifferentMessageIsANewRecord) {
  RunFailureLog log;
  record_failure(log, SolveError::trace_archive_failed("one"));
  // The message is part of the comparison, so the same kind of error with other text is kept.
  record_failure(log, SolveError::trace_archive_failed("two"));
  EXPECT_EQ(log.snapshot().failures().size(), 2u);
}

TEST(RunFailureLog, RecoveryAttemptsAndFinish) {
  RunFailureLog log;
  record_failure(log, SolveError::planner_model(PortError(PortErrorKind::Transient, "slow", "m")));
  EXPECT_EQ(log.record_recovery_attempt(core::FailureAction::Raise, "x", false).error().code(),
            "raise_is_not_recovery");
  EXPECT_EQ(log.record_recovery_attempt(core::FailureAction::Retry, "   ", true).error().code(),
            "empty_recovery_operation");
  ASSERT_TRUE(log.record_recovery_attempt(core::FailureAction::Retry, " planner ", false));
  // Surrounding blanks are ignored when testing for an empty name, but the name is stored as
  // given.
  EXPECT_EQ(log.snapshot().recovery_attempts().at(0).operation, " planner ");
  EXPECT_TRUE(log.finish(core::RunOutcome::Completed));
  EXPECT_EQ(log.finish(core::RunOutcome::Completed).error().code(), "failure_trace_already_finished");
  log.reset();
  EXPECT_TRUE(log.snapshot().failures().empty());
}

TEST(PortErrorForms, OwnedCodeAndFormattedMessagesAreRedacted) {
  const std::string code = fmt::format("official_client_{}_{}", "model", "timeout");
  const PortError owned = PortError::with_owned_code(PortErrorKind::Transient, code, "bearer abc waited");
  EXPECT_EQ(owned.code(), "official_client_model_timeout");
  // The word after "bearer" is masked and the rest of the message survives.
  EXPECT_EQ(owned.message(), "bearer [REDACTED] waited");
  const PortError formatted =
      PortError::with_format(PortErrorKind::InvalidInput, "token=abc", "sequence {} followed {} with token={}", 7, 9, "s");
  EXPECT_EQ(formatted.code(), "token=abc");  // codes are never redacted
  // The secret arrives as a format argument, so redaction has to work on the finished text, not on
  // the pattern.
  EXPECT_EQ(formatted.message(), "sequence 7 followed 9 with token=[REDACTED]");
}

}  // namespace
}  // namespace pellrun::orchestrator
