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

// A code point and the bytes it takes; a malformed byte reads as U+FFFD,
// which no class below holds, with length 1; length 0 outside the text.
struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};

constexpr char32_t kReplacement = 0xfffd;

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

// The bytes of one spacing unit at `i` (white space other than a line break,
// '~' or a LaTeX space); 0 when none starts there.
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

std::size_t skip_spacing(std::string_view text, std::size_t i) noexcept {
  while (const std::size_t n = spacing_at(text, i)) i += n;
  return i;
}

std::size_t skip_spacing_back(std::string_view text, std::size_t i) noexcept {
  while (const std::size_t n = spacing_before(text, i)) i -= n;
  return i;
}

// Words that scale the number before them, and those that make it a
// fraction: in any case, and with a plural 's'.
constexpr std::string_view kScaleWords[] = {
    "hundred", "thousand", "million", "billion", "trillion", "quadrillion", "lakh", "crore", "dozen",
};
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

// Whether `word` is `lower` in any case.
bool same_word(std::string_view lower, std::string_view word) noexcept {
  return lower.size() == word.size() &&
         std::equal(lower.begin(), lower.end(), word.begin(), [](char l, char c) { return l == ascii_lower_char(c); });
}

// Whether `word` is one of `words` in any case, or with a plural 's'.
template <std::size_t N>
bool one_of_words(const std::string_view (&words)[N], std::string_view word, bool plural) noexcept {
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

bool is_scale_word(std::string_view word) noexcept {
  if (std::find(std::begin(kScaleAbbreviations), std::end(kScaleAbbreviations), word) !=
      std::end(kScaleAbbreviations)) {
    return true;
  }
  return one_of_words(kScaleWords, word, true) || is_fraction_word(word);
}

bool is_connecting_word(std::string_view word) noexcept { return one_of_words(kConnectingWords, word, false); }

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

bool is_number_char(char c) noexcept { return is_ascii_digit(c) || c == '.'; }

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

// Whether what stands at `i`, after "and" and spacing, writes the fraction of
// a mixed number: a numerator ("2 and 1/2"), a vulgar fraction ("2 and ½"),
// "\frac" of digits, or a fraction word after a count or none ("2 and a
// half", "2 and three quarters", "2 and 3 quarters", "2 and half").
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

// LaTeX control words that make the number before them a part of a value:
// a fraction or root of digits after it ("2\frac{1}{2}"); and those whose
// braced text is read as a word ("1.2\text{ million}").
constexpr std::string_view kValueCommands[] = {"frac", "dfrac", "tfrac", "cfrac", "sqrt"};
constexpr std::string_view kTextCommands[] = {"text",   "textrm", "mathrm", "mbox",   "textnormal", "operatorname",
                                              "mathit", "textit", "textbf", "mathbf", "mathsf",     "textsf"};
constexpr std::string_view kTimesCommands[] = {"times", "cdot"};

template <std::size_t N>
bool one_of(const std::string_view (&list)[N], std::string_view name) noexcept {
  return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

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

// Cardinal number words: with the scale and fraction words above, a word
// that writes a number or a part of one ("one-half", "twenty", "a quarter").
constexpr std::string_view kCardinalWords[] = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",       "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen", "fifteen",
    "sixteen", "seventeen", "eighteen", "nineteen", "twenty",  "thirty",  "forty",     "fifty",
    "sixty",   "seventy", "eighty",    "ninety",
};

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
  if (!number_stands_whole(text, start, end)) return std::nullopt;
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
    case ';':
    case ':':
    case '!':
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

namespace {

std::optional<NumericValue> dollar_value(std::string_view text) {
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
    const std::size_t digits = i;
    std::string run;
    for (const std::size_t end = i + grouped_digits_length(s.substr(i), ','); i < end; ++i) {
      if (s[i] != ',') run.push_back(s[i]);
    }
    for (; i < s.size() && (is_ascii_digit(s[i]) || s[i] == '.'); ++i) run.push_back(s[i]);
    std::optional<NumericValue> value = read_decimal(run);
    if (!value) continue;
    // The amount's thousands commas are read; whatever goes on after them
    // ("$1 250", "$1,000 000", "$12,50", "$1.2 million") makes it no single
    // number.
    if (!number_stands_whole(s, digits, i)) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<NumericValue> first_dollar_value(std::string_view text) { return dollar_value(text); }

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

// Quantities in a reply's prose (see the header): what stands beside a number
// read from a model's sentence, a fixed few words on each side.
namespace {

// Words that write an operation between the quantity before them and the one
// after them, longer phrases before the shorter ones they start or end with.
constexpr std::string_view kOperationPhrases[] = {
    "raised to the power of", "raised to the power", "raised to the", "raised to", "to the power of",
    "to the power",           "to the",              "divided by",    "multiplied by", "out of",
    "times",                  "plus",                "minus",         "over",          "by",
    "to",                     "of",                  "in",            "per",           "modulo",
    "mod",                    "x",                   "than",          "plus or minus", "below",
    "above",                  "with a remainder of", "with remainder", "remainder",
};
// Words right before a number (or before "of" and the number) that take it
// as the operand of a function or as a bound, so that the quantity written
// is not the number: "sqrt 5", "the square root of 5", "twice 5", "log 5",
// "not 5", "less than 5", "at least 5", "over 5".
constexpr std::string_view kTakingWords[] = {
    "sqrt", "root",  "twice", "thrice", "double", "triple", "square", "cube",  "log",   "ln",
    "exp",  "sin",   "cos",   "tan",    "reciprocal", "inverse", "not", "than", "least", "most",
    "under", "below", "above", "over",  "beyond", "exceeding",
};
// Words after a number or its unit that make it a bound: "5 or more", "5
// apples and up".
constexpr std::string_view kBoundPhrases[] = {
    "or more", "or less",  "or fewer", "or greater", "or higher", "or lower", "or above", "or below",
    "or over", "or under", "and up",   "and above",  "and over",  "and below", "and under",
};
// Constants written as a word right after a number, a factor of it ("5 pi").
constexpr std::string_view kConstantWords[] = {"pi"};
// Words right after a number that raise it to a power.
constexpr std::string_view kPowerWords[] = {"squared", "cubed", "factorial"};
// Words before a number that are its sign where no operand stands before them.
constexpr std::string_view kSignWords[] = {"minus", "negative"};
// Words of operations that no connecting word names and that are no unit.
constexpr std::string_view kOperationWords[] = {"raised", "divided", "multiplied", "over",
                                                "mod",    "modulo",  "x",          "power"};
// LaTeX commands that write an operation.
constexpr std::string_view kOperatorCommands[] = {"times", "cdot", "div", "pm", "mp", "ast"};
// Words that open the reason a sentence gives for its number ("12 because 3
// times 4 is 12"): no unit of it, so they join it to no number after them.
constexpr std::string_view kReasonWords[] = {"because", "since"};
// Words after a count that make it the precision a number is written to ("to
// 2 decimal places"), which is no operand.
constexpr std::string_view kPrecisionWords[] = {"decimal", "significant", "place", "places", "digit", "digits"};

// What stands on one side of a place in a sentence, as an operand of an
// operation or an amount that a joining word may join to another.
enum class Operand {
  none,       // no operand: a word of the sentence, punctuation, the text's edge
  bare,       // a number without a unit ("3", "three", "2½")
  with_unit,  // a number with a unit ("2 minutes", "$120", "25%")
  fraction,   // a fraction ("1/2", "one-half", "a half", "\frac{1}{2}")
  other,      // a variable, a constant or a bracketed term ("x", "π", "(3)")
};

// The end of the word of ASCII letters at `i` with the words a hyphen joins to
// it ("one-half", "well-known").
std::size_t compound_end(std::string_view text, std::size_t i) noexcept {
  std::size_t end = i + letters_from(text, i);
  while (end > i && end + 1 < text.size() && text[end] == '-' && is_ascii_letter(text[end + 1])) {
    end += 1 + letters_from(text, end + 1);
  }
  return end;
}

// The start of the hyphen-joined word of ASCII letters that ends at `i`.
std::size_t compound_start(std::string_view text, std::size_t i) noexcept {
  std::size_t start = i - letters_before(text, i);
  while (start < i && start >= 2 && text[start - 1] == '-' && is_ascii_letter(text[start - 2])) {
    start = start - 1 - letters_before(text, start - 1);
  }
  return start;
}

// Whether every hyphen-joined part of `word` is a number word ("three",
// "twenty-five", "one-half", "hundred"), and whether its last part is a
// fraction word.
struct NumberWord {
  bool number = false;
  bool fraction = false;
};
NumberWord read_number_word(std::string_view word) noexcept {
  NumberWord read;
  std::size_t parts = 0;
  for (std::size_t from = 0; from <= word.size();) {
    std::size_t dash = word.find('-', from);
    if (dash == std::string_view::npos) dash = word.size();
    const std::string_view part = word.substr(from, dash - from);
    read.fraction = is_fraction_word(part);
    if (!read.fraction && !one_of_words(kCardinalWords, part, false) && !one_of_words(kScaleWords, part, true)) {
      return {};
    }
    ++parts;
    from = dash + 1;
  }
  read.number = parts > 0;
  read.fraction = read.fraction && parts > 1;  // "one-half"; a lone "half" is read by writes_fraction_at
  return read;
}

// Whether a word is one letter that names a variable ("x", "n"), not the
// article "a" nor the pronoun "I".
bool is_variable(std::string_view word) noexcept {
  return word.size() == 1 && word != "a" && word != "A" && word != "I";
}

// Whether a word may be a unit of the number before it: any word but a
// connecting word, a word of an operation, a sign word and a number word.
bool is_unit_word(std::string_view word) noexcept {
  if (word.empty() || is_connecting_word(word) || one_of_words(kOperationWords, word, false)) return false;
  if (one_of_words(kPowerWords, word, false) || one_of_words(kSignWords, word, false)) return false;
  if (one_of_words(kConstantWords, word, false)) return false;
  return !read_number_word(word).number;
}

bool is_currency(char32_t c) noexcept { return c == '$' || c == 0x20ac || c == 0xa3 || c == 0xa5 || c == 0x20b9; }

// Whether the number at [start, end) is an amount of money: a currency sign
// right before it, a '$' only where no '$' closes math right after it ("$5$").
bool currency_before(std::string_view text, std::size_t start, std::size_t end) noexcept {
  const CodePoint c = code_point_before(text, start);
  if (!is_currency(c.value)) return false;
  if (c.value != '$') return true;
  return end >= text.size() || text[end] != '$' || (start >= 2 && text[start - 2] == '\\');
}

// The end of the unit right after a number that ends at `end`: '%', a degree
// sign, a word that may be a unit ("5 apples", "5cm") or a group of digits
// joined by a hyphen to a word ("4 100-meter laps"); `end` when none.
std::size_t unit_end(std::string_view text, std::size_t end) noexcept {
  if (end >= text.size()) return end;
  if (text[end] == '%') return end + 1;
  const CodePoint c = code_point_at(text, end);
  if (c.value == 0xb0) return end + c.length + letters_from(text, end + c.length);
  const std::size_t next = skip_spacing(text, end);
  if (next >= text.size()) return end;
  if (is_ascii_digit(text[next])) {
    if (next == end || !digits_join_word_after(text, next)) return end;
    std::size_t dash = next;
    while (is_ascii_digit(text[dash])) ++dash;
    return compound_end(text, dash + 1);
  }
  if (!is_ascii_letter(text[next])) return end;
  const std::size_t word_end = compound_end(text, next);
  return is_unit_word(text.substr(next, word_end - next)) ? word_end : end;
}

// The operand that starts at `i`, after spacing.
Operand operand_after(std::string_view text, std::size_t i) noexcept {
  const std::size_t p = skip_spacing(text, i);
  if (p >= text.size()) return Operand::none;
  std::size_t digit = p;
  if (text[digit] == '(' || text[digit] == '[') ++digit;
  bool currency = false;
  if (text.substr(digit).starts_with("\\$")) {
    digit += 2;
    currency = true;
  } else if (const CodePoint c = code_point_at(text, digit); is_currency(c.value)) {
    digit += c.length;
    currency = true;
  }
  if (digit < text.size() && (text[digit] == '-' || text[digit] == '+')) {
    ++digit;
  } else if (code_point_at(text, digit).value == 0x2212) {
    digit += code_point_at(text, digit).length;
  }
  const bool leading_point = digit + 1 < text.size() && text[digit] == '.' && is_ascii_digit(text[digit + 1]);
  if (digit < text.size() && (is_ascii_digit(text[digit]) || leading_point)) {
    std::size_t end = digit;
    while (end < text.size() && (is_number_char(text[end]) ||
                                 (text[end] == ',' && end + 1 < text.size() && is_ascii_digit(text[end + 1])))) {
      ++end;
    }
    const CodePoint after = code_point_at(text, end);
    if (after.value == '/' || after.value == 0x2044 || is_number_sign_of_value(after.value)) return Operand::fraction;
    if (currency && after.value == '$') currency = false;  // "$5$" is math
    return currency || unit_end(text, end) > end ? Operand::with_unit : Operand::bare;
  }
  if (digit != p) return Operand::none;  // a bracket, currency or sign before no number
  if (text[p] == '\\') {
    const std::string_view name = text.substr(p + 1, letters_from(text, p + 1));
    if (one_of(kValueCommands, name)) return Operand::fraction;
    return name == "pi" ? Operand::other : Operand::none;
  }
  const CodePoint c = code_point_at(text, p);
  if (is_number_sign_of_value(c.value)) return Operand::fraction;
  if (c.value >= 0x370 && c.value <= 0x3ff) return Operand::other;  // π, θ
  if (!is_ascii_letter(text[p])) return Operand::none;
  if (writes_fraction_at(text, p)) return Operand::fraction;
  const std::size_t word_end = compound_end(text, p);
  const std::string_view word = text.substr(p, word_end - p);
  const NumberWord number = read_number_word(word);
  if (number.fraction) return Operand::fraction;
  if (number.number) return unit_end(text, word_end) > word_end ? Operand::with_unit : Operand::bare;
  return is_variable(word) ? Operand::other : Operand::none;
}

// The operand that ends at `i`, before spacing.
Operand operand_before(std::string_view text, std::size_t i) noexcept {
  const std::size_t p = skip_spacing_back(text, i);
  if (p == 0) return Operand::none;
  const char c = text[p - 1];
  if (is_ascii_digit(c)) {
    std::size_t start = p;
    while (start > 0 && (is_number_char(text[start - 1]) || text[start - 1] == ',')) --start;
    while (start < p && !is_ascii_digit(text[start]) && text[start] != '.') ++start;
    return currency_before(text, start, p) ? Operand::with_unit : Operand::bare;
  }
  if (c == '%') return Operand::with_unit;
  if (c == ')' || c == ']' || c == '}' || c == '!') return Operand::other;
  if (is_ascii_letter(c)) {
    const std::size_t start = compound_start(text, p);
    const std::string_view word = text.substr(start, p - start);
    if (start > 0 && text[start - 1] == '\\') return word == "pi" ? Operand::other : Operand::none;
    if (read_number_word(word).number) return Operand::bare;
    if (is_variable(word)) return Operand::other;
    if (!is_unit_word(word)) return Operand::none;
    // A unit is a word after a number ("2 minutes", "5cm", "two hours").
    const std::size_t number_end = skip_spacing_back(text, start);
    if (number_end == 0) return Operand::none;
    if (is_ascii_digit(text[number_end - 1]) || text[number_end - 1] == '%') return Operand::with_unit;
    const std::size_t word_start = compound_start(text, number_end);
    const bool number_word = read_number_word(text.substr(word_start, number_end - word_start)).number;
    return number_word ? Operand::with_unit : Operand::none;
  }
  const CodePoint cp = code_point_before(text, p);
  if (cp.value == 0xb0) return Operand::with_unit;
  if (is_number_sign_of_value(cp.value)) return Operand::bare;
  if (cp.value >= 0x370 && cp.value <= 0x3ff) return Operand::other;
  return Operand::none;
}

// The words of an operation phrase, in order.
struct PhraseWords {
  std::array<std::string_view, 5> words{};
  std::size_t count = 0;
};
PhraseWords phrase_words(std::string_view phrase) noexcept {
  PhraseWords split;
  for (std::size_t from = 0; from <= phrase.size() && split.count < split.words.size();) {
    std::size_t blank = phrase.find(' ', from);
    if (blank == std::string_view::npos) blank = phrase.size();
    split.words[split.count++] = phrase.substr(from, blank - from);
    from = blank + 1;
  }
  return split;
}

// The offset right after the words of `phrase` written from `i` on (apart by
// spacing, in any case); 0 when they are not there.
std::size_t phrase_end_from(std::string_view text, std::size_t i, std::string_view phrase) noexcept {
  const PhraseWords split = phrase_words(phrase);
  std::size_t at = i;
  for (std::size_t k = 0; k < split.count; ++k) {
    if (k > 0) {
      const std::size_t next = skip_spacing(text, at);
      if (next == at) return 0;
      at = next;
    }
    const std::size_t letters = letters_from(text, at);
    if (!same_word(split.words[k], text.substr(at, letters))) return 0;
    at += letters;
  }
  return at;
}

// The offset where the words of `phrase` written up to `i` start; none when
// they are not there, or when they name a LaTeX command ("\times").
std::optional<std::size_t> phrase_start_before(std::string_view text, std::size_t i, std::string_view phrase) noexcept {
  const PhraseWords split = phrase_words(phrase);
  std::size_t at = i;
  for (std::size_t k = split.count; k > 0; --k) {
    if (k < split.count) {
      const std::size_t prev = skip_spacing_back(text, at);
      if (prev == at) return std::nullopt;
      at = prev;
    }
    const std::size_t letters = letters_before(text, at);
    if (!same_word(split.words[k - 1], text.substr(at - letters, letters))) return std::nullopt;
    at -= letters;
  }
  if (at > 0 && text[at - 1] == '\\') return std::nullopt;
  return at;
}

// Whether an operator written with a character stands at `c` (U+2212, '×',
// '·', '⋅', '÷', '±', '∓' and the ASCII '+', '*', '/', '^').
bool is_operator_sign(char32_t c) noexcept {
  return c == '+' || c == '*' || c == '/' || c == '^' || c == 0x2212 || c == 0xd7 || c == 0xb7 || c == 0x22c5 ||
         c == 0xf7 || c == 0xb1 || c == 0x2213;
}

// Whether a count and a precision word stand at `i`, after spacing ("2
// decimal places").
bool states_precision(std::string_view text, std::size_t i) noexcept {
  std::size_t p = skip_spacing(text, i);
  const std::size_t digits = p;
  while (p < text.size() && is_ascii_digit(text[p])) ++p;
  if (p == digits) return false;
  const std::size_t word = skip_spacing(text, p);
  return word > p && one_of_words(kPrecisionWords, text.substr(word, letters_from(text, word)), false);
}

// Whether something that an operator may take stands at `i`, after spacing:
// anything on the line but sentence punctuation and closing brackets.
bool operand_follows(std::string_view text, std::size_t i) noexcept {
  const std::size_t p = skip_spacing(text, i);
  if (p >= text.size()) return false;
  const CodePoint c = code_point_at(text, p);
  if (is_line_break(c.value)) return false;
  return std::u32string_view(U".,;:!?)]}\"'").find(c.value) == std::u32string_view::npos;
}

// Whether what stands from `p` on, right after a number (`right_after`) or
// after its unit, goes on with its quantity; `unit` tells whether the
// number has a unit.
bool quantity_goes_on_at(std::string_view text, std::size_t p, bool unit, bool right_after) noexcept {
  const std::size_t q = skip_spacing(text, p);
  if (q >= text.size()) return false;
  const char c = text[q];
  const CodePoint cp = code_point_at(text, q);
  if (c == '-') {
    // Two hyphens, or one apart from a word after it, are a dash ("12 --
    // a dozen", "12 - that is").
    if (q + 1 < text.size() && text[q + 1] == '-') return false;
    const std::size_t next = skip_spacing(text, q + 1);
    if (next > q + 1 && next < text.size() && is_ascii_letter(text[next]) &&
        operand_after(text, next) == Operand::none) {
      return false;
    }
    return operand_follows(text, q + 1);
  }
  if (is_operator_sign(cp.value)) return operand_follows(text, q + cp.length);
  if (cp.value == 0x2013) return operand_after(text, q + cp.length) != Operand::none;  // a range "5–10"
  if (c == '\\') return one_of(kOperatorCommands, text.substr(q + 1, letters_from(text, q + 1)));
  if (c == ',') {
    const Operand next = operand_after(text, q + 1);
    return unit && next != Operand::none && next != Operand::other;
  }
  for (std::string_view phrase : kBoundPhrases) {
    if (phrase_end_from(text, q, phrase) > 0) return true;
  }
  const std::size_t letters = letters_from(text, q);
  const bool ampersand = c == '&';
  if (ampersand || same_word("and", text.substr(q, letters))) {
    const Operand next = operand_after(text, q + (ampersand ? 1 : letters));
    return next == Operand::fraction || next == Operand::with_unit || (unit && next == Operand::bare);
  }
  if (letters == 0) return false;
  if (right_after && (one_of_words(kPowerWords, text.substr(q, letters), false) ||
                      one_of_words(kConstantWords, text.substr(q, letters), false))) {
    return true;
  }
  for (std::string_view phrase : kOperationPhrases) {
    const std::size_t end = phrase_end_from(text, q, phrase);
    if (end > 0 && operand_after(text, end) != Operand::none && !states_precision(text, end)) return true;
  }
  return false;
}

// Whether what stands after the number at [start, end), or after its unit,
// goes on with its quantity.
bool quantity_goes_on_after(std::string_view text, std::size_t start, std::size_t end) noexcept {
  std::size_t p = end;
  if (p < text.size() && text[p] == '(') return true;  // a product "2(3)"
  if (p < text.size() && text[p] == '*') {
    // Emphasis that closes right after it ("**5**"), or a product or power.
    while (p < text.size() && text[p] == '*') ++p;
    if (p < text.size() && (is_ascii_digit(text[p]) || text[p] == '(' || text[p] == '-' || text[p] == '+')) {
      return true;
    }
  }
  if (quantity_goes_on_at(text, p, currency_before(text, start, end), p == end)) return true;
  const std::size_t unit = unit_end(text, p);
  return unit > p && quantity_goes_on_at(text, unit, true, false);
}

// Whether the word at [word, end) right before a number, or the word before
// it where it is "of", takes the number as an operand or a bound
// (kTakingWords).
bool takes_the_number(std::string_view text, std::size_t word, std::size_t end) noexcept {
  if (same_word("of", text.substr(word, end - word))) {
    end = skip_spacing_back(text, word);
    if (end == word) return false;
    word = end - letters_before(text, end);
  }
  return word < end && one_of_words(kTakingWords, text.substr(word, end - word), false);
}

// Whether what stands before the quantity that begins at `p` (the number at
// [start, end) or its sign) goes on with it.
bool quantity_goes_on_before(std::string_view text, std::size_t p, std::size_t start, std::size_t end) noexcept {
  const std::size_t q = skip_spacing_back(text, p);
  if (q == 0) return false;
  const char c = text[q - 1];
  const CodePoint cp = code_point_before(text, q);
  if (c == '*') {
    // A product or power ("2 ** 10"), or emphasis that opens ("**5**").
    std::size_t run = q;
    while (run > 0 && text[run - 1] == '*') --run;
    return operand_before(text, run) != Operand::none;
  }
  if (c == '+' || c == '-' || cp.value == 0x2212 || cp.value == 0x2013) {
    return operand_before(text, q - cp.length) != Operand::none;
  }
  if (is_operator_sign(cp.value)) return true;
  if (c == '(') return q >= 2 && (is_ascii_digit(text[q - 2]) || text[q - 2] == ')');  // a product "2(3)"
  if (c == ',') return operand_before(text, q - 1) == Operand::with_unit;
  const bool ampersand = c == '&';
  const std::size_t word = q - (ampersand ? 1 : letters_before(text, q));
  if (word == q) return false;
  if (!ampersand && word > 0 && text[word - 1] == '\\') {
    const std::string_view name = text.substr(word, q - word);
    return one_of(kOperatorCommands, name) || one_of_words(kTakingWords, name, false);  // "\times 5", "\sqrt 5"
  }
  if (ampersand || same_word("and", text.substr(word, q - word))) {
    const Operand joined = operand_before(text, word);
    const bool unit = currency_before(text, start, end) || unit_end(text, end) > end;
    return joined == Operand::with_unit || (unit && joined == Operand::bare);
  }
  if (!ampersand && takes_the_number(text, word, q)) return true;
  for (std::string_view phrase : kOperationPhrases) {
    const std::optional<std::size_t> from = phrase_start_before(text, q, phrase);
    if (from && operand_before(text, *from) != Operand::none) return true;
  }
  return false;
}

}  // namespace

bool digits_join_word_after(std::string_view text, std::size_t digit) noexcept {
  std::size_t end = digit;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  return end > digit && end + 1 < text.size() && text[end] == '-' && is_ascii_letter(text[end + 1]);
}

bool number_stands_whole_in_prose(std::string_view text, std::size_t start, std::size_t end) noexcept {
  if (start >= end || end > text.size()) return false;
  if (number_goes_on_before(text, start)) {
    // Spacing and a digit before it go on with it only as a later group.
    const std::size_t gap = skip_spacing_back(text, start);
    const bool group_of_a_word = gap < start && gap > 0 && is_ascii_digit(text[gap - 1]) &&
                                 digits_join_word_after(text, start);
    if (!group_of_a_word) return false;
  }
  if (!number_goes_on_after(text, end)) return true;
  const std::size_t next = skip_spacing(text, end);
  if (next > end && one_of_words(kReasonWords, text.substr(next, letters_from(text, next)), false)) return true;
  return next > end && next < text.size() && is_ascii_digit(text[next]) && digits_join_word_after(text, next);
}

ProseNumber prose_number(std::string_view text, std::size_t start, std::size_t end) noexcept {
  ProseNumber number;
  number.start = start;
  if (start >= end || end > text.size()) return number;
  // The quantity begins at its sign and a currency sign before it, in either
  // order ("-$5", "$-5", "minus $5").
  const auto past_currency = [&](std::size_t at) {
    const CodePoint c = code_point_before(text, at);
    if (!is_currency(c.value)) return at;
    at -= c.length;
    return c.value == '$' && at > 0 && text[at - 1] == '\\' ? at - 1 : at;
  };
  std::size_t begin = start;
  std::optional<std::size_t> sign;
  bool minus = false;
  const auto attached_sign = [&](std::size_t at) {
    const CodePoint c = code_point_before(text, at);
    if (c.value != '-' && c.value != '+' && c.value != 0x2212) return false;
    sign = at - c.length;
    minus = c.value != '+';
    return true;
  };
  if (attached_sign(begin)) {
    begin = past_currency(*sign);
  } else {
    begin = past_currency(begin);
    if (const std::size_t q = skip_spacing_back(text, begin); !attached_sign(begin) && q < begin && q > 0 &&
                                                               !attached_sign(q)) {
      // Not a sign apart from it ("- 5"): a sign word ("minus 5").
      const std::size_t word = q - letters_before(text, q);
      if (word < q && (word == 0 || text[word - 1] != '\\') &&
          one_of_words(kSignWords, text.substr(word, q - word), false)) {
        // "plus or minus 1" is the operator ±, no sign.
        if (phrase_start_before(text, q, "plus or minus")) return number;
        sign = word;
        minus = true;
      }
    }
    if (sign) begin = *sign;
  }
  if (sign) {
    // With an operand before it, it is an operation's ("10 - 5", "x minus 5").
    if (operand_before(text, *sign) != Operand::none) return number;
    number.signed_number = true;
    number.negative = minus;
    number.start = *sign;
  }
  number.whole = !quantity_goes_on_before(text, begin, start, end) && !quantity_goes_on_after(text, start, end);
  return number;
}

// The sentence that commits to its number (see the header).
namespace {

// Words that write a count of what comes before them ("3 score", "2 grand",
// "12 gross"), with a plural 's'; the plural of a cardinal word writes one
// too ("5 tens", "3 twenties").
constexpr std::string_view kCountWords[] = {"score", "grand", "gross"};

// Closing marks that a reply writes after a number or its unit: emphasis,
// code, math, closing brackets and quotes.
constexpr std::u32string_view kClosingMarks = U"*_`$)]}\"'\u201d\u2019";

std::size_t closing_marks_end(std::string_view text, std::size_t p) noexcept {
  while (p < text.size()) {
    if (text[p] == '\\' && p + 1 < text.size() && (text[p + 1] == ')' || text[p + 1] == ']')) {
      p += 2;
      continue;
    }
    const CodePoint c = code_point_at(text, p);
    if (kClosingMarks.find(c.value) == std::u32string_view::npos) break;
    p += c.length;
  }
  return p;
}

// Whether the text ends at `p`, or a line break stands there, after spacing.
bool line_ends_at(std::string_view text, std::size_t p) noexcept {
  const std::size_t q = skip_spacing(text, p);
  return q >= text.size() || is_line_break(code_point_at(text, q).value);
}

// The length of the sentence stop at `p` ('.', '?', '!', and the
// ideographic and full-width ones); 0 when none stands there. A '!' right
// after a digit is a factorial.
std::size_t stop_at(std::string_view text, std::size_t p) noexcept {
  const CodePoint c = code_point_at(text, p);
  if (c.value == '!' && p > 0 && is_ascii_digit(text[p - 1])) return 0;
  if (c.value == '.' || c.value == '?' || c.value == '!' || c.value == 0x3002 || c.value == 0xff01 ||
      c.value == 0xff1f || c.value == 0xff0e) {
    return c.length;
  }
  return 0;
}

// Where a sentence that ends at `p` ends: past its stop and the closing marks
// after it, where spacing, a line break or the text's end follows them; none
// when no sentence ends at `p`. An ideographic or full-width stop needs no
// spacing after it.
std::optional<std::size_t> sentence_end_at(std::string_view text, std::size_t p) noexcept {
  const std::size_t stop = stop_at(text, p);
  if (stop == 0) return std::nullopt;
  const std::size_t after = closing_marks_end(text, p + stop);
  if (stop > 1 || after >= text.size() || spacing_at(text, after) > 0 ||
      is_line_break(code_point_at(text, after).value)) {
    return after;
  }
  return std::nullopt;
}

// Whether a word writes a count: a count word, or the plural of a cardinal
// ("tens", "sixes", "twenties").
bool writes_count(std::string_view word) noexcept {
  if (one_of_words(kCountWords, word, true)) return true;
  if (word.size() < 2 || ascii_lower_char(word.back()) != 's') return false;
  const std::string_view stem = word.substr(0, word.size() - 1);
  if (one_of_words(kCardinalWords, stem, false)) return true;  // "tens"
  if (stem.size() < 2 || ascii_lower_char(stem.back()) != 'e') return false;
  const std::string_view shorter = stem.substr(0, stem.size() - 1);
  if (one_of_words(kCardinalWords, shorter, false)) return true;  // "sixes"
  if (shorter.empty() || ascii_lower_char(shorter.back()) != 'i') return false;
  // "twenties": the cardinal ends with a 'y' for the "ie".
  const std::string_view root = shorter.substr(0, shorter.size() - 1);
  for (std::string_view cardinal : kCardinalWords) {
    const bool y_stem = cardinal.size() == root.size() + 1 && cardinal.back() == 'y';
    if (y_stem && same_word(cardinal.substr(0, root.size()), root)) return true;
  }
  return false;
}

// Whether `word`, after a number, is its one unit word.
bool is_sentence_unit_word(std::string_view word) noexcept {
  return word.size() >= 2 && is_unit_word(word) && !writes_count(word);
}

// Whether a unit sign stands at `p`: '%', a currency sign, or a degree sign
// with the letters of its scale; its end, else `p`.
std::size_t unit_sign_end(std::string_view text, std::size_t p) noexcept {
  const CodePoint c = code_point_at(text, p);
  if (c.value == '%' || is_currency(c.value)) return p + c.length;
  if (c.value == 0xb0) return p + c.length + letters_from(text, p + c.length);
  return p;
}

// The end of the unit after a number (or its closing marks) at `p`; `p` when
// no unit stands there.
std::size_t sentence_unit_end(std::string_view text, std::size_t p) noexcept {
  if (p >= text.size()) return p;
  if (const std::size_t sign = unit_sign_end(text, p); sign > p) return sign;
  const std::size_t q = skip_spacing(text, p);
  if (q == p || q >= text.size()) return p;
  if (const std::size_t sign = unit_sign_end(text, q); sign > q) return sign;
  if (is_ascii_digit(text[q])) {
    // A group of digits hyphen-joined to a word opens the unit ("100-meter
    // laps").
    if (!digits_join_word_after(text, q)) return p;
    std::size_t dash = q;
    while (is_ascii_digit(text[dash])) ++dash;
    const std::size_t opening = compound_end(text, dash + 1);
    const std::size_t word = skip_spacing(text, opening);
    if (word == opening || word >= text.size() || !is_ascii_letter(text[word])) return opening;
    const std::size_t word_end = compound_end(text, word);
    return is_sentence_unit_word(text.substr(word, word_end - word)) ? word_end : opening;
  }
  if (!is_ascii_letter(text[q])) return p;
  const std::size_t word_end = compound_end(text, q);
  return is_sentence_unit_word(text.substr(q, word_end - q)) ? word_end : p;
}

// Whether a reason opens at `p`, after a number or its unit: spacing, a
// comma or an opening bracket, then a reason word.
bool reason_opens_at(std::string_view text, std::size_t p) noexcept {
  std::size_t q = skip_spacing(text, p);
  bool apart = q > p;
  if (q < text.size() && (text[q] == ',' || text[q] == '(')) {
    q = text[q] == ',' ? skip_spacing(text, q + 1) : q + 1;
    apart = true;
  }
  return apart && one_of_words(kReasonWords, text.substr(q, letters_from(text, q)), false);
}

}  // namespace

bool sentence_commits_to_number(std::string_view text, std::size_t end) noexcept {
  if (end > text.size()) return false;
  std::size_t p = closing_marks_end(text, end);
  if (reason_opens_at(text, p)) return true;  // a reason word is no unit
  p = closing_marks_end(text, sentence_unit_end(text, p));
  if (reason_opens_at(text, p) || line_ends_at(text, p)) return true;
  if (sentence_end_at(text, p)) return true;
  if (p < text.size() && (text[p] == ',' || text[p] == ';' || text[p] == ':')) {
    return line_ends_at(text, closing_marks_end(text, p + 1));
  }
  return false;
}

std::size_t sentence_start(std::string_view text, std::size_t at) noexcept {
  std::size_t start = 0;
  for (std::size_t p = 0; p < at && p < text.size();) {
    if (const std::optional<std::size_t> end = sentence_end_at(text, p); end && *end <= at) {
      start = std::min(skip_white_space_from(text, *end), at);
      p = *end;
      continue;
    }
    p += std::max<std::size_t>(1, code_point_at(text, p).length);
  }
  return start;
}

}  // namespace pellrun::orchestrator
