/*
 * Pins how the SolveError that ends a run becomes its reported failure. One table runs each error
 * through two independent mappings, to a RunOutcome and to a terminal event kind. A second test
 * turns a single error into a failure trace without a run behind it, and checks that the trace
 * agrees with the error.
 */
#include "orchestrator/run/terminal_failure.h"

#include <gtest/gtest.h>

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;
using core::RunOutcome;

// Kind and message stay fixed, so the rows that differ only in their port error can differ only by
// its code.
PortError port(std::string_view code) { return PortError(PortErrorKind::Rejected, code, "m"); }

TEST(TerminalFailure, OutcomeAndEventKindOfEverySolveError) {
  struct Case {
    SolveError error;
    RunOutcome outcome;
    std::string_view kind;
  };
  // Outcome and kind must be read separately, since neither follows from the other. A passed
  // deadline and an exhausted budget share BudgetExhausted but have their own kinds, and a missing
  // result is VerificationRejected yet reported as run_failed. For a rejected strategy profile the
  // port code decides: the two budget codes give BudgetExhausted, strategy_facade_rejected does
  // not.
  const Case cases[] = {
      {SolveError::invalid_transition(SolveState::Running, SolveState::Completed), RunOutcome::UnrecoverableError,
       "run_failed"},
      {SolveError::planner_model(port("p")), RunOutcome::UnrecoverableError, "run_failed"},
      {SolveError::strategy_profile_rejected(port("request_budget_exceeds_host")), RunOutcome::BudgetExhausted,
       "run_failed"},
      {SolveError::strategy_profile_rejected(port("portfolio_budget_missing")), RunOutcome::BudgetExhausted,
       "run_failed"},
      {SolveError::strategy_profile_rejected(port("strategy_facade_rejected")), RunOutcome::UnrecoverableError,
       "run_failed"},
      {SolveError::state_policy_rejected(port("s")), RunOutcome::UnrecoverableError, "run_failed"},
      {SolveError::cancelled(), RunOutcome::Cancelled, "run_cancelled"},
      {SolveError::deadline_exceeded(), RunOutcome::BudgetExhausted, "run_timed_out"},
      {SolveError::budget_exhausted(), RunOutcome::BudgetExhausted, "run_budget_exhausted"},
      {SolveError::planner_rejected(reasoning::PlannerError{}), RunOutcome::UnrecoverableError, "run_failed"},
      {SolveError::compile_failed({"a"}), RunOutcome::UnrecoverableError, "run_failed"},
      {SolveError::invalid_graph("nodes"), RunOutcome::UnrecoverableError, "run_failed"},
      {SolveError::node_failed("n", "tool", port("t")), RunOutcome::UnrecoverableError, "run_failed"},
      {SolveError::dependency_stall(), RunOutcome::UnrecoverableError, "run_failed"},
      {SolveError::result_missing(), RunOutcome::VerificationRejected, "run_failed"},
      {SolveError::verification_rejected("verify:terminal", "fail"), RunOutcome::VerificationRejected,
       "run_verification_rejected"},
      {SolveError::synthesis_candidate_mismatch(), RunOutcome::VerificationRejected, "run_verification_rejected"},
      {SolveError::trace_archive_failed("disk"), RunOutcome::UnrecoverableError, "run_failed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run_outcome_of(c.error), c.outcome) << c.error.display();
    EXPECT_EQ(terminal_event_kind(c.error), c.kind) << c.error.display();
  }
}

TEST(TerminalFailure, StandAloneTraceHoldsTheErrorAlone) {
  const SolveError error = SolveError::node_failed("n", "tool", PortError(PortErrorKind::Unavailable, "down", "m"));
  const FailureTraceSnapshot snapshot = record_terminal_failure(error);
  // This must stop the test on failure, because records[0] is read next.
  ASSERT_EQ(snapshot.records.size(), 1U);
  const core::FailureRecord& record = snapshot.records[0];
  EXPECT_EQ(record.code, "down");
  // Sequence numbers start at 1, not 0.
  EXPECT_EQ(record.sequence, 1U);
  EXPECT_EQ(record.category, core::FailureCategory::Tool);
  // With one record, the first cause has to be that same record.
  EXPECT_EQ(snapshot.first_causal_failure, record);
  EXPECT_TRUE(snapshot.recovery_attempts.empty());
  EXPECT_EQ(snapshot.final_stop_reason, RunOutcome::UnrecoverableError);
}

}  // namespace
}  // namespace pellrun::orchestrator
