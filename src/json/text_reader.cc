#include "json/text_reader.h"

#include "json/decimal_to_double.h"
#include "json/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/read_error.h"

namespace pellrun::json {

namespace {

// Bytes that a string copies without a second look: everything from 0x20 to
// 0x7F except the double quote and the backslash.
constexpr auto kPlainStringByte = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = true;
  t['"'] = false;
  t['\\'] = false;
  return t;
}();

inline bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

inline int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes the UTF-8 form of a scalar value (at most four bytes) at w.
char* put_utf8(std::uint32_t cp, char* w) noexcept {
  if (cp < 0x80) {
    *w++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *w++ = static_cast<char>(0xC0 | (cp >> 6));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *w++ = static_cast<char>(0xE0 | (cp >> 12));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *w++ = static_cast<char>(0xF0 | (cp >> 18));
    *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return w;
}

// Room kept ahead of the decoding cursor: one escape's output (at most four
// bytes) with margin.
constexpr std::size_t kDecodeSlack = 8;

// What each lead byte of a multi-byte sequence asks of what follows (need 0:
// the byte cannot lead one).
constexpr auto kUtf8Leads = [] {
  std::array<Utf8Lead, 256> t{};
  for (int b = 0x80; b < 0x100; ++b) utf8_lead(static_cast<unsigned char>(b), t[static_cast<std::size_t>(b)]);
  return t;
}();

// Advances p over complete, well-formed multi-byte sequences; stops at an
// ASCII byte, at the lead of a malformed or truncated sequence, or at end.
inline const char* scan_utf8(const char* p, const char* end) noexcept {
  while (p != end) {
    const auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) return p;
    const Utf8Lead& seq = kUtf8Leads[lead];
    if (seq.need == 0 || end - p <= seq.need) return p;
    const auto second = static_cast<unsigned char>(p[1]);
    if (second < seq.lo || second > seq.hi) return p;
    if (seq.need >= 2 && (static_cast<unsigned char>(p[2]) & 0xC0) != 0x80) return p;
    if (seq.need == 3 && (static_cast<unsigned char>(p[3]) & 0xC0) != 0x80) return p;
    p += seq.need + 1;
  }
  return p;
}

// Advances p over plain ASCII bytes inside a string (no quote, backslash or
// control byte).
inline const char* scan_plain(const char* p, const char* end) noexcept {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  while (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed compare: bytes 0x80..0xFF are negative, so one test catches
    // control bytes and the start of every non-ASCII sequence.
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                                     _mm_cmplt_epi8(x, space));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p != end && kPlainStringByte[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// Advances p over everything a string holds without a second look: plain
// ASCII and well-formed multi-byte sequences. Stops at a quote, a backslash,
// a control byte, a malformed sequence or the end.
inline const char* scan_string_run(const char* p, const char* end) noexcept {
  for (;;) {
    p = scan_plain(p, end);
    if (p == end || static_cast<unsigned char>(*p) < 0x80) return p;
    const char* after = scan_utf8(p, end);
    if (after == p) return p;
    p = after;
  }
}

// Whether a well-formed number literal lies above 1 in magnitude, judged by
// the decimal exponent of its first significant digit. Only asked about
// literals that a double cannot hold, so above 1 means above the range.
bool literal_overflows(const char* p, const char* end) {
  if (*p == '-') ++p;
  bool found = false;
  long long int_digits = 0;
  long long frac_zeros = 0;
  for (; p != end && is_digit(*p); ++p) {
    found = found || *p != '0';
    if (found) ++int_digits;
  }
  if (p != end && *p == '.') {
    for (++p; p != end && is_digit(*p); ++p) {
      if (found) continue;
      if (*p == '0') {
        ++frac_zeros;
      } else {
        found = true;
      }
    }
  }
  long long exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    for (; p != end; ++p) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (*p - '0');
    }
    if (negative) exponent = -exponent;
  }
  if (!found) return false;
  return (int_digits > 0 ? int_digits - 1 : -(frac_zeros + 1)) + exponent > 0;
}

// Digits a u64 always holds: 10^19 - 1 < 2^64 <= 10^20 - 1.
constexpr std::size_t kExactDigits = 19;
// Exponent digits are read into an int up to this value; a literal with a
// larger exponent is left to the general conversion (std::from_chars),
// which reads the whole literal again.
constexpr int kExponentCap = 100'000'000;

// The word-at-a-time digit reading below takes the first byte of a word as
// its lowest.
static_assert(std::endian::native == std::endian::little);

// Whether the eight bytes of v are all ASCII digits.
inline bool all_digits(std::uint64_t v) noexcept {
  return ((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ==
         0x3333333333333333ull;
}

// The value of eight ASCII digits, the first in the lowest byte.
inline std::uint32_t eight_digits_value(std::uint64_t v) noexcept {
  v -= 0x3030303030303030ull;
  v = v * 10 + (v >> 8);  // pairs of digits in every other byte
  v = (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  return static_cast<std::uint32_t>(v);
}

// Consumes a run of digits at p, adding them to `acc` modulo 2^64, eight at
// a time while whole words of digits remain.
inline const char* accumulate_digits(const char* p, const char* end, std::uint64_t& acc) noexcept {
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (!all_digits(word)) break;
    acc = acc * 100'000'000 + eight_digits_value(word);
    p += 8;
  }
  for (; p != end && is_digit(*p); ++p) acc = acc * 10 + static_cast<std::uint64_t>(*p - '0');
  return p;
}

// The integer of the digits [p, end) when it fits in a u64.
bool checked_u64(const char* p, const char* end, std::uint64_t& out) noexcept {
  std::uint64_t v = 0;
  for (; p != end; ++p) {
    const auto digit = static_cast<std::uint64_t>(*p - '0');
    if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    v = v * 10 + digit;
  }
  out = v;
  return true;
}

// The value of `length` digits at p (at most nineteen), eight at a time
// while eight remain.
std::uint64_t digits_value(const char* p, std::size_t length) noexcept {
  std::uint64_t v = 0;
  for (; length >= 8; length -= 8, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    v = v * 100'000'000 + eight_digits_value(word);
  }
  for (; length > 0; --length, ++p) v = v * 10 + static_cast<std::uint64_t>(*p - '0');
  return v;
}

// The magnitude of the digits [p, end), at least one and at most
// WideMagnitude::kDigits of them: groups of nineteen (the first one
// shorter), each multiplied in.
WideMagnitude magnitude_of(const char* p, const char* end) noexcept {
  constexpr std::uint64_t kGroupScale = 10'000'000'000'000'000'000ull;  // 10^19
  using u128 = unsigned __int128;
  const auto n = static_cast<std::size_t>(end - p);
  const std::size_t first = n - kExactDigits * ((n - 1) / kExactDigits);
  const std::uint64_t g0 = digits_value(p, first);
  p += first;
  if (p == end) return WideMagnitude{{g0, 0, 0}};
  const u128 two = static_cast<u128>(g0) * kGroupScale + digits_value(p, kExactDigits);  // below 10^38
  p += kExactDigits;
  if (p == end) return WideMagnitude{{static_cast<std::uint64_t>(two), static_cast<std::uint64_t>(two >> 64), 0}};
  const u128 low = static_cast<u128>(static_cast<std::uint64_t>(two)) * kGroupScale + digits_value(p, kExactDigits);
  const u128 high = static_cast<u128>(static_cast<std::uint64_t>(two >> 64)) * kGroupScale + (low >> 64);
  return WideMagnitude{
      {static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(high), static_cast<std::uint64_t>(high >> 64)}};
}

// The double nearest to a magnitude of at least 2^63 (ties to the even
// significand): its 64 highest bits, with whether any bit below them is set,
// rounded to 53.
double nearest_double(const WideMagnitude& m) noexcept {
  const int top = m.words[2] != 0 ? 2 : 1;
  const int bits = 64 * top + std::bit_width(m.words[top]);  // 64 to 190
  const int shift = bits - 64;
  const int word = shift / 64;
  const int bit = shift % 64;
  std::uint64_t high = m.words[word] >> bit;
  if (bit != 0) high |= m.words[word + 1] << (64 - bit);
  bool sticky = bit != 0 && (m.words[word] << (64 - bit)) != 0;
  for (int i = 0; i < word; ++i) sticky = sticky || m.words[i] != 0;
  constexpr int kDropped = 64 - 53;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << (kDropped - 1);
  std::uint64_t significand = high >> kDropped;
  const std::uint64_t rest = high & ((std::uint64_t{1} << kDropped) - 1);
  if (rest > kHalf || (rest == kHalf && (sticky || (significand & 1) != 0))) ++significand;
  // The value is significand * 2^(shift + kDropped), the significand below
  // 2^53 or (rounded up) exactly 2^53: laid out as a double directly.
  constexpr int kBias = 1023;
  constexpr int kStoredBits = 52;
  auto exponent = static_cast<std::uint64_t>(kBias + kStoredBits + shift + kDropped);
  if (significand >> (kStoredBits + 1) != 0) {
    significand >>= 1;
    ++exponent;
  }
  return std::bit_cast<double>((exponent << kStoredBits) | (significand & ((std::uint64_t{1} << kStoredBits) - 1)));
}

// Largest significand and power of ten that doubles hold exactly.
constexpr std::uint64_t kMaxExactSignificand = std::uint64_t{1} << 53;
constexpr int kMaxExactPower = 22;
constexpr double kExactPowers[kMaxExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether w * 10^power, a fraction (power < 0) of at most 19 significant
// digits, is a double's value: w / 10^-power is a binary fraction only when
// 5^-power divides w (5^28 is past 64 bits), and a double's when what is left
// is below 2^53 once its factors of two are out.
bool double_holds_fraction(std::uint64_t w, long long power) noexcept {
  if (w == 0 || power >= 0 || power < -27) return false;
  std::uint64_t five = 1;
  for (long long k = power; k < 0; ++k) five *= 5;
  if (w % five != 0) return false;
  const std::uint64_t rest = w / five;
  return (rest >> std::countr_zero(rest)) < (std::uint64_t{1} << 53);
}

// Keeps the literal significand * 10^power that a double does not hold.
void keep_decimal(NumberToken& out, std::uint64_t significand, long long power) noexcept {
  out.kept = NumberToken::Kept::Decimal;
  out.significand = significand;
  out.power = power;
}

constexpr std::string_view kControlInString = "control character (\\u0000-\\u001F) found while parsing a string";

}  // namespace

Value NumberToken::to_value() const noexcept {
  switch (type) {
    case Type::U64: return Value(u);
    case Type::I64: return Value(i);
    case Type::F64: return Value(d);
  }
  return Value();
}

// ---- errors ----

bool TextReader::fail_at(const char* at, std::string text) {
  if (failed_) return false;
  if (at > end_) at = end_;
  std::size_t line = 1;
  const char* line_start = begin_;
  for (const char* q = begin_; q < at;) {
    const void* nl = std::memchr(q, '\n', static_cast<std::size_t>(at - q));
    if (nl == nullptr) break;
    ++line;
    q = static_cast<const char*>(nl) + 1;
    line_start = q;
  }
  error_ = ParseError{std::move(text), line, static_cast<std::size_t>(at - line_start)};
  failed_ = true;
  return false;
}

bool TextReader::fail_here(std::string text) { return fail_at(p_, std::move(text)); }

bool TextReader::fail_at_next(std::string text) { return fail_at(p_ + (p_ < end_ ? 1 : 0), std::move(text)); }

bool TextReader::fail_invalid_type(std::string_view expected) {
  if (failed_) return false;
  switch (peek()) {
    case -1: return fail_at_next("EOF while parsing a value");
    case 'n':
      ++p_;
      if (!parse_literal("ull")) return false;
      return fail_here(invalid_type_text("null", expected));
    case 't':
      ++p_;
      if (!parse_literal("rue")) return false;
      return fail_here(invalid_type_text(describe_bool(true), expected));
    case 'f':
      ++p_;
      if (!parse_literal("alse")) return false;
      return fail_here(invalid_type_text(describe_bool(false), expected));
    case '"': {
      std::string_view s;
      if (!parse_string_view(s)) return false;
      return fail_here(invalid_type_text(describe_string(s), expected));
    }
    case '[': return fail_here(invalid_type_text("sequence", expected));
    case '{': return fail_here(invalid_type_text("map", expected));
    default: break;
  }
  if (*p_ == '-' || is_digit(*p_)) {
    NumberToken n;
    if (!parse_number(n)) return false;
    std::string d = n.type == NumberToken::Type::U64   ? describe_u64(n.u)
                    : n.type == NumberToken::Type::I64 ? describe_i64(n.i)
                                                       : describe_f64(n.d);
    return fail_here(invalid_type_text(d, expected));
  }
  return fail_at_next("expected value");
}

// ---- tokens ----

bool TextReader::parse_literal(std::string_view rest) {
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

bool TextReader::consume_null() {
  if (peek() != 'n') return false;
  ++p_;
  return parse_literal("ull");
}

bool TextReader::parse_number(NumberToken& out) {
  const char* start = p_;
  out.kept = NumberToken::Kept::None;
  const bool negative = *p_ == '-';
  if (negative) ++p_;
  if (p_ == end_) return fail_here("EOF while parsing a value");
  // All digits of the integer and fraction parts, accumulated modulo 2^64:
  // exact while there are at most 19 of them after leading zeros.
  std::uint64_t significand = 0;
  const char* int_start = p_;
  if (*p_ == '0') {
    ++p_;
    if (p_ != end_ && is_digit(*p_)) return fail_at_next("invalid number");
  } else if (*p_ >= '1' && *p_ <= '9') {
    p_ = accumulate_digits(p_, end_, significand);
  } else {
    ++p_;
    return fail_here("invalid number");
  }
  const auto int_digits = static_cast<std::size_t>(p_ - int_start);
  const char* frac_start = p_;
  std::size_t frac_digits = 0;
  bool is_float = false;
  if (p_ != end_ && *p_ == '.') {
    ++p_;
    if (p_ == end_) return fail_at_next("EOF while parsing a value");
    if (!is_digit(*p_)) return fail_at_next("invalid number");
    frac_start = p_;
    p_ = accumulate_digits(p_, end_, significand);
    frac_digits = static_cast<std::size_t>(p_ - frac_start);
    is_float = true;
  }
  int exponent = 0;
  bool exponent_capped = false;
  if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    bool negative_exponent = false;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-')) negative_exponent = *p_++ == '-';
    if (p_ == end_) return fail_at_next("EOF while parsing a value");
    if (!is_digit(*p_)) return fail_at_next("invalid number");
    int written = 0;
    for (; p_ != end_ && is_digit(*p_); ++p_) {
      if (written < kExponentCap) {
        written = written * 10 + (*p_ - '0');
      } else {
        exponent_capped = true;
      }
    }
    exponent = negative_exponent ? -written : written;
    is_float = true;
  }
  if (!is_float) {
    std::uint64_t magnitude = significand;
    bool fits = int_digits <= kExactDigits;
    if (int_digits == kExactDigits + 1) fits = checked_u64(int_start, p_, magnitude);
    if (fits) {
      if (!negative) {
        out.type = NumberToken::Type::U64;
        out.u = magnitude;
        return true;
      }
      constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
      if (magnitude != 0 && magnitude <= kMinMagnitude) {
        out.type = NumberToken::Type::I64;
        out.i = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                           : -static_cast<std::int64_t>(magnitude);
        return true;
      }
    }
    // -0 and integers outside both ranges are doubles; the integers keep
    // their literal.
    if (fits && magnitude == 0) {
      out.type = NumberToken::Type::F64;
      out.d = -0.0;
      return true;
    }
    out.kept = NumberToken::Kept::Text;
    if (int_digits <= WideMagnitude::kDigits) {
      // Read exactly, the double rounded from the magnitude.
      out.kept = NumberToken::Kept::Magnitude;
      out.magnitude = magnitude_of(int_start, p_);
      out.type = NumberToken::Type::F64;
      const double d = nearest_double(out.magnitude);
      out.d = negative ? -d : d;
      return true;
    }
  }
  out.type = NumberToken::Type::F64;
  // Digits that count: leading zeros (a "0" integer part and the zeros that
  // open the fraction) add nothing to the significand.
  std::size_t significant = int_digits + frac_digits;
  if (significant > kExactDigits && *int_start == '0') {
    significant = frac_digits;
    for (const char* q = frac_start; q != p_ && *q == '0'; ++q) --significant;
  }
  const long long power = static_cast<long long>(exponent) - static_cast<long long>(frac_digits);
  if (!exponent_capped && significant <= kExactDigits && significand <= kMaxExactSignificand &&
      power >= -kMaxExactPower && power <= kMaxExactPower) {
    // Both the significand and the power of ten are exact doubles, so one
    // correctly rounded multiplication or division gives the nearest double,
    // and the remainder of that operation, exact in a fused multiply-add,
    // tells whether the double is the literal's value. One of 2^53 or more
    // keeps its literal all the same: such a double is the rounding of its
    // neighbours too, and without it a reader could not tell which was
    // written.
    const double w = static_cast<double>(significand);
    const double d = power < 0 ? w / kExactPowers[-power] : w * kExactPowers[power];
    const double rest = power < 0 ? std::fma(d, kExactPowers[-power], -w) : std::fma(w, kExactPowers[power], -d);
    if (keep_decimals_ && (rest != 0 || d >= 0x1p53)) keep_decimal(out, significand, power);
    out.d = negative ? -d : d;
    return true;
  }
  if (!exponent_capped && significant <= kExactDigits) {
    // An exact significand of up to 19 digits: converted without reading
    // the digits again.
    const double d = decimal_to_double(significand, power);
    if (std::isinf(d)) return fail_here("number out of range");
    out.d = negative ? -d : d;
    if (keep_decimals_ && significand != 0 && !(d < 0x1p53 && double_holds_fraction(significand, power))) {
      keep_decimal(out, significand, power);
    }
    return true;
  }
  // Its literal is kept as written, held or not.
  if (!is_float || keep_decimals_) out.kept = NumberToken::Kept::Text;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
  // This standard library has no floating-point from_chars (fuzzing builds).
  out.d = std::strtod(std::string(start, p_).c_str(), nullptr);
  if (!std::isfinite(out.d)) return fail_here("number out of range");
#else
  const auto r = std::from_chars(start, p_, out.d);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large for a double is refused; too small rounds to zero.
    if (literal_overflows(start, p_)) return fail_here("number out of range");
    out.d = negative ? -0.0 : 0.0;
  } else if (r.ec != std::errc() || !std::isfinite(out.d)) {
    return fail_here("number out of range");
  }
#endif
  return true;
}

// A multi-byte UTF-8 sequence starting at p_: checked and skipped. Overlong
// forms, surrogates and code points above U+10FFFF are refused at the first
// byte that breaks the sequence.
bool TextReader::skip_utf8_sequence() {
  const auto lead = static_cast<unsigned char>(*p_);
  Utf8Lead seq;
  if (!utf8_lead(lead, seq)) return fail_at_next("invalid unicode code point");
  const int need = seq.need;
  const unsigned char lo = seq.lo, hi = seq.hi;
  for (int k = 1; k <= need; ++k) {
    if (p_ + k >= end_) {
      p_ = end_;
      return fail_here("EOF while parsing a string");
    }
    const auto b = static_cast<unsigned char>(p_[k]);
    if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
      p_ += k;
      return fail_at_next("invalid unicode code point");
    }
  }
  p_ += need + 1;
  return true;
}

int TextReader::scan_string_body() {
  for (;;) {
    p_ = scan_string_run(p_, end_);
    if (p_ == end_) {
      fail_here("EOF while parsing a string");
      return -1;
    }
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      ++p_;
      return 1;
    }
    if (c < 0x80) return 0;  // a backslash or a control byte
    // A malformed or truncated sequence: reported with its position.
    if (!skip_utf8_sequence()) return -1;
  }
}

