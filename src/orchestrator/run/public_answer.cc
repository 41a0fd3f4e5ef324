/*
 * Turns answer values into key texts that can be compared byte for byte. A JSON value is first
 * checked and copied within bounds by unwrap_value_envelope; canonical_answer_key then walks the
 * copy and hands each number or string as text to normalize_public_answer. That function rewrites
 * LaTeX in a fixed order and tries the matrix, sequence, rational and symbolic forms in turn, the
 * first match winning, with plain text as the last resort. Matrix cells and sequence parts go back
 * through it. Calls share no state: the leaf counter of one projection is passed along by
 * reference.
 */
#include "orchestrator/run/public_answer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/sort_unique.h"
#include "core/text.h"
#include "json/writer.h"

namespace pellrun::orchestrator {

namespace {

using i128 = __int128;
using u128 = unsigned __int128;

// From 2^53 in magnitude doubles lie two or more apart, so such a double may
// be the rounding of an integer it does not hold.
constexpr double kRoundingDoubles = 0x1p53;

std::string_view trim(std::string_view text) { return core::trim_white_space(text); }

// A double in exponent form, as the JSON writer lays out those of 10^16 and
// more: the shortest digits that read back, 'e' and the exponent ("1e30",
// "9.007199254740992e15").
std::string exponent_form(double d) {
  std::array<char, 32> buffer{};  // the longest form, "-2.2250738585072014e-308", has 24
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), d, std::chars_format::scientific);
  std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
  // to_chars writes a sign in every exponent, so 1e30 arrives as "1e+30". Only the plus is erased;
  // the minus of a small number stays.
  if (const std::size_t plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
  return text;
}

// Length of the character starting `text`: the white-space or well-formed
// UTF-8 sequence, or one byte for a malformed one.
std::size_t char_length(std::string_view text) {
  const std::size_t n = core::utf8_sequence_length(text);
  // A length of at least 1 lets the loops that step by this result always advance, even over
  // malformed bytes.
  return n == 0 ? 1 : n;
}

std::string_view skip_white_space(std::string_view text) {
  while (std::size_t n = core::white_space_prefix_length(text)) text.remove_prefix(n);
  return text;
}

// The pieces between runs of white space, joined by one blank.
std::string collapse_white_space(std::string_view text) {
  std::string out;
  bool pending_blank = false;
  while (!text.empty()) {
    if (std::size_t ws = core::white_space_prefix_length(text)) {
      text.remove_prefix(ws);
      // Leading white space leaves no blank because `out` is still empty, and a trailing run is
      // never flushed because no character follows it: "  a   b " gives "a b".
      pending_blank = !out.empty();
      continue;
    }
    if (pending_blank) out += ' ';
    pending_blank = false;
    const std::size_t n = char_length(text);
    out.append(text.substr(0, n));
    text.remove_prefix(n);
  }
  return out;
}

std::string delete_white_space(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    if (std::size_t ws = core::white_space_prefix_length(text)) {
      text.remove_prefix(ws);
      continue;
    }
    // Whole characters are copied, so the white-space test is made only where a character starts
    // and not inside a multi-byte sequence.
    const std::size_t n = char_length(text);
    out.append(text.substr(0, n));
    text.remove_prefix(n);
  }
  return out;
}

// One pass from left to right: a needle formed by joining the pieces around a deleted one is not
// looked for again. `needle` must not be empty, since the search position would then never move.
void delete_all(std::string& text, std::string_view needle) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, from)) {
    out.append(text, from, at - from);
    from = at + needle.size();
  }
  // Still 0 only when nothing matched, so the text is left as it is without a copy.
  if (from == 0) return;
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

// Index of the '}' closing the '{' at `open`, nesting counted; npos when it
// never closes.
std::size_t matching_brace(std::string_view text, std::size_t open) {
  std::size_t depth = 0;
  // The character at `open` must be '{', so that `depth` is at least 1 before a '}' lowers it. In
  // "{a{b}}" with `open` 0 the depth goes 1, 2, 1, 0 and the result is 5.
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}') {
      if (--depth == 0) return i;
    }
  }
  return std::string_view::npos;
}

