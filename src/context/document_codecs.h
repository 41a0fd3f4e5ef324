// Member codecs for the context store's documents ("graph.json",
// "branch.json", the hash chain files), on top of the JSON layer's record
// tables. The documents are read straight from text (json::read_text), so a
// member named twice is refused and every message carries its position.
//
// What the documents need beyond the generic codecs:
// - TimeCodec: an RFC 3339 text with any offset, kept in UTC and written in
//   the "Z" form;
// - PathCodec: a path held as its text;
// - UnitEnumCodec<E>: an enumeration given as its text or as an object whose
//   one member names it and holds null; any other kind of value fails with
//   "expected value";
// - the array form of a record with the rule of these documents: a member
//   with a default (marked .optional() on a plain type) may be missing at
//   the end of the array, every other member, std::optional ones included,
//   must be there ("invalid length {}, expected struct X with N elements").
//   EveryElementRecordCodec wants every member in the array form.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/utc_time.h"
#include "json/read_error.h"
#include "json/record.h"
#include "json/text_reader.h"
#include "json/value.h"
#include "json/writer.h"

namespace pellrun::context::detail {

inline constexpr std::string_view kExpectTime = "an RFC 3339 formatted date and time string";

struct TimeCodec {
  using value_type = core::UtcTime;
  static bool read(const json::Value& in, core::UtcTime& out, std::string& error);
  static bool read_text(json::TextReader& in, core::UtcTime& out);
  static json::Value to_value(core::UtcTime t) { return json::Value(core::format_utc_time(t)); }
  static void write(core::UtcTime t, json::TextWriter& out) { out.string(core::format_utc_time(t)); }
};

struct PathCodec {
  using value_type = std::filesystem::path;
  static bool read(const json::Value& in, std::filesystem::path& out, std::string& error);
  static bool read_text(json::TextReader& in, std::filesystem::path& out);
  static json::Value to_value(const std::filesystem::path& p) { return json::Value(p.native()); }
  static void write(const std::filesystem::path& p, json::TextWriter& out) { out.string(p.native()); }
};

// The text reader side of a unit enumeration once its name is known: the
// unknown-variant failure, with `expected` the list of names.
bool fail_unknown_variant(json::TextReader& in, std::string_view name, std::string_view expected);
// Reads the enumeration's name from text (string or one-member object with
// null); false after recording the failure in `in`. `match` checks the name
// before the object's value is read.
template <class Match>
bool read_unit_variant_text(json::TextReader& in, std::string& name, Match&& match);
// The same on a parsed value.
bool read_unit_variant(const json::Value& in, std::string_view& name, std::string& error);

template <class E>
struct UnitEnumCodec {
  using value_type = E;
  using Base = json::EnumCodec<E>;

  static bool read(const json::Value& in, E& out, std::string& error) {
    std::string_view name;
    if (!read_unit_variant(in, name, error)) return false;
    if (auto v = Base::from_spelling(name)) {
      out = *v;
      return true;
    }
    error = json::unknown_variant_text(name, Base::expected());
    return false;
  }
  static bool read_text(json::TextReader& in, E& out) {
    std::string name;
    return read_unit_variant_text(in, name, [&](std::string_view n) {
      if (auto v = Base::from_spelling(n)) {
        out = *v;
        return true;
      }
      return fail_unknown_variant(in, n, Base::expected());
    });
  }
  static json::Value to_value(E v) { return Base::to_value(v); }
  static void write(E v, json::TextWriter& out) { Base::write(v, out); }
};

// A record in the array form by the rule above; `every` wants every member.
bool read_array_form(const json::RecordDesc& desc, void* record, json::TextReader& in, bool every);
bool read_array_form(const json::RecordDesc& desc, void* record, const json::Value& in, bool every,
                     std::string& error);

template <class R, bool kEvery>
struct DocumentRecordCodec {
  using value_type = R;
  static bool read(const json::Value& in, R& out, std::string& error) {
    if (in.is_array()) return read_array_form(R::json_record(), &out, in, kEvery, error);
    return json::read_record(R::json_record(), &out, in, error);
  }
  static bool read_text(json::TextReader& in, R& out) {
    if (in.peek() == '[') return read_array_form(R::json_record(), &out, in, kEvery);
    return json::read_record_text(R::json_record(), &out, in);
  }
  static json::Value to_value(const R& v) { return json::record_to_value(R::json_record(), &v); }
  static void write(const R& v, json::TextWriter& out) { json::write_record(R::json_record(), &v, out); }
};

template <class R>
using RecordCodec = DocumentRecordCodec<R, false>;
template <class R>
using EveryElementRecordCodec = DocumentRecordCodec<R, true>;

// Reads a whole document; the error is the reader's positioned message.
template <class R, class C = RecordCodec<R>>
std::expected<R, std::string> read_document(std::string_view text) {
  auto r = json::read_text<R, C>(text);
  if (!r) return std::unexpected(r.error().message());
  return std::move(*r);
}

template <class Match>
bool read_unit_variant_text(json::TextReader& in, std::string& name, Match&& match) {
  const int c = in.peek();
  if (c == '"') {
    if (!in.read_string(name, json::kExpectEnum)) return false;
    return match(std::string_view(name));
  }
  if (c != '{') return in.fail_at_next("expected value");
  if (!in.begin_object()) return false;
  bool first = true;
  std::string_view key;
  const int r = in.next_key(first, key);
  if (r < 0) return false;
  if (r == 0) return in.fail_at_next("expected value");
  name = key;
  if (!match(std::string_view(name)) || !in.read_colon()) return false;
  if (in.peek() != 'n') return in.fail_invalid_type(json::kExpectUnit);
  if (!in.consume_null()) return false;
  const int after = in.peek();
  if (after != '}') return in.fail_at_next(after < 0 ? "EOF while parsing an object" : "expected value");
  in.close();
  return true;
}

}  // namespace pellrun::context::detail
