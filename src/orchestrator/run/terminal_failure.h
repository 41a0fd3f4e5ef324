// How a failed run stops: the run outcome and the kind of the terminal
// public event that each SolveError leads to, and the closing view of a
// failure trace. Pure values and functions; safe on any thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/failure_trace.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// The closing view of a failure trace: copies of its parts.
struct FailureTraceSnapshot {
  std::vector<core::FailureRecord> records;
  std::vector<core::RecoveryAttempt> recovery_attempts;
  std::optional<core::FailureRecord> first_causal_failure;
  std::optional<core::RunOutcome> final_stop_reason;

  friend bool operator==(const FailureTraceSnapshot&, const FailureTraceSnapshot&) = default;
};

FailureTraceSnapshot snapshot_of(const core::FailureTrace& trace);

// The outcome of a run stopped by `error`:
//   Cancelled                                    Cancelled
//   DeadlineExceeded, BudgetExhausted            BudgetExhausted
//   StrategyProfileRejected                      BudgetExhausted when the
//     carried code contains "budget", else UnrecoverableError
//   ResultMissing, VerificationRejected,
//   SynthesisCandidateMismatch                   VerificationRejected
//   every other variant                          UnrecoverableError
core::RunOutcome run_outcome_of(const SolveError& error) noexcept;

// The kind of the terminal event of a run stopped by `error`:
// "run_cancelled" (Cancelled), "run_timed_out" (DeadlineExceeded),
// "run_budget_exhausted" (BudgetExhausted), "run_verification_rejected"
// (VerificationRejected, SynthesisCandidateMismatch), otherwise
// "run_failed".
std::string_view terminal_event_kind(const SolveError& error) noexcept;

// The closing view of a stand-alone trace holding `error` alone, finished
// with run_outcome_of(error). Used when the run's own trace cannot be
// finished; touches no run state. Never fails.
FailureTraceSnapshot record_terminal_failure(const SolveError& error);

}  // namespace pellrun::orchestrator
