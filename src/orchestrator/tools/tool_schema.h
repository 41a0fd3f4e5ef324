// The reviewed JSON-schema subset of embedded tools. A published argument or
// result schema may use only these keywords:
//   type enum const items oneOf pattern minimum maximum minLength maxLength
//   minItems maxItems uniqueItems required properties additionalProperties
//   description
// with the type names null, boolean, integer, number, string, array and
// object, and `pattern` only as one of five reviewed patterns, which are
// tested directly (no regular-expression engine).
//
// The semantics are this system's own and differ from full JSON Schema in
// two places: an object schema with `properties` refuses undeclared members
// unless `additionalProperties` is true or a schema they match, and
// "integer" fits only numbers written without fraction or exponent (1.0 is
// not an integer). Equality (const, enum, uniqueItems) is json::Value
// equality: 1 and 1.0 differ.
//
// Pure functions, safe on any thread. Recursion follows the schema's
// nesting, which is refused beyond kMaxToolSchemaNesting levels.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "core/port_error.h"
#include "json/parser.h"
#include "json/value.h"

namespace pellrun::orchestrator {

// The reviewed patterns, byte for byte.
inline constexpr std::string_view kPatternHex64 = "[a-f0-9]{64}";
inline constexpr std::string_view kPatternAlnumName = "[A-Za-z][A-Za-z0-9]{0,31}";
inline constexpr std::string_view kPatternIdentifier = "[A-Za-z][A-Za-z0-9_]{0,31}";
inline constexpr std::string_view kPatternQualifiedName = "[A-Za-z][A-Za-z0-9_.:-]{0,63}";
inline constexpr std::string_view kPatternSignedDigits = "^[+-]?(?:0|[1-9][0-9]{0,4095})$";

// Most branches one `oneOf` may list.
inline constexpr std::size_t kMaxOneOfBranches = 64;
// Longest `description`, in bytes: bounded public metadata, not prose.
inline constexpr std::size_t kMaxSchemaDescriptionBytes = 1024;
// Deepest schema nesting the checks follow. Schemas read from text can never
// be deeper (the parser stops at the same depth), so only a schema built in
// memory can meet this limit; it keeps the recursion bounded.
inline constexpr std::size_t kMaxToolSchemaNesting = json::kMaxNestingDepth;

// Checks that `schema` stays inside the subset. `label` names the schema in
// messages ("args_schema", "result_schema"); nested schemas are named by
// paths built from it ("args_schema.x", "args_schema.items",
// "args_schema.oneOf[2]", "args_schema.additionalProperties"). With
// `require_closed_objects`, every schema (at any depth) whose type list holds
// "object" must declare `properties` and `required` and set
// `additionalProperties` to false. The first fault found is returned as a
// PortError: InvalidInput with code embedded_tool_schema_malformed,
// embedded_tool_schema_keyword_unsupported, embedded_tool_schema_too_complex,
// embedded_tool_schema_type_unsupported, embedded_tool_schema_pattern_unsupported
// or embedded_tool_args_schema_open, or Rejected
// embedded_tool_schema_description_rejected.
std::expected<void, core::PortError> validate_tool_schema(const json::Value& schema, std::string_view label,
                                                          bool require_closed_objects);

// True when `value` satisfies `schema` under the subset's semantics. Never
// fails: a schema that is not an object, a rule that does not hold, or a
// schema nested beyond kMaxToolSchemaNesting gives false.
bool matches_tool_schema(const json::Value& value, const json::Value& schema);

// True when `text` matches the reviewed pattern whose text is `pattern`, as a
// whole; false for any other pattern text.
bool match_reviewed_pattern(std::string_view text, std::string_view pattern) noexcept;

}  // namespace pellrun::orchestrator
