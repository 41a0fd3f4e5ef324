// A plain, byte-at-a-time JSON parser and compact writer kept only for the
// differential tests: the straightforward form of the grammar, the number
// classification, the error texts and their positions, and the canonical
// text (doubles through std::to_chars). The library's parser and writer are
// tuned for speed; on every input they must agree with this one to the byte.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <expected>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "json/parser.h"
#include "json/utf8.h"
#include "json/value.h"

namespace pellrun::json::testing {
// The inline namespace lets callers write pellrun::json::testing::reference_parse without naming
// the inner namespace.
inline namespace reference_fakes {

// Recursive descent over one cursor, p_. The parsing methods return false once an error has been
// recorded, and callers pass that false straight up, so nothing tries to resume. The cursor is not
// rewound, so one object serves one run().
class ReferenceParser {
 public:
  // Stores pointers into the text without copying it, so the characters must outlive the parser.
  explicit ReferenceParser(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  std::expected<Value, ParseError> run() {
    Value v;
    // finish() must come after value(), because it checks that just whitespace follows the one
    // top-level value. Either failure has already filled error_.
    if (!value(v) || !finish()) return std::unexpected(error_);
    return v;
  }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  // Records the first error and ignores later ones. The line starts at 1 and the column counts the
  // bytes between the last newline and `at`. Since `at` normally lies just past the offending
  // byte, the column is that byte's 1-based position: "[1 2]" fails at column 4. If the offending
  // byte is itself a newline, the result is the next line with column 0.
  bool fail_at(const char* at, std::string text) {
    if (failed_) return false;
    if (at > end_) at = end_;
    std::size_t line = 1;
    const char* line_start = begin_;
    for (const char* q = begin_; q < at; ++q) {
      if (*q == '\n') {
        ++line;
        line_start = q + 1;
      }
    }
    error_ = ParseError{std::move(text), line, static_cast<std::size_t>(at - line_start)};
    failed_ = true;
    return false;
  }
  // For use when the offending byte has already been consumed, or at the end of the text.
  bool fail_here(std::string text) { return fail_at(p_, std::move(text)); }
  // For use while p_ still stands on the offending byte: it reports one past it, but stays at the
  // end when nothing is left.
  bool fail_next(std::string text) { return fail_at(p_ + (p_ < end_ ? 1 : 0), std::move(text)); }

  // Skips whitespace and returns the next byte without consuming it. The unsigned cast keeps byte
  // 0xFF (255) distinct from -1, which means the end of the text.
  int peek() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    return p_ != end_ ? static_cast<unsigned char>(*p_) : -1;
  }

  bool finish() {
    if (failed_) return false;
    if (peek() != -1) return fail_next("trailing characters");
    return true;
  }

  // Matches what follows the first letter, which value() has already consumed. A prefix such as
  // "nul" is an EOF error, while "nulx" fails just after the x.
  bool literal(std::string_view rest) {
    for (char expected : rest) {
      if (p_ == end_) return fail_here("EOF while parsing a value");
      if (*p_ != expected) {
        ++p_;
        return fail_here("expected ident");
      }
      ++p_;
    }
    return true;
  }

  // Parses one value at the cursor, calling itself for elements and member values. `out` is
  // assigned on success and the cursor then stands just past the value.
  bool value(Value& out) {
    const int c = peek();
    if (c == -1) return fail_next("EOF while parsing a value");
    if (c == '"') {
      std::string s;
      if (!string(s)) return false;
      out = Value(std::move(s));
      return true;
    }
    if (c == '[' || c == '{') {
      // Checked before the bracket is consumed, so exactly kMaxNestingDepth containers may be open
      // at once. This also bounds the recursion of value().
      if (depth_ >= kMaxNestingDepth) return fail_next("recursion limit exceeded");
      ++depth_;
      ++p_;
      const char close = c == '[' ? ']' : '}';
      Array elements;
      std::vector<Member> members;
      // On the first pass the closing bracket means an empty container and no comma is expected.
      // On later passes a comma must come first, and a bracket right after that comma is refused
      // as a trailing comma.
      for (bool first = true;; first = false) {
        int n = peek();
        if (n == close) break;
        if (n == -1) return fail_next(c == '[' ? "EOF while parsing a list" : "EOF while parsing an object");
        if (!first) {
          if (n != ',') return fail_next(c == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
          ++p_;
          n = peek();
          if (n == close) return fail_next("trailing comma");
          if (n == -1) return fail_next("EOF while parsing a value");
        }
        if (c == '[') {
          // The element is parsed in place. The reference stays valid because nested calls fill
          // their own local vectors, and this one does not grow until the call returns.
          elements.emplace_back();
          if (!value(elements.back())) return false;
          continue;
        }
        if (n != '"') return fail_next("key must be a string");
        std::string key;
        if (!string(key)) return false;
        const int colon = peek();
        if (colon == -1) return fail_next("EOF while parsing an object");
        if (colon != ':') return fail_next("expected `:`");
        ++p_;
        members.push_back(Member{std::move(key), Value()});
        if (!value(members.back().value)) return false;
      }
      ++p_;
      // Undone on success alone; a failure ends the whole parse, so the count no longer matters
      // then.
      --depth_;
      // Members were gathered in source order, duplicates included. from_members sorts them and
      // lets the last duplicate win.
      out = c == '[' ? Value(std::move(elements)) : Value(Object::from_members(std::move(members)));
      return true;
    }
    if (c == 't' || c == 'f' || c == 'n') {
      ++p_;
      if (!literal(c == 't' ? "rue" : c == 'f' ? "alse" : "ull")) return false;
      out = c == 'n' ? Value() : Value(c == 't');
      return true;
    }
    if (c == '-' || is_digit(static_cast<char>(c))) return number(out);
    return fail_next("expected value");
  }

  // Scans the literal by the grammar first and converts it afterwards. Integers from 0 to 2^64-1
  // become u64, negative ones down to -2^63 become i64, and the rest become doubles.
  bool number(Value& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return fail_here("EOF while parsing a value");
    if (*p_ == '0') {
      ++p_;
      // A digit after a leading zero is refused at that digit, so "01" fails at column 2.
      if (p_ != end_ && is_digit(*p_)) return fail_next("invalid number");
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && is_digit(*p_)) ++p_;
    } else {
      ++p_;
      return fail_here("invalid number");
    }
    const char* int_end = p_;
    bool is_float = false;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (p_ == end_) return fail_next("EOF while parsing a value");
      if (!is_digit(*p_)) return fail_next("invalid number");
      while (p_ != end_ && is_digit(*p_)) ++p_;
      is_float = true;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_) return fail_next("EOF while parsing a value");
      if (!is_digit(*p_)) return fail_next("invalid number");
      while (p_ != end_ && is_digit(*p_)) ++p_;
      is_float = true;
    }
    if (!is_float) {
      const char* digits = negative ? start + 1 : start;
      std::uint64_t magnitude = 0;
      // Digits above 2^64-1 make from_chars report an error, and the literal falls through to the
      // double path: 18446744073709551616 becomes 1.8446744073709552e19.
      if (std::from_chars(digits, int_end, magnitude).ec == std::errc()) {
        if (!negative) {
          out = Value(magnitude);
          return true;
        }
        // "-0" is kept out of the integers because an integer cannot hold the sign; it becomes the
        // double -0.0. Magnitudes above 2^63 also go on to the double path.
        if (magnitude != 0 && magnitude <= (std::uint64_t{1} << 63)) {
          // 2^63 does not fit in int64_t, so it cannot be cast and then negated; the minimum is
          // named directly.
          out = Value(magnitude == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                                             : -static_cast<std::int64_t>(magnitude));
          return true;
        }
      }
    }
    // Every other literal is a double; from_chars rounds to nearest, and only
    // a literal above the double range is refused.
    double d = 0;
    const auto r = std::from_chars(start, p_, d);
    // from_chars gives this same code for too large and too small, and leaves d unset. strtod
    // tells them apart: 1e400 yields infinity and is refused, while -1e-400 becomes -0.0. The
    // std::string copy supplies the terminating null that strtod needs.
    if (r.ec == std::errc::result_out_of_range) {
      const std::string literal(start, p_);
      const double approx = std::strtod(literal.c_str(), nullptr);
      if (std::isinf(approx)) return fail_here("number out of range");
      d = negative ? -0.0 : 0.0;
    }
    out = Value(d);
    return true;
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads four hex digits, most significant first: "00e9" gives 14 * 16 + 9 = 233. A bad digit is
  // consumed before failing, so the error lies just past it.
  bool hex4(std::uint32_t& v) {
    v = 0;
    for (int k = 0; k < 4; ++k) {
      if (p_ == end_) return fail_here("EOF while parsing a string");
      const int h = hex(*p_++);
      if (h < 0) return fail_here("unexpected end of hex escape");
      v = v * 16 + static_cast<std::uint32_t>(h);
    }
    return true;
  }

  // Appends cp as one to four UTF-8 bytes: 0xE9 becomes 0xC3 0xA9. The caller must not pass a
  // surrogate; string() refuses lone ones and joins pairs first.
  static void put_utf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Must be called with p_ on the opening quote. It appends the decoded bytes to `out` and leaves
  // p_ past the closing quote. Both values and object keys use it.
  bool string(std::string& out) {
    ++p_;
    for (;;) {
      if (p_ == end_) return fail_here("EOF while parsing a string");
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) {
        ++p_;
        return fail_here("control character (\\u0000-\\u001F) found while parsing a string");
      }
      if (c >= 0x80) {
        Utf8Lead seq;
        if (!utf8_lead(c, seq)) return fail_next("invalid unicode code point");
        // `need` counts the continuation bytes. The first must lie in the range lo to hi set by
        // the lead byte, the others in 0x80 to 0xBF. Running out of text counts as an unfinished
        // string rather than a bad code point.
        for (int k = 1; k <= seq.need; ++k) {
          if (p_ + k >= end_) {
            p_ = end_;
            return fail_here("EOF while parsing a string");
          }
          const auto b = static_cast<unsigned char>(p_[k]);
          if (b < (k == 1 ? seq.lo : 0x80) || b > (k == 1 ? seq.hi : 0xBF)) {
            // Moves onto the byte that broke the sequence, so the error points there and not at
            // the lead byte.
            p_ += k;
            return fail_next("invalid unicode code point");
          }
        }
        out.append(p_, static_cast<std::size_t>(seq.need + 1));
        p_ += seq.need + 1;
        continue;
      }
      if (c != '\\') {
        out += static_cast<char>(c);
        ++p_;
        continue;
      }
      ++p_;
      if (p_ == end_) return fail_here("EOF while parsing a string");
      const char e = *p_++;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp;
          if (!hex4(cp)) return false;
          // A low surrogate cannot come first. The four digits are already consumed, so the error
          // lies after the escape.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return fail_here("invalid unicode code point");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (p_ == end_) return fail_here("EOF while parsing a string");
            if (*p_ != '\\') {
              ++p_;
              return fail_here("lone leading surrogate in hex escape");
            }
            // A backslash that is the last byte is an EOF error, because the text could still have
            // continued with a second escape. This test also keeps p_[1] within the text.
            if (p_ + 1 == end_) {
              p_ = end_;
              return fail_here("EOF while parsing a string");
            }
            if (p_[1] != 'u') {
              p_ += 2;
              return fail_here("lone leading surrogate in hex escape");
            }
            p_ += 2;
            std::uint32_t low;
            if (!hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return fail_here("lone leading surrogate in hex escape");
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The largest pair gives 0x10FFFF.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          put_utf8(cp, out);
          break;
        }
        default: return fail_here("invalid escape");
      }
    }
  }

  // Start of the text, kept so that fail_at can count lines from the beginning.
  const char* begin_;
  const char* p_;
  const char* end_;
  std::size_t depth_ = 0;
  bool failed_ = false;
  // Meaningful once failed_ is set.
  ParseError error_;
};

