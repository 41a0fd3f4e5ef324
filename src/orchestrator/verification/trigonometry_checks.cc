#include "orchestrator/verification/trigonometry_checks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <expected>
#include <limits>
#include <numeric>

#include "core/text.h"
#include "orchestrator/verification/candidate_reading.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/exact_number.h"
#include "orchestrator/verification/problem_families.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::string_view kDoubleAngleAccepted =
    "Generic public trigonometry check accepted: the candidate satisfies cos(A)'s sign, the double-angle identities, "
    "and the resulting quadrant.";
constexpr std::string_view kDoubleAngleRejected =
    "Generic public trigonometry check rejected: the candidate does not satisfy cos(A)'s sign, the double-angle "
    "identities, and the resulting quadrant.";
constexpr std::string_view kCosSumAccepted =
    "Generic public trigonometry check accepted: the candidate roots satisfy the cosine-sum identity over the stated "
    "interval.";
constexpr std::string_view kCosSumRejected =
    "Generic public trigonometry check rejected: the candidate roots do not satisfy the cosine-sum identity over the "
    "stated interval.";

// The values a double-angle answer gives: cos(a), sin(2a), cos(2a), tan(2a)
// and the quadrant.
constexpr std::size_t kDoubleAngleValues = 5;
// Answers round their trigonometric values; four significant digits pass,
// however many units that spans (tan(2a) near cos(2a) = 0 is large).
constexpr double kDoubleAngleTolerance = 0.0007;
// Roots are usually given to five or six digits.
constexpr double kRootTolerance = 2e-5;
// At or below the double epsilon, cos(2a) counts as zero and tan(2a) as
// undefined.
constexpr double kDoubleEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kPi = 3.141592653589793;

// The coefficients of the template's two cosines, in order: each term's
// written coefficient, or 1 where none is written. None when one does not
// fit the range the roots are computed for.
std::optional<std::vector<std::int64_t>> cosine_coefficients(const TemplateMatch& read) {
  std::vector<std::int64_t> coefficients;
  for (const TemplateCapture& capture : read.captures()) {
    if (capture.name == "term") {
      coefficients.push_back(1);
    } else if (capture.name == "coefficient" && !coefficients.empty()) {
      const std::string_view digits = read.text_of(capture);
      std::int64_t value = 0;
      const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (ec != std::errc() || ptr != digits.data() + digits.size() || value > kMaxCosSumCoefficient) {
        return std::nullopt;
      }
      coefficients.back() = value;
    }
  }
  return coefficients;
}

struct Fraction {
  std::int64_t p;
  std::int64_t q;
};

void add_odd_fractions(std::int64_t denominator, std::vector<Fraction>& out) {
  for (std::int64_t k = 0; k < denominator; ++k) {
    const std::int64_t p = 2 * k + 1;
    const std::int64_t g = std::gcd(p, denominator);
    out.push_back({p / g, denominator / g});
  }
}

// The double-angle values of a stated sin(a) = s (|s| <= 1) and the sign of
// cos(a).
struct DoubleAngle {
  double cos_a;
  double sin_2a;
  double cos_2a;
  double tan_2a;
};