// A brace group starting at `pos` after optional white space: the content
// range and the index after the closing brace.
struct BraceGroup {
  // A view into the searched text. Callers that edit this text build the whole replacement before
  // assigning it, as the view dies with the old contents.
  std::string_view content;
  std::size_t end;
};
std::optional<BraceGroup> brace_group_at(std::string_view text, std::size_t pos) {
  // Skipping only shortens the front, so the difference of the two lengths is the index of the
  // first character that is not white space. `pos` may equal the text's size but not exceed it, or
  // substr throws.
  const std::size_t open = text.size() - skip_white_space(text.substr(pos)).size();
  if (open >= text.size() || text[open] != '{') return std::nullopt;
  const std::size_t close = matching_brace(text, open);
  if (close == std::string_view::npos) return std::nullopt;
  return BraceGroup{text.substr(open + 1, close - open - 1), close + 1};
}

// Strips one pair of math delimiters at a time until none applies.
std::string_view strip_math_delimiters(std::string_view text) {
  for (;;) {
    // The length test keeps a lone "$" from counting as both delimiters. "$$x$$" takes two rounds,
    // first to "$x$" and then to "x"; trimming between rounds lets an inner pair be seen past
    // white space.
    if (text.size() >= 2 && text.front() == '$' && text.back() == '$') {
      text = trim(text.substr(1, text.size() - 2));
    } else if (text.size() >= 4 && ((text.starts_with("\\(") && text.ends_with("\\)")) ||
                                    (text.starts_with("\\[") && text.ends_with("\\]")))) {
      text = trim(text.substr(2, text.size() - 4));
    } else {
      return text;
    }
  }
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// Empty parts are kept and there is at least one part: "a&&b" split at "&" gives "a", "" and "b",
// and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    parts.push_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  parts.push_back(text);
  return parts;
}

// A bracketed matrix environment keyed cell by cell; nothing when the text
// is not one or no row keeps all its cells.
std::optional<std::string> matrix_key(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kEnvironments = {{
      {"\\begin{pmatrix}", "\\end{pmatrix}"},
      {"\\begin{bmatrix}", "\\end{bmatrix}"},
  }};
  // Only a shortcut: both opening tags are 15 bytes long, so no text this short can match.
  if (text.size() <= 14) return std::nullopt;
  for (const auto& [begin, end] : kEnvironments) {
    if (!text.starts_with(begin) || !text.ends_with(end) || text.size() < begin.size() + end.size()) continue;
    const std::string_view body = text.substr(begin.size(), text.size() - begin.size() - end.size());
    std::vector<std::string> rows;
    for (std::string_view row : split(body, "\\\\")) {
      std::vector<std::string> keys;
      bool complete = true;
      for (std::string_view cell : split(row, "&")) {
        auto key = normalize_public_answer(trim(cell));
        if (!key) {
          // A blank cell has no key and drops its whole row. This also removes the empty row that
          // split yields after a closing row break.
          complete = false;
          break;
        }
        keys.push_back(std::move(*key));
      }
      if (complete) rows.push_back(format_matrix_row(keys));
    }
    if (rows.empty()) return std::nullopt;
    // A pmatrix and a bmatrix with the same cells share a key: rows "1 & 2" and "3 & 4" give
    // "matrix:[[rat:1/1,rat:2/1],[rat:3/1,rat:4/1]]".
    return "matrix:[" + join(rows, ",") + "]";
  }
  return std::nullopt;
}

// Replaces each "\command{x}" by the trimmed x, first occurrence first,
// until an occurrence is not followed by a closed brace group.
void unwrap_text_command(std::string& text, std::string_view command) {
  for (;;) {
    const std::size_t at = text.find(command);
    if (at == std::string::npos) return;
    const auto group = brace_group_at(text, at + command.size());
    // In the pass for "\text" this is also where "\textbf{x}" ends up, because "bf" follows the
    // match instead of a brace; it is left to the pass for its own command.
    if (!group) return;
    std::string replaced = text.substr(0, at);
    replaced += trim(group->content);
    replaced.append(text, group->end, std::string::npos);
    text = std::move(replaced);
  }
}

