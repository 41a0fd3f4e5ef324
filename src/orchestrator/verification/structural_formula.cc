#include "orchestrator/verification/structural_formula.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "core/text.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/numeric_value.h"
#include "orchestrator/verification/fraction_readers.h"
#include "orchestrator/verification/problem_families.h"
#include "orchestrator/verification/public_problem.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

// What the polynomial and fraction readers drop before they read terms.
constexpr std::string_view kPolynomialLayout = " ${}";

// A formula as its term readers read it: its layout dropped ("x^{2} + 3" is
// "x^2+3"). The template read it whole, so this joins no two numbers.
std::string without_layout(std::string_view formula) {
  std::string compact;
  for (char ch : formula) {
    if (kPolynomialLayout.find(ch) == std::string_view::npos) compact.push_back(ch);
  }
  return compact;
}

// Two concentrations closer than the double epsilon cannot be told apart.
constexpr double kDoubleEpsilon = std::numeric_limits<double>::epsilon();

// A number of an answer, written from its exact value (format_number_compact):
// every form derives its numbers exactly from the decimals the problem
// states, since doubles past 2^53 (a mixture of 1e16 grams) would write a
// value a unit or more off. None when a number was not read, or went past the
// bound of exact numbers: the form then does not read.
std::optional<std::string> c(const std::optional<NumericValue>& value) {
  if (!value || !value->exact) return std::nullopt;
  return format_number_compact(*value->exact);
}

// Whether two numbers read from the problem are the same number.
bool same_number(const NumericValue& a, const NumericValue& b) {
  return a.exact && b.exact && *a.exact == *b.exact;
}

// What the forms test of their numbers before they derive an answer, on
// exact values: a value not known exactly passes none of them, and the form
// then does not read.
bool is_not_negative(const NumericValue& v) noexcept { return v.exact && v.exact->sign() >= 0; }
bool is_nonzero(const NumericValue& v) noexcept { return v.exact && !v.exact->is_zero(); }
// A strength in percent, from 0 to 100.
bool is_within_percent(const NumericValue& v) {
  return v.exact && v.exact->sign() >= 0 && !(ExactNumber::from_i64(100) < *v.exact);
}
// Whether `v` lies strictly between `a` and `b`, in either order.
bool strictly_between(const NumericValue& v, const NumericValue& a, const NumericValue& b) noexcept {
  if (!v.exact || !a.exact || !b.exact) return false;
  return (*a.exact < *v.exact && *v.exact < *b.exact) || (*b.exact < *v.exact && *v.exact < *a.exact);
}

// The units and names an answer's numbers may be written with: the units
// the problem states its quantities in, and the names its blanks give them.
// A degree in the writings answers give it: words, the degree sign and the
// ordinal sign that stands for it, and LaTeX's forms.
constexpr std::string_view kDegreeUnits[] = {"degrees",    "degree", "\u00b0",    "\u00ba",      "^\\circ",
                                             "^{\\circ}", "\\circ", "^\\degree", "^{\\degree}", "\\degree"};
constexpr std::string_view kFootUnits[] = {"feet", "foot", "ft"};
constexpr std::string_view kGramUnits[] = {"grams", "gram", "g"};
constexpr std::string_view kNameA[] = {"A"};
constexpr std::string_view kNameB[] = {"B"};
constexpr std::string_view kNameC[] = {"C"};
constexpr std::string_view kNameF[] = {"f"};
constexpr std::string_view kNameG[] = {"g"};
constexpr std::string_view kNameH[] = {"h"};
constexpr std::string_view kNameX[] = {"x"};
constexpr std::string_view kNameExponent[] = {"exponent"};
constexpr std::string_view kNameCoefficient[] = {"coefficient"};

// A number of the answer, written with c(); none when c gives none.
std::optional<AnswerPart> number_part(const std::optional<NumericValue>& value,
                                      std::span<const std::string_view> units = {},
                                      std::span<const std::string_view> names = {}) {
  std::optional<std::string> text = c(value);
  if (!text) return std::nullopt;
  AnswerPart part;
  part.text = std::move(*text);
  part.value = *value;
  part.units = units;
  part.names = names;
  return part;
}

// An expression in `variable` of the answer.
AnswerPart function_part(std::string text, char variable, ExponentialPolynomial function) {
  AnswerPart part;
  part.kind = AnswerPart::Kind::Function;
  part.text = std::move(text);
  part.variable = variable;
  part.function = std::move(function);
  return part;
}

// The answer of the parts: an array of their texts, or the one text where
// `listed` is false. None when a part is none.
std::optional<StructuralAnswer> answer_of(std::initializer_list<std::optional<AnswerPart>> parts,
                                          bool listed = true) {
  StructuralAnswer answer;
  json::Array array;
  for (const std::optional<AnswerPart>& part : parts) {
    if (!part) return std::nullopt;
    array.emplace_back(part->text);
    answer.parts.push_back(*part);
  }
  answer.expected = listed ? json::Value(std::move(array)) : json::Value(answer.parts.front().text);
  return answer;
}

// n^0 * b^n * c, or none past the bounds.
std::optional<ExponentialPolynomial> exponential(const NumericValue& c, std::int64_t base) {
  if (!c.exact) return std::nullopt;
  return ExponentialPolynomial::term(*c.exact, 0, ExactNumber::from_i64(base));
}

// The value read at a place of the form's template, or `otherwise` where the
// place is optional and nothing stands there.
std::optional<NumericValue> place(const TemplateMatch& read, std::string_view name,
                                  std::optional<NumericValue> otherwise = std::nullopt) {
  if (const TemplateCapture* capture = read.first(name)) return capture->value;
  return otherwise;
}

