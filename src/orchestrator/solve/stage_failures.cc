/*
 * Turns stage failures into SolveErrors and renders the theorem section of the planner prompt. The
 * tool registry conversion keeps the PortError whole inside a NodeFailed; the others flatten their
 * input into the text list of a CompileFailed. Of the diagnostics conversions, two report only a
 * count, while the binding one passes on the formatted issues themselves.
 */
#include "orchestrator/solve/stage_failures.h"

#include <fmt/format.h>

#include "json/writer.h"
#include "orchestrator/run/graph_collections.h"

namespace pellrun::orchestrator {

namespace {

// Shared by the skeleton and blueprint conversions so that their wording agrees; an empty list
// still gives a text, with a count of 0.
std::string diagnostic_count_text(const reasoning::Diagnostics& diagnostics) {
  return fmt::format("blueprint validation failed with {} diagnostic(s)", diagnostics.size());
}

}  // namespace

SolveError tool_registry_failure(core::PortError error) {
  return SolveError::node_failed("planner", component::kToolRegistry, std::move(error));
}

SolveError planner_envelope_failure(reasoning::PlannerEnvelopeError error) {
  return SolveError::compile_failed({std::string(reasoning::display(error))});
}

SolveError json_write_failure(std::string_view writer_error) {
  return SolveError::compile_failed({std::string(writer_error)});
}

SolveError skeleton_validation_failure(const reasoning::Diagnostics& diagnostics) {
  return SolveError::compile_failed(
      {fmt::format("public planner skeleton fallback failed validation: {}", diagnostic_count_text(diagnostics))});
}

SolveError blueprint_diagnostics_failure(const reasoning::Diagnostics& diagnostics) {
  return SolveError::compile_failed({diagnostic_count_text(diagnostics)});
}

SolveError binding_diagnostics_failure(const reasoning::Diagnostics& diagnostics) {
  return SolveError::compile_failed(format_validation_issues(diagnostics));
}

SolveError compile_port_failure(const core::PortError& error) { return SolveError::compile_failed({error.display()}); }

// The leading blank line lets the result be appended straight to a prompt. Both documents go in as
// format arguments, so braces inside the JSON are not read as placeholders.
std::string theorem_prompt_suffix(const json::Value& intent, const json::Value& lowering) {
  return fmt::format(
      "\n\nPUBLIC_THEOREM_INTENT_JSON (advisory theorem-first evidence; do not copy an answer unless verifier "
      "obligations can check it):\n{}\n\nPUBLIC_THEOREM_LOWERING_JSON (convert these verifier obligation hints and "
      "cheap tool shadow hints into SolutionBlueprintV1 verification_obligations/tool_intents when exact "
      "capabilities exist):\n{}",
      json::to_compact_string(intent), json::to_compact_string(lowering));
}

}  // namespace pellrun::orchestrator
