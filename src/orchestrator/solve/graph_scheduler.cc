/*
 * Runs a compiled graph node by node until every node id it holds is completed. Each pass checks
 * for a stop, picks a ready node, admits it, runs its attempts and commits the one outcome they
 * yield; the commit feeds the artifacts and completions from which the next pass chooses. Errors
 * travel on two levels: an attempt's own error may be retried within the node's bound, while an
 * error from admission, an event, a transition or the commit ends the run at once. The portfolio
 * flag in the shared state affects both admission and dispatch, so admission has to read it before
 * dispatch clears it.
 */
#include "orchestrator/solve/graph_scheduler.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "orchestrator/graph/node_executor.h"
#include "orchestrator/run/operation_checks.h"
#include "orchestrator/solve/node_outcome_commit.h"
#include "orchestrator/solve/run_state_machine.h"
#include "orchestrator/solve/solve_pipeline.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kRetryableFailureCode = "node_returned_retryable_failure";

// True for the errors that end a run without a node_attempt_aborted event:
// the run was stopped, not the node.
bool stops_without_abort_event(const SolveError& error) noexcept {
  const SolveErrorKind kind = error.kind();
  return kind == SolveErrorKind::Cancelled || kind == SolveErrorKind::DeadlineExceeded ||
         kind == SolveErrorKind::BudgetExhausted;
}

// The number is that of the attempt about to run: after attempt 1 of node "n1" fails, the text is
// "retry:n1:attempt:2".
std::string retry_operation(std::string_view node_id, std::uint32_t attempt) {
  return fmt::format("retry:{}:attempt:{}", node_id, attempt);
}

// The node a pass of the loop runs, with its admission.
struct ScheduledNode {
  std::string node_id;
  // Refers into the run's graph, which must outlive this record.
  const GraphNode& node;
  std::string kind;
  // Opened once per node and shared by all its attempts; it is handed on with the outcome when the
  // node is committed.
  AdmissionToken admission;
  std::uint32_t max_attempts = 1;
};

// Steps 7.1 to 7.7 of a pass: admission, transitions, node_started.
std::expected<ScheduledNode, SolveError> admit_node(const GraphRun& run, const GraphRunState& state,
                                                    std::string node_id) {
  const GraphNode* node = run.graph.find_node(node_id);
  if (node == nullptr) return std::unexpected(SolveError::invalid_graph("node lookup"));
  auto kind = node->kind_text();
  if (!kind) return std::unexpected(std::move(kind).error());
  // The portfolio flag is still set here for the first reason node, which therefore opens a
  // Portfolio admission. It keeps that admission even if dispatch later falls back to the node
  // executor.
  AdmissionToken admission = run.runtime.run_ledger()->open(node_admission_kind(*kind, state.portfolio_mode));
  // An exhaustion recorded earlier stops the run here, before this node is charged to the budget.
  if (run.ledger.exhaustion()) return std::unexpected(SolveError::budget_exhausted());
  if (auto admitted = run.ledger.admit_node(); !admitted) return std::unexpected(std::move(admitted).error());

  // The state test matters for a verify node that comes up while the run is in another state, such
  // as Synthesizing: it runs without a transition.
  if (*kind == "verify" && run.state == SolveState::Running) {
    auto moved = transition(run.runtime, run.root, run.state, SolveState::Verifying, run.event_sequence);
    if (!moved) return std::unexpected(std::move(moved).error());
  } else if (*kind == "synthesize") {
    // Both moves are made in turn, so each state gets its own transition; an error on the first
    // leaves the second untried.
    for (SolveState target : {SolveState::Selecting, SolveState::Synthesizing}) {
      auto moved = transition(run.runtime, run.root, run.state, target, run.event_sequence);
      if (!moved) return std::unexpected(std::move(moved).error());
    }
  }
  auto started = run.runtime.emit_event(run.root, run.event_sequence, "node_started",
                                        fmt::format("Started public graph node {}.", node_id), {}, node_id);
  if (!started) return std::unexpected(std::move(started).error());
  // Counts nodes, not attempts: retries happen later, inside run_attempts, and do not pass here
  // again.
  run.runtime.run_usage().record_node();
  auto bound = node->max_attempts();
  if (!bound) return std::unexpected(std::move(bound).error());
  return ScheduledNode{.node_id = std::move(node_id), .node = *node, .kind = std::string(*kind),
                       .admission = std::move(admission), .max_attempts = *bound};
}

