// Record tables: one declarative member table per document record drives the
// reader (from a JSON value, or straight from text with positions and
// duplicate checks), the value writer (object, members in key order) and the
// text writer (members in declaration order).
//
// Describing a record:
//
//   struct Deadline {
//     std::string mode;
//     std::uint64_t soft_deadline_ms = 0;
//     std::size_t retries = 3;                 // has a default: see .optional()
//     std::optional<std::string> note;         // absent or null -> nullopt
//     std::vector<std::string> tags;
//     static const json::RecordDesc& json_record();
//   };
//
//   const json::RecordDesc& Deadline::json_record() {
//     using R = Deadline;
//     // Made once per process (made_once.h).
//     return json::made_once([] {
//       return json::record<R>("Deadline", json::Closed, {
//           json::field<&R::mode>("mode"),
//           json::field<&R::soft_deadline_ms>("soft_deadline_ms"),
//           json::field<&R::retries, json::USize>("retries").optional(),
//           json::field<&R::note>("note"),
//           json::field<&R::tags>("tags").omit_when_empty(),
//       });
//     });
//   }
//
// Then json::read<Deadline>(value), json::read_text<Deadline>(text),
// json::to_value(d), json::to_text(d) and json::write_text(d, writer) work,
// and Deadline, std::vector<Deadline> and std::optional<Deadline> can be
// members of other records. A record type that cannot carry json_record()
// (it belongs to a lower area) gets TableCodec<R, &table_function>.
//
// The named choices of a member (chained on json::field):
//   (none)                 required, unless its type is std::optional (then
//                          absent and null read as nullopt, and the writers
//                          leave an absent value out);
//   .optional()            an absent member keeps the value the record's
//                          default constructor gives it;
//   .null_when_absent()    the writers write null for an absent optional value
//                          instead of leaving it out;
//   .omit_when_empty()     the writers leave out an empty list, map or text;
//                          reading it is optional (absent reads as empty);
//   .omit_when_default()   the writers leave out a value whose JSON form equals
//                          that of the record's default; reading it is
//                          optional (absent keeps the default);
//   .read_only()           read, never written.
// A derived member, json::derived<&R::m, Codec>("name"), is the reverse:
// written from member m through a writing-only codec (json::Encoded), never
// read (its name counts as undeclared).
//
// The named choices of a record:
//   json::Closed / json::Open / json::rest<&R::extra>()
//                          undeclared members are refused ("unknown field"),
//                          skipped (from text without any depth limit), or
//                          kept in a json::Object member and passed through:
//                          both writers write them after the declared members
//                          (the value writer lets one replace a declared
//                          member of the same name, the text writer writes
//                          both);
//   .array_form(ArrayForm::...)
//                          which members a short array form may leave off
//                          (see ArrayForm);
//   json::variant_record   the table of one variant of a tagged enumeration
//                          (json/tagged.h), named "struct variant E::V".
//
// Records are read into a value-initialised object; a failed reading returns
// no partial record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/codec.h"
#include "json/made_once.h"

namespace pellrun::json {

// What a record does with a member it does not declare.
enum class Unknown : std::uint8_t {
  Refuse,  // closed record: "unknown field"
  Skip,    // open record: skipped with its whole value
  Keep,    // collected into the record's rest object (see rest<>)
};
inline constexpr Unknown Closed = Unknown::Refuse;
inline constexpr Unknown Open = Unknown::Skip;

// The array form of a record: its members' values in declaration order. It
// may end early; which members may then be missing is the record's choice.
// A missing member that may not be left off is "invalid length {n}, expected
// struct X with N elements"; an element too many is "invalid length {n},
// expected fewer elements in array" (from text: "trailing characters").
enum class ArrayForm : std::uint8_t {
  TrailingOptional,  // a member that may be absent from the object form
  TrailingDefaults,  // only a member with a default of its own (.optional(),
                     // .omit_when_*); a std::optional one must be there
  Complete,          // none: every member must be there
  None,              // no array form: an array is "invalid type"
};

// When the writers leave a member out (set by the member's choices).
enum class Omit : std::uint8_t {
  WhenAbsent,   // an absent optional value is left out; any other is written
  Never,        // an absent optional value is written as null
  WhenEmpty,    // an empty list, map or text is left out
  WhenDefault,  // a value written as the record's default would be is left out
  Always,       // never written (read only)
};

// Type-erased access to one member of a record.
struct FieldOps {
  bool (*read)(void* record, const Value& in, std::string& error);  // nullptr: derived
  bool (*read_text)(void* record, TextReader& in);                  // nullptr: derived
  Value (*to_value)(const void* record);
  void (*write)(const void* record, TextWriter& out);
  bool (*is_absent)(const void* record);   // nullptr: the member is never absent
  bool (*is_empty)(const void* record);    // nullptr: the type has no emptiness
  bool (*is_default)(const void* record);  // nullptr: derived
};

struct Field {
  std::string_view name;
  const FieldOps* ops = nullptr;
  bool required = true;      // must be in the object form
  bool has_default = false;  // absent keeps the record's default
  bool derived = false;      // written only
  Omit omit = Omit::WhenAbsent;

