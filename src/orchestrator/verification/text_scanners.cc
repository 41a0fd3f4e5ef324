#include "orchestrator/verification/text_scanners.h"

#include <algorithm>
#include <array>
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

bool is_fingerprint_dropped(char c) noexcept {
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
    case '.':
      return true;
    default:
      return false;
  }
}

std::string normalize(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      // ASCII: the white space among it is tab to carriage return and blank.
      ++i;
      if ((c >= '\t' && c <= '\r') || c == ' ' || is_fingerprint_dropped(c)) continue;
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

// The digits of each group but the last of a number grouped the Indian way
// ("1,00,00,000"), and the most such groups read: a crore of crores has
// five, and the bound keeps every test of a number a fixed few bytes long.
constexpr std::size_t kIndianGroupDigits = 2;
constexpr std::size_t kMaxIndianGroups = 8;

// Items of a comma chain ("1,2,3") read on each side of a comma before it is
// taken for a number: no grouped number of any size anyone writes has more
// groups, and the bound keeps each test of a chain a fixed few bytes long.
constexpr std::size_t kMaxChainItems = 16;

// How far back a brace group between two digits ("1{,}000", "1{\,}000")
// is looked for.
constexpr std::size_t kMaxBracedSeparatorBytes = 12;

constexpr char32_t kReplacement = 0xfffd;

}  // namespace

CodePoint code_point_at(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return {};
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t n = core::utf8_sequence_length(text.substr(i));
  if (n == 0) return {kReplacement, 1};
  char32_t value = lead & (0xffu >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3fu);
  return {value, n};
}

// The code point that ends at byte offset `i`.
CodePoint code_point_before(std::string_view text, std::size_t i) noexcept {
  if (i == 0 || i > text.size()) return {};
  std::size_t start = i - 1;
  while (start > 0 && i - start < 4 && (static_cast<unsigned char>(text[start]) & 0xc0u) == 0x80u) --start;
  const CodePoint at = code_point_at(text, start);
  if (start + at.length == i) return at;
  return {kReplacement, 1};
}

