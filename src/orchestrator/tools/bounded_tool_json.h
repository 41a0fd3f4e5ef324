// Bounds on the JSON that crosses the embedded tool boundary, arguments and
// results alike. Text is measured before it is parsed; the parsed value is
// then walked for its node count, nesting depth and string sizes. The limits
// are the ones every published embedded tool contract must state (its
// complexity policy); a catalogue can state them, never change them.
//
// Pure functions, safe on any thread; the walk is iterative.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "core/port_error.h"
#include "core/validated_json.h"
#include "json/value.h"

namespace pellrun::orchestrator {

// Longest argument text, in bytes.
inline constexpr std::size_t kMaxToolInputBytes = 65536;
// Longest result text, in bytes.
inline constexpr std::size_t kMaxToolOutputBytes = 262144;
// Most nodes of a parsed value (scalars and containers; member names are
// not nodes).
inline constexpr std::size_t kMaxToolJsonNodes = 4096;
// Deepest node, counting the root as depth 0.
inline constexpr std::size_t kMaxToolJsonDepth = 10;
// Longest string value, in bytes.
inline constexpr std::size_t kMaxToolStringBytes = 8192;

// Walks `value` depth first (array elements in order, object members in key
// order). The first node counted beyond kMaxToolJsonNodes, or found deeper
// than kMaxToolJsonDepth, gives Rejected "embedded_tool_input_too_complex";
// a string longer than kMaxToolStringBytes gives Rejected
// "embedded_tool_string_too_large". Whichever the walk meets first decides.
std::expected<void, core::PortError> check_embedded_tool_input(const json::Value& value);

// In this order: a text longer than `byte_limit` gives Rejected `code` with
// `message` (a text of exactly the limit passes); a text that does not read
// back gives Internal "validated_json_decode_failed"; a value outside the
// structural limits gives the error of check_embedded_tool_input. On success
// the decoded value.
std::expected<json::Value, core::PortError> decode_bounded_json(const core::ValidatedJson& text,
                                                                std::size_t byte_limit, std::string_view code,
                                                                std::string_view message);

// decode_bounded_json with the argument limit: kMaxToolInputBytes, Rejected
// "embedded_tool_input_too_large" "embedded tool input exceeds the byte
// limit".
std::expected<json::Value, core::PortError> decode_bounded_tool_arguments(const core::ValidatedJson& arguments);

// The error of a result over kMaxToolOutputBytes: Rejected
// "embedded_tool_result_too_large" "embedded tool result exceeds the byte
// limit".
core::PortError tool_result_too_large();

// decode_bounded_json with the result limit: kMaxToolOutputBytes,
// tool_result_too_large().
std::expected<json::Value, core::PortError> decode_bounded_tool_result(const core::ValidatedJson& result);

}  // namespace pellrun::orchestrator
