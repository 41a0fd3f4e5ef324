#include "orchestrator/verification/algebra_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "orchestrator/verification/candidate_reading.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/linear_form.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::string_view kCompoundAccepted =
    "Generic public algebra check accepted: the candidate interval uses the tightest upper bound from the public "
    "compound inequality.";
constexpr std::string_view kCompoundRejected =
    "Generic public algebra check rejected: the candidate interval does not use the tightest upper bound from the "
    "public compound inequality.";
constexpr std::string_view kSlopeAccepted =
    "Generic public algebra check accepted: the candidate equals (y2-y1)/(x2-x1) for the symbolic affine coordinates "
    "in the public problem.";
constexpr std::string_view kSlopeRejectedFormat =
    "Generic public algebra check rejected: the candidate does not equal (y2-y1)/(x2-x1) for the symbolic affine "
    "coordinates in the public problem; the correct value is {}.";
constexpr std::string_view kTableAccepted =
    "Generic public algebra check accepted: the candidate is the affine equation determined by the public x/y table.";
constexpr std::string_view kTableRejected =
    "Generic public algebra check rejected: the candidate is not the affine equation determined by the public x/y "
    "table.";

constexpr std::string_view kLessOrEqualSign = "\u2264";
constexpr std::string_view kInfinitySign = "\u221e";

// The upper bound an interval string names: for a string holding infinity and
// a comma, the leading number of its second comma-separated field. None when
// that number is not the whole of its number ("4,000", "4 000", "4,5",
// "4,2345", "3/4", see number_stands_whole): its first part is not the bound.
std::optional<NumericValue> interval_upper_bound(std::string_view text) {
  const std::string lowered = replace_all(core::ascii_lower(text), kInfinitySign, "infinity");
  if (lowered.find("infinity") == std::string::npos) return std::nullopt;
  // The first comma is the same in the text as written, whose bound is read.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(comma + 1);
  std::optional<NumericValue> bound = leading_numeric_value(rest.substr(0, rest.find(',')));
  if (!bound) return std::nullopt;
  // The bound's digits are the first of the field (only blanks, brackets and
  // a sign may come before them).
  constexpr std::string_view kNumberRunChars = "0123456789.";
  const std::size_t start = comma + 1 + rest.find_first_of(kNumberRunChars);
  const std::size_t end = std::min(text.find_first_not_of(kNumberRunChars, start), text.size());
  if (!number_stands_whole(text, start, end)) return std::nullopt;
  return bound;
}

using Point = std::pair<std::string_view, std::string_view>;

// The first two parenthesised groups, in order of their '(', that split at a
// comma of their own (not one inside a nested group) into two non-empty
// texts. Brackets are matched in one pass with a stack, so a text full of
// unmatched or nested parentheses costs linear time.
std::vector<Point> first_two_points(std::string_view text) {
  struct Group {
    std::size_t open;
    std::size_t close = std::string_view::npos;
    std::size_t comma = std::string_view::npos;
  };
  std::vector<Group> groups;
  std::vector<std::size_t> open;  // indexes into groups of the unclosed '('
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      open.push_back(groups.size());
      groups.push_back(Group{i});
    } else if (c == ')') {
      if (!open.empty()) {
        groups[open.back()].close = i;
        open.pop_back();
      }
    } else if (c == ',' && !open.empty() && groups[open.back()].comma == std::string_view::npos) {
      groups[open.back()].comma = i;
    }
  }
  std::vector<Point> points;
  for (const Group& g : groups) {
    if (g.close == std::string_view::npos || g.comma == std::string_view::npos) continue;
    const std::string_view left = text.substr(g.open + 1, g.comma - g.open - 1);
    const std::string_view right = text.substr(g.comma + 1, g.close - g.comma - 1);
    if (left.empty() || right.empty()) continue;
    points.emplace_back(left, right);
    if (points.size() == 2) break;
  }
  return points;
}