// One dispatch of attempt `attempt`. The outer error stops the run at
// once; the inner result is the attempt's outcome or error.
using AttemptResult = std::expected<NodeExecution, SolveError>;
std::expected<AttemptResult, SolveError> dispatch_attempt(const GraphRun& run, GraphRunState& state,
                                                          const ScheduledNode& scheduled,
                                                          const PortfolioNodeRunner& portfolio,
                                                          std::uint32_t attempt) {
  // Shared by the plain path and both fallback paths, so they run the node with the same inputs
  // and attempt number. The terminal commit is lent as a raw pointer and is null until one has
  // been made.
  auto execute = [&]() -> AttemptResult {
    return execute_graph_node(run.runtime, run.root, run.request, scheduled.node, state.artifacts, run.ledger,
                              state.terminal_commit.get(), attempt);
  };
  // Reuse has three endings: an error goes out through the outer result and stops the run
  // unretried, an empty value means nothing could be reused and the node executor runs, and an
  // execution stands in for the attempt.
  if (scheduled.kind == "verify" && state.selected_portfolio_outcome) {
    auto reused = reuse_portfolio_verifier_pass(run.root, scheduled.node, state.artifacts,
                                                *state.selected_portfolio_outcome);
    if (!reused) return std::unexpected(std::move(reused).error());
    if (*reused) return AttemptResult(std::move(**reused));
    return execute();
  }
  if (scheduled.kind == "reason" && state.portfolio_mode) {
    // At most one reason node per run goes to the portfolio.
    state.portfolio_mode = false;
    // The flag is already cleared at this point. If the portfolio returns a retryable error that
    // is not a fallback error, the next attempt of this node therefore goes to the node executor.
    AttemptResult branches = portfolio(run, scheduled.node, state.artifacts, state.completion_status);
    // A success and an ordinary error both leave as the attempt's result, so the caller's retry
    // rules apply to them. Just the fallback errors continue below.
    if (branches || !is_portfolio_fallback_error(branches.error())) return branches;
    // The portfolio's error is logged here because it is not returned: the attempt's result will
    // be whatever the node executor gives.
    run.runtime.failure_log().record_failure(branches.error());
    run.runtime.record_recovery(kPortfolioFallbackRecovery);
    auto announced = run.runtime.emit_event(
        run.root, run.event_sequence, "portfolio_fallback_to_blueprint_reason",
        "No portfolio branch produced a verified candidate; falling back to the canonical blueprint reason node "
        "within the same Brimsel run.",
        {}, scheduled.node_id);
    if (!announced) return std::unexpected(std::move(announced).error());
    return execute();
  }
  return execute();
}

