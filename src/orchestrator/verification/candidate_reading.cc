#include "orchestrator/verification/candidate_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <limits>
#include <utility>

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

// The reading of parse_plain_value, of a trimmed text of any length.
std::optional<NumericValue> plain_value(std::string_view trimmed) {
  if (trimmed.empty()) return std::nullopt;
  // Before the digits: blanks, one sign and one '$', in any order.
  std::string kept;
  bool dollar = false;
  std::size_t i = 0;
  for (; i < trimmed.size() && !is_ascii_digit(trimmed[i]) && trimmed[i] != '.'; ++i) {
    const char c = trimmed[i];
    if (c == ' ') continue;
    if (c == '$' && !dollar) {
      dollar = true;
    } else if ((c == '+' || c == '-') && kept.empty()) {
      kept.push_back(c);
    } else {
      return std::nullopt;
    }
  }
  // The digits, with blanks or commas (one kind) only between groups of
  // three, so "14, 15" and "1 4" are no number; then the fraction.
  const std::string_view digits = trimmed.substr(i);
  const std::size_t integer = std::max(grouped_digits_length(digits, ','), grouped_digits_length(digits, ' '));
  for (char c : digits.substr(0, integer)) {
    if (is_ascii_digit(c)) kept.push_back(c);
  }
  std::size_t end = integer;
  if (end < digits.size() && digits[end] == '.') {
    ++end;
    while (end < digits.size() && is_ascii_digit(digits[end])) ++end;
  }
  // An exponent, read exactly with the digits before it, where the number
  // they write is an integer ("9.007199254740993e15" is 9007199254740993).
  const std::size_t exponent = end;
  if (end < digits.size() && (digits[end] == 'e' || digits[end] == 'E')) {
    std::size_t at = end + 1;
    if (at < digits.size() && (digits[at] == '+' || digits[at] == '-')) ++at;
    const std::size_t first = at;
    while (at < digits.size() && is_ascii_digit(digits[at])) ++at;
    if (at > first) end = at;
  }
  if (end != digits.size()) return std::nullopt;
  kept.append(digits.substr(integer, end - integer));
  std::optional<NumericValue> value = read_decimal(kept);
  if (!value || !std::isfinite(value->approx)) return std::nullopt;
  if (end > exponent && !(value->exact && value->exact->is_integer())) return std::nullopt;
  return value;
}

// A string read as a number: arithmetic text first, then a plain number.
// A text longer than those readers take (128 bytes) that would read as a
// number but for its length (the 151 digits of 2^500) is past the bound:
// the checks leave it to the model verifier rather than refuse an answer
// they did not read. It keeps the double of its plain reading, which any
// length allows; an arithmetic text is not evaluated (its work would grow
// with its length), and its double is unknown (NaN). A text that is no
// number at any length ("hello") gives none.
std::optional<NumericValue> text_as_number(std::string_view text) {
  if (std::optional<NumericValue> v = evaluate_arithmetic_value(text)) return v;
  if (std::optional<NumericValue> v = parse_plain_value(text)) return v;
  const std::string_view trimmed = core::trim_white_space(text);
  if (trimmed.size() <= std::min(kMaxArithmeticTextBytes, kMaxPlainNumberBytes)) return std::nullopt;
  if (std::optional<NumericValue> v = plain_value(trimmed)) return NumericValue::past_the_bound(v->approx);
  if (has_arithmetic_form(trimmed)) return NumericValue::past_the_bound(std::numeric_limits<double>::quiet_NaN());
  return std::nullopt;
}

// Room for a double's shortest text: 17 digits, a sign, a point and an
// exponent of up to four characters.
constexpr std::size_t kShortestDoubleBytes = 32;

