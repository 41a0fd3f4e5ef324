// Codecs: how one member type is read and written. Every member of a record
// table has one, deduced from the member's type by Codec<T> or named in the
// table (json::field<&R::m, SomeCodec>). This header holds the scalar and
// container codecs, the codecs made from functions, and the entry points
// that read and write any type through its codec.
//
// A codec is a struct providing:
//
//   using value_type = T;
//   static bool read(const Value& in, T& out, std::string& error);
//       reads `in` into a value-initialised `out`; on failure stores the
//       reader message (no position) in `error` and returns false.
//   static bool read_text(TextReader& in, T& out);
//       the same straight from text; failures are recorded in `in`.
//   static Value to_value(const T& v);                 // value writer
//   static void write(const T& v, TextWriter& out);    // text writer
//   static bool is_absent(const T& v);  // only codecs of optional types
//
// Member types with a deduced codec: std::string, bool, double ("f64"),
// float ("f32"), std::int64_t/int32_t, std::uint64_t/uint32_t/uint16_t/
// uint8_t (named by width), json::Value (any value), json::Object ("a map"),
// std::map<std::string, T>, std::vector<T>, std::optional<T>; enumerations
// (json/enumeration.h), tagged enumerations (json/tagged.h) and records
// (json/record_table.h) add their own deductions. Name a codec where the type
// does not say enough: json::USize, json::ListOf<json::USize>, or a codec made
// from functions (Converted, Encoded below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/parser.h"
#include "json/read_error.h"
#include "json/text_reader.h"
#include "json/value.h"
#include "json/writer.h"

namespace pellrun::json {

template <class T, class Enable = void>
struct Codec;  // no general definition: a member type without codec does not compile

// A text member; `Expected` names it in invalid-type messages ("a string",
// or a kind of its own such as a date text).
template <const std::string_view& Expected>
struct StringAs {
  using value_type = std::string;
  static bool read(const Value& in, std::string& out, std::string& error) {
    if (const std::string* s = in.if_string()) {
      out = *s;
      return true;
    }
    error = invalid_type_text(describe_value(in), Expected);
    return false;
  }
  static bool read_text(TextReader& in, std::string& out) { return in.read_string(out, Expected); }
  static Value to_value(const std::string& v) { return Value(v); }
  static void write(const std::string& v, TextWriter& out) { out.string(v); }
};

using StringCodec = StringAs<kExpectString>;

struct BoolCodec {
  using value_type = bool;
  static bool read(const Value& in, bool& out, std::string& error);
  static bool read_text(TextReader& in, bool& out) { return in.read_bool(out, kExpectBool); }
  static Value to_value(bool v) { return Value(v); }
  static void write(bool v, TextWriter& out) { out.boolean(v); }
};

struct F64Codec {
  using value_type = double;
  static bool read(const Value& in, double& out, std::string& error);
  static bool read_text(TextReader& in, double& out);
  static Value to_value(double v) { return Value(v); }  // non-finite -> null
  static void write(double v, TextWriter& out) { out.f64(v); }
};

// A 32-bit float: the text writer writes the float's own shortest form
// (0.7f is 0.7), the value writer widens it to a double (0.699999988079071).
// A number beyond the float range is "invalid value", expected "f32".
struct F32Codec {
  using value_type = float;
  static bool read(const Value& in, float& out, std::string& error);
  static bool read_text(TextReader& in, float& out);
  static Value to_value(float v) { return Value(static_cast<double>(v)); }  // non-finite -> null
  static void write(float v, TextWriter& out) { out.f32(v); }
};

// Any JSON value, null included.
struct AnyValueCodec {
  using value_type = Value;
  static bool read(const Value& in, Value& out, std::string&) {
    out = in;
    return true;
  }
  static bool read_text(TextReader& in, Value& out) { return in.read_value(out); }
  static Value to_value(const Value& v) { return v; }
  static void write(const Value& v, TextWriter& out) { out.value(v); }
};

// A JSON object member ("a map"), entries kept in key order.
struct ObjectCodec {
  using value_type = Object;
  static bool read(const Value& in, Object& out, std::string& error);
  static bool read_text(TextReader& in, Object& out);
  static Value to_value(const Object& v) { return Value(v); }
  static void write(const Object& v, TextWriter& out);
};

namespace detail {
// The container walks from text. read_elements_text calls on_element() with
// the cursor at each element; read_members_text calls on_member(key) with the
// cursor after each key (the colon unread; the key stays valid until the next
// string is read). A false from the callback stops the walk and is returned;
// after the closing bracket the walk returns true.
template <class F>
bool read_elements_text(TextReader& in, F&& on_element) {
  if (!in.begin_array()) return false;
  bool first = true;
  for (;;) {
    const int r = in.next_element(first);
    if (r < 0) return false;
    if (r == 0) break;
    if (!on_element()) return false;
  }
  in.close();
  return true;
}
template <class F>
bool read_members_text(TextReader& in, F&& on_member) {
  if (!in.begin_object()) return false;
  bool first = true;
  std::string_view key;
  for (;;) {
    const int r = in.next_key(first, key);
    if (r < 0) return false;
    if (r == 0) break;
    if (!on_member(key)) return false;
  }
  in.close();
  return true;
}

// Integer reading shared by every width: `name` is the expected text.
bool read_integer(const Value& in, std::int64_t lo, std::uint64_t hi, std::string_view name, std::uint64_t& u,
                  std::int64_t& i, bool& negative, std::string& error);
bool read_integer_text(TextReader& in, std::int64_t lo, std::uint64_t hi, std::string_view name, std::uint64_t& u,
                       std::int64_t& i, bool& negative);
}  // namespace detail

// An integer member of a fixed width; Name::text is the expected text.
template <class Int, class Name>
struct IntegerCodec {
  using value_type = Int;
  static constexpr std::int64_t kLo = static_cast<std::int64_t>(std::numeric_limits<Int>::min());
  static constexpr std::uint64_t kHi = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());

