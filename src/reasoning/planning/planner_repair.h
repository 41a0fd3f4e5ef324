// The planner's entry after the driver's first planning turn: accept the
// reply when it parses, validates and passes the domain check; otherwise
// ask the model exactly once more with a constrained repair prompt; when
// that fails too, fall back to the deterministic public skeleton plan if
// the findings are benign, or reject with both finding lists. Every accepted
// plan (skeleton included) is then enriched with exact tools. Synchronous;
// model turns only through the given port.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"
#include "reasoning/planning/enrichment.h"
#include "reasoning/planning/model_phase_port.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::reasoning {

// The accepted plan after enrichment, and the enrichment's records in order.
struct PlannedBlueprint {
  std::vector<PlannerAugmentationRecord> augmentations;
  json::Value blueprint;
};

struct PlannerError {
  enum class Kind : std::uint8_t { BlueprintRejected, RepairPort, PromptEnvelope };
  Kind kind = Kind::BlueprintRejected;
  Diagnostics initial;                  // BlueprintRejected
  Diagnostics repaired;                 // BlueprintRejected
  ModelPhaseError port_error;           // RepairPort
  PlannerEnvelopeError envelope_error = PlannerEnvelopeError::ProblemExceedsPromptEnvelope;  // PromptEnvelope

  // "blueprint rejected after one constrained repair; initial diagnostics:
  // [..]; repaired diagnostics: [..]", "blueprint repair port failed: ..." or
  // "blueprint planner prompt envelope failed: ...".
  std::string display() const;
};

// The findings printed with format_diagnostic and joined by "; ".
std::string join_diagnostics(const Diagnostics& diagnostics);

// The repair prompt quoting `initial`, with `problem_ref` as a JSON string
// literal and `domain_label` copied into the skeleton to return.
std::string render_repair_prompt(const Diagnostics& initial, std::string_view problem_ref,
                                 std::string_view domain_label);

// The validated public skeleton plan, or the findings of its validation.
std::expected<json::Value, Diagnostics> public_fallback_blueprint(const PlannerRequest& request,
                                                                  std::span<const std::string> capability_names);

// Planning with one repair turn (operation "blueprint_repair") and the
// public fallback, then exact-tool enrichment through the same port.
std::expected<PlannedBlueprint, PlannerError> plan_blueprint(std::string_view initial_reply,
                                                             const PlannerRequest& request,
                                                             std::span<const std::string> capability_names,
                                                             const ModelPhasePort& port);

}  // namespace pellrun::reasoning