  constexpr Field optional() const {
    Field f = *this;
    f.required = false;
    f.has_default = true;
    return f;
  }
  constexpr Field null_when_absent() const {
    Field f = *this;
    f.omit = Omit::Never;
    return f;
  }
  constexpr Field omit_when_empty() const {
    Field f = optional();
    f.omit = Omit::WhenEmpty;
    return f;
  }
  constexpr Field omit_when_default() const {
    Field f = optional();
    f.omit = Omit::WhenDefault;
    return f;
  }
  constexpr Field read_only() const {
    Field f = *this;
    f.omit = Omit::Always;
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

// The value-initialised record that .omit_when_default() compares with
// (made once, never destroyed).
template <class R>
const R& default_record() {
  return made_once([] { return R{}; });
}

template <auto M, class C>
struct FieldThunks {
  using R = typename MemberTraits<decltype(M)>::record;
  using T = typename MemberTraits<decltype(M)>::type;
  static constexpr bool kCanBeAbsent = requires(const T& v) { C::is_absent(v); };
  static constexpr bool kHasEmpty = requires(const T& v) {
    { v.empty() } -> std::convertible_to<bool>;
  };

  static const T& member(const void* r) { return static_cast<const R*>(r)->*M; }
  static bool read(void* r, const Value& in, std::string& error) { return C::read(in, static_cast<R*>(r)->*M, error); }
  static bool read_text(void* r, TextReader& in) { return C::read_text(in, static_cast<R*>(r)->*M); }
  static Value to_value(const void* r) { return C::to_value(member(r)); }
  static void write(const void* r, TextWriter& out) { C::write(member(r), out); }
  static bool is_absent(const void* r) {
    if constexpr (kCanBeAbsent) {
      return C::is_absent(member(r));
    } else {
      return false;
    }
  }
  static bool is_empty(const void* r) {
    if constexpr (kHasEmpty) {
      return member(r).empty();
    } else {
      return false;
    }
  }
  // Compares JSON forms, so any member type qualifies.
  static bool is_default(const void* r) { return C::to_value(member(r)) == C::to_value(default_record<R>().*M); }

  static constexpr FieldOps kOps{&read,
                                 &read_text,
                                 &to_value,
                                 &write,
                                 kCanBeAbsent ? &is_absent : nullptr,
                                 kHasEmpty ? &is_empty : nullptr,
                                 &is_default};
};

template <auto M, class C>
struct DerivedThunks {
  using R = typename MemberTraits<decltype(M)>::record;
  static Value to_value(const void* r) { return C::to_value(static_cast<const R*>(r)->*M); }
  static void write(const void* r, TextWriter& out) { C::write(static_cast<const R*>(r)->*M, out); }
  static constexpr FieldOps kOps{nullptr, nullptr, &to_value, &write, nullptr, nullptr, nullptr};
};
}  // namespace detail

// A member: its JSON name, the pointer to it, and its codec (deduced from the
// member's type unless given).
template <auto M, class C = Codec<typename detail::MemberTraits<decltype(M)>::type>>
constexpr Field field(std::string_view name) {
  using Thunks = detail::FieldThunks<M, C>;
  return Field{name, &Thunks::kOps, !Thunks::kCanBeAbsent, false, false, Omit::WhenAbsent};
}

// A derived member: written as `name` from member M through the writing-only
// codec C, never read.
template <auto M, class C>
constexpr Field derived(std::string_view name) {
  return Field{name, &detail::DerivedThunks<M, C>::kOps, false, false, true, Omit::WhenAbsent};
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

// The description of one record: its texts, its members and what it does
// with undeclared members. Built once (made_once) and then only read, so any
// thread may use it.
//
// It views storage that make_record allocates and never frees, so a
// description has no destructor: a thread may still read one while the
// process's static objects are destroyed (a C-level exit() during a solve).
struct RecordDesc {
  std::string_view name_text;        // "struct X"
  std::string_view count_text;       // "struct X with N elements"
  Unknown unknown = Unknown::Refuse;
  ArrayForm array = ArrayForm::TrailingOptional;
  std::span<const Field> fields;     // the members read, in declaration order
  std::span<const Field> written;    // the members written, in declaration order
  std::span<const std::uint32_t> written_by_name;  // indices into `written`, names in byte order
  std::string_view expected_fields;  // the names read, as an expected-names list
  RestAccess rest;                   // only for Unknown::Keep
  // The storage the views above point into (never freed): held here too,
  // so that a leak checker sees it reachable from the description.
  const void* storage = nullptr;

  // Index in `fields` of the member named `name`, or -1.
  int find(std::string_view name) const noexcept;

  RecordDesc array_form(ArrayForm form) const {
    RecordDesc d = *this;
    d.array = form;
    return d;
  }
};
static_assert(std::is_trivially_destructible_v<RecordDesc>);

// Builds a record description; `name_text` is the whole name text. Its
// storage is never freed: build each description once.
RecordDesc make_record(std::string name_text, Unknown unknown, std::initializer_list<Field> fields,
                       RestAccess rest = {});

// A record named "struct {name}".
template <class R>
RecordDesc record(std::string_view name, Unknown unknown, std::initializer_list<Field> fields) {
  static_assert(std::is_default_constructible_v<R>, "records are read into a value-initialised object");
  return make_record("struct " + std::string(name), unknown, fields);
}
// A collecting record: undeclared members go into the rest object.
template <class R>
RecordDesc record(std::string_view name, RestAccess rest, std::initializer_list<Field> fields) {
  static_assert(std::is_default_constructible_v<R>, "records are read into a value-initialised object");
  return make_record("struct " + std::string(name), Unknown::Keep, fields, rest);
}
// One variant of a tagged enumeration `enumeration` (json/tagged.h): an open
// record (the tag and members of other names share its object) named
// "struct variant {enumeration}::{variant}", or "unit variant ..." when it
// has no member.
template <class R>
RecordDesc variant_record(std::string_view enumeration, std::string_view variant,
                          std::initializer_list<Field> fields) {
  static_assert(std::is_default_constructible_v<R>, "records are read into a value-initialised object");
  std::string name = fields.size() == 0 ? "unit variant " : "struct variant ";
  name += enumeration;
  name += "::";
  name += variant;
  return make_record(std::move(name), Unknown::Skip, fields);
}

// The generic reader and writers behind every record codec.
bool read_record(const RecordDesc& desc, void* record, const Value& in, std::string& error);
bool read_record_text(const RecordDesc& desc, void* record, TextReader& in);
Value record_to_value(const RecordDesc& desc, const void* record);
void write_record(const RecordDesc& desc, const void* record, TextWriter& out);
// The members alone (no braces, no rest), for writers that add their own.
void write_record_members(const RecordDesc& desc, const void* record, TextWriter& out);

// The codec of a record whose table the function Desc returns.
template <class R, const RecordDesc& (*Desc)()>
struct TableCodec {
  using value_type = R;
  static bool read(const Value& in, R& out, std::string& error) { return read_record(Desc(), &out, in, error); }
  static bool read_text(TextReader& in, R& out) { return read_record_text(Desc(), &out, in); }
  static Value to_value(const R& v) { return record_to_value(Desc(), &v); }
  static void write(const R& v, TextWriter& out) { write_record(Desc(), &v, out); }
};

// The codec of a record that carries its table (R::json_record()).
template <class R>
struct RecordCodec : TableCodec<R, &R::json_record> {};

// A constraint rather than std::void_t: clang takes every void_t
// specialization for the same one (a redefinition next to the tagged form).
template <class R>
  requires requires { R::json_record(); }
struct Codec<R> : RecordCodec<R> {};

}  // namespace pellrun::json
