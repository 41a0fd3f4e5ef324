// The plain records of a strategy portfolio: the runtime plan and its
// nodes, branch leases and states, lineage attempts and branch results.
// Owned values with no behaviour of their own beyond the small rules stated
// here; the portfolio runtime and coordinator fill them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "contracts/strategy_portfolio_config.h"
#include "json/value.h"
#include "orchestrator/run/node_execution.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/verification_status.h"

namespace pellrun::orchestrator {

// The status of a recipe lineage and of a branch outcome, with its byte
// values.
enum class LineageStatus : std::uint8_t { Pass = 1, Fail = 2, Unavailable = 3, Error = 4 };

// "pass", "fail", "unavailable", "error".
std::string_view lineage_status_text(LineageStatus status) noexcept;
// Pass, Fail, Unavailable and Error map to themselves; SkippedByPolicy is
// Fail.
LineageStatus lineage_status_of(VerificationStatus status) noexcept;

// One branch of the portfolio plan; its node_id is also the branch id.
struct PortfolioPlanNode {
  std::string node_id;
  std::string module_ref;
  std::vector<std::string> depends_on;        // must have passed first
  std::optional<std::string> fallback_for;    // its failure makes this node runnable
  std::optional<std::uint32_t> escalation_level;
  std::size_t recipe_index = 0;  // index into the binding's recipes
  std::size_t position = 0;      // index in the list it was built from
  bool terminal = false;         // a passing outcome may become the winner

  friend bool operator==(const PortfolioPlanNode&, const PortfolioPlanNode&) = default;
};

struct PortfolioRuntimePlan {
  std::vector<PortfolioPlanNode> nodes;
  std::vector<std::string> entry_nodes;
  std::int64_t grace_period_ms = 0;  // never negative
  std::uint32_t quorum = 1;
  std::uint32_t max_escalation_levels = 0;
  bool escalation_enabled = false;
  contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker tie_breaker =
      contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker::ConfigOrder;
  contracts::StrategyPortfolioConfigV1CancellationPolicyMode cancellation_mode =
      contracts::StrategyPortfolioConfigV1CancellationPolicyMode::CancelLosers;
  contracts::StrategyPortfolioConfigV1WinnerPolicySelection selection{};
  contracts::StrategyPortfolioConfigV1CompositionMode mode{};

  friend bool operator==(const PortfolioRuntimePlan&, const PortfolioRuntimePlan&) = default;
};

// A branch admitted under one lease.
struct BranchLease {
  std::string branch_id;
  std::uint64_t lease_id = 0;

  friend bool operator==(const BranchLease&, const BranchLease&) = default;
};

// Usage of a branch or a whole portfolio.
struct PortfolioUsage {
  std::uint64_t tokens = 0;
  std::uint64_t tool_calls = 0;
  std::uint64_t nodes = 0;
  std::uint64_t wall_ms = 0;
  std::uint64_t cost_micro_usd = 0;

  // Adds tokens, tool calls, nodes and cost with saturation; wall_ms keeps
  // the larger value (branches run side by side).
  void add(const PortfolioUsage& other) noexcept;
  friend bool operator==(const PortfolioUsage&, const PortfolioUsage&) = default;
};

// The typed outcome of one branch.
struct BranchOutcome {
  std::vector<std::string> evidence_refs;  // the selected lineage's verifier evidence
  json::Value candidate;                   // null without a selection
  PortfolioUsage usage;
  std::uint32_t score = 0;                 // 1000000 with a selection
  LineageStatus status = LineageStatus::Error;

  friend bool operator==(const BranchOutcome&, const BranchOutcome&) = default;
};

// The state of one branch; it only moves forward:
// Pending -> Leased -> Completed or Cancelled, Pending -> Cancelled.
namespace branch_state {
struct Pending {
  friend bool operator==(const Pending&, const Pending&) = default;
};
struct Leased {
  std::uint64_t lease_id = 0;
  friend bool operator==(const Leased&, const Leased&) = default;
};
struct Completed {
  BranchOutcome outcome;
  std::uint64_t completion_sequence = 0;  // the sequence of its branch_completed event
  friend bool operator==(const Completed&, const Completed&) = default;
};
struct Cancelled {
  friend bool operator==(const Cancelled&, const Cancelled&) = default;
};
}  // namespace branch_state
using PortfolioBranchState =
    std::variant<branch_state::Pending, branch_state::Leased, branch_state::Completed, branch_state::Cancelled>;

// The dispatch shape a branch derives from its recipe.
struct DispatchShape {
  std::uint32_t fanout_branches = 1;
  std::uint32_t required_outcomes = 1;
  std::uint32_t required_agreement = 1;
  std::uint32_t patch_attempts = 0;
  std::optional<bool> tool_required;  // absent without tool operations

  friend bool operator==(const DispatchShape&, const DispatchShape&) = default;
};

// The result of one recipe lineage.
struct LineageAttempt {
  NodeExecution execution;
  OutcomeRecord outcome;
  std::vector<std::string> verifier_evidence_refs;
  json::Value candidate;  // the typed candidate
  std::uint32_t lineage_index = 0;
  LineageStatus status = LineageStatus::Error;

  friend bool operator==(const LineageAttempt&, const LineageAttempt&) = default;
};

// What a branch sends to the coordinator.
struct BranchLineageResult {
  std::vector<OutcomeRecord> outcomes;  // every lineage, selected false
  std::string selected_lineage_id;
  BranchOutcome outcome;
  std::optional<NodeExecution> execution;  // the selected lineage's, if any

  friend bool operator==(const BranchLineageResult&, const BranchLineageResult&) = default;
};

}  // namespace pellrun::orchestrator
