#include "orchestrator/verification/template_places.h"

#include <array>
#include <string>
#include <utility>

#include "core/text.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/fraction_readers.h"
#include "orchestrator/verification/linear_form.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::string_view kMinusSign = "\u2212";

struct KindName {
  std::string_view name;
  PlaceKind kind;
};
constexpr KindName kKindNames[] = {
    {"number", PlaceKind::Number},         {"signed", PlaceKind::Signed},
    {"integer", PlaceKind::Integer},       {"dollars", PlaceKind::Dollars},
    {"bound", PlaceKind::Bound},           {"arithmetic", PlaceKind::Arithmetic},
    {"coordinate", PlaceKind::Coordinate}, {"equation", PlaceKind::Equation},
    {"fraction", PlaceKind::Fraction},     {"polynomial", PlaceKind::Polynomial},
    {"letter", PlaceKind::Letter},         {"variable", PlaceKind::Variable},
    {"blank", PlaceKind::Blank},           {"name", PlaceKind::Name},
    {"word", PlaceKind::Word},             {"title", PlaceKind::Title},
    {"label", PlaceKind::Label},           {"tag", PlaceKind::Tag},
    {"handle", PlaceKind::Handle},
};

bool at(std::string_view text, std::size_t i, std::string_view s) noexcept {
  return i <= text.size() && text.substr(i).starts_with(s);
}

std::size_t digits_from(std::string_view text, std::size_t i) noexcept {
  while (i < text.size() && is_ascii_digit(text[i])) ++i;
  return i;
}

// The sign at `i`: its length and whether it negates; 0 when none.
std::pair<std::size_t, bool> sign_at(std::string_view text, std::size_t i) noexcept {
  if (at(text, i, "+")) return {1, false};
  if (at(text, i, "-")) return {1, true};
  if (at(text, i, kMinusSign)) return {kMinusSign.size(), true};
  return {0, false};
}

// Digits with at most one point from `i` ("30", "2.5", ".5"; not "5." nor a
// lone point): the offset after them, or none. A point not followed by a
// digit is not the number's.
std::optional<std::size_t> plain_decimal_end(std::string_view text, std::size_t i) noexcept {
  std::size_t end = digits_from(text, i);
  if (end < text.size() && text[end] == '.' && end + 1 < text.size() && is_ascii_digit(text[end + 1])) {
    end = digits_from(text, end + 1);
  }
  if (end == i) return std::nullopt;
  return end;
}

// Whether a number reader builds the number's value or only finds where the
// number ends: a template tries many places while it backtracks, and builds
// the values of the one match it keeps.
enum class Build : bool { EndOnly, Value };

// The value of a number spelt `digits` (a plain decimal), negated where
// `negative`; none when it does not read.
std::optional<NumericValue> value_of(std::string_view digits, bool negative) {
  std::optional<NumericValue> v = read_decimal(digits);
  if (!v) return std::nullopt;
  if (negative) return -*v;
  return v;
}

// The plain decimal at `i`, signed when `sign` says so ('+' is taken by
// every number), whole in `text`.
std::optional<PlaceRead> read_decimal_place(std::string_view text, std::size_t i, bool sign, Build build) {
  auto [sign_length, negative] = sign_at(text, i);
  if (!sign && negative) return std::nullopt;
  const std::size_t start = i + sign_length;
  const std::optional<std::size_t> end = plain_decimal_end(text, start);
  if (!end || !number_stands_whole(text, start, *end)) return std::nullopt;
  if (build == Build::EndOnly) return PlaceRead{*end};
  std::optional<NumericValue> value = value_of(text.substr(start, *end - start), negative);
  if (!value) return std::nullopt;
  return PlaceRead{*end, std::move(*value)};
}

std::optional<PlaceRead> read_integer(std::string_view text, std::size_t i, Build build) {
  const std::size_t end = digits_from(text, i);
  if (end == i || !number_stands_whole(text, i, end)) return std::nullopt;
  if (build == Build::EndOnly) return PlaceRead{end};
  std::optional<NumericValue> value = read_decimal(text.substr(i, end - i));
  if (!value) return std::nullopt;
  return PlaceRead{end, std::move(*value)};
}

