#include "orchestrator/answers/verifier_feedback.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"
#include "orchestrator/answers/final_answer.h"
#include "orchestrator/run/public_answer.h"
#include "core/text.h"

namespace pellrun::orchestrator {

namespace {

using core::is_ascii_digit;
using core::is_ascii_letter;

constexpr std::array<std::string_view, 9> kCorrectionPhrases = {
    "correct answer", "correct total", "correct value", "correct result", "correct solution",
    "should be",      "is actually",   "must be",       "equals",
};

bool touches_word(char c) noexcept { return is_ascii_letter(c) || c == '_'; }

std::size_t digits_from(std::string_view text, std::size_t at) noexcept {
  while (at < text.size() && is_ascii_digit(text[at])) ++at;
  return at;
}

// The value of text[start, end): a decimal, a fraction or an integer
// (decided by the caller's scan), or nothing when it does not read.
std::optional<json::Value> read_number(std::string_view number, bool decimal, bool fraction) {
  if (fraction) return json::Value(number);
  const char* first = number.data();
  const char* last = number.data() + number.size();
  if (!number.empty() && number.front() == '+') ++first;
  if (decimal) {
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return json::Value(value);
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return json::Value(value);
}

// The numbers of `text`, left to right.
std::vector<json::Value> collect_numbers(std::string_view text) {
  std::vector<json::Value> numbers;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t start = at;
    if ((text[at] == '+' || text[at] == '-') && at + 1 < text.size() && is_ascii_digit(text[at + 1]) &&
        !(at > 0 && (is_ascii_digit(text[at - 1]) || is_ascii_letter(text[at - 1])))) {
      ++at;  // the sign belongs to the number
    } else if (!is_ascii_digit(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = digits_from(text, at);
    bool decimal = false;
    bool fraction = false;
    if (end + 1 < text.size() && text[end] == '.' && is_ascii_digit(text[end + 1])) {
      end = digits_from(text, end + 1);
      decimal = true;
    } else if (end + 1 < text.size() && text[end] == '/' && is_ascii_digit(text[end + 1])) {
      end = digits_from(text, end + 1);
      fraction = true;
    }
    const bool touches = (start > 0 && touches_word(text[start - 1])) || (end < text.size() && touches_word(text[end]));
    if (!touches) {
      if (auto value = read_number(text.substr(start, end - start), decimal, fraction)) {
        numbers.push_back(std::move(*value));
      }
    }
    at = end;
  }
  return numbers;
}

}  // namespace

std::optional<json::Value> verifier_feedback_correction(std::string_view summary, const json::Value& rejected) {
  if (find_private_reasoning_marker(summary)) return std::nullopt;
  // ASCII lower-casing keeps every byte where it was, so a position in the
  // lower-cased copy is the same position in the summary.
  const std::string lower = core::ascii_lower(summary);
  std::optional<std::size_t> scan_start;
  for (std::string_view phrase : kCorrectionPhrases) {
    const std::size_t at = lower.rfind(phrase);
    if (at != std::string::npos && (!scan_start || at > *scan_start)) scan_start = at;
  }
  if (!scan_start) return std::nullopt;

  const std::vector<json::Value> numbers = collect_numbers(summary.substr(*scan_start));
  const auto projected = unwrap_value_envelope(rejected);
  const std::string rejected_key = answer_key_text(projected ? *projected : rejected);
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    if (answer_key_text(*it) != rejected_key) return *it;
  }
  return std::nullopt;
}

}  // namespace pellrun::orchestrator