std::optional<StructuralAnswer> triangle_angle_relation(const PublicProblem& p) {
  // B = 2A and C = A + d, and the three angles asked.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::TriangleAngleRelation);
  if (!read) return std::nullopt;
  const std::optional<NumericValue> d = place(*read, "angle");
  if (!d || !std::isfinite(d->approx) || d->approx < 0 || d->approx >= 180) return std::nullopt;
  const NumericValue a = (NumericValue::integer(180) - *d) / NumericValue::integer(4);
  return answer_of({number_part(a, kDegreeUnits, kNameA), number_part(a + a, kDegreeUnits, kNameB),
                    number_part(*d + a, kDegreeUnits, kNameC)});
}

std::optional<StructuralAnswer> tree_held_by_wire(const PublicProblem& p) {
  // The wire's foot G feet from the tree, the wire W feet longer than the
  // height asked.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::TreeHeldByWire);
  if (!read || !read->all_same_text("unit")) return std::nullopt;
  const std::optional<NumericValue> g = place(*read, "ground");
  const std::optional<NumericValue> w = place(*read, "wire");
  if (!g || !w || !std::isfinite(g->approx) || !std::isfinite(w->approx) || g->approx <= 0 || w->approx <= 0) {
    return std::nullopt;
  }
  const std::optional<std::string> g_text = c(g);
  const std::optional<std::string> w_text = c(w);
  if (!g_text || !w_text) return std::nullopt;
  const NumericValue x = (*w * *w + *g * *g) / (*w + *w);
  // The tree stands where its height, the wire less the excess, is not
  // negative: the wire's foot must lie no nearer than the excess (anchored 3
  // feet out, a wire 5 feet longer would make the tree -1.6 feet tall). Where
  // the two are equal the equation still has its one root, the wire's foot.
  if (!is_not_negative(x - *w)) return std::nullopt;
  // x said or asked to be a whole number is x only where it is one.
  if (read->has("integer_answer") && !(x.exact && x.exact->is_integer())) return std::nullopt;
  // The equation's sides, g^2 + (x - w)^2 and x^2, as polynomials in x.
  const std::optional<ExponentialPolynomial> x_squared = ExponentialPolynomial::term(ExactNumber::from_i64(1), 2,
                                                                                     ExactNumber::from_i64(1));
  const NumericValue constant = *w * *w + *g * *g;
  const NumericValue slope = -(*w + *w);
  if (!constant.exact || !slope.exact) return std::nullopt;
  const std::optional<ExponentialPolynomial> linear =
      ExponentialPolynomial::term(*slope.exact, 1, ExactNumber::from_i64(1));
  if (!x_squared || !linear) return std::nullopt;
  const std::optional<ExponentialPolynomial> left = ExponentialPolynomial::constant(*constant.exact).plus(*linear);
  const std::optional<ExponentialPolynomial> left_side = left ? left->plus(*x_squared) : std::nullopt;
  if (!left_side) return std::nullopt;
  AnswerPart equation;
  equation.kind = AnswerPart::Kind::Equation;
  equation.text = fmt::format("{}^2 + (x-{})^2 = x^2", *g_text, *w_text);
  equation.variable = 'x';
  equation.function = *left_side;
  equation.other_side = *x_squared;
  return answer_of({equation, number_part(x, kFootUnits, kNameX)});
}

std::optional<StructuralAnswer> power_function(const PublicProblem& p) {
  // y = kx, the coefficient 1 where none is written.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::PowerFunction);
  if (!read) return std::nullopt;
  // Each time the function is written ("y = x", "y = 3x") it has one
  // coefficient.
  std::optional<NumericValue> k;
  for (const TemplateCapture& capture : read->captures()) {
    std::optional<NumericValue> written;
    if (capture.name == "coefficient") {
      written = capture.value;
      if (!written) return std::nullopt;
    } else if (capture.name == "plus_one") {
      written = NumericValue::integer(1);
    } else {
      continue;
    }
    if (k && !same_number(*k, *written)) return std::nullopt;
    k = written;
  }
  // y = 0x is the constant 0, which every exponent gives.
  if (!k || !is_nonzero(*k)) return std::nullopt;
  // Answers asked as integers are the exponent and coefficient only where
  // the coefficient is one.
  if (read->has("integer_answer") && !(k->exact && k->exact->is_integer())) return std::nullopt;
  return answer_of({number_part(NumericValue::integer(1), {}, kNameExponent), number_part(k, {}, kNameCoefficient)});
}

// Whether questions and blanks that name the two solutions by the letters
// the statement gives them ("Solution A", "x grams of ...") name the two,
// first then second, each time they are named. Where the statement gives
// no letters, no question or blank names one; two solutions never share a
// letter.
bool names_the_two_in_order(const TemplateMatch& read) {
  const std::vector<const TemplateCapture*> names = read.all("solution_name");
  const std::vector<const TemplateCapture*> asked = read.all("asked_name");
  if (names.empty()) return asked.empty();
  const auto letter = [&read](const TemplateCapture* capture) { return core::ascii_lower(read.text_of(*capture)); };
  if (names.size() != 2 || letter(names[0]) == letter(names[1]) || asked.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < asked.size(); i += 2) {
    if (letter(asked[i]) != letter(names[0]) || letter(asked[i + 1]) != letter(names[1])) return false;
  }
  return true;
}

// Whether a question that names the two by which is stronger (`rank`:
// "the stronger and the weaker solution") names them in the order they are
// mixed, each time one of each. Named otherwise, it does. None where the
// names disagree.
std::optional<bool> in_the_order_mixed(const TemplateMatch& read, bool first_is_stronger) {
  const std::vector<const TemplateCapture*> ranks = read.all("rank");
  const auto stronger = [&read](const TemplateCapture* capture) {
    const std::string said = core::ascii_lower(read.text_of(*capture));
    return said == "stronger" || said == "more concentrated";
  };
  if (ranks.empty()) return true;
  if (ranks.size() % 2 != 0) return std::nullopt;
  const bool first = stronger(ranks[0]);
  for (std::size_t i = 0; i < ranks.size(); i += 2) {
    if (stronger(ranks[i]) != first || stronger(ranks[i + 1]) == first) return std::nullopt;
  }
  return first == first_is_stronger;
}