// Whether the double `d`, which a number written with a fraction or an
// exponent reads as, writes back as `written`: whether its shortest text, the
// digits Python's repr and json.dumps give it, denotes exactly the number
// written. The answer keeps its JSON type, so such a number reaches the
// caller as that double: 0.1, 1e30, 1.000000001 and 9007199254740992.0 come
// back as written; 9007199254740993.0 comes back as 9007199254740992.0 and
// 4503599627370496.5 as 4503599627370496.0.
bool double_writes_back_as(double d, const ExactNumber& written) {
  char text[kShortestDoubleBytes];
  // Scientific layout, as its shortest form has the fewest digits that read
  // back (the plain layout may write 2^64's twenty digits, not its seventeen).
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, d, std::chars_format::scientific);
  if (end.ec != std::errc()) return false;
  const std::expected<ExactNumber, ExactFailure> shortest =
      ExactNumber::from_decimal(std::string_view(text, static_cast<std::size_t>(end.ptr - text)));
  return shortest && *shortest == written;
}

// A JSON number read exactly where it can be: an integer as itself (one past
// 64 bits by its literal: 123456789012345678901 is not 123456789012345678900,
// though their doubles are one); a number written with a fraction or an
// exponent as what the caller is given, which is its double: by its literal
// where the double writes back as it (double_writes_back_as: 1e30 is 10^30),
// else as the double; a double below 2^53 as its binary value (14.0 is 14,
// 14.00000001 is not). A double of 2^53 or more in magnitude that comes
// without its literal (made in code) or is not the number written
// (9007199254740993.0) may be the rounding of a number it does not hold,
// whose digits are gone (1e30 is the double of
// 1000000000000000000000000000866 too): it is every integer that rounds to
// it (integers_rounding_to). None when it is not finite.
std::optional<NumericValue> json_number(const json::Value& value) {
  if (value.is_u64()) return NumericValue::exactly(ExactNumber::from_u64(value.as_u64()), value.number_as_double());
  if (value.is_i64()) return NumericValue::exactly(ExactNumber::from_i64(value.as_i64()), value.number_as_double());
  const double d = value.number_as_double();
  if (!std::isfinite(d)) return std::nullopt;
  if (const json::LiteralDouble* literal = value.if_literal_double()) {
    // An integer has at most 309 digits, always within the bound of exact
    // numbers; a decimal past the bound is read by its double as below.
    if (std::expected<ExactNumber, ExactFailure> n = ExactNumber::from_decimal(literal->literal());
        n && (literal->is_integer() || double_writes_back_as(d, *n))) {
      return NumericValue::exactly(std::move(*n), d);
    }
  }
  if (std::fabs(d) >= kExactIntegerDoubleLimit) return NumericValue::rounding_to(d);
  return NumericValue::of_double(d);
}

// Follows the first-member rule until the value is not an object; nullptr
// when an object has no wrapper member.
const json::Value* unwrap(const json::Value* value) noexcept {
  while (value != nullptr && value->is_object()) value = first_wrapper_member(value->as_object());
  return value;
}

// One leaf of a candidate, and its number when it is or reads as one.
struct Leaf {
  const json::Value* value = nullptr;
  std::optional<NumericValue> number;
};

// The leaves, depth first: arrays element by element, objects by the
// all-members rule. Strings are read plainly, or in `writing` where one is
// given.
void collect_leaves(const json::Value& value, std::vector<Leaf>& out, const ValueWriting* writing = nullptr) {
  if (const json::Array* items = value.if_array()) {
    for (const json::Value& item : *items) collect_leaves(item, out, writing);
  } else if (const json::Object* object = value.if_object()) {
    for (std::string_view name : kCandidateWrapperMembers) {
      if (const json::Value* member = object->find(name)) collect_leaves(*member, out, writing);
    }
  } else if (value.is_number()) {
    out.push_back(Leaf{&value, json_number(value)});
  } else if (const std::string* text = value.if_string()) {
    out.push_back(Leaf{&value, writing ? text_as_number_written(*text, *writing) : text_as_number(*text)});
  } else {
    out.push_back(Leaf{&value, std::nullopt});  // a boolean or null: a value that is no number
  }
}

// The same value: numbers of the same value ("14" and 14.0), other leaves
// equal as JSON values.
bool same_leaf(const Leaf& a, const Leaf& b) {
  if (a.number || b.number) return a.number && b.number && same_value(*a.number, *b.number);
  return *a.value == *b.value;
}

