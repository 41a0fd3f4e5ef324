#include "orchestrator/verification/decimal_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace pellrun::orchestrator {
namespace {

// The shape of a checked literal: where its parts begin and end.
struct Literal {
  bool negative = false;
  std::string_view mantissa;  // digits and the point, sign removed
  long long exponent = 0;     // saturated far beyond the double range
};

// Exponents this large already put every mantissa outside the double range;
// saturating there keeps the sum below from overflowing.
constexpr long long kExponentSaturation = 1'000'000'000;

std::optional<Literal> check_literal(std::string_view text) noexcept {
  Literal lit;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) lit.negative = text[i++] == '-';
  const std::size_t mantissa_start = i;
  std::size_t digits = 0;
  while (i < text.size() && is_ascii_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  lit.mantissa = text.substr(mantissa_start, i - mantissa_start);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    const std::size_t exponent_start = i;
    for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
      if (lit.exponent < kExponentSaturation) lit.exponent = lit.exponent * 10 + (text[i] - '0');
    }
    if (i == exponent_start) return std::nullopt;
    if (negative_exponent) lit.exponent = -lit.exponent;
  }
  if (i != text.size()) return std::nullopt;
  return lit;
}

// Whether a literal that a double cannot hold lies above the range (true) or
// below it (false), judged by the decimal exponent of its first significant
// digit.
bool above_range(const Literal& lit) noexcept {
  long long int_digits = 0;
  long long fraction_zeros = 0;
  bool found = false;
  std::size_t i = 0;
  for (; i < lit.mantissa.size() && lit.mantissa[i] != '.'; ++i) {
    found = found || lit.mantissa[i] != '0';
    if (found) ++int_digits;
  }
  for (++i; !found && i < lit.mantissa.size(); ++i) {
    if (lit.mantissa[i] == '0') {
      ++fraction_zeros;
    } else {
      found = true;
    }
  }
  return (int_digits > 0 ? int_digits - 1 : -(fraction_zeros + 1)) + lit.exponent > 0;
}

}  // namespace

std::optional<double> parse_decimal_double(std::string_view text) noexcept {
  const std::optional<Literal> lit = check_literal(text);
  if (!lit) return std::nullopt;
  // from_chars takes no sign of its own here; the sign is applied afterwards.
  const char* first = text.data() + (text[0] == '+' || text[0] == '-' ? 1 : 0);
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    value = above_range(*lit) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  return lit->negative ? -value : value;
}

std::optional<NumericValue> read_decimal(std::string_view text) noexcept {
  const std::optional<double> approx = parse_decimal_double(text);
  if (!approx) return std::nullopt;
  NumericValue value = NumericValue::approximate(*approx);
  std::expected<ExactNumber, ExactFailure> exact = ExactNumber::from_decimal(text);
  if (exact) {
    value.exact = std::move(*exact);
  } else {
    value.too_large = exact.error() == ExactFailure::TooLarge;
  }
  return value;
}

}  // namespace pellrun::orchestrator