// cos(2a) = 1 - 2s^2 is computed exactly from the decimal s: in doubles,
// c*c - s*s cancels near 45 degrees and leaves an error as large as cos(2a)
// itself (sin(a)=0.707106781186548 gives -1.3878e-15 for -1.3452e-15, and a
// tan(2a) 3% off). cos(a) is the square root of the exact 1 - s^2, sin(2a) is
// 2s*cos(a), both to double accuracy, and tan(2a) their quotient with the
// exact cos(2a)'s double. None where the values are not one answer: where
// |s| >= 1 exactly (at 1 cos(a) is 0, of neither sign, and past it no angle
// has that sine, though a text just above 1 reads as the double 1), where
// s = 0 (2a lies on an axis, in no quadrant), where |cos(2a)| <=
// kDoubleEpsilon (on an axis, or too near one to tell), or when s has too
// many digits to square within the exact bound. `s` is the stated decimal,
// read both ways (read_decimal).
std::optional<DoubleAngle> double_angle_values(const NumericValue& s, bool cos_negative) {
  if (!s.exact || s.exact->is_zero()) return std::nullopt;
  const ExactNumber one = ExactNumber::from_i64(1);
  const std::expected<ExactNumber, ExactFailure> s_squared = s.exact->times(*s.exact);
  if (!s_squared || !(*s_squared < one)) return std::nullopt;
  const std::expected<ExactNumber, ExactFailure> cos_a_squared = one.minus(*s_squared);
  if (!cos_a_squared) return std::nullopt;
  const std::expected<ExactNumber, ExactFailure> cos_2a = cos_a_squared->minus(*s_squared);
  if (!cos_2a) return std::nullopt;
  const ExactNumber epsilon = *ExactNumber::from_double(kDoubleEpsilon);
  if (!(epsilon < *cos_2a) && !(*cos_2a < epsilon.negated())) return std::nullopt;
  double c = std::sqrt(std::max(0.0, cos_a_squared->to_double()));
  if (cos_negative) c = -c;
  const double cos2 = cos_2a->to_double();
  const double sin2 = (s.approx + s.approx) * c;
  return DoubleAngle{c, sin2, cos2, sin2 / cos2};
}

// The quadrant a text names, 1 to 4: a label "I" to "IV" or a digit, in
// either case, with the word "quadrant" before or after it at most
// ("Quadrant IV", "IV quadrant", "4"). None for any other text.
std::optional<int> quadrant_named(std::string_view text) {
  std::string words = core::ascii_lower(core::trim_white_space(text));
  constexpr std::string_view kWord = "quadrant";
  if (words.starts_with(kWord)) {
    words = std::string(core::trim_white_space(std::string_view(words).substr(kWord.size())));
  } else if (words.ends_with(kWord)) {
    words = std::string(core::trim_white_space(std::string_view(words).substr(0, words.size() - kWord.size())));
  }
  constexpr std::string_view kLabels[] = {"i", "ii", "iii", "iv"};
  for (int q = 1; q <= 4; ++q) {
    if (words == kLabels[q - 1] || (words.size() == 1 && words[0] == static_cast<char>('0' + q))) return q;
  }
  return std::nullopt;
}

// Whether a text is a quadrant's label alone ("IV", " iv "), as the check
// compares it.
bool is_quadrant_label(std::string_view text) {
  const std::string word = core::ascii_lower(core::trim_white_space(text));
  return word == "i" || word == "ii" || word == "iii" || word == "iv";
}

// The quadrant a candidate's value gives: a text as quadrant_named reads it,
// or a JSON integer from 1 to 4. None when it reads as no quadrant.
std::optional<int> quadrant_of(const json::Value& value) {
  if (const std::string* text = value.if_string()) return quadrant_named(*text);
  if (value.is_u64() && value.as_u64() >= 1 && value.as_u64() <= 4) return static_cast<int>(value.as_u64());
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> number_text_after_sin_a(std::string_view text) noexcept {
  constexpr std::string_view kPhrase = "sin(a)=";
  const std::size_t at = text.find(kPhrase);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t i = skip_white_space_from(text, at + kPhrase.size());
  if (i >= text.size()) return std::nullopt;
  const char first = text[i];
  if (first != '+' && first != '-' && first != '.' && !is_ascii_digit(first)) return std::nullopt;
  std::size_t end = i + 1;
  while (end < text.size() && (is_ascii_digit(text[end]) || text[end] == '.')) ++end;
  return text.substr(i, end - i);
}

std::optional<std::vector<double>> cos_sum_roots(std::int64_t a, std::int64_t b) {
  if (a < -kMaxCosSumCoefficient || a > kMaxCosSumCoefficient || b < -kMaxCosSumCoefficient ||
      b > kMaxCosSumCoefficient) {
    return std::nullopt;
  }
  // 2 cos((a+b)t/2) cos((a-b)t/2): each factor vanishes at odd multiples of
  // pi over its frequency.
  std::vector<Fraction> fractions;
  const std::int64_t m = a + b < 0 ? -(a + b) : a + b;
  const std::int64_t h = a - b < 0 ? -(a - b) : a - b;
  if (m >= 1) add_odd_fractions(m, fractions);
  if (a != b && h >= 1) add_odd_fractions(h, fractions);
  std::sort(fractions.begin(), fractions.end(), [](const Fraction& l, const Fraction& r) {
    const std::int64_t lhs = l.p * r.q;
    const std::int64_t rhs = r.p * l.q;
    return lhs != rhs ? lhs < rhs : l.q < r.q;
  });
  const auto last = std::unique(fractions.begin(), fractions.end(),
                                [](const Fraction& l, const Fraction& r) { return l.p == r.p && l.q == r.q; });
  fractions.erase(last, fractions.end());
  if (fractions.empty()) return std::nullopt;
  std::vector<double> roots;
  roots.reserve(fractions.size());
  for (const Fraction& f : fractions) roots.push_back(static_cast<double>(f.p) * kPi / static_cast<double>(f.q));
  return roots;
}

bool first_root_mismatch(std::span<const double> xs, std::span<const double> ys) noexcept {
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    if (!is_close(xs[i], ys[i], kRootTolerance)) return true;
  }
  return false;
}