// Whether a coordinate, a view into `text`, is read with its numbers whole:
// the linear-form reader multiplies numbers that white space parts ("1 000"
// is 0, "1 1/2" is 0.5), and a number at either end of the coordinate must
// not go on beyond it.
bool coordinate_stands_whole(std::string_view text, std::string_view coordinate) noexcept {
  const auto number_char = [](char c) { return is_ascii_digit(c) || c == '.'; };
  for (std::size_t i = 0; i < coordinate.size(); ++i) {
    if (!number_char(coordinate[i])) continue;
    const std::size_t next = skip_white_space_from(coordinate, i + 1);
    if (next > i + 1 && next < coordinate.size() && number_char(coordinate[next])) return false;
  }
  const std::string_view trimmed = core::trim_white_space(coordinate);
  if (trimmed.empty()) return true;
  const std::size_t first = static_cast<std::size_t>(trimmed.data() - text.data());
  const std::size_t last = first + trimmed.size();
  if (number_char(text[first]) && number_goes_on_before(text, first)) return false;
  return !(number_char(text[last - 1]) && number_goes_on_after(text, last));
}

// The thousands separators a bound is read across, as the fingerprint form
// the bounds are found in drops them between groups ("4,000", "4 000" and
// "4\,000" are 4000): a comma, a blank, a no-break, narrow no-break or thin
// space and LaTeX's thin space.
constexpr std::string_view kBoundGroupSeparators[] = {",", " ", "\u00a0", "\u202f", "\u2009", "\\,"};

// The place of a bound: "x \leq", "x ≤" or "x <=", a sign and a bracket at
// most ("x \leq (-4)"), the bound, and the end of the phrase: "and", "in",
// "for" or "$" after it, a remark ("(2 marks)"), or "and" or a comma before
// the next relation ("x \leq 4 and 8 \geq x"). "x \leq 2\pi", "x \leq 2e"
// and "x \leq 3 + 4" are no bound of 2 or 3.
constexpr std::string_view kBoundCues[] = {"leq", "\u2264", "<="};
constexpr std::string_view kBoundFollows[] = {"and", "in", "for", "$"};
constexpr std::string_view kRelations[] = {"\\leq", "\\geq", "\\le",  "\\ge", "\\lt", "\\gt", "\\neq", "\u2264",
                                           "\u2265", "\u2260", "<=",    ">=",   "<",    ">",    "="};
constexpr NumberPattern kBoundPattern{.cues = kBoundCues,
                                      .signed_number = true,
                                      .bracketed = true,
                                      .follows = kBoundFollows,
                                      .remarks = true,
                                      .relations = kRelations};

// The place of a table's number: a bracket, a comma, ":", "=", "and" or the
// start of a phrase before it (a sign its own), and a closing bracket, "and"
// or the end of the phrase after it; "and" joins an x to its y ("1 and 5").
constexpr std::string_view kTableCues[] = {"(", ",", ":", "=", "and", "&"};
constexpr std::string_view kTableFollows[] = {")", "and", "&", "\\\\"};
constexpr std::string_view kTableJoins[] = {"and"};
constexpr NumberPattern kTablePattern{.cues = kTableCues,
                                      .opens_phrase = true,
                                      .signed_number = true,
                                      .follows = kTableFollows,
                                      .joins = kTableJoins};

// The bound whose first digit stands at `digit` of the problem text, read
// there: digits with thousands groups (kBoundGroupSeparators) and a point
// and digits, or a point and digits; none when that is not the whole of its
// number ("4 (2 marks)" is 4, "4{,}000" and "4,5" are none) or does not stand
// in the place of a bound (kBoundPattern).
std::optional<NumericValue> bound_at(std::string_view text, std::size_t digit) {
  std::size_t start = digit;
  std::size_t end = digit + grouped_number_length(text.substr(digit), kBoundGroupSeparators);
  if (digit > 0 && text[digit - 1] == '.' && (digit < 2 || !is_ascii_digit(text[digit - 2]))) {
    start = digit - 1;  // ".5"
    end = digit;
    while (end < text.size() && is_ascii_digit(text[end])) ++end;
  }
  if (!number_stands_in_pattern(text, start, end, kBoundPattern)) return std::nullopt;
  std::string digits;
  for (char c : text.substr(start, end - start)) {
    if (is_ascii_digit(c) || c == '.') digits.push_back(c);
  }
  return read_decimal(digits);
}