// Step 8: the attempts of one node; the outcome to commit and the attempt
// that produced it, or the error that stops the run.
std::expected<std::pair<NodeExecution, std::uint32_t>, SolveError> run_attempts(const GraphRun& run,
                                                                                GraphRunState& state,
                                                                                const ScheduledNode& scheduled,
                                                                                const PortfolioNodeRunner& portfolio) {
  const std::uint32_t bound = scheduled.max_attempts;
  // Names a scheduled retry until its result is known, because the log entry must say whether the
  // retry recovered the node.
  std::optional<std::string> pending_retry;
  // The loop has no end condition of its own; the comparisons with the bound below end it. With a
  // bound of 3, attempts 1 and 2 may continue and attempt 3 must return.
  for (std::uint32_t attempt = 1;; ++attempt) {
    auto started = run.runtime.emit_event(
        run.root, run.event_sequence, "node_attempt_started",
        fmt::format("Started attempt {}/{} for public graph node {}.", attempt, bound, scheduled.node_id), {},
        scheduled.node_id);
    if (!started) return std::unexpected(std::move(started).error());

    auto dispatched = dispatch_attempt(run, state, scheduled, portfolio, attempt);
    // An outer error leaves before the pending retry is logged and without a node_attempt_aborted
    // event.
    if (!dispatched) return std::unexpected(std::move(dispatched).error());
    AttemptResult result = std::move(*dispatched);
    if (pending_retry) {
      // A typed failure counts as unrecovered just like an error. The flag is read after the error
      // test, since an error holds no execution to look at.
      const bool unrecovered = !result || result->failed;
      run.runtime.record_attempt(core::FailureAction::Retry, std::move(*pending_retry), unrecovered);
      pending_retry.reset();
    }

    if (result) {
      // A failed outcome on the last attempt is returned as a normal outcome, not as an error.
      // With a bound of 2, a failure on attempt 1 is retried, while one on attempt 2 goes to the
      // commit with its failed flag set.
      if (!result->failed || attempt >= bound) return std::pair{std::move(*result), attempt};
      // A typed failure with attempts left.
      const std::string_view component = scheduled.kind == "tool" ? component::kTool : component::kModel;
      // The outcome itself carries no error, so a transient one is made up for the failure log. It
      // is recorded there and not returned.
      run.runtime.failure_log().record_failure(SolveError::node_failed(
          scheduled.node_id, component,
          core::PortError::with_format(core::PortErrorKind::Transient, kRetryableFailureCode,
                                       "node {} returned a typed retryable failure", scheduled.node_id)));
      pending_retry = retry_operation(scheduled.node_id, attempt + 1);
      auto scheduled_retry = run.runtime.emit_event(
          run.root, run.event_sequence, "node_retry_scheduled",
          fmt::format("Node {} returned a typed failure; scheduling bounded attempt {} with the same idempotency key.",
                      scheduled.node_id, attempt + 1),
          result->evidence_refs, scheduled.node_id);
      if (!scheduled_retry) return std::unexpected(std::move(scheduled_retry).error());
      continue;
    }

    SolveError error = std::move(result).error();
    // A node stopped because the run was cancelled or ran out of time
    // reports the run's stop; it is neither retried nor aborted.
    if (!stops_without_abort_event(error)) {
      if (auto active = check_operation_context(run.root); !active) return std::unexpected(std::move(active).error());
    }
    if (attempt < bound && error.is_retryable()) {
      run.runtime.failure_log().record_failure(error);
      pending_retry = retry_operation(scheduled.node_id, attempt + 1);
      auto scheduled_retry = run.runtime.emit_event(
          run.root, run.event_sequence, "node_retry_scheduled",
          fmt::format("Node {} failed transiently on attempt {}; scheduling bounded attempt {} with the same "
                      "idempotency key.",
                      scheduled.node_id, attempt, attempt + 1),
          {}, scheduled.node_id);
      if (!scheduled_retry) return std::unexpected(std::move(scheduled_retry).error());
      continue;
    }
    // The event needs the error's text, so the error is moved out after it. If the emission fails,
    // that failure is returned in place of the node's error.
    if (!stops_without_abort_event(error)) {
      auto aborted = run.runtime.emit_event(
          run.root, run.event_sequence, "node_attempt_aborted",
          fmt::format("Node {} aborted after attempt {}/{}: {}.", scheduled.node_id, attempt, bound, error.display()),
          {}, scheduled.node_id);
      if (!aborted) return std::unexpected(std::move(aborted).error());
    }
    return std::unexpected(std::move(error));
  }
}

// True while some node of the graph has not completed. (Counting ids would
// be fooled by a lineage node id the graph does not hold.)
bool graph_unfinished(const ExecutableGraph& graph, const GraphRunState& state) {
  for (std::string_view id : graph.node_ids()) {
    if (!state.completed(id)) return true;
  }
  return false;
}

}  // namespace

