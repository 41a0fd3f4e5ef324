// The branch worker threads of one admission cycle: one thread per job,
// one result per job in arrival order, every thread joined before return.
#include "orchestrator/portfolio/branch_threads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_reply;
using testing::decision;
using testing::lineage_of;
using testing::obligation_lineage;
using testing::parallel_plan;
using testing::reason_op;
using testing::recipe;
using testing::strategy_of;
using testing::wait_for_slots_at_most;

// Branch "c" answers at once, "a" after c's slot came back, "b" after a's;
// "broken" is refused by the model.
struct ThreadsFixture : testing::PortfolioFixture {
  // The finishing order is driven by the ledger: a branch waits until enough slots have been
  // returned, so no sleep has to be tuned.
  ThreadsFixture()
      : PortfolioFixture(
            [this](const core::OperationContext&, const ReasonNodeRequest& request)
                -> std::expected<ReasonNodeOutput, core::PortError> {
              const std::string branch = lineage_of(request.node_id);
              if (branch == "a") wait_for_slots_at_most(*ledger, slots_before_a);
              if (branch == "b") wait_for_slots_at_most(*ledger, slots_before_b);
              if (branch == "broken") {
                return std::unexpected(core::PortError(core::PortErrorKind::Rejected, "model_refused", "no"));
              }
              return candidate_reply(42);
            },
            [](const core::OperationContext&, const VerificationRequest& request) {
              return decision(VerificationStatus::Pass, {"verifier-audit:" + obligation_lineage(request.obligation_id)});
            }) {}

  // Starts one job per id and returns what the worker threads deliver. The ids serve as recipe
  // names and as branch ids alike, which is how the callback above recognises its branch.
  std::vector<BranchRunResult> run(std::vector<std::string> ids) {
    std::vector<contracts::StrategyRecipe> recipes;
    for (const std::string& id : ids) recipes.push_back(recipe(id, {reason_op()}));
    // Kept in the fixture because the plan and the binding passed below are parts of it.
    strategy = strategy_of(recipes, parallel_plan(ids));
    std::vector<BranchJob> jobs;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // The slots are taken here, on the calling thread, so all of them are counted before any
      // worker starts. Otherwise "a" could see a low count and answer too early. The second lease
      // field is the position plus one, so "c" in third place gets 3.
      jobs.push_back(BranchJob{BranchLease{ids[i], i + 1}, ledger->enter_concurrency().value()});
    }
    // The jobs own their slots, and moving them hands the slots over to the workers.
    return run_branch_threads(std::move(jobs), shared(), strategy.plan, strategy.binding);
  }

  // The tests hold at most three slots, so with a limit of 8 the wait ends at once and the branch
  // answers without delay.
  std::uint16_t slots_before_a = 8;
  std::uint16_t slots_before_b = 8;
};

std::vector<std::string> arrival(const std::vector<BranchRunResult>& results) {
  std::vector<std::string> ids;
  for (const BranchRunResult& r : results) ids.push_back(r.lease.branch_id);
  return ids;
}

// Three slots are held at the start. "c" finishes and leaves 2, which releases "a"; that leaves 1,
// which releases "b". The results come back as c, a, b although the jobs were given as a, b, c.
TEST(BranchThreads, ReturnsTheResultsInTheOrderTheBranchesFinished) {
  ThreadsFixture f;
  f.slots_before_a = 2;  // after "c" gave its slot back
  f.slots_before_b = 1;  // after "a" did
  auto results = f.run({"a", "b", "c"});
  EXPECT_EQ(arrival(results), (std::vector<std::string>{"c", "a", "b"}));
  for (const BranchRunResult& r : results) {
    ASSERT_TRUE(r.result.has_value()) << r.result.error().display();
    EXPECT_EQ(r.result->selected_lineage_id, r.lease.branch_id);
  }
  // The lease comes back with its result unchanged, so a caller can match results to jobs whatever
  // the order.
  EXPECT_EQ(results[0].lease, (BranchLease{"c", 3}));
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);  // every worker gave its slot back
}

// Neither branch has to wait for the other here, so the order of the results is open and the loop
// looks at the branch id instead of the position.
TEST(BranchThreads, AFailingBranchStillReportsOnce) {
  ThreadsFixture f;
  auto results = f.run({"a", "broken"});
  ASSERT_EQ(results.size(), 2u);
  for (const BranchRunResult& r : results) {
    if (r.lease.branch_id == "broken") {
      ASSERT_FALSE(r.result.has_value());
      EXPECT_EQ(r.result.error().kind(), SolveErrorKind::NodeFailed);
    } else {
      EXPECT_TRUE(r.result.has_value());
    }
  }
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);
}

// Even a lone job goes through the worker path and delivers exactly one result.
TEST(BranchThreads, ASingleJobRunsOnOneExtraThread) {
  ThreadsFixture f;
  auto results = f.run({"c"});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].result.has_value());
}

}  // namespace
}  // namespace pellrun::orchestrator
