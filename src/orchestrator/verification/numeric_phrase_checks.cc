#include "orchestrator/verification/numeric_phrase_checks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/candidate_reading.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
#include "orchestrator/verification/problem_families.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::string_view kArithmeticAccepted =
    "Generic public arithmetic check accepted: the candidate evaluates to the arithmetic value stated by the public "
    "problem.";
constexpr std::string_view kArithmeticRejected =
    "Generic public arithmetic check rejected: the candidate does not evaluate to the arithmetic value stated by the "
    "public problem.";
constexpr std::string_view kRotationAccepted =
    "Generic public rate check accepted: one full revolution in N seconds gives 360/N degrees per second and N/2 "
    "seconds for 180 degrees.";
constexpr std::string_view kRotationRejected =
    "Generic public rate check rejected: the candidate does not match 360/N degrees per second and N/2 seconds for "
    "180 degrees.";
constexpr std::string_view kPercentAccepted =
    "Generic public percent-change check accepted: the candidate is the base value before the stated percentage "
    "increase.";
constexpr std::string_view kPercentRejected =
    "Generic public percent-change check rejected: the candidate is not the base value before the stated percentage "
    "increase.";

// A base value within a cent is right; above ten million the relative 1e-9
// of the base is the wider bound (and judge_match still refuses a whole unit
// off).
constexpr Closeness kPercentCloseness{kDefaultCloseness, 0.01, false};

// A price may be written with its unit after it ("120 dollars"), as well as
// with '$' before it.
constexpr std::string_view kDollarWords[] = {"dollars", "dollar"};
constexpr ValueWriting kPriceWriting{{}, kDollarWords};

// Whether the year `b` is `apart` years after the year `a` (the same year
// for 0).
bool same_year(const NumericValue& a, const NumericValue& b, std::int64_t apart = 0) {
  if (!a.exact || !b.exact) return false;
  const std::expected<ExactNumber, ExactFailure> later = a.exact->plus(ExactNumber::from_i64(apart));
  return later && *later == *b.exact;
}

// The words of a phrase, lowered, its articles and a possessive's "'s"
// aside ("the car's" gives "car").
std::vector<std::string> phrase_words(std::string_view phrase) {
  std::vector<std::string> words;
  std::string word;
  const auto flush = [&words, &word] {
    if (word.ends_with("'s")) word.resize(word.size() - 2);
    if (!word.empty() && word != "a" && word != "an" && word != "the" && word != "this" && word != "that" &&
        word != "its") {
      words.push_back(word);
    }
    word.clear();
  };
  for (const char c : phrase) {
    if (core::is_ascii_letter(c) || c == '-' || (c == '\'' && !word.empty())) {
      word.push_back(core::ascii_lower(c));
    } else {
      flush();
    }
  }
  flush();
  return words;
}

// Whether two words are one, the one perhaps the other's plural.
bool same_word(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (!b.starts_with(a)) return false;
  const std::string_view rest = b.substr(a.size());
  return rest.empty() || rest == "s" || rest == "es";
}

// Whether every object named after the first is the first named again:
// each of its words is one of the first's ("a ticket" for "a theme park
// ticket"), never another thing of the kind ("a red coat" for "a coat").
bool names_one_object(const TemplateMatch& read) {
  const std::vector<const TemplateCapture*> objects = read.all("object");
  if (objects.size() < 2) return true;
  const std::vector<std::string> first = phrase_words(read.text_of(*objects.front()));
  for (std::size_t i = 1; i < objects.size(); ++i) {
    for (const std::string& word : phrase_words(read.text_of(*objects[i]))) {
      const auto same = [&word](const std::string& named) { return same_word(word, named); };
      if (std::ranges::none_of(first, same)) return false;
    }
  }
  return true;
}

// When (or where) an earlier price was, as the problem names it, in the
// words that tell one time from another: "last year", "a year ago", "the
// year before", "a year earlier" and "the previous year" are one time
// ("year"), and so are "last spring" and "in the spring"; "two years ago"
// is another. A price "before", "old" or "original" is of no time in
// particular (empty).
std::string earlier_time(std::string_view named) {
  const std::string lowered = core::ascii_lower(named);
  std::string_view rest = lowered;
  if (rest.starts_with("before")) return {};
  std::string words;
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    std::string_view word = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    for (std::string_view skipped : {"last", "the", "in", "a", "an", "one", "ago", "previous", "prior", "earlier"}) {
      if (word == skipped) word = {};
    }
    if (word.empty()) continue;
    if (!words.empty()) words.push_back(' ');
    words.append(word);
  }
  for (std::string_view any : {"old", "original", "previous", "earlier", "former", "prior", "previously",
                               "originally"}) {
    if (words == any) return {};
  }
  if (words == "year before") return "year";
  return words;
}

