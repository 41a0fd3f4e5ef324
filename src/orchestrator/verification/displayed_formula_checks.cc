#include "orchestrator/verification/displayed_formula_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "core/sort_unique.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/candidate_reading.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/fraction_readers.h"
#include "orchestrator/verification/structural_formula.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

// What the reader of a side drops before it reads terms.
constexpr std::string_view kSideLayout = " \t{}$";

constexpr std::string_view kSystemAccepted =
    "Generic public linear-system check accepted: substituting the candidate into every displayed public equation "
    "gives zero residuals.";
constexpr std::string_view kSystemRejected =
    "Generic public linear-system check rejected: substituting the candidate into the displayed public equations "
    "leaves a nonzero residual.";
constexpr std::string_view kStructuralAccepted =
    "Generic public structural check accepted: the candidate matches the value derived from the public formula "
    "relations.";
constexpr std::string_view kStructuralRejected =
    "Generic public structural check rejected: the candidate does not match the value derived from the public "
    "formula relations.";

// One side of a displayed equation is a short expression.
constexpr std::size_t kMaxEquationSideBytes = 512;
// Residual bound of a substituted solution: |r| <= 1e-8 * max(|r|, 1).
constexpr Closeness kResidualCloseness = relative_closeness(1e-8);

constexpr std::string_view kMinusSign = "\u2212";
constexpr std::string_view kArrayBegin = "\\begin{array}";
constexpr std::string_view kArrayEnd = "\\end{array}";

// The body of the first array environment (after its column specification,
// up to its end or the end of the text), or the whole text when there is no
// well-formed opening.
std::string_view system_body(std::string_view text) {
  const std::size_t begin = text.find(kArrayBegin);
  if (begin == std::string_view::npos) return text;
  const std::optional<BracedGroup> environment = braced_group_at(text, text.find('{', begin));
  if (!environment) return text;
  const std::optional<BracedGroup> columns = braced_group_at(text, text.find('{', environment->end));
  if (!columns) return text;
  const std::size_t end = text.find(kArrayEnd, columns->end);
  return text.substr(columns->end, end == std::string_view::npos ? std::string_view::npos : end - columns->end);
}

