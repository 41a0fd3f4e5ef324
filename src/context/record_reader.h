// Reading the context store's documents from parsed JSON values. A record is
// an object whose members are matched by exact name (others skipped; absent
// required members fail with "missing field `{}`", the first in declaration
// order), or an array of its member values in declaration order ("invalid
// length {}, expected struct {} with {} elements" when it ends early,
// "trailing characters" when it holds more). Messages follow the wording of
// the JSON reader: "invalid type: {}, expected {}", "unknown variant `{}`,
// expected one of ...". Errors are the message text.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/utc_time.h"
#include "json/value.h"

// Binds `var` to the value of an expected-returning expression, or returns
// its error (as an unexpected) from the enclosing function.
#define PELLRUN_CONTEXT_TRY(var, expr)                              \
  auto var##_read = (expr);                                         \
  if (!var##_read) return std::unexpected(std::move(var##_read.error())); \
  auto var = std::move(*var##_read)

namespace pellrun::context::detail {

template <class T>
using Read = std::expected<T, std::string>;

struct Field {
  std::string_view name;
  bool required = true;
  // In the array form: an element missing at the end takes the default
  // instead of failing the read.
  bool array_default = false;
};

// The member values of a record in declaration order; nullptr for an absent
// member (a present JSON null stays a pointer to null).
Read<std::vector<const json::Value*>> record_members(const json::Value& v, std::string_view struct_name,
                                                    std::span<const Field> fields);

// Parses a whole document text; the error is the parser's message with its
// position.
Read<json::Value> parse_document(std::string_view text);

// "invalid type: <what v is>, expected <expected>".
std::string invalid_type(const json::Value& v, std::string_view expected);

Read<std::string> read_string(const json::Value& v);
Read<bool> read_bool(const json::Value& v);
Read<std::uint32_t> read_u32(const json::Value& v);
Read<core::UtcTime> read_time(const json::Value& v);
// Absent or null: nullopt; otherwise a string.
Read<std::optional<std::string>> read_optional_string(const json::Value* v);
Read<std::vector<std::string>> read_string_list(const json::Value& v);
// A unit enumeration: a string naming a variant, or an object whose one
// member names a variant and holds null. Returns the variant's index.
Read<std::size_t> read_variant(const json::Value& v, std::span<const std::string_view> names);

// Reads an array with `read` applied to each element.
template <class T, class F>
Read<std::vector<T>> read_list(const json::Value& v, F&& read) {
  const json::Array* a = v.if_array();
  if (!a) return std::unexpected(invalid_type(v, "a sequence"));
  std::vector<T> out;
  out.reserve(a->size());
  for (const json::Value& e : *a) {
    auto item = read(e);
    if (!item) return std::unexpected(std::move(item.error()));
    out.push_back(std::move(*item));
  }
  return out;
}

}  // namespace pellrun::context::detail
