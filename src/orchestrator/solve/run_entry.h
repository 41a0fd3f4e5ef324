// The run entry: how one canonical solve starts and how a failed one is
// closed. The entry resets the runtime's per-run state, fixes the run's
// identity, deadline and token in a root OperationContext, publishes that
// the run was received, lends the run to a driver and, when the driver
// returns a SolveError, closes the run: the failure is recorded, the failure
// trace gets its stop reason, the run moves to Failed and exactly one
// terminal public event says how and why it stopped. A successful run is
// closed by its driver (the result commit), and its result is returned
// unchanged.
//
// Runs synchronously on the calling thread; the driver may use scoped
// threads of its own, all joined before it returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "contracts/budget.h"
#include "core/failure_trace.h"
#include "core/operation_context.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/run/solve_state.h"
#include "orchestrator/run/terminal_failure.h"

namespace pellrun::orchestrator {

// What the entry lends to the driver for one run. Every member outlives the
// driver's call.
struct RunScope {
  CanonicalRuntime& runtime;
  // The run's root context: operation "solve", holding the run token (a
  // child of the runtime's token) and the run's deadline.
  const core::OperationContext& root;
  const SolveRequest& request;
  // Starts at Received; moved only through transition().
  SolveState& state;
  // The sequence number of the last published event; advanced only by
  // CanonicalRuntime::emit_event.
  std::uint64_t& event_sequence;
  // Monotonic start of the run; every wall-time figure is measured from it.
  std::chrono::steady_clock::time_point started_at;
};

// A driver runs the run and gives back success or the first SolveError that
// stopped it, without moving the run to Failed itself.
using RunDriver = std::function<std::expected<void, SolveError>(const RunScope&)>;

// Runs one solve of `request` on `runtime` with `driver`:
//  0. an id longer than kMaxSolveIdBytes (oversized_solve_id) gives
//     PlannerModel {InvalidInput "solve_id_too_long" "{name} is longer than
//     1024 bytes"} at once, with nothing reset, emitted or recorded;
//  1. reset_run_state with the run's trace id; start instant taken, state
//     Received, sequence 0;
//  2. deadline: the runtime's, else now + max_wall_time_ms when that host
//     limit is not 0 (saturating), else none; run token: a child of the
//     runtime's token;
//  3. a blank trace id gives PlannerModel {InvalidInput "empty_trace_id"
//     "trace id must not be empty"}, a root context refused by
//     OperationContext::root gives PlannerModel with its PortError; both
//     are returned at once, with nothing emitted or recorded;
//  4. the root context is checked (check_operation_context) and
//     "run_state_changed" "Solve request entered received state." is
//     emitted; then the driver runs.
// Every SolveError of step 4 or of the driver goes through
// close_failed_run and is returned. An empty driver fails the run (after
// the received event) with NodeFailed {"solve", "solve_pipeline", Internal
// "solve_pipeline_stage_missing"} instead of being called.
std::expected<void, SolveError> run_solve(CanonicalRuntime& runtime, const SolveRequest& request,
                                          const RunDriver& driver);

// run_solve with a driver that produces a result, which is returned
// unchanged on success.
template <class Result>
std::expected<Result, SolveError> solve_canonical(
    CanonicalRuntime& runtime, const SolveRequest& request,
    const std::function<std::expected<Result, SolveError>(const RunScope&)>& driver) {
  std::optional<Result> result;
  RunDriver erased;
  if (driver) {
    erased = [&](const RunScope& scope) -> std::expected<void, SolveError> {
      auto produced = driver(scope);
      if (!produced) return std::unexpected(std::move(produced).error());
      result.emplace(std::move(*produced));
      return {};
    };
  }
  auto closed = run_solve(runtime, request, erased);
  if (!closed) return std::unexpected(std::move(closed).error());
  return std::move(*result);
}

// Closes a run that `error` stopped, in this order: the failure is recorded
// (record_failure); the failure trace is finished with run_outcome_of(error)
// (when that is refused, a stand-alone trace of `error` alone stands in);
// the wall time is stored; unless the state is Failed, the run moves to
// Failed with the root context; the terminal event (terminal_event_kind,
// terminal_run_message, the failure:// reference of the first causal
// failure when there is one, node id "runtime") is emitted after the run's
// last event with a fresh event context (same run and trace ids, no
// deadline, a new token) so that it is recorded even after the run's own
// context was cancelled or expired. Errors of the steps after the record
// are dropped: the caller always gets `error` back.
SolveError close_failed_run(const RunScope& scope, SolveError error);

// "Canonical solve stopped as {outcome}; first_causal_failure(domain=...,
// kind=..., code=..., action=...); final_stop_reason=Some(..)|None;
// runtime_usage(provider_tokens_if_available=.., tools=.., nodes=..,
// wall_ms=..); request_budget(model_calls=.., tokens=.., tools=..,
// verifiers=.., nodes=.., wall_ms=.., local_admission_cost_micro_usd=..);
// cost_usage_source=local_admission_budget;
// cost_model_version=local-reserved-token-ceiling-v1." Without a first
// causal failure its four items are Internal, Internal,
// canonical_failure_trace_missing, Raise.
std::string terminal_run_message(core::RunOutcome outcome, const FailureTraceSnapshot& trace,
                                  const RunUsageSnapshot& run_usage, const contracts::RequestBudgetUsage& ledger_usage);

// "failure://{request_id}/{sequence}/{code}" of the first causal failure, or
// nothing without one.
std::optional<std::string> terminal_failure_reference(std::string_view request_id, const FailureTraceSnapshot& trace);

}  // namespace pellrun::orchestrator
