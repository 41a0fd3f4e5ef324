#include "json/writer.h"

#include "json/number_text.h"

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

// Room made for a number's text (see number_text.h).
constexpr std::size_t kNumberRoom = kNumberTextRoom;
// Bytes a block store may write past the end of a string's text.
constexpr std::size_t kBlock = 16;
// Frames of the write walk reserved up front: deeper values grow the stack.
constexpr std::size_t kExpectedDepth = 32;

// The most room a growth estimate may claim beyond doubling. Large enough
// that texts of a few megabytes are written without a copy, small enough
// that a wrong guess (early elements much larger than the rest) wastes
// little memory.
constexpr std::size_t kMaxLeap = std::size_t{8} << 20;
// Room the walk makes before each element or member: a separator, a
// bracket, and any scalar but a string (strings make their own room).
constexpr std::size_t kItemRoom = kNumberRoom + 8;

// The caller's string as an output buffer. The writers keep the cursor in a
// local variable and ask ensure(q, n) for n writable bytes at q before
// storing them without further checks; ensure returns the cursor, which
// moves when the string grows. While a Sink lives the string is longer than
// the text (the tail is room); finish(q) marks the end of the text and the
// destructor trims the string to it.
class Sink {
 public:
  explicit Sink(std::string& out) noexcept : out_(out), start_(out.size()), end_(out.data() + out.size()) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { out_.resize(text_end_); }

  char* start() noexcept { return out_.data() + start_; }
  char* ensure(char* q, std::size_t n) {
    if (static_cast<std::size_t>(end_ - q) < n) return grow(q, n);
    return q;
  }
  // How far the walk has come through the outermost container: `done` of
  // its `total` elements or members written. Lets growth aim at the size of
  // the whole text instead of doubling towards it.
  void progress(std::size_t done, std::size_t total) noexcept {
    done_ = done;
    total_ = total;
  }
  void finish(char* q) noexcept { text_end_ = static_cast<std::size_t>(q - out_.data()); }
  // Lists the literal doubles written, when a list is given.
  void list_literal_doubles(std::vector<LiteralDoubleAt>* list) noexcept { literal_doubles_ = list; }
  // The literal double `w` is written at q.
  void wrote_literal_double(const char* q, const LiteralDouble& w) {
    if (literal_doubles_ != nullptr) {
      literal_doubles_->push_back(LiteralDoubleAt{static_cast<std::size_t>(q - out_.data()) - start_, w});
    }
  }

 private:
  // Adds at least as much room as this sink has written so far, so a text of
  // any size takes a logarithmic number of resizes and a small value
  // appended to a large buffer costs little; with progress known, the room
  // for the estimated rest of the text at once.
  [[gnu::noinline]] char* grow(char* q, std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(q - out_.data());
    const std::size_t written = used - start_;
    std::size_t add = std::max(n, written);
    if (done_ > 0 && total_ > done_) {
      // The rest, if it is like what came before, with an eighth to spare;
      // a guess beyond kMaxLeap is not trusted.
      const std::size_t per_item = written / done_ + 1;
      const std::size_t items = total_ - done_;
      std::size_t rest = items > kMaxLeap / per_item ? kMaxLeap : per_item * items;
      rest += rest / 8;
      add = std::max(add, std::min(rest, kMaxLeap));
    }
    out_.resize(used + add);
    end_ = out_.data() + out_.size();
    return out_.data() + used;
  }

  std::string& out_;
  std::size_t start_;
  char* end_;
  std::size_t text_end_ = start_;
  std::size_t done_ = 0;
  std::size_t total_ = 0;
  std::vector<LiteralDoubleAt>* literal_doubles_ = nullptr;
};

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

// Eight bytes side by side: nonzero when one of them is below 0x20, a double
// quote or a backslash (which byte is not told).
inline std::uint64_t escape_bits(std::uint64_t x) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const std::uint64_t quote = x ^ (kOnes * '"');
  const std::uint64_t backslash = x ^ (kOnes * '\\');
  // (v - 1) & ~v has the high bit of a byte set where v's byte is 0 (and
  // (x - 0x20) & ~x where x's byte is below 0x20), exactly when any is.
  return ((x - kOnes * 0x20) & ~x & kHighs) | ((quote - kOnes) & ~quote & kHighs) |
         ((backslash - kOnes) & ~backslash & kHighs);
}