inline std::expected<Value, ParseError> reference_parse(std::string_view text) { return ReferenceParser(text).run(); }

// The canonical double layout from the shortest digits of std::to_chars.
inline void reference_write_double(double d, std::string& out) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  // -0.0 also compares equal to 0, so the sign bit has to choose the text.
  if (d == 0) {
    out += std::signbit(d) ? "-0.0" : "0.0";
    return;
  }
  char sci[40];
  // The output is not null-terminated; r.ptr marks its end. Shortest digits need at most 17 digits
  // plus signs, point and exponent, well within 40 bytes.
  const auto r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
  const char* p = sci;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  // Separates digits from exponent: "1.234e+01" leaves digits "1234" and e = 1, so the decimal
  // point belongs after digit e + 1.
  std::string digits;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  ++p;
  int e = 0;
  // from_chars accepts a minus but not a plus, so the plus is skipped.
  std::from_chars(*p == '+' ? p + 1 : p, r.ptr, e);
  const int n = static_cast<int>(digits.size());
  // Plain layout, in three cases. 100.0 has digits "1" and e = 2, so two zeros and ".0" are added;
  // 12.34 is split after e + 1 = 2 digits; 0.001234 has e = -3, so two zeros follow "0.".
  if (e >= -5 && e <= 15) {
    if (e >= n - 1) {
      out += digits + std::string(static_cast<std::size_t>(e - n + 1), '0') + ".0";
    } else if (e >= 0) {
      out += digits.substr(0, static_cast<std::size_t>(e + 1)) + "." + digits.substr(static_cast<std::size_t>(e + 1));
    } else {
      out += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
    }
    return;
  }
  out += digits.substr(0, 1);
  if (n > 1) out += "." + digits.substr(1);
  // to_string drops the plus sign and zero padding that to_chars writes, giving "1e16" and not
  // "1e+16".
  out += "e" + std::to_string(e);
}

