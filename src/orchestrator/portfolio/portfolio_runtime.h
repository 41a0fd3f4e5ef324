// PortfolioRuntime: the bookkeeping of one running strategy portfolio.
// It owns a validated runtime plan and knows, per branch (one per plan
// node, keyed by the node id), whether it is waiting, leased to a worker,
// completed with a typed outcome or cancelled; how many branches may run
// at once; what the completed branches used; which events happened; and
// which branch won.
//
// The portfolio coordinator drives it in cycles: lease the ready branches,
// run them, hand each typed outcome back, and settle when nothing more can
// run. The runtime never runs anything and never blocks. Winner selection
// and loser cancellation (winner_selection.cc) are invoked from completion
// and settling.
//
// Branch states only move forward: Pending -> Leased -> Completed, and
// Pending or Leased -> Cancelled. Completed and Cancelled are final. Once a
// winner is set it never changes, admission hands out nothing more and
// every later completion is refused.
//
// Thread safety: none. A runtime belongs to one coordinator and is used
// from the coordinator's thread only; branch workers report through the
// coordinator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/port_error.h"
#include "orchestrator/run/portfolio_records.h"

namespace pellrun::orchestrator {

// Refusal codes of completion; every one has kind InvalidInput and the
// lease's branch id as message. The coordinator treats the first two as a
// late result of a cancelled branch.
inline constexpr std::string_view kLateResultAfterWinner = "portfolio_late_result_after_winner";
inline constexpr std::string_view kCancelledBranchLateCommit = "portfolio_cancelled_branch_late_commit";
inline constexpr std::string_view kBranchLeaseStale = "portfolio_branch_lease_stale";
inline constexpr std::string_view kPassWithoutEvidence = "portfolio_pass_without_evidence";
inline constexpr std::string_view kConcurrencyZero = "portfolio_concurrency_zero";

// The NoWinner code of a final selection without a verified candidate.
inline constexpr std::string_view kNoVerifiedCandidate = "portfolio_no_verified_candidate";

// The events a portfolio runtime records, in the order of their table.
enum class PortfolioEventKind : std::uint8_t {
  BranchLeased,
  BranchCompleted,
  BranchUnreachable,
  LoserCancelled,
  NonFallbackLoserCancelled,
  WinnerCommitted,
  PartialQuorum,
};

// "branch_leased", "branch_completed", "branch_unreachable",
// "loser_cancelled", "non_fallback_loser_cancelled", "winner_committed",
// "partial_quorum".
std::string_view portfolio_event_kind_text(PortfolioEventKind kind) noexcept;

// The status an event carries: a lineage status, or cancelled.
enum class PortfolioEventStatus : std::uint8_t { Pass, Fail, Unavailable, Error, Cancelled };
PortfolioEventStatus portfolio_event_status(LineageStatus status) noexcept;

struct PortfolioEvent {
  PortfolioEventKind kind = PortfolioEventKind::BranchLeased;
  std::string message;
  std::optional<std::string> node_id;  // the branch, when the event names one
  std::uint64_t sequence = 0;          // 1-based position in the runtime's event list
  PortfolioUsage usage;                // the runtime's usage when the event was recorded
  std::optional<PortfolioEventStatus> status;

  friend bool operator==(const PortfolioEvent&, const PortfolioEvent&) = default;
};

// The result of winner selection and of settling.
namespace winner_selection {
struct Pending {
  friend bool operator==(const Pending&, const Pending&) = default;
};
struct Winner {
  std::string branch_id;
  friend bool operator==(const Winner&, const Winner&) = default;
};
struct PartialQuorum {
  std::uint32_t passing = 0;
  std::uint32_t agreement = 0;
  std::uint32_t required = 0;
  friend bool operator==(const PartialQuorum&, const PartialQuorum&) = default;
};
struct NoWinner {
  std::string code;  // kNoVerifiedCandidate
  friend bool operator==(const NoWinner&, const NoWinner&) = default;
};
}  // namespace winner_selection
using WinnerSelection = std::variant<winner_selection::Pending, winner_selection::Winner,
                                     winner_selection::PartialQuorum, winner_selection::NoWinner>;

// The cost by which lowest-cost rules compare outcomes: tokens +
// cost_micro_usd + 1000 x tool_calls + 100 x nodes, each step saturating;
// wall time does not count.
std::uint64_t portfolio_candidate_cost(const PortfolioUsage& usage) noexcept;

class PortfolioRuntime {
 public:
  // A runtime over `plan` with every branch Pending, no events, no winner,
  // zero usage and the next lease id 1. The plan is validated first (its
  // PortError is returned); a cap of 0 is InvalidInput
  // "portfolio_concurrency_zero" "0".
  static std::expected<PortfolioRuntime, core::PortError> create(PortfolioRuntimePlan plan,
                                                                 std::uint16_t concurrency_cap);