bool TextReader::parse_string_view(std::string_view& out) {
  ++p_;  // opening quote
  const char* start = p_;
  const int r = scan_string_body();
  if (r < 0) return false;
  if (r > 0) {
    out = std::string_view(start, static_cast<std::size_t>(p_ - 1 - start));
    return true;
  }
  return decode_string(start, out);
}

bool TextReader::parse_string(std::string& out) {
  ++p_;  // opening quote
  const char* start = p_;
  const int r = scan_string_body();
  if (r < 0) return false;
  if (r > 0) {
    out.assign(start, static_cast<std::size_t>(p_ - 1 - start));
    return true;
  }
  std::string_view decoded;
  if (!decode_string(start, decoded)) return false;
  out.assign(decoded.data(), decoded.size());
  return true;
}

// [start, p_) is plain and p_ stands at the first escape or control byte.
// The text is decoded into scratch space, whose size only grows (so it is
// zero-filled once, not per string); `out` views the decoded text.
bool TextReader::decode_string(const char* start, std::string_view& out) {
  const auto prefix = static_cast<std::size_t>(p_ - start);
  if (scratch_.size() < prefix + kDecodeSlack) scratch_.resize(std::max(2 * scratch_.size(), prefix + kDecodeSlack));
  char* w = scratch_.data();
  std::memcpy(w, start, prefix);
  w += prefix;
  char* limit = scratch_.data() + scratch_.size();
  // Room for n more bytes and one escape's output.
  auto room = [&](std::size_t n) {
    if (static_cast<std::size_t>(limit - w) >= n + kDecodeSlack) return;
    const auto used = static_cast<std::size_t>(w - scratch_.data());
    scratch_.resize(std::max(2 * scratch_.size(), used + n + kDecodeSlack));
    w = scratch_.data() + used;
    limit = scratch_.data() + scratch_.size();
  };
  auto read_hex4 = [this](std::uint32_t& v) {
    v = 0;
    for (int k = 0; k < 4; ++k) {
      if (p_ == end_) return fail_here("EOF while parsing a string");
      const int h = hex_value(*p_);
      ++p_;
      if (h < 0) return fail_here("unexpected end of hex escape");
      v = v * 16 + static_cast<std::uint32_t>(h);
    }
    return true;
  };
  for (;;) {
    const char* run = p_;
    p_ = scan_string_run(p_, end_);
    const auto n = static_cast<std::size_t>(p_ - run);
    room(n);
    std::memcpy(w, run, n);
    w += n;
    if (p_ == end_) return fail_here("EOF while parsing a string");
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      ++p_;
      out = std::string_view(scratch_.data(), static_cast<std::size_t>(w - scratch_.data()));
      return true;
    }
    if (c >= 0x80) {
      // The run stops only at a malformed sequence, which this reports;
      // a sequence it accepts is copied all the same.
      const char* sequence = p_;
      if (!skip_utf8_sequence()) return false;
      room(static_cast<std::size_t>(p_ - sequence));
      std::memcpy(w, sequence, static_cast<std::size_t>(p_ - sequence));
      w += p_ - sequence;
      continue;
    }
    if (c < 0x20) {
      ++p_;
      return fail_here(std::string(kControlInString));
    }
    // A backslash.
    ++p_;
    if (p_ == end_) return fail_here("EOF while parsing a string");
    const char e = *p_++;
    switch (e) {
      case '"': *w++ = '"'; break;
      case '\\': *w++ = '\\'; break;
      case '/': *w++ = '/'; break;
      case 'b': *w++ = '\b'; break;
      case 'f': *w++ = '\f'; break;
      case 'n': *w++ = '\n'; break;
      case 'r': *w++ = '\r'; break;
      case 't': *w++ = '\t'; break;
      case 'u': {
        std::uint32_t cp;
        if (!read_hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return fail_here("invalid unicode code point");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (p_ == end_) return fail_here("EOF while parsing a string");
          if (*p_ != '\\') {
            ++p_;
            return fail_here("lone leading surrogate in hex escape");
          }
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
          if (!read_hex4(low)) return false;
          if (low < 0xDC00 || low > 0xDFFF) return fail_here("lone leading surrogate in hex escape");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        w = put_utf8(cp, w);
        break;
      }
      default: return fail_here("invalid escape");
    }
  }
}

