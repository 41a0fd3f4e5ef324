// PortfolioRunContext: what every branch and lineage of one portfolio node
// shares with the coordinator. All members are borrowed from the solve
// driver for the duration of run_portfolio_branches, which joins every
// thread before it returns, so no thread outlives them.
//
// Thread safety: read-only for the threads, except the runtime (its ports,
// run usage and ledgers) and the budget ledger, which guard themselves.
// Public events are emitted only by the coordinator.
#pragma once

#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/graph/executable_graph.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/solve_request.h"

namespace pellrun::orchestrator {

struct PortfolioRunContext {
  CanonicalRuntime& runtime;
  const core::OperationContext& context;  // the portfolio node's context; lineage work derives children of it
  const SolveRequest& request;
  const GraphNode& node;                  // the portfolio graph node
  const ExecutableGraph& graph;
  const json::Object& committed;          // the run's committed outputs
  RequestBudgetLedger& ledger;
};

}  // namespace pellrun::orchestrator