// The leftmost fraction is rewritten first and its parts are copied as they are, so a nested one
// is found in a later round. Each round shortens the text, which ends the loop. "\frac{1}{2}"
// becomes "(1)/(2)", which rational_key can split at the slash.
void rewrite_fractions(std::string& text) {
  for (;;) {
    const std::size_t at = text.find("\\frac");
    if (at == std::string::npos) return;
    const auto numerator = brace_group_at(text, at + 5);
    if (!numerator) return;
    const auto denominator = brace_group_at(text, numerator->end);
    if (!denominator) return;
    std::string replaced = text.substr(0, at);
    replaced += '(';
    replaced += trim(numerator->content);
    replaced += ")/(";
    replaced += trim(denominator->content);
    replaced += ')';
    replaced.append(text, denominator->end, std::string::npos);
    text = std::move(replaced);
  }
}

void rewrite_square_roots(std::string& text) {
  for (;;) {
    const std::size_t at = text.find("\\sqrt");
    if (at == std::string::npos) return;
    const auto radicand = brace_group_at(text, at + 5);
    // A root with an index, such as "\sqrt[3]{x}", stops here because '[' is not a brace group.
    // The text then keeps that root and those after it as written.
    if (!radicand) return;
    std::string replaced = text.substr(0, at);
    replaced += "sqrt(";
    replaced += trim(radicand->content);
    replaced += ')';
    replaced.append(text, radicand->end, std::string::npos);
    text = std::move(replaced);
  }
}

// "seq:[..]" for a bracketed list of at least two non-blank parts split at
// top-level commas.
std::optional<std::string> sequence_key(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  const bool parens = text.front() == '(' && text.back() == ')';
  const bool brackets = text.front() == '[' && text.back() == ']';
  // The outer pair must be of one kind, but the kind is not recorded: "(1,2)" and "[1,2]" both
  // give "seq:[rat:1/1,rat:2/1]".
  if (!parens && !brackets) return std::nullopt;
  const std::string_view inner = text.substr(1, text.size() - 2);
  std::vector<std::string_view> parts;
  std::size_t depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // A closer at depth 0 shows that the first and last characters are not partners. In
      // "(1)/(2)" the inner text is "1)/(2", so the fraction is left for the rational step.
      if (depth == 0) return std::nullopt;
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(inner.substr(start, i - start));
      start = i + 1;
    }
  }
  if (depth != 0) return std::nullopt;
  parts.push_back(inner.substr(start));
  // Without a top-level comma the brackets are mere grouping, so "(5)" goes on to become
  // "rat:5/1".
  if (parts.size() < 2) return std::nullopt;
  std::vector<std::string> keys;
  for (std::string_view part : parts) {
    if (core::is_blank(part)) return std::nullopt;
    auto key = normalize_public_answer(trim(part));
    if (!key) return std::nullopt;
    keys.push_back(std::move(*key));
  }
  return "seq:[" + join(keys, ",") + "]";
}

// Compared in lower case, so "CM" matches "cm". The unit is dropped and not converted: "5 cm" gets
// the key of "5".
bool is_unit_word(std::string_view rest) {
  static constexpr std::array<std::string_view, 13> kUnits = {
      "m",      "cm",     "mm",      "km",      "rad",     "unit",  "units",
      "meter",  "meters", "degree",  "degrees", "radians", "^\\circ",
  };
  const std::string lowered = core::ascii_lower(rest);
  return std::find(kUnits.begin(), kUnits.end(), lowered) != kUnits.end();
}

// The number before a recognised unit word, or the text unchanged.
std::string_view strip_unit(std::string_view text) {
  static constexpr std::string_view kNumberChars = "0123456789()+,-./";
  std::size_t prefix = 0;
  while (prefix < text.size() && kNumberChars.find(text[prefix]) != std::string_view::npos) ++prefix;
  const std::string_view number = text.substr(0, prefix);
  // A prefix of signs or brackets alone is not a number, so a text such as "(m" stays whole.
  if (number.find_first_of("0123456789") == std::string_view::npos) return text;
  // Punctuation around the unit is ignored: "5 cm." leaves "cm", which is recognised. In "3
  // apples" the rest is no unit, and the caller gets the full text back.
  const std::string_view rest = trim(core::trim_chars(trim(text.substr(prefix)), ",.;"));
  if (!rest.empty() && is_unit_word(rest)) return trim(number);
  return text;
}

