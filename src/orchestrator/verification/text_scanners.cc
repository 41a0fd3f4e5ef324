#include "orchestrator/verification/text_scanners.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <utility>

#include "core/text.h"
#include "orchestrator/verification/decimal_text.h"

namespace pellrun::orchestrator {
namespace {

// Room for the longest fixed-notation double: 309 integer digits, a sign, a
// point and up to 327 fraction digits for the smallest subnormal.
constexpr std::size_t kFixedBufferBytes = 800;

// Digits after the point in the compact answer form.
constexpr int kCompactFractionDigits = 12;

bool is_fingerprint_dropped(char c, bool keep_points) noexcept {
  switch (c) {
    case '$':
    case '(':
    case ')':
    case ',':
    case ':':
    case ';':
    case '[':
    case '\\':
    case ']':
      return true;
    case '.':
      return !keep_points;
    default:
      return false;
  }
}

std::string normalize(std::string_view text, bool keep_points) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      // ASCII: the white space among it is tab to carriage return and blank.
      ++i;
      if ((c >= '\t' && c <= '\r') || c == ' ' || is_fingerprint_dropped(c, keep_points)) continue;
      kept.push_back(ascii_lower_char(c));
      continue;
    }
    if (const std::size_t n = core::white_space_prefix_length(text.substr(i))) {
      i += n;
      continue;
    }
    kept.push_back(c);
    ++i;
  }
  return replace_all(replace_all(kept, "left", ""), "right", "");
}

std::string non_finite_text(double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-inf" : "inf";
}

// The digits of a thousands group after its separator.
constexpr std::size_t kGroupDigits = 3;

// The most digits a decimal comma takes after it: three are a thousands
// group ("1,500").
constexpr std::size_t kDecimalCommaDigits = 2;

// The forms of a comma, a thousands or a decimal one: LaTeX writes it "{,}".
constexpr std::string_view kCommas[] = {",", "{,}"};

// The thousands commas first_dollar_value reads across.
constexpr std::string_view kAmountReadsCommas[] = {","};

bool contains(std::span<const std::string_view> list, std::string_view item) noexcept {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Whether `separator` ends at byte offset `position`, right after a digit.
bool ends_after_digit(std::string_view text, std::size_t position, std::string_view separator) noexcept {
  return position > separator.size() && position <= text.size() &&
         text.substr(0, position).ends_with(separator) && is_ascii_digit(text[position - separator.size() - 1]);
}

// The one of `separators` that ends at `position` right after a digit; empty
// when none does.
std::string_view separator_before(std::string_view text, std::size_t position,
                                  std::span<const std::string_view> separators) noexcept {
  for (std::string_view separator : separators) {
    if (ends_after_digit(text, position, separator)) return separator;
  }
  return {};
}

// The comma ("," or "{,}") at `position` that a digit follows; empty when
// there is none.
std::string_view comma_before_digit(std::string_view text, std::size_t position) noexcept {
  for (std::string_view comma : kCommas) {
    const std::size_t digit = position + comma.size();
    if (digit < text.size() && text.substr(position).starts_with(comma) && is_ascii_digit(text[digit])) return comma;
  }
  return {};
}

// The length of a decimal comma and its one or two digits at `position`, with
// no digit after them; 0 when there is none.
std::size_t decimal_fraction_length(std::string_view text, std::size_t position) noexcept {
  const std::string_view comma = comma_before_digit(text, position);
  if (comma.empty()) return 0;
  const std::size_t digits = position + comma.size();
  std::size_t end = digits;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  return end - digits <= kDecimalCommaDigits ? end - position : 0;
}

// Whether digits, a comma and one or two digits at [whole, end) are a number
// written with a decimal comma: not digits after a point ("1.5,25"), not an
// item of a list (a comma and a digit before or after it, "1,2,3"), not a
// bracketed pair ("(1,5)", "[4,5]").
bool stands_alone(std::string_view text, std::size_t whole, std::size_t end) noexcept {
  if (whole > 0 && text[whole - 1] == '.') return false;
  if (!separator_before(text, whole, kCommas).empty() || !comma_before_digit(text, end).empty()) return false;
  const bool opened = whole > 0 && (text[whole - 1] == '(' || text[whole - 1] == '[');
  const bool closed = end < text.size() && (text[end] == ')' || text[end] == ']');
  return !(opened && closed);
}

// Whether the digits at [start, end) are the whole part or the fraction of a
// number written with a decimal comma.
bool is_part_of_decimal_comma_number(std::string_view text, std::size_t start, std::size_t end) noexcept {
  if (start == end || !std::all_of(text.begin() + start, text.begin() + end, is_ascii_digit)) return false;
  if (const std::size_t fraction = decimal_fraction_length(text, end)) {
    if (stands_alone(text, start, end + fraction)) return true;
  }
  const std::string_view comma = separator_before(text, start, kCommas);
  if (comma.empty()) return false;
  const std::size_t at = start - comma.size();
  if (decimal_fraction_length(text, at) != end - at) return false;
  std::size_t whole = at;
  while (whole > 0 && is_ascii_digit(text[whole - 1])) --whole;
  return stands_alone(text, whole, end);
}

// grouped_digits_length for a separator of any length.
std::size_t grouped_length(std::string_view text, std::string_view separator) noexcept {
  std::size_t end = 0;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  // A first group is one to three digits and no leading zero ("0,014" is no
  // fourteen).
  if (end == 0 || end > kGroupDigits || text[0] == '0') return end;
  // Each group: the separator, three digits, and no fourth digit after them.
  while (text.substr(end).starts_with(separator)) {
    const std::size_t digits_at = end + separator.size();
    std::size_t digits = 0;
    while (digits < kGroupDigits && digits_at + digits < text.size() && is_ascii_digit(text[digits_at + digits])) {
      ++digits;
    }
    const std::size_t after = digits_at + kGroupDigits;
    if (digits < kGroupDigits || (after < text.size() && is_ascii_digit(text[after]))) break;
    end = after;
  }
  return end;
}

}  // namespace

