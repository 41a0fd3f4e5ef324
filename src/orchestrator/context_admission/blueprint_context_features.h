// Blueprint context features: the small structural summary of a validated
// blueprint (BlueprintContextSummary) that the context admission sidecar
// shows the model instead of the problem text or the blueprint's prose, and
// against which the model's context-need assessment is checked.
//
// Pure; safe on any thread; counts are unbounded 64-bit values.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "contracts/context_admission.h"
#include "json/value.h"
#include "reasoning/analysis/context_admission_readers.h"

namespace pellrun::orchestrator {

// The summary's schema and the domain of a blueprint that names none.
inline constexpr std::string_view kBlueprintContextSummaryVersion = "context-need-assessment-v1";
inline constexpr std::string_view kDefaultMathDomain = "general";

// Validates the blueprint against the run capabilities (sorted, unique);
// any finding fails with InvalidBlueprint carrying the findings. Then the
// counts: steps, the deepest dependency chain, tool intents (and those whose
// "required" is true), steps whose method names a proof or verification or
// whose completion condition names a verification or a proof, steps no other
// step depends on, and math_signature.domain (else "general"). A shape the
// validator let through but the summary cannot read fails with
// InvalidAssessment: "blueprint must be an object", "steps must be an
// array", "step must be an object", "step_id missing".
std::expected<contracts::BlueprintContextSummary, reasoning::ContextAdmissionError> context_admission_features(
    const json::Value& blueprint, std::span<const std::string> run_capabilities);

}  // namespace pellrun::orchestrator