// Copies n < 16 bytes to q when none of them needs an escape, advancing q;
// false (nothing copied) otherwise. q has room for n bytes and a block.
inline bool copy_short_plain(const char* p, std::size_t n, char*& q) noexcept {
  if (n >= 8) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + n - 8, 8);
    if ((escape_bits(a) | escape_bits(b)) != 0) return false;
    std::memcpy(q, &a, 8);
    std::memcpy(q + n - 8, &b, 8);
  } else if (n >= 4) {
    std::uint32_t a;
    std::uint32_t b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    if (escape_bits(a | (std::uint64_t{b} << 32)) != 0) return false;
    std::memcpy(q, &a, 4);
    std::memcpy(q + n - 4, &b, 4);
  } else if (n > 0) {
    const auto a = static_cast<unsigned char>(p[0]);
    const auto b = static_cast<unsigned char>(p[n / 2]);
    const auto c = static_cast<unsigned char>(p[n - 1]);
    if ((kEscape[a] | kEscape[b] | kEscape[c]) != 0) return false;
    q[0] = static_cast<char>(a);
    q[n / 2] = static_cast<char>(b);
    q[n - 1] = static_cast<char>(c);
  }
  q += n;
  return true;
}

// The rest of a quoted string from p on, the opening quote written. Sixteen
// bytes at a time are copied by one store while a mask finds the first byte
// that needs an escape; the room kept ahead of the cursor always covers the
// rest of the text, the closing quote and one block, so the stores need no
// check of their own.
[[gnu::noinline]] char* put_string_rest(Sink& sink, char* q, const char* p, const char* end) {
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
    // Fewer than sixteen bytes left (a short word, a tail): one test of the
    // whole run, and two overlapping moves when it is plain.
    const auto rest = static_cast<std::size_t>(end - p);
    if (rest < kBlock && copy_short_plain(p, rest, q)) break;
    // Up to the next escape.
    while (p != end && kEscape[static_cast<unsigned char>(*p)] == 0) *q++ = *p++;
    if (p == end) break;
    // One input byte becomes up to six: keep the room promise above.
    q = sink.ensure(q, static_cast<std::size_t>(end - p) + 6 + 1 + kBlock);
    q = put_escape(q, static_cast<unsigned char>(*p++));
  }
  *q++ = '"';
  return q;
}

// A quoted string at q; returns the cursor after it. Keys and most values
// are short and plain and take the first branch.
inline char* put_string(Sink& sink, char* q, std::string_view text) {
  q = sink.ensure(q, text.size() + 2 + kBlock);
  *q++ = '"';
  if (text.size() < kBlock) {
    char* w = q;
    if (copy_short_plain(text.data(), text.size(), w)) {
      *w++ = '"';
      return w;
    }
  }
  return put_string_rest(sink, q, text.data(), text.data() + text.size());
}

// A scalar at q, which has kItemRoom bytes of room; returns the cursor.
inline char* put_scalar(Sink& sink, char* q, const Value& v) {
  switch (v.kind()) {
    case Kind::Null: std::memcpy(q, "null", 4); return q + 4;
    case Kind::Bool:
      if (v.as_bool()) {
        std::memcpy(q, "true", 4);
        return q + 4;
      }
      std::memcpy(q, "false", 5);
      return q + 5;
    case Kind::Number:
      if (v.is_double()) {
        if (const LiteralDouble* w = v.if_literal_double()) sink.wrote_literal_double(q, *w);
        return put_double_text(q, v.as_double());
      }
      if (v.is_u64()) return put_u64_text(q, v.as_u64());
      return put_i64_text(q, v.as_i64());
    case Kind::String: return put_string(sink, q, v.as_string());
    default: return q;
  }
}

bool is_container(const Value& v) noexcept { return v.is_array() || v.is_object(); }

// A line break and the indentation of `depth` levels; q has room for them.
char* put_indent(char* q, std::size_t depth) {
  *q = '\n';
  std::memset(q + 1, ' ', depth * 2);
  return q + 1 + depth * 2;
}

