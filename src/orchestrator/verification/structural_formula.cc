#include "orchestrator/verification/structural_formula.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/text.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/numeric_value.h"
#include "orchestrator/verification/fraction_readers.h"
#include "orchestrator/verification/public_problem.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

// What the polynomial and fraction readers drop before they read terms.
constexpr std::string_view kPolynomialLayout = " ${}";
// The square a partial fraction's numerator starts with.
constexpr std::string_view kXSquared = "x^2";

// Two concentrations closer than the double epsilon cannot be told apart.
constexpr double kDoubleEpsilon = std::numeric_limits<double>::epsilon();

// The places of the numbers each form reads (number_stands_in_pattern): a
// number that is one term of the quantity there ("8 feet and 6 inches",
// "2\pi\left(\frac{k}{n}\right)", "$1.25m") leaves the form unread.
//
// The angle: "angle C is" D "degrees more than angle A".
constexpr std::string_view kAngleCues[] = {"is"};
constexpr std::string_view kAngleUnits[] = {"degrees", "degree", "\u00b0", "^\\circ", "^{\\circ}"};
constexpr std::string_view kAngleFollows[] = {"more"};
constexpr NumberPattern kAnglePattern{.cues = kAngleCues, .units = kAngleUnits, .follows = kAngleFollows};
// The tree's distance: "anchored in the ground" G "feet from its base"; the
// wire: "The wire is" W "feet longer than the height".
constexpr std::string_view kFeet[] = {"feet", "foot", "ft"};
constexpr std::string_view kGroundCues[] = {"ground"};
constexpr std::string_view kGroundFollows[] = {"from", "away"};
constexpr NumberPattern kGroundPattern{.cues = kGroundCues, .units = kFeet, .follows = kGroundFollows};
constexpr std::string_view kWireCues[] = {"is"};
constexpr std::string_view kWireFollows[] = {"longer"};
constexpr NumberPattern kWirePattern{.cues = kWireCues, .units = kFeet, .follows = kWireFollows};
// The power function's coefficient: "y =" K "x", then the end of the phrase
// or "is" ("y = 3x is a power function"); its sign is its own.
constexpr std::string_view kCoefficientCues[] = {"="};
constexpr std::string_view kCoefficientUnits[] = {"x"};
constexpr std::string_view kCoefficientFollows[] = {"is", "$"};
constexpr NumberPattern kCoefficientPattern{.cues = kCoefficientCues,
                                            .signed_number = true,
                                            .units = kCoefficientUnits,
                                            .follows = kCoefficientFollows};
// The mixture: "A" S "% solution is mixed with a" S "% solution to make" G
// "grams of a" S "% solution".
constexpr std::string_view kStrengthCues[] = {"a", "an"};
constexpr std::string_view kStrengthUnits[] = {"%", "\\%", "percent"};
constexpr std::string_view kStrengthFollows[] = {"solution"};
constexpr NumberPattern kStrengthPattern{
    .cues = kStrengthCues, .units = kStrengthUnits, .follows = kStrengthFollows};
constexpr std::string_view kAmountCues[] = {"make", "makes"};
constexpr std::string_view kAmountUnits[] = {"grams", "gram", "g"};
constexpr std::string_view kAmountFollows[] = {"of"};
constexpr NumberPattern kAmountPattern{.cues = kAmountCues, .units = kAmountUnits, .follows = kAmountFollows};
// The first prize: "$" P, or P "dollars", then "and" or the end of the phrase.
constexpr std::string_view kPrizeCues[] = {"$"};
constexpr std::string_view kPrizeFollows[] = {"and"};
constexpr NumberPattern kPrizePattern{.cues = kPrizeCues, .follows = kPrizeFollows};
constexpr std::string_view kPrizeWordCues[] = {"is"};
constexpr std::string_view kPrizeWordUnits[] = {"dollars", "dollar"};
constexpr NumberPattern kPrizeWordPattern{
    .cues = kPrizeWordCues, .units = kPrizeWordUnits, .follows = kPrizeFollows};