bool is_line_break(char32_t c) noexcept {
  return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Vulgar fractions and superscript and subscript digits: written right after
// a number, they are a part of its value ("2½", "10³").
bool is_number_sign_of_value(char32_t c) noexcept {
  return (c >= 0xbc && c <= 0xbe) || (c >= 0x2150 && c <= 0x215f) || c == 0x2189 || c == 0xb2 || c == 0xb3 ||
         c == 0xb9 || c == 0x2070 || (c >= 0x2074 && c <= 0x2079) || (c >= 0x2080 && c <= 0x2089) || c == 0x2044;
}

namespace {

// Apostrophes, primes and the degree sign: between digits they part groups
// ("1'000", "1’000") or units ("8'6\"", "8°30′").
bool is_mark_between_digits(char32_t c) noexcept {
  return c == '\'' || c == 0x2019 || c == 0x02bc || c == 0x2032 || c == 0x2033 || c == 0xb0;
}

// Multiplication signs, which continue a number only as a power of ten
// follows ("2 × 10^3").
bool is_times_sign(char32_t c) noexcept { return c == '*' || c == 0xd7 || c == 0x22c5; }

// Characters after which no number goes on: relations, minus and plus-minus
// signs, division, dashes, ellipsis, quotes, currencies, per mille, arrows,
// infinity and the ideographic comma and full stop.
bool ends_every_number(char32_t c) noexcept {
  switch (c) {
    case 0x2264: case 0x2265: case 0x2260: case 0x2248: case 0x2261: case 0x226a: case 0x226b:
    case 0x2212: case 0xf7: case 0xb1: case 0x2213: case 0x2013: case 0x2014: case 0x2026:
    case 0x201c: case 0x201d: case 0x2018: case 0xab: case 0xbb: case 0x20ac: case 0xa3:
    case 0xa5: case 0x20b9: case 0x2030: case 0x2192: case 0x2190: case 0x21d2: case 0x221e:
    case 0x3001: case 0x3002:
      return true;
    default:
      return c >= 0x370 && c <= 0x3ff;  // Greek letters: a word or a symbol ("2θ", "3π")
  }
}

// LaTeX spacing: the control symbols "\," "\:" "\;" "\ " "\!" "\>" and these
// control words.
constexpr std::string_view kSpacingSymbols = ",:; !>";
constexpr std::string_view kSpacingWords[] = {"thinspace", "medspace",     "thickspace",   "enspace", "quad",
                                              "qquad",     "nobreakspace", "negthinspace", "space"};

bool is_spacing_word(std::string_view name) noexcept {
  return std::find(std::begin(kSpacingWords), std::end(kSpacingWords), name) != std::end(kSpacingWords);
}

}  // namespace

std::size_t letters_from(std::string_view text, std::size_t i) noexcept {
  std::size_t end = i;
  while (end < text.size() && is_ascii_letter(text[end])) ++end;
  return end - i;
}

std::size_t letters_before(std::string_view text, std::size_t i) noexcept {
  std::size_t start = i;
  while (start > 0 && is_ascii_letter(text[start - 1])) --start;
  return i - start;
}

std::size_t spacing_at(std::string_view text, std::size_t i) noexcept {
  const CodePoint c = code_point_at(text, i);
  if (c.length == 0) return 0;
  if (c.value == '~') return 1;
  if (core::is_white_space(c.value) && !is_line_break(c.value)) return c.length;
  if (c.value != '\\' || i + 1 >= text.size()) return 0;
  if (kSpacingSymbols.find(text[i + 1]) != std::string_view::npos) return 2;
  const std::size_t name = letters_from(text, i + 1);
  return name > 0 && is_spacing_word(text.substr(i + 1, name)) ? 1 + name : 0;
}

namespace {

// The bytes of one spacing unit that ends at `i`; 0 when none does.
std::size_t spacing_before(std::string_view text, std::size_t i) noexcept {
  const CodePoint c = code_point_before(text, i);
  if (c.length == 0) return 0;
  if (i >= 2 && text[i - 2] == '\\' && kSpacingSymbols.find(text[i - 1]) != std::string_view::npos) return 2;
  if (c.value == '~') return 1;
  if (core::is_white_space(c.value) && !is_line_break(c.value)) return c.length;
  const std::size_t name = letters_before(text, i);
  if (name == 0 || i - name == 0 || text[i - name - 1] != '\\') return 0;
  return is_spacing_word(text.substr(i - name, name)) ? 1 + name : 0;
}

}  // namespace

std::size_t skip_spacing(std::string_view text, std::size_t i) noexcept {
  while (const std::size_t n = spacing_at(text, i)) i += n;
  return i;
}

std::size_t skip_spacing_back(std::string_view text, std::size_t i) noexcept {
  while (const std::size_t n = spacing_before(text, i)) i -= n;
  return i;
}

namespace {

// Words that make the number before them a fraction: in any case, and with
// a plural 's'.
constexpr std::string_view kFractionWords[] = {
    "half",    "halves", "third", "quarter", "fourth",    "fifth",      "sixth",     "seventh",
    "eighth",  "ninth",  "tenth", "hundredth", "thousandth", "millionth",
};
// The scale words' abbreviations, as written.
constexpr std::string_view kScaleAbbreviations[] = {"k", "K", "M", "B", "T", "bn", "Bn", "mn", "Mn", "tn", "MM"};

// Words that join two numbers and are a part of neither: "3 and 5", "3 or
// 4", "2 to 7", "pages 3 through 7", "between 3 and 5", "5 more than 3",
// "3 vs 4" (a list, a range, a comparison); "3 of 12", "1 in 4", "4 by 6",
// "$100 for 3", "12 into 3", "5 per 100", "3 at 5", "5 on 2", "3 with 4",
// "2 from 9", "5 out of 8", "3 each 5", "1 every 3" (a share, a rate, a
// size); "4 times 5", "3 plus 4", "9 minus 2", "3 equals 3" (arithmetic in
// words); "in 2024 are 20 percent", "3 is 5", "2 then 7" (a sentence's
// verbs and order). None of them is a unit, so a number beside one is not
// run on into the next ("2 minutes 30" is one quantity, "2 to 30" two).
// "and" still writes a mixed number and "times" a power of ten (see
// word_goes_on); "over" and "point" are left out, as they write a fraction
// ("3 over 4") and a decimal ("3 point 5").
constexpr std::string_view kConnectingWords[] = {
    "and", "or",   "nor",   "to",    "till",  "until",  "through", "thru", "between", "than",   "vs",
    "versus", "of", "in",   "into",  "by",    "at",     "on",      "for",  "per",     "with",   "from",
    "out", "each", "every", "times", "plus",  "minus",  "equals",  "is",   "are",     "was",    "were",
    "be",  "then",
};

}  // namespace

bool same_word(std::string_view lower, std::string_view word) noexcept {
  return lower.size() == word.size() &&
         std::equal(lower.begin(), lower.end(), word.begin(), [](char l, char c) { return l == ascii_lower_char(c); });
}

bool one_of_words(std::span<const std::string_view> words, std::string_view word, bool plural) noexcept {
  for (std::string_view w : words) {
    if (same_word(w, word)) return true;
    if (plural && word.size() == w.size() + 1 && ascii_lower_char(word.back()) == 's' &&
        same_word(w, word.substr(0, w.size()))) {
      return true;
    }
  }
  return false;
}

bool is_fraction_word(std::string_view word) noexcept { return one_of_words(kFractionWords, word, true); }

namespace {

bool is_scale_word(std::string_view word) noexcept {
  if (std::find(std::begin(kScaleAbbreviations), std::end(kScaleAbbreviations), word) !=
      std::end(kScaleAbbreviations)) {
    return true;
  }
  return one_of_words(kScaleWords, word, true) || is_fraction_word(word);
}

}  // namespace

bool is_connecting_word(std::string_view word) noexcept { return one_of_words(kConnectingWords, word, false); }

namespace {

// Whether a power of ten follows `i` after spacing ("10^3", "10**3",
// "10^{3}"): a multiplication before it writes a number in scientific form.
bool power_of_ten_at(std::string_view text, std::size_t i) noexcept {
  const std::string_view rest = text.substr(std::min(skip_spacing(text, i), text.size()));
  return rest.starts_with("10^") || rest.starts_with("10**") || rest.starts_with("{10}^");
}

// Whether the maximal run of digits at `i` may be a later group of a number
// before it, written with white space: three digits, two or more starting
// with 0, a numerator ("1 1/2") or a two-digit group of an Indian number
// ("12 50 000").
bool digits_may_be_a_group(std::string_view text, std::size_t i) noexcept {
  std::size_t end = i;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  const std::size_t digits = end - i;
  if (digits == kGroupDigits || (digits >= 2 && text[i] == '0')) return true;
  if (end < text.size() && (text[end] == '/' || code_point_at(text, end).value == 0x2044)) return true;
  if (digits != kIndianGroupDigits) return false;
  for (std::size_t groups = 0; groups < kMaxIndianGroups; ++groups) {
    const std::size_t next = skip_spacing(text, end);
    if (next == end) return false;
    std::size_t after = next;
    while (after < text.size() && is_ascii_digit(text[after])) ++after;
    if (after - next == kGroupDigits) return true;
    if (after - next != kIndianGroupDigits) return false;
    end = after;
  }
  return false;
}

// An item of a comma chain: digits with at most one point inside them.
struct ChainItem {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t integer_digits = 0;
  bool point = false;
  bool leading_zero = false;  // two or more digits before the point, the first 0
};

// The item that ends at `end` (reading back) or starts at `start`; none when
// the digits and points there are no such item.
std::optional<ChainItem> chain_item(std::string_view text, std::size_t start, std::size_t end) noexcept {
  ChainItem item{start, end};
  std::size_t points = 0;
  for (std::size_t i = start; i < end; ++i) {
    if (text[i] == '.') {
      ++points;
    } else if (points == 0) {
      ++item.integer_digits;
    }
  }
  if (points > 1 || item.integer_digits == 0 || text[end - 1] == '.') return std::nullopt;
  item.point = points == 1;
  item.leading_zero = item.integer_digits >= 2 && text[start] == '0';
  return item;
}

}  // namespace

bool is_number_char(char c) noexcept { return is_ascii_digit(c) || c == '.'; }

namespace {

// Whether a comma chain's items ("a,b,c") are the groups of one number
// written the Western way (1 to 3 digits, then groups of 3) or the Indian
// way (1 or 2 digits, groups of 2, a last group of 3); only the last may
// have a point.
bool chain_is_grouped_number(const std::vector<ChainItem>& items) noexcept {
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (items[i].point) return false;
  }
  const auto grouped = [&](std::size_t first_most, std::size_t middle) {
    if (items.front().integer_digits > first_most || items.front().leading_zero) return false;
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
      if (items[i].integer_digits != middle) return false;
    }
    return items.back().integer_digits == kGroupDigits;
  };
  return grouped(kGroupDigits, kGroupDigits) || grouped(kIndianGroupDigits, kIndianGroupDigits);
}

