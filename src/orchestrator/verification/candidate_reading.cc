#include "orchestrator/verification/candidate_reading.h"

#include <cmath>

#include "core/text.h"
#include "orchestrator/verification/arithmetic_text.h"
#include "orchestrator/verification/closeness.h"
#include "orchestrator/verification/text_scanners.h"
#include "orchestrator/verification/decimal_text.h"
#include "reasoning/analysis/unicode_lower.h"

namespace pellrun::orchestrator {
namespace {

// Plain numbers are as short as arithmetic texts.
constexpr std::size_t kMaxPlainNumberBytes = 128;

// U+2212 MINUS SIGN, which answers often use in place of '-'.
constexpr std::string_view kMinusSign = "\u2212";
// U+03A3 GREEK CAPITAL LETTER SIGMA and its plain small form U+03C3. The
// library lower-casing applies the final-sigma rule in context; mapping the
// capital first keeps the mapping character by character.
constexpr std::string_view kCapitalSigma = "\u03a3";
constexpr std::string_view kSmallSigma = "\u03c3";

// The first present wrapper member of an object, or nullptr.
const json::Value* first_wrapper_member(const json::Object& object) noexcept {
  for (std::string_view name : kCandidateWrapperMembers) {
    if (const json::Value* member = object.find(name)) return member;
  }
  return nullptr;
}

// A string read as a number: arithmetic text first, then a plain number.
std::optional<double> text_as_number(std::string_view text) {
  if (std::optional<double> v = evaluate_arithmetic_text(text)) return v;
  return parse_plain_number(text);
}

bool numbers_match(double p, double q) noexcept { return is_close(p, q); }

// Follows the first-member rule until the value is not an object; nullptr
// when an object has no wrapper member.
const json::Value* unwrap(const json::Value* value) noexcept {
  while (value != nullptr && value->is_object()) value = first_wrapper_member(value->as_object());
  return value;
}

std::optional<VariableValues> variable_values_from_text(std::string_view text, std::span<const char> variables) {
  std::string compact;
  compact.reserve(text.size());
  for (char c : text) {
    if (c != '$' && c != ' ') compact.push_back(c);
  }
  compact = replace_all(compact, kMinusSign, "-");
  const std::string_view s = compact;
  VariableValues values;
  for (char v : variables) {
    const char pattern[2] = {v, '='};
    const std::size_t at = s.find(std::string_view(pattern, 2));
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + 2;
    std::size_t end = start;
    while (end < s.size()) {
      const char c = s[end];
      if (end > start && (c == ',' || c == ';' || is_ascii_letter(c))) break;
      ++end;
    }
    const std::optional<double> value = evaluate_arithmetic_text(s.substr(start, end - start));
    if (!value) return std::nullopt;
    values[v] = *value;
  }
  return values;
}

}  // namespace

std::vector<double> candidate_numbers(const core::ValidatedJson& candidate) {
  std::vector<double> numbers;
  if (const auto value = core::decode_validated_json(candidate)) collect_candidate_numbers(*value, numbers);
  return numbers;
}

std::optional<double> first_candidate_number(const core::ValidatedJson& candidate) {
  const std::vector<double> numbers = candidate_numbers(candidate);
  if (numbers.empty()) return std::nullopt;
  return numbers.front();
}

std::vector<std::string> candidate_strings(const core::ValidatedJson& candidate) {
  std::vector<std::string> strings;
  if (const auto value = core::decode_validated_json(candidate)) collect_candidate_strings(*value, strings);
  return strings;
}

void collect_candidate_numbers(const json::Value& value, std::vector<double>& out) {
  if (value.is_number()) {
    const double d = value.number_as_double();
    if (std::isfinite(d)) out.push_back(d);
  } else if (const std::string* text = value.if_string()) {
    if (const std::optional<double> d = text_as_number(*text)) out.push_back(*d);
  } else if (const json::Array* items = value.if_array()) {
    for (const json::Value& item : *items) collect_candidate_numbers(item, out);
  } else if (const json::Object* object = value.if_object()) {
    for (std::string_view name : kCandidateWrapperMembers) {
      if (const json::Value* member = object->find(name)) collect_candidate_numbers(*member, out);
    }
  }
}

void collect_candidate_strings(const json::Value& value, std::vector<std::string>& out) {
  if (const std::string* text = value.if_string()) {
    out.push_back(*text);
  } else if (const json::Array* items = value.if_array()) {
    for (const json::Value& item : *items) collect_candidate_strings(item, out);
  } else if (const json::Object* object = value.if_object()) {
    for (std::string_view name : kCandidateWrapperMembers) {
      if (const json::Value* member = object->find(name)) collect_candidate_strings(*member, out);
    }
  }
}

std::optional<double> json_value_as_number(const json::Value& value) {
  const json::Value* v = unwrap(&value);
  if (v == nullptr) return std::nullopt;
  if (v->is_number()) {
    const double d = v->number_as_double();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
  }
  if (const std::string* text = v->if_string()) return text_as_number(*text);
  return std::nullopt;
}

std::optional<double> parse_plain_number(std::string_view text) {
  const std::string_view trimmed = core::trim_white_space(text);
  if (trimmed.empty() || trimmed.size() > kMaxPlainNumberBytes) return std::nullopt;
  std::string kept;
  std::size_t points = 0;
  for (char c : trimmed) {
    if (c == ' ' || c == '$' || c == ',') continue;
    if (!is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    if (c == '.') ++points;
    kept.push_back(c);
  }
  if (kept.empty() || kept == "+" || kept == "-" || points > 1) return std::nullopt;
  const std::optional<double> value = parse_decimal_double(kept);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string compact_lowercase(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (const std::size_t n = core::white_space_prefix_length(text.substr(i))) {
      i += n;
      continue;
    }
    if (text.compare(i, kCapitalSigma.size(), kCapitalSigma) == 0) {
      kept.append(kSmallSigma);
      i += kCapitalSigma.size();
      continue;
    }
    kept.push_back(text[i++]);
  }
  return reasoning::unicode_lower(kept);
}

bool candidate_value_matches(const json::Value& candidate, const json::Value& expected) {
  const json::Value* c = unwrap(&candidate);
  const json::Value* e = unwrap(&expected);
  if (c == nullptr || e == nullptr) return false;
  if (c->is_number() && e->is_number()) return numbers_match(c->number_as_double(), e->number_as_double());
  if (c->is_string() && e->is_number()) {
    const std::optional<double> cv = text_as_number(c->as_string());
    return cv && numbers_match(*cv, e->number_as_double());
  }
  if (c->is_number() && e->is_string()) {
    const std::optional<double> ev = text_as_number(e->as_string());
    return ev && numbers_match(c->number_as_double(), *ev);
  }
  if (c->is_string() && e->is_string()) {
    if (compact_lowercase(c->as_string()) == compact_lowercase(e->as_string())) return true;
    const std::optional<double> cv = text_as_number(c->as_string());
    if (!cv) return false;
    const std::optional<double> ev = text_as_number(e->as_string());
    return ev && numbers_match(*cv, *ev);
  }
  if (c->is_array() && e->is_array()) {
    const json::Array& cs = c->as_array();
    const json::Array& es = e->as_array();
    if (cs.size() != es.size()) return false;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      if (!candidate_value_matches(cs[i], es[i])) return false;
    }
    return true;
  }
  return false;
}

std::optional<VariableValues> candidate_variable_values(const json::Value& candidate, std::span<const char> variables) {
  if (const std::string* text = candidate.if_string()) return variable_values_from_text(*text, variables);
  if (const json::Array* items = candidate.if_array()) {
    if (items->size() != variables.size()) return std::nullopt;
    VariableValues values;
    for (std::size_t i = 0; i < items->size(); ++i) {
      if ((*items)[i].is_object()) return std::nullopt;
      const std::optional<double> value = json_value_as_number((*items)[i]);
      if (!value) return std::nullopt;
      values[variables[i]] = *value;
    }
    return values;
  }
  if (const json::Object* object = candidate.if_object()) {
    for (std::string_view name : kCandidateWrapperMembers) {
      if (const json::Value* member = object->find(name)) {
        if (std::optional<VariableValues> values = candidate_variable_values(*member, variables)) return values;
      }
    }
    if (object->empty()) return std::nullopt;
    VariableValues values;
    for (char v : variables) {
      const json::Value* member = object->find(std::string_view(&v, 1));
      if (member == nullptr) return std::nullopt;
      const std::optional<double> value = json_value_as_number(*member);
      if (!value) return std::nullopt;
      values[v] = *value;
    }
    return values;
  }
  return std::nullopt;
}

}  // namespace pellrun::orchestrator