// The walk below kRecursiveDepth levels, for both layouts, driven by an
// explicit stack so that the depth of a value built in code never reaches the
// machine stack. A frame walks either the elements of an array or the members
// of an object. `base_depth` is the level of `root` (for indentation).
// Returns the cursor.
template <bool kPretty>
char* write_deep(const Value& root, Sink& sink, char* q, std::size_t base_depth) {
  q = sink.ensure(q, kItemRoom);
  if (!is_container(root)) return put_scalar(sink, q, root);
  struct Frame {
    const Value* element;
    const Value* element_end;
    const Member* member;  // nullptr in an array's frame
    const Member* member_end;
    bool first;
  };
  std::vector<Frame> stack;
  stack.reserve(kExpectedDepth);
  // Writes the opening bracket (room made by the caller) and pushes a frame.
  auto open = [&](const Value& v) {
    if (const Array* a = v.if_array()) {
      if (a->empty()) {
        std::memcpy(q, "[]", 2);
        q += 2;
        return;
      }
      *q++ = '[';
      stack.push_back(Frame{a->data(), a->data() + a->size(), nullptr, nullptr, true});
      return;
    }
    const Object& o = v.as_object();
    if (o.empty()) {
      std::memcpy(q, "{}", 2);
      q += 2;
      return;
    }
    *q++ = '{';
    const Member* members = &*o.begin();
    stack.push_back(Frame{nullptr, nullptr, members, members + o.size(), true});
  };
  open(root);
  while (!stack.empty()) {
    if constexpr (kPretty) {
      q = sink.ensure(q, kItemRoom + 1 + 2 * (base_depth + stack.size()));
    } else {
      q = sink.ensure(q, kItemRoom);
    }
    Frame& top = stack.back();
    const Value* child;
    if (top.member != nullptr) {
      if (top.member == top.member_end) {
        stack.pop_back();
        if constexpr (kPretty) q = put_indent(q, base_depth + stack.size());
        *q++ = '}';
        continue;
      }
      if (!top.first) *q++ = ',';
      top.first = false;
      if constexpr (kPretty) q = put_indent(q, base_depth + stack.size());
      const Member& m = *top.member;
      ++top.member;  // `top` may dangle once open() grows the stack
      q = put_string(sink, q, m.key);
      q = sink.ensure(q, kItemRoom);
      *q++ = ':';
      if constexpr (kPretty) *q++ = ' ';
      child = &m.value;
    } else {
      if (top.element == top.element_end) {
        stack.pop_back();
        if constexpr (kPretty) q = put_indent(q, base_depth + stack.size());
        *q++ = ']';
        continue;
      }
      if (!top.first) *q++ = ',';
      top.first = false;
      if constexpr (kPretty) q = put_indent(q, base_depth + stack.size());
      child = top.element;
      ++top.element;
    }
    if (is_container(*child)) {
      open(*child);
    } else {
      q = put_scalar(sink, q, *child);
    }
  }
  return q;
}

// Levels written by plain recursion, whose loops keep their cursors in
// registers; deeper levels go to write_deep. Parsed values are at most 127
// levels deep, so most never get there; the bound keeps the machine stack
// small whatever a value built in code holds.
constexpr std::size_t kRecursiveDepth = 48;

