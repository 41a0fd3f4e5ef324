// RunFailureLog: the failure trace of one run behind its own mutex, and
// record_failure, by which the driver files stage and node failures in it.
// The runtime owns one log per run and resets it with every solve.
//
// Thread safety: every operation takes the log's mutex, which is never held
// together with another lock.
#pragma once

#include <expected>
#include <mutex>
#include <string_view>

#include "core/failure_trace.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

class RunFailureLog {
 public:
  RunFailureLog() = default;
  RunFailureLog(const RunFailureLog&) = delete;
  RunFailureLog& operator=(const RunFailureLog&) = delete;

  // Files the failure record of `error` (SolveError::failure_record) unless
  // the trace's last record has the same category, kind, code and message:
  // a failure repeated in a row is recorded once. Never fails.
  void record_failure(const SolveError& error);

  // FailureTrace::record_recovery_attempt under the log's mutex.
  std::expected<void, core::PortError> record_recovery_attempt(core::FailureAction action,
                                                               std::string_view operation, bool unrecovered);
  // FailureTrace::finish under the log's mutex.
  std::expected<void, core::PortError> finish(core::RunOutcome outcome);

  // A copy of the trace.
  core::FailureTrace snapshot() const;
  // An empty trace, for the next solve.
  void reset();

 private:
  mutable std::mutex mutex_;
  core::FailureTrace trace_;  // guarded by mutex_
};

// record_failure on the runtime's log: the free form later stages call.
inline void record_failure(RunFailureLog& log, const SolveError& error) { log.record_failure(error); }

}  // namespace pellrun::orchestrator
