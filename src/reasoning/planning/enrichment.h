// Exact-tool enrichment of an accepted blueprint: at most one call of one
// reviewed exact helper, with complete typed arguments, written as the only
// tool intent of the first step. The model is asked only to choose (an
// operation, a helper) and to describe the mathematics as a relation
// document; the system lowers and admits the call. Route-backed documents
// from the problem text and a heuristic helper choice stand beside the
// model turns. Never fails: every outcome is a record. Synchronous; at most
// five model turns, strictly in order, through the given port.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"
#include "json/value.h"
#include "reasoning/planning/model_phase_port.h"
#include "reasoning/planning/planner_prompt.h"
#include "reasoning/planning/tool_call_admission.h"

namespace pellrun::reasoning {

// The blueprint id of the public skeleton plan.
inline constexpr std::string_view kSkeletonBlueprintId = "bp-local-structured-fallback-v1";

// One enrichment outcome, published by the driver as one planner
// augmentation event. Absent optional members are left out when written.
struct PlannerAugmentationRecord {
  std::string phase;
  std::string outcome;
  std::optional<std::string> detail_code;
  std::optional<std::string> capability;

  static const json::RecordDesc& json_record();
  friend bool operator==(const PlannerAugmentationRecord&, const PlannerAugmentationRecord&) = default;
};

// The record of a failed relation-document reply: outcome "parse_failed",
// "lowering_failed" or "admission_failed", the error's code as detail.
PlannerAugmentationRecord relation_failure_record(const RelationIrFailure& failure, std::string_view phase);

// Enriches `blueprint` in place (only through checked admissions or a whole
// validated replacement) and appends its records to `records`.
void enrich_blueprint_with_exact_tools(json::Value& blueprint, const PlannerRequest& request,
                                       std::span<const std::string> capability_names, const ModelPhasePort& port,
                                       std::vector<PlannerAugmentationRecord>& records);

}  // namespace pellrun::reasoning
