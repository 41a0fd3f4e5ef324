#include "orchestrator/verification/algebra_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "orchestrator/verification/candidate_reading.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/exact_number.h"
#include "orchestrator/verification/linear_form.h"
#include "orchestrator/verification/problem_families.h"
#include "orchestrator/verification/real_set_answer.h"
#include "orchestrator/verification/template_places.h"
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

// A slope may be given its name: "m = 3", "slope = 3".
constexpr std::string_view kSlopeNames[] = {"m", "slope"};
constexpr ValueWriting kSlopeWriting{kSlopeNames, {}};

// The smaller bound: by exact value when both are exact, else by double.
bool below(const NumericValue& l, const NumericValue& r) noexcept {
  if (l.exact && r.exact) return *l.exact < *r.exact;
  return l.approx < r.approx;
}

// Whether two sets are written alike: the same intervals, ends of the same
// kinds and brackets, and numbers of the same value.
bool same_set(const std::vector<Interval>& a, const std::vector<Interval>& b) {
  const auto same_end = [](const IntervalEnd& x, const IntervalEnd& y) {
    return x.kind == y.kind && x.closed == y.closed &&
           (x.kind != IntervalEnd::Kind::Number || same_value(x.value, y.value));
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_end(a[i].low, b[i].low) || !same_end(a[i].high, b[i].high)) return false;
  }
  return true;
}

// The set an answer writes against the interval (-infinity, m]: one interval
// must have that left end, open, and a closed right end that matches m
// (judge_match); "(-infinity, 4)", "[-infinity, 4]" and "(infinity, 4]" are
// other sets. A union is that interval only where a part reaches down to
// minus infinity and no part passes m; whether its parts fill it is left
// open.
Verdict set_verdict(const std::vector<Interval>& parts, const NumericValue& m) {
  using Kind = IntervalEnd::Kind;
  if (parts.size() == 1) {
    const Interval& only = parts.front();
    if (only.low.kind != Kind::MinusInfinity || only.low.closed || only.high.kind != Kind::Number ||
        !only.high.closed) {
      return Verdict::Mismatch;
    }
    return judge_match(only.high.value, m);
  }
  bool unbounded_below = false;
  for (const Interval& part : parts) {
    unbounded_below = unbounded_below || part.low.kind == Kind::MinusInfinity;
    if (part.high.kind == Kind::PlusInfinity) return Verdict::Mismatch;
    if (part.high.kind == Kind::Number && judge_match(part.high.value, m) != Verdict::Match &&
        below(m, part.high.value)) {
      return Verdict::Mismatch;
    }
  }
  return unbounded_below ? Verdict::Undecided : Verdict::Mismatch;
}

// The set the candidate answers with, read whole, and judged against
// (-infinity, m]: values that read as different sets, or a boolean or null
// beside one, are several answers; a value that reads as no set (a bare
// number, another writing) leaves the answer to the model verifier.
Verdict candidate_set_verdict(const core::ValidatedJson& candidate, const NumericValue& m) {
  const std::vector<json::Value> leaves = candidate_leaves(candidate);
  if (leaves.empty()) return Verdict::Undecided;
  std::optional<std::vector<Interval>> set;
  bool unread = false;
  for (const json::Value& leaf : leaves) {
    if (!leaf.is_string()) {
      if (leaf.is_number()) {
        unread = true;
        continue;
      }
      return Verdict::Mismatch;  // a boolean or null
    }
    std::optional<std::vector<Interval>> read = read_real_set(leaf.as_string());
    if (!read) {
      unread = true;
    } else if (!set) {
      set = std::move(read);
    } else if (!same_set(*set, *read)) {
      return Verdict::Mismatch;
    }
  }
  if (unread || !set) return Verdict::Undecided;
  return set_verdict(*set, m);
}

// The line a candidate's value writes: an expression in x, perhaps named
// ("y = 2x + 3", "f(x) = 2x + 3", spacing anywhere), or a number (the line
// y = that number). None when it is no such expression whole.
std::optional<LinearForm> line_written(const json::Value& value) {
  if (value.is_number()) {
    std::optional<NumericValue> number = json_value_as_numeric_value(value);
    if (!number) return std::nullopt;
    LinearForm constant;
    constant.constant = std::move(*number);
    return constant;
  }
  const std::string* text = value.if_string();
  if (text == nullptr) return std::nullopt;
  std::string_view rest = core::trim_white_space(*text);
  for (std::string_view name : {"y", "Y", "f(x)", "y(x)"}) {
    if (!rest.starts_with(name)) continue;
    const std::string_view after = core::trim_white_space(rest.substr(name.size()));
    if (after.starts_with('=')) rest = core::trim_white_space(after.substr(1));
    break;
  }
  return parse_complete_linear_form(rest);
}