  static bool read(const Value& in, Int& out, std::string& error) {
    std::uint64_t u;
    std::int64_t i;
    bool negative;
    if (!detail::read_integer(in, kLo, kHi, Name::text, u, i, negative, error)) return false;
    out = negative ? static_cast<Int>(i) : static_cast<Int>(u);
    return true;
  }
  static bool read_text(TextReader& in, Int& out) {
    std::uint64_t u;
    std::int64_t i;
    bool negative;
    if (!detail::read_integer_text(in, kLo, kHi, Name::text, u, i, negative)) return false;
    out = negative ? static_cast<Int>(i) : static_cast<Int>(u);
    return true;
  }
  static Value to_value(Int v) { return Value(v); }
  static void write(Int v, TextWriter& out) {
    if constexpr (std::is_signed_v<Int>) {
      out.i64(v);
    } else {
      out.u64(v);
    }
  }
};

namespace width {
struct I64 { static constexpr std::string_view text = "i64"; };
struct I32 { static constexpr std::string_view text = "i32"; };
struct U64 { static constexpr std::string_view text = "u64"; };
struct U32 { static constexpr std::string_view text = "u32"; };
struct U16 { static constexpr std::string_view text = "u16"; };
struct U8 { static constexpr std::string_view text = "u8"; };
struct USize { static constexpr std::string_view text = "usize"; };
}  // namespace width

using I64 = IntegerCodec<std::int64_t, width::I64>;
using I32 = IntegerCodec<std::int32_t, width::I32>;
using U64 = IntegerCodec<std::uint64_t, width::U64>;
using U32 = IntegerCodec<std::uint32_t, width::U32>;
using U16 = IntegerCodec<std::uint16_t, width::U16>;
using U8 = IntegerCodec<std::uint8_t, width::U8>;
// Unsigned machine size; the same C++ type as u64 here, so name it explicitly.
using USize = IntegerCodec<std::size_t, width::USize>;
using F64 = F64Codec;
using F32 = F32Codec;

// A list: "a sequence", each element by the element codec.
template <class C>
struct ListOf {
  using value_type = std::vector<typename C::value_type>;

