/*
 * Keeps one state per plan node and moves it through leasing, completion and settling, without
 * running any work itself. Admission turns ready Pending branches into leases, completion trades a
 * matching lease for a typed outcome, and settling cancels what can no longer start. Completion
 * and settling both ask select_winner for a verdict and hand a named winner to commit_winner.
 * Every step leaves an event that is numbered from the length of the event list and carries a copy
 * of the usage so far, so state and usage must be updated in a fixed order around record_event.
 */
#include "orchestrator/portfolio/portfolio_runtime.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "orchestrator/run/portfolio_collections.h"
#include "orchestrator/run/run_usage.h"
#include "orchestrator/strategy/portfolio_plan.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kBranchLeasedMessage = "Portfolio branch admitted under the shared concurrency cap.";
constexpr std::string_view kBranchCompletedMessage = "Portfolio branch produced a typed outcome.";
constexpr std::string_view kBranchUnreachableMessage =
    "Branch prerequisites or shared escalation budget were not satisfied.";

core::PortError completion_refused(std::string_view code, std::string_view branch_id) {
  return core::PortError(core::PortErrorKind::InvalidInput, code, branch_id);
}

bool is_short_status(LineageStatus status) noexcept {
  return status == LineageStatus::Fail || status == LineageStatus::Unavailable;
}

}  // namespace

std::string_view portfolio_event_kind_text(PortfolioEventKind kind) noexcept {
  switch (kind) {
    case PortfolioEventKind::BranchLeased: return "branch_leased";
    case PortfolioEventKind::BranchCompleted: return "branch_completed";
    case PortfolioEventKind::BranchUnreachable: return "branch_unreachable";
    case PortfolioEventKind::LoserCancelled: return "loser_cancelled";
    case PortfolioEventKind::NonFallbackLoserCancelled: return "non_fallback_loser_cancelled";
    case PortfolioEventKind::WinnerCommitted: return "winner_committed";
    case PortfolioEventKind::PartialQuorum: return "partial_quorum";
  }
  // Reached only for a value outside the enumerators, because each named kind returns inside the
  // switch.
  return "partial_quorum";
}

PortfolioEventStatus portfolio_event_status(LineageStatus status) noexcept {
  switch (status) {
    case LineageStatus::Pass: return PortfolioEventStatus::Pass;
    case LineageStatus::Fail: return PortfolioEventStatus::Fail;
    case LineageStatus::Unavailable: return PortfolioEventStatus::Unavailable;
    case LineageStatus::Error: return PortfolioEventStatus::Error;
  }
  return PortfolioEventStatus::Error;
}

std::expected<PortfolioRuntime, core::PortError> PortfolioRuntime::create(PortfolioRuntimePlan plan,
                                                                          std::uint16_t concurrency_cap) {
  // The plan is checked before the cap, so an invalid plan combined with a cap of 0 reports the
  // plan's error.
  if (auto valid = validate_portfolio_runtime_plan(plan); !valid) return std::unexpected(std::move(valid).error());
  if (concurrency_cap == 0) {
    return std::unexpected(core::PortError(core::PortErrorKind::InvalidInput, kConcurrencyZero, "0"));
  }
  return PortfolioRuntime(std::move(plan), concurrency_cap);
}

PortfolioRuntime::PortfolioRuntime(PortfolioRuntimePlan plan, std::uint16_t concurrency_cap)
    : plan_(std::move(plan)), concurrency_cap_(concurrency_cap) {
  // Reads plan_ and not the parameter, which the initializer list has already moved from.
  for (auto& [id, state] : initial_branch_entries(plan_.nodes)) branches_.emplace(std::move(id), std::move(state));
}

const PortfolioBranchState* PortfolioRuntime::branch_state(std::string_view branch_id) const {
  auto it = branches_.find(branch_id);
  return it == branches_.end() ? nullptr : &it->second;
}

const branch_state::Completed* PortfolioRuntime::completed(std::string_view branch_id) const {
  const PortfolioBranchState* state = branch_state(branch_id);
  return state ? std::get_if<branch_state::Completed>(state) : nullptr;
}

bool PortfolioRuntime::completed_short(std::string_view branch_id) const {
  const branch_state::Completed* done = completed(branch_id);
  return done && is_short_status(done->outcome.status);
}