std::vector<double> extract_numbers(std::string_view text) {
  std::vector<double> numbers;
  for (const NumericValue& value : extract_numeric_values(text)) numbers.push_back(value.approx);
  return numbers;
}

std::vector<NumericValue> extract_numeric_values(std::string_view text) {
  std::vector<NumericValue> numbers;
  for (TextNumber& number : extract_text_numbers(text)) numbers.push_back(std::move(number.value));
  return numbers;
}

std::vector<TextNumber> extract_text_numbers(std::string_view text) {
  std::vector<TextNumber> numbers;
  std::size_t start = 0;
  bool open = false;
  bool has_point = false;
  bool has_digit = false;
  auto close = [&](std::size_t end) {
    if (open && has_digit) {
      if (std::optional<NumericValue> v = read_decimal(text.substr(start, end - start))) {
        const bool signed_number = text[start] == '+' || text[start] == '-';
        numbers.push_back(TextNumber{std::move(*v), start + (signed_number ? 1 : 0), end});
      }
    }
    open = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (open) {
      if (is_ascii_digit(c)) {
        has_digit = true;
        continue;
      }
      if (c == '.' && !has_point) {
        has_point = true;
        continue;
      }
      close(i);  // the closing byte may open the next number below
    }
    if (is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
      open = true;
      start = i;
      has_point = c == '.';
      has_digit = is_ascii_digit(c);
    }
  }
  close(text.size());
  return numbers;
}

std::optional<NumericValue> first_numeric_value_in_text(std::string_view text) noexcept {
  std::size_t start = 0;
  while (start < text.size() && !is_ascii_digit(text[start]) && text[start] != '.') ++start;
  if (start == text.size()) return std::nullopt;
  std::size_t end = start;
  while (end < text.size() && (is_ascii_digit(text[end]) || text[end] == '.')) ++end;
  if (run_is_part_of_grouped_number(text, start, end)) return std::nullopt;
  return read_decimal(text.substr(start, end - start));
}

std::optional<NumericValue> leading_numeric_value(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != ' ' && c != '(' && c != ')' && c != '[' && c != ']' && c != '{' && c != '}') break;
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  const char first = text[i];
  if (!is_ascii_digit(first) && first != '+' && first != '-' && first != '.') return std::nullopt;
  const std::size_t start = i++;
  bool has_point = first == '.';
  bool has_digit = is_ascii_digit(first);
  for (; i < text.size(); ++i) {
    if (is_ascii_digit(text[i])) {
      has_digit = true;
    } else if (text[i] == '.' && !has_point) {
      has_point = true;
    } else {
      break;
    }
  }
  if (!has_digit) return std::nullopt;
  std::optional<NumericValue> value = read_decimal(text.substr(start, i - start));
  if (!value || !std::isfinite(value->approx)) return std::nullopt;
  return value;
}

std::size_t grouped_digits_length(std::string_view text, char separator) noexcept {
  return grouped_length(text, std::string_view(&separator, 1));
}

bool run_is_part_of_grouped_number(std::string_view text, std::size_t start, std::size_t end,
                                   std::span<const std::string_view> read_whole) noexcept {
  if (start >= end || end > text.size()) return false;
  // A later group: the number starts at the first group of the chain of
  // groups, written with the separator before the run, that ends at it.
  const std::string_view before = separator_before(text, start, kGroupSeparators);
  if (!before.empty() && !contains(read_whole, before)) {
    std::size_t first = start;
    while (ends_after_digit(text, first, before)) {
      first -= before.size();
      while (first > 0 && is_ascii_digit(text[first - 1])) --first;
    }
    if (first + grouped_length(text.substr(first), before) > start) return true;
  }
  // A first group that goes on with groups of another separator.
  for (std::string_view separator : kGroupSeparators) {
    if (separator == before || contains(read_whole, separator)) continue;
    if (start + grouped_length(text.substr(start), separator) > end) return true;
  }
  return is_part_of_decimal_comma_number(text, start, end);
}

