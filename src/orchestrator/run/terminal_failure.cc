/*
 * Turns a SolveError into the values that close a failed run. One switch picks the run outcome and
 * another the terminal event kind, and the two group errors differently: ResultMissing ends as
 * VerificationRejected but is published as "run_failed". record_terminal_failure feeds the outcome
 * into a fresh trace and copies it out through snapshot_of.
 */
#include "orchestrator/run/terminal_failure.h"

#include <cassert>

namespace pellrun::orchestrator {

using core::RunOutcome;

FailureTraceSnapshot snapshot_of(const core::FailureTrace& trace) {
  // Designated initializers must follow the field order declared in FailureTraceSnapshot.
  return FailureTraceSnapshot{
      .records = trace.failures(),
      .recovery_attempts = trace.recovery_attempts(),
      .first_causal_failure = trace.first_causal_failure(),
      .final_stop_reason = trace.stop_reason(),
  };
}

RunOutcome run_outcome_of(const SolveError& error) noexcept {
  switch (error.kind()) {
    case SolveErrorKind::Cancelled: return RunOutcome::Cancelled;
    case SolveErrorKind::DeadlineExceeded:
    case SolveErrorKind::BudgetExhausted: return RunOutcome::BudgetExhausted;
    case SolveErrorKind::StrategyProfileRejected: {
      // The case label has already fixed the variant, so the pointer is used without a null check.
      const auto* rejected = error.get_if<solve_error::StrategyProfileRejected>();
      // The search is case-sensitive and matches anywhere: a code such as "budget_exceeded" gives
      // BudgetExhausted, "Budget" alone does not.
      return rejected->error.code().find("budget") != std::string::npos ? RunOutcome::BudgetExhausted
                                                                        : RunOutcome::UnrecoverableError;
    }
    case SolveErrorKind::ResultMissing:
    case SolveErrorKind::VerificationRejected:
    case SolveErrorKind::SynthesisCandidateMismatch: return RunOutcome::VerificationRejected;
    case SolveErrorKind::InvalidTransition:
    case SolveErrorKind::PlannerModel:
    case SolveErrorKind::StatePolicyRejected:
    case SolveErrorKind::PlannerRejected:
    case SolveErrorKind::CompileFailed:
    case SolveErrorKind::InvalidGraph:
    case SolveErrorKind::NodeFailed:
    case SolveErrorKind::DependencyStall:
    case SolveErrorKind::TraceArchiveFailed: return RunOutcome::UnrecoverableError;
  }
  return RunOutcome::UnrecoverableError;
}

std::string_view terminal_event_kind(const SolveError& error) noexcept {
  switch (error.kind()) {
    case SolveErrorKind::Cancelled: return "run_cancelled";
    case SolveErrorKind::DeadlineExceeded: return "run_timed_out";
    case SolveErrorKind::BudgetExhausted: return "run_budget_exhausted";
    case SolveErrorKind::VerificationRejected:
    case SolveErrorKind::SynthesisCandidateMismatch: return "run_verification_rejected";
    // Takes in StrategyProfileRejected too, even when its outcome is BudgetExhausted.
    default: return "run_failed";
  }
}

FailureTraceSnapshot record_terminal_failure(const SolveError& error) {
  core::FailureTrace trace;
  SolveFailureRecord record = error.failure_record();
  trace.append(record.category, record.error);
  // One failure and an outcome other than Completed: finish cannot refuse.
  [[maybe_unused]] const auto finished = trace.finish(run_outcome_of(error));
  // finish is called outside the assert because NDEBUG builds drop the asserted expression, and
  // the stop reason must still be set there.
  assert(finished.has_value());
  return snapshot_of(trace);
}

}  // namespace pellrun::orchestrator
