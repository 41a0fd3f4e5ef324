/*
 * Joins the real pipeline stages and the portfolio runtime to the generic solve code. solve hands
 * solve_canonical a driver that takes the run's scope and passes it to run_canonical_solve, which
 * builds the stages and the runner anew for that run and calls the three-argument overload. The
 * runner only repackages what the scheduler gives it for run_portfolio_branches.
 */
#include "orchestrator/delivery/canonical_driver.h"

#include "orchestrator/context_admission/context_admission_sidecar.h"
#include "orchestrator/portfolio/portfolio_coordinator.h"
#include "orchestrator/solve/canonical_solve.h"
#include "orchestrator/solve/compilation_stage.h"
#include "orchestrator/solve/planning_stage.h"
#include "orchestrator/solve/route_publication_stage.h"
#include "orchestrator/solve/routing_stage.h"
#include "orchestrator/solve/theorem_intent_stage.h"

namespace pellrun::orchestrator {

SolvePipelineStages canonical_pipeline_stages() {
  return SolvePipelineStages{
      .theorem_intent = theorem_intent_stage(),
      .planning = planning_stage(cancellable_sleeper()),
      .routing = make_routing_stage(),
      .context_admission = make_context_admission_stage(ContextAdmissionOptions{}),
      .route_publication = make_route_publication_stage(),
      .compilation = make_compilation_stage(),
  };
}

PortfolioNodeRunner canonical_portfolio_runner() {
  // The lambda captures nothing: its inputs come from the run and the call's arguments, so the
  // runner itself holds nothing over from one node to the next.
  return [](const GraphRun& run, const GraphNode& node, const json::Object& artifacts,
            const CompletionStatus& completed) {
    return run_portfolio_branches(PortfolioNodeRun{
        .runtime = run.runtime,
        .context = run.root,
        .event_sequence = run.event_sequence,
        .request = run.request,
        .node = node,
        .graph = run.graph,
        .committed = artifacts,
        .completed = completed,
        .ledger = run.ledger,
        .strategy = run.strategy,
    });
  };
}

std::expected<CanonicalRunResult, SolveError> run_canonical_solve(const RunScope& scope) {
  return run_canonical_solve(scope, canonical_pipeline_stages(), canonical_portfolio_runner());
}

std::expected<CanonicalRunResult, SolveError> solve(CanonicalRuntime& runtime, const SolveRequest& request) {
  // The call inside the lambda picks the one-argument overload; the name alone stands for two
  // functions.
  const CanonicalRunDriver driver = [](const RunScope& scope) { return run_canonical_solve(scope); };
  return solve_canonical<CanonicalRunResult>(runtime, request, driver);
}

}  // namespace pellrun::orchestrator
