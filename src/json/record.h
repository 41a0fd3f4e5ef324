// Records: one declarative member table per document record drives the reader
// (from a JSON value, or straight from text with positions and duplicate
// checks), the value writer (object, members in key order) and the text
// writer (members in declaration order).
//
// Describing a record:
//
//   struct Deadline {
//     std::string mode;
//     std::uint64_t soft_deadline_ms = 0;
//     std::size_t retries = 3;                 // has a default: see .optional()
//     std::optional<std::string> note;         // absent or null -> nullopt
//     Colour colour = Colour::Red;             // enumeration, see below
//     static const json::RecordDesc& json_record();
//   };
//
//   const json::RecordDesc& Deadline::json_record() {
//     using R = Deadline;
//     static const json::RecordDesc desc = json::record<R>("Deadline", json::Closed, {
//         json::field<&R::mode>("mode"),
//         json::field<&R::soft_deadline_ms>("soft_deadline_ms"),
//         json::field<&R::retries, json::USize>("retries").optional(),
//         json::field<&R::note>("note"),
//         json::field<&R::colour>("colour").optional(),
//     });
//     return desc;
//   }
//
//   enum class Colour { Red, Dark };
//   constexpr auto json_spellings(Colour) {   // found by argument-dependent lookup
//     return json::spellings<Colour>({{Colour::Red, "red"}, {Colour::Dark, "dark_red"}});
//   }
//
// Then json::read<Deadline>(value), json::read_text<Deadline>(text),
// json::to_value(d), json::to_text(d) and json::write_text(d, writer) work,
// and Deadline, std::vector<Deadline> and std::optional<Deadline> can be
// members of other records.
//
// Member rules: a member is required unless its type is std::optional (then
// absent and null read as nullopt) or it is marked .optional() (then an
// absent member keeps the value the record's default constructor gives it).
// The writers leave out an absent std::optional member, or write null when
// the member is marked .null_when_absent().
//
// Member types with a deduced codec: std::string, bool, double ("f64"),
// std::int64_t/int32_t, std::uint64_t/uint32_t/uint16_t/uint8_t (named by
// width), json::Value (any value), json::Object ("a map"),
// std::map<std::string, T>, std::vector<T>, std::optional<T>, enumerations
// with json_spellings, and records with json_record(). Name a codec where the
// type does not say enough: json::USize, json::ListOf<json::USize>, or a
// codec of your own (see "Codecs" below).
//
// Undeclared members: json::Closed refuses them, json::Open skips them (from
// text without any depth limit), and a collecting record keeps them in a
// json::Object member: json::record<R>("R", json::rest<&R::extra>(), {...});
// both writers write them after the declared members.
//
// Records are read into a value-initialised object; a failed reading returns
// no partial record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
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

// ---------------------------------------------------------------------------
// Codecs. A codec is a struct that says how one member type is read and
// written; every member has one (deduced from its type by Codec<T>, or named
// in field<&R::m, SomeCodec>). A codec provides:
//
//   using value_type = T;
//   static bool read(const Value& in, T& out, std::string& error);
//       reads `in` into a value-initialised `out`; on failure stores the
//       reader message (no position) in `error` and returns false.
//   static bool read_text(TextReader& in, T& out);
//       the same straight from text; failures are recorded in `in`.
//   static Value to_value(const T& v);       // value writer
//   static void write(const T& v, TextWriter& out);   // text writer
//   static bool is_absent(const T& v);       // only codecs of optional types
//
// Custom codecs (say a tagged enumeration) follow the same shape.
// ---------------------------------------------------------------------------

template <class T, class Enable = void>
struct Codec;  // no general definition: a member type without codec does not compile