// A time named as a season of the year alone ("in the summer", "this
// Fall", "in autumn"): its words, whatever spaces part them, without "in",
// "the", "this" and "during", autumn as fall.
std::string season_named(std::string_view named) {
  std::string words;
  for (std::size_t i = 0; i < named.size();) {
    if (!core::is_ascii_letter(named[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < named.size() && core::is_ascii_letter(named[end])) ++end;
    const std::string word = core::ascii_lower(named.substr(i, end - i));
    i = end;
    if (word == "in" || word == "the" || word == "this" || word == "during") continue;
    if (!words.empty()) words.push_back(' ');
    words += word == "autumn" ? "fall" : word;
  }
  return words;
}

// Whether a capture stands in the earlier price the question asks for
// (`asked`: "last year's monthly fee"), and not in the facts.
bool in_the_question(const TemplateMatch& read, const TemplateCapture& capture) {
  for (const TemplateCapture* asked : read.all("asked")) {
    if (capture.start >= asked->start && capture.end <= asked->end) return true;
  }
  return false;
}

// Whether what the question names of the price (a measure, "per month";
// a kind, "the sale price") the facts name too: a price asked per month
// of a price stated for no time is not the price that rose.
bool named_in_the_facts(const TemplateMatch& read, std::string_view name) {
  const std::vector<const TemplateCapture*> named = read.all(name);
  const auto in_question = [&read](const TemplateCapture* c) { return in_the_question(read, *c); };
  return std::ranges::none_of(named, in_question) || !std::ranges::all_of(named, in_question);
}

// Whether the price asked for is the one the rise is measured from: the
// times named are one time, the one the facts measure the rise from (a
// price "before", "old" or "original" is any earlier one, but a rise from
// no time in particular says nothing of last year's price), a year asked
// is the year the rise starts from, and "last year's price" only where the
// rise names no years or runs from one year to the next. (The object asked
// about is the one priced: read_as_family sees to that.)
bool asks_for_the_price_that_rose(const TemplateMatch& read) {
  // The question names the earlier price as earlier: by a time ("last
  // year's", "old", "before the increase", "back then"), a year, a kind of
  // price, who paid it or the letter the facts name it by. "Find the price."
  // or "Find the coat's price." may ask the price now.
  if (read.has("asked")) {
    const auto names_it = [&read](const TemplateCapture& capture) {
      return (capture.name == "when" || capture.name == "then_year" || capture.name == "time_again" ||
              capture.name == "price_kind" || capture.name == "paid_by" || capture.name == "unknown") &&
             in_the_question(read, capture);
    };
    if (std::ranges::none_of(read.captures(), names_it)) return false;
  }
  // Whoever paid the earlier price is named again in the question: "... than
  // the rent Tom paid last year. Find last year's rent." may ask another's.
  const auto in_question = [&read](const TemplateCapture* capture) { return in_the_question(read, *capture); };
  if (!std::ranges::all_of(read.all("paid_by"), in_question) && std::ranges::none_of(read.all("payer"), in_question)) {
    return false;
  }
  // The year the rise is measured from (`then_year` in the facts), and the
  // years the question asks for (`then_year` in it: "the 2023 price").
  const NumericValue* then_year = nullptr;
  std::vector<const NumericValue*> asked_years;
  for (const TemplateCapture* year : read.all("then_year")) {
    if (!year->value) return false;
    if (in_the_question(read, *year)) {
      asked_years.push_back(&*year->value);
    } else if (then_year == nullptr) {
      then_year = &*year->value;
    } else if (!same_year(*then_year, *year->value)) {
      return false;
    }
  }
  const std::vector<const TemplateCapture*> times = read.all("when");
  // The price now is one year's, and a year after the one the rise is
  // measured from: a price "in 2019" that is "25 percent higher than it was
  // in 2019" is no price now, and "$150 in 2021 ... in 2024" names two.
  const NumericValue* now_year = nullptr;
  for (const TemplateCapture* year : read.all("now_year")) {
    if (!year->value) return false;
    if (now_year == nullptr) {
      now_year = &*year->value;
    } else if (!same_year(*now_year, *year->value)) {
      return false;
    }
  }
  if (then_year != nullptr && now_year != nullptr &&
      (!then_year->exact || !now_year->exact || !(*then_year->exact < *now_year->exact))) {
    return false;
  }
  // A rise from one year to the next is a rise from a year before.
  std::string rise_time =
      then_year != nullptr && now_year != nullptr && same_year(*then_year, *now_year, 1) ? "year" : "";
  for (const TemplateCapture* time : times) {
    if (in_the_question(read, *time)) continue;
    rise_time = earlier_time(read.text_of(*time));
    break;
  }
  for (const TemplateCapture* time : times) {
    const std::string other = earlier_time(read.text_of(*time));
    if (!other.empty() && other != rise_time) return false;
  }
  // The price now is of one season, never the one the rise runs from:
  // "$150 in summer ... its price in spring" names two prices, and so does
  // "$150 in winter ... its price in the winter" (but not "last winter").
  const std::vector<const TemplateCapture*> seasons = read.all("now_season");
  if (!seasons.empty()) {
    const std::string now = season_named(read.text_of(*seasons.front()));
    for (const TemplateCapture* season : seasons) {
      if (season_named(read.text_of(*season)) != now) return false;
    }
    for (const TemplateCapture* time : times) {
      if (season_named(read.text_of(*time)) == now) return false;
    }
  }
  // A price for an amount is that amount's wherever named, and so is a kind
  // of price ("the asking price"); the question names neither unless the
  // facts do.
  if (!read.all_same_text("per_unit") || !named_in_the_facts(read, "per_unit")) return false;
  if (!read.all_same_text("price_kind") || !named_in_the_facts(read, "price_kind")) return false;
  // A kind the rise names of the earlier price is the kind asked: "higher
  // than last year's sale price. Find last year's price." may ask the price
  // the sale took off.
  const std::vector<const TemplateCapture*> kinds = read.all("price_kind");
  const TemplateCapture* rate = read.first("rate");
  const auto of_the_earlier = [&](const TemplateCapture* kind) {
    return rate != nullptr && kind->start >= rate->end && !in_the_question(read, *kind);
  };
  if (std::ranges::any_of(kinds, of_the_earlier) && std::ranges::none_of(kinds, in_question)) return false;
  // And a kind asked is the earlier price's: "A ticket's face value is $96
  // now, ... higher than last year's price. Find the face value." asks the
  // price now.
  if (std::ranges::any_of(kinds, in_question) && std::ranges::none_of(kinds, of_the_earlier)) return false;
  if (!asked_years.empty()) {
    const auto asks_then = [then_year](const NumericValue* asked) { return same_year(*then_year, *asked); };
    return then_year != nullptr && std::ranges::all_of(asked_years, asks_then);
  }
  if (!read.has("last_year") || then_year == nullptr) return true;
  return now_year != nullptr && same_year(*then_year, *now_year, 1);
}

// Whether each unit written after an answer ("[ANS] seconds", "= ?
// degrees") is the unit of the answer there: with blanks, the answer of the
// blanks before it, in the order the questions ask (`rate_first`); without,
// the answer of the question before it. "[ANS] seconds and [ANS] degrees"
// after the rate's question and then the time's names the answers the
// other way round.
bool units_follow_the_questions(const TemplateMatch& read, bool rate_first) {
  // The answers' places: blanks, and lines to write on (a line read in
  // pieces that meet is one).
  std::vector<const TemplateCapture*> blanks = read.all("blank");
  std::optional<std::size_t> line_end;
  for (const TemplateCapture* piece : read.all("line_blank")) {
    if (piece->start != line_end) blanks.push_back(piece);
    line_end = piece->end;
  }
  const std::size_t rate_question = read.first("per_second")->start;
  const std::size_t time_question = read.first("half_turn")->start;
  for (const auto& [name, of_rate] : {std::pair{"rate_unit", true}, std::pair{"time_unit", false}}) {
    for (const TemplateCapture* unit : read.all(name)) {
      bool at_rate = false;
      if (!blanks.empty()) {
        const auto before =
            std::ranges::count_if(blanks, [unit](const TemplateCapture* blank) { return blank->end <= unit->start; });
        if (before == 0) return false;
        at_rate = (before == 1) == rate_first;
      } else {
        // The question asked last before the unit.
        const bool after_rate = rate_question < unit->start;
        const bool after_time = time_question < unit->start;
        if (!after_rate && !after_time) return false;
        at_rate = after_rate && (!after_time || rate_question > time_question);
      }
      if (at_rate != of_rate) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<LayerDecision> check_public_arithmetic(const PublicProblem& problem,
                                                     const core::ValidatedJson& candidate) {
  // What the last "what is" asks, up to its '?' or the end, is plain
  // arithmetic: read in the text the template reads, its markup taken out.
  const std::string_view text = problem.unmarked();
  const std::size_t asked = problem.unmarked_lowered().rfind("what is");
  if (asked == std::string_view::npos) return std::nullopt;
  const std::size_t from = asked + std::string_view("what is").size();
  const std::size_t mark = problem.unmarked_lowered().find('?', from);
  const std::string_view question = text.substr(from, (mark == std::string_view::npos ? text.size() : mark) - from);
  if (!evaluate_arithmetic_value(core::trim_white_space(question))) return std::nullopt;
  // The question read whole: one "what is" and its arithmetic, perhaps
  // after "What is x?", in the frame any problem may have.
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::PublicArithmetic);
  if (!read) return std::nullopt;
  const NumericValue* expected = read->value_of("value");
  if (expected == nullptr) return std::nullopt;
  // An answer asked as a whole number is the value only where it is one.
  if (read->has("integer_answer") && !(expected->exact && expected->exact->is_integer())) return std::nullopt;
  const auto numbers = candidate_numbers_read_whole(candidate, 1);
  const Verdict verdict = numbers && !numbers->empty() ? judge_match(numbers->front(), *expected) : Verdict::Mismatch;
  return make_generic_decision(kPublicArithmeticCheck, kArithmeticAccepted, kArithmeticRejected, verdict);
}

std::optional<LayerDecision> check_rotation_rate(const PublicProblem& problem, const core::ValidatedJson& candidate) {
  // One turner, one period in seconds, and the two questions of the family.
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::RotationRate);
  if (!read || !names_one_object(*read)) return std::nullopt;
  // One question of each, and the answer in the order they are asked.
  const std::vector<const TemplateCapture*> per_second = read->all("per_second");
  const std::vector<const TemplateCapture*> half_turn = read->all("half_turn");
  if (per_second.size() != 1 || half_turn.size() != 1) return std::nullopt;
  const NumericValue* n = read->value_of("period");
  if (n == nullptr || !std::isfinite(n->approx) || n->approx <= 0) return std::nullopt;
  NumericValue first = NumericValue::integer(360) / *n;       // degrees per second
  NumericValue second = *n / NumericValue::integer(2);        // seconds for 180 degrees
  // The answer follows the questions' order.
  const bool rate_first = per_second.front()->start < half_turn.front()->start;
  if (!rate_first) std::swap(first, second);
  if (!units_follow_the_questions(*read, rate_first)) return std::nullopt;
  const auto numbers = candidate_numbers_read_whole(candidate, 2);
  const Verdict verdict =
      numbers && numbers->size() == 2 && std::isfinite(first.approx) && std::isfinite(second.approx)
          ? both(judge_match((*numbers)[0], first), judge_match((*numbers)[1], second))
          : Verdict::Mismatch;
  return make_generic_decision(kRotationRateCheck, kRotationAccepted, kRotationRejected, verdict);
}

std::optional<LayerDecision> check_percent_higher_base_value(const PublicProblem& problem,
                                                             const core::ValidatedJson& candidate) {
  // One rise of the price now over the earlier price asked for, in dollars.
  const std::optional<TemplateMatch>& read = problem.read_as(ProblemFamily::PercentHigherBaseValue);
  if (!read || !names_one_object(*read) || !asks_for_the_price_that_rose(*read)) return std::nullopt;
  // The price told is the price that rose: one name wherever the facts
  // name it ("The sale price is $45. The price is ..." names two); and
  // one payer, and one place, wherever named.
  if (!read->all_same_text("now_named") || !read->all_same_text("payer") || !read->all_same_text("place")) {
    return std::nullopt;
  }
  // A letter asked for ("Find x") is the letter the facts name the earlier
  // price by.
  const std::vector<const TemplateCapture*> unknowns = read->all("unknown");
  if (!unknowns.empty() && (unknowns.size() < 2 || !read->all_same_text("unknown"))) return std::nullopt;
  const NumericValue* price = read->value_of("price");
  const NumericValue* percent = read->value_of("rate");
  if (price == nullptr || percent == nullptr) return std::nullopt;
  if (!std::isfinite(price->approx) || price->approx <= 0 || !std::isfinite(percent->approx)) return std::nullopt;
  const NumericValue factor = *percent / NumericValue::integer(100) + NumericValue::integer(1);
  const NumericValue base = *price / factor;
  const auto numbers = candidate_numbers_read_whole(candidate, 1, kPriceWriting);
  const Verdict verdict =
      numbers && !numbers->empty() ? judge_match(numbers->front(), base, kPercentCloseness) : Verdict::Mismatch;
  return make_generic_decision(kPercentHigherBaseValueCheck, kPercentAccepted, kPercentRejected, verdict);
}

}  // namespace pellrun::orchestrator