bool PortfolioRuntime::any_leased() const {
  return std::any_of(branches_.begin(), branches_.end(),
                     [](const auto& entry) { return std::holds_alternative<branch_state::Leased>(entry.second); });
}

bool PortfolioRuntime::any_in_flight() const {
  return std::any_of(branches_.begin(), branches_.end(), [](const auto& entry) {
    return std::holds_alternative<branch_state::Pending>(entry.second) ||
           std::holds_alternative<branch_state::Leased>(entry.second);
  });
}

bool PortfolioRuntime::branch_ready(const PortfolioPlanNode& node, bool allow_contingent) const {
  // An unknown dependency has no Completed state and so blocks the node, just like one still
  // waiting. This test comes first and holds for fallback and escalation nodes too.
  for (const std::string& dependency : node.depends_on) {
    const branch_state::Completed* done = completed(dependency);
    if (!done || done->outcome.status != LineageStatus::Pass) return false;
  }
  // For a fallback node this line decides alone; its escalation level and its place among the
  // entry nodes are not looked at.
  if (node.fallback_for) return allow_contingent && completed_short(*node.fallback_for);
  // Level 2 with max_escalation_levels 2 needs some level 1 node that ended in Fail or
  // Unavailable; with a maximum of 1 it stays blocked. Level 0 skips this block and follows the
  // ordinary rule below, which also keeps level - 1 from wrapping.
  if (node.escalation_level && *node.escalation_level > 0) {
    const std::uint32_t level = *node.escalation_level;
    if (!allow_contingent || !plan_.escalation_enabled || plan_.max_escalation_levels < level) return false;
    return std::any_of(plan_.nodes.begin(), plan_.nodes.end(), [&](const PortfolioPlanNode& other) {
      return other.escalation_level && *other.escalation_level == level - 1 && completed_short(other.node_id);
    });
  }
  const bool entry =
      std::find(plan_.entry_nodes.begin(), plan_.entry_nodes.end(), node.node_id) != plan_.entry_nodes.end();
  // Dependencies have all passed by this point. A node that has none and is not an entry node is
  // never ready, so it stays Pending until settle cancels it.
  return entry || !node.depends_on.empty();
}

std::vector<BranchLease> PortfolioRuntime::admit_ready_branches(bool allow_contingent) {
  std::vector<BranchLease> leases;
  if (winner_) return leases;
  const std::size_t active =
      static_cast<std::size_t>(std::count_if(branches_.begin(), branches_.end(), [](const auto& entry) {
        return std::holds_alternative<branch_state::Leased>(entry.second);
      }));
  // The comparison keeps the unsigned subtraction from wrapping. A cap of 4 with 1 branch leased
  // leaves 3 places; a cap already reached leaves 0, and the loop below stops at once.
  const std::size_t free = concurrency_cap_ > active ? concurrency_cap_ - active : 0;

  std::vector<const PortfolioPlanNode*> taken;
  for (const PortfolioPlanNode& node : plan_.nodes) {
    if (taken.size() >= free) break;
    const PortfolioBranchState* state = branch_state(node.node_id);
    if (state && std::holds_alternative<branch_state::Pending>(*state) && branch_ready(node, allow_contingent)) {
      taken.push_back(&node);
    }
  }
  // Leasing after the choice does not disturb it, since readiness depends on Completed states and
  // not on Leased ones. The unchecked find is sound because the loop above saw each of these ids
  // in branches_.
  for (const PortfolioPlanNode* node : taken) {
    const std::uint64_t lease_id = next_lease_id_;
    next_lease_id_ = saturating_add(next_lease_id_, std::uint64_t{1});
    branches_.find(node->node_id)->second = branch_state::Leased{lease_id};
    record_event(PortfolioEventKind::BranchLeased, node->node_id, std::nullopt, std::string(kBranchLeasedMessage));
    leases.push_back(BranchLease{node->node_id, lease_id});
  }
  return leases;
}