// The closed form's factor: the sum's opening "^{n}", then F and the term
// "\left(\frac{k}{n}\right)" or "\frac{k}{n}" that ends the sum.
constexpr std::string_view kFactorCues[] = {"^{n}", "^n"};
constexpr std::string_view kFactorUnits[] = {"\\left(\\frac{k}{n}\\right)", "\\frac{k}{n}"};
constexpr std::string_view kFactorFollows[] = {"$", "=", "\\)", "\\]"};
constexpr NumberPattern kFactorPattern{.cues = kFactorCues, .units = kFactorUnits, .follows = kFactorFollows};
// The partial fraction's constant: "x^2" and its signed constant, the whole
// of the numerator.
constexpr std::string_view kConstantCues[] = {"x^2", "x^{2}"};
constexpr NumberPattern kConstantPattern{.cues = kConstantCues, .signed_number = true};
// Horner's point: "{\color{blue}" X "}", its sign its own.
constexpr std::string_view kPointCues[] = {"\\color{blue}", "\\color{blue}{"};
constexpr std::string_view kPointFollows[] = {"}"};
constexpr NumberPattern kPointPattern{.cues = kPointCues, .signed_number = true, .follows = kPointFollows};

// A number of an answer, written from its exact value (format_number_compact):
// every form derives its numbers exactly from the decimals the problem
// states, since doubles past 2^53 (a mixture of 1e16 grams) would write a
// value a unit or more off. None when a number was not read, or went past the
// bound of exact numbers: the form then does not read.
std::optional<std::string> c(const std::optional<NumericValue>& value) {
  if (!value || !value->exact) return std::nullopt;
  return format_number_compact(*value->exact);
}

// An array of the texts, or none when one of them is none.
std::optional<json::Value> string_array(std::initializer_list<std::optional<std::string>> items) {
  json::Array array;
  array.reserve(items.size());
  for (const std::optional<std::string>& item : items) {
    if (!item) return std::nullopt;
    array.emplace_back(*item);
  }
  return json::Value(std::move(array));
}

std::optional<json::Value> triangle_angle_relation(const PublicProblem& p) {
  if (!p.says("in triangle")) return std::nullopt;
  if (!p.says("angle $b$ is twice") && !p.says("angle b is twice") && !p.normalised_has("bistwiceaslargeasa")) {
    return std::nullopt;
  }
  if (!p.says("angle $c$") && !p.says("angle c") && !p.normalised_has("measureofanglec")) return std::nullopt;
  if (p.answer_blanks() < 3) return std::nullopt;
  std::optional<std::string_view> rest = p.from("angle $c$");
  if (!rest) rest = p.from("angle c");
  if (!rest) return std::nullopt;
  const std::optional<NumericValue> d = first_numeric_value_in_text(*rest, kAnglePattern);
  if (!d || !std::isfinite(d->approx) || d->approx < 0 || d->approx >= 180) return std::nullopt;
  const NumericValue a = (NumericValue::integer(180) - *d) / NumericValue::integer(4);
  return string_array({c(a), c(a + a), c(*d + a)});
}

std::optional<json::Value> tree_held_by_wire(const PublicProblem& p) {
  for (std::string_view phrase : {"tree is supported by a wire", "anchored in the ground", "wire is",
                                  "longer than the height", "variable $x$"}) {
    if (!p.says(phrase)) return std::nullopt;
  }
  if (p.answer_blanks() < 2) return std::nullopt;
  const std::optional<NumericValue> g = first_numeric_value_in_text(*p.from("anchored in the ground"), kGroundPattern);
  const std::optional<NumericValue> w = first_numeric_value_in_text(*p.from("wire is"), kWirePattern);
  if (!g || !w || !std::isfinite(g->approx) || !std::isfinite(w->approx) || g->approx <= 0 || w->approx <= 0) {
    return std::nullopt;
  }
  const std::optional<std::string> g_text = c(g);
  const std::optional<std::string> w_text = c(w);
  if (!g_text || !w_text) return std::nullopt;
  return string_array({fmt::format("{}^2 + (x-{})^2 = x^2", *g_text, *w_text), c((*w * *w + *g * *g) / (*w + *w))});
}

