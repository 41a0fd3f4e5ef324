// Strict readers of the model's context-admission records
// (ContextNeedAssessmentV1, ContextRouteDecisionV1 and their enumerations,
// the records of contracts/context_admission.h), the forbidden-content
// filter that runs before them, the assessment's semantic checks against
// the blueprint summary, and ContextAdmissionError. Pure; thread-safe.
//
// Reading rules: a record is a JSON object (undeclared members refused) or
// an array of its member values in declaration order; `evidence_refs`,
// `required_evidence_refs` and `selected_child` may be left out. Errors are
// the record reader's messages ("missing field `x`", "unknown field ...",
// "invalid type: ..., expected struct ContextNeedAssessmentV1", ...).
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "contracts/context_admission.h"
#include "json/read_error.h"
#include "json/value.h"
#include "reasoning/blueprint/blueprint.h"

namespace pellrun::reasoning {

using contracts::BlueprintContextSummary;
using contracts::ContextMode;
using contracts::ContextNeedAssessmentV1;
using contracts::ContextRiskLevel;
using contracts::ContextRouteDecisionV1;
using contracts::ReasoningHorizon;
using contracts::RouteContinuation;

inline constexpr std::string_view kContextNeedAssessmentVersion = "context-need-assessment-v1";

// Every context-admission check fails with one of these; display() gives
// the fixed text. Users map it to the port code
// "context_admission_contract_invalid".
struct ContextAdmissionError {
  enum class Kind : std::uint8_t { InvalidBlueprint, InvalidAssessment, InvalidRouteTree, InvalidRouteDecision };
  Kind kind = Kind::InvalidAssessment;
  std::string message;       // every kind but InvalidBlueprint
  Diagnostics diagnostics;   // InvalidBlueprint

  std::string display() const;
  friend bool operator==(const ContextAdmissionError&, const ContextAdmissionError&) = default;
};

// The record and enumeration readers; the value is consumed.
std::expected<ContextNeedAssessmentV1, json::ReadError> read_context_need_assessment(json::Value value);
std::expected<ContextRouteDecisionV1, json::ReadError> read_context_route_decision(json::Value value);
std::expected<ContextRiskLevel, json::ReadError> read_context_risk_level(json::Value value);
std::expected<ReasoningHorizon, json::ReadError> read_reasoning_horizon(json::Value value);
std::expected<ContextMode, json::ReadError> read_context_mode(json::Value value);
std::expected<RouteContinuation, json::ReadError> read_route_continuation(json::Value value);

// "ShortPath" ... "VerifiedMemoryPath".
std::string_view context_mode_display_name(ContextMode mode) noexcept;
// short_path and tool_precise_path are light; every later mode is heavy.
bool is_heavy_context_mode(ContextMode mode) noexcept;

// The ASCII letters and digits of `text`, letters lower-cased.
std::string normalize_field_key(std::string_view text);

// "{label} contains forbidden route marker" when the ASCII-lower-cased text
// contains a forbidden route marker ("aime", "problem_id", "dataset", ...).
std::expected<void, std::string> scan_forbidden_route_markers(std::string_view label, std::string_view text);

// Depth-first over the raw value: member names against the forbidden names
// (compared in normal form), text values against the route markers.
// Failures are InvalidAssessment. Iterative.
std::expected<void, ContextAdmissionError> reject_forbidden_assessment_fields(const json::Value& value);

// The semantic checks of a read assessment, in order; InvalidAssessment.
std::expected<void, ContextAdmissionError> validate_context_need_assessment(
    const ContextNeedAssessmentV1& assessment, const BlueprintContextSummary& summary);

// Filter, strict reading, then validation; always InvalidAssessment.
std::expected<ContextNeedAssessmentV1, ContextAdmissionError> parse_context_need_assessment(
    json::Value value, const BlueprintContextSummary& summary);

// Filter (InvalidAssessment), then strict reading (InvalidRouteDecision).
std::expected<ContextRouteDecisionV1, ContextAdmissionError> parse_context_route_decision(json::Value value);

}  // namespace pellrun::reasoning
