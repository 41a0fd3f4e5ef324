// The planning stage: turns the planner problem into a planned
// SolutionBlueprintV1 (a JSON value). It assembles the planner prompt (the
// rendered planner template, the theorem intent section when the prepass
// produced one, and the bounded tool contract digest), builds the compact
// public blueprint prompt for retries, calls the planner model with bounded
// retries, and hands the reply to the planner's parser and repair turn,
// whose own model turns go through the driver's phase port. When the
// planner model or its repair turn stays transiently unavailable, the run
// continues with the planner's validated public fallback blueprint instead
// of failing; each such fallback leaves one failure record, one Recover
// attempt and one "planner_public_skeleton_fallback" event. The stage ends
// by publishing the phase observations and one "planner_augmentation"
// event per enrichment step of an accepted plan.
//
// Runs on the solving thread in the Received state; every failure other
// than the two fallbacks stops the run with the SolveError named below.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"
#include "orchestrator/run/canonical_runtime.h"
#include "orchestrator/run/solve_error.h"
#include "orchestrator/solve/pipeline_stages.h"
#include "orchestrator/solve/planner_model_call.h"
#include "orchestrator/solve/run_entry.h"
#include "reasoning/planning/enrichment.h"

namespace pellrun::orchestrator {

// The Recover attempts of the two fallbacks: the planner model stayed
// unavailable (the run has no planner reply), or its repair turn did (the
// planner replied).
inline constexpr std::string_view kPlannerSkeletonOperation = "planner:blueprint:public-skeleton";
inline constexpr std::string_view kRepairSkeletonOperation = "planner:blueprint-repair:public-skeleton";

// "{rendered}{theorem suffix}\n\nBOUNDED TOOL CONTRACT DIGEST (...):\n{digest
// as compact JSON}". The digest is appended also when the run has no
// capabilities.
std::string assemble_planner_prompt(std::string_view rendered_prompt, std::string_view theorem_suffix,
                                    const json::Value& tool_contract_digest);

// The hashed augmentation payload {schema_version
// "planner-augmentation-event-v1", request_id, phase, outcome, detail_code
// (null when absent), capability (null when absent)}.
json::Value planner_augmentation_payload(std::string_view request_id,
                                         const reasoning::PlannerAugmentationRecord& augmentation);

// One "planner_augmentation" event per record, in order: "Planner
// augmentation phase {phase} outcome={outcome}; detail_code={code or none};
// capability={capability or none}." with the evidence
// "planner-augmentation://{request_id}/{phase}/{payload hash}", node
// "planner". The first emission error is returned and ends publishing.
std::expected<void, SolveError> record_planner_augmentation(
    CanonicalRuntime& runtime, const core::OperationContext& context, std::uint64_t& event_sequence,
    std::string_view request_id, std::span<const reasoning::PlannerAugmentationRecord> augmentations);

// The stage, in order:
//  1. the theorem suffix (theorem_prompt_suffix) when the input carries a
//     theorem intent, else empty;
//  2. render_planner_prompt (12000 bytes, 32 names); its envelope error
//     stops the run with CompileFailed (planner_envelope_failure);
//  3. the planner prompt (assemble_planner_prompt) and the compact prompt
//     (public_skeleton_blueprint);
//  4. invoke_planner_model with `sleeper`;
//  5. the planner context is checked whatever the call gave: a refused
//     context stops the run with DeadlineExceeded, Cancelled or NodeFailed
//     and the result is discarded. A BudgetExhausted from the call is
//     returned as it is: the exhaustion cancelled the run token, and
//     reporting that as a cancellation would hide the cause;
//  6. PlannerModel with a Transient error: planner fallback (record, Recover
//     "planner:blueprint:public-skeleton", event naming the error code,
//     public_fallback_blueprint); any other error stops the run;
//  7. a reply: plan_blueprint with the phase port, then the phase
//     observations are published (record_model_phase_observation; its
//     error stops the run);
//  8. a repair turn refused with PortRejected whose text begins
//     "Transient/": repair fallback (record PlannerRejected, Recover
//     "planner:blueprint-repair:public-skeleton", event naming the phase
//     error, public_fallback_blueprint); any other PlannerError stops the
//     run with PlannerRejected;
//  9. a fallback blueprint that fails validation stops the run with
//     CompileFailed (skeleton_validation_failure);
// 10. record_planner_augmentation for an accepted plan (a fallback has
//     none); the blueprint is returned.
// Events go out with the run's root context and sequence.
std::expected<json::Value, SolveError> run_planning_stage(const RunScope& scope, const PlanningInput& input,
                                                          const RetrySleeper& sleeper);

// run_planning_stage as the pipeline frame's stage, waiting through
// `sleeper` between planner attempts.
PlanningStage planning_stage(RetrySleeper sleeper = cancellable_sleeper());

}  // namespace pellrun::orchestrator
