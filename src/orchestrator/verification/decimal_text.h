// The decimal reading of a number text that every deterministic check uses:
// an optional sign, digits with at most one point (either side of the point
// may be empty, not both) and an optional exponent, nothing else.
//
// Pure; safe on any thread.
#pragma once

#include <optional>
#include <string_view>

#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

// A decimal number text taken apart, in the grammar every deterministic
// check reads numbers with: [+|-] (digits [. [digits]] | . digits)
// [(e|E) [+|-] digits]. The views point into the text.
struct DecimalLiteral {
  bool negative = false;
  std::string_view integer_digits;   // before the point; may be empty
  std::string_view fraction_digits;  // after the point; may be empty, not both
  long long exponent = 0;            // saturated at kDecimalExponentSaturation
};

// Exponents this large already put every mantissa beyond the double range
// and beyond kMaxExactDigits; saturating there keeps later sums from
// overflowing.
inline constexpr long long kDecimalExponentSaturation = 1'000'000'000;

// The parts of `text`, or none when the whole text is not such a decimal
// (empty, a lone sign or point, blanks, a second point or sign, hexadecimal
// forms, inf, nan).
std::optional<DecimalLiteral> scan_decimal_literal(std::string_view text) noexcept;

// The double that `text` denotes, correctly rounded. Accepted forms:
// [+|-] (digits [. [digits]] | . digits) [(e|E) [+|-] digits]; "5." is 5 and
// ".5" is 0.5. Refused (none): the empty text, a lone sign or point, blanks,
// a second point or sign, hexadecimal forms and the words inf or nan.
// A magnitude beyond the double range reads as an infinity and one below the
// smallest subnormal as a zero, with the text's sign: a run of several hundred
// digits is infinite, not unreadable.
std::optional<double> parse_decimal_double(std::string_view text) noexcept;

// The same text read both ways: parse_decimal_double's double, and the exact
// value the text denotes ("14.00000001" is not 14 even where a double might
// round it so). A text whose digits and exponent go past kMaxExactDigits
// reads with `too_large` set.
std::optional<NumericValue> read_decimal(std::string_view text) noexcept;

// True for the ASCII digits 0-9.
constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
// True for the ASCII letters A-Z and a-z.
constexpr bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The ASCII letter lower-cased; any other byte unchanged.
constexpr char ascii_lower_char(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace pellrun::orchestrator
