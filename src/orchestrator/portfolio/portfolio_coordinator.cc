/*
 * Drives one portfolio node from leasing its branches to the NodeExecution of the winner.
 * run_portfolio_branches checks the plan against the binding and gives the runtime to a
 * Coordinator, whose run repeats admission_cycle until winner_ is set and then calls hand_off. A
 * cycle with leases runs them on threads and passes the reports through take_result, which may set
 * the winner. A cycle without leases goes to settle, which sets the winner or returns an error, so
 * it is always the last one.
 */
#include "orchestrator/portfolio/portfolio_coordinator.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/portfolio/branch_threads.h"
#include "orchestrator/portfolio/dispatch_shape.h"
#include "orchestrator/portfolio/portfolio_branch_ledger.h"
#include "orchestrator/portfolio/portfolio_run_context.h"
#include "orchestrator/portfolio/portfolio_runtime.h"
#include "orchestrator/portfolio/portfolio_thread_failure.h"
#include "orchestrator/portfolio/terminal_pass_reuse.h"
#include "orchestrator/run/concurrency_admissions.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kWinnerMissing = "portfolio_winner_missing";
constexpr std::string_view kWinnerArtifactMissing = "portfolio_winner_artifact_missing";
constexpr std::string_view kWinnerNotPass = "portfolio_winner_not_pass";
constexpr std::string_view kWinnerExecutionMissing = "portfolio_winner_execution_missing";
// The node id a winner-missing refusal names when the graph node has none.
constexpr std::string_view kPortfolioFallbackNodeId = "portfolio";

// With fan-out the cap is 1, since the lineages take the concurrency slots themselves. Otherwise
// the smallest of three limits wins: 6 plan nodes and a ledger limit of 8 give min(8, min(6, 4)) =
// 4, and 2 nodes give 2. An empty plan counts as one node. The narrowing cast cannot lose bits, as
// the value is at most 4.
std::uint16_t concurrency_cap(const ExecutionStrategy& strategy, const RequestBudgetLedger& ledger, bool fans_out) {
  if (fans_out) return 1;
  const std::size_t nodes = std::max<std::size_t>(strategy.plan.nodes.size(), 1);
  const std::size_t by_plan = std::min<std::size_t>(nodes, kMaxPortfolioConcurrency);
  return static_cast<std::uint16_t>(std::min<std::size_t>(ledger.max_internal_concurrency(), by_plan));
}

// Whether a branch's error ends the portfolio as it is.
bool ends_portfolio(const SolveError& error) {
  // These errors concern the whole run or a broken thread and not the quality of one branch, so
  // they must not be turned into an outcome that other branches could outvote.
  switch (error.kind()) {
    case SolveErrorKind::Cancelled:
    case SolveErrorKind::DeadlineExceeded:
    case SolveErrorKind::BudgetExhausted: return true;
    default: return is_portfolio_thread_failure(error);
  }
}

// Any other failed branch run, as the outcome it counts for.
BranchLineageResult failed_branch_result(std::string_view branch_id, const SolveError& error) {
  // Error is the default; a NodeFailed whose port error is neither Transient nor Unavailable keeps
  // it.
  LineageStatus status = LineageStatus::Error;
  if (error.kind() == SolveErrorKind::VerificationRejected ||
      error.kind() == SolveErrorKind::SynthesisCandidateMismatch) {
    status = LineageStatus::Fail;
  } else if (const auto* failed = error.get_if<solve_error::NodeFailed>()) {
    if (failed->error.kind() == core::PortErrorKind::Transient ||
        failed->error.kind() == core::PortErrorKind::Unavailable) {
      status = LineageStatus::Unavailable;
    }
  }
  // The result carries no execution and its one record bears the branch id itself, as no lineage
  // was selected. The error text survives only in the record's summary.
  BranchLineageResult result;
  result.outcomes.push_back(OutcomeRecord{
      .branch_id = std::string(branch_id),
      .status = std::string(lineage_status_text(status)),
      .summary = error.display(),
      .candidate = json::Value(nullptr),
      .evidence_refs = {},
      .selected = false,
  });
  result.selected_lineage_id = std::string(branch_id);
  result.outcome.candidate = json::Value(nullptr);
  result.outcome.score = 0;
  result.outcome.status = status;
  return result;
}