bool any_text_contains_pi(std::span<const std::string> texts) {
  for (const std::string& text : texts) {
    if (core::ascii_lower(text).find("pi") != std::string::npos) return true;
    if (text.find("\u03c0") != std::string::npos) return true;
  }
  return false;
}

std::optional<LayerDecision> check_trig_double_angle(const PublicProblem& problem,
                                                     const core::ValidatedJson& candidate) {
  // One stated sin(a), one sign of cos(a), and the five values asked in the
  // order the candidate is read in.
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::TrigDoubleAngle);
  if (!read) return std::nullopt;
  // The blanks hold the whole answer in one, or a value each: two to four
  // leave some of the five values asked without a place.
  if (problem.answer_blanks() > 1 && problem.answer_blanks() < kDoubleAngleValues) return std::nullopt;
  const NumericValue* s = read->value_of("sine");
  if (s == nullptr || !std::isfinite(s->approx) || std::fabs(s->approx) > 1) return std::nullopt;
  const bool negative = read->has("cos_negative");
  // The sign as the phrases state it: one blank on each side of the
  // comparison or none, and only one sign stated.
  const bool says_negative = problem.says("cos(a) < 0") || problem.says("cos(a)<0");
  const bool says_positive = problem.says("cos(a) > 0") || problem.says("cos(a)>0");
  if (says_negative == says_positive || says_negative != negative) return std::nullopt;
  const std::optional<DoubleAngle> values = double_angle_values(*s, negative);
  if (!values) return std::nullopt;
  // Both are non-zero (double_angle_values), so 2a lies inside a quadrant.
  const int quadrant = values->cos_2a > 0 ? (values->sin_2a > 0 ? 1 : 4) : (values->sin_2a > 0 ? 2 : 3);
  // Four numbers and the quadrant, in the order asked: a candidate offering
  // more values lists answers rather than giving one, and one offering fewer
  // leaves a value out. Each number within the relative tolerance passes,
  // even where that spans units of a large tan(2a): the answer is asked to
  // four significant digits, not to the unit. A number past the bound (a
  // string too long to read) is one no check decides on: the model verifier
  // does, unless the rest is wrong; so does a value written in words the
  // check does not read ("minus 0.8", "the fourth").
  const std::optional<std::vector<NumericValue>> numbers =
      candidate_numbers_read_whole(candidate, kDoubleAngleValues);
  const std::vector<json::Value> leaves = candidate_leaves(candidate);
  const auto rejected = [] {
    return make_generic_decision(kTrigDoubleAngleCheck, kDoubleAngleAccepted, kDoubleAngleRejected, false);
  };
  if (!numbers || leaves.size() < kDoubleAngleValues) return rejected();
  // Numbers and strings each stand in their place among the numbers read.
  for (std::size_t i = 0; i + 1 < kDoubleAngleValues; ++i) {
    if (!leaves[i].is_number() && !leaves[i].is_string()) return rejected();
  }
  const auto right = [&numbers](std::size_t i, double expected) {
    const NumericValue& number = (*numbers)[i];
    if (number.too_large) return Verdict::Undecided;
    return is_close(number.best_double(), expected, kDoubleAngleTolerance) ? Verdict::Match : Verdict::Mismatch;
  };
  Verdict verdict = both(both(right(0, values->cos_a), right(1, values->sin_2a)),
                         both(right(2, values->cos_2a), right(3, values->tan_2a)));
  // The quadrant is answered by its label ("IV", in either case). A
  // quadrant written another way ("Quadrant IV", "4") is read, but is not
  // the label the problem asks for, and is refused as the check has always
  // refused it; a text that names no quadrant is left to the model verifier.
  const json::Value& quadrant_value = leaves[kDoubleAngleValues - 1];
  const std::optional<int> quadrant_given = quadrant_of(quadrant_value);
  const std::string* quadrant_text = quadrant_value.if_string();
  const bool bare_label = quadrant_text != nullptr && is_quadrant_label(*quadrant_text);
  const Verdict quadrant_verdict = quadrant_given && bare_label
                                       ? (quadrant_given == quadrant ? Verdict::Match : Verdict::Mismatch)
                                   : quadrant_given || !quadrant_value.is_string() ? Verdict::Mismatch
                                                                                  : Verdict::Undecided;
  return make_generic_decision(kTrigDoubleAngleCheck, kDoubleAngleAccepted, kDoubleAngleRejected,
                               both(verdict, quadrant_verdict));
}