// Whether the letter at `at` of a side, right after a number, writes an
// exponent: "e" or "E", an optional sign and digits that no letter follows
// ("2e+3", "1E3"; not "2e+3f", which is 2e + 3f, nor "2e + 3").
bool writes_exponent(std::string_view side, std::size_t at) noexcept {
  if (side[at] != 'e' && side[at] != 'E') return false;
  std::size_t i = at + 1;
  if (i < side.size() && (side[i] == '+' || side[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < side.size() && is_ascii_digit(side[i])) ++i;
  return i > digits && (i == side.size() || !is_ascii_letter(side[i]));
}

// The place of a number at either end of a side: the start of a row or the
// text, '=', a comma, ';', '&' or '$' before it, and the end of a row, of a
// piece or of the text after it (sentence punctuation, '$' or '&'):
// "2x+3y=7\pi" has no side 7.
constexpr std::string_view kSideCues[] = {"=", ",", ";", "&", "$", "{"};
constexpr std::string_view kSideFollows[] = {"$", "&", "}"};
constexpr NumberPattern kSidePattern{.cues = kSideCues, .opens_phrase = true, .follows = kSideFollows};

// Whether a side, a view into the body, is read with its numbers whole: the
// reader drops its layout, which must join no two numbers ("1 1/2" would be
// 11/2; a blank between thousands groups is read, "1 000" is 1000), a letter
// after a number must be a variable's, and a number at either end of the
// side must be whole and stand in its place (kSidePattern: "x+y=1'000",
// "x+y=1~000", "\frac{1}{2}x+y=3", "x+y=7\pi").
//
// A letter after a number (attached or after blanks) is a variable's where
// the system has it as one: the blanks name it (`named`, lower case), or they
// name none and it writes no exponent ("3k+2m=11", "2M+3B=7"). Any other
// letter there makes the number an amount ("x+y=5m" in metres, "156k",
// "1.2M") or one in scientific form ("33E+12"), which the side would read as
// a coefficient.
bool side_reads_whole(std::string_view body, std::string_view side, const std::vector<char>& named) noexcept {
  if (layout_joins_digits(side, kSideLayout)) return false;
  const std::size_t start = static_cast<std::size_t>(side.data() - body.data());
  for (std::size_t i = 0; i + 1 < side.size(); ++i) {
    if (!(is_ascii_digit(side[i]) || side[i] == '.')) continue;
    std::size_t letter = i + 1;
    while (letter < side.size() && (side[letter] == ' ' || side[letter] == '\t')) ++letter;
    if (letter == side.size() || !is_ascii_letter(side[letter])) continue;
    const bool variable = named.empty() ? !writes_exponent(side, letter)
                                        : std::ranges::binary_search(named, ascii_lower_char(side[letter]));
    if (!variable) return false;
  }
  const std::size_t first = side.find_first_not_of(kSideLayout);
  if (first == std::string_view::npos) return true;
  const std::size_t last = side.find_last_not_of(kSideLayout);
  const auto number_char = [](char c) { return is_ascii_digit(c) || c == '.'; };
  const std::size_t side_start = start + first;
  const std::size_t side_end = start + last + 1;
  if (number_char(side[first]) &&
      (number_goes_on_before(body, side_start) || !number_opens_pattern(body, side_start, kSidePattern))) {
    return false;
  }
  return !(number_char(side[last]) &&
           (number_goes_on_after(body, side_end) || !number_closes_pattern(body, side_end, kSidePattern)));
}

// The equation a piece of the body states, when both sides around its first
// '=' read; `in_parts` is set when a side was read with a number that is not
// whole.
std::optional<DisplayedEquation> equation_of(std::string_view body, std::string_view piece,
                                             const std::vector<char>& named, bool& in_parts) {
  const std::size_t eq = piece.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::size_t left_start = eq;
  while (left_start > 0 && is_expression_char(piece[left_start - 1])) --left_start;
  std::size_t right_end = eq + 1;
  while (right_end < piece.size() && is_expression_char(piece[right_end])) ++right_end;
  const std::string_view left_side = piece.substr(left_start, eq - left_start);
  const std::string_view right_side = piece.substr(eq + 1, right_end - eq - 1);
  const std::optional<LetterLinearForm> left = parse_letter_linear_form(left_side);
  if (!left) return std::nullopt;
  const std::optional<LetterLinearForm> right = parse_letter_linear_form(right_side);
  if (!right) return std::nullopt;
  if (!side_reads_whole(body, left_side, named) || !side_reads_whole(body, right_side, named)) {
    in_parts = true;
    return std::nullopt;
  }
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
  if (equation.terms.size() < 2) return std::nullopt;
  return equation;
}

std::vector<DisplayedEquation> displayed_equations(std::string_view text, const std::vector<char>& named) {
  const std::string_view shown = system_body(text);
  // "\," is a thin space: a blank, which the sides drop ("1\,000" reads
  // 1000, "1\,5" joins nothing).
  std::string body = replace_all(shown, "\\\\", "\n");
  body = replace_all(body, "\\,", " ");
  for (std::string_view layout : {"\\left", "\\right"}) body = replace_all(body, layout, "");
  // Pieces are split at commas and a side ends at a character that is not
  // part of an expression: a side with a number read in part ("x+y=1,000"
  // split at its comma, "x+y=1'000" ended at its apostrophe) gives the body
  // no equations.
  std::vector<DisplayedEquation> equations;
  bool in_parts = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= body.size(); ++i) {
    if (i < body.size() && body[i] != '\n' && body[i] != ',' && body[i] != ';') continue;
    const std::string_view piece = std::string_view(body).substr(start, i - start);
    start = i + 1;
    if (piece.find(kAnswerBlank) != std::string_view::npos) continue;
    if (std::optional<DisplayedEquation> equation = equation_of(body, piece, named, in_parts)) {
      equations.push_back(std::move(*equation));
    }
    if (in_parts) return {};
  }
  return equations;
}

// The letters named before the answer blanks (each searched back no further
// than the previous blank), lower case, ascending, without repeats.
std::vector<char> blank_named_letters(std::string_view text) {
  std::vector<char> named;
  std::size_t floor = 0;
  for (std::size_t at = text.find(kAnswerBlank); at != std::string_view::npos;
       at = text.find(kAnswerBlank, at + kAnswerBlank.size())) {
    for (std::size_t i = at; i > floor; --i) {
      if (is_ascii_letter(text[i - 1])) {
        named.push_back(ascii_lower_char(text[i - 1]));
        break;
      }
    }
    floor = at + kAnswerBlank.size();
  }
  core::sort_unique(named);
  return named;
}

// The system's variables: the letters the blanks name, else every letter of
// the equations; ascending, without repeats.
std::vector<char> system_variables(std::vector<char> named, const std::vector<DisplayedEquation>& equations) {
  if (!named.empty()) return named;
  std::vector<char> variables;
  for (const DisplayedEquation& equation : equations) {
    for (const auto& term : equation.terms) variables.push_back(term.first);
  }
  core::sort_unique(variables);
  return variables;
}

// Whether `v` is an integer below 2^53 in size that its double holds
// exactly. Sums and products of such numbers are exact in doubles while every
// partial result stays below 2^53 in size.
bool is_double_integer(const NumericValue& v) noexcept {
  // to_double rounds toward zero, so an integer of 2^53 or more gives a
  // double of 2^53 or more, never a smaller `approx`.
  return v.exact && std::fabs(v.approx) < kExactIntegerDoubleLimit && v.exact->is_integer() &&
         v.exact->to_double() == v.approx;
}

// The coefficient of `v` in `equation`; none when it has no such term.
const NumericValue* coefficient_of(const DisplayedEquation& equation, char v) noexcept {
  for (const auto& [letter, c] : equation.terms) {
    if (letter == v) return &c;
  }
  return nullptr;
}

// The residual in doubles when that is provably exact: integer coefficients,
// values and constant whose products and sums, bounded by sum |c*v| + |k|,
// stay below 2^53 (a bound that reaches 2^53 in exact arithmetic does so in
// rounded arithmetic too). None otherwise, or when a value is missing.
std::optional<double> integer_residual(const DisplayedEquation& equation, const std::vector<char>& variables,
                                         const VariableValues& values) noexcept {
  if (!is_double_integer(equation.constant)) return std::nullopt;
  double r = 0.0;
  double bound = std::fabs(equation.constant.approx);
  for (char v : variables) {
    const auto it = values.find(v);
    if (it == values.end() || !is_double_integer(it->second)) return std::nullopt;
    const NumericValue* coefficient = coefficient_of(equation, v);
    if (coefficient == nullptr) continue;  // 0 times a finite value
    if (!is_double_integer(*coefficient)) return std::nullopt;
    r += coefficient->approx * it->second.approx;
    bound += std::fabs(coefficient->approx) * std::fabs(it->second.approx);
  }
  if (!(bound < kExactIntegerDoubleLimit)) return std::nullopt;
  r += equation.constant.approx;
  return r;
}

// The residual of the candidate's values, exact where the coefficients and
// values are (enclosed where one is a power that is irrational): in doubles,
// products past 2^53 round, and the right solution of a system with large
// constants would leave a residual of whole units.
NumericValue residual(const DisplayedEquation& equation, const std::vector<char>& variables,
                      const VariableValues& values) {
  const NumericValue zero = NumericValue::integer(0);
  const NumericValue missing = NumericValue::approximate(std::numeric_limits<double>::quiet_NaN());
  NumericValue r = zero;
  for (char v : variables) {
    const NumericValue* coefficient = coefficient_of(equation, v);
    const auto it = values.find(v);
    r = r + (coefficient == nullptr ? zero : *coefficient) * (it == values.end() ? missing : it->second);
  }
  return r + equation.constant;
}

// The exact coefficient of `letter` in `equation` (zero when it has no such
// term); none when the coefficient was not read exactly.
std::optional<ExactNumber> exact_coefficient(const DisplayedEquation& equation, char letter) {
  for (const auto& [l, c] : equation.terms) {
    if (l == letter) return c.exact;
  }
  return ExactNumber();
}

// The one solution of the system read exactly (over the listed variables,
// other letters taking no part, as in the residuals), by Gauss-Jordan
// elimination; none when a coefficient is not exact, when the solution is not
// unique or does not exist, or when a step passes the bound of exact numbers.
std::optional<std::vector<ExactNumber>> exact_solution(const std::vector<DisplayedEquation>& equations,
                                                       const std::vector<char>& variables) {
  const std::size_t n = variables.size();
  std::vector<std::vector<ExactNumber>> rows;
  rows.reserve(equations.size());
  for (const DisplayedEquation& equation : equations) {
    std::vector<ExactNumber> row;
    row.reserve(n + 1);
    for (char v : variables) {
      std::optional<ExactNumber> c = exact_coefficient(equation, v);
      if (!c) return std::nullopt;
      row.push_back(std::move(*c));
    }
    if (!equation.constant.exact) return std::nullopt;
    row.push_back(equation.constant.exact->negated());
    rows.push_back(std::move(row));
  }
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    while (pivot < rows.size() && rows[pivot][col].is_zero()) ++pivot;
    if (pivot == rows.size()) return std::nullopt;  // a free variable: many solutions
    std::swap(rows[pivot], rows[col]);
    const ExactNumber lead = rows[col][col];
    for (ExactNumber& entry : rows[col]) {
      std::expected<ExactNumber, ExactFailure> scaled = entry.divided_by(lead);
      if (!scaled) return std::nullopt;
      entry = std::move(*scaled);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (r == col || rows[r][col].is_zero()) continue;
      const ExactNumber factor = rows[r][col];
      for (std::size_t k = col; k <= n; ++k) {
        std::expected<ExactNumber, ExactFailure> step = rows[col][k].times(factor);
        if (!step) return std::nullopt;
        step = rows[r][k].minus(*step);
        if (!step) return std::nullopt;
        rows[r][k] = std::move(*step);
      }
    }
  }
  // Rows past the variables reduce to 0 = rhs: any other rhs is a
  // contradiction, and there is no solution.
  for (std::size_t r = n; r < rows.size(); ++r) {
    if (!rows[r][n].is_zero()) return std::nullopt;
  }
  std::vector<ExactNumber> solution;
  solution.reserve(n);
  for (std::size_t i = 0; i < n; ++i) solution.push_back(std::move(rows[i][n]));
  return solution;
}

}  // namespace

