// The reader's error vocabulary: the message templates every record reader
// uses, the description of an offending value, and the list form of expected
// names. Messages of a reader working on a value carry no position; readers
// working on text report a ParseError, whose message adds the position.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/value.h"

namespace pellrun::json {

// A reader failure on a JSON value: the bare message, no position.
struct ReadError {
  std::string text;
  const std::string& message() const noexcept { return text; }
  friend bool operator==(const ReadError&, const ReadError&) = default;
};

// Descriptions of an offending value: null; boolean `true`; integer `-1`;
// floating point `5.0` (the canonical double form); string "a\"b" (only the
// double quote, backslash, tab, carriage return and line feed are escaped);
// sequence; map.
std::string describe_value(const Value& v);
std::string describe_bool(bool b);
std::string describe_u64(std::uint64_t n);
std::string describe_i64(std::int64_t n);
std::string describe_f64(double d);
std::string describe_string(std::string_view s);

// Expected names: `a`; `a` or `b`; one of `a`, `b`, `c`.
std::string expected_names(std::span<const std::string_view> names);

// The message templates.
std::string invalid_type_text(std::string_view unexpected, std::string_view expected);
std::string invalid_value_text(std::string_view unexpected, std::string_view expected);
std::string invalid_length_text(std::size_t length, std::string_view expected);
std::string missing_field_text(std::string_view name);
std::string duplicate_field_text(std::string_view name);
// `expected` is an expected_names() list.
std::string unknown_field_text(std::string_view name, std::string_view expected);
std::string unknown_variant_text(std::string_view name, std::string_view expected);

// Fixed expected texts.
inline constexpr std::string_view kExpectString = "a string";
inline constexpr std::string_view kExpectBool = "a boolean";
inline constexpr std::string_view kExpectSequence = "a sequence";
inline constexpr std::string_view kExpectMap = "a map";
inline constexpr std::string_view kExpectF64 = "f64";
inline constexpr std::string_view kExpectF32 = "f32";
inline constexpr std::string_view kExpectFewerElements = "fewer elements in array";
inline constexpr std::string_view kExpectEnum = "string or map";
inline constexpr std::string_view kExpectUnit = "unit";
inline constexpr std::string_view kExpectSingleKey = "map with a single key";
inline constexpr std::string_view kExpectFieldIdentifier = "field identifier";
inline constexpr std::string_view kExpectVariantIdentifier = "variant identifier";

}  // namespace pellrun::json
