// CanonicalRuntime: the object that runs canonical solves. It holds the
// request controls (deadline, cancellation token, host limits), the optional
// strategy configuration and tool-dispatch descriptor, the ports through
// which every model, tool, verifier, compile and reason step leaves the
// driver, and the shared per-run state (usage, ledgers, failure trace,
// state-policy trace, terminal candidate commit), each behind its own mutex.
//
// Lifecycle: the solve facade builds one runtime per solve, configures it
// with the builder steps (request controls, strategy configuration,
// argument materializer, shared run usage, then tool dispatch) and runs one
// solve; every solve first resets the per-run state (reset_run_state), so a
// runtime could run several solves one after another, never two at once.
//
// Thread safety: the builder steps must run before the solve starts and on
// one thread. During a solve the runtime is shared by reference with the
// solve's portfolio threads: the per-run operations below each take one
// mutex at a time (the request budget ledger alone takes the usage
// snapshot's mutex while holding its own). Public events are emitted only
// from the solving thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/strategy_portfolio_config.h"
#include "core/cancellation.h"
#include "core/failure_trace.h"
#include "core/operation_context.h"
#include "core/port_error.h"
#include "core/tool_dispatch.h"
#include "orchestrator/run/argument_materializer.h"
#include "orchestrator/run/compile_port.h"
#include "orchestrator/run/host_limits.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/public_event_sink.h"
#include "orchestrator/run/publication_ledger.h"
#include "orchestrator/run/reason_port.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/run_failure_log.h"
#include "orchestrator/run/run_ledger.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/state_policy_trace.h"
#include "orchestrator/run/terminal_failure.h"
#include "orchestrator/run/tool_port.h"
#include "orchestrator/run/verifier_port.h"

namespace pellrun::orchestrator {

// The one terminally verified candidate of a run; built and stored by the
// graph's terminal commit, read by the result commit.
struct TerminalCandidateCommit;

// Builds the terminal candidate commit of a terminal Pass record (the graph's
// terminal commit supplies it); never returns null on success.
using TerminalCommitBuilder =
    std::function<std::expected<std::shared_ptr<const TerminalCandidateCommit>, SolveError>(VerificationRecord)>;

// The ports of a runtime, chosen by the solve facade. Every member must be
// set. The reason port holds its own handle to the model port.
struct RuntimePorts {
  std::shared_ptr<ModelPort> model;
  std::shared_ptr<ToolPort> tool;
  std::shared_ptr<VerifierPort> verifier;
  std::shared_ptr<PublicEventSink> event_sink;
  std::shared_ptr<CompilePort> compile;
  std::shared_ptr<ReasonPort> reason;
};

// What with_request_controls installs, as a whole.
struct RequestControls {
  std::optional<std::uint64_t> deadline;  // Unix milliseconds
  core::CancellationToken cancellation;
  CanonicalHostLimits host_limits;
};

class CanonicalRuntime {
 public:
  // A runtime over `ports` (all set): no deadline, a fresh root token, the
  // host limits of canonical_host_limits (the environment is read here), no
  // strategy configuration, descriptor or materializer, zero usage, empty
  // ledgers and traces, synthesis-envelope repair off. Never fails.
  explicit CanonicalRuntime(RuntimePorts ports);

  CanonicalRuntime(const CanonicalRuntime&) = delete;
  CanonicalRuntime& operator=(const CanonicalRuntime&) = delete;

  // ---- Builder steps (before the solve) ----

  // Replaces deadline, cancellation token and host limits together (the
  // previous token is released).
  void with_request_controls(RequestControls controls);
  // Validates the descriptor (ToolDispatchDescriptorV1::validate) and, when
  // it is valid, installs it; the validation's PortError is returned
  // unchanged and the runtime is then left as it was.
  std::expected<void, core::PortError> with_tool_dispatch(core::ToolDispatchDescriptorV1 descriptor);
  void set_strategy_config(std::optional<contracts::StrategyPortfolioConfigV1> config);
  void set_argument_materializer(std::shared_ptr<JsonArgumentMaterializer> materializer);
  // Replaces the run usage by one the caller shares (not null), so the
  // caller can read the usage after the solve.
  void set_run_usage(std::shared_ptr<RunUsage> usage);
  // Whether a synthesize node's envelope may be rebuilt. Off by default; it
  // does not change how a run executes.
  void set_synthesis_envelope_repair(bool enabled) noexcept { synthesis_envelope_repair_ = enabled; }

  // ---- What the driver reads ----

  const std::optional<std::uint64_t>& deadline() const noexcept { return deadline_; }
  // The runtime's own token; every run's token is a child of it.
  const core::CancellationToken& cancellation() const noexcept { return cancellation_; }
  const CanonicalHostLimits& host_limits() const noexcept { return host_limits_; }
  const std::optional<contracts::StrategyPortfolioConfigV1>& strategy_config() const noexcept {
    return strategy_config_;
  }
  const std::optional<core::ToolDispatchDescriptorV1>& tool_dispatch() const noexcept { return tool_dispatch_; }
  bool synthesis_envelope_repair() const noexcept { return synthesis_envelope_repair_; }

  ModelPort& model_port() const noexcept { return *ports_.model; }
  ToolPort& tool_port() const noexcept { return *ports_.tool; }
  VerifierPort& verifier_port() const noexcept { return *ports_.verifier; }
  PublicEventSink& event_sink() const noexcept { return *ports_.event_sink; }
  CompilePort& compile_port() const noexcept { return *ports_.compile; }
  ReasonPort& reason_port() const noexcept { return *ports_.reason; }
  const RuntimePorts& ports() const noexcept { return ports_; }
  // Null when the host installed none.
  const std::shared_ptr<JsonArgumentMaterializer>& argument_materializer() const noexcept {
    return argument_materializer_;
  }

