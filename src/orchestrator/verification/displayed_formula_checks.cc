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
#include "orchestrator/verification/structural_candidate.h"
#include "orchestrator/verification/structural_formula.h"
#include "orchestrator/verification/problem_families.h"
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

// Residual bound of a substituted solution: |r| <= 1e-8 * max(|r|, 1).
constexpr Closeness kResidualCloseness = relative_closeness(1e-8);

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

// Whether a side is read with its numbers whole: the reader drops its
// layout, which must join no two numbers ("1 1/2" would be 11/2; a blank
// between thousands groups is read, "1 000" is 1000), and a letter after a
// number must be a variable's.
//
// A letter after a number (attached or after blanks) is a variable's where
// the system has it as one: the blanks name it (`named`, lower case), or they
// name none and it writes no exponent ("3k+2m=11", "2M+3B=7"). Any other
// letter there makes the number an amount ("x+y=5m" in metres, "156k",
// "1.2M") or one in scientific form ("33E+12"), which the side would read as
// a coefficient.
bool side_reads_whole(std::string_view side, const std::vector<char>& named) noexcept {
  if (layout_joins_digits(side, kSideLayout)) return false;
  for (std::size_t i = 0; i + 1 < side.size(); ++i) {
    if (!(is_ascii_digit(side[i]) || side[i] == '.')) continue;
    std::size_t letter = i + 1;
    while (letter < side.size() && (side[letter] == ' ' || side[letter] == '\t')) ++letter;
    if (letter == side.size() || !is_ascii_letter(side[letter])) continue;
    const bool variable = named.empty() ? !writes_exponent(side, letter)
                                        : std::ranges::binary_search(named, ascii_lower_char(side[letter]));
    if (!variable) return false;
  }
  return true;
}

// Whether both sides of a displayed equation are read with their numbers
// whole (side_reads_whole). LaTeX's thin space "\\," is a blank there
// ("1\\,000" reads 1000).
bool sides_read_whole(std::string_view shown, const std::vector<char>& named) {
  const std::string piece = replace_all(shown, "\\,", " ");
  const std::size_t eq = piece.find('=');
  if (eq == std::string::npos) return false;
  return side_reads_whole(std::string_view(piece).substr(0, eq), named) &&
         side_reads_whole(std::string_view(piece).substr(eq + 1), named);
}

// The letters captured under `name`, lower case, in the order they are
// written, without repeats.
std::vector<char> letters_named(const TemplateMatch& read, std::string_view name) {
  std::vector<char> letters;
  for (const TemplateCapture* variable : read.all(name)) {
    const char letter = ascii_lower_char(read.text_of(*variable).front());
    if (std::ranges::find(letters, letter) == letters.end()) letters.push_back(letter);
  }
  return letters;
}

// The letters whose values are asked, in the order the problem asks for
// them: a candidate that lists its values gives them in that order. They
// are named by the answer blanks ("x = [ANS], y = [ANS]") or by the
// question ("for x and y", "what are x and y?"); where both name them, they
// must name the same letters in the same order, else none (which order a
// list of values follows is not known).
std::optional<std::vector<char>> asked_letters(const TemplateMatch& read) {
  std::vector<char> blanks = letters_named(read, "blank_variable");
  std::vector<char> named = letters_named(read, "variable");
  if (!blanks.empty() && !named.empty() && blanks != named) return std::nullopt;
  return blanks.empty() ? named : blanks;
}