// Whether the comma at `comma`, with a digit or point before it and a digit
// after it, parts the items of a list of three or more that is no grouped
// number ("1,2,3") or of a bracketed pair ("(1,500)", "[4,5]"), rather than
// the groups or the decimals of one number.
bool comma_parts_items(std::string_view text, std::size_t comma) noexcept {
  std::vector<ChainItem> items;
  // Back from the comma, then on from it.
  std::size_t end = comma;
  for (std::size_t n = 0;; ++n) {
    std::size_t start = end;
    while (start > 0 && is_number_char(text[start - 1])) --start;
    const std::optional<ChainItem> item = start < end ? chain_item(text, start, end) : std::nullopt;
    if (!item || n == kMaxChainItems) return false;
    items.insert(items.begin(), *item);
    if (start < 2 || text[start - 1] != ',' || !is_number_char(text[start - 2])) break;
    end = start - 1;
  }
  std::size_t start = comma + 1;
  for (std::size_t n = 0;; ++n) {
    std::size_t stop = start;
    while (stop < text.size() && is_number_char(text[stop])) ++stop;
    const std::optional<ChainItem> item = stop > start ? chain_item(text, start, stop) : std::nullopt;
    if (!item || n == kMaxChainItems) return false;
    items.push_back(*item);
    if (stop + 1 >= text.size() || text[stop] != ',' || !is_ascii_digit(text[stop + 1])) break;
    start = stop + 1;
  }
  if (items.size() == 2) {
    std::size_t open = items.front().start;
    if (open > 0 && (text[open - 1] == '-' || text[open - 1] == '+')) --open;
    const std::size_t close = items.back().end;
    return open > 0 && (text[open - 1] == '(' || text[open - 1] == '[') && close < text.size() &&
           (text[close] == ')' || text[close] == ']');
  }
  for (const ChainItem& item : items) {
    if (item.leading_zero) return false;
  }
  return !chain_is_grouped_number(items);
}