// Whether the leaves are their first `count` leaves given again, whole, as
// often as they are repeated; if so, each of the first stands for all its
// repetitions (either_of).
bool repeat_one_answer(std::vector<Leaf>& leaves, std::size_t count) {
  if (count == 0 || leaves.size() % count != 0) return false;
  for (std::size_t i = count; i < leaves.size(); ++i) {
    if (!same_leaf(leaves[i], leaves[i % count])) return false;
  }
  for (std::size_t i = count; i < leaves.size(); ++i) {
    std::optional<NumericValue>& first = leaves[i % count].number;
    if (first && leaves[i].number) first = either_of(*first, *leaves[i].number);
  }
  return true;
}

// The numbers as the matching rule sees them: `c` is the candidate's, `e` the
// expected one; a side that does not read as a number matches nothing.
Verdict numbers_match(const std::optional<NumericValue>& c, const std::optional<NumericValue>& e) {
  return c && e ? judge_match(*c, *e) : Verdict::Mismatch;
}

// A text without its blanks and '$', each of its characters with whether
// blanks stood right before it.
struct CompactText {
  std::string text;
  std::vector<bool> after_gap;
};

// Blanks and '$' go, except inside a number's digits, where a blank may only
// separate thousands: "x = 1 4" keeps a blank and does not read. U+2212 is
// read as '-'. None where blank groups run into more of a number.
std::optional<CompactText> compact_variable_text(std::string_view text) {
  CompactText compact;
  compact.text.reserve(text.size());
  compact.after_gap.reserve(text.size());
  const auto keep = [&compact](char c, bool after_gap) {
    compact.text.push_back(c);
    compact.after_gap.push_back(after_gap);
  };
  bool gap = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '$' || c == ' ') {
      gap = true;
      ++i;
      continue;
    }
    if (text.substr(i).starts_with(kMinusSign)) {
      keep('-', gap);
      gap = false;
      i += kMinusSign.size();
      continue;
    }
    if (gap && is_ascii_digit(c) && !compact.text.empty() && is_ascii_digit(compact.text.back())) keep(' ', false);
    const bool chunk_after_gap = gap;
    gap = false;
    const std::size_t n = std::max<std::size_t>(1, grouped_digits_length(text.substr(i), ' '));
    // Groups read across blanks end the number there, or after its point
    // and decimals: "2 329/348" is no 2329/348.
    if (text.substr(i, n).find(' ') != std::string_view::npos) {
      std::size_t end = i + n;
      if (end + 1 < text.size() && text[end] == '.' && is_ascii_digit(text[end + 1])) {
        for (++end; end < text.size() && is_ascii_digit(text[end]);) ++end;
      }
      if (number_goes_on_after(text, end)) return std::nullopt;
    }
    bool first = true;
    for (char kept : text.substr(i, n)) {
      if (kept == ' ') continue;
      keep(kept, first && chunk_after_gap);
      first = false;
    }
    i += n;
  }
  return compact;
}

// The value of the "name=" whose value starts at `start` of the compact text
// `s`: it ends before the first ',', ';' or letter that is not its first
// character, or at the end. None where it is not read whole.
std::optional<NumericValue> value_at(std::string_view s, std::size_t start) {
  std::size_t end = start;
  while (end < s.size()) {
    const char c = s[end];
    if (end > start && (c == ',' || c == ';' || is_ascii_letter(c))) break;
    ++end;
  }
  // Values are separated by commas: a value written with thousands commas
  // or a decimal comma ("1,500", "12,5") would be read as its first part,
  // and so would one that another separator ends ("1'500").
  if (end > start && (is_ascii_digit(s[end - 1]) || s[end - 1] == '.') && number_goes_on_after(s, end)) {
    return std::nullopt;
  }
  // A value ends at a comma, a semicolon, the end or the next "name=":
  // other words after it are more of the quantity ("4 and a half", "3 times
  // 4", "3 m"), which the value is not.
  if (end < s.size() && is_ascii_letter(s[end])) {
    std::size_t word = end;
    while (word < s.size() && is_ascii_letter(s[word])) ++word;
    if (word == s.size() || s[word] != '=') return std::nullopt;
  }
  return evaluate_arithmetic_value(s.substr(start, end - start));
}

