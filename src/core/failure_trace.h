// The runtime's failure model: how a failure is classified (what to do with
// it, whether it may be retried, which outcome it leads to), the per-run log
// of failures and recovery attempts, and the last gate before a result may be
// published as a success.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/port_error.h"
#include "json/value.h"

namespace pellrun::core {

// Where a failure arose. Declaration order is part of the interface.
enum class FailureCategory : std::uint8_t { Contract, Model, Tool, Verifier, Budget, Cancellation, Internal };
// What the runtime does with a failure.
enum class FailureAction : std::uint8_t { Retry, Recover, Raise };
// The terminal outcome of a run (its stop reason).
enum class RunOutcome : std::uint8_t { Completed, BudgetExhausted, Cancelled, UnrecoverableError, VerificationRejected };

// Display names: the variant names exactly ("Contract", "Retry", ...).
std::string_view failure_category_name(FailureCategory category) noexcept;
std::string_view failure_action_name(FailureAction action) noexcept;
std::string_view run_outcome_name(RunOutcome outcome) noexcept;

struct FailureDisposition {
  bool retryable;
  FailureAction action;
  RunOutcome outcome;  // the run's outcome if this failure ends it, whatever the action

  friend bool operator==(const FailureDisposition&, const FailureDisposition&) = default;
};

// Pure; the first matching rule decides:
//  1. category Cancellation or kind Cancelled: Raise, Cancelled.
//  2. category Budget or kind DeadlineExceeded: Raise, BudgetExhausted.
//  3. by kind, outcome UnrecoverableError unless noted: InvalidInput recovers
//     in Contract and Model, else raises; Unavailable recovers;
//     IdempotencyConflict and Internal raise; Rejected recovers in Tool and
//     Verifier (outcome VerificationRejected in Verifier), else raises;
//     Transient retries and is the only retryable case.
FailureDisposition classify_failure(FailureCategory category, PortErrorKind kind) noexcept;

// One logged failure.
struct FailureRecord {
  std::string code;        // the PortError's code, copied
  std::string message;     // the PortError's message, copied (already redacted)
  std::uint32_t sequence;  // position in the failure list, from 1
  FailureAction action;    // from classify_failure
  FailureCategory category;
  PortErrorKind kind;

  friend bool operator==(const FailureRecord&, const FailureRecord&) = default;
};

// One retry or recovery step.
struct RecoveryAttempt {
  std::string operation;   // as given; never blank
  std::uint32_t sequence;  // position in the recovery list, from 1
  FailureAction action;    // Retry or Recover, never Raise
  bool unrecovered;        // true when the failure was still unresolved after it

  friend bool operator==(const RecoveryAttempt&, const RecoveryAttempt&) = default;
};

// The failure log of one run. A plain value without locks: its owner
// serialises all access. Open until `finish` succeeds; appending stays
// possible afterwards and does not touch the stop reason.
class FailureTrace {
 public:
  FailureTrace() = default;

  // Logs a failure with the action of classify_failure(category, kind) and
  // the next sequence number. The first record ever appended becomes the
  // first causal failure, whatever its action. Returns a copy of the record.
  FailureRecord append(FailureCategory category, const PortError& error);

  // Logs a retry or recovery step. InvalidInput "raise_is_not_recovery" for
  // Raise, then "empty_recovery_operation" for a blank operation; a refused
  // attempt records nothing. The operation is stored untrimmed.
  std::expected<void, PortError> record_recovery_attempt(FailureAction action, std::string_view operation,
                                                         bool unrecovered);

  // Sets the stop reason once. Checks in order: IdempotencyConflict
  // "failure_trace_already_finished"; InvalidInput
  // "terminal_failure_missing_cause" for a non-completed outcome without a
  // first causal failure; Rejected "unrecovered_failure_cannot_complete" for
  // Completed after failures when no recovery attempt exists or the last one
  // is unrecovered. A refused finish changes nothing.
  std::expected<void, PortError> finish(RunOutcome outcome);

  const std::vector<FailureRecord>& failures() const noexcept { return failures_; }
  const std::vector<RecoveryAttempt>& recovery_attempts() const noexcept { return recovery_attempts_; }
  const std::optional<FailureRecord>& first_causal_failure() const noexcept { return first_causal_failure_; }
  const std::optional<RunOutcome>& stop_reason() const noexcept { return stop_reason_; }

 private:
  std::vector<FailureRecord> failures_;
  std::vector<RecoveryAttempt> recovery_attempts_;
  std::optional<FailureRecord> first_causal_failure_;  // set once, never replaced
  std::optional<RunOutcome> stop_reason_;              // set once, by finish
};

// The last gate before a result is published as a success. Rejected
// "non_completed_result_cannot_succeed" when the outcome is not Completed
// (the answer is not looked at), then Rejected "completed_answer_empty" when
// the answer is null, a blank string (Unicode White_Space), an empty array or
// an empty object. Booleans and numbers are never empty.
std::expected<void, PortError> validate_success_answer(RunOutcome outcome, const json::Value& answer);

}  // namespace pellrun::core