inline void reference_write_string(std::string_view s, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : s) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass the c < 0x20 test; the
    // cast lets UTF-8 bytes through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// Compact text; recursion is fine for the bounded values the tests build.
inline void reference_write(const Value& v, std::string& out) {
  if (v.is_null()) {
    out += "null";
  } else if (v.is_bool()) {
    out += v.as_bool() ? "true" : "false";
  } else if (v.is_u64()) {
    out += std::to_string(v.as_u64());
  } else if (v.is_i64()) {
    out += std::to_string(v.as_i64());
  } else if (v.is_double()) {
    reference_write_double(v.as_double(), out);
  } else if (v.is_string()) {
    reference_write_string(v.as_string(), out);
  } else if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const Value& e : v.as_array()) {
      if (!first) out += ',';
      first = false;
      reference_write(e, out);
    }
    out += ']';
  } else {
    out += '{';
    bool first = true;
    // Members come out in the object's own order; nothing is sorted here.
    for (const Member& m : v.as_object()) {
      if (!first) out += ',';
      first = false;
      reference_write_string(m.key, out);
      out += ':';
      reference_write(m.value, out);
    }
    out += '}';
  }
}

// The two-space pretty layout: "[" or "{" ends its line, one element or
// member a line one level deeper, ": " after a name, "[]" and "{}" when
// empty, no newline after the last bracket.
inline void reference_write_pretty(const Value& v, std::string& out, std::size_t depth) {
  // The newline comes before the indentation, so each line is opened by what it holds and no
  // newline trails the final bracket.
  auto indent = [&](std::size_t d) {
    out += '\n';
    out.append(2 * d, ' ');
  };
  // Empty arrays and objects fail both tests and reach the compact writer at the end, which gives
  // "[]" or "{}" on one line.
  if (const Array* a = v.if_array(); a != nullptr && !a->empty()) {
    out += '[';
    for (std::size_t i = 0; i < a->size(); ++i) {
      if (i > 0) out += ',';
      indent(depth + 1);
      reference_write_pretty((*a)[i], out, depth + 1);
    }
    indent(depth);
    out += ']';
  } else if (const Object* o = v.if_object(); o != nullptr && !o->empty()) {
    out += '{';
    bool first = true;
    for (const Member& m : *o) {
      if (!first) out += ',';
      first = false;
      indent(depth + 1);
      reference_write_string(m.key, out);
      out += ": ";
      reference_write_pretty(m.value, out, depth + 1);
    }
    indent(depth);
    out += '}';
  } else {
    reference_write(v, out);
  }
}

inline std::string reference_pretty(const Value& v) {
  std::string out;
  reference_write_pretty(v, out, 0);
  return out;
}

inline std::string reference_compact(const Value& v) {
  std::string out;
  reference_write(v, out);
  return out;
}

}  // namespace reference_fakes
}  // namespace pellrun::json::testing