// ---- whitespace ----

void TextReader::skip_whitespace() noexcept {
#if defined(__SSE2__)
  // Indentation comes in runs: test sixteen bytes at a time.
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i tab = _mm_set1_epi8('\t');
  while (end_ - p_ >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p_));
    const __m128i ws = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, space), _mm_cmpeq_epi8(x, newline)),
                                    _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, tab)));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(ws)) & 0xFFFFu;
    if (other != 0) {
      p_ += __builtin_ctz(other);
      return;
    }
    p_ += 16;
  }
#endif
  while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

// ---- containers ----

bool TextReader::enter_container() {
  if (depth_ >= kMaxNestingDepth) return fail_at_next("recursion limit exceeded");
  ++depth_;
  ++p_;
  return true;
}

bool TextReader::begin_array() { return enter_container(); }
bool TextReader::begin_object() { return enter_container(); }

void TextReader::close() noexcept {
  ++p_;
  --depth_;
}

int TextReader::next_in_container(char close, const char* eof_text, const char* separator_text, bool& first) {
  int c = peek();
  if (c == close) return 0;
  const char* failure = nullptr;
  if (c == -1) {
    failure = eof_text;
  } else if (!first) {
    if (c != ',') {
      failure = separator_text;
    } else {
      ++p_;
      c = peek();
      if (c == close) failure = "trailing comma";
      if (c == -1) failure = "EOF while parsing a value";
    }
  }
  if (failure != nullptr) {
    fail_at_next(failure);
    return -1;
  }
  first = false;
  return 1;
}