bool has_grouped_number(std::string_view text, std::span<const std::string_view> read_whole) noexcept {
  // Each maximal digit run is tried as a first group and as the whole part of
  // a decimal comma; a try that fails ends within a few bytes past the run,
  // so every byte is read a bounded number of times.
  for (std::size_t i = 0; i < text.size();) {
    if (!is_ascii_digit(text[i])) {
      ++i;
      continue;
    }
    std::size_t run = i;
    while (run < text.size() && is_ascii_digit(text[run])) ++run;
    for (std::string_view separator : kGroupSeparators) {
      if (!contains(read_whole, separator) && i + grouped_length(text.substr(i), separator) > run) return true;
    }
    if (const std::size_t fraction = decimal_fraction_length(text, run)) {
      if (stands_alone(text, i, run + fraction)) return true;
    }
    i = run;
  }
  return false;
}

std::optional<NumericValue> first_dollar_value(std::string_view text) {
  // "{,}" is a thousands comma, other braces are layout and "\$" is a dollar.
  std::string rewritten;
  rewritten.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "{,}") == 0) {
      rewritten.push_back(',');
      i += 2;
    } else if (text[i] != '{' && text[i] != '}') {
      rewritten.push_back(text[i]);
    }
  }
  rewritten = [&] {
    std::string out;
    out.reserve(rewritten.size());
    for (std::size_t i = 0; i < rewritten.size(); ++i) {
      if (rewritten.compare(i, 2, "\\$") == 0) {
        out.push_back('$');
        ++i;
      } else {
        out.push_back(rewritten[i]);
      }
    }
    return out;
  }();

  const std::string_view s = rewritten;
  for (std::size_t dollar = s.find('$'); dollar != std::string_view::npos; dollar = s.find('$', dollar + 1)) {
    std::size_t i = dollar + 1;
    i = skip_white_space_from(s, i);
    std::string run;
    for (const std::size_t end = i + grouped_digits_length(s.substr(i), ','); i < end; ++i) {
      if (s[i] != ',') run.push_back(s[i]);
    }
    for (; i < s.size() && (is_ascii_digit(s[i]) || s[i] == '.'); ++i) run.push_back(s[i]);
    std::optional<NumericValue> value = read_decimal(run);
    if (!value) continue;
    // The amount's thousands commas are read; another separator or a decimal
    // comma after its last run makes it no single number.
    std::size_t last = i;
    while (last > 0 && (is_ascii_digit(s[last - 1]) || s[last - 1] == '.')) --last;
    if (run_is_part_of_grouped_number(s, last, i, kAmountReadsCommas)) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::string normalize_fingerprint_text(std::string_view text) { return normalize(text, false); }

std::string normalize_fingerprint_text_keeping_points(std::string_view text) { return normalize(text, true); }

std::size_t count_answer_blanks(std::string_view text) noexcept {
  std::size_t count = 0;
  for (std::size_t i = text.find(kAnswerBlank); i != std::string_view::npos;
       i = text.find(kAnswerBlank, i + kAnswerBlank.size())) {
    ++count;
  }
  return count;
}

namespace {

// A fixed-notation text with its trailing zeros after the point, then a
// trailing point, removed, and "-0" written "0".
std::string compact(std::string text) {
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

std::string format_number_compact(double value) {
  if (!std::isfinite(value)) return non_finite_text(value);
  char buf[kFixedBufferBytes];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, kCompactFractionDigits);
  return compact(std::string(buf, r.ptr));
}

std::string format_number_compact(const ExactNumber& value) {
  return compact(value.to_fixed(kCompactFractionDigits));
}

std::string format_number_shortest(double value) {
  if (!std::isfinite(value)) return non_finite_text(value);
  char buf[kFixedBufferBytes];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  for (std::size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, i)) {
    out.append(text.substr(i, hit - i));
    out.append(to);
    i = hit + from.size();
  }
  out.append(text.substr(i));
  return out;
}

std::size_t one_character_after(std::string_view text, std::size_t position) noexcept {
  if (position >= text.size()) return text.size();
  return position + std::max<std::size_t>(1, core::utf8_sequence_length(text.substr(position)));
}

std::size_t skip_white_space_from(std::string_view text, std::size_t position) noexcept {
  while (position < text.size()) {
    const std::size_t n = core::white_space_prefix_length(text.substr(position));
    if (n == 0) break;
    position += n;
  }
  return std::min(position, text.size());
}

std::vector<std::string_view> split_signed_terms(std::string_view text) {
  std::vector<std::string_view> terms;
  std::size_t start = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '+' || text[i] == '-') {
      terms.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  if (!text.empty()) terms.push_back(text.substr(start));
  return terms;
}

}  // namespace pellrun::orchestrator
