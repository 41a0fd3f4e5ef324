// The branch worker threads of one admission cycle: one thread per branch
// job, each running the branch body (branch_lineages.h) and sending its
// result once over a channel; every thread is joined before the results
// are returned, so the coordinator never looks at a result while a worker
// of the cycle still runs. Threads are started per cycle, not pooled; the
// run context is shared by reference, only the plan node and the recipe
// are copied into each worker.
#pragma once

#include <expected>
#include <optional>
#include <vector>

#include "contracts/strategy_binding.h"
#include "orchestrator/portfolio/portfolio_run_context.h"
#include "orchestrator/run/portfolio_records.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_error.h"

namespace pellrun::orchestrator {

// One leased branch with its internal-concurrency slot (none when the
// portfolio fans out: the lineages then take their own). The worker owns
// both and gives the slot back when it ends, whatever its result.
struct BranchJob {
  BranchLease lease;
  std::optional<ConcurrencySlot> slot;
};

// What a worker reports: its lease and the branch run's result.
struct BranchRunResult {
  BranchLease lease;
  std::expected<BranchLineageResult, SolveError> result;
};

// Runs every job (non-empty, in lease order) on its own thread and returns
// one result per job: first the reports in the order they arrived, then,
// in job order, a thread failure (portfolio_thread_failure.h) for every
// job whose worker unwound or was not started (after a start failure no
// further worker is started, and the jobs left give their slots back). Every lease names a node of `plan`
// ("coordinator leases only validated plan nodes") whose recipe_index is
// within `binding.recipes`; the coordinator checks both before it runs.
std::vector<BranchRunResult> run_branch_threads(std::vector<BranchJob> jobs, const PortfolioRunContext& run,
                                                const PortfolioRuntimePlan& plan,
                                                const contracts::StrategyPortfolioBinding& binding);

}  // namespace pellrun::orchestrator
