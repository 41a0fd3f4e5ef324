/*
 * Takes a routed run from an unbound blueprint to a running graph in one straight sequence, where
 * the first failing step returns its error and stops the rest. Binding comes before any state
 * change, so a blueprint that cannot be bound leaves no trace in the run's state or events. The
 * compile steps sit between the moves to Planned and Compiled, and their failures leave the run in
 * Planned. Events and transitions share the scope's event counter, so their order in the code is
 * the order of the public stream.
 */
#include "orchestrator/solve/compilation_stage.h"

#include <string_view>
#include <utility>
#include <vector>

#include "core/validated_json.h"
#include "orchestrator/graph/contract_validators.h"
#include "orchestrator/solve/run_state_machine.h"
#include "orchestrator/solve/stage_failures.h"
#include "orchestrator/solve/tool_catalogue.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kCompileOperation = "compile";

std::expected<CompiledGraph, SolveError> run_compilation(const RunScope& scope, CompilationInput& input) {
  CanonicalRuntime& runtime = scope.runtime;
  const RoutedRun& routed = input.routed;
  // Binding, contract check and compile port all receive this one list, so the blueprint is judged
  // against the same capabilities three times.
  const std::vector<std::string>& capabilities = routed.graph_capabilities;

  // 1. Binding.
  auto binding = reasoning::bind_request_blueprint(routed.effective_blueprint, capabilities,
                                                   blueprint_binding_request(input.admitted_request, input.references));
  if (!binding) return std::unexpected(binding_diagnostics_failure(binding.error()));

  // 2-3. The planning admission, then Planned.
  if (auto committed = RunLedger::commit(input.planning_admission); !committed) {
    // The commit comes before the transition, so a refused admission returns with the state
    // unmoved and no event emitted by this stage.
    return std::unexpected(std::move(committed).error());
  }
  if (auto moved = transition(runtime, scope.root, scope.state, SolveState::Planned, scope.event_sequence); !moved) {
    return std::unexpected(std::move(moved).error());
  }

  // 4. The blueprint is public and bound.
  std::string binding_ref = blueprint_binding_ref(input.admitted_request.request_id, *binding);
  if (auto emitted = runtime.emit_event(scope.root, scope.event_sequence, "blueprint_created",
                                        "A validated public solution blueprint was created.", {}, std::nullopt);
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  // Unlike the event before it, this one carries the binding reference as evidence and names a
  // node, so readers can tie it to the planner.
  if (auto emitted = runtime.emit_event(
          scope.root, scope.event_sequence, "blueprint_bound",
          "The validated public blueprint was bound to immutable request, route, profile, trace, and capability facts.",
          {binding_ref}, "planner");
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }

  // 5-8. Compilation.
  auto context = core::OperationContext::child_str(scope.root, kCompileOperation);
  // The child context goes to the compile port alone; events and transitions stay on the root
  // context.
  if (!context) return std::unexpected(compile_port_failure(context.error()));
  auto validated = validate_solution_blueprint_contract(routed.effective_blueprint, capabilities);
  if (!validated) return std::unexpected(compile_port_failure(validated.error()));
  auto graph = runtime.compile_port().compile(*context, *validated, capabilities);
  if (!graph) return std::unexpected(compile_port_failure(graph.error()));
  // The port hands back JSON text. Decoding it before the move to Compiled means an unreadable
  // graph cannot be announced as compiled.
  auto decoded = core::decode_validated_json(graph->json);
  if (!decoded) return std::unexpected(compile_port_failure(decoded.error()));

  // 9. Compiled, announced, Running.
  if (auto moved = transition(runtime, scope.root, scope.state, SolveState::Compiled, scope.event_sequence); !moved) {
    return std::unexpected(std::move(moved).error());
  }
  if (auto emitted = runtime.emit_event(scope.root, scope.event_sequence, "graph_compiled",
                                        "The solution blueprint was compiled into an executable graph.", {},
                                        std::nullopt);
      !emitted) {
    return std::unexpected(std::move(emitted).error());
  }
  if (auto moved = transition(runtime, scope.root, scope.state, SolveState::Running, scope.event_sequence); !moved) {
    return std::unexpected(std::move(moved).error());
  }
  // The event above took its own copy of the reference, so these moves are the last use of all
  // three values.
  return CompiledGraph{
      .binding = std::move(*binding),
      .binding_ref = std::move(binding_ref),
      .graph = std::move(*decoded),
  };
}

}  // namespace

reasoning::BlueprintBindingRequest blueprint_binding_request(const SolveRequest& request,
                                                             const RouteReferences& references) {
  return reasoning::BlueprintBindingRequest{
      .problem_ref = problem_ref_of(request.request_id),
      .route_ref = references.route_ref,
      .profile_ref = references.profile_ref,
      .request_id = request.request_id,
      .trace_id = request.effective_trace_id(),
      .capability_snapshot_sha256 = references.capability_snapshot_sha256,
  };
}

std::string blueprint_binding_ref(const std::string& request_id, const contracts::BlueprintBinding& binding) {
  return "blueprint-binding://" + request_id + "/" + binding.blueprint_identity;
}

CompilationStage make_compilation_stage() { return run_compilation; }

}  // namespace pellrun::orchestrator