  static bool read(const Value& in, value_type& out, std::string& error) {
    const Array* a = in.if_array();
    if (a == nullptr) {
      error = invalid_type_text(describe_value(in), kExpectSequence);
      return false;
    }
    out.clear();
    out.reserve(a->size());
    for (const Value& element : *a) {
      out.emplace_back();
      if (!C::read(element, out.back(), error)) return false;
    }
    return true;
  }
  static bool read_text(TextReader& in, value_type& out) {
    if (in.peek() != '[') return in.fail_invalid_type(kExpectSequence);
    out.clear();
    return detail::read_elements_text(in, [&] {
      out.emplace_back();
      return C::read_text(in, out.back());
    });
  }
  static Value to_value(const value_type& v) {
    Array a;
    a.reserve(v.size());
    for (const auto& element : v) a.push_back(C::to_value(element));
    return Value(std::move(a));
  }
  static void write(const value_type& v, TextWriter& out) {
    out.begin_array();
    for (const auto& element : v) C::write(element, out);
    out.end_array();
  }
};

// Absent-or-a-value: null (or absence) reads as nullopt.
template <class C>
struct OptionalOf {
  using value_type = std::optional<typename C::value_type>;

  static bool read(const Value& in, value_type& out, std::string& error) {
    if (in.is_null()) {
      out.reset();
      return true;
    }
    out.emplace();
    return C::read(in, *out, error);
  }
  static bool read_text(TextReader& in, value_type& out) {
    if (in.peek() == 'n') {
      out.reset();
      return in.consume_null();
    }
    out.emplace();
    return C::read_text(in, *out);
  }
  static Value to_value(const value_type& v) { return v ? C::to_value(*v) : Value(); }
  static void write(const value_type& v, TextWriter& out) {
    if (v) {
      C::write(*v, out);
    } else {
      out.null();
    }
  }
  static bool is_absent(const value_type& v) { return !v.has_value(); }
};

// A JSON object member held as an ordered map from text keys to values of one
// codec: "a map", each entry's value read by the element codec. Both writers
// write the entries in key byte order (the map orders its keys by bytes).
// `Map` is any std::map from std::string to the element type.
template <class C, class Map = std::map<std::string, typename C::value_type>>
struct MapOf {
  using value_type = Map;

  static bool read(const Value& in, value_type& out, std::string& error) {
    const Object* o = in.if_object();
    if (o == nullptr) {
      error = invalid_type_text(describe_value(in), kExpectMap);
      return false;
    }
    out.clear();
    for (const Member& m : *o) {
      typename C::value_type element{};
      if (!C::read(m.value, element, error)) return false;
      out.emplace_hint(out.end(), m.key, std::move(element));
    }
    return true;
  }
  static bool read_text(TextReader& in, value_type& out) {
    if (in.peek() != '{') return in.fail_invalid_type(kExpectMap);
    out.clear();
    return detail::read_members_text(in, [&](std::string_view key) {
      std::string name(key);
      typename C::value_type element{};
      if (!in.read_colon() || !C::read_text(in, element)) return false;
      out.insert_or_assign(std::move(name), std::move(element));  // a later duplicate wins, as in the parser
      return true;
    });
  }
  static Value to_value(const value_type& v) {
    Object o;
    o.reserve(v.size());
    for (const auto& [k, element] : v) o.push_back_sorted(k, C::to_value(element));
    return Value(std::move(o));
  }
  static void write(const value_type& v, TextWriter& out) {
    out.begin_object();
    for (const auto& [k, element] : v) {
      out.key(k);
      C::write(element, out);
    }
    out.end_object();
  }
};

// An object of texts: "a map" whose every value is "a string".
using TextMapCodec = MapOf<StringCodec>;

// ---------------------------------------------------------------------------
// Codecs made from functions.
// ---------------------------------------------------------------------------

// A member of type T held in JSON as `Base` holds its own type: written as
// Base writes Encode(v), read by reading a Base value and passing it to
// Decode. Decode returns T (it cannot fail) or std::expected<T, std::string>,
// whose error text becomes the reader's message (positioned after the value
// when read from text). Encode and Decode are functions (or function
// pointers) usable as template arguments, for example
//
//   using TimeCodec = json::Converted<core::UtcTime, json::StringAs<kExpectTime>,
//                                     &core::format_utc_time, &core::parse_rfc3339>;
template <class T, class Base, auto Encode, auto Decode>
struct Converted {
  using value_type = T;