bool command_goes_on(std::string_view text, std::size_t i) noexcept;

}  // namespace

bool writes_fraction_at(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return false;
  if (text[i] == '\\') return command_goes_on(text, i);
  if (is_number_sign_of_value(code_point_at(text, i).value)) return true;
  std::size_t count = i;
  if (is_ascii_digit(text[i])) {
    while (count < text.size() && is_ascii_digit(text[count])) ++count;
    if (count < text.size() && (text[count] == '/' || code_point_at(text, count).value == 0x2044)) return true;
  } else {
    const std::size_t letters = letters_from(text, i);
    if (letters == 0) return false;
    if (is_fraction_word(text.substr(i, letters))) return true;
    count = i + letters;
  }
  const std::size_t next = skip_spacing(text, count);
  return next > count && is_fraction_word(text.substr(next, letters_from(text, next)));
}

namespace {

// Whether the word of ASCII letters at `i` may continue a number before it:
// an exponent ("1e3", "1E-3"), a scale word ("1.2 million", "5k"), a unit
// that another number follows ("2 minutes 30", "5 ft 3 in"), "and" before
// the fraction of a mixed number ("2 and 1/2", "2 and a half") or "times"
// before a power of ten ("3 times 10^5"). Any other connecting word ends it
// ("3 and 5", "$150 in 2024").
bool word_goes_on(std::string_view text, std::size_t i, bool attached) noexcept {
  const std::size_t letters = letters_from(text, i);
  const std::string_view word = text.substr(i, letters);
  std::size_t after = i + letters;
  if (attached && (word == "e" || word == "E")) {
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) ++after;
    if (after < text.size() && is_ascii_digit(text[after])) return true;
  }
  if (is_scale_word(word)) return true;
  const std::size_t next = skip_spacing(text, i + letters);
  if (is_connecting_word(word)) {
    if (same_word("and", word)) return writes_fraction_at(text, next);
    if (same_word("times", word)) return power_of_ten_at(text, i + letters);
    return false;
  }
  return next < text.size() && is_ascii_digit(text[next]);
}