// Whether the letter at `at` of a compact text starts a name given a value
// in its own right: it stands after a separator (a comma, semicolon, colon,
// '&' or white space) or after "and" or "or" that blanks part from it ("or x
// =", "and y ="). One glued to a word ("max ="), a number or an operator ("2x
// = 4", "x + y = 3") is part of something else, and one after another word
// ("not x = 1") is not given as a value.
bool starts_a_name(const CompactText& compact, std::size_t at) {
  if (at == 0) return true;
  const std::string_view s = compact.text;
  const char before = s[at - 1];
  if (before == ',' || before == ';' || before == ':' || before == '&' || before == '\t' || before == '\n' ||
      before == '\r') {
    return true;
  }
  if (!is_ascii_letter(before) || !compact.after_gap[at]) return false;
  std::size_t word = at - 1;
  while (word > 0 && is_ascii_letter(s[word - 1]) && !compact.after_gap[word]) --word;
  const std::string joining = core::ascii_lower(s.substr(word, at - word));
  return joining == "and" || joining == "or";
}

std::expected<VariableValues, VariableValuesFailure> variable_values_from_text(std::string_view text,
                                                                              std::span<const char> variables) {
  const auto missing = std::unexpected(VariableValuesFailure::Missing);
  const std::optional<CompactText> compact = compact_variable_text(text);
  if (!compact) return missing;
  const std::string_view s = compact->text;
  VariableValues values;
  for (char v : variables) {
    const char pattern[2] = {v, '='};
    const std::string_view name(pattern, 2);
    const std::size_t at = s.find(name);
    if (at == std::string_view::npos) return missing;
    std::optional<NumericValue> value = value_at(s, at + 2);
    if (!value) return missing;
    // The text is read whole: the variable given again is the same value
    // given twice, or several answers ("x = 2, y = 1, x = 3", "x = 2, y = 1
    // or x = 1, y = 2"). One that stands inside something else ("2x = 4")
    // is not read.
    for (std::size_t again = s.find(name, at + 2); again != std::string_view::npos; again = s.find(name, again + 2)) {
      if (!starts_a_name(*compact, again)) return missing;
      std::optional<NumericValue> other = value_at(s, again + 2);
      if (!other) return missing;
      if (!same_value(*value, *other)) return std::unexpected(VariableValuesFailure::SeveralAnswers);
      value = either_of(*value, *other);
    }
    values[v] = std::move(*value);
  }
  return values;
}

// The items of a text written as a tuple, "(" items parted by commas ")",
// trimmed; none for any other text, or where an item is empty. Commas inside
// brackets of an item are its own ("((-1), 2)").
std::optional<std::vector<std::string_view>> tuple_items(std::string_view text) {
  const std::string_view t = core::trim_white_space(text);
  if (t.size() < 2 || t.front() != '(' || t.back() != ')') return std::nullopt;
  std::vector<std::string_view> items;
  std::size_t depth = 0;
  std::size_t item = 1;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    if (t[i] == '(') {
      ++depth;
    } else if (t[i] == ')') {
      if (depth == 0) return std::nullopt;  // the first bracket closes before the end: "(1)+(2)"
      --depth;
    } else if (t[i] == ',' && depth == 0) {
      items.push_back(core::trim_white_space(t.substr(item, i - item)));
      item = i + 1;
    }
  }
  if (depth != 0) return std::nullopt;
  items.push_back(core::trim_white_space(t.substr(item, t.size() - 1 - item)));
  for (std::string_view one : items) {
    if (one.empty()) return std::nullopt;
  }
  return items;
}

// Whether a comma of a tuple's text may instead separate thousands: digits
// on its left and exactly three after it ("(1,500)"), so the items it parts
// may be one number.
bool comma_may_group_thousands(std::string_view text) noexcept {
  for (std::size_t i = 1; i + 3 < text.size(); ++i) {
    if (text[i] != ',' || !is_ascii_digit(text[i - 1])) continue;
    std::size_t digits = i + 1;
    while (digits < text.size() && is_ascii_digit(text[digits])) ++digits;
    if (digits - (i + 1) == 3) return true;
  }
  return false;
}