// The system's unknowns: every letter of its equations, ascending, without
// repeats.
std::vector<char> system_unknowns(const std::vector<DisplayedEquation>& equations) {
  std::vector<char> unknowns;
  for (const DisplayedEquation& equation : equations) {
    for (const auto& term : equation.terms) unknowns.push_back(term.first);
  }
  core::sort_unique(unknowns);
  return unknowns;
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

// Whether `v` is surely not zero: exactly, or by an enclosure that does not
// hold zero. A value known only by its double is not.
bool surely_nonzero(const NumericValue& v) noexcept {
  if (v.too_large) return false;
  if (v.exact) return !v.exact->is_zero();
  return v.bounds && !v.bounds->holds_zero();
}

// Whether `v` is exactly zero.
bool exactly_zero(const NumericValue& v) noexcept { return !v.too_large && v.exact && v.exact->is_zero(); }

// `v` with the double that best stands for it: elimination steps on doubles
// drift (a coefficient 100000000000000001 - 100000000000000000 is 0 in
// doubles, and dividing by it infinite), while its exact value or enclosure
// does not.
NumericValue settled(NumericValue v) noexcept {
  if (v.exact || v.bounds) v.approx = v.best_double();
  return v;
}

// The one solution of the system over `unknowns` (every letter of its
// equations), by Gauss-Jordan elimination on the values as read: exact where
// the coefficients are, enclosed where one is a power known only so. None
// unless the solution surely exists and is unique: each pivot must be surely
// non-zero (a column with none is a free unknown, or one that cannot be told
// from one), and each row left over must reduce to 0 = 0 exactly (any other
// is a contradiction, or one that cannot be ruled out). None too when a step
// passes the bound of exact numbers.
std::optional<std::vector<NumericValue>> unique_solution(const std::vector<DisplayedEquation>& equations,
                                                         const std::vector<char>& unknowns) {
  const std::size_t n = unknowns.size();
  const NumericValue zero = NumericValue::integer(0);
  std::vector<std::vector<NumericValue>> rows;
  rows.reserve(equations.size());
  for (const DisplayedEquation& equation : equations) {
    std::vector<NumericValue> row;
    row.reserve(n + 1);
    for (char v : unknowns) {
      const NumericValue* c = coefficient_of(equation, v);
      row.push_back(c == nullptr ? zero : *c);
    }
    row.push_back(-equation.constant);
    for (NumericValue& entry : row) entry = settled(std::move(entry));
    rows.push_back(std::move(row));
  }
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    while (pivot < rows.size() && !surely_nonzero(rows[pivot][col])) ++pivot;
    if (pivot == rows.size()) return std::nullopt;
    std::swap(rows[pivot], rows[col]);
    const NumericValue lead = rows[col][col];
    for (NumericValue& entry : rows[col]) entry = settled(entry / lead);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (r == col || exactly_zero(rows[r][col])) continue;
      const NumericValue factor = rows[r][col];
      for (std::size_t k = col; k <= n; ++k) rows[r][k] = settled(rows[r][k] - rows[col][k] * factor);
    }
  }
  for (std::size_t r = n; r < rows.size(); ++r) {
    if (!exactly_zero(rows[r][n])) return std::nullopt;
  }
  std::vector<NumericValue> solution;
  solution.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    NumericValue& value = rows[i][n];
    if (value.too_large || !std::isfinite(value.approx)) return std::nullopt;
    solution.push_back(std::move(value));
  }
  return solution;
}

}  // namespace