// Whether the word of ASCII letters at [word, end), which a number follows
// (after spacing or none), joins it to a number before the word: a unit
// between two numbers ("2 minutes 30", "2min30") or "and" after a scale word
// ("1 thousand and 5"). A connecting word ("3 and 5", "1 in 4") or a LaTeX
// command ("\leq 4") joins none.
bool word_joins_number_before(std::string_view text, std::size_t word, std::size_t end) noexcept {
  if (word > 0 && text[word - 1] == '\\') return false;
  const std::size_t before = skip_spacing_back(text, word);
  if (before == 0) return false;
  if (is_connecting_word(text.substr(word, end - word))) {
    if (!same_word("and", text.substr(word, end - word)) || before == word) return false;
    const std::size_t scale = before - letters_before(text, before);
    return scale < before && is_scale_word(text.substr(scale, before - scale));
  }
  return is_ascii_digit(text[before - 1]);
}

// LaTeX control words whose braced text is read as a word ("1.2\text{
// million}"); those of a value (kValueCommands) are in the header.
constexpr std::string_view kTextCommands[] = {"text",   "textrm", "mathrm", "mbox",   "textnormal", "operatorname",
                                              "mathit", "textit", "textbf", "mathbf", "mathsf",     "textsf"};
constexpr std::string_view kTimesCommands[] = {"times", "cdot"};

}  // namespace

bool one_of(std::span<const std::string_view> list, std::string_view name) noexcept {
  return std::find(list.begin(), list.end(), name) != list.end();
}