std::optional<StructuralAnswer> mixture_of_solutions(const PublicProblem& p) {
  // Strengths u1 and u2 mixed into u3 grams of strength u4.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::MixtureOfSolutions);
  if (!read || !read->all_same_text("solute")) return std::nullopt;
  const std::vector<const TemplateCapture*> strengths = read->all("strength");
  const std::optional<NumericValue> grams = place(*read, "grams");
  const std::optional<NumericValue> u4 = place(*read, "target");
  if (strengths.size() != 2 || !grams) return std::nullopt;
  const std::optional<NumericValue>& u1 = strengths[0]->value;
  const std::optional<NumericValue>& u2 = strengths[1]->value;
  if (!u1 || !u2 || !u4) return std::nullopt;
  // Answer lines and questions named by strengths name the two mixed, in
  // their order, each time they are named.
  const std::vector<const TemplateCapture*> labels = read->all("label");
  if (labels.size() % 2 != 0) return std::nullopt;
  for (std::size_t i = 0; i < labels.size(); i += 2) {
    if (!labels[i]->value || !labels[i + 1]->value || !same_number(*labels[i]->value, *u1) ||
        !same_number(*labels[i + 1]->value, *u2)) {
      return std::nullopt;
    }
  }
  if (!names_the_two_in_order(*read)) return std::nullopt;
  if (!std::isfinite(u1->approx) || !std::isfinite(u2->approx) || !std::isfinite(u4->approx)) return std::nullopt;
  if (!std::isfinite(grams->approx) || grams->approx <= 0) return std::nullopt;
  if (!(std::fabs(u1->approx - u2->approx) > kDoubleEpsilon)) return std::nullopt;
  // The mixture can be made, and in one way, only where the strengths are
  // percentages and the target lies strictly between the two given: a 50%
  // solution from 10% and 40% would take -10 grams of one.
  for (const NumericValue* strength : {&*u1, &*u2, &*u4}) {
    if (!is_within_percent(*strength)) return std::nullopt;
  }
  if (!strictly_between(*u4, *u1, *u2)) return std::nullopt;
  const NumericValue m = (*u4 - *u2) * *grams / (*u1 - *u2);
  // Asked as the stronger and the weaker, they are asked in the order mixed.
  const std::optional<bool> in_order = in_the_order_mixed(*read, u1->approx > u2->approx);
  if (!in_order || !*in_order) return std::nullopt;
  return answer_of({number_part(m, kGramUnits), number_part(*grams - m, kGramUnits)});
}

// The thing a prize is paid for, as a question or statement names it: its
// possessive aside ("the previous winner's prize" names a winner), in lower
// case.
std::string counted_thing(const TemplateMatch& read, const TemplateCapture& capture) {
  std::string_view said = read.text_of(capture);
  for (std::string_view possessive : {"'s", "\u2019s"}) {
    if (said.size() > possessive.size() && said.ends_with(possessive)) said.remove_suffix(possessive.size());
  }
  std::string thing = core::ascii_lower(said);
  // "daily" names its period by "da" ("weekly" by "week").
  if (thing == "da") thing = "day";
  return thing;
}

// Whether the statement pays for one kind of thing wherever it names it
// ("for the first level cleared", "each additional level"), and the
// question counts by that thing only ("the reward for the nth level"), not
// by a thing the statement never paid for ("the nth ticket"). The thing
// before ("the previous level", "the week before") is that thing too: of a
// prize paid for no thing it names another amount ("each additional prize
// triples over the previous day"), and in the plural all of them ("the
// previous levels"). What is done to the nth thing is what was done to the
// first ("for clearing the first level ... for clearing the nth level"):
// "for reaching the nth level" may be the reward of the level before. The
// reward named by the things counted ("each additional sale triples the
// sales") is all of them.
bool counts_one_thing(const TemplateMatch& read) {
  const std::vector<const TemplateCapture*> counted = read.all("counted");
  const std::vector<const TemplateCapture*> asked = read.all("asked_counted");
  const std::vector<const TemplateCapture*> before = read.all("previous_counted");
  if (counted.empty()) return asked.empty() && before.empty();
  const std::string thing = counted_thing(read, *counted.front());
  for (const std::vector<const TemplateCapture*>* named : {&counted, &asked, &before}) {
    for (const TemplateCapture* capture : *named) {
      if (counted_thing(read, *capture) != thing) return false;
    }
  }
  const TemplateCapture* doing = read.first("doing");
  const auto done_as_first = [&](const TemplateCapture* asked) {
    return doing != nullptr && core::ascii_lower(read.text_of(*asked)) == core::ascii_lower(read.text_of(*doing));
  };
  if (!read.all_same_text("doing") || !std::ranges::all_of(read.all("asked_doing"), done_as_first)) return false;
  return std::ranges::none_of(read.all("object"), [&](const TemplateCapture* object) {
    return core::ascii_lower(read.text_of(*object)).ends_with(thing + "s");
  });
}

