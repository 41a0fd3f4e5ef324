#include "json/writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellrun::json {

namespace {

// Escape of each byte: 0 copies it, 'u' writes \u00XX, anything else is the
// letter after the backslash.
constexpr auto kEscape = [] {
  std::array<char, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 'u';
  t['\b'] = 'b';
  t['\t'] = 't';
  t['\n'] = 'n';
  t['\f'] = 'f';
  t['\r'] = 'r';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}();

constexpr char kHexDigits[] = "0123456789abcdef";

// Room a number needs: 20 digits and a sign for an integer; for a double a
// sign, at most 17 digits, "0." and four zeros, or an exponent of five.
constexpr std::size_t kNumberRoom = 32;
// Bytes a block store may write past the end of a string's text.
constexpr std::size_t kBlock = 16;
// Frames of the write walk reserved up front: deeper values grow the stack.
constexpr std::size_t kExpectedDepth = 32;

// An output cursor over the caller's string. room(n) makes n bytes writable
// at the cursor, so the writing itself stores bytes without a capacity check
// each. While a Sink lives the string is longer than the text written (the
// tail is scratch room); the destructor trims it to the text.
class Sink {
 public:
  explicit Sink(std::string& out) noexcept
      : out_(out), start_(out.size()), p_(out.data() + out.size()), end_(p_) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { out_.resize(static_cast<std::size_t>(p_ - out_.data())); }

  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) grow(n);
    return p_;
  }
  // The cursor after bytes written through room().
  void advance_to(char* p) noexcept { p_ = p; }
  void put(char c) {
    *room(1) = c;
    ++p_;
  }
  void append(const char* s, std::size_t n) {
    std::memcpy(room(n), s, n);
    p_ += n;
  }

 private:
  // Doubles the room by what this sink has written so far, so a text of any
  // size takes a logarithmic number of resizes and a small value appended
  // to a large buffer costs little.
  [[gnu::noinline]] void grow(std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(p_ - out_.data());
    out_.resize(used + std::max(n, used - start_));
    p_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }

  std::string& out_;
  std::size_t start_;
  char* p_;
  char* end_;
};

// The canonical layout of a finite, non-zero double from its shortest
// digits d1..dn (no trailing zeros) and decimal exponent e of d1.d2..dn.
// Writes at most kNumberRoom - 1 bytes.
char* lay_out_double(char* p, bool negative, const char* digits, int n, int e) {
  if (negative) *p++ = '-';
  if (e >= -5 && e <= 15) {
    if (e >= n - 1) {
      std::memcpy(p, digits, static_cast<std::size_t>(n));
      p += n;
      std::memset(p, '0', static_cast<std::size_t>(e - n + 1));
      p += e - n + 1;
      *p++ = '.';
      *p++ = '0';
    } else if (e >= 0) {
      std::memcpy(p, digits, static_cast<std::size_t>(e + 1));
      p += e + 1;
      *p++ = '.';
      std::memcpy(p, digits + e + 1, static_cast<std::size_t>(n - e - 1));
      p += n - e - 1;
    } else {
      *p++ = '0';
      *p++ = '.';
      std::memset(p, '0', static_cast<std::size_t>(-e - 1));
      p += -e - 1;
      std::memcpy(p, digits, static_cast<std::size_t>(n));
      p += n;
    }
    return p;
  }
  *p++ = digits[0];
  if (n > 1) {
    *p++ = '.';
    std::memcpy(p, digits + 1, static_cast<std::size_t>(n - 1));
    p += n - 1;
  }
  *p++ = 'e';
  return std::to_chars(p, p + 8, e).ptr;
}

// A double's text at p (kNumberRoom bytes of room); returns its end.
char* put_double_chars(char* p, double d) {
  if (!std::isfinite(d)) {
    std::memcpy(p, "null", 4);
    return p + 4;
  }
  if (d == 0) {
    if (std::signbit(d)) {
      std::memcpy(p, "-0.0", 4);
      return p + 4;
    }
    std::memcpy(p, "0.0", 3);
    return p + 3;
  }
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e(+|-)XX.
  char sci[40];
  const char* sci_end = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific).ptr;
  const char* q = sci;
  const bool negative = *q == '-';
  if (negative) ++q;
  char digits[20];
  int n = 0;
  for (; *q != 'e'; ++q) {
    if (*q != '.') digits[n++] = *q;
  }
  while (n > 1 && digits[n - 1] == '0') --n;  // no trailing zeros
  ++q;                                         // 'e'
  const bool negative_exponent = *q == '-';
  ++q;  // the exponent's sign, always written
  int e = 0;
  for (; q != sci_end; ++q) e = e * 10 + (*q - '0');
  return lay_out_double(p, negative, digits, n, negative_exponent ? -e : e);
}