namespace {

// Whether the LaTeX control sequence at `i` ('\\') may continue a number
// before it.
bool command_goes_on(std::string_view text, std::size_t i) noexcept {
  const std::size_t letters = letters_from(text, i + 1);
  if (letters == 0) {
    // A control symbol: a row break, an escaped percent, dollar or closing
    // bracket ends the number; any other goes on with it ("1\_000").
    return i + 1 < text.size() && std::string_view("\\%$})]|").find(text[i + 1]) == std::string_view::npos;
  }
  const std::string_view name = text.substr(i + 1, letters);
  const std::size_t after = i + 1 + letters;
  if (one_of(kValueCommands, name)) {
    // A fraction or root of digits makes a mixed number or a product of the
    // number's value ("2\frac{1}{2}"); one of letters is a factor ("5\frac{k}{n}").
    std::size_t argument = skip_spacing(text, after);
    if (argument < text.size() && text[argument] == '{') argument = skip_spacing(text, argument + 1);
    return argument < text.size() && is_ascii_digit(text[argument]);
  }
  if (one_of(kTimesCommands, name)) return power_of_ten_at(text, after);
  if (one_of(kTextCommands, name)) {
    // Its text, braced or not (a reader may have dropped the braces).
    std::size_t inside = skip_spacing(text, after);
    if (inside < text.size() && text[inside] == '{') inside = skip_spacing(text, inside + 1);
    if (inside < text.size() && is_ascii_digit(text[inside])) return true;
    return inside < text.size() && is_ascii_letter(text[inside]) && word_goes_on(text, inside, false);
  }
  return false;  // a symbol or an operator written as a word: \leq, \pi, \right
}

// Whether what stands at `i`, after white space that followed a number, may
// continue it.
bool goes_on_after_spacing(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return false;
  const char c = text[i];
  if (is_ascii_digit(c)) return digits_may_be_a_group(text, i);
  if (is_ascii_letter(c)) return word_goes_on(text, i, false);
  if (c == '.' || c == ',' || c == '\'') return i + 1 < text.size() && is_ascii_digit(text[i + 1]);
  if (c == '/' || c == '^') return true;
  if (c == '\\') return command_goes_on(text, i);
  const CodePoint cp = code_point_at(text, i);
  if (is_number_sign_of_value(cp.value)) return true;
  if (is_times_sign(cp.value) || cp.value == 0xb7) return power_of_ten_at(text, i + cp.length);
  return false;
}

// Whether the digits and points at `start` (a number a reader took) may be
// a later group of a number that ends before white space at `gap`.
bool goes_on_before_spacing(std::string_view text, std::size_t gap, std::size_t start) noexcept {
  if (gap == 0) return false;
  const char c = text[gap - 1];
  if (is_ascii_digit(c)) {
    return start < text.size() && is_ascii_digit(text[start]) && digits_may_be_a_group(text, start);
  }
  if (is_ascii_letter(c)) return word_joins_number_before(text, gap - letters_before(text, gap), gap);
  const CodePoint mark = code_point_before(text, gap);
  return is_mark_between_digits(mark.value) && gap > mark.length && is_ascii_digit(text[gap - mark.length - 1]);
}

// Whether the '{' at `brace` opens an argument (of "\frac", "\sqrt", a
// superscript or subscript, or the second of two groups): the number in it
// is then a part of a value.
bool brace_opens_argument(std::string_view text, std::size_t brace) noexcept {
  if (brace == 0) return false;
  const char c = text[brace - 1];
  if (c == '^' || c == '_' || c == '}') return true;
  const std::size_t letters = letters_before(text, brace);
  return letters > 0 && brace > letters && text[brace - letters - 1] == '\\';
}

// The digits at the start of `text` read across thousands groups written
// with one of `separators`, one kind throughout (grouped_digits_length).
std::size_t grouped_integer_length(std::string_view text, std::span<const std::string_view> separators) noexcept {
  std::size_t end = 0;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  // A first group is one to three digits and no leading zero ("0,014" is no
  // fourteen).
  if (end == 0 || end > kGroupDigits || text[0] == '0') return end;
  // Each group: the separator, three digits, and no fourth digit after them.
  std::string_view kind;
  for (;;) {
    std::size_t next = 0;
    for (std::string_view separator : separators) {
      if ((!kind.empty() && separator != kind) || !text.substr(end).starts_with(separator)) continue;
      const std::size_t digits_at = end + separator.size();
      std::size_t digits = 0;
      while (digits < kGroupDigits && digits_at + digits < text.size() && is_ascii_digit(text[digits_at + digits])) {
        ++digits;
      }
      const std::size_t after = digits_at + kGroupDigits;
      if (digits < kGroupDigits || (after < text.size() && is_ascii_digit(text[after]))) continue;
      next = after;
      kind = separator;
      break;
    }
    if (next == 0) return end;
    end = next;
  }
}

}  // namespace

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
  const std::string_view separators[] = {std::string_view(&separator, 1)};
  return grouped_integer_length(text, separators);
}

std::size_t grouped_number_length(std::string_view text, std::span<const std::string_view> separators) noexcept {
  std::size_t end = grouped_integer_length(text, separators);
  if (end == 0) return 0;
  if (end + 1 < text.size() && text[end] == '.' && is_ascii_digit(text[end + 1])) {
    ++end;
    while (end < text.size() && is_ascii_digit(text[end])) ++end;
  }
  return end;
}

std::string grouped_number_plain(std::string_view text, std::span<const std::string_view> separators) {
  std::string plain;
  for (char c : text.substr(0, grouped_number_length(text, separators))) {
    if (is_number_char(c)) plain.push_back(c);
  }
  return plain;
}