// A dollar amount's thousands separators and decimal points as its reader
// takes them: a comma and LaTeX's "{,}", a point and "{.}".
constexpr std::string_view kDollarGroups[] = {",", "{,}"};
constexpr std::string_view kDollarPoints[] = {".", "{.}"};

std::optional<PlaceRead> read_dollars(std::string_view text, std::size_t i, Build build) {
  if (at(text, i, "\\$")) {
    i += 2;
  } else if (at(text, i, "$")) {
    i += 1;
  } else {
    return std::nullopt;
  }
  i = skip_white_space_from(text, i);
  const std::size_t start = i;
  const std::size_t grouped = grouped_number_length(text.substr(i), kDollarGroups);
  if (grouped == 0) return std::nullopt;
  std::string plain;
  // grouped_number_length may take a point and digits after the groups; the
  // points written "{.}" are taken here.
  std::size_t end = start;
  for (; end < start + grouped; ++end) {
    if (is_ascii_digit(text[end]) || text[end] == '.') plain.push_back(text[end]);
  }
  if (plain.find('.') == std::string::npos) {
    for (std::string_view point : kDollarPoints) {
      if (at(text, end, point) && end + point.size() < text.size() && is_ascii_digit(text[end + point.size()])) {
        plain.push_back('.');
        const std::size_t after = digits_from(text, end + point.size());
        plain.append(text.substr(end + point.size(), after - end - point.size()));
        end = after;
        break;
      }
    }
  }
  if (!number_stands_whole(text, start, end)) return std::nullopt;
  if (build == Build::EndOnly) return PlaceRead{end};
  std::optional<NumericValue> value = read_decimal(plain);
  if (!value) return std::nullopt;
  return PlaceRead{end, std::move(*value)};
}

// The thousands separators a bound is read across (one kind throughout): a
// comma, a blank, a no-break, narrow no-break or thin space and LaTeX's thin
// space.
constexpr std::string_view kBoundGroups[] = {",", " ", "\u00a0", "\u202f", "\u2009", "\\,"};

std::optional<PlaceRead> read_bound(std::string_view text, std::size_t i, Build build) {
  constexpr std::string_view kOpen = "([{";
  constexpr std::string_view kClose = ")]}";
  const std::size_t bracket = i < text.size() ? kOpen.find(text[i]) : std::string_view::npos;
  if (bracket != std::string_view::npos) i = skip_white_space_from(text, i + 1);
  auto [sign_length, negative] = sign_at(text, i);
  const std::size_t start = i + sign_length;
  std::size_t end = start;
  std::string plain;
  if (at(text, start, ".")) {
    end = digits_from(text, start + 1);
    if (end == start + 1) return std::nullopt;
    plain = text.substr(start, end - start);
  } else {
    const std::size_t length = grouped_number_length(text.substr(start), kBoundGroups);
    if (length == 0) return std::nullopt;
    end = start + length;
    for (char c : text.substr(start, length)) {
      if (is_ascii_digit(c) || c == '.') plain.push_back(c);
    }
  }
  if (!number_stands_whole(text, start, end)) return std::nullopt;
  if (bracket != std::string_view::npos) {
    end = skip_white_space_from(text, end);
    if (end >= text.size() || text[end] != kClose[bracket]) return std::nullopt;
    ++end;
  }
  if (build == Build::EndOnly) return PlaceRead{end};
  std::optional<NumericValue> value = value_of(plain, negative);
  if (!value) return std::nullopt;
  return PlaceRead{end, std::move(*value)};
}

// The characters of plain arithmetic (evaluate_arithmetic_value).
constexpr std::string_view kArithmeticChars = "0123456789 \t\r\n.+-*/^()";

// Whether a problem's text writes "+-" or "-+" ("14 +- 3", "2 +- a"): it
// means "\u00b1" or "\u2213", which give two values. (A candidate's step
// "5+-1*1" adds a negative: see sign_may_stand.)
bool writes_plus_minus(std::string_view text) noexcept {
  return text.find("+-") != std::string_view::npos || text.find("-+") != std::string_view::npos;
}

