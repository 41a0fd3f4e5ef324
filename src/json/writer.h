// Writing JSON text: the compact canonical form of a value, the number and
// string forms, and a streaming writer that typed record writers and the
// pretty documents use. Writing cannot fail.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace pellrun::json {

// First capacity of a fresh output buffer.
inline constexpr std::size_t kInitialWriteCapacity = 128;

// Compact text of a value: no whitespace, object members in key order.
void write_compact(const Value& value, std::string& out);
// The same text, and where its literal doubles stand in it (offsets counted
// from where this text starts in `out`), appended to `literal_doubles` in text
// order: what TextReader::restore_literal_doubles takes back.
void write_compact(const Value& value, std::string& out, std::vector<LiteralDoubleAt>& literal_doubles);
std::string to_compact_string(const Value& value);

// A compact text written from a value, with each integer literal double of
// `literal_doubles` (the list write_compact made with it) written as its
// literal, digit for digit, where the text holds the nearest double:
// 10000000000000000000000000000000000000001 where the text holds 1e40. A
// literal with a fraction or an exponent keeps its double's text, which is
// what a reader that takes JSON numbers as integers and doubles (a host's
// JSON reader) takes from it either way. So the text reads, number for
// number, as the value is given to the host.
std::string with_integer_literals(std::string_view compact_text, std::span<const LiteralDoubleAt> literal_doubles);
// write_compact's text of a value with its integer literals as written
// (with_integer_literals).
std::string to_compact_string_with_integer_literals(const Value& value);

// Two-space pretty layout: "{" or "[" ends its line, one member or element a
// line one level deeper, ": " after a name, "[]" and "{}" when empty, no
// newline after the last bracket.
void write_pretty(const Value& value, std::string& out);
std::string to_pretty_string(const Value& value);

// A quoted string with the canonical escapes (only '"', '\\' and bytes below
// 0x20 are escaped; everything else is copied as is).
void write_string(std::string_view text, std::string& out);
void write_u64(std::uint64_t n, std::string& out);
void write_i64(std::int64_t n, std::string& out);
// Shortest round-trip form in plain layout for exponents -5..15, scientific
// otherwise; a non-finite double is written as null.
void write_double(double d, std::string& out);
// The shortest text that reads back to the same 32-bit float, with ".0" after
// a whole number; a non-finite float is written as null.
void write_float(float f, std::string& out);
// Appends the text of a number value (u64, i64 or double).
void write_number(const Value& number, std::string& out);

// Streaming writer for typed records: members come out in the order the
// caller writes them. Compact by default; pretty uses the layout above.
class TextWriter {
 public:
  enum class Layout { Compact, Pretty };

  explicit TextWriter(std::string& out, Layout layout = Layout::Compact);
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // Names the next member of the enclosing object.
  void key(std::string_view name);

  void null();
  void boolean(bool b);
  void u64(std::uint64_t n);
  void i64(std::int64_t n);  // any sign; non-negative values are written as u64
  void f64(double d);
  void f32(float f);  // write_float's form
  void string(std::string_view s);
  // A whole value: compact in compact layout, nested pretty in pretty layout.
  void value(const Value& v);
  // A whole value, compact in either layout, with its integer literals as
  // written (to_compact_string_with_integer_literals).
  void value_with_integer_literals(const Value& v);

 private:
  void before_value();

  std::string& out_;
  Layout layout_;
  struct Frame {
    bool first = true;
    bool after_key = false;
  };
  std::vector<Frame> stack_;
};

}  // namespace pellrun::json
