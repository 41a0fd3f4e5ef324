/*
 * Turns a reported error into a logged record and guards how a run may end. A pure mapping from
 * category and error kind yields a disposition, of which append stores only the action; the retry
 * flag and outcome are not kept. Failures and recovery attempts collect in two separately numbered
 * lists, and finish reads both, along with the first failure, before it accepts a stop reason. The
 * answer check stands apart: it takes the outcome as an argument and consults no trace.
 */
#include "core/failure_trace.h"

#include <limits>

#include "core/text.h"

namespace pellrun::core {

namespace {

// Sequence numbers are 32-bit: the length of the list before the push, plus
// one. A run never logs anywhere near 2^32 entries; should it, the number
// stays at the maximum rather than wrapping to an earlier position.
std::uint32_t next_sequence(std::size_t length) noexcept {
  // The limit is held as size_t so the comparison happens before narrowing: length 0 gives 1,
  // 4294967294 gives 4294967295, and 4294967295 stays there.
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(length >= kMax ? kMax : length + 1);
}

}  // namespace

std::string_view failure_category_name(FailureCategory category) noexcept {
  switch (category) {
    case FailureCategory::Contract: return "Contract";
    case FailureCategory::Model: return "Model";
    case FailureCategory::Tool: return "Tool";
    case FailureCategory::Verifier: return "Verifier";
    case FailureCategory::Budget: return "Budget";
    case FailureCategory::Cancellation: return "Cancellation";
    case FailureCategory::Internal: return "Internal";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "Internal";
}

std::string_view failure_action_name(FailureAction action) noexcept {
  switch (action) {
    case FailureAction::Retry: return "Retry";
    case FailureAction::Recover: return "Recover";
    case FailureAction::Raise: return "Raise";
  }
  return "Raise";
}

std::string_view run_outcome_name(RunOutcome outcome) noexcept {
  switch (outcome) {
    case RunOutcome::Completed: return "Completed";
    case RunOutcome::BudgetExhausted: return "BudgetExhausted";
    case RunOutcome::Cancelled: return "Cancelled";
    case RunOutcome::UnrecoverableError: return "UnrecoverableError";
    case RunOutcome::VerificationRejected: return "VerificationRejected";
  }
  return "UnrecoverableError";
}

FailureDisposition classify_failure(FailureCategory category, PortErrorKind kind) noexcept {
  using enum FailureAction;
  // Either argument suffices, and this test comes before the budget one: category Budget with kind
  // Cancelled ends as Cancelled, not BudgetExhausted.
  if (category == FailureCategory::Cancellation || kind == PortErrorKind::Cancelled) {
    return {false, Raise, RunOutcome::Cancelled};
  }
  // Settled before the switch on kind, so a Transient error in category Budget raises instead of
  // being retried.
  if (category == FailureCategory::Budget || kind == PortErrorKind::DeadlineExceeded) {
    return {false, Raise, RunOutcome::BudgetExhausted};
  }
  constexpr RunOutcome kUnrecoverable = RunOutcome::UnrecoverableError;
  switch (kind) {
    case PortErrorKind::InvalidInput: {
      const bool recovers = category == FailureCategory::Contract || category == FailureCategory::Model;
      return {false, recovers ? Recover : Raise, kUnrecoverable};
    }
    case PortErrorKind::Unavailable:
      return {false, Recover, kUnrecoverable};
    case PortErrorKind::Rejected: {
      const bool recovers = category == FailureCategory::Tool || category == FailureCategory::Verifier;
      // The outcome is chosen apart from the action: a Verifier rejection asks for Recover yet
      // carries VerificationRejected, while a Tool rejection recovers with UnrecoverableError.
      const RunOutcome outcome =
          category == FailureCategory::Verifier ? RunOutcome::VerificationRejected : kUnrecoverable;
      return {false, recovers ? Recover : Raise, outcome};
    }
    case PortErrorKind::Transient:
      return {true, Retry, kUnrecoverable};
    case PortErrorKind::IdempotencyConflict:
    case PortErrorKind::Internal:
    case PortErrorKind::Cancelled:         // settled by rule 1
    case PortErrorKind::DeadlineExceeded:  // settled by rule 2
      break;
  }
  return {false, Raise, kUnrecoverable};
}

FailureRecord FailureTrace::append(FailureCategory category, const PortError& error) {
  // The number is taken before the push, so it equals the record's final position. The designators
  // must follow the declaration order of FailureRecord.
  FailureRecord record{
      .code = error.code(),
      .message = error.message(),
      .sequence = next_sequence(failures_.size()),
      .action = classify_failure(category, error.kind()).action,
      .category = category,
      .kind = error.kind(),
  };
  // Kept as a copy rather than a pointer into failures_, whose elements move when the vector
  // grows.
  if (!first_causal_failure_) first_causal_failure_ = record;
  failures_.push_back(record);
  return record;
}

std::expected<void, PortError> FailureTrace::record_recovery_attempt(FailureAction action, std::string_view operation,
                                                                     bool unrecovered) {
  if (action == FailureAction::Raise) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "raise_is_not_recovery",
                                     "raise cannot be recorded as a recovery attempt"));
  }
  if (is_blank(operation)) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "empty_recovery_operation",
                                     "recovery operation must not be empty"));
  }
  // Numbered by its own list: the first attempt after three failures gets 1. The attempt holds no
  // link to a particular failure, so finish can judge only by list order.
  recovery_attempts_.push_back(RecoveryAttempt{
      .operation = std::string(operation),
      .sequence = next_sequence(recovery_attempts_.size()),
      .action = action,
      .unrecovered = unrecovered,
  });
  return {};
}

