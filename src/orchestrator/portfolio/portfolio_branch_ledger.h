// PortfolioBranchLedger: the coordinator's own cross-check of the portfolio
// runtime. It records which branches were admitted and completed and which
// one won, and refuses what the runtime must never produce: a branch
// admitted twice, a completion without admission, a winner that has not
// completed, a second winner. Every refusal is StrategyProfileRejected with
// a PortError of kind Internal.
//
// Thread safety: none; used on the coordinator's thread only.
#pragma once

#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

class PortfolioBranchLedger {
 public:
  // "portfolio_branch_double_admission" "branch {id} was admitted twice"
  // when the id is already admitted.
  std::expected<void, SolveError> admit(std::string_view branch_id);
  // The id must be admitted and not yet completed, else
  // "portfolio_branch_completion_without_admission" with the id.
  std::expected<void, SolveError> complete_branch(std::string_view branch_id);
  // The id must have completed ("portfolio_winner_before_completion" with
  // the id) and no winner may be committed yet ("portfolio_multiple_winners"
  // "a portfolio winner was already committed").
  std::expected<void, SolveError> commit_winner(std::string_view branch_id);

  const std::optional<std::string>& winner() const noexcept { return winner_; }

 private:
  std::optional<std::string> winner_;
  std::set<std::string, std::less<>> admitted_;
  std::set<std::string, std::less<>> completed_;
};

}  // namespace pellrun::orchestrator