bool is_late_refusal(const core::PortError& error) {
  return error.code() == kLateResultAfterWinner || error.code() == kCancelledBranchLateCommit;
}

class Coordinator {
 public:
  Coordinator(const PortfolioNodeRun& run, PortfolioRuntime runtime, bool fans_out)
      : run_(run),
        shared_{run.runtime, run.context, run.request, run.node, run.graph, run.committed, run.ledger},
        runtime_(std::move(runtime)),
        fans_out_(fans_out) {}

  // Can be called once per object, because hand_off moves the winner out of accepted_.
  std::expected<NodeExecution, SolveError> run() {
    while (!winner_) {
      if (auto cycle = admission_cycle(); !cycle) return std::unexpected(std::move(cycle).error());
    }
    return hand_off();
  }

 private:
  // The order matters: cancellation and deadline are checked before anything is leased, and the
  // leases enter the branch ledger before any of them can complete. Success means only that the
  // cycle is over; the caller looks at winner_ to see whether another is needed.
  std::expected<void, SolveError> admission_cycle() {
    if (run_.runtime.cancellation().is_cancelled()) return std::unexpected(SolveError::cancelled());
    if (auto active = run_.context.check_active(); !active) {
      switch (active.error().kind()) {
        case core::PortErrorKind::DeadlineExceeded: return std::unexpected(SolveError::deadline_exceeded());
        case core::PortErrorKind::Cancelled: return std::unexpected(SolveError::cancelled());
        default:
          return std::unexpected(SolveError::node_failed(run_.context.operation_id(), component::kOperationContext,
                                                         std::move(active).error()));
      }
    }
    // Read once per cycle, so that admission and a settle that follows it decide by the same flag.
    const bool allow_contingent = run_.ledger.committed_usage().has_value();
    std::vector<BranchLease> leases = runtime_.admit_ready_branches(allow_contingent);
    for (const BranchLease& lease : leases) {
      if (auto admitted = ledger_.admit(lease.branch_id); !admitted) return admitted;
    }
    if (auto published = publish_events(); !published) return published;
    if (leases.empty()) return settle(allow_contingent);

    // Consumes the leases; from here each lease travels with its slot inside a BranchJob.
    auto admitted = admit_pending_branches(std::move(leases), fans_out_, run_.ledger);
    if (!admitted) return std::unexpected(std::move(admitted).error());  // the slots taken are given back
    std::vector<BranchJob> jobs;
    jobs.reserve(admitted->size());
    for (AdmittedItem<BranchLease>& item : *admitted) {
      jobs.push_back(BranchJob{std::move(item.item), std::move(item.slot)});
    }
    std::vector<BranchRunResult> results =
        run_branch_threads(std::move(jobs), shared_, run_.strategy.plan, run_.strategy.binding);

    // Every worker of the cycle has ended. A thread that did not report
    // stops the portfolio before any result is used.
    for (const BranchRunResult& result : results) {
      if (!result.result && is_portfolio_thread_failure(result.result.error())) {
        return std::unexpected(result.result.error());
      }
    }
    // Exhaustion may show in the ledger even when every branch reported success, so it is tested
    // apart from the branch errors.
    if (run_.ledger.exhaustion()) return std::unexpected(SolveError::budget_exhausted());
    // The loop does not stop at a winner. Later results of the cycle are still offered to the
    // runtime, which decides whether they are late.
    for (BranchRunResult& result : results) {
      if (auto taken = take_result(std::move(result)); !taken) return taken;
    }
    return {};
  }