void put_double(Sink& sink, double d) { sink.advance_to(put_double_chars(sink.room(kNumberRoom), d)); }

void put_u64(Sink& sink, std::uint64_t n) {
  char* p = sink.room(kNumberRoom);
  sink.advance_to(std::to_chars(p, p + kNumberRoom, n).ptr);
}

void put_i64(Sink& sink, std::int64_t n) {
  char* p = sink.room(kNumberRoom);
  sink.advance_to(std::to_chars(p, p + kNumberRoom, n).ptr);
}

// Writes the escape of the byte c, which needs one.
char* put_escape(char* q, unsigned char c) {
  const char e = kEscape[c];
  q[0] = '\\';
  if (e != 'u') {
    q[1] = e;
    return q + 2;
  }
  std::memcpy(q + 1, "u00", 3);
  q[4] = kHexDigits[c >> 4];
  q[5] = kHexDigits[c & 0xF];
  return q + 6;
}

// A quoted string. Sixteen bytes at a time are copied by one store while a
// mask finds the first byte that needs an escape; the room kept ahead of
// the cursor always covers the rest of the text, the closing quote and one
// block, so the stores need no check of their own.
void put_string(Sink& sink, std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  char* q = sink.room(text.size() + 2 + kBlock);
  *q++ = '"';
  for (;;) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i below_space = _mm_set1_epi8(0x1F);
    while (end - p >= static_cast<std::ptrdiff_t>(kBlock)) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(q), x);
      const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(x, below_space), below_space);  // x <= 0x1F
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)), control);
      const int mask = _mm_movemask_epi8(hit);
      if (mask != 0) {
        const int k = __builtin_ctz(static_cast<unsigned>(mask));
        p += k;
        q += k;
        break;
      }
      p += kBlock;
      q += kBlock;
    }
#endif
    // The tail (or the whole text without SSE2), up to the next escape.
    while (p != end && kEscape[static_cast<unsigned char>(*p)] == 0) *q++ = *p++;
    if (p == end) break;
    // One input byte becomes up to six: keep the room promise above.
    sink.advance_to(q);
    q = sink.room(static_cast<std::size_t>(end - p) + 6 + 1 + kBlock);
    q = put_escape(q, static_cast<unsigned char>(*p++));
  }
  *q++ = '"';
  sink.advance_to(q);
}

void put_scalar(Sink& sink, const Value& v) {
  switch (v.kind()) {
    case Kind::Null: sink.append("null", 4); return;
    case Kind::Bool:
      if (v.as_bool()) {
        sink.append("true", 4);
      } else {
        sink.append("false", 5);
      }
      return;
    case Kind::Number:
      if (v.is_u64()) {
        put_u64(sink, v.as_u64());
      } else if (v.is_i64()) {
        put_i64(sink, v.as_i64());
      } else {
        put_double(sink, v.as_double());
      }
      return;
    case Kind::String: put_string(sink, v.as_string()); return;
    default: return;
  }
}

bool is_container(const Value& v) noexcept { return v.is_array() || v.is_object(); }

void indent(Sink& sink, std::size_t depth) {
  char* p = sink.room(1 + depth * 2);
  *p = '\n';
  std::memset(p + 1, ' ', depth * 2);
  sink.advance_to(p + 1 + depth * 2);
}

// One walk for both layouts, driven by an explicit stack so that the depth of
// a value built in code never reaches the machine stack. A frame walks either
// the elements of an array or the members of an object.
template <bool kPretty>
void write_value(const Value& root, Sink& sink) {
  if (!is_container(root)) {
    put_scalar(sink, root);
    return;
  }
  struct Frame {
    const Value* element;
    const Value* element_end;
    const Member* member;  // nullptr in an array's frame
    const Member* member_end;
    bool first;
  };
  std::vector<Frame> stack;
  stack.reserve(kExpectedDepth);
  auto open = [&](const Value& v) {
    if (const Array* a = v.if_array()) {
      if (a->empty()) {
        sink.append("[]", 2);
        return;
      }
      sink.put('[');
      stack.push_back(Frame{a->data(), a->data() + a->size(), nullptr, nullptr, true});
      return;
    }
    const Object& o = v.as_object();
    if (o.empty()) {
      sink.append("{}", 2);
      return;
    }
    sink.put('{');
    const Member* members = &*o.begin();
    stack.push_back(Frame{nullptr, nullptr, members, members + o.size(), true});
  };
  open(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const Value* child;
    if (top.member != nullptr) {
      if (top.member == top.member_end) {
        stack.pop_back();
        if constexpr (kPretty) indent(sink, stack.size());
        sink.put('}');
        continue;
      }
      if (!top.first) sink.put(',');
      top.first = false;
      if constexpr (kPretty) indent(sink, stack.size());
      put_string(sink, top.member->key);
      if constexpr (kPretty) {
        sink.append(": ", 2);
      } else {
        sink.put(':');
      }
      child = &top.member->value;
      ++top.member;
    } else {
      if (top.element == top.element_end) {
        stack.pop_back();
        if constexpr (kPretty) indent(sink, stack.size());
        sink.put(']');
        continue;
      }
      if (!top.first) sink.put(',');
      top.first = false;
      if constexpr (kPretty) indent(sink, stack.size());
      child = top.element;
      ++top.element;
    }
    // `top` may dangle once open() grows the stack.
    if (is_container(*child)) {
      open(*child);
    } else {
      put_scalar(sink, *child);
    }
  }
}