// Whether every reward named is of the kind of the verb that told the
// first amount, where a verb told it: a prize, bonus or gift for what is
// given, earnings or winnings for what is earned, savings or a deposit for
// what is saved, a price for what is charged. Rewards of no kind (points,
// value, coins) go with any verb. Verbs of two kinds tell two amounts:
// what one earns is not what one saves, gives or charges ("earns $2 ... the
// amount he saves", "earns $7 ... the amount he gives"), nor what one makes
// or sells (`made`, a count or an amount of no reward's kind).
bool rewards_of_kind(const TemplateMatch& read) {
  struct Kind {
    std::string_view mark;
    std::span<const std::string_view> rewards;
  };
  static constexpr std::string_view kGiven[] = {"prize",   "prizes",    "reward",   "rewards", "bonus",  "award",
                                                "payout",  "payment",   "jackpot",  "gift",    "donation", "allowance",
                                                "pay",     "salary",    "winnings", "payoff",  "cashback"};
  static constexpr std::string_view kEarned[] = {"earnings", "income", "revenue", "takings", "tips",    "pay",
                                                 "salary",   "winnings", "prize",  "prizes",  "reward",  "rewards",
                                                 "bonus",    "payout",   "payment", "payoff", "sales"};
  static constexpr std::string_view kSaved[] = {"saving", "savings", "deposit"};
  static constexpr std::string_view kCharged[] = {"price", "fee", "charge", "cost"};
  static constexpr Kind kKinds[] = {{"given", kGiven}, {"earned", kEarned}, {"saved", kSaved}, {"charged", kCharged}};
  static constexpr std::string_view kOfNoKind[] = {"value", "coins", "points", "tokens", "credits", "term",
                                                   "page count", "gems", "stars", "population", "score"};
  // A profit is what is left of what was earned or made: no verb tells it,
  // and it is the amount's only where named with it ("earns $1.50 in
  // profit"), never with what was given, saved or charged.
  static constexpr std::string_view kNamedWithTheAmount[] = {"profit"};
  const auto kinds_told = std::ranges::count_if(kKinds, [&](const Kind& kind) { return read.has(kind.mark); });
  if (kinds_told + (read.has("made") ? 1 : 0) > 1) return false;
  const auto head_noun = [&read](const TemplateCapture* object) {
    std::string named = core::ascii_lower(read.text_of(*object));
    const std::size_t space = named.find_last_of(' ');
    if (space != std::string::npos && !named.ends_with("page count")) named.erase(0, space + 1);
    return named;
  };
  const std::vector<const TemplateCapture*> objects = read.all("object");
  const bool profit_told = read.has("amount_named") && !read.has("given") && !read.has("saved") && !read.has("charged");
  if (!profit_told && std::ranges::any_of(objects, [&](const TemplateCapture* object) {
        return std::ranges::find(kNamedWithTheAmount, head_noun(object)) != std::end(kNamedWithTheAmount);
      })) {
    return false;
  }
  // What one makes or collects is what comes in, or the things made; never
  // what is given, saved or charged ("starts with $50 made in the first week
  // ... the cost triples").
  if (read.has("made") && std::ranges::any_of(objects, [&](const TemplateCapture* object) {
        const std::string named = head_noun(object);
        return std::ranges::any_of(kKinds, [&](const Kind& kind) {
          return kind.mark != "earned" && std::ranges::find(kind.rewards, named) != kind.rewards.end();
        });
      })) {
    return false;
  }
  if (kinds_told == 0) return true;
  for (const TemplateCapture* object : objects) {
    const std::string named = head_noun(object);
    if (std::ranges::find(kOfNoKind, named) != std::end(kOfNoKind)) continue;
    if (std::ranges::find(kNamedWithTheAmount, named) != std::end(kNamedWithTheAmount)) continue;
    const bool of_kind = std::ranges::any_of(kKinds, [&](const Kind& kind) {
      return read.has(kind.mark) && std::ranges::find(kind.rewards, named) != kind.rewards.end();
    });
    if (!of_kind) return false;
  }
  return true;
}

// The forms of the verb whose participle is `done` ("sold": "sell",
// "sells", "sold"; "produced": "produce", "produces"; "picked": "pick",
// "picks"); of a phrase, its first word ("signed up": "sign").
std::vector<std::string> forms_of_doing(std::string_view done) {
  done = done.substr(0, std::min(done.find(' '), done.size()));
  static constexpr std::pair<std::string_view, std::string_view> kIrregular[] = {
      {"sold", "sell"}, {"made", "make"}, {"sent", "send"},     {"won", "win"},     {"drawn", "draw"},
      {"beaten", "beat"}, {"chosen", "choose"}, {"bought", "buy"}, {"hit", "hit"}};
  std::vector<std::string> stems;
  for (const auto& [participle, stem] : kIrregular) {
    if (done == participle) stems.emplace_back(stem);
  }
  if (stems.empty() && done.ends_with("ed")) {
    stems.emplace_back(done.substr(0, done.size() - 1));  // "produce"
    stems.emplace_back(done.substr(0, done.size() - 2));  // "pick"
  }
  std::vector<std::string> forms{std::string(done)};
  for (const std::string& stem : stems) {
    forms.push_back(stem);
    forms.push_back(stem + "s");
    forms.push_back(stem + "es");
  }
  return forms;
}

// Whether the clause that tells the first amount names it by `done`'s
// doing: the words of its sentence before the amount, and after it up to a
// comma or a stop ("A bakery sells 7 loaves", "7 loaves are sold on the
// first day").
bool first_count_told_by(const TemplateMatch& read, std::string_view done) {
  const TemplateCapture* first = read.first("prize");
  const TemplateCapture* core = read.first("core");
  if (first == nullptr || core == nullptr || first->start < core->start || first->end > core->end) return false;
  const std::string lowered = core::ascii_lower(read.text_of(*core));
  const std::size_t at = first->start - core->start;
  std::size_t from = lowered.find_last_of(".?!\n", at == 0 ? 0 : at - 1);
  from = from == std::string::npos || at == 0 ? 0 : from + 1;
  std::size_t to = lowered.find_first_of(",.;?!\n", first->end - core->start);
  if (to == std::string::npos) to = lowered.size();
  const std::string_view clause = std::string_view(lowered).substr(from, to - from);
  const std::vector<std::string> forms = forms_of_doing(done);
  return core::any_letter_run(clause, [&](std::string_view word, std::size_t) {
    return std::ranges::find(forms, word) != forms.end();
  });
}

