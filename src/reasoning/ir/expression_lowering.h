// Lowering of a checked relation document to one call of a reviewed exact
// helper ("pari_gcd", "pari_factor", "sympy_solve", "sympy_simplify") with
// typed arguments, and the strict normaliser that every model-written
// expression passes before it may reach a helper. Pure; thread-safe.
//
// A normalised expression is plain arithmetic in a closed alphabet (ASCII
// letters and digits, blank, tab and ( ) * + , - . / [ ] _), with no "__"
// anywhere, no "." except before a digit, and no run of prose; variable
// names are identifiers that do not start with a digit or "_". So no
// attribute access or dunder name can reach a tool that evaluates the text.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "reasoning/ir/math_relation_ir.h"

namespace pellrun::reasoning {

// Longest expression the normaliser accepts, in bytes after the outer trim.
inline constexpr std::size_t kMaxRelationExpressionBytes = 1024;
// Longest variable name, in bytes.
inline constexpr std::size_t kMaxVariableNameBytes = 32;

// One call of one reviewed exact helper. `args` is a JSON object value whose
// members are exactly those of the helper's row.
struct LoweredExactToolCall {
  std::string capability;
  std::string reason;
  json::Value args;
  friend bool operator==(const LoweredExactToolCall&, const LoweredExactToolCall&) = default;
};

// The normalised text, or ForbiddenField (a marker) or UnsafeExpression.
std::expected<std::string, MathRelationIrError> normalize_relation_expression(std::string_view expression);

// "({lhs}) - ({rhs})" of an equation relation with both sides normalised;
// UnsupportedShape when "op" is present and not "=" or a side is absent.
std::expected<std::string, MathRelationIrError> relation_zero_form(const MathRelationV1& relation);

// A signed 64-bit decimal ("_" separators allowed), or UnsafeExpression.
std::expected<std::int64_t, MathRelationIrError> parse_integer_literal(std::string_view text);

// The trimmed identifier, or UnsafeExpression.
std::expected<std::string, MathRelationIrError> validate_variable_name(std::string_view text);

// The equation relations of the document in document order, restricted to
// the target's relation_refs when present (an empty list selects none). The
// pointers refer into `document`.
std::vector<const MathRelationV1*> select_equation_relations(const MathRelationIrV1& document);
const MathRelationV1* first_equation_relation(const MathRelationIrV1& document);

// The helper call for the document's target kind, when that helper is among
// `available_helpers`; otherwise the first failure in the documented order.
std::expected<LoweredExactToolCall, MathRelationIrError> lower_math_relation_ir(
    const MathRelationIrV1& document, std::span<const std::string> available_helpers);

}  // namespace pellrun::reasoning