  static bool read(const Value& in, T& out, std::string& error) {
    typename Base::value_type b{};
    if (!Base::read(in, b, error)) return false;
    return decode(std::move(b), out, error);
  }
  static bool read_text(TextReader& in, T& out) {
    typename Base::value_type b{};
    if (!Base::read_text(in, b)) return false;
    std::string error;
    return decode(std::move(b), out, error) || in.fail_here(std::move(error));
  }
  static Value to_value(const T& v) { return Base::to_value(Encode(v)); }
  static void write(const T& v, TextWriter& out) { Base::write(Encode(v), out); }

 private:
  static bool decode(typename Base::value_type&& b, T& out, std::string& error) {
    auto r = Decode(std::move(b));
    if constexpr (std::is_same_v<decltype(r), T>) {
      out = std::move(r);
      return true;
    } else {
      if (!r) {
        error = std::move(r.error());
        return false;
      }
      out = std::move(*r);
      return true;
    }
  }
};

// A writing-only codec made from one function: the value is written as Base
// writes Encode(v). It has no reader, so it serves only members that the
// readers never read (json::derived in json/record_table.h).
template <class T, class Base, auto Encode>
struct Encoded {
  using value_type = T;
  static Value to_value(const T& v) { return Base::to_value(Encode(v)); }
  static void write(const T& v, TextWriter& out) { Base::write(Encode(v), out); }
};

// ---------------------------------------------------------------------------
// Codec deduction from the member type.
// ---------------------------------------------------------------------------

template <>
struct Codec<std::string> : StringCodec {};
template <>
struct Codec<bool> : BoolCodec {};
template <>
struct Codec<double> : F64Codec {};
template <>
struct Codec<float> : F32Codec {};
template <>
struct Codec<std::int64_t> : I64 {};
template <>
struct Codec<std::int32_t> : I32 {};
template <>
struct Codec<std::uint64_t> : U64 {};
template <>
struct Codec<std::uint32_t> : U32 {};
template <>
struct Codec<std::uint16_t> : U16 {};
template <>
struct Codec<std::uint8_t> : U8 {};
template <>
struct Codec<Value> : AnyValueCodec {};
template <>
struct Codec<Object> : ObjectCodec {};
template <class T>
struct Codec<std::map<std::string, T>> : MapOf<Codec<T>> {};
template <class T>
struct Codec<std::vector<T>> : ListOf<Codec<T>> {};
template <class T>
struct Codec<std::optional<T>> : OptionalOf<Codec<T>> {};

// ---------------------------------------------------------------------------
// Entry points.
// ---------------------------------------------------------------------------

// Reads a T from a JSON value (messages without position).
template <class T, class C = Codec<T>>
std::expected<T, ReadError> read(const Value& in) {
  T out{};
  std::string error;
  if (!C::read(in, out, error)) return std::unexpected(ReadError{std::move(error)});
  return out;
}

// Reads a T straight from text: duplicate members refused, every message
// positioned, only whitespace after the value.
template <class T, class C = Codec<T>>
std::expected<T, ParseError> read_text(std::string_view text) {
  TextReader in(text);
  T out{};
  if (!C::read_text(in, out) || !in.finish()) return std::unexpected(in.error());
  return out;
}

// The value writer: records become objects (members in key order).
template <class T, class C = Codec<T>>
Value to_value(const T& v) {
  return C::to_value(v);
}

// The text writer: members in declaration order, in the writer's layout.
template <class T, class C = Codec<T>>
void write_text(const T& v, TextWriter& out) {
  C::write(v, out);
}
template <class T, class C = Codec<T>>
void write_text(const T& v, std::string& out) {
  TextWriter w(out);
  C::write(v, w);
}
template <class T, class C = Codec<T>>
std::string to_text(const T& v) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  write_text<T, C>(v, out);
  return out;
}
// The two-space pretty text (json/writer.h), for the stored documents.
template <class T, class C = Codec<T>>
std::string to_pretty_text(const T& v) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  TextWriter w(out, TextWriter::Layout::Pretty);
  C::write(v, w);
  return out;
}

}  // namespace pellrun::json
