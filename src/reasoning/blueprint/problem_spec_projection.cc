/*
 * Turns a blueprint's JSON into a problem description and decides which descriptions need review.
 * The projection reads a domain, a goal and an optional answer kind, fills the rest with fixed
 * values and passes the result through the same validation that outside callers can use, so a spec
 * it returns has met every rule there. Validation stops at the first broken rule, which makes the
 * order of its checks part of its behaviour. The review predicate is separate and does not
 * validate; it relies on candidates being sorted by falling confidence, which validation enforces.
 */
#include "reasoning/blueprint/problem_spec_projection.h"

#include <cmath>
#include <limits>
#include <set>

#include "core/text.h"

namespace pellrun::reasoning {
namespace {

using Kind = ProblemSpecError::Kind;
using contracts::AnswerKindV2;
using contracts::ProblemDifficultyV2;

// Both limits are strict lower bounds: a first candidate at exactly 0.7 is not sent to review by
// this limit, while 0.69 is.
constexpr double kReviewConfidence = 0.7;
constexpr double kReviewMargin = 0.15;

std::unexpected<ProblemSpecError> fail(Kind kind, std::string payload = {}) {
  return std::unexpected(ProblemSpecError{kind, std::move(payload)});
}

}  // namespace

std::string ProblemSpecError::display() const {
  switch (kind) {
    case Kind::UnsupportedSchema: return "unsupported problem spec schema: " + payload;
    case Kind::EmptyField: return "problem spec field is empty: " + payload;
    case Kind::ConfidenceOutOfRange: return "problem spec domain confidence is out of range";
    case Kind::DuplicateEntry: return "problem spec entry is duplicated: " + payload;
    case Kind::CandidatesOutOfOrder: return "problem spec domain candidates are out of order";
    case Kind::InvalidField: return "problem spec field is invalid: " + payload;
  }
  // Reached only if kind holds a value outside the enumerators; a new enumerator needs its own
  // case, or its bare payload is shown.
  return payload;
}

// Several labels share one kind, so the mapping cannot be reversed: "numeric" and "integer" both
// give Integer, and "formula" and "exact_expression" both give ExactExpression.
AnswerKindV2 answer_kind_from_label(std::string_view label) noexcept {
  if (label == "integer" || label == "numeric") return AnswerKindV2::Integer;
  if (label == "rational") return AnswerKindV2::Rational;
  if (label == "exact_expression" || label == "formula") return AnswerKindV2::ExactExpression;
  if (label == "set" || label == "interval" || label == "set_or_interval") return AnswerKindV2::SetOrInterval;
  if (label == "tuple") return AnswerKindV2::Tuple;
  if (label == "proof" || label == "proof_conclusion") return AnswerKindV2::Proof;
  if (label == "constructive_object") return AnswerKindV2::ConstructiveObject;
  return AnswerKindV2::Unknown;
}

std::expected<void, ProblemSpecError> validate_problem_spec(const contracts::ProblemSpecV2& spec) {
  if (spec.schema_version != contracts::kProblemSpecVersion) return fail(Kind::UnsupportedSchema, spec.schema_version);
  if (spec.domain_candidates.empty()) return fail(Kind::EmptyField, "domain_candidates");
  // Starting at infinity lets the first candidate pass the order check without a special case.
  double previous = std::numeric_limits<double>::infinity();
  for (const auto& c : spec.domain_candidates) {
    if (core::is_blank(c.domain)) return fail(Kind::EmptyField, "domain_candidates.domain");
    // The finiteness test is needed for NaN, which compares false with both bounds and would
    // otherwise pass as in range.
    if (!std::isfinite(c.confidence) || c.confidence < 0.0 || c.confidence > 1.0) {
      return fail(Kind::ConfidenceOutOfRange);
    }
    // Equal neighbours are accepted: 0.6, 0.6 passes, while 0.4, 0.6 fails at the second
    // candidate.
    if (c.confidence > previous) return fail(Kind::CandidatesOutOfOrder);
    previous = c.confidence;
  }
  for (const auto& r : spec.relations) {
    if (core::is_blank(r.relation_id)) return fail(Kind::EmptyField, "relations.relation_id");
    if (core::is_blank(r.kind)) return fail(Kind::EmptyField, "relations.kind");
    if (core::is_blank(r.statement)) return fail(Kind::EmptyField, "relations.statement");
  }
  // Duplicates are looked for only after every candidate and relation has passed its field checks,
  // so a blank field is reported before a repeated one. The set holds views into spec, which
  // outlives it, and compares exact text.
  std::set<std::string_view> seen;
  for (const auto& c : spec.domain_candidates) {
    if (!seen.insert(c.domain).second) return fail(Kind::DuplicateEntry, c.domain);
  }
  // Each list has its own namespace; without the clear, a relation id equal to a domain name would
  // count as a duplicate.
  seen.clear();
  for (const auto& r : spec.relations) {
    if (!seen.insert(r.relation_id).second) return fail(Kind::DuplicateEntry, r.relation_id);
  }
  for (const auto& t : spec.theorem_intents) {
    if (core::is_blank(t)) return fail(Kind::EmptyField, "theorem_intents");
  }
  for (const auto& a : spec.ambiguities) {
    if (core::is_blank(a)) return fail(Kind::EmptyField, "ambiguities");
  }
  const auto& v = spec.estimated_verifiability;
  if (v != "high" && v != "medium" && v != "low") {
    return fail(Kind::InvalidField, "estimated_verifiability must be high, medium, or low");
  }
  seen.clear();
  for (const auto& o : spec.verification_options) {
    if (core::is_blank(o.method)) return fail(Kind::EmptyField, "verification_options.method");
    if (core::is_blank(o.rationale)) return fail(Kind::EmptyField, "verification_options.rationale");
    if (!seen.insert(o.method).second) return fail(Kind::DuplicateEntry, o.method);
  }
  return {};
}

std::expected<contracts::ProblemSpecV2, ProblemSpecError> project_problem_spec(const json::Value& blueprint) {
  const json::Value* signature = blueprint.find("math_signature");
  if (signature == nullptr || !signature->is_object()) return fail(Kind::InvalidField, "math_signature");
  const json::Value* label = signature->find("subdomain");
  // The fallback applies only when subdomain is absent. A subdomain that is present but not a
  // string fails, even beside a usable domain, and the error still names math_signature.domain.
  if (label == nullptr) label = signature->find("domain");
  if (label == nullptr || !label->is_string()) return fail(Kind::InvalidField, "math_signature.domain");
  const json::Value* goal = blueprint.find("normalized_goal");
  if (goal == nullptr || !goal->is_string()) return fail(Kind::InvalidField, "normalized_goal");
  const json::Value* answer_kind = blueprint.find("answer_kind");

  contracts::ProblemSpecV2 spec;
  spec.schema_version = std::string(contracts::kProblemSpecVersion);
  spec.domain_candidates.push_back(
      contracts::DomainCandidate{label->as_string(), 1.0, "projected from validated blueprint math_signature"});
  // The answer kind is optional: a missing or non-string member gives Unknown instead of an error.
  spec.answer_type.kind = answer_kind != nullptr && answer_kind->is_string()
                              ? answer_kind_from_label(answer_kind->as_string())
                              : AnswerKindV2::Unknown;
  spec.relations.push_back(contracts::ProblemRelation{"target", "goal", goal->as_string(), {}});
  spec.estimated_difficulty = ProblemDifficultyV2::D1;
  spec.estimated_verifiability = "medium";
  // The type checks above let blank text through, so this step catches it: a blank goal comes back
  // as EmptyField with "relations.statement", the spec's path and not the blueprint's.
  if (auto valid = validate_problem_spec(spec); !valid) return std::unexpected(std::move(valid.error()));
  return spec;
}

bool analysis_requires_review(const contracts::ProblemSpecV2& spec) noexcept {
  if (spec.estimated_difficulty == ProblemDifficultyV2::D2 || spec.estimated_difficulty == ProblemDifficultyV2::D3) {
    return true;
  }
  if (spec.estimated_verifiability == "low") return true;
  if (!spec.ambiguities.empty()) return true;
  // Guards the index below, since a caller may pass a spec that was never validated.
  if (spec.domain_candidates.empty()) return true;
  const double first = spec.domain_candidates[0].confidence;
  if (first < kReviewConfidence) return true;
  // Two close leaders mean an uncertain classification: 0.8 and 0.7 differ by about 0.1 and need
  // review, 0.8 and 0.5 do not. A single candidate has no rival to compare with.
  return spec.domain_candidates.size() >= 2 && first - spec.domain_candidates[1].confidence < kReviewMargin;
}

}  // namespace pellrun::reasoning