// Whether a text names y with blanks before its '=' ("y = 2x + 3"): the
// check has always read y's equation as "y=" and refused that writing, and
// refuses it still.
bool y_named_apart(const json::Value& value) {
  const std::string* text = value.if_string();
  if (text == nullptr) return false;
  const std::string_view rest = core::trim_white_space(*text);
  if (!rest.starts_with('y') && !rest.starts_with('Y')) return false;
  const std::string_view after = rest.substr(1);
  if (after.empty() || (after.front() != ' ' && after.front() != '\t')) return false;
  const std::string_view equation = core::trim_white_space(after);
  return equation.starts_with('=') && parse_complete_linear_form(core::trim_white_space(equation.substr(1)));
}

// The candidate's line, read whole, against y = m x + b: lines that differ,
// or a boolean or null beside one, are several answers; a value that is no
// line in x ("y = 2x + 3 for x > 0", "two x plus three") leaves the answer to
// the model verifier. A line with another letter is another expression.
Verdict candidate_line_verdict(const core::ValidatedJson& candidate, const NumericValue& m, const NumericValue& b) {
  const std::vector<json::Value> leaves = candidate_leaves(candidate);
  if (leaves.empty()) return Verdict::Mismatch;
  std::optional<Verdict> verdict;
  bool unread = false;
  for (const json::Value& leaf : leaves) {
    if (!leaf.is_string() && !leaf.is_number()) return Verdict::Mismatch;  // a boolean or null
    if (y_named_apart(leaf)) return Verdict::Mismatch;
    const std::optional<LinearForm> line = line_written(leaf);
    if (!line) {
      unread = true;
      continue;
    }
    Verdict v = Verdict::Mismatch;
    if (is_approximately_zero(line->a) && is_approximately_zero(line->h)) {
      v = both(judge_match(line->x, m), judge_match(line->constant, b));
    }
    // Two lines, one of them the answer and one not, are two answers.
    if (verdict && ((*verdict == Verdict::Match) != (v == Verdict::Match))) return Verdict::Mismatch;
    verdict = verdict ? both(*verdict, v) : v;
  }
  if (unread || !verdict) return Verdict::Undecided;
  return *verdict;
}

// The number a table's cell holds: its place's value, or, for a cell its
// template reads as digits (a CSV row "1,5", which no number place reads),
// the signed number its text is, whole, with no digit or decimal part
// going on after it in the problem.
std::optional<NumericValue> table_cell(const TemplateMatch& read, const TemplateCapture& cell, std::string_view text) {
  if (cell.value) return cell.value;
  const std::string_view written = read.text_of(cell);
  const std::optional<PlaceRead> number = read_place(PlaceKind::Signed, written, 0);
  if (!number || number->end != written.size() || !number->value) return std::nullopt;
  const std::string_view after = text.substr(cell.end);
  if (!after.empty() && (is_ascii_digit(after.front()) || (after.size() > 1 && after.front() == '.' &&
                                                           is_ascii_digit(after[1])))) {
    return std::nullopt;
  }
  return number->value;
}

// Whether a line holds two numbers or more and no letter: a row ("3 9",
// "| 3 | 9 |"). A number is a run of digits, with a point between two
// digits inside it.
bool bare_row(std::string_view line) noexcept {
  std::size_t numbers = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (is_ascii_letter(line[i])) return false;
    const bool goes_on =
        i > 0 && (is_ascii_digit(line[i - 1]) || (line[i - 1] == '.' && i >= 2 && is_ascii_digit(line[i - 2])));
    if (is_ascii_digit(line[i]) && !goes_on) ++numbers;
  }
  return numbers >= 2;
}

// Whether `v` is a decimal that ends: v * 10^k is an integer for some k (its
// denominator holds no prime but 2 and 5). A slope asked in decimal form is
// one the check compares only then; 1/3 written as a decimal is rounded.
bool ends_as_decimal(const ExactNumber& v) noexcept {
  const ExactNumber ten = ExactNumber::from_u64(10);
  ExactNumber scaled = v;
  for (int digits = 0; digits <= 40; ++digits) {
    if (scaled.is_integer()) return true;
    std::expected<ExactNumber, ExactFailure> next = scaled.times(ten);
    if (!next) return false;
    scaled = std::move(*next);
  }
  return false;
}

