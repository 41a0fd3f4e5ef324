#include "orchestrator/answers/written_number.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/text.h"
#include "orchestrator/verification/text_scanners.h"

namespace pellrun::orchestrator {

namespace {

using core::is_ascii_digit;
using core::is_ascii_letter;

// ASCII characters that, between two runs of digits, join them into one
// writing: the thousands separators (kGroupSeparators) and their kin, the
// decimal point and comma, a time's colon, LaTeX's braces and the backslash
// of its spacing commands. A backslash followed by letters is a LaTeX
// command and joins as a whole ("1\thinspace 200", "1\times 10").
constexpr std::string_view kAsciiGlue = ",.:;'~_{}\\";
// The same beyond ASCII: the typeset and modifier apostrophes, the prime,
// the middle dot, the Arabic decimal and thousands separators and the
// fullwidth comma.
constexpr std::array<std::string_view, 7> kWideGlue = {
    "\u2019", "\u02bc", "\u2032", "\u00b7", "\u066b", "\u066c", "\uff0c",
};
constexpr std::string_view kFullwidthComma = "\uff0c";
// Glue that ends a sentence or a list item when white space follows it:
// "3, 5" and "3. 5" are two numbers.
constexpr std::string_view kSentencePunctuation = ",.:;";
// White space that ends a line: a number never goes on across it.
constexpr std::array<std::string_view, 7> kLineBreaks = {"\n", "\r", "\v", "\f", "\u0085", "\u2028", "\u2029"};

// What may stand right before a written number for it to be read whole (the
// text's start and white space aside), and right after it (the text's end
// and white space aside). Anything else joins it to a word or an
// expression: "x1,200", "1,200cm", "1,200%", "5-1,200".
constexpr std::string_view kFreeBefore = "([{$=:,;`*\"<>";
constexpr std::string_view kFreeAfter = ")]}$*`,.;:!?\"";
// LaTeX that may follow a number read whole: the closing of inline and
// display math, text and the spacing commands.
constexpr std::array<std::string_view, 12> kFreeLatexAfter = {
    "\\)", "\\]", "\\text", "\\mbox", "\\mathrm", "\\quad", "\\qquad", "\\,", "\\;", "\\:", "\\ ", "\\!",
};
constexpr std::string_view kUnicodeMinus = "\u2212";

// Words that scale the number before them: "1.2 million" is no 1.2. A word
// that begins with one of them counts ("millions", "thousandths").
constexpr std::array<std::string_view, 9> kScaleWords = {
    "hundred", "thousand", "million", "billion", "trillion", "quadrillion", "lakh", "crore", "dozen",
};
// The signs of a power of ten after a number ("1.2 x 10^3", "1.2\times10^3").
constexpr std::array<std::string_view, 6> kTimesSigns = {"\u00d7", "\\times", "\\cdot", "x", "X", "*"};
// A first group has one to three digits, every later group three.
constexpr std::size_t kGroupDigits = 3;

bool starts_with_any(std::string_view text, std::span<const std::string_view> prefixes) noexcept {
  return std::ranges::any_of(prefixes, [&](std::string_view prefix) { return text.starts_with(prefix); });
}

// Length of the white space at `at` that does not end a line; 0 otherwise.
std::size_t horizontal_space_length(std::string_view text, std::size_t at) noexcept {
  const std::string_view rest = text.substr(at);
  if (starts_with_any(rest, kLineBreaks)) return 0;
  return core::white_space_prefix_length(rest);
}

std::size_t skip_horizontal_space(std::string_view text, std::size_t at) noexcept {
  while (std::size_t n = horizontal_space_length(text, at)) at += n;
  return at;
}

// Vulgar fractions: U+00BC..U+00BE, U+2150..U+215E and U+2189.
bool starts_with_vulgar_fraction(std::string_view text) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0xBC && byte(1) <= 0xBE) return true;
  if (text.size() < 3 || byte(0) != 0xE2) return false;
  return (byte(1) == 0x85 && byte(2) >= 0x90 && byte(2) <= 0x9E) || (byte(1) == 0x86 && byte(2) == 0x89);
}

