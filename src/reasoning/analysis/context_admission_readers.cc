/*
 * Admits context assessments and route decisions that arrive as JSON. The parse functions first
 * walk the raw value for forbidden member names and marker phrases, then read it into a typed
 * record; an assessment is finally checked against a summary of its blueprint. Each stage stops at
 * its first failure and reports a kind with a message. The plain read functions do the typed step
 * alone, so a caller using them gets neither the filter nor the consistency checks.
 */
#include "reasoning/analysis/context_admission_readers.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/text.h"
#include "json/record.h"

namespace pellrun::reasoning {
namespace {

using Kind = ContextAdmissionError::Kind;

// Compared as whole names after normalize_field_key has been applied to both sides, so case and
// separators make no difference: "Final-Answer" is refused just like "final_answer", while
// "answer_count" passes.
constexpr std::string_view kForbiddenMemberNames[] = {
    "problem_id",      "problem_idx",      "organizer_idx",   "dataset",          "dataset_name",
    "benchmark",       "aime",             "answer",          "final_answer",     "ground_truth",
    "gold",            "known_answer",     "official_answer", "reference_answer", "problem_hash",
    "question_hash",   "cache",            "cache_hit",       "cached_answer",    "keyword",
    "keywords",        "regex",            "pattern",         "problem_text",     "raw_problem",
    "raw_cot",         "hidden_cot",       "private_cot",     "chain_of_thought", "tool_args",
    "tool_arguments",  "terminal_answer",  "candidate",       "verifier_evidence",
};

// Entries must be lower case, because they are searched for in lower-cased text. They match as
// substrings, so "regex" is also found inside "regexes", but separators count: "problem_id" does
// not match "problem id".
constexpr std::string_view kForbiddenRouteMarkers[] = {
    "aime",    "problem_id",     "dataset",         "benchmark",        "answer cache", "cached answer",
    "regex",   "keyword",        "ground truth",    "official answer",  "chain of thought", "hidden cot",
};

// Confidence at or above which a heavy mode contradicts a small blueprint.
constexpr double kHighConfidence = 0.85;

ContextAdmissionError failure(Kind kind, std::string message) { return ContextAdmissionError{kind, std::move(message), {}}; }

bool is_forbidden_member(std::string_view name) {
  const std::string key = normalize_field_key(name);
  for (std::string_view forbidden : kForbiddenMemberNames) {
    if (key == normalize_field_key(forbidden)) return true;
  }
  return false;
}

}  // namespace

std::string ContextAdmissionError::display() const {
  switch (kind) {
    case Kind::InvalidBlueprint:
      // Only the number of diagnostics goes into this text; a caller who needs the details must
      // read `diagnostics`.
      return "invalid blueprint for context assessment: blueprint validation failed with " +
             std::to_string(diagnostics.size()) + " diagnostic(s)";
    case Kind::InvalidAssessment: return "invalid context assessment: " + message;
    case Kind::InvalidRouteTree: return "invalid context route tree: " + message;
    case Kind::InvalidRouteDecision: return "invalid context route decision: " + message;
  }
  return {};
}

std::expected<ContextNeedAssessmentV1, json::ReadError> read_context_need_assessment(json::Value value) {
  return json::read<ContextNeedAssessmentV1>(value);
}

std::expected<ContextRouteDecisionV1, json::ReadError> read_context_route_decision(json::Value value) {
  return json::read<ContextRouteDecisionV1>(value);
}

std::expected<ContextRiskLevel, json::ReadError> read_context_risk_level(json::Value value) {
  return json::read<ContextRiskLevel>(value);
}
std::expected<ReasoningHorizon, json::ReadError> read_reasoning_horizon(json::Value value) {
  return json::read<ReasoningHorizon>(value);
}
std::expected<ContextMode, json::ReadError> read_context_mode(json::Value value) {
  return json::read<ContextMode>(value);
}
std::expected<RouteContinuation, json::ReadError> read_route_continuation(json::Value value) {
  return json::read<RouteContinuation>(value);
}

std::string_view context_mode_display_name(ContextMode mode) noexcept {
  switch (mode) {
    case ContextMode::ShortPath: return "ShortPath";
    case ContextMode::ToolPrecisePath: return "ToolPrecisePath";
    case ContextMode::ProofContextPath: return "ProofContextPath";
    case ContextMode::SearchBranchPath: return "SearchBranchPath";
    case ContextMode::CompressedHistoryPath: return "CompressedHistoryPath";
    case ContextMode::VerifiedMemoryPath: return "VerifiedMemoryPath";
  }
  return {};
}

// Names the two light modes rather than the heavy ones, so a mode added later counts as heavy
// until it is listed here.
bool is_heavy_context_mode(ContextMode mode) noexcept {
  return mode != ContextMode::ShortPath && mode != ContextMode::ToolPrecisePath;
}

// Drops everything but ASCII letters and digits, so "Problem-ID" becomes "problemid". A name
// without such characters becomes empty.
std::string normalize_field_key(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (core::is_ascii_digit(c)) out += c;
    if (core::is_ascii_letter(c)) out += core::ascii_lower(c);
  }
  return out;
}

std::expected<void, std::string> scan_forbidden_route_markers(std::string_view label, std::string_view text) {
  const std::string lower = core::ascii_lower(text);
  for (std::string_view marker : kForbiddenRouteMarkers) {
    if (lower.find(marker) != std::string::npos) {
      // The error names the label but not the marker that was found.
      return std::unexpected(std::string(label) + " contains forbidden route marker");
    }
  }
  return {};
}

