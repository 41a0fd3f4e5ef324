// Projection of a validated blueprint onto the public problem description
// ProblemSpecV2, its validation, the answer-kind labels and the review
// predicate. Pure functions over values; safe on any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "contracts/problem_spec.h"
#include "json/value.h"

namespace pellrun::reasoning {

// The first failure of a projection or of a specification's validation.
struct ProblemSpecError {
  enum class Kind : std::uint8_t {
    UnsupportedSchema,      // payload: the schema text
    EmptyField,             // payload: a field path
    ConfidenceOutOfRange,   // no payload
    DuplicateEntry,         // payload: the repeated text
    CandidatesOutOfOrder,   // no payload
    InvalidField,           // payload: a field path or fixed sentence
  };
  Kind kind = Kind::InvalidField;
  std::string payload;

  std::string display() const;
  friend bool operator==(const ProblemSpecError&, const ProblemSpecError&) = default;
};

// One candidate (the math signature's subdomain or domain, confidence 1.0),
// the goal as the single relation, difficulty d1, verifiability "medium";
// validated before it is returned. The blueprint is not changed.
std::expected<contracts::ProblemSpecV2, ProblemSpecError> project_problem_spec(const json::Value& blueprint);

// Success or the first failed rule.
std::expected<void, ProblemSpecError> validate_problem_spec(const contracts::ProblemSpecV2& spec);

// True for a hard, poorly verifiable, ambiguous or weakly classified record.
bool analysis_requires_review(const contracts::ProblemSpecV2& spec) noexcept;

// Total: unknown labels (and case variants) give Unknown.
contracts::AnswerKindV2 answer_kind_from_label(std::string_view label) noexcept;

}  // namespace pellrun::reasoning