// One unit of glue at `at`: its length (0 when no glue starts there) and
// whether it is white space or sentence punctuation.
struct GlueUnit {
  std::size_t length = 0;
  bool space = false;
  bool sentence_punctuation = false;
};

GlueUnit glue_unit(std::string_view text, std::size_t at) noexcept {
  if (std::size_t n = horizontal_space_length(text, at)) return {n, true, false};
  const char c = text[at];
  if (c == '\\') {
    std::size_t end = at + 1;
    while (end < text.size() && is_ascii_letter(text[end])) ++end;
    return {end - at, false, false};
  }
  if (kAsciiGlue.find(c) != std::string_view::npos) {
    return {1, false, kSentencePunctuation.find(c) != std::string_view::npos};
  }
  const std::string_view rest = text.substr(at);
  for (std::string_view glue : kWideGlue) {
    if (rest.starts_with(glue)) return {glue.size(), false, glue == kFullwidthComma};
  }
  return {};
}

// The offset of the digit that the glue at `at` joins to the digits before
// it; none when no glue starts at `at`, when a character that is no glue or
// the end comes first, or when sentence punctuation is followed by white
// space within it.
std::optional<std::size_t> joined_digit_after(std::string_view text, std::size_t at) noexcept {
  bool after_punctuation = false;
  std::size_t pos = at;
  while (pos < text.size() && !is_ascii_digit(text[pos])) {
    const GlueUnit unit = glue_unit(text, pos);
    if (unit.length == 0 || (unit.space && after_punctuation)) return std::nullopt;
    after_punctuation = unit.sentence_punctuation;
    pos += unit.length;
  }
  if (pos == at || pos == text.size()) return std::nullopt;
  return pos;
}

std::size_t digits_end(std::string_view text, std::size_t at) noexcept {
  while (at < text.size() && is_ascii_digit(text[at])) ++at;
  return at;
}

bool ascii_lower_starts_with(std::string_view text, std::string_view lower_prefix) noexcept {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
    if (core::ascii_lower(text[i]) != lower_prefix[i]) return false;
  }
  return true;
}

// Whether what follows the digits ending at `end` makes them a part of a
// larger number: a scale word after white space, a vulgar fraction, or a
// power of ten ("x 10^3", "*10**3").
bool scaled_after(std::string_view text, std::size_t end) noexcept {
  const std::size_t spaced = skip_horizontal_space(text, end);
  const std::string_view rest = text.substr(spaced);
  if (starts_with_vulgar_fraction(rest)) return true;
  if (spaced > end) {
    for (std::string_view word : kScaleWords) {
      if (ascii_lower_starts_with(rest, word)) return true;
    }
  }
  for (std::string_view sign : kTimesSigns) {
    if (!rest.starts_with(sign)) continue;
    const std::string_view power = text.substr(skip_horizontal_space(text, spaced + sign.size()));
    if (power.starts_with("10^") || power.starts_with("10**")) return true;
  }
  return false;
}

bool free_before(std::string_view text, std::size_t start) noexcept {
  if (start == 0) return true;
  const std::string_view before = text.substr(0, start);
  if (core::trim_end_white_space(before).size() < before.size()) return true;
  return kFreeBefore.find(before.back()) != std::string_view::npos;
}

bool free_after(std::string_view text, std::size_t end) noexcept {
  if (end == text.size() || core::white_space_prefix_length(text.substr(end)) > 0) return true;
  if (kFreeAfter.find(text[end]) != std::string_view::npos) return true;
  return starts_with_any(text.substr(end), kFreeLatexAfter);
}

// The separators a number's groups of three digits are written with: a
// comma, LaTeX's "{,}" and "\," (a thin space), a blank, a no-break space
// (U+00A0), a narrow no-break space (U+202F), a thin space (U+2009), an
// apostrophe and the typeset apostrophe (U+2019).
constexpr std::string_view kGroupSeparators[] = {
    ",", "{,}", "\\,", " ", "\u00a0", "\u202f", "\u2009", "'", "\u2019",
};

bool is_group_separator(std::string_view glue) noexcept {
  return std::ranges::find(kGroupSeparators, glue) != std::ranges::end(kGroupSeparators);
}

