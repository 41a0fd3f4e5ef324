// Tagged enumerations: an enumeration whose variants carry members, written
// as one JSON object whose tag member ("kind") holds the variant's text next
// to the variant's own members.
//
// Describing one:
//
//   struct BestOfN {
//     static constexpr std::string_view kKind = "best_of_n";   // the tag text
//     std::uint32_t samples = 0;
//     static const json::RecordDesc& json_record() {
//       return json::made_once([] {
//         return json::variant_record<BestOfN>("StrategyTuning", "BestOfN",
//                                              {json::field<&BestOfN::samples>("samples")});
//       });
//     }
//   };
//   struct StrategyTuning {
//     static constexpr json::TaggedForm json_tagged{"StrategyTuning"};
//     std::variant<Default, BestOfN, ...> value;
//   };
//
// Codec<StrategyTuning> is then TaggedCodec<StrategyTuning>.
//
// Writing: the text writer puts the tag first, then the variant's members in
// declaration order; the value writer builds an object (keys sorted).
// Reading (from an object only; there is no array form, and another kind of
// value is "invalid type: ..., expected internally tagged enum {name}"): the
// tag must be a string ("variant identifier") naming one of the variants
// ("unknown variant" listing all tag texts in declaration order); no tag is
// "missing field `kind`". The variant's members are then read from the same
// object by the variant's table (open: members of other names are ignored
// without inspection), the first missing one reported in declaration order.
// A variant's table read on its own names itself "struct variant E::V"
// (json::variant_record), so a wrong shape in place of one variant's body is
// reported with the variant's name.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/record_table.h"

namespace pellrun::json {

// The choices of a tagged enumeration: its name and its tag member.
struct TaggedForm {
  std::string_view name;
  std::string_view tag = "kind";
};

template <class T>
struct TaggedCodec {
  using value_type = T;
  using Variant = decltype(T::value);
  static constexpr std::size_t kCount = std::variant_size_v<Variant>;
  static constexpr TaggedForm kForm = T::json_tagged;

  // Made once, as every table of the readers (made_once.h).
  static const std::string& name_text() {
    return made_once([] { return "internally tagged enum " + std::string(kForm.name); });
  }
  static const std::string& expected_kinds() {
    return made_once([] {
      return [&]<std::size_t... I>(std::index_sequence<I...>) {
        const std::array<std::string_view, kCount> kinds{std::variant_alternative_t<I, Variant>::kKind...};
        return expected_names(kinds);
      }(std::make_index_sequence<kCount>{});
    });
  }

  static bool read(const Value& in, T& out, std::string& error) {
    const Object* o = in.if_object();
    if (o == nullptr) {
      error = invalid_type_text(describe_value(in), name_text());
      return false;
    }
    const Value* tag = o->find(kForm.tag);
    if (tag == nullptr) {
      error = missing_field_text(kForm.tag);
      return false;
    }
    const std::string* kind = tag->if_string();
    if (kind == nullptr) {
      error = invalid_type_text(describe_value(*tag), kExpectVariantIdentifier);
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
      error = unknown_variant_text(*kind, expected_kinds());
      return false;
    }
    return ok;
  }

  // Straight from text: the value is parsed first, then read as above.
  static bool read_text(TextReader& in, T& out) {
    Value v;
    if (!in.read_value(v)) return false;
    std::string error;
    return read(v, out, error) || in.fail_here(std::move(error));
  }

  static Value to_value(const T& v) {
    return std::visit(
        [](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          Value out = record_to_value(A::json_record(), &alt);
          out.as_object().insert_or_assign(std::string(kForm.tag), Value(A::kKind));
          return out;
        },
        v.value);
  }

  static void write(const T& v, TextWriter& out) {
    std::visit(
        [&out](const auto& alt) {
          using A = std::decay_t<decltype(alt)>;
          out.begin_object();
          out.key(kForm.tag);
          out.string(A::kKind);
          write_record_members(A::json_record(), &alt, out);
          out.end_object();
        },
        v.value);
  }

 private:
  template <class A>
  static bool read_alternative(const Value& in, T& out, std::string& error) {
    A alt{};
    if (!read_record(A::json_record(), &alt, in, error)) return false;
    out.value = std::move(alt);
    return true;
  }
};

// A constraint rather than std::void_t, as for records (record_table.h).
template <class T>
  requires requires { T::json_tagged; }
struct Codec<T> : TaggedCodec<T> {};

}  // namespace pellrun::json
