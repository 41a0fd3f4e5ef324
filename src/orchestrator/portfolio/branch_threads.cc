#include "orchestrator/portfolio/branch_threads.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "core/channel.h"
#include "orchestrator/portfolio/branch_lineages.h"
#include "orchestrator/portfolio/portfolio_thread_failure.h"
#include "orchestrator/portfolio/thread_scope.h"
#include "orchestrator/run/concurrency_admissions.h"

namespace pellrun::orchestrator {

namespace {

const PortfolioPlanNode& plan_node_of(const PortfolioRuntimePlan& plan, const std::string& branch_id) {
  auto it = std::find_if(plan.nodes.begin(), plan.nodes.end(),
                         [&](const PortfolioPlanNode& node) { return node.node_id == branch_id; });
  assert(it != plan.nodes.end() && "coordinator leases only validated plan nodes");
  return *it;
}

}  // namespace

std::vector<BranchRunResult> run_branch_threads(std::vector<BranchJob> jobs, const PortfolioRunContext& run,
                                                const PortfolioRuntimePlan& plan,
                                                const contracts::StrategyPortfolioBinding& binding) {
  // Room for every result, so no worker ever waits to report.
  auto channel = core::Channel<BranchRunResult>::open(jobs.size());
  std::vector<BranchRunResult> results;
  std::vector<BranchLease> silent;  // jobs never started, in job order
  {
    ThreadScope scope;
    std::size_t started = 0;
    for (; started < jobs.size(); ++started) {
      BranchJob& job = jobs[started];
      const PortfolioPlanNode& node = plan_node_of(plan, job.lease.branch_id);
      assert(node.recipe_index < binding.recipes.size());
      const bool spawned = scope.spawn(
          job.lease.branch_id, [&run, node, recipe = binding.recipes[node.recipe_index], lease = job.lease,
                                slot = std::move(job.slot), sender = channel.sender]() mutable {
            BranchRunResult report{lease, run_branch_lineages(run, node, recipe)};
            sender.send(report);  // a receiver that is gone drops the report
            sender = {};
            if (slot) slot->release();
          });
      if (!spawned) break;
    }
    for (std::size_t rest = started; rest < jobs.size(); ++rest) {
      jobs[rest].slot.reset();  // never started: its slot goes back now
      silent.push_back(jobs[rest].lease);
    }
    channel.sender = {};
    results = drain_branch_results(std::move(channel.receiver));
    scope.join();

    // A worker whose body returned has reported (the receiver was there
    // until every sender had gone); one that did not report unwound.
    for (std::size_t i = 0; i < started; ++i) {
      const BranchLease& lease = jobs[i].lease;
      const bool reported = std::any_of(results.begin(), results.end(),
                                        [&](const BranchRunResult& r) { return r.lease == lease; });
      if (!reported) {
        results.push_back(BranchRunResult{lease, std::unexpected(portfolio_thread_unwound(lease.branch_id))});
      }
    }
  }
  for (const BranchLease& lease : silent) {
    results.push_back(BranchRunResult{lease, std::unexpected(portfolio_thread_start_failed(lease.branch_id))});
  }
  return results;
}

}  // namespace pellrun::orchestrator
