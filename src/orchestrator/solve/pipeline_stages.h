// The stages of a run between the tool catalogue and the graph scheduler,
// as the pipeline frame calls them, and the records that pass from stage to
// stage. The frame (solve_pipeline.h) owns the order; each stage is an
// injected callable so the frame stays independent of how a stage works.
//
//   theorem_intent    the theorem-first prepass of planning
//   planning          planner prompt, planner call and fallbacks, planner
//                     augmentation events: the planned blueprint
//   routing           problem specification, exact signature, difficulty
//                     and domain routing, typed portfolio routing into the
//                     execution strategy, the frozen-limit and dispatch
//                     binding checks, tool-intent stripping
//   context_admission the context admission sidecar
//   route_publication capability snapshot hash, route and profile
//                     references, the admitted signature, routing and
//                     strategy events
//   compilation       blueprint binding, planning admission commit,
//                     Planned, compilation, Compiled, graph_compiled,
//                     Running
//
// Every stage runs on the solving thread, emits its own events through
// CanonicalRuntime::emit_event with the run's root context and sequence,
// and stops the run by returning a SolveError. A stage may keep references
// it is given only for the duration of its call.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contracts/budget.h"
#include "contracts/problem_spec.h"
#include "contracts/strategy_binding.h"
#include "core/operation_context.h"
#include "json/value.h"
#include "orchestrator/run/request_budget_ledger.h"
#include "orchestrator/run/run_ledger.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/run/solve_request.h"
#include "orchestrator/solve/run_entry.h"
#include "orchestrator/solve/tool_catalogue.h"
#include "reasoning/analysis/domain_router.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::orchestrator {

// The strategy a run executes, chosen by typed portfolio routing; defined
// in orchestrator/strategy/execution_strategy.h.
struct ExecutionStrategy;
// The outcome of the context admission sidecar; defined with it.
struct ContextAdmissionRecord;

// The theorem intent and its lowering, as JSON values.
struct TheoremIntentValues {
  json::Value intent;
  json::Value lowering;
};

// Runs the theorem intent prepass with the planner context: the intent and
// its lowering, or nothing when the run has no theorem module.
using TheoremIntentStage = std::function<std::expected<std::optional<TheoremIntentValues>, SolveError>(
    const RunScope& scope, const core::OperationContext& planner_context, const reasoning::PlannerRequest& problem,
    RequestBudgetLedger& ledger)>;

struct PlanningInput {
  const core::OperationContext& planner_context;  // operation "planner"
  const reasoning::PlannerRequest& problem;
  const ToolCatalogue& catalogue;                          // run capabilities and the contract digest
  const std::optional<TheoremIntentValues>& theorem_intent;  // for the prompt's theorem section
  RequestBudgetLedger& ledger;
};
// The planned SolutionBlueprintV1 as a JSON value.
using PlanningStage = std::function<std::expected<json::Value, SolveError>(const RunScope& scope,
                                                                           const PlanningInput& input)>;

struct RoutingInput {
  const json::Value& planned_blueprint;
  const SolveRequest& admitted_request;
  const ToolCatalogue& catalogue;  // router availability names, strategy snapshot
  const contracts::RequestBudgetLimits& limits;  // frozen at admission
};
// Every decision that binding and compilation rest on. Fixed from here on.
struct RoutedRun {
  std::optional<contracts::ProblemSpecV2> problem_spec;  // absent when the projection failed
  bool problem_spec_escalation = false;
  reasoning::RoutedDecision route;
  std::shared_ptr<const ExecutionStrategy> strategy;  // the routed choice, shared onwards
  // The planned blueprint, its tool intents stripped when the strategy
  // forbids tools.
  json::Value effective_blueprint;
  // The run capabilities when the strategy allows tools, else empty.
  std::vector<std::string> graph_capabilities;
};
using RoutingStage = std::function<std::expected<RoutedRun, SolveError>(const RunScope& scope,
                                                                         const RoutingInput& input)>;

struct ContextAdmissionInput {
  const SolveRequest& admitted_request;
  const json::Value& effective_blueprint;
  const std::vector<std::string>& run_capabilities;    // for the blueprint summary
  const std::vector<std::string>& graph_capabilities;  // for the capability digest
  const std::shared_ptr<const ExecutionStrategy>& strategy;
  RequestBudgetLedger& ledger;
  const contracts::RequestBudgetLimits& limits;
};
// The sidecar's record, or null when it did not run or was unavailable
// (which it reports by its own events; it is not an error).
using ContextAdmissionStage = std::function<std::expected<std::shared_ptr<const ContextAdmissionRecord>, SolveError>(
    const RunScope& scope, const ContextAdmissionInput& input)>;

// The references a routed run is bound and published under.
struct RouteReferences {
  std::string capability_snapshot_sha256;  // of the graph capabilities
  std::string route_ref;                   // "route:{id}@{version}:{signature}:{subdomain}"
  std::string profile_ref;                 // "strategy-config:{profile}#{effective hash}"
  std::string router_ref;                  // "router://{id}@{version}/{request id}"
};
// Publishes the routing; replaces the admitted request's math signature by
// the routed exact signature.
using RoutePublicationStage = std::function<std::expected<RouteReferences, SolveError>(
    const RunScope& scope, const RoutedRun& routed, SolveRequest& admitted_request)>;

struct CompilationInput {
  const SolveRequest& admitted_request;
  const RoutedRun& routed;
  const RouteReferences& references;
  AdmissionToken& planning_admission;  // committed after a successful binding
};
struct CompiledGraph {
  contracts::BlueprintBinding binding;
  std::string binding_ref;  // "blueprint-binding://{request id}/{identity}"
  json::Value graph;        // the decoded ExecutableGraph
};
// Binds and compiles; leaves the run in Running.
using CompilationStage = std::function<std::expected<CompiledGraph, SolveError>(const RunScope& scope,
                                                                                 CompilationInput& input)>;

// The stages the frame runs, in its order. Every member must be set.
struct SolvePipelineStages {
  TheoremIntentStage theorem_intent;
  PlanningStage planning;
  RoutingStage routing;
  ContextAdmissionStage context_admission;
  RoutePublicationStage route_publication;
  CompilationStage compilation;
};

}  // namespace pellrun::orchestrator