// The values of a candidate written as an ordered tuple: "(1, 2)", which gives
// them in the order of `variables`, or "(x, y) = (1, 2)", which names them.
// None where the text is no tuple (it is read as "name = value" text then);
// Missing where a tuple does not give one value per variable, read whole.
std::optional<std::expected<VariableValues, VariableValuesFailure>> variable_values_from_tuple(
    std::string_view written, std::span<const char> variables) {
  const auto missing = std::unexpected(VariableValuesFailure::Missing);
  const std::string minus_read = replace_all(written, kMinusSign, "-");
  const std::string_view text = minus_read;
  std::vector<char> order(variables.begin(), variables.end());
  std::string_view values_text = text;
  if (const std::size_t eq = text.find('='); eq != std::string_view::npos) {
    const std::optional<std::vector<std::string_view>> names = tuple_items(text.substr(0, eq));
    if (!names) return std::nullopt;
    values_text = text.substr(eq + 1);
    if (values_text.find('=') != std::string_view::npos || names->size() != variables.size()) return missing;
    order.clear();
    for (std::string_view name : *names) {
      if (name.size() != 1 || !is_ascii_letter(name.front())) return missing;
      const char letter = ascii_lower_char(name.front());
      if (std::ranges::find(variables, letter) == variables.end() || std::ranges::find(order, letter) != order.end()) {
        return missing;
      }
      order.push_back(letter);
    }
  }
  const std::optional<std::vector<std::string_view>> items = tuple_items(values_text);
  if (!items) return values_text.size() == text.size() ? std::nullopt : std::optional(missing);
  if (items->size() != order.size() || comma_may_group_thousands(values_text)) return missing;
  VariableValues values;
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::optional<NumericValue> value = text_as_number((*items)[i]);
    if (!value) return missing;
    values[order[i]] = std::move(*value);
  }
  return values;
}

// Whether two readings give every variable the same value.
bool same_values(const VariableValues& a, const VariableValues& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [letter, value] : a) {
    const auto it = b.find(letter);
    if (it == b.end() || !same_value(value, it->second)) return false;
  }
  return true;
}

// Two readings that give the same values (same_values), each variable's
// standing for both (either_of).
VariableValues either_of_values(const VariableValues& a, const VariableValues& b) {
  VariableValues values;
  for (const auto& [letter, value] : a) values[letter] = either_of(value, b.at(letter));
  return values;
}

}  // namespace

std::optional<std::vector<NumericValue>> candidate_numbers_up_to(const core::ValidatedJson& candidate,
                                                                 std::size_t count) {
  std::vector<NumericValue> numbers;
  const auto value = core::decode_validated_json(candidate);
  if (!value) return numbers;
  std::vector<Leaf> leaves;
  collect_leaves(*value, leaves);
  if (leaves.size() > count) {
    if (!repeat_one_answer(leaves, count)) return std::nullopt;
    leaves.resize(count);
  }
  for (Leaf& leaf : leaves) {
    if (leaf.number) numbers.push_back(std::move(*leaf.number));
  }
  return numbers;
}

namespace {

// Whether `text` ends with `word`, ASCII case aside, where no letter runs on
// before it into the word ("20 grams", "20g", "40°"); the text before it.
std::optional<std::string_view> before_word(std::string_view text, std::string_view word) noexcept {
  if (word.empty() || text.size() <= word.size()) return std::nullopt;
  const std::string_view tail = text.substr(text.size() - word.size());
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (ascii_lower_char(tail[i]) != ascii_lower_char(word[i])) return std::nullopt;
  }
  const std::string_view head = text.substr(0, text.size() - word.size());
  if (is_ascii_letter(word.front()) && is_ascii_letter(head.back())) return std::nullopt;
  return head;
}

// The text after one of `names` and '=' ("m = 3", "Slope=3"), or none.
std::optional<std::string_view> after_name(std::string_view text, std::span<const std::string_view> names) noexcept {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view name = core::trim_white_space(text.substr(0, eq));
  for (std::string_view candidate : names) {
    if (name.size() != candidate.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = ascii_lower_char(name[i]) == ascii_lower_char(candidate[i]);
    }
    if (same) return text.substr(eq + 1);
  }
  return std::nullopt;
}