// The smaller bound: by exact value when both are exact, else by double.
bool below(const NumericValue& l, const NumericValue& r) noexcept {
  if (l.exact && r.exact) return *l.exact < *r.exact;
  return l.approx < r.approx;
}

}  // namespace

std::optional<LayerDecision> check_compound_upper_bound_inequality(const PublicProblem& problem,
                                                                   const core::ValidatedJson& candidate) {
  if (!problem.says("compound inequality") && !problem.says("solve the inequality") &&
      !problem.says("solve each inequality")) {
    return std::nullopt;
  }
  // The bounds are found in the fingerprint form with its points kept, and
  // read in the problem text: the form drops characters between digits and
  // joins them ("x \leq 4 (2 marks)" reads 42 there). It keeps every digit in
  // order, so a bound's first digit there is the same-numbered digit of the
  // text.
  const std::string text = replace_all(
      replace_all(normalize_fingerprint_text_keeping_points(problem.text()), kLessOrEqualSign, "leq"), "<=", "leq");
  constexpr std::string_view kBound = "xleq";
  const std::string_view t = text;
  DigitPlaces digit_in_problem(t, problem.text());
  std::size_t bounds = 0;
  NumericValue tightest;
  for (std::size_t at = t.find(kBound); at != std::string_view::npos;
       at = t.find(kBound, one_character_after(t, at + kBound.size()))) {
    // A bound that reads as no number ("x \leq \pi", "x \leq y") leaves the
    // tightest one unknown.
    const std::size_t from = at + kBound.size();
    if (!leading_numeric_value(t.substr(from))) return std::nullopt;
    const std::optional<std::size_t> digit = digit_in_problem(t.find_first_of("0123456789", from));
    if (!digit) return std::nullopt;
    std::optional<NumericValue> bound = bound_at(problem.text(), *digit);
    if (!bound) return std::nullopt;
    // Its sign is the form's: the one before it after brackets and blanks.
    const std::size_t sign = t.find_first_not_of(" ()[]{}", from);
    if (t[sign] == '-') bound = -*bound;
    if (bounds == 0 || below(*bound, tightest)) tightest = std::move(*bound);
    ++bounds;
  }
  if (bounds < 2) return std::nullopt;
  std::optional<NumericValue> upper;
  for (const std::string& s : candidate_strings(candidate)) {
    upper = interval_upper_bound(s);
    if (upper) break;
  }
  if (!upper) return std::nullopt;
  return make_generic_decision(kCompoundUpperBoundCheck, kCompoundAccepted, kCompoundRejected,
                               judge_match(*upper, tightest));
}