std::optional<json::Value> power_function(const PublicProblem& p) {
  if (!p.says("power function") || !p.says("exponent=") || !p.says("coefficient=") || p.answer_blanks() < 2) {
    return std::nullopt;
  }
  const std::size_t eq = p.normalised().find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view after = p.normalised().substr(eq + 1);
  const std::size_t x = after.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  std::optional<NumericValue> k = NumericValue::integer(1);
  if (x == 0) {
    // A bare x is read whole as well: "y = x" is the coefficient 1, while
    // "y = x^2" or "y = x + 1" state more than the x read.
    const std::size_t text_eq = p.text().find('=');
    if (text_eq == std::string_view::npos) return std::nullopt;
    std::size_t at = skip_white_space_from(p.text(), text_eq + 1);
    while (at < p.text().size() && p.text()[at] == '$') at = skip_white_space_from(p.text(), at + 1);
    if (at >= p.text().size() || p.text()[at] != 'x') return std::nullopt;
    if (!number_closes_pattern(p.text(), at, kCoefficientPattern)) return std::nullopt;
  } else {
    k = leading_numeric_value(after.substr(0, x));
    if (!k) return std::nullopt;
    // The fingerprint form joins what it drops: its "15x" may be "1.5x" or
    // "1,5x". The coefficient's digits must be a whole number of the text.
    const std::size_t digit = p.normalised().find_first_of("0123456789", eq + 1);
    if (!form_digits_stand_whole(p.normalised(), p.text(), digit)) return std::nullopt;
    // And stand as the coefficient of x: "y = 2\pi x" or "y = 3x^2" is none.
    const std::size_t first = *DigitPlaces(p.normalised(), p.text())(digit);
    std::size_t end = first;
    while (end < p.text().size() && is_ascii_digit(p.text()[end])) ++end;
    if (!number_stands_in_pattern(p.text(), first, end, kCoefficientPattern)) return std::nullopt;
  }
  return string_array({"1", c(k)});
}

std::optional<json::Value> mixture_of_solutions(const PublicProblem& p) {
  if (!p.says("solution") || !p.says("mixed") || !p.says("grams") || p.answer_blanks() < 2) return std::nullopt;
  // The numbers are read one run at a time: "1,500 grams" would be 1 and 500,
  // "12,5 grams" 12 and 5. A number among the four read that is not whole
  // leaves the problem alone; one elsewhere ("See point (1,500).") is not
  // read.
  constexpr std::size_t kAmounts = 4;  // the two strengths, the grams and the strength asked for
  const std::vector<TextNumber> numbers = extract_text_numbers(p.text());
  if (numbers.size() < kAmounts) return std::nullopt;
  std::vector<NumericValue> u;
  constexpr std::size_t kGrams = 2;
  for (std::size_t i = 0; i < kAmounts; ++i) {
    const NumberPattern& pattern = i == kGrams ? kAmountPattern : kStrengthPattern;
    if (!number_stands_in_pattern(p.text(), numbers[i].start, numbers[i].end, pattern)) return std::nullopt;
    u.push_back(numbers[i].value);
  }
  if (!std::isfinite(u[0].approx) || !std::isfinite(u[1].approx) || !std::isfinite(u[3].approx)) return std::nullopt;
  if (!std::isfinite(u[2].approx) || u[2].approx <= 0) return std::nullopt;
  if (!(std::fabs(u[0].approx - u[1].approx) > kDoubleEpsilon)) return std::nullopt;
  const NumericValue m = (u[3] - u[1]) * u[2] / (u[0] - u[1]);
  return string_array({c(m), c(u[2] - m)});
}

std::optional<json::Value> tripling_sequence(const PublicProblem& p) {
  if (!p.says("first") || !p.says("triples") || !p.says("additional") || !p.says("function") || p.answer_blanks() != 1) {
    return std::nullopt;
  }
  std::optional<NumericValue> v = first_dollar_value(p.text(), kPrizePattern);
  if (!v) v = first_numeric_value_in_text(p.text(), kPrizeWordPattern);
  if (!v || !std::isfinite(v->approx) || v->approx <= 0) return std::nullopt;
  const std::optional<std::string> text = c(v);
  if (!text) return std::nullopt;
  return json::Value(fmt::format("{}*3**(n-1)", *text));
}

std::optional<json::Value> closed_form_sum(const PublicProblem& p) {
  if (!p.says("closed form") || !p.normalised_has("sumlimits_{k=1}^{n}") || !p.normalised_has("frac{k}{n}") ||
      p.answer_blanks() != 1) {
    return std::nullopt;
  }
  std::size_t at = p.text().find("\\left(\\frac{k}{n}\\right)");
  if (at == std::string_view::npos) at = p.text().find("\\frac{k}{n}");
  if (at == std::string_view::npos) return std::nullopt;
  // Numbers are read one run at a time: 1,500 would be 500, 2,5 would be 5.
  const std::vector<TextNumber> numbers = extract_text_numbers(p.text().substr(0, at));
  if (numbers.empty()) return std::nullopt;
  if (!number_stands_in_pattern(p.text(), numbers.back().start, numbers.back().end, kFactorPattern)) {
    return std::nullopt;
  }
  const std::optional<std::string> text = c(numbers.back().value);
  if (!text) return std::nullopt;
  return json::Value(fmt::format("{}*(n+1)/2", *text));
}

