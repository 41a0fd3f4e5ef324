/*
 * Reads a number text in one strict left-to-right scan, then gives its value as a double and,
 * where possible, as an exact number. The scan alone settles the grammar, so the conversion to a
 * double runs only on text it has accepted, and the scanned parts also settle what a value outside
 * the double range becomes. The exact reading starts from the same text, not from the rounded
 * double.
 */
#include "orchestrator/verification/decimal_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

namespace pellrun::orchestrator {
namespace {

// Whether a literal that a double cannot hold lies above the range (true) or
// below it (false), judged by the decimal exponent of its first significant
// digit.
bool above_range(const DecimalLiteral& lit) noexcept {
  const std::size_t leading_zeros = lit.integer_digits.find_first_not_of('0');
  if (leading_zeros != std::string_view::npos) {
    const auto int_digits = static_cast<long long>(lit.integer_digits.size() - leading_zeros);
    // The leading digit's power of ten: "12e400" gives 2 - 1 + 400 = 401, above the range. Only
    // the sign matters, since the caller asks only about literals already out of range.
    return int_digits - 1 + lit.exponent > 0;
  }
  const std::size_t first = lit.fraction_digits.find_first_not_of('0');
  const auto fraction_zeros =
      static_cast<long long>(first == std::string_view::npos ? lit.fraction_digits.size() : first);
  // "0.001e-400" has two zeros after the point, so -(2 + 1) - 400 = -403, below the range.
  return -(fraction_zeros + 1) + lit.exponent > 0;
}

}  // namespace

std::optional<DecimalLiteral> scan_decimal_literal(std::string_view text) noexcept {
  DecimalLiteral lit;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) lit.negative = text[i++] == '-';
  const std::size_t integer_start = i;
  while (i < text.size() && is_ascii_digit(text[i])) ++i;
  lit.integer_digits = text.substr(integer_start, i - integer_start);
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction_start = ++i;
    while (i < text.size() && is_ascii_digit(text[i])) ++i;
    lit.fraction_digits = text.substr(fraction_start, i - fraction_start);
  }
  if (lit.integer_digits.empty() && lit.fraction_digits.empty()) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    const std::size_t exponent_start = i;
    for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
      // Growth stops once the limit is reached, so the exponent stays below 10^10, but later
      // digits are still consumed for the whole-text test at the end.
      if (lit.exponent < kDecimalExponentSaturation) lit.exponent = lit.exponent * 10 + (text[i] - '0');
    }
    if (i == exponent_start) return std::nullopt;
    if (negative_exponent) lit.exponent = -lit.exponent;
  }
  if (i != text.size()) return std::nullopt;
  return lit;
}

std::optional<double> parse_decimal_double(std::string_view text) noexcept {
  const std::optional<DecimalLiteral> lit = scan_decimal_literal(text);
  // An accepted literal has at least one digit, so text[0] exists below.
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
  // Negating also signs the substituted values: "-1e-400" gives -0.0.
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
    // Any other failure leaves the double as the only reading.
    value.too_large = exact.error() == ExactFailure::TooLarge;
  }
  return value;
}

}  // namespace pellrun::orchestrator
