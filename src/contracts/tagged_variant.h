// Internally tagged enumerations: an enumeration whose variants carry members
// is one JSON object whose member "kind" holds the variant's text, next to
// the variant's own members.
//
// A tagged type T holds `std::variant<A...> value` and names itself with
// `static constexpr std::string_view kNameText` (the expected text when the
// input is not an object). Each alternative A is a record: it declares
// `static constexpr std::string_view kKind` and an open json_record() with its
// members in declaration order.
//
// Writing: the text writer puts "kind" first, then the variant's members in
// declaration order; the value writer builds an object (keys sorted).
// Reading (from an object only; there is no array form): the tag must be a
// string ("variant identifier") naming one of the kinds ("unknown variant"
// listing all kinds in declaration order); no tag is "missing field `kind`".
// The variant's members are then read from the same object, members of other
// names ignored without inspection, the first missing one reported in
// declaration order.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "json/record.h"

namespace pellrun::contracts {

inline constexpr std::string_view kTagMember = "kind";

namespace detail {

// Writes the members of a record (without braces) in declaration order.
inline void write_members(const json::RecordDesc& desc, const void* record, json::TextWriter& out) {
  for (const json::Field& f : desc.fields) {
    if (f.ops->is_absent != nullptr && f.ops->is_absent(record)) {
      if (f.absent_as_null) {
        out.key(f.name);
        out.null();
      }
      continue;
    }
    out.key(f.name);
    f.ops->write(record, out);
  }
}

}  // namespace detail

template <class T>
struct TaggedCodec {
  using value_type = T;
  using Variant = decltype(T::value);
  static constexpr std::size_t kCount = std::variant_size_v<Variant>;

  static const std::string& expected_kinds() {
    static const std::string s = [] {
      return [&]<std::size_t... I>(std::index_sequence<I...>) {
        const std::array<std::string_view, kCount> kinds{std::variant_alternative_t<I, Variant>::kKind...};
        return json::expected_names(kinds);
      }(std::make_index_sequence<kCount>{});
    }();
    return s;
  }

  static bool read(const json::Value& in, T& out, std::string& error) {
    const json::Object* o = in.if_object();
    if (o == nullptr) {
      error = json::invalid_type_text(json::describe_value(in), T::kNameText);
      return false;
    }
    const json::Value* tag = o->find(kTagMember);
    if (tag == nullptr) {
      error = json::missing_field_text(kTagMember);
      return false;
    }
    const std::string* kind = tag->if_string();
    if (kind == nullptr) {
      error = json::invalid_type_text(json::describe_value(*tag), json::kExpectVariantIdentifier);
      return false;
    }
    bool matched = false;
    bool ok = false;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((!matched && std::variant_alternative_t<I, Variant>::kKind == *kind
            ? (matched = true, ok = read_alternative<std::variant_alternative_t<I, Variant>>(in, out, error))
            : false),
       ...);
    }(std::make_index_sequence<kCount>{});
    if (!matched) {
      error = json::unknown_variant_text(*kind, expected_kinds());
      return false;
    }
    return ok;
  }

  // Straight from text: the value is parsed first, then read as above.
  static bool read_text(json::TextReader& in, T& out) {
    json::Value v;
    if (!in.read_value(v)) return false;
    std::string error;
    return read(v, out, error) || in.fail_here(std::move(error));
  }

  static json::Value to_value(const T& v) {
    return std::visit(
        [](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          json::Value out = json::record_to_value(A::json_record(), &alt);
          out.as_object().insert_or_assign(std::string(kTagMember), json::Value(A::kKind));
          return out;
        },
        v.value);
  }

  static void write(const T& v, json::TextWriter& out) {
    std::visit(
        [&out](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          out.begin_object();
          out.key(kTagMember);
          out.string(A::kKind);
          detail::write_members(A::json_record(), &alt, out);
          out.end_object();
        },
        v.value);
  }

 private:
  template <class A>
  static bool read_alternative(const json::Value& in, T& out, std::string& error) {
    A alt{};
    if (!json::read_record(A::json_record(), &alt, in, error)) return false;
    out.value = std::move(alt);
    return true;
  }
};

}  // namespace pellrun::contracts