// The problem text between two offsets.
std::string_view text_between(const TemplateMatch& read, std::size_t from, std::size_t to) {
  return read.text_of(TemplateCapture{.name = {}, .start = from, .end = to, .value = {}, .formula = {}});
}

// Whether only spaces stand between two offsets of the text.
bool only_spaces_between(const TemplateMatch& read, std::size_t from, std::size_t to) {
  if (from > to) return false;
  const std::string_view between = text_between(read, from, to);
  return std::ranges::all_of(between, [](char c) { return c == ' ' || c == '\t'; });
}

// Whether every count named is said to be its period's own ("new"), but
// perhaps the first period's, whose count is its own where it is told by
// the doing the others are counted by ("On the first day, 5 students hear
// it. Each additional day, the number of new students who hear it
// triples."); "5 students complain" or "5 join" count something else.
bool fresh_wherever_named(const TemplateMatch& read) {
  const std::vector<const TemplateCapture*> fresh = read.all("fresh");
  const std::vector<const TemplateCapture*> objects = read.all("object");
  const auto marked_new = [&](const TemplateCapture* object) {
    return std::ranges::any_of(fresh, [&](const TemplateCapture* word) {
      return only_spaces_between(read, word->end, object->start);
    });
  };
  // The first count's own noun ("5 students"), and the doing told right
  // after it, before the rule names the doing it counts by.
  const TemplateCapture* first = read.first("prize");
  const TemplateCapture* heard = read.first("heard");
  const TemplateCapture* first_object = nullptr;
  if (first != nullptr && heard != nullptr) {
    const auto after_first = std::ranges::find_if(
        objects, [&](const TemplateCapture* object) { return only_spaces_between(read, first->end, object->start); });
    if (after_first != objects.end() && (*after_first)->end < heard->start) {
      const std::string_view next =
          core::trim_start_white_space(text_between(read, (*after_first)->end, heard->start));
      const std::string doing = core::ascii_lower(read.text_of(*heard));
      if (next.size() > doing.size() && core::ascii_lower(next.substr(0, doing.size())) == doing &&
          next[doing.size()] == ' ') {
        first_object = *after_first;
      }
    }
  }
  return std::ranges::all_of(
      objects, [&](const TemplateCapture* object) { return object == first_object || marked_new(object); });
}

// Whether a word of points ("points", "pts") stands in a text.
bool names_points(std::string_view said) {
  return core::any_letter_run(said, [](std::string_view word, std::size_t) {
    const std::string lowered = core::ascii_lower(word);
    return lowered == "point" || lowered == "points" || lowered == "pt" || lowered == "pts";
  });
}

// Whether text around the problem in points stands beside prizes counted in
// points ("The first prize is 10 points ... triples the last (20 points).",
// "Hint available (-30 points)"): it may tell a prize, not what the question
// is worth.
bool mark_in_the_prizes_unit(const TemplateMatch& read) {
  const TemplateCapture* prize = read.first("prize");
  if (prize == nullptr) return false;
  const std::string_view after = core::trim_start_white_space(text_between(read, prize->end, prize->end + 16));
  const std::string_view unit = after.substr(0, after.find_first_of(" \t\n.,;:)"));
  return names_points(unit) && std::ranges::any_of(read.captures(), [&](const TemplateCapture& aside) {
           return aside.name.starts_with("aside") && names_points(read.text_of(aside));
         });
}

std::optional<StructuralAnswer> tripling_sequence(const PublicProblem& p) {
  // A first prize, each next one three times the last.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::TriplingSequence);
  // A prize paid per thing done is paid for one kind of thing wherever it
  // is named; a function named twice ("P(n)", "P(n) = [ANS]") is one, and
  // so is the owner of the rewards and periods ("its", "my").
  if (!read || !counts_one_thing(*read) || !read->all_same_text("function_letter") || !read->all_same_text("whose")) {
    return std::nullopt;
  }
  // A thing counted right before a reward owns it ("each additional
  // ticket's payout"); without "'s" the word may say what the reward is
  // ("each additional cumulative prize").
  for (const TemplateCapture* owning : read->all("owning")) {
    const std::string_view said = read->text_of(*owning);
    if (!said.ends_with("'s") && !said.ends_with("\u2019s")) return std::nullopt;
  }
  // "In dollars" asks for the unit of a prize stated in dollars.
  if (read->has("asked_dollars") && !read->has("dollars")) return std::nullopt;
  if (mark_in_the_prizes_unit(*read)) return std::nullopt;
  // A count said to be each period's own ("500 new views") is so wherever it
  // is named: "the number of views" beside it may count them all; but the
  // first period's, told by the doing the others are counted by.
  if (read->has("fresh") && !fresh_wherever_named(*read)) return std::nullopt;
  // Those counted come to be counted by one doing ("who hear it", never
  // "who know it" beside it), and what spreads is the one named spreading
  // ("A rumor spreads ... who hear the rumor", never "the truth").
  if (!read->all_same_text("heard")) return std::nullopt;
  if (const TemplateCapture* asked = read->first("asked_spread")) {
    const TemplateCapture* spread = read->first("spread");
    if (spread == nullptr || core::ascii_lower(read->text_of(*spread)) != core::ascii_lower(read->text_of(*asked))) {
      return std::nullopt;
    }
  }
  // A count named by what is done to it ("the number sold") is that count
  // wherever it is named: the count asked is named by the same doing ("the
  // number of loaves sold on day n"), and so is the first count ("a shop
  // sells 4 loaves"); a count held or made otherwise ("has 4 loaves",
  // "bakes 4 loaves", "there are 4 loaves") is another.
  if (read->has("done_count") || read->has("asked_done")) {
    std::vector<const TemplateCapture*> done = read->all("done_count");
    const std::vector<const TemplateCapture*> asked = read->all("asked_done");
    done.insert(done.end(), asked.begin(), asked.end());
    const std::string doing = core::ascii_lower(read->text_of(*done.front()));
    const auto same_doing = [&](const TemplateCapture* named) {
      return core::ascii_lower(read->text_of(*named)) == doing;
    };
    if (asked.empty() || !std::ranges::all_of(done, same_doing) || !first_count_told_by(*read, doing)) {
      return std::nullopt;
    }
  }
  // A first amount told by a verb alone is of the verb's kind, paid out or
  // earned ("earns $7") or charged ("costs $7"); a reward named of the
  // other kind is another amount ("... the cost triples").
  if (!rewards_of_kind(*read)) return std::nullopt;
  const std::optional<NumericValue> v = place(*read, "prize");
  if (!v || !std::isfinite(v->approx) || v->approx <= 0) return std::nullopt;
  const std::optional<std::string> text = c(v);
  // v * 3^(n-1) = (v/3) * 3^n.
  const std::optional<ExponentialPolynomial> prize = exponential(*v / NumericValue::integer(3), 3);
  if (!text || !prize) return std::nullopt;
  return answer_of({function_part(fmt::format("{}*3**(n-1)", *text), 'n', *prize)}, false);
}