struct StringCodec {
  using value_type = std::string;
  static bool read(const Value& in, std::string& out, std::string& error);
  static bool read_text(TextReader& in, std::string& out) { return in.read_string(out, kExpectString); }
  static Value to_value(const std::string& v) { return Value(v); }
  static void write(const std::string& v, TextWriter& out) { out.string(v); }
};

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
    if (!in.begin_array()) return false;
    out.clear();
    bool first = true;
    for (;;) {
      const int r = in.next_element(first);
      if (r < 0) return false;
      if (r == 0) break;
      out.emplace_back();
      if (!C::read_text(in, out.back())) return false;
    }
    in.close();
    return true;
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
// write the entries in key byte order (std::map<std::string, ...> orders its
// keys by bytes).
template <class C>
struct MapOf {
  using value_type = std::map<std::string, typename C::value_type>;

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
    if (!in.begin_object()) return false;
    out.clear();
    bool first = true;
    std::string_view key;
    for (;;) {
      const int r = in.next_key(first, key);
      if (r < 0) return false;
      if (r == 0) break;
      std::string name(key);
      typename C::value_type element{};
      if (!in.read_colon() || !C::read_text(in, element)) return false;
      out.insert_or_assign(std::move(name), std::move(element));  // a later duplicate wins, as in the parser
    }
    in.close();
    return true;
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
// Enumerations: unit variants with one spelling each, described by a table
// that json_spellings(E) returns (found by argument-dependent lookup).
// ---------------------------------------------------------------------------

template <class E>
struct Spelling {
  E value;
  std::string_view text;
};

template <class E, std::size_t N>
constexpr std::array<Spelling<E>, N> spellings(const Spelling<E> (&list)[N]) {
  std::array<Spelling<E>, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = list[i];
  return out;
}

namespace detail {
// The enumeration rules on a value: a string, or an object with exactly one
// member whose value is null. On success `name` is the spelling given.
bool read_variant_name(const Value& in, std::string_view& name, std::string& error);
// After the name matched: the object form's single value must be null ("unit").
bool check_unit_variant(const Value& in, std::string& error);
}  // namespace detail

template <class E>
struct EnumCodec {
  using value_type = E;

  static const auto& table() {
    static constexpr auto t = json_spellings(E{});
    return t;
  }
  // The spellings as an expected-names list, for unknown-variant messages.
  static const std::string& expected() {
    static const std::string s = [] {
      std::vector<std::string_view> names;
      for (const auto& sp : table()) names.push_back(sp.text);
      return expected_names(names);
    }();
    return s;
  }
  static std::optional<E> from_spelling(std::string_view text) {
    for (const auto& sp : table()) {
      if (sp.text == text) return sp.value;
    }
    return std::nullopt;
  }
  static std::string_view spelling(E v) {
    for (const auto& sp : table()) {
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
    if (c == '{') {
      Value v;
      if (!in.read_value(v)) return false;
      return read(v, out, error) || in.fail_here(std::move(error));
    }
    return in.fail_invalid_type(kExpectEnum);
  }
  static Value to_value(E v) { return Value(spelling(v)); }
  static void write(E v, TextWriter& out) { out.string(spelling(v)); }

 private:
  static bool match(std::string_view name, E& out, std::string& error) {
    if (auto v = from_spelling(name)) {
      out = *v;
      return true;
    }
    error = unknown_variant_text(name, expected());
    return false;
  }
};

// The spelling of an enumeration value, and the value of a spelling.
template <class E>
std::string_view spelling(E v) {
  return EnumCodec<E>::spelling(v);
}
template <class E>
std::optional<E> from_spelling(std::string_view text) {
  return EnumCodec<E>::from_spelling(text);
}

// ---------------------------------------------------------------------------
// Record tables.
// ---------------------------------------------------------------------------

// What a record does with a member it does not declare.
enum class Unknown : std::uint8_t {
  Refuse,  // closed record: "unknown field"
  Skip,    // open record: skipped with its whole value
  Keep,    // collected into the record's rest object (see rest<>)
};
inline constexpr Unknown Closed = Unknown::Refuse;
inline constexpr Unknown Open = Unknown::Skip;

// Type-erased access to one member of a record.
struct FieldOps {
  bool (*read)(void* record, const Value& in, std::string& error);
  bool (*read_text)(void* record, TextReader& in);
  Value (*to_value)(const void* record);
  void (*write)(const void* record, TextWriter& out);
  bool (*is_absent)(const void* record);  // nullptr: the member is never absent
};

struct Field {
  std::string_view name;
  const FieldOps* ops = nullptr;
  bool required = true;
  bool absent_as_null = false;

  // Absent in the input: keep the record's default for this member.
  constexpr Field optional() const {
    Field f = *this;
    f.required = false;
    return f;
  }
  // Writers write null for an absent optional value instead of leaving it out.
  constexpr Field null_when_absent() const {
    Field f = *this;
    f.absent_as_null = true;
    return f;
  }
};

namespace detail {
template <class>
struct MemberTraits;
template <class R, class T>
struct MemberTraits<T R::*> {
  using record = R;
  using type = T;
};

template <auto M, class C>
struct FieldThunks {
  using R = typename MemberTraits<decltype(M)>::record;
  using T = typename MemberTraits<decltype(M)>::type;
  static constexpr bool kCanBeAbsent = requires(const T& v) { C::is_absent(v); };