std::expected<WinnerSelection, core::PortError> PortfolioRuntime::complete_branch(const BranchLease& lease,
                                                                                  BranchOutcome outcome) {
  // The order of the checks fixes which code is reported: once a winner exists, even a cancelled
  // or unknown branch gets kLateResultAfterWinner. All refusals come before the first change.
  if (winner_) return std::unexpected(completion_refused(kLateResultAfterWinner, lease.branch_id));
  auto it = branches_.find(lease.branch_id);
  if (it == branches_.end()) return std::unexpected(completion_refused(kBranchLeaseStale, lease.branch_id));
  if (std::holds_alternative<branch_state::Cancelled>(it->second)) {
    return std::unexpected(completion_refused(kCancelledBranchLateCommit, lease.branch_id));
  }
  // A second completion of the same lease lands here, because the branch is then Completed and no
  // longer Leased.
  const auto* leased = std::get_if<branch_state::Leased>(&it->second);
  if (!leased || leased->lease_id != lease.lease_id) {
    return std::unexpected(completion_refused(kBranchLeaseStale, lease.branch_id));
  }
  if (outcome.status == LineageStatus::Pass && outcome.evidence_refs.empty()) {
    return std::unexpected(completion_refused(kPassWithoutEvidence, lease.branch_id));
  }

  // Added before the event is recorded, so that the usage copied into branch_completed already
  // includes this branch.
  usage_.add(outcome.usage);
  const LineageStatus status = outcome.status;
  // The sequence is worked out ahead of the event: with 4 events recorded, both this state and the
  // event below get 5. Recording anything between the two would break that match. The status was
  // copied earlier because the outcome is moved here.
  it->second = branch_state::Completed{std::move(outcome), saturating_add(std::uint64_t{events_.size()}, std::uint64_t{1})};
  record_event(PortfolioEventKind::BranchCompleted, lease.branch_id, portfolio_event_status(status),
               std::string(kBranchCompletedMessage));

  WinnerSelection selection = select_winner(false);
  if (const auto* winner = std::get_if<winner_selection::Winner>(&selection)) {
    // With AwaitAll the commit waits until no branch is leased; the other modes commit at once.
    // Branches that are still Pending do not hold it back.
    if (plan_.cancellation_mode != contracts::StrategyPortfolioConfigV1CancellationPolicyMode::AwaitAll ||
        !any_leased()) {
      commit_winner(winner->branch_id);
    }
  }
  // Asked again because commit_winner may have changed the states on which the first answer
  // rested.
  return select_winner(false);
}

WinnerSelection PortfolioRuntime::settle(bool allow_contingent) {
  if (any_leased()) return winner_selection::Pending{};
  // The whole plan is scanned before anything is cancelled, so a Pending answer leaves every state
  // as it was.
  for (const PortfolioPlanNode& node : plan_.nodes) {
    const PortfolioBranchState* state = branch_state(node.node_id);
    if (state && std::holds_alternative<branch_state::Pending>(*state) && branch_ready(node, allow_contingent)) {
      return winner_selection::Pending{};
    }
  }
  for (const PortfolioPlanNode& node : plan_.nodes) {
    auto it = branches_.find(node.node_id);
    if (it == branches_.end() || !std::holds_alternative<branch_state::Pending>(it->second)) continue;
    it->second = branch_state::Cancelled{};
    record_event(PortfolioEventKind::BranchUnreachable, node.node_id, PortfolioEventStatus::Cancelled,
                 std::string(kBranchUnreachableMessage));
  }

  WinnerSelection selection = select_winner(true);
  if (const auto* winner = std::get_if<winner_selection::Winner>(&selection)) {
    commit_winner(winner->branch_id);
  } else if (const auto* partial = std::get_if<winner_selection::PartialQuorum>(&selection)) {
    // With 3 passing outcomes, agreement 1 and 2 required, the text reads "3 passing outcomes and
    // 1/2 independent agreement".
    record_event(PortfolioEventKind::PartialQuorum, std::nullopt, std::nullopt,
                 fmt::format("Portfolio stopped with {} passing outcomes and {}/{} independent agreement.",
                             partial->passing, partial->agreement, partial->required));
  }
  return selection;
}

void PortfolioRuntime::record_event(PortfolioEventKind kind, std::optional<std::string_view> node_id,
                                    std::optional<PortfolioEventStatus> status, std::string message) {
  PortfolioEvent event;
  event.kind = kind;
  event.message = std::move(message);
  if (node_id) event.node_id = std::string(*node_id);
  // Taken before the append, so the first event gets 1 and the number equals the event's position
  // in the list.
  event.sequence = saturating_add(std::uint64_t{events_.size()}, std::uint64_t{1});
  event.usage = usage_;
  event.status = status;
  events_.push_back(std::move(event));
}

}  // namespace pellrun::orchestrator