// (r0 + r1 t)/(s0 + s1 t) equals (p0 + p1 t)/(q0 + q1 t) when the cross
// products agree coefficient by coefficient. They are computed exactly where
// the coefficients are: in doubles, q0*r1 + r0*q1 may cancel a whole unit
// and make two different fractions agree.
bool equivalent(const LinearFraction& target, const LinearFraction& option) noexcept {
  const NumericValue& p0 = target.numerator.constant;
  const NumericValue& p1 = target.numerator.coefficient;
  const NumericValue& q0 = target.denominator.constant;
  const NumericValue& q1 = target.denominator.coefficient;
  const NumericValue& r0 = option.numerator.constant;
  const NumericValue& r1 = option.numerator.coefficient;
  const NumericValue& s0 = option.denominator.constant;
  const NumericValue& s1 = option.denominator.coefficient;
  const auto agree = [](const NumericValue& u, const NumericValue& v) {
    return !u.too_large && !v.too_large && is_close(u.best_double(), v.best_double());
  };
  return agree(q0 * r0, p0 * s0) && agree(q0 * r1 + r0 * q1, s0 * p1 + p0 * s1) && agree(r1 * q1, s1 * p1);
}

// Whether the reader of a "\frac{..}{..}" text would join two numbers of an
// argument once its layout is dropped.
bool frac_joins_digits(std::string_view frac) {
  const std::optional<std::pair<std::string, std::string>> args = frac_arguments(frac);
  return args && (layout_joins_digits(args->first, kPolynomialLayout) ||
                  layout_joins_digits(args->second, kPolynomialLayout));
}

std::optional<json::Value> equivalent_expression_letters(const PublicProblem& p) {
  if (!p.says("equivalent") || !p.says("letter") || p.answer_blanks() != 1) return std::nullopt;
  const std::optional<std::string> target_text = frac_after_phrase(p.text(), "expression");
  if (!target_text || frac_joins_digits(*target_text)) return std::nullopt;
  const std::optional<LinearFraction> target = parse_frac_of_linear_polynomials(*target_text);
  if (!target) return std::nullopt;
  std::string letters;
  for (char letter : std::string_view("ABCDEF")) {
    const char marker[3] = {' ', letter, '.'};
    const std::size_t at = p.text().find(std::string_view(marker, 3));
    if (at == std::string_view::npos) continue;
    const std::size_t frac = p.text().find(kFracMarker, at + 3);
    if (frac == std::string_view::npos) continue;
    const std::optional<std::size_t> end = skip_frac_arguments(p.text(), frac);
    if (!end) continue;
    const std::string_view option_text = p.text().substr(frac, *end - frac);
    // An option read with two of its numbers joined would be judged on
    // another fraction: such a problem is left alone.
    if (frac_joins_digits(option_text)) return std::nullopt;
    const std::optional<LinearFraction> option = parse_frac_of_linear_polynomials(option_text);
    if (option && equivalent(*target, *option)) letters.push_back(letter);
  }
  if (letters.empty()) return std::nullopt;
  return json::Value(std::move(letters));
}

std::optional<json::Value> partial_fractions(const PublicProblem& p) {
  if (!p.says("partial fraction") || !p.normalised_has("frac{fx}{x}+frac{gx}{x^2}+frac{hx}{x+1}") || p.answer_blanks() < 3) {
    return std::nullopt;
  }
  const std::optional<std::string> frac = frac_after_phrase(p.text(), "partial fraction");
  if (!frac) return std::nullopt;
  const std::optional<std::pair<std::string, std::string>> args = frac_arguments(*frac);
  if (!args) return std::nullopt;
  const std::string denominator = normalize_fingerprint_text(args->second);
  if (denominator != "x^2x+1" && denominator != "x^3+x^2") return std::nullopt;
  const std::string numerator = normalize_fingerprint_text(args->first);
  const std::optional<NumericValue> a = constant_after_x_squared(numerator);
  if (!a) return std::nullopt;
  // The form drops points and commas: its "x^2+15" may be "x^2+1.5".
  const std::size_t digit = numerator.find_first_of("0123456789", kXSquared.size());
  if (digit != std::string::npos) {
    if (!form_digits_stand_whole(numerator, args->first, digit)) return std::nullopt;
    // And stand as the constant that ends the numerator: "x^2+3\pi" is none.
    const std::size_t first = *DigitPlaces(numerator, args->first)(digit);
    std::size_t end = first;
    while (end < args->first.size() && is_ascii_digit(args->first[end])) ++end;
    if (!number_stands_in_pattern(args->first, first, end, kConstantPattern)) return std::nullopt;
  }
  return string_array({c(-*a), c(*a), c(NumericValue::integer(1) + *a)});
}

