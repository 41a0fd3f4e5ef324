// TextReader: a cursor over JSON text with the parser's grammar, limits and
// positioned messages. parse() is built on it, and so is the reading of
// records straight from text: a record codec walks the structure token by
// token while the cursor keeps the nesting depth and the position.
//
// Positions follow one rule: an error found at a byte counts that byte
// ("peek" errors name the next unread byte); an error about what was just
// read counts the bytes read so far. The first error sticks: after a failure
// every call returns false and error() keeps the first message.
//
// The text must outlive the reader. Not thread-safe; cheap to create.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/parser.h"
#include "json/value.h"

namespace pellrun::json {

// A number literal, classified as the value model says: u64 for a
// non-negative integer literal that fits, i64 for a negative one that fits,
// otherwise a double (-0 included).
struct NumberToken {
  enum class Type : std::uint8_t { U64, I64, F64 } type = Type::U64;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double d = 0;
  // How a double keeps the literal it does not hold (see LiteralDouble):
  // not at all (it holds it); an integer outside both integer ranges of at
  // most WideMagnitude::kDigits digits by its magnitude, whence the double
  // comes; a decimal of at most 19 significant digits by its significand
  // and power of ten; any other such literal as its text.
  enum class Kept : std::uint8_t { None, Magnitude, Decimal, Text } kept = Kept::None;
  WideMagnitude magnitude;
  std::uint64_t significand = 0;
  long long power = 0;
  Value to_value() const noexcept;
};

class TextReader {
 public:
  explicit TextReader(std::string_view text) noexcept : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool failed() const noexcept { return failed_; }
  const ParseError& error() const noexcept { return error_; }

  // Skips whitespace and returns the next byte unread, or -1 at the end.
  int peek() noexcept {
    // Every byte above the space ends a run of whitespace at once.
    if (p_ != end_ && static_cast<unsigned char>(*p_) > ' ') return static_cast<unsigned char>(*p_);
    skip_whitespace();
    return p_ != end_ ? static_cast<unsigned char>(*p_) : -1;
  }

  // Any value (the parser's grammar), nested at most to the depth limit
  // counted from the current depth.
  bool read_value(Value& out);
  // Any well-formed value, skipped without building it and without a depth
  // limit; the walk is iterative.
  bool skip_value();

  // Scalars. When the next value has another kind the reader fails with
  // "invalid type: {found}, expected {expected}" (see fail_invalid_type).
  bool read_string(std::string& out, std::string_view expected);
  bool read_bool(bool& out, std::string_view expected);
  bool read_number(NumberToken& out, std::string_view expected);
  // Consumes a null literal when one is next; false otherwise (or on error).
  bool consume_null();

  // Fails with an invalid-type message about the next value: a scalar is
  // read (its position ends the message), an array or object is not.
  bool fail_invalid_type(std::string_view expected);
  // Fails with a text positioned after the bytes read so far.
  bool fail_here(std::string text);
  // Fails with a text positioned at the next unread byte.
  bool fail_at_next(std::string text);

  // Containers. begin_* expects the bracket next (after peek()) and checks the
  // depth limit. next_* report 1 when an element or member follows (the
  // cursor then stands at its value, or its key was read into `key`), 0 when
  // the closing bracket is next (not consumed), -1 on error. close() consumes
  // that closing bracket.
  bool begin_array();
  bool begin_object();
  int next_element(bool& first);
  // The key is a view into the text or into scratch space; it stays valid
  // until the next string is read.
  int next_key(bool& first, std::string_view& key);
  bool read_colon();
  void close() noexcept;
  // After the last element a fixed-length array form accepts: ']' is
  // consumed; ',' followed by ']' is "trailing comma"; anything else is
  // "trailing characters" (or EOF while parsing a list at the end).
  bool end_fixed_array();

  // Only whitespace may remain; else "trailing characters".
  bool finish();

  // Reads a compact text written with its list (write_compact): a number
  // that starts at one of the list's offsets (counted from the start of the
  // text) is read as that literal double, and every other double as a plain
  // one. The list, sorted by offset, must outlive the reader.
  void restore_literal_doubles(std::span<const LiteralDoubleAt> list) noexcept {
    literal_doubles_ = list;
    restoring_ = true;
  }

  // Reads a text whose decimals were written from doubles (see
  // DecimalText::WrittenFromDoubles): they keep no literal.
  void read_decimals_as_doubles() noexcept { keep_decimals_ = false; }

  std::size_t depth() const noexcept { return depth_; }
  // Bytes read so far.
  std::size_t offset() const noexcept { return static_cast<std::size_t>(p_ - begin_); }

 private:
  bool fail_at(const char* at, std::string text);
  // The separator rules shared by arrays and objects (see next_element).
  int next_in_container(char close, const char* eof_text, const char* separator_text, bool& first);
  bool enter_container();
  void skip_whitespace() noexcept;
  bool parse_value(Value& out);
  bool parse_array(Value& out);
  bool parse_object(Value& out);
  // A literal, number or string starting with the byte c (already peeked).
  bool parse_scalar(int c, Value& out);
  // The number read at `start` as the literal double restore_literal_doubles
  // gave for that offset; false when it gave none.
  bool restore_literal_double(const char* start, Value& out);
  bool parse_string(std::string& out);
  bool parse_string_view(std::string_view& out);
  // Reads a string's body after its opening quote: 1 when it closed without
  // an escape (p_ after the quote), 0 at the first backslash or control
  // byte, -1 on error.
  int scan_string_body();
  // Decodes a string whose plain start is [start, p_) into scratch space;
  // `out` views it until the next string is read.
  bool decode_string(const char* start, std::string_view& out);
  bool skip_utf8_sequence();
  bool parse_number(NumberToken& out);
  bool parse_literal(std::string_view rest);

  const char* begin_;
  const char* p_;
  const char* end_;
  std::size_t depth_ = 0;
  bool failed_ = false;
  ParseError error_;
  std::string scratch_;
  // The elements and members of the containers being parsed, innermost last:
  // a container takes its own off the end when it closes, so each array and
  // object is allocated once at its final size.
  std::vector<Value> elements_;
  std::vector<Member> members_;
  // What restore_literal_doubles gave, from the next one not yet met.
  std::span<const LiteralDoubleAt> literal_doubles_;
  bool restoring_ = false;
  bool keep_decimals_ = true;
  // The long literals read.
  LiteralStore literals_;
};

}  // namespace pellrun::json
