// Read-only scans that decide whether untrusted JSON content may pass. They
// never change the content and never fail; the caller refuses the whole value
// on a hit. Both fold ASCII letters to lower case before comparing (other
// bytes compare as they are) and match by plain substring search. Both walk
// the value iteratively, so any depth is safe. Pure functions.
#pragma once

#include <optional>
#include <string_view>

#include "json/value.h"

namespace pellrun::core {

// The refusal texts of check_tool_input_capabilities.
inline constexpr std::string_view kForbiddenReferenceMessage =
    "tool input contained a forbidden network/path/env reference";
inline constexpr std::string_view kForbiddenCapabilityMessage = "tool input requested a forbidden ambient capability";

// True when any string in `value` (array elements and member values, at any
// depth; member names are not scanned) holds an instruction-injection phrase
// such as "ignore previous instructions" or "exfiltrate". Null, booleans and
// numbers are never injections.
bool contains_prompt_injection(const json::Value& value);

// Absent when the input is clean. Otherwise the first hit in document order
// (array elements in order, object members in key order, a member's name
// before its value) decides: a string holding a network, file, private-path
// or environment reference gives kForbiddenReferenceMessage; a member named
// after an ambient capability (url, path, env, ... after lower-casing, exact
// match) gives kForbiddenCapabilityMessage.
std::optional<std::string_view> check_tool_input_capabilities(const json::Value& value);

}  // namespace pellrun::core
