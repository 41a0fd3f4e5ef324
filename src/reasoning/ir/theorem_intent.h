// The theorem intent prepass document (TheoremIntentIrV1, the records of
// contracts/problem_spec.h): the prompt that asks the model for it, the
// reading of the model's reply (fence unwrapping, then the record reader,
// which skips undeclared members and refuses duplicate ones), the semantic
// validation, the display names of its enumerations and the two fixed tables
// the lowering uses. Pure functions over values; safe on any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/problem_spec.h"
#include "json/read_error.h"
#include "json/parser.h"
#include "reasoning/planning/planner_prompt.h"

namespace pellrun::reasoning {

using contracts::AmbiguityKind;
using contracts::AnswerIrV1;
using contracts::CapabilityCluster;
using contracts::CheapToolShadow;
using contracts::DifficultyTier;
using contracts::TheoremCandidateIrV1;
using contracts::TheoremIntentIrV1;
using contracts::TheoremSubstitutionV1;

// The failure of reading or validating a theorem intent; display() gives its
// fixed text.
struct TheoremIntentError {
  enum class Kind : std::uint8_t {
    InvalidJson,                      // "theorem intent is not valid JSON: {message}"
    UnsupportedSchemaVersion,         // "unsupported theorem intent schema version {found}"
    RequiredFieldEmpty,               // "required field {path} is empty"
    DuplicateValue,                   // "duplicate value in {path}: {text}"
    FastPathWithoutTheoremCandidate,  // fixed text
    AnswerWithoutVerificationPlan,    // fixed text
  };
  Kind kind = Kind::InvalidJson;
  std::string detail;  // message, version text or member path
  std::string value;   // DuplicateValue: the repeated text

  std::string display() const;
  friend bool operator==(const TheoremIntentError&, const TheoremIntentError&) = default;
};

// Display names: the variant names ("AlgebraDiscrete", "D1",
// "PoleOrderVsZeroOrder"). Never accepted as input.
std::string_view display_name(CapabilityCluster cluster) noexcept;
std::string_view display_name(DifficultyTier tier) noexcept;
std::string_view display_name(AmbiguityKind flag) noexcept;

// Wire names ("algebra_discrete", "d1", "pole_order_vs_zero_order").
std::string_view wire_name(CapabilityCluster cluster) noexcept;
std::string_view wire_name(DifficultyTier tier) noexcept;
std::string_view wire_name(AmbiguityKind flag) noexcept;

// Reads a document from a JSON value or straight from text with the record
// rules of the document (object or positional array; undeclared members
// skipped; duplicates refused by the text reader; enumerations by wire name).
std::expected<TheoremIntentIrV1, json::ReadError> read_theorem_intent(const json::Value& value);
std::expected<TheoremIntentIrV1, json::ParseError> read_theorem_intent_text(std::string_view text);

// The prepass prompt for `request`; cannot fail.
std::string render_theorem_intent_prompt(const PlannerRequest& request);

// The reply read (byte-order marks skipped, a ``` / ```json fence
// unwrapped) and validated.
std::expected<TheoremIntentIrV1, TheoremIntentError> parse_theorem_intent(std::string_view reply);

// Success or the first failed check, in the documented order.
std::expected<void, TheoremIntentError> validate_theorem_intent(const TheoremIntentIrV1& intent);

// The verifiers recommended for a cluster, in order.
std::vector<std::string> recommended_verifiers_for_cluster(CapabilityCluster cluster);

// The cheap tool shadow of a risk flag; six of the twelve flags have none.
std::optional<CheapToolShadow> risk_flag_shadow(AmbiguityKind flag);

}  // namespace pellrun::reasoning