int TextReader::next_element(bool& first) {
  return next_in_container(']', "EOF while parsing a list", "expected `,` or `]`", first);
}

int TextReader::next_key(bool& first, std::string_view& key) {
  const int r = next_in_container('}', "EOF while parsing an object", "expected `,` or `}`", first);
  if (r != 1) return r;
  const int c = peek();
  if (c != '"') {
    fail_at_next("key must be a string");
    return -1;
  }
  return parse_string_view(key) ? 1 : -1;
}

bool TextReader::read_colon() {
  const int c = peek();
  if (c == ':') {
    ++p_;
    return true;
  }
  if (c == -1) return fail_at_next("EOF while parsing an object");
  return fail_at_next("expected `:`");
}

bool TextReader::end_fixed_array() {
  const int c = peek();
  if (c == ']') {
    close();
    return true;
  }
  if (c == -1) return fail_at_next("EOF while parsing a list");
  if (c == ',') {
    ++p_;
    if (peek() == ']') return fail_at_next("trailing comma");
  }
  return fail_at_next("trailing characters");
}

bool TextReader::finish() {
  if (failed_) return false;
  if (peek() != -1) return fail_at_next("trailing characters");
  return true;
}

// ---- values ----

bool TextReader::read_value(Value& out) {
  if (failed_) return false;
  if (!out.is_null()) out = Value();
  return parse_value(out);
}

