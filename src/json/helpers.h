// Small JSON helpers that several areas share: compact text of a value,
// number text, string values, the reader's invalid-type message, object
// members read as maps, and a few fixed-key lookups.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "json/read_error.h"
#include "json/value.h"

namespace pellrun::json {

// The value's compact text; cannot fail.
std::string json_value_to_string(const Value& value);
// Appends the text of a number value; false (nothing appended) when the
// value is not a number.
bool write_json_number(const Value& number, std::string& out);
// A string value holding a copy of the text.
Value json_string(std::string_view text);
// An array value holding a copy of each text, in order.
Value json_string_array(std::span<const std::string> texts);
// Null when absent, else a string value.
Value json_optional_string(std::optional<std::string_view> text);
// An object value holding copies of all entries, in key order.
Value json_map_to_value(const Object& map);
// "invalid type: {description}, expected {expected}".
ReadError json_value_invalid_type(const Value& value, std::string_view expected);
// Takes an object value over as an object; any other kind is refused with
// "invalid type: ..., expected a map".
std::expected<Object, ReadError> deserialize_json_object_map(Value value);
// The value under "source_step_id" / "required"; nullptr when absent.
const Value* json_map_get_source_step_id(const Object& map);
const Value* json_map_get_required(const Object& map);
// The value under `key`; when absent, {"contract_versions":[],"transactions":[]}
// is inserted under it first.
Value& tool_versions_entry_or_default(Object& map, std::string_view key);
// True when one element equals "strategy_feedback_patch".
bool has_strategy_feedback_patch_key(std::span<const std::string> keys);

}  // namespace pellrun::json
