// The readers of a problem template's places (problem_template.h): each
// reads one number or formula at an offset of the problem text and says
// where it ends, or reads nothing.
//
// A reader takes a number only where it reads the whole of it
// (number_stands_whole): "1,000", "1 1/2", "12,5" and "2½" are no number of
// the places that do not read thousands groups or fractions, so the template
// around them does not match. What stands beside the number is the
// template's to admit. Markup around a number ("**5**", "$5$") is gone
// before a template reads the text (problem_markup.h).
//
// Each reader makes one pass over what it reads. Pure; safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "orchestrator/verification/fraction_readers.h"
#include "orchestrator/verification/letter_equation.h"
#include "orchestrator/verification/linear_form.h"
#include "orchestrator/verification/numeric_value.h"

namespace pellrun::orchestrator {

enum class PlaceKind : std::uint8_t {
  // "number": digits with at most one point ("30", "2.5", ".5"); a '+' right
  // before the digits is allowed.
  Number,
  // "signed": the same with its own sign, '+', '-' or U+2212, right before
  // the digits.
  Signed,
  // "integer": digits only.
  Integer,
  // "dollars": '$' or "\$", spacing, digits with thousands groups written
  // with ',' or "{,}" ("$1,234.50", "\$1{,}250"), then a point ('.' or
  // "{.}") and digits.
  Dollars,
  // "bound": a bound of an inequality: a bracket around it at most, its own
  // sign, digits with thousands groups of one separator (a comma, a blank, a
  // no-break, narrow no-break or thin space, "\,"), a point and digits.
  Bound,
  // "arithmetic": plain arithmetic (digits, blanks, points, + - * / ^ and
  // parentheses) that has a value (evaluate_arithmetic_value); its value.
  Arithmetic,
  // "coordinate": a point's coordinate, linear in a, h and x
  // (parse_complete_linear_form), up to the ',' or ')' that ends it; its
  // formula is the linear form.
  Coordinate,
  // "equation": a displayed linear equation, side = side, each side terms
  // of a coefficient and one letter or a number, joined by signs; its
  // formula is the equation, left side less right (read_displayed_equation),
  // over at least one letter.
  Equation,
  // "fraction": \frac{..}{..} of two linear polynomials in one letter
  // (parse_frac_of_linear_polynomials), no two numbers of which its reader
  // would join; its formula is the fraction.
  Fraction,
  // "polynomial": a polynomial in x, terms of a coefficient, x and a power,
  // joined by signs (add_polynomial_term); its formula is the terms.
  Polynomial,
  // "letter": one of the capital letters A to F that no letter follows; its
  // value is 0 for A, 1 for B and so on.
  Letter,
  // "variable": one ASCII letter, with no letter before or after it; no
  // value.
  Variable,
  // "blank": the answer blank "[ANS]", in capitals as the problem format
  // writes it; no value.
  Blank,
  // "name": a name, a capital letter and small ones, accented ones too
  // ("Sam", "Maria", "Tomás", "Zoë"), with no letter before or after it, and
  // never a stop word ("Round", "Will"); no value.
  Name,
  // "word": any one word of two letters or more, perhaps joined by '-' or
  // an apostrophe ("ferris", "merry-go-round", "potter's"), with no letter
  // or digit before or after it, that is none of its template's stop words
  // (problem_template.h); no value. A letter alone names a thing (an angle,
  // an option, a variable) and is no word.
  Word,
  // "title": a word as "word" reads it whose first letter is a capital
  // ("Review", "SECTION", "Brain-teaser"); no value.
  Title,
  // "tag": a word as "word" reads it that may run several words together
  // ("mixtureproblems", "ClockArithmetic"), so that none of the shared
  // classes' words of three letters or more may stand inside it, nor one of
  // two end it; no value.
  Tag,
  // "handle": a word's letters with digits right after them, as one name
  // ("mathnewbie22", "calcfan2009"), with no letter or digit before it; its
  // letters are a word as "word" reads it, and no stop word; no value. A
  // number apart from the letters ("Ben 15") is no part of it.
  Handle,
  // "label": the number of a problem, part or section ("7", "3.1", "12.4.2"):
  // digits and points between digits, with no digit or point right before
  // or after it; no value. A label names a place in a sheet and is never a
  // value a check reads, so what stands beside it is the label's own
  // ("Exercise 9 part 7").
  Label,
};

// Whether a place of `kind` reads a word that its template's stop words
// refuse ("word", "title", "name", "tag" and "handle").
constexpr bool takes_words(PlaceKind kind) noexcept {
  return kind == PlaceKind::Word || kind == PlaceKind::Title || kind == PlaceKind::Name || kind == PlaceKind::Tag ||
         kind == PlaceKind::Handle;
}

// The kind a grammar names, or none.
std::optional<PlaceKind> place_kind_named(std::string_view name) noexcept;

// What a formula's place read: a coordinate's linear form in a, h and x, a
// fraction of two linear polynomials, or a polynomial's terms. The check
// computes with it, so a formula is read once.
using PlaceFormula = std::variant<std::monostate, LinearForm, LinearFraction, PolynomialTerms, DisplayedEquation>;

// Each member is built in place: a read with no value holds an empty
// optional from the start, never one moved from another.
struct PlaceRead {
  // A place read up to `end_offset` with no value and no formula (or whose
  // reader leaves them to a later read).
  explicit PlaceRead(std::size_t end_offset) noexcept : end(end_offset) {}
  PlaceRead(std::size_t end_offset, NumericValue read_value) : end(end_offset), value(std::move(read_value)) {}
  PlaceRead(std::size_t end_offset, PlaceFormula read_formula) : end(end_offset), formula(std::move(read_formula)) {}

  std::size_t end = 0;  // the offset just after what was read
  std::optional<NumericValue> value;
  PlaceFormula formula;
};

// What the reader of `kind` reads at byte offset `at` of `text` (as written,
// not lowered), its value built; none when it reads nothing there.
std::optional<PlaceRead> read_place(PlaceKind kind, std::string_view text, std::size_t at);

// The same reading, but for the kinds whose value_comes_later only where it
// ends (their value and formula are left empty): a template tries many
// places while it backtracks and builds the values of the one match it
// keeps, with read_place at the place's offset.
std::optional<PlaceRead> scan_place(PlaceKind kind, std::string_view text, std::size_t at);
bool value_comes_later(PlaceKind kind) noexcept;

}  // namespace pellrun::orchestrator
