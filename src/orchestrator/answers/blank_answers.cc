#include "orchestrator/answers/blank_answers.h"

#include <array>
#include <span>

#include "core/text.h"
#include "orchestrator/answers/answer_text.h"
#include "orchestrator/run/public_answer.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::array<std::string_view, 2> kDegreeSigns = {"\xc2\xb0", "\xc2\xba"};  // ° º
// Longest first, so the first form that ends the text is the longest.
constexpr std::array<std::string_view, 6> kLatexDegreeForms = {
    "^{\\degree}", "^{\\circ}", "^\\degree", "\\degree", "^\\circ", "\\circ",
};

// A unit word and the unit it names.
struct UnitWord {
  std::string_view word;
  BlankUnit unit;
};
// Tried in this order, so a longer word is found before the shorter one it
// ends with.
constexpr std::array<UnitWord, 16> kUnitWords = {{
    {"seconds", BlankUnit::Second}, {"second", BlankUnit::Second}, {"secs", BlankUnit::Second},
    {"sec", BlankUnit::Second},     {"minutes", BlankUnit::Minute}, {"minute", BlankUnit::Minute},
    {"mins", BlankUnit::Minute},    {"min", BlankUnit::Minute},     {"degrees", BlankUnit::Degree},
    {"degree", BlankUnit::Degree},  {"radians", BlankUnit::Radian}, {"radian", BlankUnit::Radian},
    {"rad", BlankUnit::Radian},     {"units", BlankUnit::Unit},     {"unit", BlankUnit::Unit},
    {"percent", BlankUnit::Percent},
}};
constexpr std::string_view kMiddleDot = "\xc2\xb7";  // ·
constexpr std::string_view kPi = "\xcf\x80";         // π
constexpr std::string_view kNumericChars = "\t\n\f\r $()*+,-./[\\]^{}eip0123456789";
constexpr std::string_view kTrailingPunctuation = "*,.:;";

// Multiple-choice answers select 2 to 8 letters.
constexpr std::size_t kMinChoiceLetters = 2;
constexpr std::size_t kMaxChoiceLetters = 8;

bool ends_with(std::string_view text, std::string_view suffix) noexcept {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The text before its unit suffix.
struct UnitSuffix {
  std::string_view before;
  BlankUnit unit;
};

// The text without its unit suffix, and the unit, or nothing when none
// applies.
std::optional<UnitSuffix> without_unit_suffix(std::string_view text) {
  for (std::string_view sign : kDegreeSigns) {
    if (ends_with(text, sign)) return UnitSuffix{text.substr(0, text.size() - sign.size()), BlankUnit::Degree};
  }
  for (std::string_view form : kLatexDegreeForms) {
    if (ends_with(text, form)) return UnitSuffix{text.substr(0, text.size() - form.size()), BlankUnit::Degree};
  }
  const std::string lower = core::ascii_lower(text);
  for (const UnitWord& unit : kUnitWords) {
    if (!ends_with(lower, unit.word)) continue;
    const std::string_view before = text.substr(0, text.size() - unit.word.size());
    if (before.empty() || ends_with_white_space(before) || before.back() == '%' || before.back() == '*' ||
        ends_with(before, kMiddleDot)) {
      return UnitSuffix{before, unit.unit};
    }
  }
  if (ends_with(text, "%")) return UnitSuffix{text.substr(0, text.size() - 1), BlankUnit::Percent};
  return std::nullopt;
}

std::string_view strip_trailing_punctuation(std::string_view text) noexcept {
  for (;;) {
    if (!text.empty() && kTrailingPunctuation.find(text.back()) != std::string_view::npos) {
      text.remove_suffix(1);
    } else if (ends_with(text, kMiddleDot)) {
      text.remove_suffix(kMiddleDot.size());
    } else {
      return text;
    }
  }
}

bool is_numeric_blank_text(std::string_view text) noexcept {
  bool digit = false;
  while (!text.empty()) {
    if (text.starts_with(kMiddleDot) || text.starts_with(kPi)) {
      text.remove_prefix(2);
      continue;
    }
    if (kNumericChars.find(text.front()) == std::string_view::npos) return false;
    digit = digit || core::is_ascii_digit(text.front());
    text.remove_prefix(1);
  }
  return digit;
}

// The blank's value without its unit, and the unit (strip_answer_unit).
struct StrippedValue {
  std::string value;
  BlankUnit unit;
};

std::optional<StrippedValue> strip_unit(std::string_view text) {
  const std::string_view trimmed = core::trim_white_space(text);
  if (trimmed.empty()) return std::nullopt;
  const std::optional<UnitSuffix> rest = without_unit_suffix(trimmed);
  if (!rest) return std::nullopt;
  const std::string_view value =
      core::trim_white_space(strip_trailing_punctuation(core::trim_white_space(rest->before)));
  if (!is_numeric_blank_text(value)) return std::nullopt;
  return StrippedValue{std::string(value), rest->unit};
}

// The unit the problem writes right after a blank, from `after` (the text
// that follows its "[ANS]") on: after blanks and '$', a degree sign or
// LaTeX degree form, '%' (or "\%"), or a unit word that no letter goes on
// from. Nothing when none stands there.
std::optional<BlankUnit> unit_after_blank(std::string_view after) {
  std::size_t i = 0;
  while (i < after.size() && (after[i] == ' ' || after[i] == '\t' || after[i] == '$')) ++i;
  const std::string_view rest = after.substr(i);
  for (std::string_view sign : kDegreeSigns) {
    if (rest.starts_with(sign)) return BlankUnit::Degree;
  }
  for (std::string_view form : kLatexDegreeForms) {
    if (rest.starts_with(form)) return BlankUnit::Degree;
  }
  if (rest.starts_with("%") || rest.starts_with("\\%")) return BlankUnit::Percent;
  for (const UnitWord& unit : kUnitWords) {
    if (rest.size() < unit.word.size() || core::ascii_lower(rest.substr(0, unit.word.size())) != unit.word) continue;
    if (rest.size() == unit.word.size() || !core::is_ascii_letter(rest[unit.word.size()])) return unit.unit;
  }
  return std::nullopt;
}

// The unit written right after each blank of the problem, in blank order.
std::vector<std::optional<BlankUnit>> units_after_blanks(std::string_view problem) {
  const std::string_view text = text_before_blank_options(problem);
  std::vector<std::optional<BlankUnit>> units;
  for (std::size_t at = text.find(kAnswerBlankMarker); at != std::string_view::npos;
       at = text.find(kAnswerBlankMarker, at + kAnswerBlankMarker.size())) {
    units.push_back(unit_after_blank(text.substr(at + kAnswerBlankMarker.size())));
  }
  return units;
}

std::optional<json::Value> joined_choice_letters(const json::Array& items) {
  if (items.size() < kMinChoiceLetters || items.size() > kMaxChoiceLetters) return std::nullopt;
  std::string letters;
  for (const json::Value& item : items) {
    const std::string* text = item.if_string();
    if (text == nullptr) return std::nullopt;
    const std::string_view letter = core::trim_white_space(*text);
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return std::nullopt;
    letters += letter[0];
  }
  return json::Value(std::move(letters));
}

// The values with the unit each blank's own unit, where one repeats it;
// every other unit is kept, as the value's own.
std::optional<json::Value> unitless_blank_values(const json::Array& items,
                                                 std::span<const std::optional<BlankUnit>> units) {
  json::Array values;
  values.reserve(items.size());
  bool changed = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const json::Value& item = items[i];
    if (item.is_number()) {
      values.push_back(item);
    } else if (const std::string* text = item.if_string()) {
      std::optional<StrippedValue> stripped = strip_unit(*text);
      if (stripped && i < units.size() && units[i] == stripped->unit) {
        values.emplace_back(std::move(stripped->value));
        changed = true;
      } else {
        values.push_back(item);
      }
    } else {
      return std::nullopt;
    }
  }
  if (!changed) return std::nullopt;
  return unwrap_value_envelope(json::Value(std::move(values)));
}

}  // namespace

