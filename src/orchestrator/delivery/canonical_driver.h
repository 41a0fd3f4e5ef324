// The canonical driver: a solve run with the real stages (theorem intent,
// planning with the cancellable retry sleeper, routing, the context
// admission sidecar, route publication, compilation) and the portfolio
// runtime as the scheduler's runner. This is where the run's optional paths
// (the context admission sidecar and the portfolio runtime) are wired in;
// the driver itself (solve/canonical_solve.h) takes them as given.
// Runs synchronously on the calling thread; the portfolio's threads are
// joined before it returns.
#pragma once

#include <expected>

#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/canonical_run_result.h"
#include "orchestrator/solve/graph_scheduler.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/solve/run_entry.h"

namespace pellrun::orchestrator {

// The real stages: the theorem intent prepass, planning with the
// cancellable retry sleeper, routing, the context admission sidecar with
// its default options, route publication and compilation.
SolvePipelineStages canonical_pipeline_stages();

// The portfolio runtime (run_portfolio_branches) as the scheduler's runner:
// the run's root context, event counter, admitted request, graph, budget
// ledger and strategy, with the run's artifacts and completions.
PortfolioNodeRunner canonical_portfolio_runner();

// The canonical driver: the real stages and the portfolio runtime. Its
// signature is CanonicalRunDriver's.
std::expected<CanonicalRunResult, SolveError> run_canonical_solve(const RunScope& scope);

// One whole canonical solve: solve_canonical with run_canonical_solve. A
// failed run has been closed (failure recorded, Failed, one terminal
// event) when its error is returned.
std::expected<CanonicalRunResult, SolveError> solve(CanonicalRuntime& runtime, const SolveRequest& request);

}  // namespace pellrun::orchestrator
