/*
 * Runs the bookkeeping of one solve: it starts the shared records over, weighs usage against the
 * host limits, sends out numbered public events, and lets one verified candidate through. An event
 * passes from the sink to the caller's counter, then to the publication ledger and last to the
 * state-policy trace, and a refusal on the way stops it there. The event counter belongs to the
 * caller while the ledger that checks its numbers lives here, so the two have to start over
 * together.
 */
#include "orchestrator/run/canonical_runtime.h"

#include <cassert>
#include <limits>

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kRuntimeNodeId = "runtime";
constexpr std::string_view kTerminalPassStatus = "pass";
constexpr std::string_view kTerminalPassNeedsEvidence = "terminal_pass_requires_non_neutral_evidence";
constexpr std::string_view kMultipleTerminalCommits = "multiple_terminal_candidate_commits";

}  // namespace

// The assert looks at the member because the parameter has already been moved from. Every port
// must be set, as the accessors dereference the pointers without a check.
CanonicalRuntime::CanonicalRuntime(RuntimePorts ports)
    : host_limits_(canonical_host_limits()),
      ports_(std::move(ports)),
      run_usage_(std::make_shared<RunUsage>()),
      ledger_usage_(std::make_shared<LedgerUsageCell>()),
      run_ledger_(RunLedger::create()) {
  assert(ports_.model && ports_.tool && ports_.verifier && ports_.event_sink && ports_.compile && ports_.reason);
}

void CanonicalRuntime::with_request_controls(RequestControls controls) {
  deadline_ = controls.deadline;
  cancellation_ = std::move(controls.cancellation);
  host_limits_ = controls.host_limits;
}

std::expected<void, core::PortError> CanonicalRuntime::with_tool_dispatch(core::ToolDispatchDescriptorV1 descriptor) {
  if (auto valid = descriptor.validate(); !valid) return std::unexpected(std::move(valid).error());
  tool_dispatch_ = std::move(descriptor);
  return {};
}

void CanonicalRuntime::set_strategy_config(std::optional<contracts::StrategyPortfolioConfigV1> config) {
  strategy_config_ = std::move(config);
}

void CanonicalRuntime::set_argument_materializer(std::shared_ptr<JsonArgumentMaterializer> materializer) {
  argument_materializer_ = std::move(materializer);
}

void CanonicalRuntime::set_run_usage(std::shared_ptr<RunUsage> usage) {
  assert(usage != nullptr);
  run_usage_ = std::move(usage);
}

// Usage and ledgers are cleared in place rather than replaced, so handles given out earlier, such
// as the caller's own RunUsage, stay attached to the runtime and see the zeroed figures.
void CanonicalRuntime::reset_run_state(std::string_view trace_id) {
  run_usage_->reset();
  failure_log_.reset();
  ledger_usage_->reset();
  state_policy_trace_.clear();
  run_ledger_->reset(trace_id);
  reset_terminal_candidate();
  publication_ledger_.reset();
}

std::expected<void, SolveError> CanonicalRuntime::check_host_limits(std::chrono::steady_clock::time_point run_start) {
  // The elapsed time must be stored before the snapshot is taken; in the other order the check
  // would see the time left by the preceding call.
  run_usage_->set_wall_time(run_start);
  if (!within_host_limits(host_limits_, run_usage_->snapshot())) return std::unexpected(SolveError::budget_exhausted());
  return {};
}

std::expected<void, SolveError> CanonicalRuntime::emit_event(const core::OperationContext& context,
                                                             std::uint64_t& event_sequence, std::string_view kind,
                                                             std::string_view message,
                                                             std::vector<std::string> evidence_refs,
                                                             std::optional<std::string_view> node_id) {
  // Held in a local until the sink accepts: with the counter at 4 the event carries 5, and after a
  // refusal the counter is still 4, so the next event is offered as 5 again.
  const std::uint64_t next = saturating_add<std::uint64_t>(event_sequence, 1);
  PublicTraceEvent event{
      .sequence = next,
      .kind = std::string(kind),
      .summary = std::string(message),
      .evidence_refs = evidence_refs,
      .node_id = node_id ? std::optional<std::string>(std::string(*node_id)) : std::nullopt,
  };
  if (auto recorded = ports_.event_sink->record(context, std::move(event)); !recorded) {
    return std::unexpected(SolveError::node_failed(node_id.value_or(kRuntimeNodeId), component::kEventSink,
                                                   std::move(recorded).error()));
  }
  // The sink has kept the number by now, so it counts as used even if the ledger refuses it: a
  // refused 5 is followed by 6, and the trace has no entry for 5.
  event_sequence = next;
  if (auto published = publication_ledger_.publish(next, kind); !published) return published;
  state_policy_trace_.append(StatePolicyTraceEntry{
      .kind = std::string(kind),
      .message = std::string(message),
      .evidence_refs = std::move(evidence_refs),
      .sequence = next,
  });
  return {};
}

void CanonicalRuntime::record_attempt(core::FailureAction action, std::string operation, bool unrecovered) {
  // A refused attempt (Raise, blank operation) is simply not recorded.
  (void)failure_log_.record_recovery_attempt(action, operation, unrecovered);
}

void CanonicalRuntime::record_recovery(std::string_view operation) {
  record_attempt(core::FailureAction::Recover, std::string(operation), false);
}

std::expected<FailureTraceSnapshot, core::PortError> CanonicalRuntime::finish_failure_trace(core::RunOutcome outcome) {
  if (auto finished = failure_log_.finish(outcome); !finished) return std::unexpected(std::move(finished).error());
  return snapshot_of(failure_log_.snapshot());
}

std::expected<std::shared_ptr<const TerminalCandidateCommit>, SolveError> CanonicalRuntime::commit_terminal_candidate(
    VerificationRecord record, const TerminalCommitBuilder& build) {
  // The comparison is exact, so "Pass" is refused just like an empty reference list.
  if (!record.terminal || record.status != kTerminalPassStatus || record.evidence_refs.empty()) {
    return std::unexpected(SolveError::verification_rejected(record.node_id, kTerminalPassNeedsEvidence));
  }
  // Held until return, including while `build` runs, so `build` must not call back into the
  // terminal candidate methods of this runtime: the mutex is not recursive.
  std::lock_guard lock(terminal_commit_mutex_);
  if (terminal_commit_) {
    return std::unexpected(SolveError::verification_rejected(record.node_id, kMultipleTerminalCommits));
  }
  // The record is given away only here, since both refusals above still read its node id.
  auto commit = build(std::move(record));
  if (!commit) return std::unexpected(std::move(commit).error());
  assert(*commit != nullptr);
  terminal_commit_ = *commit;
  return terminal_commit_;
}

// Hands out shared ownership, so a commit already fetched outlives a later reset.
std::shared_ptr<const TerminalCandidateCommit> CanonicalRuntime::terminal_candidate_commit() const {
  std::lock_guard lock(terminal_commit_mutex_);
  return terminal_commit_;
}

void CanonicalRuntime::reset_terminal_candidate() {
  std::lock_guard lock(terminal_commit_mutex_);
  terminal_commit_.reset();
}

}  // namespace pellrun::orchestrator