std::string_view text_before_blank_options(std::string_view problem) noexcept {
  return problem.substr(0, problem.find(kBlankOptionsHeading));
}

std::size_t problem_blank_count(std::string_view problem) noexcept {
  return count_answer_blanks(text_before_blank_options(problem));
}

std::optional<std::string> strip_answer_unit(std::string_view text) {
  std::optional<StrippedValue> stripped = strip_unit(text);
  if (!stripped) return std::nullopt;
  return std::move(stripped->value);
}

std::optional<json::Value> normalize_blank_candidate(std::string_view problem, const json::Value& candidate) {
  const json::Array* items = candidate.if_array();
  if (items == nullptr) return std::nullopt;
  const std::size_t blank_count = problem_blank_count(problem);
  if (blank_count == 1) return joined_choice_letters(*items);
  if (blank_count >= 2 && items->size() == blank_count) {
    return unitless_blank_values(*items, units_after_blanks(problem));
  }
  return std::nullopt;
}

std::optional<json::Value> labelled_blank_answer(std::string_view problem, const json::Object& entries) {
  const std::vector<std::string> labels = multi_blank_answer_labels(problem);
  if (labels.empty() || labels.size() != entries.size()) return std::nullopt;
  json::Array answer;
  answer.reserve(labels.size());
  for (const std::string& label : labels) {
    const json::Value* entry = entries.find(label);
    if (entry == nullptr) return std::nullopt;
    auto projected = unwrap_value_envelope(*entry);
    if (!projected) return std::nullopt;
    answer.push_back(std::move(*projected));
  }
  return json::Value(std::move(answer));
}

std::vector<std::string> multi_blank_answer_labels(std::string_view problem) {
  const std::string_view text = text_before_blank_options(problem);
  std::vector<std::string> labels;
  for (std::size_t at = text.find(kAnswerBlankMarker); at != std::string_view::npos;
       at = text.find(kAnswerBlankMarker, at + kAnswerBlankMarker.size())) {
    std::size_t start = at > kBlankLabelWindowBytes ? at - kBlankLabelWindowBytes : 0;
    // A window that starts inside a character starts at its next character.
    while (start < at && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    const std::string_view window = text.substr(start, at - start);
    const std::size_t equals = window.rfind('=');
    if (equals == std::string_view::npos) return {};
    std::string_view name = core::trim_end_white_space(window.substr(0, equals));
    while (!name.empty() && name.back() == '$') name.remove_suffix(1);
    name = core::trim_end_white_space(name);
    if (name.empty() || !core::is_ascii_letter(name.back())) return {};
    std::size_t begin = name.size();
    while (begin > 0 && core::is_word_char(name[begin - 1])) --begin;
    labels.emplace_back(name.substr(begin));
  }
  return labels;
}

}  // namespace pellrun::orchestrator