std::size_t spacing_unit_at(std::string_view text, std::size_t i) noexcept {
  if (const std::size_t n = spacing_at(text, i)) return n;
  const CodePoint c = code_point_at(text, i);
  return c.length > 0 && is_line_break(c.value) ? c.length : 0;
}

bool latex_layout_at(std::string_view text, std::size_t i) noexcept {
  if (i >= text.size()) return false;
  if (text[i] != '\\') return text[i] == '~';
  if (spacing_at(text, i) > 0) return true;
  return one_of(kTextCommands, text.substr(i + 1, letters_from(text, i + 1)));
}

bool number_goes_on_before(std::string_view text, std::size_t start) noexcept {
  if (start == 0 || start > text.size()) return false;
  const char c = text[start - 1];
  if (is_ascii_digit(c)) return true;
  if (spacing_before(text, start) > 0) return goes_on_before_spacing(text, skip_spacing_back(text, start), start);
  switch (c) {
    case '.':
    case '\'':
      return start >= 2 && is_ascii_digit(text[start - 2]);
    case ',':
      return start >= 2 && is_number_char(text[start - 2]) && start < text.size() && is_ascii_digit(text[start]) &&
             !comma_parts_items(text, start - 1);
    case '+':
    case '-':
      // The sign of an exponent ("1e-3"); any other is an operator or the
      // number's own sign.
      return start >= 3 && (text[start - 2] == 'e' || text[start - 2] == 'E') && is_ascii_digit(text[start - 3]);
    case '/':
    case '^':
    case '_':
      return true;
    case '*':
      // The exponent of a power ("10**3"); any other is a product or
      // emphasis ("**5**").
      return start >= 3 && text[start - 2] == '*' && is_ascii_digit(text[start - 3]);
    case '{':
      return brace_opens_argument(text, start - 1);
    case '}': {
      // A braced separator between digits ("1{,}000", "1{.}5", "1{'}000").
      const std::size_t from = start - 1 > kMaxBracedSeparatorBytes ? start - 1 - kMaxBracedSeparatorBytes : 0;
      const std::size_t open = text.substr(from, start - 1 - from).rfind('{');
      return open != std::string_view::npos && from + open > 0 && is_ascii_digit(text[from + open - 1]);
    }
    default:
      break;
  }
  if (is_ascii_letter(c)) {
    const std::size_t word = start - letters_before(text, start);
    const std::string_view letters = text.substr(word, start - word);
    if ((letters == "e" || letters == "E") && word > 0 && is_ascii_digit(text[word - 1])) return true;
    return word_joins_number_before(text, word, start);
  }
  const CodePoint cp = code_point_before(text, start);
  if (cp.value < 0x80) return false;  // brackets, operators, punctuation, '%', '$', quotes, line breaks
  if (is_line_break(cp.value) || ends_every_number(cp.value)) return false;
  if (is_mark_between_digits(cp.value)) return start > cp.length && is_ascii_digit(text[start - cp.length - 1]);
  if (is_times_sign(cp.value)) return false;
  return true;  // vulgar fractions, U+00B7, U+066B, U+066C, U+FF0C, and what is not named
}