std::optional<StructuralAnswer> closed_form_sum(const PublicProblem& p) {
  // The sum of s * k/n over k = 1..n, s 1 where no factor is written.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::ClosedFormSum);
  // A sum given a name ("S_n = ...") is asked by that name.
  if (!read || !read->all_same_text("sum_name")) return std::nullopt;
  // The sum ends with its term ("\\frac{k}{n}k" sums another).
  for (const TemplateCapture* summed : read->all("summed")) {
    if (!term_ends_at(p.unmarked(), summed->end)) return std::nullopt;
  }
  const std::optional<NumericValue> s = place(*read, "factor", NumericValue::integer(1));
  const std::optional<std::string> text = c(s);
  if (!text) return std::nullopt;
  // s(n+1)/2 = s/2 + (s/2) n.
  const NumericValue half = *s / NumericValue::integer(2);
  if (!half.exact) return std::nullopt;
  const std::optional<ExponentialPolynomial> linear =
      ExponentialPolynomial::term(*half.exact, 1, ExactNumber::from_i64(1));
  const std::optional<ExponentialPolynomial> sum =
      linear ? ExponentialPolynomial::constant(*half.exact).plus(*linear) : std::nullopt;
  if (!sum) return std::nullopt;
  return answer_of({function_part(fmt::format("{}*(n+1)/2", *text), 'n', *sum)}, false);
}

// Whether a fraction's denominator is the zero polynomial, so that it is no
// fraction at all ("\frac{0}{0}"), on exact coefficients; none where one is
// not known exactly.
std::optional<bool> denominator_vanishes(const LinearFraction& f) noexcept {
  const LinearPolynomial& d = f.denominator;
  if (!d.constant.exact || !d.coefficient.exact) return std::nullopt;
  return d.constant.exact->is_zero() && d.coefficient.exact->is_zero();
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

std::optional<StructuralAnswer> equivalent_expression_letters(const PublicProblem& p) {
  // A target fraction and lettered options, each a fraction of linear
  // polynomials.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::EquivalentExpressionLetters);
  if (!read) return std::nullopt;
  const TemplateCapture* target_text = read->first("target");
  if (target_text == nullptr) return std::nullopt;
  // The target is the first fraction after the word "expression": where
  // the word follows it, or another fraction stands between them, the
  // problem names another target.
  const std::string_view lowered = p.unmarked_lowered();
  const std::size_t expression = lowered.find("expression");
  if (expression == std::string_view::npos || expression > target_text->start ||
      lowered.substr(expression, target_text->start - expression).find("\\frac") != std::string_view::npos) {
    return std::nullopt;
  }
  const LinearFraction* target = TemplateMatch::formula_of<LinearFraction>(*target_text);
  if (!target || denominator_vanishes(*target) != false) return std::nullopt;
  const std::vector<const TemplateCapture*> letters = read->all("letter");
  const std::vector<const TemplateCapture*> options = read->all("option");
  if (letters.size() != options.size()) return std::nullopt;
  // A count of what was written ("four pupils each rewrote it") names as
  // many options as there are.
  if (const TemplateCapture* count = read->first("options_count")) {
    static constexpr std::string_view kCounts[] = {"two", "three", "four", "five", "six"};
    const std::string said = core::ascii_lower(read->text_of(*count));
    const auto named = std::ranges::find(kCounts, std::string_view(said));
    if (named == std::end(kCounts) || static_cast<std::size_t>(named - std::begin(kCounts)) + 2 != options.size()) {
      return std::nullopt;
    }
  }
  // A letter given twice names two options; which one it answers is open.
  std::string named;
  for (const TemplateCapture* letter : letters) {
    const char l = read->text_of(*letter).front();
    if (named.find(l) != std::string::npos) return std::nullopt;
    named.push_back(l);
  }
  // The options asked among, listed by their letters ("which of A, B, C and
  // D"), are every option there is, each named once.
  if (const TemplateCapture* listed = read->first("options_named")) {
    const std::string_view text = read->text_of(*listed);
    std::string said;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const bool alone = (i == 0 || !core::is_ascii_letter(text[i - 1])) &&
                         (i + 1 == text.size() || !core::is_ascii_letter(text[i + 1]));
      if (alone && core::is_ascii_letter(text[i])) said.push_back(static_cast<char>(text[i] & ~0x20));
    }
    std::string options_there = named;
    std::ranges::sort(said);
    std::ranges::sort(options_there);
    if (said != options_there) return std::nullopt;
  }
  // A range of letters ("the expressions A to D") holds every option there
  // is and no other.
  if (const TemplateCapture* range = read->first("options_range")) {
    const std::string_view text = read->text_of(*range);
    const char first = static_cast<char>(text.front() & ~0x20);
    const char last = static_cast<char>(text.back() & ~0x20);
    std::string options_there = named;
    std::ranges::sort(options_there);
    if (first > last || options_there.size() != static_cast<std::size_t>(last - first) + 1 ||
        options_there.front() != first || options_there.back() != last) {
      return std::nullopt;
    }
  }
  // Each letter's option, in the order A to F; an option whose denominator
  // is the zero polynomial is no fraction, and equivalent to none.
  std::string equivalent_letters;
  for (char letter : std::string_view("ABCDEF")) {
    const std::size_t i = named.find(letter);
    if (i == std::string::npos) continue;
    const LinearFraction* option = TemplateMatch::formula_of<LinearFraction>(*options[i]);
    if (!option) continue;
    const std::optional<bool> vanishes = denominator_vanishes(*option);
    if (!vanishes) return std::nullopt;
    if (!*vanishes && equivalent(*target, *option)) equivalent_letters.push_back(letter);
  }
  if (equivalent_letters.empty()) return std::nullopt;
  AnswerPart part;
  part.kind = AnswerPart::Kind::Letters;
  part.text = std::move(equivalent_letters);
  return answer_of({std::move(part)}, false);
}

