/*
 * Drives a run from its pipeline stages through the graph loop to the committed result. The
 * pipeline yields a CompiledRun, from which the graph index and mutable run state are opened; a
 * GraphRun then borrows from the scope, the compiled run and the opened graph. The loop changes
 * the run state, and the commit reads that same state afterwards. A failure at one step returns
 * its error at once and skips the steps after it.
 */
#include "orchestrator/solve/canonical_solve.h"

#include <algorithm>
#include <utility>

#include "orchestrator/solve/planning_stage.h"
#include "orchestrator/solve/state_policy_preparation.h"
#include "orchestrator/strategy/state_policy_session.h"

namespace pellrun::orchestrator {

// With no recovery attempts at all, `none_of` is true, so an empty trace counts as a reply.
bool planner_model_replied(const core::FailureTrace& trace) {
  const auto& attempts = trace.recovery_attempts();
  return std::none_of(attempts.begin(), attempts.end(), [](const core::RecoveryAttempt& attempt) {
    return attempt.operation == kPlannerSkeletonOperation;
  });
}

std::expected<OpenedGraph, SolveError> open_graph_run(const RunScope& scope, const CompiledRun& compiled,
                                                      bool portfolio_available) {
  // Checked before anything else because both pointers are dereferenced without a further test:
  // the strategy for the isolation texts below, and both of them in graph_run_of.
  if (compiled.routed.strategy == nullptr || compiled.ledger == nullptr) {
    return std::unexpected(SolveError::node_failed(
        scope.root.operation_id(), "solve_pipeline",
        core::PortError(core::PortErrorKind::Internal, "compiled_run_incomplete",
                        "the compiled run lacks its execution strategy or request budget ledger")));
  }
  // The request as admitted by the pipeline is used from here on, not the one in the scope.
  const SolveRequest& request = compiled.admitted_request;
  const CanonicalRuntime& runtime = scope.runtime;

  // 1. Graph index.
  const json::Value& document = compiled.compiled.graph;
  // Reading the graph first means a malformed document is refused before artifacts are seeded or a
  // session is opened.
  auto graph = ExecutableGraph::read(document);
  if (!graph) return std::unexpected(std::move(graph).error());

  // 2. Artifact seeds.
  json::Object artifacts = seed_run_artifacts(request, ArtifactSeeds{
                                                           .route = compiled.routed.route.decision,
                                                           .router_ref = compiled.references.router_ref,
                                                           .binding = compiled.compiled.binding,
                                                           .problem_spec = compiled.routed.problem_spec,
                                                           .theorem_intent = compiled.theorem_intent,
                                                       });

  // 3. State-policy session.
  const auto& config = runtime.strategy_config();
  // Without a strategy configuration the session is started with no policy (`nullopt`) rather than
  // skipped, so GraphRunState still receives a session.
  auto session = start_state_policy_session(config ? config->state_policy : std::nullopt,
                                            state_policy_isolation_of(request, *compiled.routed.strategy),
                                            graph_output_slot_refs(document));
  if (!session) return std::unexpected(SolveError::state_policy_rejected(std::move(session).error()));
  // The run state is constructed from the session, so the artifacts seeded earlier are moved in
  // afterwards.
  OpenedGraph opened{.graph = std::move(*graph), .state = GraphRunState(std::move(*session))};
  opened.state.artifacts = std::move(artifacts);
  // The tests short-circuit, so the failure log is read only when a runner and a configuration
  // exist. For example, with both present but one kPlannerSkeletonOperation attempt logged, the
  // flag is false.
  opened.state.portfolio_mode =
      portfolio_available && config.has_value() && planner_model_replied(runtime.failure_log().snapshot());
  return opened;
}

GraphRun graph_run_of(const RunScope& scope, const CompiledRun& compiled, const OpenedGraph& opened) {
  // open_graph_run has read the graph, so "nodes" is an array.
  const json::Array& nodes = compiled.compiled.graph.find("nodes")->as_array();
  // The scope, the compiled run and the opened graph must stay alive and in place while this view
  // is used. `.state` here is the scope's run state; the GraphRunState is not part of the view and
  // is passed beside it, as the loop has to modify it.
  return GraphRun{
      .runtime = scope.runtime,
      .root = scope.root,
      .event_sequence = scope.event_sequence,
      .state = scope.state,
      .started_at = scope.started_at,
      .request = compiled.admitted_request,
      .graph = opened.graph,
      .graph_nodes = nodes,
      .ledger = *compiled.ledger,
      .strategy = *compiled.routed.strategy,
  };
}

// The blueprint, decision and signature come from the routing stage, the graph and binding from
// compilation.
RunResultFacts result_facts_of(const CompiledRun& compiled) {
  return RunResultFacts{
      .effective_blueprint = compiled.routed.effective_blueprint,
      .graph_document = compiled.compiled.graph,
      .binding = compiled.compiled.binding,
      .router_decision = compiled.routed.route.decision,
      .math_signature = compiled.routed.route.evaluation.signature,
  };
}

std::expected<CanonicalRunResult, SolveError> run_compiled_graph(const RunScope& scope, const CompiledRun& compiled,
                                                                 const PortfolioNodeRunner& portfolio) {
  // An empty runner converts to false, which keeps portfolio mode off whatever the configuration
  // says.
  auto opened = open_graph_run(scope, compiled, static_cast<bool>(portfolio));
  if (!opened) return std::unexpected(std::move(opened).error());
  // Borrows from `*opened`, so `opened` must not be moved from or reassigned before the commit
  // returns.
  const GraphRun run = graph_run_of(scope, compiled, *opened);
  if (auto finished = run_graph_loop(run, opened->state, portfolio); !finished) {
    return std::unexpected(std::move(finished).error());
  }
  return commit_run_result(run, opened->state, result_facts_of(compiled));
}

std::expected<CanonicalRunResult, SolveError> run_canonical_solve(const RunScope& scope,
                                                                  const SolvePipelineStages& stages,
                                                                  const PortfolioNodeRunner& portfolio) {
  // This local owns what the graph half borrows, and it lives until run_compiled_graph has
  // returned.
  auto compiled = run_pipeline_to_running(scope, stages);
  if (!compiled) return std::unexpected(std::move(compiled).error());
  return run_compiled_graph(scope, *compiled, portfolio);
}

}  // namespace pellrun::orchestrator
