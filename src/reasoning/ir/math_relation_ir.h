// The math relation document (schema "math-relation-ir/v1"): the model's
// restatement of a problem as named relations plus one computational target,
// read from model text with strict shape rules and refused when it carries a
// private-reasoning or answer-leak marker anywhere. The document is only
// read, never written back. Everything here is pure and thread-safe.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"
#include "json/value.h"

namespace pellrun::reasoning {

inline constexpr std::string_view kMathRelationIrVersion = "math-relation-ir/v1";

// One named relation. Absent optional members and JSON null read alike.
struct MathRelationV1 {
  std::string relation_id;
  std::string kind;  // "equation" is the only kind the lowering uses
  std::optional<std::string> lhs;
  std::optional<std::string> op;
  std::optional<std::string> rhs;
  std::optional<std::string> expression;
  std::optional<std::string> description;

  static const json::RecordDesc& json_record();
  friend bool operator==(const MathRelationV1&, const MathRelationV1&) = default;
};

// The one computation the document asks for. An absent list and an empty
// list are different values.
struct MathTargetV1 {
  std::string kind;
  std::optional<std::string> expression;
  std::optional<std::string> integer;
  std::optional<std::vector<std::string>> integers;
  std::optional<std::string> variable;
  std::optional<std::vector<std::string>> variables;
  std::optional<std::vector<std::string>> relation_refs;
  std::optional<std::string> quantity;

  static const json::RecordDesc& json_record();
  friend bool operator==(const MathTargetV1&, const MathTargetV1&) = default;
};

struct MathRelationIrV1 {
  std::string schema_version;
  std::string problem_kind;             // free text, not checked
  std::vector<std::string> variables;   // absent reads as empty; null refused
  std::vector<MathRelationV1> relations;
  MathTargetV1 target;
  std::optional<std::string> public_derivation_summary;

  static const json::RecordDesc& json_record();
  friend bool operator==(const MathRelationIrV1&, const MathRelationIrV1&) = default;
};

// The error of reading and of lowering a relation document. The code is the
// whole public form; only CapabilityUnavailable carries data (a helper name).
struct MathRelationIrError {
  enum class Kind : std::uint8_t {
    NotObject,              // "not_object"
    SchemaVersion,          // "schema_version"
    ForbiddenField,         // "forbidden_field"
    CapabilityUnavailable,  // "capability_unavailable"
    UnsupportedShape,       // "unsupported_shape"
    UnsafeExpression,       // "unsafe_expression"
  };
  Kind kind = Kind::UnsupportedShape;
  std::string helper;  // CapabilityUnavailable only

  std::string_view code() const noexcept;
  friend bool operator==(const MathRelationIrError&, const MathRelationIrError&) = default;

  static MathRelationIrError of(Kind kind) { return MathRelationIrError{kind, {}}; }
  static MathRelationIrError capability_unavailable(std::string helper) {
    return MathRelationIrError{Kind::CapabilityUnavailable, std::move(helper)};
  }
};

// Marker tests on the ASCII-lower-cased text (substring matches):
// "chain_of_thought", "hidden_cot", "private_reasoning", "hidden reasoning",
// "private chain-of-thought".
bool contains_private_reasoning_marker(std::string_view text);
// "ground_truth", "expected_answer", "official_answer", "known_answer",
// "cached_answer", "problem_id", "answer_cache".
bool contains_answer_leak_marker(std::string_view text);

// True when some member name or string value at any depth holds a marker of
// either list. Iterative.
bool json_has_forbidden_content(const json::Value& value);

// Reads model text into a checked document: the JSON text is selected (a
// ``` or ```json fence, a bare object, or one object inside marker-free
// prose), parsed, scanned for markers, read strictly and its schema checked.
// Any input gives a document or an error value.
std::expected<MathRelationIrV1, MathRelationIrError> parse_math_relation_ir(std::string_view reply);

}  // namespace pellrun::reasoning
