#include "orchestrator/verification/numeric_phrase_checks.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/text.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/candidate_reading.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/decimal_text.h"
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

// The period: "every" N "seconds" (or "second", "secs", "sec", "s"), then
// the end of the phrase or "and" ("every 30 seconds and ..."). "every 3 times
// 4 seconds", "every 2\pi seconds", "every 2 minutes and 30 seconds", "every
// 30 seconds and a half" and "every 1:30" are no period of N.
constexpr std::string_view kPeriodCues[] = {"every"};
constexpr std::string_view kPeriodUnits[] = {"seconds", "second", "secs", "sec", "s"};
constexpr std::string_view kPeriodFollows[] = {"and"};
constexpr NumberPattern kPeriodPattern{.cues = kPeriodCues, .units = kPeriodUnits, .follows = kPeriodFollows};

// The rate: the word before it ("is", "now", "cost", ...) or the start of a
// phrase, then N "percent higher".
constexpr std::string_view kRateCues[] = {"is",   "are", "was",  "were",  "be",    "been",
                                          "now",  "up",  "cost", "costs", "price", "prices"};
constexpr std::string_view kRateUnits[] = {"percent"};
constexpr std::string_view kRateFollows[] = {"higher"};
constexpr NumberPattern kRatePattern{
    .cues = kRateCues, .opens_phrase = true, .units = kRateUnits, .follows = kRateFollows};

// The price: "$" N, then the end of the phrase or a word that starts what
// follows it ("$150 in 2024 dollars", "$120 for 2 tickets", "$150 today",
// "$150 and is"; not "$120 and 50 cents").
constexpr std::string_view kPriceCues[] = {"$"};
constexpr std::string_view kPriceFollows[] = {"in", "for", "today", "now", "and"};
constexpr NumberPattern kPricePattern{.cues = kPriceCues, .follows = kPriceFollows};

// The last maximal run of digits and points in `text` before byte offset
// `limit` that reads as a decimal; runs that do not read (a lone point, two
// points) are skipped. None when that run is not the whole of its number in
// `text` ("1,250", "1 250", "12,5", "1 1/2", see number_stands_whole) or does
// not stand in `pattern` ("3 times 4", "12 and one-half"): the run is then
// not the number.
std::optional<NumericValue> last_unsigned_number(std::string_view text, std::size_t limit,
                                                 const NumberPattern& pattern) noexcept {
  std::optional<NumericValue> last;
  std::size_t last_start = 0;
  std::size_t last_end = 0;
  std::size_t i = 0;
  while (i < limit) {
    if (!is_ascii_digit(text[i]) && text[i] != '.') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < limit && (is_ascii_digit(text[i]) || text[i] == '.')) ++i;
    if (std::optional<NumericValue> v = read_decimal(text.substr(start, i - start))) {
      last = std::move(v);
      last_start = start;
      last_end = i;
    }
  }
  if (last && !number_stands_in_pattern(text, last_start, last_end, pattern)) return std::nullopt;
  return last;
}

constexpr std::string_view kWhatIs = "what is";

// Whether `text` holds nothing but white space and answer blanks ("[ANS]"):
// the blanks of the problem format that stand for the answer, not text that
// follows the question.
bool only_white_space_and_answer_blanks(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = core::white_space_prefix_length(text.substr(i))) {
      i += n;
    } else if (text.substr(i).starts_with(kAnswerBlank)) {
      i += kAnswerBlank.size();
    } else {
      return false;
    }
  }
  return true;
}

// The value of the plain arithmetic text between byte offsets `p` and `q`,
// white space trimmed; none when it is not plain arithmetic.
std::optional<NumericValue> arithmetic_value_between(std::string_view text, std::size_t p, std::size_t q) {
  return evaluate_arithmetic_value(core::trim_white_space(text.substr(p, q - p)));
}

// Whether the text at byte offset `p` begins with plain arithmetic: its
// longest run of digits, blanks, points, operators and parentheses has a
// value.
bool begins_with_arithmetic(std::string_view text, std::size_t p) {
  const std::size_t end = text.find_first_not_of("0123456789 \t\r\n.+-*/^()", p);
  return arithmetic_value_between(text, p, end == std::string_view::npos ? text.size() : end).has_value();
}

