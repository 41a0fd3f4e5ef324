#include "json/number_text.h"

#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fmt/format.h>

namespace pellrun::json {

namespace {

// "00" to "99".
constexpr auto kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// Powers of ten that fit in 64 bits, for counting digits.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> t{};
  std::uint64_t p = 1;
  for (std::size_t i = 0; i < t.size(); ++i, p *= 10) t[i] = p;
  return t;
}();

// Decimal digits of v (1 for 0).
[[gnu::always_inline]] inline int digit_count(std::uint64_t v) noexcept {
  v |= 1;  // 0 has one digit; setting the low bit never crosses a power of ten
  // bit_width * log10(2), from below; one comparison corrects it.
  const int guess = ((64 - __builtin_clzll(v)) * 1233) >> 12;
  return guess + (v >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

#if defined(__SSE2__)
// The eight digits of v < 10^8, leading zeros kept, as values 0..9 in the
// eight 16-bit lanes, the most significant first.
[[gnu::always_inline]] inline __m128i digit_lanes(std::uint32_t v) noexcept {
  const std::uint32_t hi = v / 10000;
  const std::uint32_t lo = v % 10000;
  // Each half x < 10^4 in four 16-bit lanes (times 4, so that the first
  // multiplication keeps the bits it needs): multiplying by 2^23/1000,
  // 2^19/100, 2^17/10 and 2^15 (rounded up) and shifting by 9, 5, 3 and 1
  // gives x/1000, x/100, x/10 and x in the lanes; subtracting ten times the
  // lane before leaves one digit per lane. Exact for every x < 10^4.
  const __m128i x = _mm_set_epi64x(static_cast<long long>((std::uint64_t{lo} * 4) * 0x0001000100010001ull),
                                   static_cast<long long>((std::uint64_t{hi} * 4) * 0x0001000100010001ull));
  const __m128i divide = _mm_set_epi16(-32768, 13108, 5243, 8389, -32768, 13108, 5243, 8389);
  const __m128i shift = _mm_set_epi16(-32768, 8192, 2048, 128, -32768, 8192, 2048, 128);
  const __m128i quotients = _mm_mulhi_epu16(_mm_mulhi_epu16(x, divide), shift);
  const __m128i tens = _mm_slli_epi64(_mm_mullo_epi16(quotients, _mm_set1_epi16(10)), 16);
  return _mm_sub_epi16(quotients, tens);
}

// The sixteen digits of v < 10^16 as characters, leading zeros kept, the
// most significant in the lowest byte. Stored straight from the register:
// digits laid out in a scratch field and read back at an odd offset would
// stall on the store they come from.
[[gnu::always_inline]] inline __m128i sixteen_digits(std::uint64_t v) noexcept {
  constexpr std::uint64_t kChunk = 100'000'000;
  const __m128i high = digit_lanes(static_cast<std::uint32_t>(v / kChunk));
  const __m128i low = digit_lanes(static_cast<std::uint32_t>(v % kChunk));
  return _mm_add_epi8(_mm_packus_epi16(high, low), _mm_set1_epi8('0'));
}

[[gnu::always_inline]] inline void store16(char* p, __m128i x) noexcept {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}
#else
// Eight digits of v < 10^8, leading zeros kept.
[[gnu::always_inline]] inline void put_eight_digits(char* out, std::uint32_t v) noexcept {
  const std::uint32_t hi = v / 10000;
  const std::uint32_t lo = v % 10000;
  std::memcpy(out, &kDigitPairs[2 * (hi / 100)], 2);
  std::memcpy(out + 2, &kDigitPairs[2 * (hi % 100)], 2);
  std::memcpy(out + 4, &kDigitPairs[2 * (lo / 100)], 2);
  std::memcpy(out + 6, &kDigitPairs[2 * (lo % 100)], 2);
}

// The digits of v end at field + kDigitField; returns their count. The field
// is followed by kDigitField readable bytes, so the digits can be moved by
// fixed-size copies that read past them.
constexpr int kDigitField = 24;
[[gnu::always_inline]] inline int put_digits(char (&field)[2 * kDigitField], std::uint64_t v) noexcept {
  // Eight digits at a time from the right: independent chunks instead of
  // one long chain of divisions.
  constexpr std::uint64_t kChunk = 100'000'000;
  put_eight_digits(field + 16, static_cast<std::uint32_t>(v % kChunk));
  if (v >= kChunk) {
    put_eight_digits(field + 8, static_cast<std::uint32_t>((v / kChunk) % kChunk));
    if (v >= kChunk * kChunk) put_eight_digits(field, static_cast<std::uint32_t>(v / (kChunk * kChunk)));
  }
  return digit_count(v);
}
#endif

// "e", the sign of a negative exponent and its one to three digits.
[[gnu::always_inline]] inline char* put_exponent(char* p, int e) noexcept {
  *p++ = 'e';
  int magnitude = e;
  if (e < 0) {
    *p++ = '-';
    magnitude = -e;
  }
  if (magnitude >= 100) {
    *p++ = static_cast<char>('0' + magnitude / 100);
    std::memcpy(p, &kDigitPairs[2 * (magnitude % 100)], 2);
    return p + 2;
  }
  if (magnitude >= 10) {
    std::memcpy(p, &kDigitPairs[2 * magnitude], 2);
    return p + 2;
  }
  *p = static_cast<char>('0' + magnitude);
  return p + 1;
}

#if defined(__SSE2__)
// The layout of a double's n digits (significand, no trailing zeros), the
// value being d1.d2...dn * 10^e; the sign is written. The significand is
// scaled to exactly seventeen digits, so the digits come out left-aligned
// with zeros after them, and every part is stored straight from registers.
// Stores may reach 18 bytes past the text's start; the cursor only advances
// over the bytes that count.
[[gnu::always_inline]] inline char* lay_out_double(char* p, std::uint64_t significand, int n, int e) noexcept {
  constexpr std::size_t kDigits = 17;  // every shortest significand has at most 17
  constexpr std::size_t kShort = 8;  // few digits (0.5, 12.25): one conversion of eight
  char first;
  __m128i rest;  // d2..d17 as characters, zeros past dn (the last byte is not a digit for n <= 8)
  if (n <= static_cast<int>(kShort)) {
    const auto aligned = static_cast<std::uint32_t>(significand * kPowersOfTen[kShort - static_cast<std::size_t>(n)]);
    const __m128i lanes = digit_lanes(aligned);
    const __m128i all = _mm_add_epi8(_mm_packus_epi16(lanes, _mm_setzero_si128()), _mm_set1_epi8('0'));
    first = static_cast<char>('0' + aligned / kPowersOfTen[kShort - 1]);
    rest = _mm_srli_si128(all, 1);
  } else {
    const std::uint64_t aligned = significand * kPowersOfTen[kDigits - static_cast<std::size_t>(n)];
    first = static_cast<char>('0' + aligned / kPowersOfTen[kDigits - 1]);
    rest = sixteen_digits(aligned % kPowersOfTen[kDigits - 1]);
  }
  if (e >= -5 && e <= 15) {
    if (e >= n - 1) {  // a whole number: e + 1 <= 16 digits, the zeros after dn included, ".0"
      p[0] = first;
      store16(p + 1, rest);
      p += e + 1;
      std::memcpy(p, ".0", 2);
      return p + 2;
    }
    if (e >= 0) {  // a point after the first e + 1 digits (e + 1 < n)
      // The digits after the point land one byte further on; the second
      // store lays the bytes before the point, the point, and the first 15 - e
      // digits after it out of one register.
      p[0] = first;
      store16(p + 2, rest);
      const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
      const __m128i point_at = _mm_set1_epi8(static_cast<char>(e));
      const __m128i before = _mm_cmplt_epi8(index, point_at);
      const __m128i at = _mm_cmpeq_epi8(index, point_at);
      const __m128i after = _mm_andnot_si128(_mm_or_si128(before, at), _mm_slli_si128(rest, 1));
      const __m128i joined = _mm_or_si128(_mm_or_si128(_mm_and_si128(before, rest), after),
                                          _mm_and_si128(at, _mm_set1_epi8('.')));
      store16(p + 1, joined);
      return p + n + 1;
    }
    std::memcpy(p, "0.000000", 8);  // "0.", then -e - 1 zeros
    p += 1 - e;
    p[0] = first;
    store16(p + 1, rest);
    return p + n;
  }
  p[0] = first;
  p[1] = '.';
  store16(p + 2, rest);
  p += n > 1 ? n + 1 : 1;
  return put_exponent(p, e);
}
#else
// The same layout from digits laid out in a field and moved by fixed-size
// copies (which may carry bytes past the digits).
inline char* lay_out_double(char* p, std::uint64_t significand, int n, int e) noexcept {
  char field[2 * kDigitField];
  put_digits(field, significand);
  const char* digits = field + kDigitField - n;
  if (e >= -5 && e <= 15) {
    if (e >= n - 1) {  // n <= 16: the digits, e - n + 1 zeros, ".0"
      std::memcpy(p, digits, 16);
      p += n;
      std::memset(p, '0', 16);
      p += e - n + 1;
      std::memcpy(p, ".0", 2);
      return p + 2;
    }
    if (e >= 0) {  // a point after the first e + 1 digits
      std::memcpy(p, digits, 16);
      p += e + 1;
      *p++ = '.';
      std::memcpy(p, digits + e + 1, 16);
      return p + (n - e - 1);
    }
    std::memcpy(p, "0.000000", 8);  // "0.", then -e - 1 zeros
    p += 1 - e;
    std::memcpy(p, digits, 24);
    return p + n;
  }
  p[0] = digits[0];
  p[1] = '.';
  std::memcpy(p + 2, digits + 1, 16);
  p += n > 1 ? n + 1 : 1;
  return put_exponent(p, e);
}
#endif

}  // namespace

// An unsigned integer's digits at p (kNumberTextRoom bytes of room).
char* put_u64_text(char* p, std::uint64_t v) {
#if defined(__SSE2__)
  constexpr std::size_t kSixteen = 16;
  const int n = digit_count(v);
  if (n <= static_cast<int>(kSixteen)) {
    // Scaled to sixteen digits, the digits come out left-aligned.
    store16(p, sixteen_digits(v * kPowersOfTen[kSixteen - static_cast<std::size_t>(n)]));
    return p + n;
  }
  // 17 to 20 digits: the leading one to four (below 1845), then sixteen.
  const auto top = static_cast<std::uint32_t>(v / kPowersOfTen[kSixteen]);
  const int top_digits = n - static_cast<int>(kSixteen);
  std::uint32_t four;  // top's four digits, leading zeros kept, first in the lowest byte
  std::memcpy(&four, &kDigitPairs[2 * (top / 100)], 2);
  std::memcpy(reinterpret_cast<char*>(&four) + 2, &kDigitPairs[2 * (top % 100)], 2);
  four >>= 8 * (4 - top_digits);  // little-endian: drops the leading zeros
  std::memcpy(p, &four, 4);
  store16(p + top_digits, sixteen_digits(v % kPowersOfTen[kSixteen]));
  return p + n;
#else
  char field[2 * kDigitField];
  const int n = put_digits(field, v);
  std::memcpy(p, field + kDigitField - n, kDigitField);  // fixed size: only n of them count
  return p + n;
#endif
}

char* put_i64_text(char* p, std::int64_t v) {
  if (v >= 0) return put_u64_text(p, static_cast<std::uint64_t>(v));
  *p = '-';
  return put_u64_text(p + 1, std::uint64_t{0} - static_cast<std::uint64_t>(v));  // the minimum too
}

// A double's text at p (kNumberTextRoom bytes of room); returns its end.
char* put_double_text(char* p, double d) {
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
  // The shortest digits that read back as d, nearest to d among those, as
  // significand * 10^exponent (of the magnitude: the sign bit is ignored).
  // fmt's Dragonbox gives them in a fraction of the time of std::to_chars,
  // which also lays out text that would be laid out again here.
  const auto shortest = fmt::detail::dragonbox::to_decimal(d);
  std::uint64_t significand = shortest.significand;
  int exponent = shortest.exponent;
  while (significand % 10 == 0) {  // no trailing zeros (Dragonbox removes them already)
    significand /= 10;
    ++exponent;
  }
  const int n = digit_count(significand);  // at most 17
  if (std::signbit(d)) *p++ = '-';
  return lay_out_double(p, significand, n, exponent + n - 1);  // the value is d1.d2...dn * 10^e
}

}  // namespace pellrun::json
