#include "orchestrator/verification/letter_equation.h"

#include <algorithm>
#include <string>

#include "core/text.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

// One side of a displayed equation is a short expression.
constexpr std::size_t kMaxEquationSideBytes = 512;

constexpr std::string_view kMinusSign = "\u2212";

}  // namespace

bool parse_linear_term(std::string_view term, LetterLinearForm& form) {
  std::size_t letters = 0;
  std::size_t letter_at = 0;
  for (std::size_t i = 0; i < term.size(); ++i) {
    if (is_ascii_letter(term[i])) {
      ++letters;
      letter_at = i;
    }
  }
  if (letters > 1) return false;
  if (letters == 0) {
    const std::optional<NumericValue> value = evaluate_arithmetic_value(term);
    if (!value) return false;
    form.constant = form.constant + *value;
    return true;
  }
  if (letter_at + 1 != term.size()) return false;
  std::string_view coefficient_text = term.substr(0, letter_at);
  while (!coefficient_text.empty() && coefficient_text.back() == '*') coefficient_text.remove_suffix(1);
  NumericValue coefficient = NumericValue::integer(1);
  if (coefficient_text == "-") {
    coefficient = NumericValue::integer(-1);
  } else if (!coefficient_text.empty() && coefficient_text != "+") {
    std::optional<NumericValue> value = evaluate_arithmetic_value(coefficient_text);
    if (!value) return false;
    coefficient = std::move(*value);
  }
  NumericValue& slot = form.coefficients.try_emplace(ascii_lower_char(term[letter_at]), NumericValue::integer(0))
                           .first->second;
  slot = slot + coefficient;
  return true;
}

std::optional<LetterLinearForm> parse_letter_linear_form(std::string_view text) {
  std::string copy;
  copy.reserve(std::min(text.size(), kMaxEquationSideBytes + 1));
  for (std::size_t i = 0; i < text.size() && copy.size() <= kMaxEquationSideBytes; ++i) {
    if (text.compare(i, kMinusSign.size(), kMinusSign) == 0) {
      copy.push_back('-');
      i += kMinusSign.size() - 1;
      continue;
    }
    const char c = text[i];
    if (c != '\t' && c != ' ' && c != '$' && c != '{' && c != '}') copy.push_back(c);
  }
  if (copy.empty() || copy.size() > kMaxEquationSideBytes) return std::nullopt;
  LetterLinearForm form;
  for (std::string_view term : split_signed_terms(copy)) {
    if (!parse_linear_term(term, form)) return std::nullopt;
  }
  return form;
}

std::optional<DisplayedEquation> read_displayed_equation(std::string_view shown) {
  const std::string piece = replace_all(shown, "\\,", " ");
  const std::size_t eq = piece.find('=');
  if (eq == std::string::npos) return std::nullopt;
  const std::optional<LetterLinearForm> left = parse_letter_linear_form(std::string_view(piece).substr(0, eq));
  if (!left) return std::nullopt;
  const std::optional<LetterLinearForm> right = parse_letter_linear_form(std::string_view(piece).substr(eq + 1));
  if (!right) return std::nullopt;
  std::map<char, NumericValue> difference = left->coefficients;
  for (const auto& [letter, coefficient] : right->coefficients) {
    const auto it = left->coefficients.find(letter);
    difference[letter] = (it == left->coefficients.end() ? NumericValue::integer(0) : it->second) - coefficient;
  }
  DisplayedEquation equation;
  equation.constant = left->constant - right->constant;
  // A coefficient approximately zero is a rounding artefact, not a term;
  // judged on its exact value, since doubles may cancel a whole coefficient.
  for (auto& [letter, coefficient] : difference) {
    if (!is_approximately_zero(coefficient)) {
      equation.terms.emplace_back(letter, std::move(coefficient));
    }
  }
  if (equation.terms.empty()) return std::nullopt;
  return equation;
}

}  // namespace pellrun::orchestrator
