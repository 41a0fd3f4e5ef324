/*
 * Takes a received run through admission, planning, routing, context admission, publication and
 * compilation, and bundles what they produced into a CompiledRun. Each step reads results of
 * earlier ones, and the first error ends the sequence and is returned unclosed, as a RunDriver
 * must do. One ledger and one admitted request are shared by the stages that need them. Two small
 * helpers follow, one classifying portfolio errors and one turning an optional record into a list.
 */
#include "orchestrator/solve/solve_pipeline.h"

#include <string_view>

#include "orchestrator/solve/admission.h"
#include "reasoning/blueprint/blueprint_compiler.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kPlannerOperation = "planner";
constexpr std::string_view kPipelineComponent = "solve_pipeline";
// The colon belongs to the prefix; whatever follows it in a status is not examined.
constexpr std::string_view kPortfolioPartialQuorumPrefix = "portfolio_partial_quorum:";

// The name of the first stage left unset, or nothing.
std::optional<std::string_view> missing_stage(const SolvePipelineStages& stages) {
  // Tested in the order the stages run, so the earliest gap is the one named. A stage added to the
  // pipeline needs a line here too, or it would be called without a check.
  if (!stages.theorem_intent) return "theorem_intent";
  if (!stages.planning) return "planning";
  if (!stages.routing) return "routing";
  if (!stages.context_admission) return "context_admission";
  if (!stages.route_publication) return "route_publication";
  if (!stages.compilation) return "compilation";
  return std::nullopt;
}

}  // namespace

// This function never calls transition() itself; any state move happens inside the calls it makes.
std::expected<CompiledRun, SolveError> run_pipeline_to_running(const RunScope& scope,
                                                               const SolvePipelineStages& stages) {
  // Checked before admission, so an incomplete set of stages fails before any ledger is obtained
  // or any stage has run.
  if (auto missing = missing_stage(stages)) {
    return std::unexpected(SolveError::node_failed(
        scope.root.operation_id(), kPipelineComponent,
        core::PortError::with_format(core::PortErrorKind::Internal, "solve_pipeline_stage_missing",
                                     "solve pipeline stage {} is not installed", *missing)));
  }

  // 1. Admission.
  auto admitted = admit_run(scope);
  if (!admitted) return std::unexpected(std::move(admitted).error());
  // The planning and context stages and the node check all use this one ledger. `admitted` keeps
  // it until the return statement moves it out, so this reference must not be used after that.
  RequestBudgetLedger& ledger = *admitted->ledger;

  // 2. Tool catalogue, admitted request, planner problem.
  auto catalogue = read_tool_catalogue(scope);
  if (!catalogue) return std::unexpected(std::move(catalogue).error());
  // From here on the stages are given this request explicitly, and it is later moved into the
  // result; the planner problem is derived from it as well, so planning and routing start from the
  // same request.
  SolveRequest admitted_request = admit_request(scope.request);
  const reasoning::PlannerRequest problem = planner_problem(admitted_request);

  // 3. Planning.
  auto planner_context = core::OperationContext::child_str(scope.root, kPlannerOperation);
  if (!planner_context) return std::unexpected(SolveError::planner_model(std::move(planner_context).error()));
  // Runs before planning because PlanningInput carries its result; both work under the same
  // planner context.
  auto theorem_intent = stages.theorem_intent(scope, *planner_context, problem, ledger);
  if (!theorem_intent) return std::unexpected(std::move(theorem_intent).error());
  auto planned = stages.planning(scope, PlanningInput{
                                            .planner_context = *planner_context,
                                            .problem = problem,
                                            .catalogue = *catalogue,
                                            .theorem_intent = *theorem_intent,
                                            .ledger = ledger,
                                        });
  if (!planned) return std::unexpected(std::move(planned).error());
  // A plan whose graph needs more nodes than the run may admit can never
  // finish: refused before routing, binding and compilation work on it.
  if (auto fits = ledger.check_node_demand(reasoning::minimum_graph_nodes(*planned)); !fits) {
    return std::unexpected(std::move(fits).error());
  }

  // 4. Problem specification, routing, strategy; context admission;
  //    routing publication.
  auto routed = stages.routing(scope, RoutingInput{
                                          .planned_blueprint = *planned,
                                          .admitted_request = admitted_request,
                                          .catalogue = *catalogue,
                                          .limits = admitted->limits,
                                      });
  if (!routed) return std::unexpected(std::move(routed).error());
  // Receives the effective blueprint, not the planned one, because routing may have removed tool
  // intents. Its limits are the ones routing was given, and routing refuses a strategy whose
  // limits differ from them.
  auto context_admission = stages.context_admission(scope, ContextAdmissionInput{
                                                               .admitted_request = admitted_request,
                                                               .effective_blueprint = routed->effective_blueprint,
                                                               .run_capabilities = catalogue->run_capabilities,
                                                               .graph_capabilities = routed->graph_capabilities,
                                                               .strategy = routed->strategy,
                                                               .ledger = ledger,
                                                               .limits = admitted->limits,
                                                           });
  if (!context_admission) return std::unexpected(std::move(context_admission).error());
  // Follows context admission, so a run refused there publishes no route. The references it
  // returns are an input of compilation.
  auto references = stages.route_publication(scope, *routed, admitted_request);
  if (!references) return std::unexpected(std::move(references).error());

  // 5. Binding and compilation.
  CompilationInput compilation_input{
      .admitted_request = admitted_request,
      .routed = *routed,
      .references = *references,
      .planning_admission = admitted->planning_admission,
  };
  auto compiled = stages.compilation(scope, compilation_input);
  if (!compiled) return std::unexpected(std::move(compiled).error());

  // Moved out only now, because the stage inputs above refer to these same objects. The planned
  // blueprint is not carried along as such; later work finds the effective one inside `routed`.
  return CompiledRun{
      .admitted_request = std::move(admitted_request),
      .limits = admitted->limits,
      .ledger = std::move(admitted->ledger),
      .catalogue = std::move(*catalogue),
      .theorem_intent = std::move(*theorem_intent),
      .routed = std::move(*routed),
      .context_admission = std::move(*context_admission),
      .references = std::move(*references),
      .compiled = std::move(*compiled),
  };
}

// Two statuses must match exactly and the third only by its prefix: "portfolio_partial_quorum:2"
// counts, while "portfolio_partial_quorum" without the colon and "portfolio_winner_missing:2" do
// not.
bool is_portfolio_fallback_error(const SolveError& error) noexcept {
  const auto* rejected = error.get_if<solve_error::VerificationRejected>();
  // Any other kind of SolveError ends here, whatever its text says.
  if (rejected == nullptr) return false;
  const std::string& status = rejected->status;
  return status == "portfolio_winner_missing" || status == "portfolio_no_verified_candidate" ||
         status.starts_with(kPortfolioPartialQuorumPrefix);
}

// Gives an empty list for no record, else a single pair whose number is 0, the record's position
// in that list.
std::vector<std::pair<VerificationRecord, std::size_t>> option_into_vec(std::optional<VerificationRecord> record) {
  std::vector<std::pair<VerificationRecord, std::size_t>> list;
  if (record) list.emplace_back(std::move(*record), 0);
  return list;
}

}  // namespace pellrun::orchestrator
