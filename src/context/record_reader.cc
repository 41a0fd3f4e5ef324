/*
 * Converts parsed JSON values into typed fields and reports a mismatch as message text instead of
 * throwing. A document goes through parse_document, record_members then locates the fields of a
 * record, and the read_ functions convert the values found. Type mismatches are worded by
 * invalid_type, so they read alike whichever reader meets them.
 */
#include "context/record_reader.h"

#include <fmt/format.h>

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::context::detail {

// The result lines up with `fields` by index, and null stands for an absent field that may be
// missing. The pointers point into `v`, which must outlive them. Unknown object members are
// ignored.
Read<std::vector<const json::Value*>> record_members(const json::Value& v, std::string_view struct_name,
                                                    std::span<const Field> fields) {
  std::vector<const json::Value*> out(fields.size(), nullptr);
  if (const json::Object* o = v.if_object()) {
    for (std::size_t i = 0; i < fields.size(); ++i) out[i] = o->find(fields[i].name);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!out[i] && fields[i].required) return std::unexpected(fmt::format("missing field `{}`", fields[i].name));
    }
    return out;
  }
  if (const json::Array* a = v.if_array()) {
    // An array gives the fields by position, and array_default, not required, decides whether a
    // missing one is accepted. Two elements for three fields, the third without array_default,
    // give "invalid length 2" with "3 elements" expected.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i < a->size()) {
        out[i] = &(*a)[i];
      } else if (!fields[i].array_default) {
        return std::unexpected(fmt::format("invalid length {}, expected struct {} with {} elements", i,
                                           struct_name, fields.size()));
      }
    }
    if (a->size() > fields.size()) return std::unexpected(std::string("trailing characters"));
    return out;
  }
  return std::unexpected(invalid_type(v, fmt::format("struct {}", struct_name)));
}

Read<json::Value> parse_document(std::string_view text) {
  auto v = json::parse(text);
  if (!v) return std::unexpected(v.error().message());
  return std::move(*v);
}

// Names the value found as well as the expected type: the number 5 where a string is wanted gives
// "invalid type: integer `5`, expected a string".
std::string invalid_type(const json::Value& v, std::string_view expected) {
  std::string what;
  switch (v.kind()) {
    case json::Kind::Null: what = "null"; break;
    case json::Kind::Bool: what = fmt::format("boolean `{}`", v.as_bool()); break;
    case json::Kind::Number:
      if (v.is_u64()) {
        what = fmt::format("integer `{}`", v.as_u64());
      } else if (v.is_i64()) {
        what = fmt::format("integer `{}`", v.as_i64());
      } else {
        std::string d;
        json::write_double(v.as_double(), d);
        what = fmt::format("floating point `{}`", d);
      }
      break;
    case json::Kind::String: what = fmt::format("string \"{}\"", v.as_string()); break;
    case json::Kind::Array: what = "sequence"; break;
    case json::Kind::Object: what = "map"; break;
  }
  return fmt::format("invalid type: {}, expected {}", what, expected);
}

Read<std::string> read_string(const json::Value& v) {
  if (const std::string* s = v.if_string()) return *s;
  return std::unexpected(invalid_type(v, "a string"));
}

Read<bool> read_bool(const json::Value& v) {
  if (v.is_bool()) return v.as_bool();
  return std::unexpected(invalid_type(v, "a boolean"));
}

// Integers outside the range are an invalid value, other kinds an invalid type. 4294967295 is
// accepted, while 4294967296 fails the limit and -1 falls through to the signed test.
Read<std::uint32_t> read_u32(const json::Value& v) {
  if (v.is_u64()) {
    if (v.as_u64() <= UINT32_MAX) return static_cast<std::uint32_t>(v.as_u64());
    return std::unexpected(fmt::format("invalid value: integer `{}`, expected u32", v.as_u64()));
  }
  if (v.is_i64()) return std::unexpected(fmt::format("invalid value: integer `{}`, expected u32", v.as_i64()));
  return std::unexpected(invalid_type(v, "u32"));
}

Read<core::UtcTime> read_time(const json::Value& v) {
  const std::string* s = v.if_string();
  if (!s) return std::unexpected(invalid_type(v, "an RFC 3339 formatted date and time string"));
  return core::parse_rfc3339(*s);
}

// An absent member (null pointer) and a JSON null both give an empty optional, but "" gives a
// present, empty string.
Read<std::optional<std::string>> read_optional_string(const json::Value* v) {
  if (!v || v->is_null()) return std::optional<std::string>();
  auto s = read_string(*v);
  if (!s) return std::unexpected(std::move(s.error()));
  return std::optional<std::string>(std::move(*s));
}

Read<std::vector<std::string>> read_string_list(const json::Value& v) {
  return read_list<std::string>(v, [](const json::Value& e) { return read_string(e); });
}

// Returns the index in `names`, so the caller's list must keep the order its indices stand for.
// "Active" and {"Active": null} select the same variant; an object with no member or several is
// refused. Matching is exact, including case.
Read<std::size_t> read_variant(const json::Value& v, std::span<const std::string_view> names) {
  std::string_view name;
  if (const std::string* s = v.if_string()) {
    name = *s;
  } else if (const json::Object* o = v.if_object(); o && o->size() == 1) {
    const json::Member& m = *o->begin();
    if (!m.value.is_null()) return std::unexpected(invalid_type(m.value, "unit variant"));
    name = m.key;
  } else {
    return std::unexpected(std::string("expected value"));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return i;
  }
  std::string expected = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) expected += ", ";
    fmt::format_to(std::back_inserter(expected), "`{}`", names[i]);
  }
  return std::unexpected(fmt::format("unknown variant `{}`, expected {}", name, expected));
}

}  // namespace pellrun::context::detail