// Whether a "what is" before the one at `last` asks plain arithmetic of its
// own ("What is 3 + 4? What is 5 + 6?", "What is 2+2 and what is 3+3?"): the
// problem then asks for two values. Each run ends at the next letter, so each
// byte is read a fixed few times.
bool asks_arithmetic_before(const PublicProblem& problem, std::size_t last) {
  const std::string_view lowered = problem.lowered();
  for (std::size_t at = lowered.find(kWhatIs); at < last; at = lowered.find(kWhatIs, at + 1)) {
    if (begins_with_arithmetic(problem.text(), at + kWhatIs.size())) return true;
  }
  return false;
}

}  // namespace

std::optional<LayerDecision> check_public_arithmetic(const PublicProblem& problem,
                                                     const core::ValidatedJson& candidate) {
  const std::size_t at = problem.lowered().rfind(kWhatIs);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t p = at + kWhatIs.size();
  std::size_t q = problem.lowered().find('?', p);
  if (q == std::string_view::npos) {
    q = problem.text().size();
  } else if (!only_white_space_and_answer_blanks(problem.text().substr(q + 1))) {
    // The question is quoted or followed by the one the problem asks.
    return std::nullopt;
  }
  const std::optional<NumericValue> expected = arithmetic_value_between(problem.text(), p, q);
  if (!expected) return std::nullopt;
  if (asks_arithmetic_before(problem, at)) return std::nullopt;
  const std::optional<NumericValue> number = sole_candidate_number(candidate);
  const Verdict verdict = number ? judge_match(*number, *expected) : Verdict::Mismatch;
  return make_generic_decision(kPublicArithmeticCheck, kArithmeticAccepted, kArithmeticRejected, verdict);
}

std::optional<LayerDecision> check_rotation_rate(const PublicProblem& problem, const core::ValidatedJson& candidate) {
  // One turning period, read after the one "every"; a problem that states
  // two leaves open which one is asked about.
  for (std::string_view phrase : {"complete revolution", "every", "second", "180"}) {
    if (!problem.says(phrase)) return std::nullopt;
  }
  for (std::string_view phrase : {"complete revolution", "every"}) {
    if (problem.says_more_than_once(phrase)) return std::nullopt;
  }
  // A period that is not the whole of its number ("1,000", "1 000", "12,5",
  // "1 1/2" or "2 minutes 30" seconds), or one term of the period ("3 times 4
  // seconds"), reads as none.
  const std::optional<NumericValue> n = first_numeric_value_in_text(*problem.from("every"), kPeriodPattern);
  if (!n || !std::isfinite(n->approx) || n->approx <= 0) return std::nullopt;
  const NumericValue degrees_per_second = NumericValue::integer(360) / *n;
  const NumericValue seconds_for_half_turn = *n / NumericValue::integer(2);
  const std::optional<std::vector<NumericValue>> numbers = candidate_numbers_up_to(candidate, 2);
  const Verdict verdict =
      numbers && numbers->size() == 2 && std::isfinite(degrees_per_second.approx) &&
              std::isfinite(seconds_for_half_turn.approx)
          ? both(judge_match((*numbers)[0], degrees_per_second), judge_match((*numbers)[1], seconds_for_half_turn))
          : Verdict::Mismatch;
  return make_generic_decision(kRotationRateCheck, kRotationAccepted, kRotationRejected, verdict);
}

std::optional<LayerDecision> check_percent_higher_base_value(const PublicProblem& problem,
                                                             const core::ValidatedJson& candidate) {
  if (!problem.says("percent higher than") || !problem.says("find")) return std::nullopt;
  // Two increases chain (the second perhaps written with '%'): the problem
  // may ask for the base of either.
  if (problem.says_more_than_once("percent higher than") || problem.says("% higher than")) return std::nullopt;
  const std::optional<NumericValue> price = first_dollar_value(problem.text(), kPricePattern);
  if (!price) return std::nullopt;
  const std::size_t at = *problem.find("percent higher than");
  const std::optional<NumericValue> percent = last_unsigned_number(problem.text(), at, kRatePattern);
  if (!percent) return std::nullopt;
  if (!std::isfinite(price->approx) || price->approx <= 0 || !std::isfinite(percent->approx)) return std::nullopt;
  const NumericValue factor = *percent / NumericValue::integer(100) + NumericValue::integer(1);
  const NumericValue base = *price / factor;
  const std::optional<NumericValue> c = sole_candidate_number(candidate);
  const Verdict verdict = c ? judge_match(*c, base, kPercentCloseness) : Verdict::Mismatch;
  return make_generic_decision(kPercentHigherBaseValueCheck, kPercentAccepted, kPercentRejected, verdict);
}

}  // namespace pellrun::orchestrator
