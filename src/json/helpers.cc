/*
 * Builds, converts and looks up JSON values through the value types and the compact writer; the
 * lookups hand back pointers or references into the caller's map, while the builders copy their
 * input.
 */
#include "json/helpers.h"

#include <algorithm>

#include "json/writer.h"

namespace pellrun::json {

std::string json_value_to_string(const Value& value) { return to_compact_string(value); }

bool write_json_number(const Value& number, std::string& out) {
  if (!number.is_number()) return false;
  write_number(number, out);
  return true;
}

Value json_string(std::string_view text) { return Value(std::string(text)); }

Value json_string_array(std::span<const std::string> texts) {
  Array items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.emplace_back(text);
  return Value(std::move(items));
}

Value json_optional_string(std::optional<std::string_view> text) {
  // Present but empty text gives an empty string value, not null.
  return text ? Value(std::string(*text)) : Value();
}

Value json_map_to_value(const Object& map) { return Value(map); }

ReadError json_value_invalid_type(const Value& value, std::string_view expected) {
  return ReadError{invalid_type_text(describe_value(value), expected)};
}

std::expected<Object, ReadError> deserialize_json_object_map(Value value) {
  // `value` belongs to this function, so its entries can be moved out.
  if (Object* o = value.if_object()) return std::move(*o);
  return std::unexpected(json_value_invalid_type(value, kExpectMap));
}

// A member holding null still gives a non-null pointer, so callers can tell it from an absent one.
const Value* json_map_get_source_step_id(const Object& map) { return map.find("source_step_id"); }

const Value* json_map_get_required(const Object& map) { return map.find("required"); }

Value& tool_versions_entry_or_default(Object& map, std::string_view key) {
  // An entry already there is returned as it is, whatever its kind, without adding the two arrays.
  if (Value* v = map.find(key)) return *v;
  Object entry;
  entry.insert_or_assign("contract_versions", Value(Array{}));
  entry.insert_or_assign("transactions", Value(Array{}));
  return map.insert_or_assign(std::string(key), Value(std::move(entry)));
}

bool has_strategy_feedback_patch_key(std::span<const std::string> keys) {
  return std::any_of(keys.begin(), keys.end(), [](const std::string& k) { return k == "strategy_feedback_patch"; });
}

}  // namespace pellrun::json