  // Leases the ready Pending branches in plan order, as many as the cap
  // leaves free beside the branches already Leased; each gets the next
  // lease id and a branch_leased event. Nothing once a winner is set.
  std::vector<BranchLease> admit_ready_branches(bool allow_contingent);

  // Whether `node` may run now: every dependency Completed with pass; then
  // a fallback only when contingent work is allowed and its target
  // Completed with fail or unavailable; an escalation level c > 0 only when
  // contingent work is allowed, escalation is enabled, c is within the
  // plan's levels and a node of level c-1 Completed with fail or
  // unavailable; any other node when it is an entry node or has
  // dependencies. An error status triggers neither a fallback nor an
  // escalation.
  bool branch_ready(const PortfolioPlanNode& node, bool allow_contingent) const;

  // Accepts the typed outcome of a leased branch (the outcome is consumed
  // either way): the branch becomes Completed with the sequence of its
  // branch_completed event, the usage grows, the winner is selected and,
  // when one is named and the cancellation mode allows it now, committed;
  // returns the selection after that. Refusals (nothing changes):
  // kLateResultAfterWinner once a winner is set; kCancelledBranchLateCommit
  // for a Cancelled branch; kBranchLeaseStale for an unknown branch, one
  // not Leased, or another lease id; kPassWithoutEvidence for a pass
  // without evidence.
  std::expected<WinnerSelection, core::PortError> complete_branch(const BranchLease& lease, BranchOutcome outcome);

  // Called when a cycle leased nothing: Pending while a branch is Leased or
  // a Pending branch is ready; otherwise every Pending branch becomes
  // Cancelled with a branch_unreachable event (plan order) and the final
  // selection decides: a winner is committed, a partial quorum is recorded
  // as a partial_quorum event; the selection is returned.
  WinnerSelection settle(bool allow_contingent);

  // Appends an event with the next sequence and the current usage.
  void record_event(PortfolioEventKind kind, std::optional<std::string_view> node_id,
                    std::optional<PortfolioEventStatus> status, std::string message);

  // Winner selection by the plan's winner policy (winner_selection.cc).
  // Pure: reads the runtime only. Without `final` it may answer Pending;
  // with it, no verified candidate is NoWinner and a quorum short of its
  // agreement is PartialQuorum.
  WinnerSelection select_winner(bool final) const;

  // Commits `branch_id` as the winner: cancels the losers the cancellation
  // mode names (with their events), sets the winner and records
  // winner_committed. A second commit does nothing.
  void commit_winner(std::string_view branch_id);

  const PortfolioRuntimePlan& plan() const noexcept { return plan_; }
  const std::vector<PortfolioEvent>& events() const noexcept { return events_; }
  const std::optional<std::string>& winner() const noexcept { return winner_; }
  const PortfolioUsage& usage() const noexcept { return usage_; }
  std::uint16_t concurrency_cap() const noexcept { return concurrency_cap_; }
  // The state of a branch, or null for an id that is no plan node.
  const PortfolioBranchState* branch_state(std::string_view branch_id) const;

 private:
  PortfolioRuntime(PortfolioRuntimePlan plan, std::uint16_t concurrency_cap);

  bool any_in_flight() const;  // a branch is Pending or Leased
  bool any_leased() const;
  // The Completed state of the branch, or null.
  const branch_state::Completed* completed(std::string_view branch_id) const;
  // True when the branch Completed with fail or unavailable.
  bool completed_short(std::string_view branch_id) const;

  PortfolioRuntimePlan plan_;
  std::vector<PortfolioEvent> events_;
  std::optional<std::string> winner_;
  std::uint64_t next_lease_id_ = 1;  // saturating
  PortfolioUsage usage_;
  std::map<std::string, PortfolioBranchState, std::less<>> branches_;  // one per plan node
  std::uint16_t concurrency_cap_ = 1;                                  // above 0
};

}  // namespace pellrun::orchestrator