// Uses an explicit stack instead of recursion, so deeply nested input cannot exhaust the call
// stack. The stack holds pointers into `value`, which must stay unchanged during the walk.
std::expected<void, ContextAdmissionError> reject_forbidden_assessment_fields(const json::Value& value) {
  // A pending item is a value to check, or a member whose name is checked
  // before its value (so members are visited name, value, next member).
  struct Item {
    const json::Value* value;
    const json::Member* member;
  };
  std::vector<Item> pending{{&value, nullptr}};
  while (!pending.empty()) {
    // Copied rather than referenced, because pop_back ends the element and the later pushes may
    // move the vector's storage.
    const Item item = pending.back();
    pending.pop_back();
    if (item.member != nullptr) {
      if (is_forbidden_member(item.member->key)) {
        return std::unexpected(failure(Kind::InvalidAssessment, "forbidden context assessment field " + item.member->key));
      }
      pending.push_back({&item.member->value, nullptr});
      continue;
    }
    const json::Value& v = *item.value;
    if (const std::string* s = v.if_string()) {
      if (auto scanned = scan_forbidden_route_markers("string", *s); !scanned) {
        return std::unexpected(failure(Kind::InvalidAssessment, std::move(scanned.error())));
      }
    } else if (const json::Array* a = v.if_array()) {
      // Pushed from last to first so that elements are popped in their own order; the first
      // offending item in that order is the one reported. Object members below are treated the
      // same way.
      for (auto it = a->rbegin(); it != a->rend(); ++it) pending.push_back({&*it, nullptr});
    } else if (const json::Object* o = v.if_object()) {
      for (auto it = o->end(); it != o->begin();) {
        --it;
        pending.push_back({nullptr, &*it});
      }
    }
  }
  return {};
}

std::expected<void, ContextAdmissionError> validate_context_need_assessment(
    const ContextNeedAssessmentV1& assessment, const BlueprintContextSummary& summary) {
  auto invalid = [](std::string message) { return std::unexpected(failure(Kind::InvalidAssessment, std::move(message))); };
  if (assessment.schema_version != kContextNeedAssessmentVersion) return invalid("unsupported schema_version");
  // Written as a negated range test so that NaN is refused too: both comparisons are false for it.
  if (!(assessment.confidence >= 0.0 && assessment.confidence <= 1.0)) return invalid("confidence must be in [0, 1]");
  // The estimate may exceed the blueprint's depth but not fall below it: with a depth of 4, an
  // estimate of 3 is refused and 5 is accepted.
  if (assessment.estimated_dependency_depth < summary.max_dependency_depth) {
    return invalid("estimated_dependency_depth understates validated blueprint depth");
  }
  if (core::is_blank(assessment.public_rationale_summary)) return invalid("public_rationale_summary must be non-empty");
  // These scans repeat the filter of parse_context_need_assessment on purpose-built fields, so a
  // record validated without going through that function is still checked.
  if (auto s = scan_forbidden_route_markers("public_rationale_summary", assessment.public_rationale_summary); !s) {
    return invalid(std::move(s.error()));
  }
  for (const std::string& ref : assessment.evidence_refs) {
    if (auto s = scan_forbidden_route_markers("evidence_refs", ref); !s) return invalid(std::move(s.error()));
  }
  // All conditions must hold together. With confidence 0.9, two steps, one tool intent and one
  // obligation, ProofContextPath is refused, while ShortPath, a confidence of 0.8 or a third step
  // would pass.
  if (assessment.confidence >= kHighConfidence && summary.step_count <= 2 && summary.tool_intent_count <= 1 &&
      summary.verifier_obligation_count <= 1 && is_heavy_context_mode(assessment.recommended_context_mode)) {
    return invalid("high-confidence context mode is inconsistent with a short low-obligation blueprint");
  }
  return {};
}

std::expected<ContextNeedAssessmentV1, ContextAdmissionError> parse_context_need_assessment(
    json::Value value, const BlueprintContextSummary& summary) {
  // The filter must run before the value is moved into the reader. It also sees the raw member
  // names, which the typed record no longer shows.
  if (auto filtered = reject_forbidden_assessment_fields(value); !filtered) {
    return std::unexpected(std::move(filtered.error()));
  }
  auto assessment = read_context_need_assessment(std::move(value));
  if (!assessment) return std::unexpected(failure(Kind::InvalidAssessment, std::move(assessment.error().text)));
  if (auto valid = validate_context_need_assessment(*assessment, summary); !valid) {
    return std::unexpected(std::move(valid.error()));
  }
  return std::move(*assessment);
}

std::expected<ContextRouteDecisionV1, ContextAdmissionError> parse_context_route_decision(json::Value value) {
  // A filter failure keeps the kind InvalidAssessment even for a route decision;
  // InvalidRouteDecision is given only when the typed read fails. Code that branches on the kind
  // has to expect both.
  if (auto filtered = reject_forbidden_assessment_fields(value); !filtered) {
    return std::unexpected(std::move(filtered.error()));
  }
  auto decision = read_context_route_decision(std::move(value));
  if (!decision) return std::unexpected(failure(Kind::InvalidRouteDecision, std::move(decision.error().text)));
  return std::move(*decision);
}

}  // namespace pellrun::reasoning