std::optional<PlaceRead> read_arithmetic(std::string_view text, std::size_t i) {
  std::size_t end = text.find_first_not_of(kArithmeticChars, i);
  if (end == std::string_view::npos) end = text.size();
  const std::string_view run = core::trim_end_white_space(text.substr(i, end - i));
  if (run.empty()) return std::nullopt;
  if (writes_plus_minus(run)) return std::nullopt;
  // A number with a point and no digit after it, with more to read, may be
  // an item's number ("What is\n10. - 3*4?").
  for (std::size_t k = 1; k + 1 < run.size(); ++k) {
    if (run[k] == '.' && is_ascii_digit(run[k - 1]) && !is_ascii_digit(run[k + 1])) return std::nullopt;
  }
  std::optional<NumericValue> value = evaluate_arithmetic_value(run);
  if (!value) return std::nullopt;
  return PlaceRead{i + run.size(), std::move(*value)};
}

// Whether a coordinate, [start, end) of `text`, is read with its numbers
// whole: the linear-form reader multiplies numbers that white space parts
// ("1 000" is 0, "1 1/2" is 0.5).
bool coordinate_numbers_whole(std::string_view coordinate) noexcept {
  const auto number_char = [](char c) { return is_ascii_digit(c) || c == '.'; };
  for (std::size_t i = 0; i < coordinate.size(); ++i) {
    if (!number_char(coordinate[i])) continue;
    const std::size_t next = skip_white_space_from(coordinate, i + 1);
    if (next > i + 1 && next < coordinate.size() && number_char(coordinate[next])) return false;
  }
  return true;
}

std::optional<PlaceRead> read_coordinate(std::string_view text, std::size_t i) {
  std::size_t depth = 0;
  std::size_t end = i;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) {
      break;
    }
  }
  if (depth != 0) return std::nullopt;
  const std::string_view coordinate = core::trim_end_white_space(text.substr(i, end - i));
  if (coordinate.empty() || !coordinate_numbers_whole(coordinate)) return std::nullopt;
  if (writes_plus_minus(coordinate)) return std::nullopt;
  std::optional<LinearForm> form = parse_complete_linear_form(coordinate);
  if (!form) return std::nullopt;
  return PlaceRead{i + coordinate.size(), std::move(*form)};
}

// What a coefficient of a displayed term may be written with: digits,
// points, fractions, powers, a product sign and braces.
bool is_coefficient_char(char c) noexcept {
  return is_ascii_digit(c) || c == '.' || c == '/' || c == '*' || c == '^' || c == '{' || c == '}';
}

// The thousands separators a displayed side's numbers may be written with: a
// blank and LaTeX's thin space, which its reader drops ("1 000", "1\\,000").
constexpr std::string_view kSideGroups[] = {" ", "\\,"};