std::optional<LayerDecision> check_linear_system_solution(const PublicProblem& problem,
                                                          const core::ValidatedJson& candidate) {
  // One displayed system, and at most the blanks of its variables.
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::LinearSystemSolution);
  if (!read) return std::nullopt;
  // Equations numbered one a line are one system's where they are numbered
  // from 1; "7. 2x + y = 5\n8. x - y = 1" are a sheet's items.
  if (!read->numbered_from_one("item_number", 0, std::numeric_limits<std::size_t>::max())) return std::nullopt;
  const std::optional<std::vector<char>> asked_in_order = asked_letters(*read);
  if (!asked_in_order) return std::nullopt;
  const std::vector<char>& asked = *asked_in_order;
  std::vector<char> named = asked;  // ascending, for side_reads_whole
  core::sort_unique(named);
  std::vector<DisplayedEquation> equations;
  for (const TemplateCapture* shown : read->all("equation")) {
    const DisplayedEquation* equation = TemplateMatch::formula_of<DisplayedEquation>(*shown);
    if (equation == nullptr || !sides_read_whole(read->text_of(*shown), named)) return std::nullopt;
    equations.push_back(*equation);
  }
  if (equations.size() < 2 || equations.size() > kMaxExactSystemEquations) return std::nullopt;
  // The system is solved whole, over every letter of its equations, and
  // decides only where it surely has exactly one solution: a dependent system
  // ("x+y=3, 2x+2y=6") has many and an inconsistent one none, and values
  // that satisfy its equations are no answer then.
  const std::vector<char> unknowns = system_unknowns(equations);
  // A count said of the system ("both equations", "the two values", "a 3x3
  // system") is that of its equations and its unknowns.
  for (const auto& [mark, count] : {std::pair{"two", 2uz}, std::pair{"three", 3uz}}) {
    if (read->has(mark) && (equations.size() != count || unknowns.size() != count)) return std::nullopt;
  }
  // The letters it is said to be in ("the system in x and y") are all its
  // unknowns.
  if (read->has("all_letters") && !std::ranges::is_permutation(named, unknowns)) return std::nullopt;
  const std::optional<std::vector<NumericValue>> solution = unique_solution(equations, unknowns);
  if (!solution) return std::nullopt;
  // The values asked for are those the blanks or names ask for, else every
  // unknown; each must be one of the unknowns (a letter the equations do not
  // hold has no value they fix).
  const std::vector<char> variables = asked.empty() ? unknowns : asked;
  // A blank past the values asked asks for what the system does not give;
  // more blanks than one but fewer than the values do not say which value
  // each holds.
  const std::size_t blanks = problem.answer_blanks();
  if (variables.size() < 2 || (blanks > 1 && blanks != variables.size())) return std::nullopt;
  VariableValues solved;
  for (std::size_t i = 0; i < unknowns.size(); ++i) solved[unknowns[i]] = (*solution)[i];
  for (char v : variables) {
    if (!solved.contains(v)) return std::nullopt;
  }
  const auto decoded = core::decode_validated_json(candidate);
  if (!decoded) return std::nullopt;
  const std::expected<VariableValues, VariableValuesFailure> values = candidate_variable_values(*decoded, variables);
  if (!values) {
    if (values.error() == VariableValuesFailure::Missing) return std::nullopt;
    return make_generic_decision(kLinearSystemSolutionCheck, kSystemAccepted, kSystemRejected, false);
  }
  // The candidate's values stand for the unknowns asked for, and the
  // solution's for the others ("Give x and y" of a system in x, y and z).
  VariableValues substituted = solved;
  for (const auto& [letter, value] : *values) substituted[letter] = value;
  Verdict verdict = Verdict::Match;
  bool all_exactly_zero = true;
  for (std::size_t i = 0; i < equations.size() && verdict != Verdict::Mismatch; ++i) {
    // Small integers, the common case, are summed exactly in doubles; an
    // integer residual is within the bound only when it is zero.
    if (const std::optional<double> fast = integer_residual(equations[i], unknowns, substituted)) {
      if (*fast != 0.0) verdict = Verdict::Mismatch;
      continue;
    }
    const NumericValue r = residual(equations[i], unknowns, substituted);
    all_exactly_zero = all_exactly_zero && r.exact && r.exact->is_zero();
    verdict = both(verdict, judge_match(r, NumericValue::integer(0), kResidualCloseness));
  }
  // The residual bound judges closeness; the solution keeps it from
  // admitting values a whole unit off. Values that satisfy every equation
  // exactly are that solution, and need no guard.
  if (verdict != Verdict::Mismatch && !all_exactly_zero) {
    for (char v : variables) verdict = both(verdict, judge_within_unit(values->at(v), solved.at(v)));
  }
  return make_generic_decision(kLinearSystemSolutionCheck, kSystemAccepted, kSystemRejected, verdict);
}

std::optional<LayerDecision> check_public_structural_formula(const PublicProblem& problem,
                                                             const core::ValidatedJson& candidate) {
  const std::optional<StructuralAnswer> expected = structural_formula_answer(problem);
  if (!expected) return std::nullopt;
  const auto decoded = core::decode_validated_json(candidate);
  const Verdict verdict = decoded ? judge_structural_candidate(*decoded, *expected) : Verdict::Mismatch;
  return make_generic_decision(kPublicStructuralFormulaCheck, kStructuralAccepted, kStructuralRejected, verdict);
}

}  // namespace pellrun::orchestrator