  // ---- Per-run state ----

  RunUsage& run_usage() const noexcept { return *run_usage_; }
  const std::shared_ptr<RunUsage>& shared_run_usage() const noexcept { return run_usage_; }
  // The snapshot the run's request budget ledger publishes into.
  const std::shared_ptr<LedgerUsageCell>& ledger_usage() const noexcept { return ledger_usage_; }
  const std::shared_ptr<RunLedger>& run_ledger() const noexcept { return run_ledger_; }
  RunFailureLog& failure_log() noexcept { return failure_log_; }
  const RunFailureLog& failure_log() const noexcept { return failure_log_; }
  PublicationLedger& publication_ledger() noexcept { return publication_ledger_; }
  const PublicationLedger& publication_ledger() const noexcept { return publication_ledger_; }

  // Starts the per-run state over for the run named `trace_id`: run usage
  // and ledger usage zero, failure trace and state-policy trace empty, run
  // ledger reset to `trace_id` (untrimmed), terminal commit cleared,
  // publication ledger at 0.
  void reset_run_state(std::string_view trace_id);

  // Stores the elapsed wall time since `run_start` in the run usage, then
  // checks the usage against the host limits (within_host_limits).
  // BudgetExhausted when a limit is hit; records and cancels nothing.
  std::expected<void, SolveError> check_host_limits(std::chrono::steady_clock::time_point run_start);

  // Publishes one public event of the run:
  //  1. the event {counter + 1 (saturating), kind, message, a copy of the
  //     references, a copy of the node id} goes to the event sink; a
  //     refusal e gives NodeFailed {node id or "runtime", "event_sink", e}
  //     and leaves the counter and everything else as they were;
  //  2. the counter advances;
  //  3. the publication ledger must accept the number (its error is
  //     returned; the sink has already kept the event);
  //  4. the event's public part joins the state-policy trace.
  // The sink, the publication ledger and the state-policy trace are locked
  // one after another, never together.
  std::expected<void, SolveError> emit_event(const core::OperationContext& context, std::uint64_t& event_sequence,
                                             std::string_view kind, std::string_view message,
                                             std::vector<std::string> evidence_refs,
                                             std::optional<std::string_view> node_id);

  // A deep copy of the state-policy trace.
  std::vector<StatePolicyTraceEntry> state_policy_trace_snapshot() const { return state_policy_trace_.snapshot(); }

  // Logs a retry or recovery attempt in the run's failure trace; a refused
  // attempt (action Raise, blank operation) is not recorded.
  void record_attempt(core::FailureAction action, std::string operation, bool unrecovered);
  // record_attempt with action Recover and the unrecovered flag clear.
  void record_recovery(std::string_view operation);
  // Sets the failure trace's stop reason (FailureTrace::finish; its
  // PortError is returned) and gives the closing view of the trace.
  std::expected<FailureTraceSnapshot, core::PortError> finish_failure_trace(core::RunOutcome outcome);

  // Commits the run's one terminal candidate:
  //  1. the record must be terminal, have the status text exactly "pass"
  //     and at least one evidence reference, else VerificationRejected
  //     {record's node id, "terminal_pass_requires_non_neutral_evidence"}
  //     (checked before the cell is locked);
  //  2. under the cell's lock, a cell that already holds a commit gives
  //     VerificationRejected {record's node id,
  //     "multiple_terminal_candidate_commits"} and keeps its commit;
  //  3. `build` makes the commit from the record; its error is returned and
  //     the cell stays empty;
  //  4. the commit is stored and returned.
  // The lock is held while `build` runs, so of two racing commits exactly
  // one is stored.
  std::expected<std::shared_ptr<const TerminalCandidateCommit>, SolveError> commit_terminal_candidate(
      VerificationRecord record, const TerminalCommitBuilder& build);
  // The run's terminal candidate commit, or null before one is made.
  std::shared_ptr<const TerminalCandidateCommit> terminal_candidate_commit() const;
  void reset_terminal_candidate();

 private:
  // Request controls.
  std::optional<std::uint64_t> deadline_;
  core::CancellationToken cancellation_;
  CanonicalHostLimits host_limits_;
  // Configuration.
  std::optional<contracts::StrategyPortfolioConfigV1> strategy_config_;
  std::optional<core::ToolDispatchDescriptorV1> tool_dispatch_;
  RuntimePorts ports_;
  std::shared_ptr<JsonArgumentMaterializer> argument_materializer_;
  bool synthesis_envelope_repair_ = false;
  // Shared per-run records (reference-counted: the facade, the budget
  // ledger and admission tokens may hold them beyond one call).
  std::shared_ptr<RunUsage> run_usage_;
  std::shared_ptr<LedgerUsageCell> ledger_usage_;
  std::shared_ptr<RunLedger> run_ledger_;
  // Inner per-run records, each with its own mutex.
  RunFailureLog failure_log_;
  StatePolicyTrace state_policy_trace_;
  mutable std::mutex terminal_commit_mutex_;
  std::shared_ptr<const TerminalCandidateCommit> terminal_commit_;  // guarded by terminal_commit_mutex_
  PublicationLedger publication_ledger_;
};

}  // namespace pellrun::orchestrator