bool number_goes_on_after(std::string_view text, std::size_t end) noexcept {
  if (end >= text.size()) return false;
  const char c = text[end];
  if (is_ascii_digit(c)) return true;
  switch (c) {
    case '.': {
      // A full stop ends the number; a second point or a point before
      // anything else (a letter, a brace) may not.
      if (end + 1 >= text.size()) return false;
      const char next = text[end + 1];
      if (std::string_view(")]}$\"',").find(next) != std::string_view::npos) return false;
      const CodePoint after = code_point_at(text, end + 1);
      return !core::is_white_space(after.value);
    }
    case ',':
      return end + 1 < text.size() && is_ascii_digit(text[end + 1]) && end > 0 && is_number_char(text[end - 1]) &&
             !comma_parts_items(text, end);
    case '!':
      // "3!" may be a factorial ("!=" compares).
      return !(end + 1 < text.size() && text[end + 1] == '=');
    case ';':
    case ':':
    case '?':
    case ')':
    case ']':
    case '(':
    case '[':
    case '<':
    case '>':
    case '=':
    case '+':
    case '-':
    case '|':
    case '&':
    case '%':
    case '$':
    case '"':
    case '#':
    case '@':
    case '`':
      return false;
    case '}':
      // The end of an argument that another one follows ("\frac{3}{4}") or
      // that is raised to a power.
      return end + 1 < text.size() && (text[end + 1] == '{' || text[end + 1] == '^');
    case '^':
      // A power, but for LaTeX's degree sign ("30^\circ", "30^{\circ}").
      return !text.substr(end + 1).starts_with("\\circ") && !text.substr(end + 1).starts_with("{\\circ}");
    case '{':
    case '/':
    case '_':
      return true;
    case '*':
      // A power ("10**3", "10**-3") or a product with a power of ten
      // ("2*10^3"); "**" before anything else closes emphasis ("**5**").
      if (end + 1 < text.size() && text[end + 1] == '*') {
        return end + 2 < text.size() && (is_ascii_digit(text[end + 2]) || std::string_view("-+({").find(text[end + 2]) !=
                                                                              std::string_view::npos);
      }
      return power_of_ten_at(text, end + 1);
    case '\'':
      return end + 1 < text.size() && is_ascii_digit(text[end + 1]);
    case '\\':
      if (spacing_at(text, end) == 0) return command_goes_on(text, end);
      break;
    default:
      break;
  }
  if (spacing_at(text, end) > 0) return goes_on_after_spacing(text, skip_spacing(text, end));
  if (is_ascii_letter(c)) return word_goes_on(text, end, true);
  const CodePoint cp = code_point_at(text, end);
  if (cp.value < 0x80 || is_line_break(cp.value) || ends_every_number(cp.value)) return false;
  if (is_number_sign_of_value(cp.value)) return true;
  if (is_mark_between_digits(cp.value)) {
    return end + cp.length < text.size() && is_ascii_digit(text[end + cp.length]);
  }
  if (is_times_sign(cp.value)) return power_of_ten_at(text, end + cp.length);
  return true;  // U+00B7, U+066B, U+066C, U+FF0C, and what is not named
}

bool term_ends_at(std::string_view text, std::size_t end) noexcept {
  if (end >= text.size()) return true;
  const auto next = static_cast<unsigned char>(text[end]);
  if (is_ascii_letter(text[end]) || is_ascii_digit(text[end]) || next == '\\' || next >= 0x80) return false;
  std::size_t k = end;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  if (k == end || k >= text.size()) return true;
  if (text[k] == '\\' || is_ascii_digit(text[k])) return false;
  if (!is_ascii_letter(text[k])) return true;
  const bool alone = k + 1 >= text.size() || !is_ascii_letter(text[k + 1]);
  return !alone || text[k] == 'a' || text[k] == 'A' || text[k] == 'I';
}

bool number_stands_whole(std::string_view text, std::size_t start, std::size_t end) noexcept {
  return start < end && end <= text.size() && !number_goes_on_before(text, start) &&
         !number_goes_on_after(text, end);
}

bool layout_joins_digits(std::string_view text, std::string_view layout) noexcept {
  // Each number is read once: its digits with one-blank groups, then its
  // point and fraction; what follows it up to the next digit is layout only
  // where a later number is joined to it.
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_number_char(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i + grouped_digits_length(text.substr(i), ' ');
    while (end < text.size() && is_number_char(text[end])) ++end;
    std::size_t gap = end;
    while (gap < text.size() && layout.find(text[gap]) != std::string_view::npos) ++gap;
    if (gap > end && gap < text.size() && is_number_char(text[gap])) return true;
    i = std::max(end, i + 1);
  }
  return false;
}

std::string normalize_fingerprint_text(std::string_view text) { return normalize(text); }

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
  if (text == "-0") text.erase(0, 1);  // "0"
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
