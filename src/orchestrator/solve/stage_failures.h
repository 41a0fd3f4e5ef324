// The conversions by which the stages up to compilation turn their
// failures into the SolveError that stops a run. Each consumes its input
// and builds one SolveError; none fails. Also the theorem prompt suffix,
// whose only failure path would be a JSON write, which cannot fail here.
#pragma once

#include <string>
#include <string_view>

#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/solve_error.h"
#include "reasoning/blueprint/blueprint.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::orchestrator {

// NodeFailed {"planner", "tool_registry", error}: the tool port could not
// list its capabilities.
SolveError tool_registry_failure(core::PortError error);

// CompileFailed with the envelope error's display ("planner capability
// envelope is empty", "problem exceeds planner prompt envelope").
SolveError planner_envelope_failure(reasoning::PlannerEnvelopeError error);

// CompileFailed with a JSON writer's error text.
SolveError json_write_failure(std::string_view writer_error);

// CompileFailed with "public planner skeleton fallback failed validation:
// blueprint validation failed with {n} diagnostic(s)".
SolveError skeleton_validation_failure(const reasoning::Diagnostics& diagnostics);

// CompileFailed with "blueprint validation failed with {n} diagnostic(s)".
SolveError blueprint_diagnostics_failure(const reasoning::Diagnostics& diagnostics);

// CompileFailed with one text per diagnostic: "{code}:{message}", or
// "{code}@{step}:{message}" when it names a step.
SolveError binding_diagnostics_failure(const reasoning::Diagnostics& diagnostics);

// CompileFailed with the PortError's display "{kind}/{code}: {message}".
SolveError compile_port_failure(const core::PortError& error);

// The planner prompt's theorem section: "\n\nPUBLIC_THEOREM_INTENT_JSON
// (...):\n{intent}\n\nPUBLIC_THEOREM_LOWERING_JSON (...):\n{lowering}" with
// both values written as compact JSON.
std::string theorem_prompt_suffix(const json::Value& intent, const json::Value& lowering);

}  // namespace pellrun::orchestrator
