// Enumerations: unit variants with one spelling each. An enumeration E is
// described by a table that json_spellings(E) returns (found by
// argument-dependent lookup); Codec<E> is then EnumCodec<E>:
//
//   enum class Colour { Red, Dark };
//   constexpr auto json_spellings(Colour) {
//     return json::spellings<Colour>({{Colour::Red, "red"}, {Colour::Dark, "dark_red"}});
//   }
//
// Both writers write the spelling as a string. The readers take the spelling
// as a string, or an object with exactly one member whose name is the
// spelling and whose value is null. The table's named choices:
//
//   .text_form(EnumText::...)  how the reader from text treats other input
//                              (see EnumText; the reader on a value is the
//                              same for every form);
//   .otherwise(E::X)           an open enumeration: a spelling that is not in
//                              the table reads as X instead of failing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/codec.h"
#include "json/made_once.h"

namespace pellrun::json {

// How an enumeration is read from text.
enum class EnumText : std::uint8_t {
  // As on a value: an object is read whole, then checked ("invalid value:
  // map, expected map with a single key" for another member count); another
  // kind of value is "invalid type: ..., expected string or map".
  AsValue,
  // As AsValue, but another kind of value fails with the parser's own texts:
  // "expected value" at the value, "EOF while parsing a value" at the end.
  ExpectValue,
  // As ExpectValue, and the object form is read token by token: the name is
  // matched as soon as it is read, its value must be null ("invalid type:
  // ..., expected unit"), and anything but the closing brace after it (an
  // empty object too) is "expected value" ("EOF while parsing an object" at
  // the end).
  Streamed,
};

template <class E>
struct Spelling {
  E value;
  std::string_view text;
};

// The spellings of E in declaration order, with the table's choices.
template <class E, std::size_t N>
struct SpellingTable {
  std::array<Spelling<E>, N> entries{};
  EnumText text = EnumText::AsValue;
  bool open = false;  // an unlisted spelling reads as `fallback`
  E fallback{};

  constexpr SpellingTable text_form(EnumText form) const {
    SpellingTable t = *this;
    t.text = form;
    return t;
  }
  constexpr SpellingTable otherwise(E value) const {
    SpellingTable t = *this;
    t.open = true;
    t.fallback = value;
    return t;
  }
};

template <class E, std::size_t N>
constexpr SpellingTable<E, N> spellings(const Spelling<E> (&list)[N]) {
  SpellingTable<E, N> out{};
  for (std::size_t i = 0; i < N; ++i) out.entries[i] = list[i];
  return out;
}

namespace detail {
// The value rules: a string, or an object with exactly one member. On
// success `name` is the spelling given; the unit value is checked after the
// name matched (check_unit_variant), so an unknown name is reported first.
bool read_variant_name(const Value& in, std::string_view& name, std::string& error);
bool check_unit_variant(const Value& in, std::string& error);
// From text, the failures of a value that is neither a string nor an object.
bool fail_not_enum(TextReader& in, EnumText form);
// The streamed object form once the name is matched: colon, null, '}'.
bool finish_streamed_variant(TextReader& in);
}  // namespace detail

template <class E>
struct EnumCodec {
  using value_type = E;

  static const auto& table() {
    static constexpr auto t = json_spellings(E{});
    return t;
  }
  // The spellings as an expected-names list, for unknown-variant messages.
  // Made once, as every table of the readers (made_once.h).
  static const std::string& expected() {
    return made_once([] {
      std::vector<std::string_view> names;
      for (const auto& sp : table().entries) names.push_back(sp.text);
      return expected_names(names);
    });
  }
  // The value of a listed spelling (never the fallback).
  static std::optional<E> from_spelling(std::string_view text) {
    for (const auto& sp : table().entries) {
      if (sp.text == text) return sp.value;
    }
    return std::nullopt;
  }
  static std::string_view spelling(E v) {
    for (const auto& sp : table().entries) {
      if (sp.value == v) return sp.text;
    }
    return {};
  }

  static bool read(const Value& in, E& out, std::string& error) {
    std::string_view name;
    if (!detail::read_variant_name(in, name, error)) return false;
    return match(name, out, error) && detail::check_unit_variant(in, error);
  }
  static bool read_text(TextReader& in, E& out) {
    const int c = in.peek();
    std::string error;
    if (c == '"') {
      std::string name;
      if (!in.read_string(name, kExpectEnum)) return false;
      return match(name, out, error) || in.fail_here(std::move(error));
    }
    if (c != '{') return detail::fail_not_enum(in, table().text);
    if (table().text == EnumText::Streamed) return read_streamed_object(in, out);
    Value v;
    if (!in.read_value(v)) return false;
    return read(v, out, error) || in.fail_here(std::move(error));
  }
  static Value to_value(E v) { return Value(spelling(v)); }
  static void write(E v, TextWriter& out) { out.string(spelling(v)); }

 private:
  static bool match(std::string_view name, E& out, std::string& error) {
    if (auto v = from_spelling(name)) {
      out = *v;
      return true;
    }
    if (table().open) {
      out = table().fallback;
      return true;
    }
    error = unknown_variant_text(name, expected());
    return false;
  }
  static bool read_streamed_object(TextReader& in, E& out) {
    if (!in.begin_object()) return false;
    bool first = true;
    std::string_view key;
    const int r = in.next_key(first, key);
    if (r < 0) return false;
    if (r == 0) return in.fail_at_next("expected value");
    std::string error;
    if (!match(key, out, error)) return in.fail_here(std::move(error));
    return detail::finish_streamed_variant(in);
  }
};

// The spelling of an enumeration value, and the value of a listed spelling.
template <class E>
std::string_view spelling(E v) {
  return EnumCodec<E>::spelling(v);
}
template <class E>
std::optional<E> from_spelling(std::string_view text) {
  return EnumCodec<E>::from_spelling(text);
}

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : EnumCodec<E> {};

}  // namespace pellrun::json