  // Turns one report into runtime state. The report is taken by value, which keeps branch_id valid
  // after its result has been moved out.
  std::expected<void, SolveError> take_result(BranchRunResult report) {
    const std::string& branch_id = report.lease.branch_id;
    // Done before success or failure is known: a failed branch has completed too, and
    // commit_winner accepts completed ids only.
    if (auto completed = ledger_.complete_branch(branch_id); !completed) return completed;
    BranchLineageResult result;
    if (report.result) {
      result = std::move(*report.result);
    } else if (ends_portfolio(report.result.error())) {
      return std::unexpected(std::move(report.result).error());
    } else {
      result = failed_branch_result(branch_id, report.result.error());
    }

    auto selection = runtime_.complete_branch(report.lease, result.outcome);
    if (!selection) {
      if (!is_late_refusal(selection.error())) {
        return std::unexpected(SolveError::strategy_profile_rejected(std::move(selection).error()));
      }
      // Returns before the result reaches collected_ or accepted_, so a late result leaves no
      // outcome record and cannot be handed off.
      return run_.runtime.emit_event(run_.context, run_.event_sequence, kLateResultDiscardedEvent,
                                     kLateResultDiscardedMessage, {}, std::string_view(branch_id));
    }
    // The records are copied first because the next statement moves the result away.
    for (const OutcomeRecord& record : result.outcomes) collected_.push_back(record);
    accepted_.insert_or_assign(branch_id, std::move(result));
    if (const auto* winner = std::get_if<winner_selection::Winner>(&*selection)) {
      if (auto committed = ledger_.commit_winner(winner->branch_id); !committed) return committed;
      last_winner_ = winner->branch_id;
      winner_ = true;
    }
    return publish_events();
  }

  // Reached when no branch could be leased. Pending means the runtime still waits although nothing
  // is running, hence the stall error.
  std::expected<void, SolveError> settle(bool allow_contingent) {
    WinnerSelection selection = runtime_.settle(allow_contingent);
    if (auto published = publish_events(); !published) return published;
    if (const auto* winner = std::get_if<winner_selection::Winner>(&selection)) {
      last_winner_ = winner->branch_id;
      winner_ = true;
      return {};
    }
    if (std::holds_alternative<winner_selection::Pending>(selection)) {
      return std::unexpected(SolveError::dependency_stall());
    }
    auto node_id = run_.node.node_id();
    if (!node_id) return std::unexpected(std::move(node_id).error());
    if (const auto* partial = std::get_if<winner_selection::PartialQuorum>(&selection)) {
      // For 2 passing, an agreement of 1 and 3 required the code reads
      // "portfolio_partial_quorum:2/1/3".
      return std::unexpected(SolveError::verification_rejected(
          *node_id, fmt::format("portfolio_partial_quorum:{}/{}/{}", partial->passing, partial->agreement,
                                partial->required)));
    }
    return std::unexpected(
        SolveError::verification_rejected(*node_id, std::get<winner_selection::NoWinner>(selection).code));
  }

  // Every runtime event not yet published, in order, as "portfolio_{kind}"
  // with its usage snapshot in the message.
  std::expected<void, SolveError> publish_events() {
    const std::vector<PortfolioEvent>& events = runtime_.events();
    // published_ persists between calls: with 3 events published and 5 recorded, only indexes 3
    // and 4 go out. It advances only after an event was emitted.
    for (; published_ < events.size(); ++published_) {
      const PortfolioEvent& event = events[published_];
      const PortfolioUsage& u = event.usage;
      auto emitted = run_.runtime.emit_event(
          run_.context, run_.event_sequence, fmt::format("portfolio_{}", portfolio_event_kind_text(event.kind)),
          fmt::format("{} usage(tokens={}, tools={}, nodes={}, wall_ms={}, cost_micro_usd={}).", event.message,
                      u.tokens, u.tool_calls, u.nodes, u.wall_ms, u.cost_micro_usd),
          {}, event.node_id ? std::optional<std::string_view>(*event.node_id) : std::nullopt);
      if (!emitted) return emitted;
    }
    return {};
  }

