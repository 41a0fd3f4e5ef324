/*
 * Carries one solve from raw request to success or a returned error. run_solve checks the ids,
 * resets the runtime, builds the root context and hands a RunScope to enter_and_drive, which
 * announces the run and calls the driver. The state and the event sequence are locals of run_solve
 * lent by reference, so the driver's moves and the closing steps work on the same values. Errors
 * found before the scope exists are returned directly; later ones pass through close_failed_run,
 * which builds its public message from the failure trace and two usage counters.
 */
#include "orchestrator/solve/run_entry.h"

#include <fmt/format.h>

#include "core/text.h"
#include "orchestrator/run/operation_checks.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/solve/run_state_machine.h"

namespace pellrun::orchestrator {

namespace {

using core::OperationContext;
using core::PortError;
using core::PortErrorKind;

constexpr std::string_view kRunStateChanged = "run_state_changed";
// Written out here because no transition leads to Received, so transition() can never emit this
// text. It keeps the wording that transition() uses for the other states.
constexpr std::string_view kReceivedMessage = "Solve request entered received state.";
constexpr std::string_view kTerminalNodeId = "runtime";
constexpr std::string_view kCostUsageSource = "local_admission_budget";
constexpr std::string_view kCostModelVersion = "local-reserved-token-ceiling-v1";
// Takes the place of the failure code when the trace holds no first causal failure.
constexpr std::string_view kMissingFailureCode = "canonical_failure_trace_missing";
constexpr std::string_view kPipelineComponent = "solve_pipeline";

// The run's deadline: the runtime's own, else the host wall-time limit from
// now, else none.
std::optional<std::uint64_t> run_deadline(const CanonicalRuntime& runtime) {
  // The runtime's deadline wins outright: it is not compared with the host limit, even when that
  // limit would end the run sooner.
  if (runtime.deadline()) return runtime.deadline();
  const std::uint64_t wall_limit = runtime.host_limits().max_wall_time_ms;
  if (wall_limit == 0) return std::nullopt;
  const std::uint64_t now_ms = core::now_unix_ms().value_or(0);
  // With now 1000 and a limit of 500 the deadline is 1500. A sum past the 64-bit maximum stays at
  // that maximum, where wrapping round would give a deadline already in the past.
  return saturating_add<std::uint64_t>(now_ms, wall_limit);
}

// Steps 7 to 9 of a run: the root context check, the received event, the
// driver.
std::expected<void, SolveError> enter_and_drive(const RunScope& scope, const RunDriver& driver) {
  // Checked before the received event, so a run whose context is refused here never announces that
  // it was received; its first events are then those of close_failed_run.
  if (auto active = check_operation_context(scope.root); !active) return active;
  if (auto received = scope.runtime.emit_event(scope.root, scope.event_sequence, kRunStateChanged, kReceivedMessage,
                                               {}, std::nullopt);
      !received) {
    return received;
  }
  // Calling an empty std::function would throw. solve_canonical passes an empty RunDriver on when
  // its own driver is empty, so this check covers both entry points.
  if (!driver) {
    return std::unexpected(SolveError::node_failed(
        scope.root.operation_id(), kPipelineComponent,
        PortError(PortErrorKind::Internal, "solve_pipeline_stage_missing",
                  "solve pipeline stage driver is not installed")));
  }
  return driver(scope);
}

}  // namespace

std::expected<void, SolveError> run_solve(CanonicalRuntime& runtime, const SolveRequest& request,
                                          const RunDriver& driver) {
  // Before the ids are copied anywhere.
  if (auto oversized = oversized_solve_id(request)) {
    return std::unexpected(SolveError::planner_model(
        PortError::with_format(PortErrorKind::InvalidInput, "solve_id_too_long", "{} is longer than {} bytes",
                               *oversized, kMaxSolveIdBytes)));
  }
  const std::string& trace_id = request.effective_trace_id();
  const std::string& run_id = request.effective_run_id();
  // Comes before the blank-id check below, so a request refused for a blank trace id has already
  // cleared the previous run's state.
  runtime.reset_run_state(trace_id);

  const auto started_at = std::chrono::steady_clock::now();
  SolveState state = SolveState::Received;
  std::uint64_t event_sequence = 0;
  const std::optional<std::uint64_t> deadline = run_deadline(runtime);
  core::CancellationToken run_token = runtime.cancellation().child();

  // Returned without close_failed_run, which needs a root context for its events, and none exists
  // yet.
  if (core::is_blank(trace_id)) {
    return std::unexpected(SolveError::planner_model(
        PortError(PortErrorKind::InvalidInput, "empty_trace_id", "trace id must not be empty")));
  }
  auto root = OperationContext::root(run_id, trace_id, deadline, std::move(run_token));
  if (!root) return std::unexpected(SolveError::planner_model(std::move(root).error()));

  // The scope refers to locals of this call (state, event_sequence and the root context), so a
  // driver must not keep a copy of it after returning.
  const RunScope scope{
      .runtime = runtime,
      .root = *root,
      .request = request,
      .state = state,
      .event_sequence = event_sequence,
      .started_at = started_at,
  };
  // Success is taken at the driver's word: nothing here checks that the state reached Completed.
  if (auto driven = enter_and_drive(scope, driver); !driven) {
    return std::unexpected(close_failed_run(scope, std::move(driven).error()));
  }
  return {};
}

SolveError close_failed_run(const RunScope& scope, SolveError error) {
  CanonicalRuntime& runtime = scope.runtime;
  // Recorded before the trace is finished below, so that the finished trace can hold this failure.
  record_failure(runtime.failure_log(), error);

  const core::RunOutcome outcome = run_outcome_of(error);
  auto finished = runtime.finish_failure_trace(outcome);
  const FailureTraceSnapshot trace = finished ? std::move(*finished) : record_terminal_failure(error);

  // Stored before the snapshot that goes into the terminal message; in the other order wall_ms
  // there would lack the run's final time.
  runtime.run_usage().set_wall_time(scope.started_at);
  // A Completed run passes this test too, but is_allowed_transition refuses its move, so no state
  // event is emitted and the sequence does not advance.
  if (scope.state != SolveState::Failed) {
    // Dropped on purpose: the state is Failed even when the event is not
    // recorded, and a run already Completed stays Completed.
    (void)transition(runtime, scope.root, scope.state, SolveState::Failed, scope.event_sequence);
  }

  auto event_context =
      OperationContext::root(scope.root.run_id(), scope.root.trace_id(), std::nullopt, core::CancellationToken());
  // Without an event context nothing can be published, so the terminal event is skipped and the
  // caller still gets the original error.
  if (!event_context) return error;

  const std::string message =
      terminal_run_message(outcome, trace, runtime.run_usage().snapshot(), runtime.ledger_usage()->load());
  std::vector<std::string> evidence;
  // Without a first causal failure the evidence stays empty and the terminal event is emitted all
  // the same.
  if (auto reference = terminal_failure_reference(scope.request.request_id, trace)) {
    evidence.push_back(std::move(*reference));
  }
  // Dropped on purpose: the terminal event is attempted once, never retried.
  (void)runtime.emit_event(*event_context, scope.event_sequence, terminal_event_kind(error), message,
                           std::move(evidence), kTerminalNodeId);
  return error;
}

// Tools, nodes and wall time appear twice on purpose of the format: runtime_usage takes them from
// `run_usage`, request_budget from `ledger_usage`, and the two need not agree.
std::string terminal_run_message(core::RunOutcome outcome, const FailureTraceSnapshot& trace,
                                 const RunUsageSnapshot& run_usage, const contracts::RequestBudgetUsage& ledger_usage) {
  std::string_view domain = core::failure_category_name(core::FailureCategory::Internal);
  std::string_view kind = core::port_error_kind_name(PortErrorKind::Internal);
  std::string_view code = kMissingFailureCode;
  std::string_view action = core::failure_action_name(core::FailureAction::Raise);
  if (const auto& first = trace.first_causal_failure) {
    domain = core::failure_category_name(first->category);
    kind = core::port_error_kind_name(first->kind);
    // A view into `trace`, like the other items a view rather than a copy; `trace` must stay alive
    // until the format call below has run.
    code = first->code;
    action = core::failure_action_name(first->action);
  }
  // Read from the trace, while the outcome that opens the message is the caller's argument, so the
  // two are reported independently.
  const std::string stop_reason =
      optional_name(trace.final_stop_reason
                        ? std::optional<std::string_view>(core::run_outcome_name(*trace.final_stop_reason))
                        : std::nullopt);
  return fmt::format(
      "Canonical solve stopped as {}; first_causal_failure(domain={}, kind={}, code={}, action={}); "
      "final_stop_reason={}; runtime_usage(provider_tokens_if_available={}, tools={}, nodes={}, wall_ms={}); "
      "request_budget(model_calls={}, tokens={}, tools={}, verifiers={}, nodes={}, wall_ms={}, "
      "local_admission_cost_micro_usd={}); cost_usage_source={}; cost_model_version={}.",
      core::run_outcome_name(outcome), domain, kind, code, action, stop_reason, run_usage.tokens,
      run_usage.tool_calls, run_usage.nodes, run_usage.wall_ms, ledger_usage.model_calls, ledger_usage.tokens,
      ledger_usage.tool_calls, ledger_usage.verifier_calls, ledger_usage.nodes, ledger_usage.wall_time_ms,
      ledger_usage.cost_micro_usd, kCostUsageSource, kCostModelVersion);
}

std::optional<std::string> terminal_failure_reference(std::string_view request_id, const FailureTraceSnapshot& trace) {
  if (!trace.first_causal_failure) return std::nullopt;
  return fmt::format("failure://{}/{}/{}", request_id, trace.first_causal_failure->sequence,
                     trace.first_causal_failure->code);
}

}  // namespace pellrun::orchestrator