// A run of digits and the glue before it (empty for the first run).
struct Run {
  std::string_view glue;
  std::string_view digits;
};

// The plain spelling of runs that read as one number, else none: the runs
// after the first are groups of kGroupSeparators (one kind throughout)
// except that the last may be a fraction after a point.
std::optional<std::string> plain_spelling(std::span<const Run> runs, bool negative, bool leading_point) {
  std::string plain = negative ? "-" : "";
  if (leading_point) {
    if (runs.size() != 1) return std::nullopt;
    return plain + "0." + std::string(runs.front().digits);
  }
  std::span<const Run> integer = runs;
  std::string_view fraction;
  if (runs.size() >= 2 && runs.back().glue == ".") {
    fraction = runs.back().digits;
    integer = runs.first(runs.size() - 1);
  }
  if (integer.size() >= 2) {
    const std::string_view first = integer.front().digits;
    if (first.size() > kGroupDigits || first.front() == '0') return std::nullopt;
    const std::string_view separator = integer[1].glue;
    if (!is_group_separator(separator)) return std::nullopt;
    for (const Run& group : integer.subspan(1)) {
      if (group.glue != separator || group.digits.size() != kGroupDigits) return std::nullopt;
    }
  }
  for (const Run& run : integer) plain += run.digits;
  if (!fraction.empty()) {
    plain += '.';
    plain += fraction;
  }
  return plain;
}

bool has_comma_glue(std::span<const Run> runs) noexcept {
  return std::ranges::any_of(runs, [](const Run& run) { return run.glue.find(',') != std::string_view::npos; });
}

}  // namespace

WrittenNumber written_number_at(std::string_view text, std::size_t digit) {
  WrittenNumber number;
  std::vector<Run> runs;
  std::size_t end = digits_end(text, digit);
  runs.push_back(Run{{}, text.substr(digit, end - digit)});
  while (std::optional<std::size_t> next = joined_digit_after(text, end)) {
    const std::size_t next_end = digits_end(text, *next);
    runs.push_back(Run{text.substr(end, *next - end), text.substr(*next, next_end - *next)});
    end = next_end;
  }
  number.end = end;

  // A point right before the first digit, which no digit precedes, opens it
  // (".5"); a sign before that belongs to it when an operand does not
  // precede the sign ("-1,200", "= -5", but not "5-1,200").
  std::size_t start = digit;
  const bool leading_point = start > 0 && text[start - 1] == '.' && (start == 1 || !is_ascii_digit(text[start - 2]));
  if (leading_point) --start;
  bool negative = false;
  const std::string_view before = text.substr(0, start);
  std::size_t sign = 0;
  if (before.ends_with('-') || before.ends_with('+')) sign = 1;
  if (before.ends_with(kUnicodeMinus)) sign = kUnicodeMinus.size();
  if (sign > 0 && free_before(text, start - sign)) {
    negative = !before.ends_with('+');
    start -= sign;
  }
  number.start = start;

  const bool scaled = scaled_after(text, end);
  const bool decimal = runs.size() == 2 && runs.back().glue == ".";
  number.joined = leading_point || scaled || (runs.size() >= 2 && !decimal);
  if (!number.joined || scaled || !free_before(text, start) || !free_after(text, end)) return number;
  // "(1,500)" and "[4,5]" may be pairs: no one number is read from them.
  const bool bracketed = start > 0 && (text[start - 1] == '(' || text[start - 1] == '[') && end < text.size() &&
                         (text[end] == ')' || text[end] == ']');
  if (bracketed && has_comma_glue(runs)) return number;
  number.plain = plain_spelling(runs, negative, leading_point);
  return number;
}

std::vector<WrittenNumber> written_numbers(std::string_view text) {
  std::vector<WrittenNumber> numbers;
  for (std::size_t at = 0; at < text.size();) {
    if (!is_ascii_digit(text[at])) {
      ++at;
      continue;
    }
    numbers.push_back(written_number_at(text, at));
    at = numbers.back().end;
  }
  return numbers;
}

}  // namespace pellrun::orchestrator