  // Checks the stored winner step by step, then builds the execution to return. The status is
  // tested before the execution, so a failed branch, which has none, is refused as not passing.
  std::expected<NodeExecution, SolveError> hand_off() {
    // settle records its winner in last_winner_ only, so the ledger's entry is empty on that path
    // and the fallback is needed.
    std::optional<std::string> winner_id = ledger_.winner() ? ledger_.winner() : last_winner_;
    if (!winner_id) {
      auto node_id = run_.node.node_id();
      return std::unexpected(
          SolveError::verification_rejected(node_id ? *node_id : kPortfolioFallbackNodeId, kWinnerMissing));
    }
    auto stored = accepted_.find(*winner_id);
    if (stored == accepted_.end()) {
      return std::unexpected(SolveError::verification_rejected(*winner_id, kWinnerArtifactMissing));
    }
    BranchLineageResult winner = std::move(stored->second);
    accepted_.erase(stored);
    if (winner.outcome.status != LineageStatus::Pass) {
      return std::unexpected(SolveError::verification_rejected(*winner_id, kWinnerNotPass));
    }
    // Compares lineage ids, not the winning branch id, since one branch may contribute several
    // records. Must run before collected_ is copied into the execution, or the copies would lack
    // the mark.
    for (OutcomeRecord& record : collected_) record.selected = record.branch_id == winner.selected_lineage_id;
    if (!winner.execution) {
      return std::unexpected(SolveError::verification_rejected(*winner_id, kWinnerExecutionMissing));
    }
    NodeExecution execution = std::move(*winner.execution);
    merge_verifier_evidence(execution, winner.outcome.evidence_refs);
    // Copied and not moved, because the search below still needs collected_.
    execution.strategy_candidates = collected_;

    auto selected = std::find_if(collected_.begin(), collected_.end(),
                                 [](const OutcomeRecord& record) { return record.selected; });
    // No matching record is not an error; the execution is then returned without any reuse.
    if (selected != collected_.end()) {
      if (auto reused = reuse_terminal_pass_at_join(run_.request, run_.graph, run_.node, run_.committed,
                                                    run_.completed, execution, *selected);
          !reused) {
        return std::unexpected(std::move(reused).error());
      }
    }
    return execution;
  }

  // Borrowed, so the PortfolioNodeRun must outlive the coordinator.
  const PortfolioNodeRun& run_;
  const PortfolioRunContext shared_;  // what the branch threads share
  PortfolioRuntime runtime_;
  PortfolioBranchLedger ledger_;
  const bool fans_out_;
  std::size_t published_ = 0;                            // runtime events already published
  std::vector<OutcomeRecord> collected_;                 // intake order
  std::map<std::string, BranchLineageResult> accepted_;  // by branch id
  std::optional<std::string> last_winner_;
  bool winner_ = false;
};

}  // namespace

std::expected<NodeExecution, SolveError> run_portfolio_branches(const PortfolioNodeRun& run) {
  const bool fans_out = binding_fans_out(run.strategy.binding);
  auto runtime = PortfolioRuntime::create(run.strategy.plan, concurrency_cap(run.strategy, run.ledger, fans_out));
  if (!runtime) return std::unexpected(SolveError::strategy_profile_rejected(std::move(runtime).error()));
  // Done before any branch starts, so a bad plan costs no work. With 3 recipes, index 2 is the
  // last one accepted.
  for (const PortfolioPlanNode& node : run.strategy.plan.nodes) {
    if (node.recipe_index >= run.strategy.binding.recipes.size()) {
      return std::unexpected(SolveError::strategy_profile_rejected(core::PortError(
          core::PortErrorKind::InvalidInput, "portfolio_recipe_binding_missing", node.module_ref)));
    }
  }
  Coordinator coordinator(run, std::move(*runtime), fans_out);
  return coordinator.run();
}

}  // namespace pellrun::orchestrator
