/*
 * Keeps a failure trace consistent under concurrent use by running each trace operation inside one
 * mutex. Failures pass through a filter against the newest record before they are appended, while
 * recovery attempts and the final outcome go straight to the trace.
 */
#include "orchestrator/run/run_failure_log.h"

namespace pellrun::orchestrator {

void RunFailureLog::record_failure(const SolveError& error) {
  const SolveFailureRecord record = error.failure_record();
  std::lock_guard lock(mutex_);
  const auto& failures = trace_.failures();
  if (!failures.empty()) {
    const core::FailureRecord& last = failures.back();
    // Only the newest record is compared, so failures A, A, B, A are stored as A, B, A. Check and
    // append share one lock; otherwise two threads could both file the same failure.
    if (last.category == record.category && last.kind == record.error.kind() && last.code == record.error.code() &&
        last.message == record.error.message()) {
      return;
    }
  }
  trace_.append(record.category, record.error);
}

std::expected<void, core::PortError> RunFailureLog::record_recovery_attempt(core::FailureAction action,
                                                                            std::string_view operation,
                                                                            bool unrecovered) {
  std::lock_guard lock(mutex_);
  return trace_.record_recovery_attempt(action, operation, unrecovered);
}

std::expected<void, core::PortError> RunFailureLog::finish(core::RunOutcome outcome) {
  std::lock_guard lock(mutex_);
  return trace_.finish(outcome);
}

core::FailureTrace RunFailureLog::snapshot() const {
  std::lock_guard lock(mutex_);
  return trace_;
}

void RunFailureLog::reset() {
  std::lock_guard lock(mutex_);
  trace_ = core::FailureTrace();
}

}  // namespace pellrun::orchestrator