std::optional<StructuralAnswer> partial_fractions(const PublicProblem& p) {
  // (x^2 + a) / (x^2 (x + 1)) = f/x + g/x^2 + h/(x + 1): the numerator is
  // x^2 and a constant at most.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::PartialFractions);
  if (!read) return std::nullopt;
  const TemplateCapture* numerator = read->first("numerator");
  // A fraction named twice ("..., that is, ... = ...") is one fraction.
  if (numerator == nullptr || !read->all_same_text("numerator")) return std::nullopt;
  // The fraction decomposed is the first one after the words "partial
  // fraction": where they follow it, the problem names no fraction to
  // decompose.
  const std::size_t named = p.unmarked_lowered().find("partial fraction");
  if (named == std::string_view::npos || named > numerator->start) return std::nullopt;
  // Its terms are summed: "x^2+3+4" is x^2 + 7. It is written from its
  // square ("3+x^2" is no numerator of the form).
  if (!without_layout(read->text_of(*numerator)).starts_with("x^2")) return std::nullopt;
  const PolynomialTerms* read_terms = TemplateMatch::formula_of<PolynomialTerms>(*numerator);
  if (read_terms == nullptr) return std::nullopt;
  const PolynomialTerms& terms = *read_terms;
  const auto square = terms.find(2);
  if (square == terms.end() || !square->second.exact || *square->second.exact != ExactNumber::from_i64(1)) {
    return std::nullopt;
  }
  for (const auto& [exponent, coefficient] : terms) {
    if (exponent != 0 && exponent != 2) return std::nullopt;
  }
  const auto constant = terms.find(0);
  const std::optional<NumericValue> a = constant == terms.end() ? NumericValue::integer(0) : constant->second;
  // f, g and h asked "as integers" are integers only where the constant is.
  if (read->has("as_integers") && (!a || !a->exact || !a->exact->is_integer())) return std::nullopt;
  return answer_of({number_part(-*a, {}, kNameF), number_part(*a, {}, kNameG),
                    number_part(NumericValue::integer(1) + *a, {}, kNameH)});
}

// Whether the blanks that name their step name the steps in Horner's order:
// "Step 1", "Step 2", ... or "(a)", "(b)", ... or "(i)", "(ii)", ... or
// "First step", "Second step", ... from the first, or b_d, b_(d-1), ...
// from the leading coefficient of a polynomial of degree d; and whether the steps a question names by their
// coefficients ("the values b_3, b_2, b_1, b_0") are named so too.
bool steps_named_in_order(const TemplateMatch& read, std::uint64_t degree) {
  // A label's number: the digits it ends with ("Step 3", "b_{3}").
  const auto number_of = [&](const TemplateCapture& label) -> std::optional<std::uint64_t> {
    std::string_view text = read.text_of(label);
    while (!text.empty() && !core::is_ascii_digit(text.back())) text.remove_suffix(1);
    std::size_t start = text.size();
    while (start > 0 && core::is_ascii_digit(text[start - 1])) --start;
    if (start == text.size() || text.size() - start > 2) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : text.substr(start)) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
  };
  // A letter's or a numeral's place in its list, from 1.
  const auto place_in = [&](std::span<const std::string_view> list) {
    return [&read, list](const TemplateCapture& label) -> std::optional<std::uint64_t> {
      const std::string said = core::ascii_lower(read.text_of(label));
      const auto at = std::ranges::find(list, std::string_view(said));
      if (at == list.end()) return std::nullopt;
      return static_cast<std::uint64_t>(at - list.begin()) + 1;
    };
  };
  static constexpr std::string_view kLetters[] = {"a", "b", "c", "d", "e", "f"};
  static constexpr std::string_view kRomans[] = {"i", "ii", "iii", "iv", "v", "vi"};
  static constexpr std::string_view kOrdinals[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
  const auto numbered = [&](std::string_view name, const auto& label_number, std::uint64_t first, bool down) {
    std::uint64_t expected = first;
    bool past_last = false;  // b_0 named: no step comes after it
    for (const TemplateCapture* label : read.all(name)) {
      if (past_last || label_number(*label) != expected) return false;
      if (!down) {
        ++expected;
      } else if (expected == 0) {
        past_last = true;
      } else {
        --expected;
      }
    }
    return true;
  };
  return numbered("step_number", number_of, 1, false) && numbered("b_index", number_of, degree, true) &&
         numbered("b_named", number_of, degree, true) &&
         numbered("step_letter", place_in(kLetters), 1, false) && numbered("step_roman", place_in(kRomans), 1, false) &&
         numbered("step_ordinal", place_in(kOrdinals), 1, false);
}

