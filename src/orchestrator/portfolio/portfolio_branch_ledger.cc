/*
 * Keeps two sets of branch ids and one winner, and checks each step against the step before it:
 * admit, complete_branch, then commit_winner. Ids are never removed, so a completed branch cannot
 * be admitted again. A refused call changes nothing.
 */
#include "orchestrator/portfolio/portfolio_branch_ledger.h"

#include <fmt/format.h>

namespace pellrun::orchestrator {

namespace {

SolveError ledger_refusal(std::string_view code, std::string_view message) {
  return SolveError::strategy_profile_rejected(core::PortError(core::PortErrorKind::Internal, code, message));
}

}  // namespace

std::expected<void, SolveError> PortfolioBranchLedger::admit(std::string_view branch_id) {
  if (!admitted_.emplace(branch_id).second) {
    return std::unexpected(ledger_refusal("portfolio_branch_double_admission",
                                          fmt::format("branch {} was admitted twice", branch_id)));
  }
  return {};
}

std::expected<void, SolveError> PortfolioBranchLedger::complete_branch(std::string_view branch_id) {
  // One code covers both cases: an id that was never admitted and an id completed a second time.
  if (!admitted_.contains(branch_id) || completed_.contains(branch_id)) {
    return std::unexpected(ledger_refusal("portfolio_branch_completion_without_admission", branch_id));
  }
  completed_.emplace(branch_id);
  return {};
}

std::expected<void, SolveError> PortfolioBranchLedger::commit_winner(std::string_view branch_id) {
  if (!completed_.contains(branch_id)) {
    return std::unexpected(ledger_refusal("portfolio_winner_before_completion", branch_id));
  }
  // Refuses even the same id again, so a winner is committed at most once.
  if (winner_) {
    return std::unexpected(ledger_refusal("portfolio_multiple_winners", "a portfolio winner was already committed"));
  }
  winner_ = std::string(branch_id);
  return {};
}

}  // namespace pellrun::orchestrator