std::string i128_text(i128 value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  // Negating as unsigned also works for the smallest i128, whose magnitude does not fit the signed
  // type.
  u128 magnitude = negative ? u128(0) - static_cast<u128>(value) : static_cast<u128>(value);
  std::string digits;
  while (magnitude > 0) {
    digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  }
  // Digits were collected from the lowest up, so the sign goes last and the reversal brings it to
  // the front.
  if (negative) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// With a zero first argument the result is the second, so rational_key reduces 0/100 to 0/1 and
// "0", "0.00" and "-0" share one key.
u128 gcd(u128 a, u128 b) {
  while (b != 0) {
    const u128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

u128 magnitude(i128 value) { return value < 0 ? u128(0) - static_cast<u128>(value) : static_cast<u128>(value); }

std::optional<std::string> rational_key(std::string_view r) {
  i128 numerator = 0;
  i128 denominator = 1;
  const std::size_t slash = r.find('/');
  if (slash == std::string_view::npos) {
    auto value = parse_decimal_rational(r);
    if (!value) return std::nullopt;
    numerator = value->numerator;
    denominator = value->denominator;
  } else {
    auto left = parse_decimal_rational(r.substr(0, slash));
    auto right = parse_decimal_rational(r.substr(slash + 1));
    // A second slash ends up in the right half, which then fails to parse. "1/0" and "1/2/3"
    // therefore have no rational key and reach the symbolic step.
    if (!left || !right || right->numerator == 0) return std::nullopt;
    // (a/b) / (c/d) = (a*d*sign(c)) / (b*|c|)
    const i128 sign = right->numerator < 0 ? -1 : 1;
    // The negation cannot overflow: parse_decimal_rational negates a non-negative i128, so the
    // smallest value never occurs.
    const i128 c_abs = right->numerator < 0 ? -right->numerator : right->numerator;
    // For "1.5/-0.5" the halves are 15/10 and -5/10. The numerator becomes 15*10*-1 = -150 and the
    // denominator 10*5 = 50, which reduces to "rat:-3/1". The products are taken before reduction,
    // so an overflow here refuses even a quotient whose reduced form would fit.
    if (__builtin_mul_overflow(left->numerator, right->denominator, &numerator)) return std::nullopt;
    if (__builtin_mul_overflow(numerator, sign, &numerator)) return std::nullopt;
    if (__builtin_mul_overflow(left->denominator, c_abs, &denominator)) return std::nullopt;
  }
  // The denominator is positive here, being a power of ten or such a power times a non-zero
  // `c_abs`. The cast is thus exact, and the sign always stays in the numerator.
  const u128 divisor = gcd(magnitude(numerator), static_cast<u128>(denominator));
  if (divisor > 1) {
    numerator /= static_cast<i128>(divisor);
    denominator /= static_cast<i128>(divisor);
  }
  return "rat:" + i128_text(numerator) + "/" + i128_text(denominator);
}

bool is_symbolic_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("()*+-/=[\\]^_{}").find(c) != std::string_view::npos;
}

// Digits are accepted but do not make a text symbolic, so an integer too large for 128 bits falls
// through to plain text. Any other character, such as '.' or a non-ASCII byte, refuses the text:
// "2X+1" gives "sym:2x+1", while "1.5x" has no symbolic key.
std::optional<std::string> symbolic_key(std::string_view compact) {
  std::string text;
  bool any_symbolic = false;
  for (char c : compact) {
    if (c == ',') continue;
    if (is_symbolic_char(c)) {
      any_symbolic = true;
    } else if (!(c >= '0' && c <= '9')) {
      return std::nullopt;
    }
    text += c;
  }
  if (!any_symbolic) return std::nullopt;
  return "sym:" + core::ascii_lower(text);
}

}  // namespace

std::optional<std::string> latex_command_argument(std::string_view text, std::string_view command) {
  const std::size_t at = text.find(command);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view after = skip_white_space(text.substr(at + command.size()));
  if (after.empty()) return std::nullopt;
  if (after.front() == '{') {
    const std::size_t close = matching_brace(after, 0);
    // An unclosed group gives nothing, not a partial argument; normalize_public_answer then tries
    // the next command or keeps the whole text.
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(trim(after.substr(1, close - 1)));
  }
  std::size_t run = 0;
  // Steps by whole characters up to the first white space. For "\boxed 42$ done" the run is "42$"
  // and the result "42".
  while (run < after.size() && core::white_space_prefix_length(after.substr(run)) == 0) {
    run += char_length(after.substr(run));
  }
  return std::string(core::trim_chars(after.substr(0, std::min(run, after.size())), "$"));
}

std::optional<DecimalRational> parse_decimal_rational(std::string_view text) {
  // The parentheses need not balance. This matters for "(1)/(2)", whose halves arrive from
  // rational_key as "1)" and "(2".
  text = core::trim_chars(trim(text), "()");
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  auto all_digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // ".5" and "5." pass, since one empty part is enough, but "." alone does not. A second dot falls
  // into the fraction and fails the digit test.
  if (!all_digits(whole) || !all_digits(fraction) || (whole.empty() && fraction.empty())) return std::nullopt;

  i128 denominator = 1;
  for (std::size_t i = 0; i < fraction.size(); ++i) {
    // 10^38 still fits a signed 128-bit integer and 10^39 does not, so a text with 39 or more
    // fraction digits has no rational form, even if they are zeros.
    if (__builtin_mul_overflow(denominator, i128(10), &denominator)) return std::nullopt;
  }
  auto accumulate = [](std::string_view digits, i128& value) {
    for (char c : digits) {
      if (__builtin_mul_overflow(value, i128(10), &value)) return false;
      if (__builtin_add_overflow(value, i128(c - '0'), &value)) return false;
    }
    return true;
  };
  i128 integer = 0;
  i128 fractional = 0;
  if (!accumulate(whole, integer) || !accumulate(fraction, fractional)) return std::nullopt;
  i128 numerator = 0;
  // For "-0.25" the denominator is 100 and the numerator 0*100 + 25 = 25, negated last to give
  // -25/100. Reduction is left to rational_key.
  if (__builtin_mul_overflow(integer, denominator, &numerator)) return std::nullopt;
  if (__builtin_add_overflow(numerator, fractional, &numerator)) return std::nullopt;
  if (negative) numerator = -numerator;
  return DecimalRational{numerator, denominator};
}

std::optional<std::string> normalize_public_answer(std::string_view input) {
  // 1. Bounds.
  std::string_view text = trim(input);
  // This also bounds the recursion through matrix_key and sequence_key: each level removes at
  // least its two brackets, and no rewriting step makes the text longer.
  if (text.empty() || text.size() > kMaxAnswerTextBytes) return std::nullopt;
  // 2. Math delimiters.
  text = strip_math_delimiters(text);
  // 3. One box.
  std::string work;
  if (auto boxed = latex_command_argument(text, "\\boxed")) {
    // Everything outside the box is discarded, so "The answer is \boxed{7}." gets the key of "7".
    work = std::move(*boxed);
  } else if (auto framed = latex_command_argument(text, "\\fbox")) {
    work = std::move(*framed);
  } else {
    work = std::string(text);
  }
  // 4. Matrices.
  if (auto matrix = matrix_key(work)) return matrix;
  // 5. Spacing commands.
  work = std::string(trim(work));
  // Matrices must be tried before this, because deleting a backslash followed by a blank would
  // take half of a row break that has a blank after it. Here "\left(1,2\right)" becomes "(1,2)",
  // whose plain brackets sequence_key can recognise.
  for (std::string_view spacing : {"\\left", "\\right", "\\!", "\\,", "\\;", "\\:", "\\ "}) delete_all(work, spacing);
  // 6. Text commands.
  for (std::string_view command : {"\\text", "\\textbf", "\\mathrm", "\\operatorname"}) {
    unwrap_text_command(work, command);
  }
  // 7, 8. Fractions and square roots.
  rewrite_fractions(work);
  rewrite_square_roots(work);
  // 9. Collapsed text.
  const std::string collapsed = collapse_white_space(work);
  // 10. Sequences.
  if (auto sequence = sequence_key(collapsed)) return sequence;
  // 11. A number with a unit word.
  const std::string_view number = strip_unit(collapsed);
  // 12. Compact text.
  const std::string spaced_out = delete_white_space(number);
  // Dollar signs inside a box are still present here, since step 2 saw only the outside:
  // "\boxed{$5$}" becomes "5" at this point. `compact` views `spaced_out`, which must outlive it.
  const std::string_view compact = core::trim_chars(spaced_out, "$");
  if (!compact.empty()) {
    std::string rational_text;
    for (char c : core::trim_chars(compact, "()")) {
      // Commas are taken as digit grouping, sequences having been handled already: "1,234" gives
      // "rat:1234/1".
      if (c != ',') rational_text += c;
    }
    // 13. Exact rationals.
    if (auto rational = rational_key(rational_text)) return rational;
    // 14. Symbolic texts.
    if (auto symbolic = symbolic_key(compact)) return symbolic;
  }
  // 15. Plain text.
  return "text:" + collapse_white_space(collapsed);
}

std::optional<json::Value> bounded_public_array(const json::Array& items, std::size_t depth, std::uint32_t& leaves) {
  json::Array copy;
  copy.reserve(items.size());
  for (const json::Value& item : items) {
    // Passing the same `leaves` down makes nested arrays and their siblings draw on one budget, so
    // the limit holds for the whole tree.
    auto bounded = bounded_public_value(item, depth + 1, leaves);
    if (!bounded) return std::nullopt;
    copy.push_back(std::move(*bounded));
  }
  return json::Value(std::move(copy));
}

std::optional<json::Value> bounded_public_value(const json::Value& value, std::size_t depth, std::uint32_t& leaves) {
  // A number or text at depth 8 is kept, so up to eight arrays may enclose it. An array at depth 8
  // fails through its items, which are at depth 9.
  if (depth > kMaxAnswerDepth) return std::nullopt;
  // One leaf: counted (saturating), kept only while under the bound.
  auto count_leaf = [&leaves]() {
    const std::uint32_t before = leaves;
    // Stopping at the maximum keeps the counter from wrapping to 0, which would open the budget
    // again.
    if (before == UINT32_MAX) return false;
    leaves = before + 1;
    return before < kMaxAnswerLeaves;
  };
  if (value.is_number()) {
    if (!count_leaf()) return std::nullopt;
    return value;
  }
  if (const std::string* text = value.if_string()) {
    const std::string_view trimmed = trim(*text);
    if (trimmed.empty() || !count_leaf()) return std::nullopt;
    return json::Value(trimmed);
  }
  if (const json::Array* items = value.if_array()) {
    if (items->empty()) return std::nullopt;
    return bounded_public_array(*items, depth, leaves);
  }
  return std::nullopt;
}

std::optional<std::string> canonical_answer_key(const json::Value& value, std::size_t depth) {
  if (depth > kMaxAnswerDepth) return std::nullopt;
  if (value.is_number()) {
    // An integer past 64 bits by the integer written, not by its double,
    // which is the rounding of its neighbours too.
    if (const json::LiteralDouble* wide = value.if_literal_double(); wide && wide->is_integer()) {
      return normalize_public_answer(wide->literal());
    }
    // A double that may be the rounding of an integer it does not hold
    // (9007199254740993.0 reads as 9007199254740992.0) by its exponent form,
    // as the larger ones are written anyway, so it shares no integer's key.
    if (value.is_double() && std::fabs(value.as_double()) >= kRoundingDoubles) {
      // The 'e' keeps such a text from parsing as a rational. "1e30" becomes "sym:1e30", and
      // "9.007199254740992e15" becomes "text:9.007199254740992e15" because of its dot.
      return normalize_public_answer(exponent_form(value.as_double()));
    }
    std::string text;
    json::write_number(value, text);
    return normalize_public_answer(text);
  }
  if (const std::string* text = value.if_string()) return normalize_public_answer(*text);
  if (const json::Array* items = value.if_array(); items && !items->empty()) {
    std::vector<std::string> keys;
    keys.reserve(items->size());
    for (const json::Value& item : *items) {
      auto key = canonical_answer_key(item, depth + 1);
      if (!key) return std::nullopt;
      keys.push_back(std::move(*key));
    }
    // The same form as in sequence_key, so the array [1,2] and the string "(1,2)" share a key. A
    // one-element array differs: [5] gives "seq:[rat:5/1]", but the string "[5]" gives "sym:[5]".
    return "seq:[" + join(keys, ",") + "]";
  }
  return std::nullopt;
}

bool holds_rounding_double(const json::Value& value, std::size_t depth) {
  if (depth > kMaxAnswerDepth) return false;
  // An integer past 64 bits keeps its literal: it is the integer written.
  const json::LiteralDouble* literal = value.if_literal_double();
  if (value.is_double() && (literal == nullptr || !literal->is_integer())) {
    return std::fabs(value.as_double()) >= kRoundingDoubles;
  }
  if (const json::Array* items = value.if_array()) {
    return std::any_of(items->begin(), items->end(),
                       [&](const json::Value& item) { return holds_rounding_double(item, depth + 1); });
  }
  return false;
}

namespace {

bool is_non_blank_string(const json::Value& value) {
  const std::string* text = value.if_string();
  return text != nullptr && !core::is_blank(*text);
}

bool is_reference_array(const json::Value& value) {
  const json::Array* items = value.if_array();
  if (items == nullptr || items->size() > kMaxEnvelopeRefs) return false;
  // An empty array passes, as there is no element to fail the test.
  return std::all_of(items->begin(), items->end(), is_non_blank_string);
}

// The "value" member of a well-formed value envelope, else nullptr.
const json::Value* envelope_value(const json::Object& object) {
  const json::Value* inner = object.find("value");
  if (inner == nullptr) return nullptr;
  for (const json::Member& member : object) {
    if (member.key == "value") continue;
    if (member.key == "artifact_ref") {
      if (!is_non_blank_string(member.value)) return nullptr;
    } else if (member.key == "artifact_refs" || member.key == "evidence_refs") {
      if (!is_reference_array(member.value)) return nullptr;
    } else {
      return nullptr;
    }
  }
  // Points into `object`, so it is valid only while that object lives unchanged.
  return inner;
}

}  // namespace

std::optional<json::Value> unwrap_value_envelope(const json::Value& value) {
  const json::Value* candidate = &value;
  if (const json::Object* object = value.if_object()) {
    candidate = envelope_value(*object);
    if (candidate == nullptr) return std::nullopt;
  }
  std::uint32_t leaves = 0;
  // Envelopes are opened once only: an object inside "value", or inside an array there, is refused
  // by this copy.
  auto bounded = bounded_public_value(*candidate, 0, leaves);
  if (!bounded) return std::nullopt;
  // Measured on the copy, so white space trimmed from the ends of its texts does not count towards
  // the limit.
  if (json::to_compact_string(*bounded).size() > kMaxProjectedAnswerBytes) return std::nullopt;
  return bounded;
}

std::string answer_key_text(const json::Value& value) {
  if (auto answer = unwrap_value_envelope(value)) {
    if (auto key = canonical_answer_key(*answer, 0)) return std::move(*key);
  }
  // Reached, for example, by a string of 600 bytes, which is a valid public answer but too long
  // for a key. The fallbacks use `value` as given, so an envelope without a key is compared with
  // all its members.
  if (const std::string* text = value.if_string()) return std::string(trim(*text));
  return json::to_compact_string(value);
}

bool same_answer(const json::Value& a, const json::Value& b) {
  if (answer_key_text(a) != answer_key_text(b)) return false;
  const std::optional<json::Value> a_answer = unwrap_value_envelope(a);
  const std::optional<json::Value> b_answer = unwrap_value_envelope(b);
  const json::Value& x = a_answer ? *a_answer : a;
  const json::Value& y = b_answer ? *b_answer : b;
  // The equal keys are enough unless a rounding double is involved. The double 9007199254740992.0
  // and the string "9.007199254740992e15" have the same key but are different values, so they are
  // not the same answer.
  return (!holds_rounding_double(x) && !holds_rounding_double(y)) || x == y;
}

std::string format_matrix_row(const std::vector<std::string>& entries) {
  std::string row = "[";
  row += join(entries, ",");
  row += ']';
  return row;
}

void union_sorted_refs(std::vector<std::string>& list, const std::vector<std::string>& other) {
  // `other` must not be `list` itself, because a vector's insert may not take a range from the
  // same vector.
  list.insert(list.end(), other.begin(), other.end());
  core::sort_unique(list);
}

}  // namespace pellrun::orchestrator