// Whether a line of `text` outside the table's lines, those that [first,
// last) touches, is a row: one that the template left to the text around
// the problem (where a line of numbers may read as a heading), so that the
// rows read are not the whole table.
bool rows_outside(std::string_view text, std::size_t first, std::size_t last) noexcept {
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const bool in_table = start < last && end > first;
    if (!in_table && bare_row(text.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::optional<LayerDecision> check_compound_upper_bound_inequality(const PublicProblem& problem,
                                                                   const core::ValidatedJson& candidate) {
  // Upper bounds of x and nothing else: another relation, a coefficient or
  // a union would change the interval.
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::CompoundUpperBound);
  if (!read) return std::nullopt;
  // One set is asked: more blanks than one ask for more than the interval.
  const std::vector<const TemplateCapture*> blanks = read->all("blank");
  if (blanks.size() > 1) return std::nullopt;
  // A line's label after the blank starts another item ("4) [ANS]\n5) x <= 12 and x <= 5"): the blank is that
  // item's before it.
  const std::vector<const TemplateCapture*> labels = read->all("label_number");
  if (!blanks.empty() && std::ranges::any_of(labels, [&](const TemplateCapture* label) {
        return label->start > blanks.front()->start;
      })) {
    return std::nullopt;
  }
  // Bounds labelled a line each are one inequality's parts only where they
  // are labelled from 1 (or "a", "i"), in order, and the inequality is named
  // compound, never beside "each problem" ("Solve the compound
  // inequality.\n1. x <= 7\n2. x <= 4"); "7. x <= 7\n8. x <= 4", "c) ... d)
  // ...", "Solve the inequality.\n1. ...\n2. ..." and "For each problem, ..."
  // are a sheet's items, each a problem of its own.
  if (const TemplateCapture* core = read->first("core")) {
    const auto in_core = [core](const TemplateCapture* label) {
      return label->start >= core->start && label->end <= core->end;
    };
    const std::vector<const TemplateCapture*> letters = read->all("label_letter");
    if (std::ranges::count_if(labels, in_core) + std::ranges::count_if(letters, in_core) > 1) {
      constexpr std::string_view kEachItem[] = {"each problem", "each item", "each exercise", "each question",
                                                "every problem", "every item", "every exercise", "every question"};
      const std::string_view lowered = problem.unmarked_lowered();
      const auto first_letter = std::ranges::find_if(letters, in_core);
      const bool letters_start_at_a =
          first_letter == letters.end() || core::ascii_lower(read->text_of(**first_letter)) == "a" ||
          core::ascii_lower(read->text_of(**first_letter)) == "i";
      if (!letters_start_at_a || !read->numbered_from_one("label_number", core->start, core->end) ||
          !lowered.contains("compound") ||
          std::ranges::any_of(kEachItem, [&](std::string_view each) { return lowered.contains(each); })) {
        return std::nullopt;
      }
    }
  }
  std::size_t bounds = 0;
  NumericValue tightest;
  for (const TemplateCapture* bound : read->all("bound")) {
    if (!bound->value) return std::nullopt;
    if (bounds == 0 || below(*bound->value, tightest)) tightest = *bound->value;
    ++bounds;
  }
  if (bounds < 2) return std::nullopt;
  // The solution is the interval (-infinity, m] of the tightest bound m.
  return make_generic_decision(kCompoundUpperBoundCheck, kCompoundAccepted, kCompoundRejected,
                               candidate_set_verdict(candidate, tightest));
}

// Whether the candidate is one expression in a, h and x, read whole, that
// still holds one of them ("5h", "-2h", "5a + 5h"): it varies with the
// letter, so it is never the one number the points' slope is.
bool answer_varies_with_letters(const core::ValidatedJson& candidate) {
  const std::vector<json::Value> leaves = candidate_leaves(candidate);
  if (leaves.size() != 1 || !leaves.front().is_string()) return false;
  const std::optional<LinearForm> form =
      parse_complete_linear_form(core::trim_white_space(leaves.front().as_string()));
  return form && !form->is_constant();
}

std::optional<LayerDecision> check_symbolic_two_point_slope(const PublicProblem& problem,
                                                            const core::ValidatedJson& candidate) {
  // The slope of the line through exactly the two points stated.
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::SymbolicTwoPointSlope);
  if (!read) return std::nullopt;
  const std::vector<const TemplateCapture*> xs = read->all("x");
  const std::vector<const TemplateCapture*> ys = read->all("y");
  if (xs.size() != 2 || ys.size() != 2) return std::nullopt;
  // Points named in the question ("the points P and Q") are the two points
  // stated under those names, each once.
  const std::vector<const TemplateCapture*> names = read->all("point_name");
  const std::vector<const TemplateCapture*> refs = read->all("point_ref");
  if (!refs.empty()) {
    const auto named = [&](const TemplateCapture* ref) {
      return std::ranges::any_of(names, [&](const TemplateCapture* name) {
        return read->text_of(*name) == read->text_of(*ref);
      });
    };
    if (names.size() != 2 || read->text_of(*names[0]) == read->text_of(*names[1]) || refs.size() != 2 ||
        read->text_of(*refs[0]) == read->text_of(*refs[1]) || !named(refs[0]) || !named(refs[1])) {
      return std::nullopt;
    }
  }
  const LinearForm* x1 = TemplateMatch::formula_of<LinearForm>(*xs[0]);
  const LinearForm* y1 = TemplateMatch::formula_of<LinearForm>(*ys[0]);
  const LinearForm* x2 = TemplateMatch::formula_of<LinearForm>(*xs[1]);
  const LinearForm* y2 = TemplateMatch::formula_of<LinearForm>(*ys[1]);
  if (!x1 || !y1 || !x2 || !y2) return std::nullopt;
  const LinearForm dx = difference(*x2, *x1);
  const LinearForm dy = difference(*y2, *y1);
  // The points must differ in h alone for the slope to be one number: a
  // difference known exactly must be exactly zero ((a, 3a + 2) and
  // (a + h, 3(a + h) + 2.0000000001) have the slope 3 + 1e-10/h, no number).
  bool exactly_affine_in_h = true;
  for (const NumericValue* component : {&dx.constant, &dx.a, &dx.x, &dy.constant, &dy.a, &dy.x}) {
    if (!is_approximately_zero(*component)) return std::nullopt;
    if (component->exact && !component->exact->is_zero()) return std::nullopt;
    exactly_affine_in_h = exactly_affine_in_h && component->exact;
  }
  if (is_approximately_zero(dx.h)) return std::nullopt;
  NumericValue slope = dy.h / dx.h;
  // Components that are only approximately zero leave the slope a double:
  // the one that best stands for the quotient (its doubles may have
  // cancelled).
  if (!exactly_affine_in_h) slope = NumericValue::approximate(slope.best_double());
  // An answer asked as an integer is the slope only where the slope is one.
  if (read->has("integer_answer") && !(slope.exact && slope.exact->is_integer())) return std::nullopt;
  if (read->has("decimal_answer") && !(slope.exact && ends_as_decimal(*slope.exact))) return std::nullopt;
  const auto numbers = candidate_numbers_read_whole(candidate, 1, kSlopeWriting);
  const Verdict verdict = answer_varies_with_letters(candidate)      ? Verdict::Mismatch
                          : numbers && !numbers->empty() ? judge_match(numbers->front(), slope)
                                                         : Verdict::Mismatch;
  const std::string rejected =
      fmt::format(fmt::runtime(kSlopeRejectedFormat), format_number_shortest(slope.best_double()));
  return make_generic_decision(kSymbolicTwoPointSlopeCheck, kSlopeAccepted, rejected, verdict);
}

std::optional<LayerDecision> check_linear_table_equation(const PublicProblem& problem,
                                                         const core::ValidatedJson& candidate) {
  // The table's x and y values, read in whichever layout it is written in,
  // as points in order: (x0, y0), (x1, y1), ...
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::LinearTableEquation);
  if (!read) return std::nullopt;
  const std::vector<const TemplateCapture*> xs = read->all("x");
  const std::vector<const TemplateCapture*> ys = read->all("y");
  if (xs.size() != ys.size()) return std::nullopt;
  std::vector<NumericValue> numbers;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    std::optional<NumericValue> x = table_cell(*read, *xs[i], problem.unmarked());
    std::optional<NumericValue> y = table_cell(*read, *ys[i], problem.unmarked());
    if (!x || !y) return std::nullopt;
    numbers.push_back(std::move(*x));
    numbers.push_back(std::move(*y));
  }
  if (numbers.size() < 4 || numbers.size() % 2 != 0) return std::nullopt;
  if (rows_outside(problem.unmarked(), std::min(xs.front()->start, ys.front()->start),
                   std::max(xs.back()->end, ys.back()->end))) {
    return std::nullopt;
  }
  const double x0 = numbers[0].best_double();
  if (!std::isfinite(x0)) return std::nullopt;
  // Two x values are one where both are exact and equal, or, where one is
  // not exact, where they are close; the line is one only through two
  // distinct x values.
  std::optional<std::size_t> other;
  for (std::size_t i = 2; i < numbers.size(); i += 2) {
    const bool distinct = numbers[i].exact && numbers[0].exact ? *numbers[i].exact != *numbers[0].exact
                                                                : !is_close(numbers[i].best_double(), x0);
    if (distinct) {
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
  // Every point must lie on that one line: exactly where the values are
  // exact ((1, 5), (2, 7), (3, 9.0000000001) lie on no line), else within the
  // closeness.
  for (std::size_t i = 0; i < numbers.size(); i += 2) {
    const NumericValue p = numbers[i] * slope + intercept;
    if (p.too_large) return std::nullopt;
    const NumericValue& y = numbers[i + 1];
    const bool on_line = p.exact && y.exact ? *p.exact == *y.exact : is_close(y.best_double(), p.best_double());
    if (!on_line) return std::nullopt;
  }
  return make_generic_decision(kLinearTableEquationCheck, kTableAccepted, kTableRejected,
                               candidate_line_verdict(candidate, slope, intercept));
}

}  // namespace pellrun::orchestrator