std::size_t skip_blanks(std::string_view text, std::size_t i) noexcept {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

// The side of a displayed equation from `i`: terms joined by signs, each a
// coefficient and one letter (no letter after it), or a number; blanks may
// stand around the signs and before the letter, and between the thousands
// groups of a number. The offset after its last
// term, or none when no term stands there.
std::optional<std::size_t> equation_side_end(std::string_view text, std::size_t i) noexcept {
  std::optional<std::size_t> end;
  for (;;) {
    std::size_t j = skip_blanks(text, i);
    auto [sign_length, negative] = sign_at(text, j);
    (void)negative;
    if (end && sign_length == 0) return end;
    j = skip_blanks(text, j + sign_length);
    const std::size_t coefficient = j;
    while (j < text.size()) {
      if (is_ascii_digit(text[j])) {
        j += grouped_number_length(text.substr(j), kSideGroups);
      } else if (is_coefficient_char(text[j])) {
        ++j;
      } else {
        break;
      }
    }
    // A point with no digit after it ends a sentence or numbers an item
    // ("= 7.", "2. x - y = 2"): it is no part of the number, and no letter
    // after it is the number's.
    const bool point_last = j > coefficient && text[j - 1] == '.';
    if (point_last) --j;
    std::size_t term_end = j;
    const std::size_t letter = skip_blanks(text, j);
    if (!point_last && letter < text.size() && is_ascii_letter(text[letter]) &&
        (letter + 1 == text.size() || !is_ascii_letter(text[letter + 1]))) {
      term_end = letter + 1;
    }
    if (term_end == coefficient) return end;  // a sign and no term: the side ends before it
    end = term_end;
    i = term_end;
  }
}

std::optional<PlaceRead> read_equation(std::string_view text, std::size_t i, Build build) {
  // A sign that a blank parts from the first term ("- 2x + y = 5") may be a
  // list's marker as well as the term's sign: no equation starts so.
  if (const auto [sign, negative] = sign_at(text, i); sign > 0 && i + sign < text.size() &&
                                                      (text[i + sign] == ' ' || text[i + sign] == '\t')) {
    return std::nullopt;
  }
  const std::optional<std::size_t> left = equation_side_end(text, i);
  if (!left) return std::nullopt;
  const std::size_t eq = skip_blanks(text, *left);
  if (eq >= text.size() || text[eq] != '=') return std::nullopt;
  const std::optional<std::size_t> right = equation_side_end(text, eq + 1);
  // "= 3!" may end on a factorial ("!=" compares).
  if (!right || (*right < text.size() && text[*right] == '!' && !(*right + 1 < text.size() && text[*right + 1] == '='))) {
    return std::nullopt;
  }
  if (build == Build::EndOnly) return PlaceRead{*right};
  std::optional<DisplayedEquation> equation = read_displayed_equation(text.substr(i, *right - i));
  if (!equation) return std::nullopt;
  return PlaceRead{*right, std::move(*equation)};
}

// What the fraction and polynomial readers drop before they read terms.
constexpr std::string_view kFormulaLayout = " ${}";

// Whether an argument of a fraction is written as a linear polynomial in
// `letter` (set by the first letter met): terms joined by signs, each digits
// with at most one point, the letter after them or alone, or digits alone;
// layout aside. The polynomial reader ignores what follows a letter ("x^2"
// would read as x), so nothing may.
bool writes_linear_polynomial(std::string_view argument, char& letter) noexcept {
  bool term = false;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const char c = argument[i];
    if (kFormulaLayout.find(c) != std::string_view::npos) continue;
    if (c == '+' || c == '-') {
      term = false;
      continue;
    }
    if (is_ascii_digit(c) || c == '.') {
      if (term) return false;  // digits after the term's letter
      continue;
    }
    if (!is_ascii_letter(c) || term) return false;
    if (letter == 0) letter = ascii_lower_char(c);
    if (ascii_lower_char(c) != letter) return false;
    term = true;
  }
  return true;
}

std::optional<PlaceRead> read_fraction(std::string_view text, std::size_t i) {
  if (!at(text, i, kFracMarker)) return std::nullopt;
  const std::optional<std::size_t> end = skip_frac_arguments(text, i);
  if (!end) return std::nullopt;
  const std::string_view frac = text.substr(i, *end - i);
  const std::optional<std::pair<std::string, std::string>> args = frac_arguments(frac);
  if (!args || layout_joins_digits(args->first, kFormulaLayout) || layout_joins_digits(args->second, kFormulaLayout)) {
    return std::nullopt;
  }
  char letter = 0;
  if (!writes_linear_polynomial(args->first, letter) || !writes_linear_polynomial(args->second, letter)) {
    return std::nullopt;
  }
  std::optional<LinearFraction> fraction = parse_frac_of_linear_polynomials(frac);
  if (!fraction) return std::nullopt;
  return PlaceRead{*end, std::move(*fraction)};
}

// The thousands separator a polynomial's coefficient may be written with.
constexpr std::string_view kBlankGroups[] = {" "};

std::optional<PlaceRead> read_polynomial(std::string_view text, std::size_t i) {
  // Terms joined by signs (blanks around them), each a coefficient (digits,
  // blank thousands groups, a point), x and a power ("^3", "^{3}").
  std::optional<std::size_t> end;
  std::string compact;
  for (;;) {
    std::size_t j = skip_blanks(text, i);
    const std::size_t sign_length = sign_at(text, j).first;
    if (end && sign_length == 0) break;
    if (sign_length > 0) compact.push_back(text[j] == '+' ? '+' : '-');
    j = skip_blanks(text, j + sign_length);
    const std::size_t term = j;
    if (j < text.size() && (is_ascii_digit(text[j]) || text[j] == '.')) {
      j += grouped_number_length(text.substr(j), kBlankGroups);
    }
    for (char c : text.substr(term, j - term)) {
      if (c != ' ') compact.push_back(c);
    }
    if (at(text, j, "x")) {
      compact.push_back('x');
      ++j;
      if (at(text, j, "^")) {
        std::size_t k = j + 1;
        const bool braced = at(text, k, "{");
        if (braced) ++k;
        const std::size_t digits = digits_from(text, k);
        if (digits == k) return std::nullopt;
        compact.push_back('^');
        compact.append(text.substr(k, digits - k));
        j = digits;
        if (braced) {
          if (!at(text, j, "}")) return std::nullopt;
          ++j;
        }
      }
    }
    if (j == term) {
      if (!end) return std::nullopt;
      compact.pop_back();  // a sign with no term after it is not the polynomial's
      break;
    }
    end = j;
    i = j;
  }
  if (!end) return std::nullopt;
  PolynomialTerms terms;
  for (std::string_view term : split_signed_terms(compact)) {
    if (!add_polynomial_term(term, terms)) return std::nullopt;
  }
  return PlaceRead{*end, std::move(terms)};
}