// The polynomial text after "f(x)=", up to " is factored", else " is ", else
// the end, with '$' and then white space trimmed from both ends.
std::string_view horner_polynomial_text(const PublicProblem& p, std::size_t start) {
  std::size_t end = p.lowered().find(" is factored", start);
  if (end == std::string::npos) end = p.lowered().find(" is ", start);
  if (end == std::string_view::npos) end = p.text().size();
  std::string_view poly = p.text().substr(start, end - start);
  while (!poly.empty() && poly.front() == '$') poly.remove_prefix(1);
  while (!poly.empty() && poly.back() == '$') poly.remove_suffix(1);
  return core::trim_white_space(poly);
}

std::optional<json::Value> horner_steps(const PublicProblem& p) {
  if (!p.says("horner") || p.answer_blanks() < 2) return std::nullopt;
  constexpr std::string_view kFunction = "f(x)=";
  const std::size_t at = p.lowered().find(kFunction);
  if (at == std::string::npos) return std::nullopt;
  // Its layout is dropped, which must not join two numbers ("12 1/2x").
  const std::string_view polynomial = horner_polynomial_text(p, at + kFunction.size());
  if (layout_joins_digits(polynomial, kPolynomialLayout)) return std::nullopt;
  std::string compact;
  for (char ch : polynomial) {
    if (kPolynomialLayout.find(ch) == std::string_view::npos) compact.push_back(ch);
  }
  if (compact.empty()) return std::nullopt;
  PolynomialTerms terms;
  for (std::string_view term : split_signed_terms(compact)) {
    if (!add_polynomial_term(term, terms)) return std::nullopt;
  }
  const std::uint64_t degree = terms.rbegin()->first;
  if (degree < 1) return std::nullopt;
  const std::optional<std::string_view> point_text = p.from("f({\\color{blue}", true);
  if (!point_text) return std::nullopt;
  const std::optional<NumericValue> x0 = leading_numeric_value(*point_text);
  if (!x0) return std::nullopt;
  const std::size_t x0_start =
      static_cast<std::size_t>(point_text->data() - p.text().data()) + point_text->find_first_of("0123456789.");
  const std::size_t x0_end = std::min(p.text().find_first_not_of("0123456789.", x0_start), p.text().size());
  if (!number_stands_in_pattern(p.text(), x0_start, x0_end, kPointPattern)) return std::nullopt;
  const std::optional<std::string> x0_text = c(x0);
  if (!x0_text) return std::nullopt;

  // The coefficients are looked up in the sparse map one step at a time, and
  // only as many steps run as there are blanks to fill.
  auto coefficient = [&](std::uint64_t k) {
    const auto it = terms.find(k);
    return it == terms.end() ? NumericValue::integer(0) : it->second;
  };
  json::Array steps;
  NumericValue b = coefficient(degree);
  const std::optional<std::string> leading = c(b);
  if (!leading) return std::nullopt;
  steps.emplace_back(*leading);
  for (std::uint64_t k = degree; steps.size() < p.answer_blanks() && k > 0;) {
    --k;
    const NumericValue ck = coefficient(k);
    const std::optional<std::string> ck_text = c(ck);
    const std::optional<std::string> b_text = c(b);
    if (!ck_text || !b_text) return std::nullopt;
    steps.emplace_back(fmt::format("{}+{}*{}", *ck_text, *x0_text, *b_text));
    b = b * *x0 + ck;
  }
  return json::Value(std::move(steps));
}

}  // namespace

std::optional<json::Value> derive_structural_formula_answer(std::string_view problem) {
  const PublicProblem forms(problem);
  return derive_structural_formula_answer(forms);
}

std::optional<json::Value> derive_structural_formula_answer(const PublicProblem& forms) {
  using Recogniser = std::optional<json::Value> (*)(const PublicProblem&);
  constexpr Recogniser kRecognisers[] = {
      triangle_angle_relation, tree_held_by_wire, power_function,    mixture_of_solutions, tripling_sequence,
      closed_form_sum,         equivalent_expression_letters,       partial_fractions,    horner_steps,
  };
  for (Recogniser recognise : kRecognisers) {
    if (std::optional<json::Value> answer = recognise(forms)) return answer;
  }
  return std::nullopt;
}

}  // namespace pellrun::orchestrator