void indent(std::string& out, std::size_t depth) {
  out += '\n';
  out.append(depth * 2, ' ');
}

}  // namespace

void write_compact(const Value& value, std::string& out) {
  Sink sink(out);
  write_value<false>(value, sink);
}

std::string to_compact_string(const Value& value) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  write_compact(value, out);
  return out;
}

void write_pretty(const Value& value, std::string& out) {
  Sink sink(out);
  write_value<true>(value, sink);
}

std::string to_pretty_string(const Value& value) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  write_pretty(value, out);
  return out;
}

void write_string(std::string_view text, std::string& out) {
  Sink sink(out);
  put_string(sink, text);
}

void write_u64(std::uint64_t n, std::string& out) {
  char buf[kNumberRoom];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

void write_i64(std::int64_t n, std::string& out) {
  char buf[kNumberRoom];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

void write_double(double d, std::string& out) {
  char buf[kNumberRoom];
  out.append(buf, put_double_chars(buf, d));
}

void write_number(const Value& number, std::string& out) {
  if (number.is_u64()) {
    write_u64(number.as_u64(), out);
  } else if (number.is_i64()) {
    write_i64(number.as_i64(), out);
  } else if (number.is_double()) {
    write_double(number.as_double(), out);
  }
}

void write_float(float f, std::string& out) {
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  out += text;
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// ---- TextWriter ----

TextWriter::TextWriter(std::string& out, Layout layout) : out_(out), layout_(layout) {}

void TextWriter::before_value() {
  if (stack_.empty()) return;
  Frame& f = stack_.back();
  if (f.after_key) {
    f.after_key = false;
    return;
  }
  // An array element.
  if (!f.first) out_ += ',';
  f.first = false;
  if (layout_ == Layout::Pretty) indent(out_, stack_.size());
}

void TextWriter::begin_object() {
  before_value();
  out_ += '{';
  stack_.push_back(Frame{});
}

void TextWriter::end_object() {
  const bool empty = stack_.back().first;
  stack_.pop_back();
  if (layout_ == Layout::Pretty && !empty) indent(out_, stack_.size());
  out_ += '}';
}

void TextWriter::begin_array() {
  before_value();
  out_ += '[';
  stack_.push_back(Frame{});
}

void TextWriter::end_array() {
  const bool empty = stack_.back().first;
  stack_.pop_back();
  if (layout_ == Layout::Pretty && !empty) indent(out_, stack_.size());
  out_ += ']';
}

void TextWriter::key(std::string_view name) {
  Frame& f = stack_.back();
  if (!f.first) out_ += ',';
  f.first = false;
  if (layout_ == Layout::Pretty) indent(out_, stack_.size());
  write_string(name, out_);
  out_ += layout_ == Layout::Pretty ? ": " : ":";
  f.after_key = true;
}

void TextWriter::null() {
  before_value();
  out_ += "null";
}

void TextWriter::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
}

void TextWriter::u64(std::uint64_t n) {
  before_value();
  write_u64(n, out_);
}

void TextWriter::i64(std::int64_t n) {
  before_value();
  write_i64(n, out_);
}

void TextWriter::f64(double d) {
  before_value();
  write_double(d, out_);
}

void TextWriter::f32(float f) {
  before_value();
  write_float(f, out_);
}

void TextWriter::string(std::string_view s) {
  before_value();
  write_string(s, out_);
}

void TextWriter::value(const Value& v) {
  before_value();
  if (layout_ == Layout::Compact || !is_container(v)) {
    write_compact(v, out_);
    return;
  }
  // Pretty: lay the value out as if it started at column 0, then shift its
  // continuation lines by the current depth.
  std::string nested;
  write_pretty(v, nested);
  std::string shift(1 + stack_.size() * 2, ' ');
  shift[0] = '\n';
  std::size_t start = 0;
  for (std::size_t nl; (nl = nested.find('\n', start)) != std::string::npos; start = nl + 1) {
    out_.append(nested, start, nl - start);
    out_ += shift;
  }
  out_.append(nested, start, std::string::npos);
}

}  // namespace pellrun::json