// The number of a text with one of `units` after it at most.
std::optional<NumericValue> number_with_unit(std::string_view text, std::span<const std::string_view> units) {
  if (std::optional<NumericValue> plain = text_as_number(text)) return plain;
  const std::string_view trimmed = core::trim_white_space(text);
  for (std::string_view unit : units) {
    const std::optional<std::string_view> number = before_word(trimmed, unit);
    if (!number || core::trim_white_space(*number).empty()) continue;
    if (std::optional<NumericValue> value = text_as_number(*number)) return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<NumericValue> text_as_number_written(std::string_view text, const ValueWriting& writing) {
  if (std::optional<NumericValue> value = number_with_unit(text, writing.units)) return value;
  if (const std::optional<std::string_view> value_text = after_name(text, writing.names)) {
    return number_with_unit(*value_text, writing.units);
  }
  return std::nullopt;
}

std::optional<std::vector<NumericValue>> candidate_numbers_read_whole(const core::ValidatedJson& candidate,
                                                                      std::size_t count,
                                                                      const ValueWriting& writing) {
  std::vector<NumericValue> numbers;
  const auto value = core::decode_validated_json(candidate);
  if (!value) return numbers;
  std::vector<Leaf> leaves;
  collect_leaves(*value, leaves, &writing);
  std::vector<bool> unread(leaves.size());
  for (std::size_t i = 0; i < leaves.size(); ++i) {
    unread[i] = leaves[i].value->is_string() && !leaves[i].number;
    if (unread[i]) leaves[i].number = NumericValue::past_the_bound(std::numeric_limits<double>::quiet_NaN());
  }
  if (leaves.size() > count) {
    // Several answers, where the values that are read show it: more than
    // can be the first `count` given again, or two of them that differ.
    if (count == 0 || leaves.size() % count != 0) return std::nullopt;
    for (std::size_t i = count; i < leaves.size(); ++i) {
      Leaf& first = leaves[i % count];
      if (unread[i] || unread[i % count]) {
        if (first.number && leaves[i].number) first.number = either_of(*first.number, *leaves[i].number);
      } else if (!same_leaf(leaves[i], first)) {
        return std::nullopt;
      } else if (first.number && leaves[i].number) {
        first.number = either_of(*first.number, *leaves[i].number);
      }
    }
    leaves.resize(count);
  }
  for (Leaf& leaf : leaves) {
    if (leaf.number) numbers.push_back(std::move(*leaf.number));
  }
  return numbers;
}

std::optional<NumericValue> sole_candidate_number(const core::ValidatedJson& candidate) {
  std::optional<std::vector<NumericValue>> numbers = candidate_numbers_up_to(candidate, 1);
  if (!numbers || numbers->empty()) return std::nullopt;
  return std::move(numbers->front());
}

std::vector<std::string> candidate_strings(const core::ValidatedJson& candidate) {
  std::vector<std::string> strings;
  if (const auto value = core::decode_validated_json(candidate)) collect_candidate_strings(*value, strings);
  return strings;
}

namespace {

void collect_leaf_values(const json::Value& value, std::vector<json::Value>& out) {
  if (const json::Array* items = value.if_array()) {
    for (const json::Value& item : *items) collect_leaf_values(item, out);
  } else if (const json::Object* object = value.if_object()) {
    for (std::string_view name : kCandidateWrapperMembers) {
      if (const json::Value* member = object->find(name)) collect_leaf_values(*member, out);
    }
  } else {
    out.push_back(value);
  }
}

}  // namespace

std::vector<json::Value> candidate_leaves(const core::ValidatedJson& candidate) {
  std::vector<json::Value> leaves;
  if (const auto value = core::decode_validated_json(candidate)) collect_leaf_values(*value, leaves);
  return leaves;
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

std::optional<NumericValue> json_value_as_numeric_value(const json::Value& value) {
  const json::Value* v = unwrap(&value);
  if (v == nullptr) return std::nullopt;
  if (v->is_number()) return json_number(*v);
  if (const std::string* text = v->if_string()) return text_as_number(*text);
  return std::nullopt;
}

std::optional<NumericValue> parse_plain_value(std::string_view text) {
  const std::string_view trimmed = core::trim_white_space(text);
  if (trimmed.size() > kMaxPlainNumberBytes) return std::nullopt;
  return plain_value(trimmed);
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

Verdict candidate_value_matches(const json::Value& candidate, const json::Value& expected) {
  if (const json::Object* object = candidate.if_object()) {
    // Every wrapper member must give the answer.
    std::optional<Verdict> verdict;
    for (std::string_view name : kCandidateWrapperMembers) {
      const json::Value* member = object->find(name);
      if (member == nullptr) continue;
      verdict = both(verdict.value_or(Verdict::Match), candidate_value_matches(*member, expected));
      if (verdict == Verdict::Mismatch) break;
    }
    return verdict.value_or(Verdict::Mismatch);
  }
  const json::Value* c = &candidate;
  const json::Value* e = unwrap(&expected);
  if (e == nullptr) return Verdict::Mismatch;
  if (c->is_number() && e->is_number()) return numbers_match(json_number(*c), json_number(*e));
  if (c->is_string() && e->is_number()) return numbers_match(text_as_number(c->as_string()), json_number(*e));
  if (c->is_number() && e->is_string()) return numbers_match(json_number(*c), text_as_number(e->as_string()));
  if (c->is_string() && e->is_string()) {
    if (compact_lowercase(c->as_string()) == compact_lowercase(e->as_string())) return Verdict::Match;
    const std::optional<NumericValue> cv = text_as_number(c->as_string());
    if (!cv) return Verdict::Mismatch;
    return numbers_match(cv, text_as_number(e->as_string()));
  }
  if (c->is_array() && e->is_array()) {
    const json::Array& cs = c->as_array();
    const json::Array& es = e->as_array();
    if (cs.size() != es.size()) return Verdict::Mismatch;
    Verdict verdict = Verdict::Match;
    for (std::size_t i = 0; i < cs.size() && verdict != Verdict::Mismatch; ++i) {
      verdict = both(verdict, candidate_value_matches(cs[i], es[i]));
    }
    return verdict;
  }
  return Verdict::Mismatch;
}

std::expected<VariableValues, VariableValuesFailure> candidate_variable_values(const json::Value& candidate,
                                                                               std::span<const char> variables) {
  const auto missing = std::unexpected(VariableValuesFailure::Missing);
  if (const std::string* text = candidate.if_string()) {
    if (auto tuple = variable_values_from_tuple(*text, variables)) return std::move(*tuple);
    return variable_values_from_text(*text, variables);
  }
  if (const json::Array* items = candidate.if_array()) {
    if (items->size() > variables.size()) return std::unexpected(VariableValuesFailure::SeveralAnswers);
    if (items->size() < variables.size()) return missing;
    VariableValues values;
    for (std::size_t i = 0; i < items->size(); ++i) {
      if ((*items)[i].is_object()) return missing;
      std::optional<NumericValue> value = json_value_as_numeric_value((*items)[i]);
      if (!value) return missing;
      values[variables[i]] = std::move(*value);
    }
    return values;
  }
  if (const json::Object* object = candidate.if_object()) {
    std::optional<VariableValues> found;
    for (std::string_view name : kCandidateWrapperMembers) {
      const json::Value* member = object->find(name);
      if (member == nullptr) continue;
      std::expected<VariableValues, VariableValuesFailure> values = candidate_variable_values(*member, variables);
      if (!values) {
        if (values.error() == VariableValuesFailure::SeveralAnswers) return values;
        continue;
      }
      if (found && !same_values(*found, *values)) return std::unexpected(VariableValuesFailure::SeveralAnswers);
      found = found ? either_of_values(*found, *values) : std::move(*values);
    }
    if (found) return std::move(*found);
    if (object->empty()) return missing;
    VariableValues values;
    for (char v : variables) {
      const json::Value* member = object->find(std::string_view(&v, 1));
      if (member == nullptr) return missing;
      std::optional<NumericValue> value = json_value_as_numeric_value(*member);
      if (!value) return missing;
      values[v] = std::move(*value);
    }
    return values;
  }
  return missing;
}

}  // namespace pellrun::orchestrator