// `out` is null on entry (a fresh element, member or result), so building in
// place releases nothing.
bool TextReader::parse_value(Value& out) {
  const int c = peek();
  if (c == '[') return parse_array(out);
  if (c == '{') return parse_object(out);
  return parse_scalar(c, out);
}

bool TextReader::parse_array(Value& out) {
  if (!enter_container()) return false;
  const std::size_t mark = elements_.size();
  bool first = true;
  for (;;) {
    const int r = next_element(first);
    if (r < 0) return false;
    if (r == 0) break;
    const int c = static_cast<unsigned char>(*p_);  // next_element stopped at the value
    if (c == '[' || c == '{') {
      // Parsed aside: the nested container's own elements grow the stack.
      Value nested;
      if (!parse_value(nested)) return false;
      elements_.push_back(std::move(nested));
    } else {
      elements_.emplace_back();
      if (!parse_scalar(c, elements_.back())) return false;
    }
  }
  close();
  const auto from = elements_.begin() + static_cast<std::ptrdiff_t>(mark);
  out.v_.emplace<Array>(std::make_move_iterator(from), std::make_move_iterator(elements_.end()));
  elements_.erase(from, elements_.end());
  return true;
}

bool TextReader::parse_object(Value& out) {
  if (!enter_container()) return false;
  const std::size_t mark = members_.size();
  bool first = true;
  std::string_view key;
  for (;;) {
    const int r = next_key(first, key);
    if (r < 0) return false;
    if (r == 0) break;
    if (!read_colon()) return false;
    const int c = peek();
    // The member is made in place, its key copied before its value is read:
    // the key may lie in scratch space that the value's strings reuse.
    members_.emplace_back();
    members_.back().key.assign(key.data(), key.size());
    if (c == '[' || c == '{') {
      // Parsed aside: the nested container's own members grow the stack.
      const std::size_t slot = members_.size() - 1;
      Value nested;
      if (!parse_value(nested)) return false;
      members_[slot].value = std::move(nested);
    } else if (!parse_scalar(c, members_.back().value)) {
      return false;
    }
  }
  close();
  const auto from = members_.begin() + static_cast<std::ptrdiff_t>(mark);
  std::vector<Member> members(std::make_move_iterator(from), std::make_move_iterator(members_.end()));
  members_.erase(from, members_.end());
  out.v_.emplace<Object>(Object::from_members(std::move(members)));
  return true;
}