std::optional<PlaceRead> read_letter(std::string_view text, std::size_t i) {
  if (i >= text.size() || text[i] < 'A' || text[i] > 'F') return std::nullopt;
  if (i + 1 < text.size() && is_ascii_letter(text[i + 1])) return std::nullopt;
  return PlaceRead{i + 1, NumericValue::integer(text[i] - 'A')};
}

std::optional<PlaceRead> read_variable(std::string_view text, std::size_t i) {
  if (i >= text.size() || !is_ascii_letter(text[i])) return std::nullopt;
  if ((i > 0 && is_ascii_letter(text[i - 1])) || (i + 1 < text.size() && is_ascii_letter(text[i + 1]))) {
    return std::nullopt;
  }
  return PlaceRead{i + 1};
}

// The length of the small letter at `i`: an ASCII one, or an accented one of
// Latin-1 (U+00DF to U+00FF but U+00F7, "á", "ë", "ø"); 0 for anything else.
std::size_t small_letter_length(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return 0;
  if (text[i] >= 'a' && text[i] <= 'z') return 1;
  if (i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC3) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x9F && next <= 0xBF && next != 0xB7) return 2;
  }
  return 0;
}

// Whether a letter of Latin script, ASCII or of the two-byte Latin blocks,
// starts at `i`.
bool latin_letter_at(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return false;
  const auto c = static_cast<unsigned char>(text[i]);
  return is_ascii_letter(text[i]) || c == 0xC3 || c == 0xC4 || c == 0xC5;
}

std::optional<PlaceRead> read_name(std::string_view text, std::size_t i) {
  if (i >= text.size() || text[i] < 'A' || text[i] > 'Z') return std::nullopt;
  if (i > 0 && is_ascii_letter(text[i - 1])) return std::nullopt;
  std::size_t end = i + 1;
  while (const std::size_t n = small_letter_length(text, end)) end += n;
  if (end == i + 1 || latin_letter_at(text, end)) return std::nullopt;
  return PlaceRead{end};
}

constexpr std::string_view kTypesetApostrophe = "\u2019";

std::optional<PlaceRead> read_word(std::string_view text, std::size_t i) {
  if (i >= text.size() || !is_ascii_letter(text[i])) return std::nullopt;
  if (i > 0 && (is_ascii_letter(text[i - 1]) || is_ascii_digit(text[i - 1]))) return std::nullopt;
  // The letters of an answer blank are no word: a blank is read only as one.
  if (i > 0 && text[i - 1] == '[' && at(text, i - 1, kAnswerBlank)) return std::nullopt;
  std::size_t end = i;
  for (;;) {
    while (end < text.size() && is_ascii_letter(text[end])) ++end;
    // A hyphen or an apostrophe joins the letters on both sides of it.
    std::size_t joint = 0;
    if (at(text, end, "-") || at(text, end, "'")) {
      joint = 1;
    } else if (at(text, end, kTypesetApostrophe)) {
      joint = kTypesetApostrophe.size();
    }
    if (joint == 0 || end + joint >= text.size() || !is_ascii_letter(text[end + joint])) break;
    end += joint;
  }
  if (end < text.size() && is_ascii_digit(text[end])) return std::nullopt;
  // A letter alone is a name of something (an angle, an option, a variable),
  // never an open word.
  if (end == i + 1) return std::nullopt;
  return PlaceRead{end};
}