// The value v at level `depth` (0 for the outermost), at q with kItemRoom of
// room; returns the cursor.
template <bool kPretty>
char* write_recursive(const Value& v, Sink& sink, char* q, std::size_t depth) {
  if (!is_container(v)) return put_scalar(sink, q, v);
  if (depth >= kRecursiveDepth) return write_deep<kPretty>(v, sink, q, depth);
  // Room for a separator or closing bracket, the indentation, and what
  // put_scalar needs.
  const std::size_t room = kItemRoom + (kPretty ? 1 + 2 * (depth + 1) : 0);
  if (const Array* a = v.if_array()) {
    if (a->empty()) {
      std::memcpy(q, "[]", 2);
      return q + 2;
    }
    *q++ = '[';
    bool first = true;
    for (const Value& e : *a) {
      if (depth == 0) sink.progress(static_cast<std::size_t>(&e - a->data()), a->size());
      q = sink.ensure(q, room);
      if (!first) *q++ = ',';
      first = false;
      if constexpr (kPretty) q = put_indent(q, depth + 1);
      q = is_container(e) ? write_recursive<kPretty>(e, sink, q, depth + 1) : put_scalar(sink, q, e);
    }
    q = sink.ensure(q, room);
    if constexpr (kPretty) q = put_indent(q, depth);
    *q++ = ']';
    return q;
  }
  const Object& o = v.as_object();
  if (o.empty()) {
    std::memcpy(q, "{}", 2);
    return q + 2;
  }
  *q++ = '{';
  bool first = true;
  std::size_t index = 0;
  for (const Member& m : o) {
    if (depth == 0) sink.progress(index++, o.size());
    q = sink.ensure(q, room);
    if (!first) *q++ = ',';
    first = false;
    if constexpr (kPretty) q = put_indent(q, depth + 1);
    q = put_string(sink, q, m.key);
    q = sink.ensure(q, kItemRoom);
    *q++ = ':';
    if constexpr (kPretty) *q++ = ' ';
    q = is_container(m.value) ? write_recursive<kPretty>(m.value, sink, q, depth + 1)
                              : put_scalar(sink, q, m.value);
  }
  q = sink.ensure(q, room);
  if constexpr (kPretty) q = put_indent(q, depth);
  *q++ = '}';
  return q;
}

// The whole value at q; returns the cursor.
template <bool kPretty>
char* write_value(const Value& root, Sink& sink, char* q) {
  q = sink.ensure(q, kItemRoom);
  return write_recursive<kPretty>(root, sink, q, 0);
}

void indent(std::string& out, std::size_t depth) {
  out += '\n';
  out.append(depth * 2, ' ');
}

}  // namespace

void write_compact(const Value& value, std::string& out) {
  Sink sink(out);
  sink.finish(write_value<false>(value, sink, sink.start()));
}

void write_compact(const Value& value, std::string& out, std::vector<LiteralDoubleAt>& literal_doubles) {
  Sink sink(out);
  sink.list_literal_doubles(&literal_doubles);
  sink.finish(write_value<false>(value, sink, sink.start()));
}

std::string to_compact_string(const Value& value) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  write_compact(value, out);
  return out;
}

std::string with_integer_literals(std::string_view compact_text, std::span<const LiteralDoubleAt> literal_doubles) {
  // Each double is written in the characters of a JSON number, from its
  // offset on.
  const auto in_number = [](char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
  };
  std::string out;
  std::size_t copied = 0;
  bool rewritten = false;
  for (const LiteralDoubleAt& at : literal_doubles) {
    // The list is in text order; an entry out of it or past the text is
    // none of this text's.
    if (!at.number.is_integer() || at.offset < copied || at.offset >= compact_text.size()) continue;
    std::size_t end = at.offset;
    while (end < compact_text.size() && in_number(compact_text[end])) ++end;
    out.append(compact_text, copied, at.offset - copied);
    out += at.number.literal();
    copied = end;
    rewritten = true;
  }
  if (!rewritten) return std::string(compact_text);
  out.append(compact_text, copied);
  return out;
}

std::string to_compact_string_with_integer_literals(const Value& value) {
  std::string text;
  std::vector<LiteralDoubleAt> literals;
  write_compact(value, text, literals);
  if (literals.empty()) return text;
  return with_integer_literals(text, literals);
}

void write_pretty(const Value& value, std::string& out) {
  Sink sink(out);
  sink.finish(write_value<true>(value, sink, sink.start()));
}

std::string to_pretty_string(const Value& value) {
  std::string out;
  out.reserve(kInitialWriteCapacity);
  write_pretty(value, out);
  return out;
}

void write_string(std::string_view text, std::string& out) {
  Sink sink(out);
  sink.finish(put_string(sink, sink.start(), text));
}

void write_u64(std::uint64_t n, std::string& out) {
  char buf[kNumberRoom];
  out.append(buf, put_u64_text(buf, n));
}

void write_i64(std::int64_t n, std::string& out) {
  char buf[kNumberRoom];
  out.append(buf, put_i64_text(buf, n));
}

void write_double(double d, std::string& out) {
  char buf[kNumberRoom];
  out.append(buf, put_double_text(buf, d));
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

void TextWriter::value_with_integer_literals(const Value& v) {
  before_value();
  out_ += to_compact_string_with_integer_literals(v);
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