std::optional<LayerDecision> check_symbolic_two_point_slope(const PublicProblem& problem,
                                                            const core::ValidatedJson& candidate) {
  if (!problem.says("slope of the line") || !problem.says("passing through") || !problem.says("points")) {
    return std::nullopt;
  }
  // A second slope asked about is not the one of the first two points.
  if (problem.says_more_than_once("slope of the line")) return std::nullopt;
  const std::vector<Point> points = first_two_points(problem.text());
  if (points.size() < 2) return std::nullopt;
  for (const Point& point : points) {
    if (!coordinate_stands_whole(problem.text(), point.first) ||
        !coordinate_stands_whole(problem.text(), point.second)) {
      return std::nullopt;
    }
  }
  const std::optional<LinearForm> x1 = parse_complete_linear_form(points[0].first);
  if (!x1) return std::nullopt;
  const std::optional<LinearForm> y1 = parse_complete_linear_form(points[0].second);
  if (!y1) return std::nullopt;
  const std::optional<LinearForm> x2 = parse_complete_linear_form(points[1].first);
  if (!x2) return std::nullopt;
  const std::optional<LinearForm> y2 = parse_complete_linear_form(points[1].second);
  if (!y2) return std::nullopt;
  const LinearForm dx = difference(*x2, *x1);
  const LinearForm dy = difference(*y2, *y1);
  bool exactly_affine_in_h = true;
  for (const NumericValue* component : {&dx.constant, &dx.a, &dx.x, &dy.constant, &dy.a, &dy.x}) {
    if (!is_approximately_zero(*component)) return std::nullopt;
    exactly_affine_in_h = exactly_affine_in_h && component->exact && component->exact->is_zero();
  }
  if (is_approximately_zero(dx.h)) return std::nullopt;
  NumericValue slope = dy.h / dx.h;
  // Components that are only approximately zero leave the slope a double:
  // the one that best stands for the quotient (its doubles may have
  // cancelled).
  if (!exactly_affine_in_h) slope = NumericValue::approximate(slope.best_double());
  const std::optional<NumericValue> c = sole_candidate_number(candidate);
  const Verdict verdict = c ? judge_match(*c, slope) : Verdict::Mismatch;
  const std::string rejected =
      fmt::format(fmt::runtime(kSlopeRejectedFormat), format_number_shortest(slope.best_double()));
  return make_generic_decision(kSymbolicTwoPointSlopeCheck, kSlopeAccepted, rejected, verdict);
}

std::optional<LayerDecision> check_linear_table_equation(const PublicProblem& problem,
                                                         const core::ValidatedJson& candidate) {
  if (!problem.says("linear equation") || !problem.says("x-values") || !problem.says("y-values")) return std::nullopt;
  // Every number of the text is read: each must be the whole of its number
  // ("1,500" would be 1 and 500, "12,5" 12 and 5, "1 1/2" 1, 1 and 2) and
  // stand in the table's place ("2 * 3" would be 2 and 3, "3!" 3).
  std::vector<NumericValue> numbers;
  for (TextNumber& number : extract_text_numbers(problem.text())) {
    if (!number_stands_in_pattern(problem.text(), number.start, number.end, kTablePattern)) return std::nullopt;
    numbers.push_back(std::move(number.value));
  }
  if (numbers.size() < 4 || numbers.size() % 2 != 0) return std::nullopt;
  const double x0 = numbers[0].best_double();
  if (!std::isfinite(x0)) return std::nullopt;
  std::optional<std::size_t> other;
  for (std::size_t i = 2; i < numbers.size(); i += 2) {
    if (!is_close(numbers[i].best_double(), x0)) {
      other = i;
      break;
    }
  }
  if (!other) return std::nullopt;
  const NumericValue dx = numbers[*other] - numbers[0];
  const NumericValue slope = (numbers[*other + 1] - numbers[1]) / dx;
  const NumericValue intercept = numbers[1] - numbers[0] * slope;
  // Each point's distance from the line is taken on the values, exact where
  // the table's numbers are: in doubles, x*m + b cancels where x*m is large
  // and the line's value small, and a point whole units off reads as on it.
  for (std::size_t i = 0; i < numbers.size(); i += 2) {
    const NumericValue p = numbers[i] * slope + intercept;
    if (p.too_large || !is_close(numbers[i + 1].best_double(), p.best_double())) return std::nullopt;
  }
  const std::vector<std::string> strings = candidate_strings(candidate);
  const bool accepted = !strings.empty() && any_text_matches_linear_expression(strings, slope, intercept);
  return make_generic_decision(kLinearTableEquationCheck, kTableAccepted, kTableRejected, accepted);
}

}  // namespace pellrun::orchestrator