std::optional<PlaceRead> read_handle(std::string_view text, std::size_t i) {
  if (i >= text.size() || !is_ascii_letter(text[i])) return std::nullopt;
  if (i > 0 && (is_ascii_letter(text[i - 1]) || is_ascii_digit(text[i - 1]))) return std::nullopt;
  std::size_t end = i;
  while (end < text.size() && is_ascii_letter(text[end])) ++end;
  if (end - i < 2) return std::nullopt;
  const std::size_t letters_end = end;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  if (end == letters_end || (end < text.size() && is_ascii_letter(text[end]))) return std::nullopt;
  // A point or a comma between digits makes the digits a number's ("x2.5").
  if (end + 1 < text.size() && (text[end] == '.' || text[end] == ',') && is_ascii_digit(text[end + 1])) {
    return std::nullopt;
  }
  return PlaceRead{end};
}

std::optional<PlaceRead> read_label(std::string_view text, std::size_t i) {
  // Never the end of a longer number ("2.5", "1,000"); "Q.7" is a label.
  if (i > 0 && is_ascii_digit(text[i - 1])) return std::nullopt;
  if (i > 1 && (text[i - 1] == '.' || text[i - 1] == ',') && is_ascii_digit(text[i - 2])) return std::nullopt;
  std::size_t end = digits_from(text, i);
  if (end == i) return std::nullopt;
  while (end + 1 < text.size() && text[end] == '.' && is_ascii_digit(text[end + 1])) end = digits_from(text, end + 1);
  if (end < text.size() && (is_ascii_digit(text[end]) || (text[end] == ',' && end + 1 < text.size() &&
                                                          is_ascii_digit(text[end + 1])))) {
    return std::nullopt;
  }
  return PlaceRead{end};
}

std::optional<PlaceRead> read_bare(PlaceKind kind, std::string_view text, std::size_t i, Build build) {
  switch (kind) {
    case PlaceKind::Number:
      return read_decimal_place(text, i, false, build);
    case PlaceKind::Signed:
      return read_decimal_place(text, i, true, build);
    case PlaceKind::Integer:
      return read_integer(text, i, build);
    case PlaceKind::Dollars:
      return read_dollars(text, i, build);
    case PlaceKind::Bound:
      return read_bound(text, i, build);
    case PlaceKind::Arithmetic:
      return read_arithmetic(text, i);
    case PlaceKind::Coordinate:
      return read_coordinate(text, i);
    case PlaceKind::Equation:
      return read_equation(text, i, build);
    case PlaceKind::Fraction:
      return read_fraction(text, i);
    case PlaceKind::Polynomial:
      return read_polynomial(text, i);
    case PlaceKind::Letter:
      return read_letter(text, i);
    case PlaceKind::Variable:
      return read_variable(text, i);
    case PlaceKind::Blank:
      if (!at(text, i, kAnswerBlank)) return std::nullopt;
      return PlaceRead{i + kAnswerBlank.size()};
    case PlaceKind::Name:
      return read_name(text, i);
    case PlaceKind::Word:
    case PlaceKind::Tag:
      return read_word(text, i);
    case PlaceKind::Title:
      if (i >= text.size() || text[i] < 'A' || text[i] > 'Z') return std::nullopt;
      return read_word(text, i);
    case PlaceKind::Handle:
      return read_handle(text, i);
    case PlaceKind::Label:
      return read_label(text, i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<PlaceKind> place_kind_named(std::string_view name) noexcept {
  for (const KindName& k : kKindNames) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

std::optional<PlaceRead> read_place(PlaceKind kind, std::string_view text, std::size_t at_offset) {
  return read_bare(kind, text, at_offset, Build::Value);
}

std::optional<PlaceRead> scan_place(PlaceKind kind, std::string_view text, std::size_t at_offset) {
  return read_bare(kind, text, at_offset, Build::EndOnly);
}

bool value_comes_later(PlaceKind kind) noexcept {
  switch (kind) {
    case PlaceKind::Number:
    case PlaceKind::Signed:
    case PlaceKind::Integer:
    case PlaceKind::Dollars:
    case PlaceKind::Bound:
    case PlaceKind::Equation:
      return true;
    default:
      return false;
  }
}

}  // namespace pellrun::orchestrator
