// Displayed linear equations in letters ("2x + 3y = 7", "x - y = -1"): each
// side terms of a coefficient and one letter, or a number, joined by signs;
// the equation is its left side less its right. Pure; safe on any thread.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

// One side of a displayed equation: lower-case letter to coefficient, plus a
// constant, each read as a double and exactly (evaluate_arithmetic_value).
struct LetterLinearForm {
  std::map<char, NumericValue> coefficients;
  NumericValue constant = NumericValue::integer(0);
};

// left - right = 0 over at least one letter, each kept only when its
// coefficient is non-finite or larger than 1e-9 in size.
struct DisplayedEquation {
  std::vector<std::pair<char, NumericValue>> terms;  // ascending by letter
  NumericValue constant = NumericValue::integer(0);
};

// Adds one signed term to `form`: a number (arithmetic text) to the constant,
// or a coefficient followed by exactly one letter, the term's last character
// ("3/4x", "2*x", "-x"). False for two letters or a letter not last.
bool parse_linear_term(std::string_view term, LetterLinearForm& form);

// Tabs, blanks, '$' and braces dropped, U+2212 read as '-', 1 to 512 bytes,
// then split into signed terms read with parse_linear_term.
std::optional<LetterLinearForm> parse_letter_linear_form(std::string_view text);

// The equation "side = side" written in `shown` ("\\," reads as a blank),
// over at least one letter; none where a side does not read or no letter
// is left.
std::optional<DisplayedEquation> read_displayed_equation(std::string_view shown);

}  // namespace pellrun::orchestrator