// The mode matters to "reason" alone; a kind not named here, like a reason node outside the mode,
// opens a Graph admission.
AdmissionKind node_admission_kind(std::string_view kind, bool portfolio_mode) noexcept {
  if (kind == "synthesize") return AdmissionKind::Synthesis;
  if (kind == "verify") return AdmissionKind::Verification;
  if (kind == "tool") return AdmissionKind::Tool;
  if (kind == "reason" && portfolio_mode) return AdmissionKind::Portfolio;
  return AdmissionKind::Graph;
}

// Scans all uncompleted ids and keeps the best so far. With a, b and c ready at priorities 5, 2
// and 2, a is taken first, b replaces it because 2 < 5, and c does not because 2 < 2 is false, so
// b is returned.
std::expected<std::string, SolveError> choose_next_node(const ExecutableGraph& graph, const GraphRunState& state) {
  std::optional<std::string_view> chosen;
  std::uint64_t best = 0;
  for (std::string_view id : graph.node_ids()) {
    if (state.completed(id)) continue;
    auto priority = dependency_ready_priority(id, graph.edges(), state.completion_status, state.artifacts);
    // Two different misses: an error means readiness could not be worked out and ends the choice,
    // while an empty priority means the node is not ready yet and is skipped.
    if (!priority) return std::unexpected(std::move(priority).error());
    if (!*priority) continue;
    // Ids come in ascending order, so on a tie the first one found stays.
    if (!chosen || **priority < best) {
      chosen = id;
      best = **priority;
    }
  }
  // A fully completed graph would also end here, so callers must first check that some node is
  // unfinished, as the loop below does.
  if (!chosen) return std::unexpected(SolveError::dependency_stall());
  return std::string(*chosen);
}

std::expected<void, SolveError> run_graph_loop(const GraphRun& run, GraphRunState& state,
                                               const PortfolioNodeRunner& portfolio) {
  // Calling an empty std::function throws, so the mode is switched off before any node can reach
  // the portfolio branch. This also makes reason nodes open Graph admissions.
  if (!portfolio) state.portfolio_mode = false;
  // Done before the first pass, so the prepared record is already among the artifacts when the
  // first node runs.
  auto prepared = prepare_state_policy(run, state, run.root, std::string(kFirstPreparationContinuation), "plan");
  if (!prepared) return prepared;

  while (graph_unfinished(run.graph, state)) {
    // These three checks run between nodes, before a new one is chosen, so a stop seen here leaves
    // no node half started.
    if (run.runtime.cancellation().is_cancelled()) return std::unexpected(SolveError::cancelled());
    if (auto active = check_operation_context(run.root); !active) return active;
    if (auto within = run.runtime.check_host_limits(run.started_at); !within) return within;
    auto next = choose_next_node(run.graph, state);
    if (!next) return std::unexpected(std::move(next).error());

    auto scheduled = admit_node(run, state, std::move(*next));
    if (!scheduled) return std::unexpected(std::move(scheduled).error());
    auto outcome = run_attempts(run, state, *scheduled, portfolio);
    if (!outcome) return std::unexpected(std::move(outcome).error());

    // The attempt is the one that produced the outcome: a node that succeeded on its first retry
    // under a bound of 3 is committed as attempt 2 of 3.
    const CommittedNode committed{
        .node_id = scheduled->node_id,
        .node = scheduled->node,
        .kind = scheduled->kind,
        .attempt = outcome->second,
        .max_attempts = scheduled->max_attempts,
        .admission = scheduled->admission,
    };
    // The loop itself marks nothing as completed. It relies on this commit to record the node,
    // otherwise the same node could be chosen again.
    auto commit = commit_node_outcome(run, state, committed, std::move(outcome->first));
    if (!commit) return commit;
    // The state is read again after the commit, so a verify node that ran in another state causes
    // no move. The event context is also chosen now: if a budget fallback has been set, the
    // transition uses that context instead of the root.
    if (scheduled->kind == "verify" && run.state == SolveState::Verifying) {
      auto resumed = transition(run.runtime, state.event_context(run.root), run.state, SolveState::Running,
                                run.event_sequence);
      if (!resumed) return resumed;
    }
  }
  return {};
}

}  // namespace pellrun::orchestrator
