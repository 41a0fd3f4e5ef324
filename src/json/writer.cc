#include "json/writer.h"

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

void write_scalar(const Value& v, std::string& out) {
  switch (v.kind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case Kind::Number: write_number(v, out); return;
    case Kind::String: write_string(v.as_string(), out); return;
    default: return;
  }
}

bool is_container(const Value& v) noexcept { return v.is_array() || v.is_object(); }

std::size_t container_size(const Value& v) noexcept {
  if (const Array* a = v.if_array()) return a->size();
  return v.as_object().size();
}

void indent(std::string& out, std::size_t depth) {
  out += '\n';
  out.append(depth * 2, ' ');
}

// One walk for both layouts, driven by an explicit stack so that the depth of
// a value built in code never reaches the machine stack.
template <bool kPretty>
void write_value(const Value& root, std::string& out) {
  if (!is_container(root)) {
    write_scalar(root, out);
    return;
  }
  struct Frame {
    const Value* container;
    std::size_t index;
  };
  std::vector<Frame> stack;
  auto open = [&](const Value& v) {
    const bool array = v.is_array();
    if (container_size(v) == 0) {
      out += array ? "[]" : "{}";
      return;
    }
    out += array ? '[' : '{';
    stack.push_back(Frame{&v, 0});
  };
  open(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const Value& c = *top.container;
    const std::size_t size = container_size(c);
    if (top.index == size) {
      const bool array = c.is_array();
      stack.pop_back();
      if constexpr (kPretty) indent(out, stack.size());
      out += array ? ']' : '}';
      continue;
    }
    if (top.index > 0) out += ',';
    if constexpr (kPretty) indent(out, stack.size());
    const Value* child;
    if (const Array* a = c.if_array()) {
      child = &(*a)[top.index];
    } else {
      const Member& m = *(c.as_object().begin() + static_cast<std::ptrdiff_t>(top.index));
      write_string(m.key, out);
      out += kPretty ? ": " : ":";
      child = &m.value;
    }
    ++top.index;  // `top` may dangle once open() grows the stack
    if (is_container(*child)) {
      open(*child);
    } else {
      write_scalar(*child, out);
    }
  }
}

}  // namespace

void write_compact(const Value& value, std::string& out) { write_value<false>(value, out); }

std::string to_compact_string(const Value& value) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  write_compact(value, out);
  return out;
}

void write_pretty(const Value& value, std::string& out) { write_value<true>(value, out); }

std::string to_pretty_string(const Value& value) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  write_pretty(value, out);
  return out;
}

void write_string(std::string_view text, std::string& out) {
  out += '"';
  const char* p = text.data();
  const char* end = p + text.size();
  const char* run = p;
  for (; p != end; ++p) {
#if defined(__SSE2__)
    // Skip sixteen bytes at a time while none needs an escape.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i below_space = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(x, below_space), below_space);  // x <= 0x1F
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)), control);
      const int mask = _mm_movemask_epi8(hit);
      if (mask != 0) {
        p += __builtin_ctz(static_cast<unsigned>(mask));
        break;
      }
      p += 16;
    }
    if (p == end) break;
#endif
    const char e = kEscape[static_cast<unsigned char>(*p)];
    if (e == 0) continue;
    out.append(run, static_cast<std::size_t>(p - run));
    if (e == 'u') {
      const auto b = static_cast<unsigned char>(*p);
      const char u[6] = {'\\', 'u', '0', '0', kHexDigits[b >> 4], kHexDigits[b & 0xF]};
      out.append(u, 6);
    } else {
      const char s[2] = {'\\', e};
      out.append(s, 2);
    }
    run = p + 1;
  }
  out.append(run, static_cast<std::size_t>(end - run));
  out += '"';
}

void write_u64(std::uint64_t n, std::string& out) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void write_i64(std::int64_t n, std::string& out) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void write_double(double d, std::string& out) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  if (d == 0) {
    out += std::signbit(d) ? "-0.0" : "0.0";
    return;
  }
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e(+|-)XX.
  char sci[40];
  auto r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
  const char* p = sci;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  char digits[20];
  int n = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[n++] = *p;
  }
  while (n > 1 && digits[n - 1] == '0') --n;  // no trailing zeros
  ++p;  // 'e'
  int e = 0;
  std::from_chars(*p == '+' ? p + 1 : p, r.ptr, e);

  if (e >= -5 && e <= 15) {
    if (e >= n - 1) {
      out.append(digits, static_cast<std::size_t>(n));
      out.append(static_cast<std::size_t>(e - n + 1), '0');
      out += ".0";
    } else if (e >= 0) {
      out.append(digits, static_cast<std::size_t>(e + 1));
      out += '.';
      out.append(digits + e + 1, static_cast<std::size_t>(n - e - 1));
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out.append(digits, static_cast<std::size_t>(n));
    }
    return;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits + 1, static_cast<std::size_t>(n - 1));
  }
  out += 'e';
  char eb[8];
  auto er = std::to_chars(eb, eb + sizeof eb, e);
  out.append(eb, er.ptr);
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