// Whether every count of the steps asked ("the first two steps", "all 4
// steps") is the count of the blanks: a count of its own asks for other
// steps than the blanks hold.
bool steps_counted_as_blanks(const TemplateMatch& read, std::size_t blanks) {
  static constexpr std::string_view kCounts[] = {"two", "three", "four", "five", "six",
                                                 "seven", "eight", "nine", "ten"};
  for (const TemplateCapture* count : read.all("step_count")) {
    if (count->value) {
      if (!count->value->exact || *count->value->exact != ExactNumber::from_i64(static_cast<std::int64_t>(blanks))) {
        return false;
      }
      continue;
    }
    const std::string said = core::ascii_lower(read.text_of(*count));
    const auto named = std::ranges::find(kCounts, std::string_view(said));
    if (named == std::end(kCounts) || static_cast<std::size_t>(named - std::begin(kCounts)) + 2 != blanks) return false;
  }
  return true;
}

std::optional<StructuralAnswer> horner_steps(const PublicProblem& p) {
  // A polynomial in x evaluated at one point, its steps asked in the blanks.
  const std::optional<TemplateMatch>& read = p.read_as(ProblemFamily::HornerSteps);
  if (!read) return std::nullopt;
  const TemplateCapture* polynomial = read->first("polynomial");
  const std::optional<NumericValue> x0 = place(*read, "point");
  if (polynomial == nullptr || !x0) return std::nullopt;
  const PolynomialTerms* read_terms = TemplateMatch::formula_of<PolynomialTerms>(*polynomial);
  if (read_terms == nullptr || read_terms->empty()) return std::nullopt;
  const PolynomialTerms& terms = *read_terms;
  const std::uint64_t degree = terms.rbegin()->first;
  if (degree < 1) return std::nullopt;
  // The scheme starts at the leading coefficient; terms that cancel it
  // ("0x^3 + 2x", "x^3 - x^3 + 2x") leave the polynomial of a lower degree,
  // whose steps are another list.
  if (!is_nonzero(terms.rbegin()->second)) return std::nullopt;
  // A blank past the last step asks for what the scheme does not give (the
  // value itself, after the steps).
  if (p.answer_blanks() - 1 > degree) return std::nullopt;
  if (!steps_named_in_order(*read, degree) || !steps_counted_as_blanks(*read, p.answer_blanks())) return std::nullopt;
  // The steps named in the question ("the values b_3, b_2, b_1, b_0") are
  // the steps the blanks hold, one to a blank.
  if (const auto named = read->all("b_named"); !named.empty() && named.size() != p.answer_blanks()) return std::nullopt;
  // A table that lists the coefficients lists this polynomial's, from the
  // leading one down to the constant.
  if (const auto listed = read->all("listed_coefficient"); !listed.empty()) {
    if (listed.size() != degree + 1) return std::nullopt;
    for (std::size_t i = 0; i < listed.size(); ++i) {
      const auto it = terms.find(degree - i);
      const NumericValue expected = it == terms.end() ? NumericValue::integer(0) : it->second;
      if (!listed[i]->value || !listed[i]->value->exact || !expected.exact ||
          *listed[i]->value->exact != *expected.exact) {
        return std::nullopt;
      }
    }
  }
  // A step's form written with the point ("coefficient+5*previous") names
  // this point.
  for (const TemplateCapture* point : read->all("form_point")) {
    if (!point->value || !point->value->exact || !x0->exact || *point->value->exact != *x0->exact) return std::nullopt;
  }
  const std::optional<std::string> x0_text = c(x0);
  if (!x0_text) return std::nullopt;

  // The coefficients are looked up in the sparse map one step at a time, and
  // only as many steps run as there are blanks to fill.
  auto coefficient = [&](std::uint64_t k) {
    const auto it = terms.find(k);
    return it == terms.end() ? NumericValue::integer(0) : it->second;
  };
  StructuralAnswer answer;
  json::Array steps;
  NumericValue b = coefficient(degree);
  std::optional<AnswerPart> leading = number_part(b);
  if (!leading) return std::nullopt;
  leading->kind = AnswerPart::Kind::Step;
  steps.emplace_back(leading->text);
  answer.parts.push_back(std::move(*leading));
  for (std::uint64_t k = degree; steps.size() < p.answer_blanks() && k > 0;) {
    --k;
    const NumericValue ck = coefficient(k);
    const std::optional<std::string> ck_text = c(ck);
    const std::optional<std::string> b_text = c(b);
    if (!ck_text || !b_text) return std::nullopt;
    b = b * *x0 + ck;
    AnswerPart step;
    step.kind = AnswerPart::Kind::Step;
    step.text = fmt::format("{}+{}*{}", *ck_text, *x0_text, *b_text);
    step.value = b;
    steps.emplace_back(step.text);
    answer.parts.push_back(std::move(step));
  }
  answer.expected = json::Value(std::move(steps));
  return answer;
}

}  // namespace

std::optional<json::Value> derive_structural_formula_answer(std::string_view problem) {
  const PublicProblem forms(problem);
  return derive_structural_formula_answer(forms);
}

std::optional<json::Value> derive_structural_formula_answer(const PublicProblem& forms) {
  std::optional<StructuralAnswer> answer = structural_formula_answer(forms);
  if (!answer) return std::nullopt;
  return std::move(answer->expected);
}

std::optional<StructuralAnswer> structural_formula_answer(const PublicProblem& forms) {
  using Recogniser = std::optional<StructuralAnswer> (*)(const PublicProblem&);
  constexpr Recogniser kRecognisers[] = {
      triangle_angle_relation, tree_held_by_wire, power_function,    mixture_of_solutions, tripling_sequence,
      closed_form_sum,         equivalent_expression_letters,       partial_fractions,    horner_steps,
  };
  for (Recogniser recognise : kRecognisers) {
    if (std::optional<StructuralAnswer> answer = recognise(forms)) return answer;
  }
  return std::nullopt;
}

}  // namespace pellrun::orchestrator
