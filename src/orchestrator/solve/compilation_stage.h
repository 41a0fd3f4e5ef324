// The compilation stage: the last stage before the graph runs. It binds the
// effective blueprint to the request's immutable facts (problem, route,
// profile, request and trace ids, capability snapshot), commits the
// planning admission, moves the run to Planned, compiles the blueprint
// through the runtime's CompilePort and moves the run through Compiled to
// Running.
//
// Public events, in order: run_state_changed (planned), blueprint_created,
// blueprint_bound (node "planner", the binding reference), run_state_changed
// (compiled), graph_compiled, run_state_changed (running).
#pragma once

#include <string>

#include "contracts/strategy_binding.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "reasoning/blueprint/request_binding.h"

namespace pellrun::orchestrator {

// The binding input of a request: problem_ref "problem:{request id}", the
// route and profile references, the request id, the effective trace id and
// the capability snapshot hash.
reasoning::BlueprintBindingRequest blueprint_binding_request(const SolveRequest& request,
                                                             const RouteReferences& references);

// "blueprint-binding://{request id}/{blueprint identity}".
std::string blueprint_binding_ref(const std::string& request_id, const contracts::BlueprintBinding& binding);

// The stage. Stops the run with: CompileFailed holding one text per binding
// diagnostic (the run stays in Received); the planning admission's commit
// error; a transition or emission error; CompileFailed with the PortError's
// display when the "compile" child context, the blueprint contract check
// (validate_solution_blueprint_contract against the graph capabilities),
// the compile port or the decoding of its graph fails (the run is then in
// Planned).
CompilationStage make_compilation_stage();

}  // namespace pellrun::orchestrator