std::expected<void, PortError> FailureTrace::finish(RunOutcome outcome) {
  // Tested before the outcome is looked at, so repeating the same outcome is refused too.
  if (stop_reason_) {
    return std::unexpected(PortError(PortErrorKind::IdempotencyConflict, "failure_trace_already_finished",
                                     "failure trace already has a final stop reason"));
  }
  // Any logged failure satisfies this; its category is not compared with the outcome.
  if (outcome != RunOutcome::Completed && !first_causal_failure_) {
    return std::unexpected(PortError(PortErrorKind::InvalidInput, "terminal_failure_missing_cause",
                                     "a non-completed run must retain its first causal failure"));
  }
  // The empty test must precede back(), which is undefined on an empty vector. Only the last
  // attempt counts: unrecovered true then false passes, false then true is refused.
  if (outcome == RunOutcome::Completed && !failures_.empty() &&
      (recovery_attempts_.empty() || recovery_attempts_.back().unrecovered)) {
    return std::unexpected(PortError(PortErrorKind::Rejected, "unrecovered_failure_cannot_complete",
                                     "a run with an unrecovered causal failure cannot complete"));
  }
  stop_reason_ = outcome;
  return {};
}

std::expected<void, PortError> validate_success_answer(RunOutcome outcome, const json::Value& answer) {
  if (outcome != RunOutcome::Completed) {
    return std::unexpected(PortError(PortErrorKind::Rejected, "non_completed_result_cannot_succeed",
                                     "only a completed canonical run may produce a success result"));
  }
  bool empty = false;
  // Emptiness is shallow: an array holding a single null passes, because only the container's own
  // size is checked. Each accessor is called only under its matching kind.
  switch (answer.kind()) {
    case json::Kind::Null: empty = true; break;
    case json::Kind::String: empty = is_blank(answer.as_string()); break;
    case json::Kind::Array: empty = answer.as_array().empty(); break;
    case json::Kind::Object: empty = answer.as_object().empty(); break;
    case json::Kind::Bool:
    case json::Kind::Number: break;
  }
  if (empty) {
    return std::unexpected(PortError(PortErrorKind::Rejected, "completed_answer_empty",
                                     "canonical success requires a trusted non-empty answer"));
  }
  return {};
}

}  // namespace pellrun::core
