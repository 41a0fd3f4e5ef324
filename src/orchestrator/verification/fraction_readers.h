// Readers for the LaTeX fractions and polynomials that structural problems
// display, such as \frac{2x+1}{x-3} or f(x)=2x^3-6x^2+2x-1: balanced brace
// groups, the two arguments of a \frac, one-variable linear polynomials and
// the terms of a polynomial in x.
//
// Positions are byte offsets into the given text. Every reader reports
// failure as none or false and never returns a partial result. Pure; safe on
// any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

// The fraction marker (case-sensitive).
inline constexpr std::string_view kFracMarker = "\\frac";

// constant + coefficient * variable, each read as a double and exactly
// (read_decimal), so that fractions are compared on their values.
struct LinearPolynomial {
  NumericValue constant = NumericValue::integer(0);
  NumericValue coefficient = NumericValue::integer(0);
};

// (numerator) / (denominator), both linear in one variable.
struct LinearFraction {
  LinearPolynomial numerator;
  LinearPolynomial denominator;
};

// Exponent to coefficient, read exactly as well; terms with equal exponents
// add up. Sparse: an exponent of 2^64-1 is one entry, never a vector of that
// size.
using PolynomialTerms = std::map<std::uint64_t, NumericValue>;

// A brace group's inner text and the position after its closing brace.
struct BracedGroup {
  std::string content;
  std::size_t end = 0;
};

// The group opened by the '{' at `position` up to its matching '}' (nested
// groups balanced; backslashes have no effect). None when `position` does not
// hold '{' or the group is never closed.
std::optional<BracedGroup> braced_group_at(std::string_view text, std::size_t position);

// From the "\frac" at `position`: skips white space and two brace groups and
// returns the position after the second. None when a group is missing.
std::optional<std::size_t> skip_frac_arguments(std::string_view text, std::size_t position);

// The numerator and denominator texts of the first "\frac" ("\frac {a}{b}"
// gives a and b; "\frac12" gives none).
std::optional<std::pair<std::string, std::string>> frac_arguments(std::string_view text);

// The "\frac{...}{...}" text, as written, of the first "\frac" after the
// first occurrence of `phrase` (found with ASCII case folded on both sides).
std::optional<std::string> frac_after_phrase(std::string_view text, std::string_view phrase);

// Blanks, '$' and braces removed, then signed terms summed with
// add_linear_term: "3x - 2" gives {-2, 3}, "2x+3y" gives {0, 5}, "x+-2" none.
std::optional<LinearPolynomial> parse_linear_polynomial(std::string_view text);

// Adds one signed term: the first ASCII letter is the variable (whatever
// follows it is ignored) and the text before it its coefficient; a term
// without a letter is a constant. False when a number does not read or the
// term holds only signs.
bool add_linear_term(std::string_view term, LinearPolynomial& accumulator) noexcept;

// frac_arguments of `text`, each read with parse_linear_polynomial:
// "\frac{2x+1}{x-3}" gives {{1, 2}, {-3, 1}}.
std::optional<LinearFraction> parse_frac_of_linear_polynomials(std::string_view text);

// Adds one signed term of a polynomial in x ("-x^3", "5", "2x"); the exponent
// after '^' is a run of digits, optionally after one '+', within 64 bits.
// False for an empty term, an unreadable coefficient or exponent ("x^",
// "x^-2", "2*x").
bool add_polynomial_term(std::string_view term, PolynomialTerms& terms);

// For a text beginning "x^2": 0 when nothing follows, else
// leading_numeric_value of the rest ("x^2+3" gives 3, "x^2-1" gives -1); none
// for any other text.
std::optional<NumericValue> constant_after_x_squared(std::string_view text) noexcept;

}  // namespace pellrun::orchestrator
