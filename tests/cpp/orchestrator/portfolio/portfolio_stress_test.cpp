// Many portfolio runs back to back, with branches and lineages racing on
// shared ports, the budget ledger, patch budgets and channels. Run under
// ThreadSanitizer (scripts/sanitize tsan orchestrator) it shows the
// absence of data races; in a regular build it checks that every run
// ends the same way whatever the interleaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"
#include "orchestrator/portfolio/portfolio_coordinator.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_reply;
using testing::decision;
using testing::fanout_op;
using testing::obligation_lineage;
using testing::parallel_plan;
using testing::patch_op;
using testing::reason_op;
using testing::recipe;
using testing::request_candidate;
using testing::strategy_of;
using testing::verify_op;

// The number of runs the race check needs to see many interleavings.
constexpr int kPortfolioRuns = 200;

std::size_t count(const std::vector<std::string>& kinds, std::string_view kind) {
  return static_cast<std::size_t>(std::count(kinds.begin(), kinds.end(), kind));
}

TEST(PortfolioStress, TwoHundredRunsEndWithOneWinnerAndEveryThreadJoined) {
  for (int run = 0; run < kPortfolioRuns; ++run) {
    // Every candidate fails once and passes after one patch, so lineages
    // race for the shared patch budget as well.
    testing::PortfolioFixture f(
        [](const core::OperationContext&, const ReasonNodeRequest& request) {
          const bool patched = request.artifacts.contains("strategy_feedback_patch");
          return candidate_reply(patched ? 42 : 41, {"reason://" + request.node_id});
        },
        [](const core::OperationContext&, const VerificationRequest& request) {
          const bool right = request_candidate(request) == json::Value(42);
          return decision(right ? VerificationStatus::Pass : VerificationStatus::Fail,
                          {"verifier-audit:" + obligation_lineage(request.obligation_id)});
        },
        testing::roomy_limits(4));
    // Odd runs put a branch that fans out to three lineages first: the
    // portfolio then runs one branch per cycle, and the three lineages race
    // for a single patch unit.
    const bool fan_out = run % 2 == 1;
    contracts::StrategyRecipe alpha = recipe("alpha", {reason_op(), verify_op(), patch_op(2)});
    contracts::StrategyRecipe beta =
        fan_out ? recipe("beta", {fanout_op(3), reason_op(), patch_op(1)}, 2) : recipe("beta", {reason_op(), patch_op(1)}, 2);
    contracts::StrategyRecipe gamma = recipe("gamma", {reason_op(), patch_op(3)});
    if (fan_out) {
      f.strategy = strategy_of({beta, alpha, gamma}, parallel_plan({"beta", "alpha", "gamma"}));
    } else {
      f.strategy = strategy_of({alpha, beta, gamma}, parallel_plan({"alpha", "beta", "gamma"}));
    }

    auto execution = f.run();
    ASSERT_TRUE(execution.has_value()) << "run " << run << ": " << execution.error().display();
    const std::vector<std::string> kinds = f.event_kinds();
    ASSERT_EQ(count(kinds, "portfolio_winner_committed"), 1u) << "run " << run;
    // Every branch was leased once (together, or one per cycle with fan-out,
    // where the rest are cancelled unleased); a leased loser's result is
    // discarded once.
    const std::size_t leased = count(kinds, "portfolio_branch_leased");
    const std::size_t cancelled = count(kinds, "portfolio_loser_cancelled");
    const std::size_t completed = count(kinds, "portfolio_branch_completed");
    const std::size_t late = count(kinds, "portfolio_late_result_discarded");
    EXPECT_EQ(completed + late, leased) << "run " << run;
    EXPECT_EQ(completed + cancelled, 3u) << "run " << run;
    EXPECT_EQ(std::count_if(execution->strategy_candidates.begin(), execution->strategy_candidates.end(),
                            [](const OutcomeRecord& r) { return r.selected; }),
              1)
        << "run " << run;
    EXPECT_EQ(f.ledger->active_concurrency(), 0u) << "run " << run;
    EXPECT_EQ(f.ledger->open_reservations(), 0u) << "run " << run;
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