bool TextReader::parse_scalar(int c, Value& out) {
  switch (c) {
    case -1: return fail_at_next("EOF while parsing a value");
    case '"': {
      ++p_;  // opening quote
      const char* start = p_;
      const int r = scan_string_body();
      if (r < 0) return false;
      if (r > 0) {
        out.v_.emplace<std::string>(start, static_cast<std::size_t>(p_ - 1 - start));
        return true;
      }
      std::string_view decoded;
      if (!decode_string(start, decoded)) return false;
      out.v_.emplace<std::string>(decoded);
      return true;
    }
    case 't':
      ++p_;
      if (!parse_literal("rue")) return false;
      out.v_.emplace<bool>(true);
      return true;
    case 'f':
      ++p_;
      if (!parse_literal("alse")) return false;
      out.v_.emplace<bool>(false);
      return true;
    case 'n':
      ++p_;
      if (!parse_literal("ull")) return false;
      out.v_.emplace<std::monostate>();
      return true;
    default: break;
  }
  if (c == '-' || is_digit(static_cast<char>(c))) {
    const char* start = p_;
    NumberToken n;
    if (!parse_number(n)) return false;
    switch (n.type) {
      case NumberToken::Type::U64: out.v_.emplace<std::uint64_t>(n.u); break;
      case NumberToken::Type::I64: out.v_.emplace<std::int64_t>(n.i); break;
      case NumberToken::Type::F64:
        // A text written with its list has the literals the list gives
        // back and no other: a double written where none stood was made
        // without one, and its text is no literal of its own.
        if (restoring_) {
          if (!restore_literal_double(start, out)) out.v_.emplace<double>(n.d);
          break;
        }
        switch (n.kept) {
          case NumberToken::Kept::None: out.v_.emplace<double>(n.d); break;
          case NumberToken::Kept::Magnitude: out.v_.emplace<LiteralDouble>(LiteralStore::make(n.d, n.magnitude)); break;
          case NumberToken::Kept::Decimal:
            out.v_.emplace<LiteralDouble>(LiteralStore::make_decimal(n.d, n.significand, n.power));
            break;
          case NumberToken::Kept::Text:
            out.v_.emplace<LiteralDouble>(
                literals_.make(n.d, std::string_view(start, static_cast<std::size_t>(p_ - start))));
            break;
        }
        break;
    }
    return true;
  }
  return fail_at_next("expected value");
}

