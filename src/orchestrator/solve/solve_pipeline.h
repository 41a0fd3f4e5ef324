// The solve pipeline up to compilation: the first half of a run's driver,
// one straight sequence of stages from admission to the compiled graph in
// the Running state. Each stage either hands its outputs to the next or
// stops the run with a SolveError, which is returned at once; nothing is
// retried here and the run is never moved to Failed here (the run entry
// closes failed runs).
//
//   1 admission          admit_run (admission.h)
//   2 tool catalogue     read_tool_catalogue, admit_request, planner_problem
//   3 planning           the planner context "planner" (refused: PlannerModel
//                        with the PortError), theorem_intent, planning
//   4 routing            routing, context_admission, route_publication
//   5 compilation        compilation (Received -> Planned -> Compiled ->
//                        Running)
//
// Runs on the solving thread and starts no thread of its own.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "contracts/budget.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/run_records.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/solve/run_entry.h"
#include "orchestrator/solve/tool_catalogue.h"

namespace pellrun::orchestrator {

// What the first half hands to the graph scheduler.
struct CompiledRun {
  // The caller's request with the defaulted, then routed, math signature.
  SolveRequest admitted_request;
  contracts::RequestBudgetLimits limits;        // frozen at admission
  std::shared_ptr<RequestBudgetLedger> ledger;  // the run's request budget
  ToolCatalogue catalogue;                      // run capabilities among them
  std::optional<TheoremIntentValues> theorem_intent;
  RoutedRun routed;  // strategy, route, effective blueprint, graph capabilities
  std::shared_ptr<const ContextAdmissionRecord> context_admission;  // null without one
  RouteReferences references;
  CompiledGraph compiled;  // binding, binding reference, graph
};

// Runs stages 1 to 5 with `stages`. A stage left unset stops the run before
// admission with NodeFailed {"solve", "solve_pipeline", Internal
// "solve_pipeline_stage_missing" "solve pipeline stage {name} is not
// installed"}, so a wiring fault is reported rather than crashing.
std::expected<CompiledRun, SolveError> run_pipeline_to_running(const RunScope& scope,
                                                               const SolvePipelineStages& stages);

// True only for VerificationRejected whose status is exactly
// "portfolio_winner_missing" or "portfolio_no_verified_candidate", or begins
// with "portfolio_partial_quorum:": a portfolio node found no verified
// candidate and the run may fall back to the blueprint's reason node.
bool is_portfolio_fallback_error(const SolveError& error) noexcept;

// An absent record gives the empty list, a present one the single pair
// (record, 0).
std::vector<std::pair<VerificationRecord, std::size_t>> option_into_vec(std::optional<VerificationRecord> record);

}  // namespace pellrun::orchestrator
