// The whole-run driver: one canonical solve from admission to its
// committed result. The first half is the pipeline frame with the real
// stages (admission, tool catalogue, theorem intent, planning, routing,
// context admission, route publication, compilation); the second half
// indexes the compiled graph, seeds the run's artifacts, opens the
// state-policy session, runs the graph scheduler and commits the result.
// solve() wraps it in the run entry, which closes failed runs.
//
// The stages and the portfolio runner are given by the caller: the
// delivery side wires the real ones (delivery/canonical_driver.h), tests
// their fakes. Runs synchronously on the calling thread.
#pragma once

#include <expected>

#include "core/failure_trace.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/canonical_run_result.h"
#include "orchestrator/solve/graph_scheduler.h"
#include "orchestrator/solve/result_commit.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/solve/run_entry.h"
#include "orchestrator/solve/solve_pipeline.h"

namespace pellrun::orchestrator {

// False only when the planner's own model call fell back to the public
// skeleton (the Recover attempt kPlannerSkeletonOperation is in the
// trace); a repair-turn fallback still had the planner's reply.
bool planner_model_replied(const core::FailureTrace& trace);

// The graph half's own values for a compiled run: the indexed graph and
// the run state, with the artifacts seeded and the state-policy session
// open. The graph document and every record it was built from stay in the
// CompiledRun, which must outlive it.
struct OpenedGraph {
  ExecutableGraph graph;
  GraphRunState state;
};

// Opens the graph half: the graph index (its InvalidGraph), the artifact
// seeds, and the state-policy session (the configuration's state policy,
// the run's isolation texts, and the graph's output slots as the
// references lemmas may rest on; refused: StatePolicyRejected). Portfolio
// mode is on when `portfolio_available`, the runtime holds a strategy
// configuration and the planner replied. NodeFailed "compiled_run_incomplete"
// when the compiled run lacks its strategy or budget ledger.
std::expected<OpenedGraph, SolveError> open_graph_run(const RunScope& scope, const CompiledRun& compiled,
                                                      bool portfolio_available);

// The borrowed view of an opened graph run.
GraphRun graph_run_of(const RunScope& scope, const CompiledRun& compiled, const OpenedGraph& opened);

// What the result commit reads of the earlier stages.
RunResultFacts result_facts_of(const CompiledRun& compiled);

// The second half for a run in Running: open_graph_run, the scheduler with
// `portfolio`, and the result commit.
std::expected<CanonicalRunResult, SolveError> run_compiled_graph(const RunScope& scope, const CompiledRun& compiled,
                                                                 const PortfolioNodeRunner& portfolio);

// run_pipeline_to_running with `stages`, then run_compiled_graph.
std::expected<CanonicalRunResult, SolveError> run_canonical_solve(const RunScope& scope,
                                                                  const SolvePipelineStages& stages,
                                                                  const PortfolioNodeRunner& portfolio);

}  // namespace pellrun::orchestrator
