#include "orchestrator/verification/fraction_readers.h"

#include <charconv>

#include "core/text.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

// `text` without blanks, '$' and braces.
std::string strip_layout(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '$' && c != '{' && c != '}') out.push_back(c);
  }
  return out;
}

// The sign of a term (-1 when it opens with '-') and the rest after every
// leading sign.
std::pair<double, std::string_view> split_sign(std::string_view term) noexcept {
  const double sign = !term.empty() && term.front() == '-' ? -1.0 : 1.0;
  const std::size_t first = term.find_first_not_of("+-");
  return {sign, first == std::string_view::npos ? std::string_view{} : term.substr(first)};
}

}  // namespace

std::optional<BracedGroup> braced_group_at(std::string_view text, std::size_t position) {
  if (position >= text.size() || text[position] != '{') return std::nullopt;
  std::size_t depth = 0;
  for (std::size_t i = position; i < text.size(); ++i) {
    if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}') {
      if (depth == 1) return BracedGroup{std::string(text.substr(position + 1, i - position - 1)), i + 1};
      --depth;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> skip_frac_arguments(std::string_view text, std::size_t position) {
  std::size_t p = skip_white_space_from(text, position + kFracMarker.size());
  const std::optional<BracedGroup> first = braced_group_at(text, p);
  if (!first) return std::nullopt;
  p = skip_white_space_from(text, first->end);
  const std::optional<BracedGroup> second = braced_group_at(text, p);
  if (!second) return std::nullopt;
  return second->end;
}

std::optional<std::pair<std::string, std::string>> frac_arguments(std::string_view text) {
  const std::size_t frac = text.find(kFracMarker);
  if (frac == std::string_view::npos) return std::nullopt;
  std::optional<BracedGroup> numerator = braced_group_at(text, skip_white_space_from(text, frac + kFracMarker.size()));
  if (!numerator) return std::nullopt;
  std::optional<BracedGroup> denominator = braced_group_at(text, skip_white_space_from(text, numerator->end));
  if (!denominator) return std::nullopt;
  return std::pair{std::move(numerator->content), std::move(denominator->content)};
}

std::optional<std::string> frac_after_phrase(std::string_view text, std::string_view phrase) {
  const std::size_t at = core::ascii_lower(text).find(core::ascii_lower(phrase));
  if (at == std::string::npos) return std::nullopt;
  const std::size_t frac = text.find(kFracMarker, at + phrase.size());
  if (frac == std::string_view::npos) return std::nullopt;
  const std::optional<std::size_t> end = skip_frac_arguments(text, frac);
  if (!end) return std::nullopt;
  return std::string(text.substr(frac, *end - frac));
}

bool add_linear_term(std::string_view term, LinearPolynomial& accumulator) noexcept {
  const auto [sign, rest] = split_sign(term);
  if (rest.empty()) return false;
  std::size_t letter = 0;
  while (letter < rest.size() && !is_ascii_letter(rest[letter])) ++letter;
  const auto add = [sign](NumericValue& slot, const NumericValue& value) {
    slot = sign < 0 ? slot - value : slot + value;
  };
  if (letter == 0) {
    add(accumulator.coefficient, NumericValue::integer(1));
    return true;
  }
  const std::optional<NumericValue> value = read_decimal(rest.substr(0, letter));
  if (!value) return false;
  add(letter < rest.size() ? accumulator.coefficient : accumulator.constant, *value);
  return true;
}

std::optional<LinearPolynomial> parse_linear_polynomial(std::string_view text) {
  const std::string compact = strip_layout(text);
  if (compact.empty()) return std::nullopt;
  LinearPolynomial result;
  for (std::string_view term : split_signed_terms(compact)) {
    if (!add_linear_term(term, result)) return std::nullopt;
  }
  return result;
}

std::optional<LinearFraction> parse_frac_of_linear_polynomials(std::string_view text) {
  const std::optional<std::pair<std::string, std::string>> args = frac_arguments(text);
  if (!args) return std::nullopt;
  const std::optional<LinearPolynomial> numerator = parse_linear_polynomial(args->first);
  if (!numerator) return std::nullopt;
  const std::optional<LinearPolynomial> denominator = parse_linear_polynomial(args->second);
  if (!denominator) return std::nullopt;
  return LinearFraction{*numerator, *denominator};
}

bool add_polynomial_term(std::string_view term, PolynomialTerms& terms) {
  const auto [sign, rest] = split_sign(term);
  if (rest.empty()) return false;
  const std::size_t x = rest.find('x');
  // A term adds its signed coefficient to its exponent's.
  const auto add = [&terms, sign](std::uint64_t exponent, const NumericValue& coefficient) {
    const auto [it, inserted] = terms.try_emplace(exponent, NumericValue::integer(0));
    it->second = sign < 0 ? it->second - coefficient : it->second + coefficient;
  };
  if (x == std::string_view::npos) {
    const std::optional<NumericValue> value = read_decimal(rest);
    if (!value) return false;
    add(0, *value);
    return true;
  }
  NumericValue coefficient = NumericValue::integer(1);
  if (x > 0) {
    std::optional<NumericValue> value = read_decimal(rest.substr(0, x));
    if (!value) return false;
    coefficient = std::move(*value);
  }
  std::uint64_t exponent = 1;
  if (const std::size_t caret = rest.find('^'); caret != std::string_view::npos) {
    std::string_view digits = rest.substr(caret + 1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (char c : digits) {
      if (!is_ascii_digit(c)) return false;
    }
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
  }
  add(exponent, coefficient);
  return true;
}

std::optional<NumericValue> constant_after_x_squared(std::string_view text) noexcept {
  if (!text.starts_with("x^2")) return std::nullopt;
  const std::string_view rest = text.substr(3);
  if (rest.empty()) return NumericValue::integer(0);
  return leading_numeric_value(rest);
}

}  // namespace pellrun::orchestrator
