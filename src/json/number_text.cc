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

// Eight digits of v < 10^8, leading zeros kept.
[[gnu::always_inline]] inline void put_eight_digits(char* out, std::uint32_t v) noexcept {
  const std::uint32_t hi = v / 10000;
  const std::uint32_t lo = v % 10000;
#if defined(__SSE2__)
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
  const __m128i digits = _mm_sub_epi16(quotients, tens);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                   _mm_add_epi8(_mm_packus_epi16(digits, digits), _mm_set1_epi8('0')));
#else
  std::memcpy(out, &kDigitPairs[2 * (hi / 100)], 2);
  std::memcpy(out + 2, &kDigitPairs[2 * (hi % 100)], 2);
  std::memcpy(out + 4, &kDigitPairs[2 * (lo / 100)], 2);
  std::memcpy(out + 6, &kDigitPairs[2 * (lo % 100)], 2);
#endif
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

}  // namespace

// An unsigned integer's digits at p (kNumberTextRoom bytes of room).
char* put_u64_text(char* p, std::uint64_t v) {
  char field[2 * kDigitField];
  const int n = put_digits(field, v);
  std::memcpy(p, field + kDigitField - n, kDigitField);  // fixed size: only n of them count
  return p + n;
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
  char field[2 * kDigitField];
  const int n = put_digits(field, significand);  // at most 17
  const char* digits = field + kDigitField - n;
  const int e = exponent + n - 1;  // the value is d1.d2...dn * 10^e
  if (std::signbit(d)) *p++ = '-';
  // The copies below have fixed sizes (16 or 24 bytes) and may carry bytes
  // past the digits; the cursor only advances over the ones that count.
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

}  // namespace pellrun::json