bool TextReader::restore_literal_double(const char* start, Value& out) {
  const auto offset = static_cast<std::size_t>(start - begin_);
  while (!literal_doubles_.empty() && literal_doubles_.front().offset < offset) literal_doubles_ = literal_doubles_.subspan(1);
  if (literal_doubles_.empty() || literal_doubles_.front().offset != offset) return false;
  out.v_.emplace<LiteralDouble>(literal_doubles_.front().number);
  literal_doubles_ = literal_doubles_.subspan(1);
  return true;
}

bool TextReader::skip_value() {
  if (failed_) return false;
  // One byte per open container: '[' or '{'. The walk never recurses.
  std::string open;
  std::string_view key;
  auto next_in = [&](bool& first) -> int {
    if (open.back() == '[') return next_element(first);
    const int r = next_key(first, key);
    if (r == 1 && !read_colon()) return -1;
    return r;
  };
  for (;;) {
    const int c = peek();
    bool value_done = true;
    if (c == '[' || c == '{') {
      ++p_;
      open.push_back(static_cast<char>(c));
      bool first = true;
      const int r = next_in(first);
      if (r < 0) return false;
      if (r == 1) {
        value_done = false;
      } else {
        ++p_;
        open.pop_back();
      }
    } else if (c == '"') {
      std::string_view s;
      if (!parse_string_view(s)) return false;
    } else {
      Value scalar;  // literals and numbers only: never a container here
      if (!parse_value(scalar)) return false;
    }
    if (!value_done) continue;
    for (;;) {
      if (open.empty()) return true;
      bool first = false;
      const int r = next_in(first);
      if (r < 0) return false;
      if (r == 1) break;
      ++p_;
      open.pop_back();
    }
  }
}

bool TextReader::read_string(std::string& out, std::string_view expected) {
  if (failed_) return false;
  if (peek() != '"') return fail_invalid_type(expected);
  return parse_string(out);
}

bool TextReader::read_bool(bool& out, std::string_view expected) {
  if (failed_) return false;
  const int c = peek();
  if (c == 't') {
    ++p_;
    out = true;
    return parse_literal("rue");
  }
  if (c == 'f') {
    ++p_;
    out = false;
    return parse_literal("alse");
  }
  return fail_invalid_type(expected);
}

bool TextReader::read_number(NumberToken& out, std::string_view expected) {
  if (failed_) return false;
  const int c = peek();
  if (c == '-' || (c >= '0' && c <= '9')) return parse_number(out);
  return fail_invalid_type(expected);
}

}  // namespace pellrun::json
