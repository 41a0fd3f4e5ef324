// Tool conditions: the short text pre- and postconditions that published tool
// contracts carry, evaluated against a call's input or a tool's result.
//
// After trimming Unicode white space, a condition is either
//   <prefix><path> exists           true when the path resolves, or
//   <prefix><path> equals <literal> true when the path resolves to a value
//                                   equal to the JSON literal.
// The prefix ("input." or "result.") is matched exactly and case-sensitively.
// A path is member names joined by "." (trimmed as a whole); each segment
// selects a member of the current value, which must be an object: arrays are
// never indexed, and an empty path never resolves. Equality follows the
// system's JSON convention (kinds agree, 3 and 3.0 differ).
#pragma once

#include <expected>
#include <string_view>

#include "core/port_error.h"
#include "json/value.h"

namespace pellrun::core {

// The condition's truth on `root`, or InvalidInput "unsupported_tool_condition"
// (wrong prefix, or a body in neither form) or "invalid_tool_condition_json"
// (the literal is not one complete JSON value); both carry the trimmed
// condition as message. A path that does not resolve is not an error: the
// condition is false. Pure; the walk is bounded by the path's segments and,
// for the comparison, by the literal's nesting (at most the parser's limit).
std::expected<bool, PortError> evaluate_tool_condition(std::string_view condition, std::string_view prefix,
                                                       const json::Value& root);

}  // namespace pellrun::core