  static bool read(void* r, const Value& in, std::string& error) { return C::read(in, static_cast<R*>(r)->*M, error); }
  static bool read_text(void* r, TextReader& in) { return C::read_text(in, static_cast<R*>(r)->*M); }
  static Value to_value(const void* r) { return C::to_value(static_cast<const R*>(r)->*M); }
  static void write(const void* r, TextWriter& out) { C::write(static_cast<const R*>(r)->*M, out); }
  static bool is_absent(const void* r) {
    if constexpr (kCanBeAbsent) {
      return C::is_absent(static_cast<const R*>(r)->*M);
    } else {
      return false;
    }
  }
  static constexpr FieldOps kOps{&read, &read_text, &to_value, &write, kCanBeAbsent ? &is_absent : nullptr};
};
}  // namespace detail

// A member: its JSON name, the pointer to it, and its codec (deduced from the
// member's type unless given).
template <auto M, class C = Codec<typename detail::MemberTraits<decltype(M)>::type>>
constexpr Field field(std::string_view name) {
  using Thunks = detail::FieldThunks<M, C>;
  return Field{name, &Thunks::kOps, !Thunks::kCanBeAbsent, false};
}

// Where a collecting record keeps the members it does not declare.
struct RestAccess {
  Object* (*get)(void* record) = nullptr;
  const Object* (*get_const)(const void* record) = nullptr;
};
template <auto M>
RestAccess rest() {
  using R = typename detail::MemberTraits<decltype(M)>::record;
  static_assert(std::is_same_v<typename detail::MemberTraits<decltype(M)>::type, Object>);
  return RestAccess{[](void* r) -> Object* { return &(static_cast<R*>(r)->*M); },
                    [](const void* r) -> const Object* { return &(static_cast<const R*>(r)->*M); }};
}

// The description of one record: its texts, its members in declaration
// order, and what it does with undeclared members.
struct RecordDesc {
  std::string name_text;       // "struct X"
  std::string count_text;      // "struct X with N elements"; empty when every member has a default
  Unknown unknown = Unknown::Refuse;
  std::vector<Field> fields;   // declaration order
  std::string expected_fields; // the member names as an expected-names list
  RestAccess rest;             // only for Unknown::Keep

  // Index of the member named `name`, or -1.
  int find(std::string_view name) const noexcept;
};

// Builds a record description; `name` is the record's name (X above).
RecordDesc make_record(std::string_view name, Unknown unknown, std::initializer_list<Field> fields,
                       RestAccess rest = {});

template <class R>
RecordDesc record(std::string_view name, Unknown unknown, std::initializer_list<Field> fields) {
  static_assert(std::is_default_constructible_v<R>, "records are read into a value-initialised object");
  return make_record(name, unknown, fields);
}
// A collecting record: undeclared members go into the rest object.
template <class R>
RecordDesc record(std::string_view name, RestAccess rest, std::initializer_list<Field> fields) {
  return make_record(name, Unknown::Keep, fields, rest);
}

// The generic reader and writers behind every record codec.
bool read_record(const RecordDesc& desc, void* record, const Value& in, std::string& error);
bool read_record_text(const RecordDesc& desc, void* record, TextReader& in);
Value record_to_value(const RecordDesc& desc, const void* record);
void write_record(const RecordDesc& desc, const void* record, TextWriter& out);

template <class R>
struct RecordCodec {
  using value_type = R;
  static bool read(const Value& in, R& out, std::string& error) {
    return read_record(R::json_record(), &out, in, error);
  }
  static bool read_text(TextReader& in, R& out) { return read_record_text(R::json_record(), &out, in); }
  static Value to_value(const R& v) { return record_to_value(R::json_record(), &v); }
  static void write(const R& v, TextWriter& out) { write_record(R::json_record(), &v, out); }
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
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : EnumCodec<E> {};
template <class R>
struct Codec<R, std::void_t<decltype(R::json_record())>> : RecordCodec<R> {};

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

// The text writer: members in declaration order.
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

}  // namespace pellrun::json