std::optional<LayerDecision> check_trig_cos_sum_roots(const PublicProblem& problem,
                                                      const core::ValidatedJson& candidate) {
  // The sum of two cosines of whole multiples of theta, equal to zero on
  // [0, 2 pi).
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::TrigCosSumRoots);
  if (!read) return std::nullopt;
  // The interval ends at 2 pi itself ("2\\pi\\theta" bounds it by another
  // number).
  for (const TemplateCapture* upper : read->all("upper")) {
    if (!term_ends_at(problem.unmarked(), upper->end)) return std::nullopt;
  }
  const std::optional<std::vector<std::int64_t>> coefficients = cosine_coefficients(*read);
  if (!coefficients || coefficients->size() != 2) return std::nullopt;
  const std::int64_t a = (*coefficients)[0];
  const std::int64_t b = (*coefficients)[1];
  if (a == 0 || b == 0 || a == b) return std::nullopt;
  const std::optional<std::vector<double>> roots = cos_sum_roots(a, b);
  // A blank past the roots asks for what the equation does not give.
  if (!roots || problem.answer_blanks() > roots->size()) return std::nullopt;
  // More values than roots: a list of guesses, not the roots.
  const std::optional<std::vector<NumericValue>> numbers = candidate_numbers_up_to(candidate, roots->size());
  if (!numbers) return make_generic_decision(kTrigCosSumRootsCheck, kCosSumAccepted, kCosSumRejected, false);
  // A root past the bound (a string too long to read) is one no check decides
  // on.
  for (const NumericValue& number : *numbers) {
    if (number.too_large) return std::nullopt;
  }

  std::vector<double> xs;
  for (const NumericValue& number : *numbers) xs.push_back(number.approx);
  // A list read whole, every value of it a number, that holds fewer values
  // than there are roots leaves a root out, as one with more adds one.
  if (!xs.empty() && xs.size() < roots->size() && candidate_leaves(candidate).size() == xs.size()) {
    return make_generic_decision(kTrigCosSumRootsCheck, kCosSumAccepted, kCosSumRejected, false);
  }
  if (xs.size() != roots->size()) {
    const std::vector<std::string> strings = candidate_strings(candidate);
    // Roots written as multiples of pi are not judged here.
    if (any_text_contains_pi(strings)) return std::nullopt;
    xs.clear();
    for (const std::string& text : strings) {
      // Roots written with decimal commas ("0,785398") would each be read
      // as two numbers.
      for (const TextNumber& number : extract_text_numbers(text)) {
        if (!number_stands_whole(text, number.start, number.end)) return std::nullopt;
        xs.push_back(number.value.approx);
      }
    }
    if (xs.size() != roots->size()) return std::nullopt;
  }
  std::sort(xs.begin(), xs.end(), [](double l, double r) { return std::strong_order(l, r) < 0; });
  return make_generic_decision(kTrigCosSumRootsCheck, kCosSumAccepted, kCosSumRejected,
                               !first_root_mismatch(xs, *roots));
}

}  // namespace pellrun::orchestrator