bool is_expression_char(char c) noexcept {
  switch (c) {
    case '\t':
    case ' ':
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case '^':
    case '{':
    case '}':
      return true;
    default:
      return is_ascii_letter(c) || is_ascii_digit(c);
  }
}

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

std::optional<LayerDecision> check_linear_system_solution(const PublicProblem& problem,
                                                          const core::ValidatedJson& candidate) {
  if (!problem.says("system of equation") && !problem.says("gauss") && !problem.says("linear system")) {
    return std::nullopt;
  }
  // The equations are read from the first array: a second one may hold the
  // system the problem asks about.
  if (problem.says_more_than_once(kArrayBegin)) return std::nullopt;
  std::vector<char> named = blank_named_letters(problem.text());
  const std::vector<DisplayedEquation> equations = displayed_equations(problem.text(), named);
  if (equations.size() < 2 || equations.size() > kMaxExactSystemEquations) return std::nullopt;
  const std::vector<char> variables = system_variables(std::move(named), equations);
  if (variables.size() < 2 || variables.size() > equations.size()) return std::nullopt;
  const auto decoded = core::decode_validated_json(candidate);
  if (!decoded) return std::nullopt;
  const std::expected<VariableValues, VariableValuesFailure> values = candidate_variable_values(*decoded, variables);
  if (!values) {
    if (values.error() == VariableValuesFailure::Missing) return std::nullopt;
    return make_generic_decision(kLinearSystemSolutionCheck, kSystemAccepted, kSystemRejected, false);
  }
  Verdict verdict = Verdict::Match;
  bool all_exactly_zero = true;
  for (std::size_t i = 0; i < equations.size() && verdict != Verdict::Mismatch; ++i) {
    // Small integers, the common case, are summed exactly in doubles; an
    // integer residual is within the bound only when it is zero.
    if (const std::optional<double> fast = integer_residual(equations[i], variables, *values)) {
      if (*fast != 0.0) verdict = Verdict::Mismatch;
      continue;
    }
    const NumericValue r = residual(equations[i], variables, *values);
    all_exactly_zero = all_exactly_zero && r.exact && r.exact->is_zero();
    verdict = both(verdict, judge_match(r, NumericValue::integer(0), kResidualCloseness));
  }
  // The residual bound judges closeness; the solution, where the system has
  // one, keeps it from admitting values a whole unit off. Values that satisfy
  // every equation exactly are that solution, and need no guard.
  if (verdict != Verdict::Mismatch && !all_exactly_zero) {
    if (const std::optional<std::vector<ExactNumber>> solution = exact_solution(equations, variables)) {
      for (std::size_t i = 0; i < variables.size(); ++i) {
        const ExactNumber& value = (*solution)[i];
        verdict = both(verdict, judge_within_unit(values->at(variables[i]), NumericValue::exactly(value, value.to_double())));
      }
    }
  }
  return make_generic_decision(kLinearSystemSolutionCheck, kSystemAccepted, kSystemRejected, verdict);
}

std::optional<LayerDecision> check_public_structural_formula(const PublicProblem& problem,
                                                             const core::ValidatedJson& candidate) {
  const std::optional<json::Value> expected = derive_structural_formula_answer(problem);
  if (!expected) return std::nullopt;
  const auto decoded = core::decode_validated_json(candidate);
  const Verdict verdict = decoded ? candidate_value_matches(*decoded, *expected) : Verdict::Mismatch;
  return make_generic_decision(kPublicStructuralFormulaCheck, kStructuralAccepted, kStructuralRejected, verdict);
}

}  // namespace pellrun::orchestrator
