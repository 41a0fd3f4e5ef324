/*
 * Finds mathematics inside prose by running one small tokenizer over the text: numbers, single
 * letters, known function names and operators extend an expression, white space is passed over,
 * and anything else ends it. The equation readers split at "=", take the trailing expression of
 * the left part and the leading one of the right part, then choose variables from the one-letter
 * symbols found. The root-sum reader builds on the single-equation reader, while the subset reader
 * matches a brace pattern. No state is kept between calls, and a reader that lacks a needed piece
 * returns nullopt.
 */
#include "reasoning/planning/public_equations.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "core/text.h"

namespace pellrun::reasoning {
namespace {

constexpr std::string_view kPi = "\xCF\x80";          // U+03C0
constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";   // U+2026

// The multi-letter words the grammar accepts. Any other run of two or more letters ends an
// expression, which is how surrounding prose is cut off. Words are lower-cased before the lookup,
// so entries here must be lower case.
constexpr std::string_view kMathWords[] = {
    "ln",   "pi",    "sin",   "cos",    "tan",     "cot",      "sec",      "csc",      "log",
    "exp",  "abs",   "mod",   "sinh",   "cosh",    "tanh",     "asin",     "acos",     "atan",
    "sqrt", "ceil",  "poly",  "floor",  "gamma",   "lambda",   "rootsum",  "binomial", "factorial",
};

// The comma is listed here and in kCleanChars: it may stand inside an expression but is stripped
// from its ends. "=" is absent, so no expression runs across an equation sign.
constexpr std::string_view kOperatorChars = "()*+,-/[]^{}";
constexpr std::string_view kCleanChars = "$,:;`";
constexpr std::string_view kEquationVariablePreference = "xyztnrabc";
// This order becomes the order of EquationSystem::variables, which the solve document passes on as
// the variable order of its target.
constexpr std::string_view kSystemVariablePreference = "xyzwtabcduv";

// Accepted bytes extend the expression, Skipped ones are white space, and Stop ends the scan.
// Callers ignore the end of a Stop token; the other two kinds advance by at least one byte, so the
// scanning loops finish.
enum class TokenKind { Accepted, Skipped, Stop };
struct Token {
  TokenKind kind;
  std::size_t end;
};

// The token of the expression grammar that starts at `pos` (< text.size()).
Token next_token(std::string_view text, std::size_t pos) {
  const std::string_view rest = text.substr(pos);
  if (const std::size_t ws = core::white_space_prefix_length(rest)) return {TokenKind::Skipped, pos + ws};
  const char c = text[pos];
  if (core::is_ascii_digit(c)) {
    // A period joins the number only when a digit follows, so "3.14" is one token while the full
    // stop in "x = 3." is left over and ends the expression.
    std::size_t i = pos + 1;
    while (i < text.size()) {
      if (core::is_ascii_digit(text[i]) || text[i] == '_') {
        ++i;
      } else if (text[i] == '.' && i + 1 < text.size() && core::is_ascii_digit(text[i + 1])) {
        ++i;
      } else {
        break;
      }
    }
    return {TokenKind::Accepted, i};
  }
  if (core::is_ascii_letter(c)) {
    std::size_t i = pos + 1;
    while (i < text.size() && (core::is_ascii_letter(text[i]) || text[i] == '_')) ++i;
    // A lone letter is a symbol, so "2x" reads as 2 and then x. Longer runs must be known words:
    // "sin" is accepted, "where" and "xy" stop. An underscore belongs to the run, so "x_1" stops
    // too.
    if (i - pos == 1) return {TokenKind::Accepted, i};
    const std::string word = core::ascii_lower(text.substr(pos, i - pos));
    const bool known = std::find(std::begin(kMathWords), std::end(kMathWords), word) != std::end(kMathWords);
    return {known ? TokenKind::Accepted : TokenKind::Stop, i};
  }
  if (kOperatorChars.find(c) != std::string_view::npos) return {TokenKind::Accepted, pos + 1};
  if (rest.starts_with(kPi)) return {TokenKind::Accepted, pos + kPi.size()};
  if (rest.starts_with(kMinusSign)) return {TokenKind::Accepted, pos + kMinusSign.size()};
  // Only the period is consumed; the digits of ".5" follow as a token of their own.
  if (c == '.' && pos + 1 < text.size() && core::is_ascii_digit(text[pos + 1])) return {TokenKind::Accepted, pos + 1};
  return {TokenKind::Stop, pos};
}

std::size_t skip_leading_separators(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const std::size_t ws = core::white_space_prefix_length(text.substr(pos))) {
      pos += ws;
    } else if (text[pos] == ':' || text[pos] == ';') {
      ++pos;
    } else {
      break;
    }
  }
  return pos;
}

// Text that cleaning reduces to nothing, such as a lone comma, counts as no expression.
std::optional<std::string> non_empty(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

bool contains(std::string_view haystack, std::string_view needle) { return haystack.find(needle) != std::string_view::npos; }

// A trailing expression cannot begin with "*", "/" or a closing bracket, nor directly after a word
// character, so the "x" of "max" is not tried on its own.
bool can_start_trailing(std::string_view text, std::size_t i) {
  const char c = text[i];
  const bool start = core::is_ascii_digit(c) || core::is_ascii_letter(c) || c == '(' || c == '+' || c == '-' || c == '[' ||
                     c == '{' || text.substr(i).starts_with(kPi);
  return start && (i == 0 || !core::is_word_char(text[i - 1]));
}

// Rows end at a newline or ";", and each is cut again at " and ", so "x+y=3 and x-y=1" gives two
// rows. Pieces that are empty after cleaning are dropped.
std::vector<std::string> split_rows(std::string_view body) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // Running one step past the last byte flushes the final row, which has no terminator.
  for (std::size_t i = 0; i <= body.size(); ++i) {
    if (i < body.size() && body[i] != '\n' && body[i] != ';') continue;
    std::string_view piece = body.substr(start, i - start);
    start = i + 1;
    for (;;) {
      const std::size_t and_at = piece.find(" and ");
      const std::string_view part = piece.substr(0, and_at);
      if (const std::string_view cleaned = clean_math_text(part); !cleaned.empty()) rows.emplace_back(cleaned);
      if (and_at == std::string_view::npos) break;
      piece.remove_prefix(and_at + 5);
    }
  }
  return rows;
}

// `from` must not be empty, since the search would then match at the same position forever.
// Inserted text is not searched again.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out += to;
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

// Prefers the body of the first LaTeX array, past its column specification, so that prose around
// it adds no rows. Without a closed array, the text before the first "[ANS]" is used, or all of it
// when there is no such mark.
std::string system_body(std::string_view text) {
  constexpr std::string_view kBegin = "\\begin{array}";
  constexpr std::string_view kEnd = "\\end{array}";
  if (const std::size_t begin = text.find(kBegin); begin != std::string_view::npos) {
    std::size_t from = begin + kBegin.size();
    if (const std::size_t spec_end = text.find('}', from); spec_end != std::string_view::npos) from = spec_end + 1;
    if (const std::size_t end = text.find(kEnd, from); end != std::string_view::npos) {
      return std::string(text.substr(from, end - from));
    }
  }
  return std::string(core::trim_white_space(text.substr(0, text.find("[ANS]"))));
}

}  // namespace

// The result is a view into the argument and must not outlive that text. The second trim is needed
// because white space may sit inside the stripped marks: "$ x $" becomes " x " and then "x".
std::string_view clean_math_text(std::string_view text) noexcept {
  text = core::trim_white_space(text);
  while (!text.empty() && kCleanChars.find(text.front()) != std::string_view::npos) text.remove_prefix(1);
  while (!text.empty() && kCleanChars.find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  return core::trim_white_space(text);
}

std::string collapse_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const std::size_t ws = core::white_space_prefix_length(text.substr(pos))) {
      pos += ws;
    } else {
      out += text[pos++];
    }
  }
  return out;
}

// Runs are maximal, so "2x + sin(y)" gives x and y, but "xy" gives nothing. Duplicates are kept in
// text order, and a lone "_" also counts.
std::vector<std::string> single_letter_symbols(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!core::is_ascii_letter(text[i]) && text[i] != '_') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && (core::is_ascii_letter(text[i]) || text[i] == '_')) ++i;
    if (i - start == 1) out.emplace_back(text.substr(start, 1));
  }
  return out;
}

std::optional<std::string> preferred_equation_variable(std::string_view lhs, std::string_view rhs) {
  std::vector<std::string> symbols = single_letter_symbols(lhs);
  for (auto& s : single_letter_symbols(rhs)) symbols.push_back(std::move(s));
  // Rank beats position because the preference string drives the outer loop: "a*x" with "b" gives
  // x although a comes first. With no preferred letter, "p + q" gives p. Case matters, so "X" does
  // not match "x".
  for (const char preferred : kEquationVariablePreference) {
    for (const std::string& s : symbols) {
      if (s.size() == 1 && s[0] == preferred) return s;
    }
  }
  if (symbols.empty()) return std::nullopt;
  return symbols.front();
}

std::optional<std::string> leading_math_expression(std::string_view text) {
  const std::size_t begin = skip_leading_separators(text);
  std::size_t end = std::string_view::npos;
  std::size_t pos = begin;
  while (pos < text.size()) {
    const Token token = next_token(text, pos);
    if (token.kind == TokenKind::Stop) break;
    // Moving `end` only on accepted tokens leaves out trailing white space. From "x^2 + 1, where
    // x" the scan keeps "x^2 + 1," and cleaning then drops the comma.
    if (token.kind == TokenKind::Accepted) end = token.end;
    pos = token.end;
  }
  if (end == std::string_view::npos) return std::nullopt;
  return non_empty(clean_math_text(text.substr(begin, end - begin)));
}

std::optional<std::string> trailing_math_expression(std::string_view text) {
  text = core::trim_end_white_space(text);
  const std::size_t n = text.size();
  // reaches[p] for a token boundary p: 1 when the scan from p consumes the
  // rest without stopping, 0 when it stops, -1 unknown. The scan state at a
  // boundary is only its position, so each byte is tokenised at most once.
  std::vector<std::int8_t> reaches(n + 1, -1);
  reaches[n] = 1;
  std::vector<std::size_t> visited;
  // Starts are tried from left to right, so the first one that reaches the end gives the longest
  // expression. In "Solve x + 1" the start at "S" stops on an unknown word, and the one at "x"
  // returns "x + 1".
  for (std::size_t i = 0; i < n; ++i) {
    if (!can_start_trailing(text, i)) continue;
    visited.clear();
    std::size_t pos = i;
    std::int8_t result = -1;
    while (result < 0) {
      if (reaches[pos] >= 0) {
        result = reaches[pos];
        break;
      }
      visited.push_back(pos);
      const Token token = next_token(text, pos);
      if (token.kind == TokenKind::Stop) {
        result = 0;
      } else {
        pos = token.end;
      }
    }
    for (const std::size_t p : visited) reaches[p] = result;
    if (result != 1) continue;
    // The grammar accepts a final comma but cleaning removes it, so "x + 1," yields nothing.
    const std::string_view rest = text.substr(i);
    // The expression must cover the whole rest: nothing cleaned away.
    if (clean_math_text(rest).size() == rest.size()) return std::string(rest);
  }
  return std::nullopt;
}

// Needs system wording as well as two usable rows. "Solve the system of equations x + y = 3 and x
// - y = 1" splits at " and ", sheds the prose before "x + y", and gives two pairs with variables x
// and y.
std::optional<EquationSystem> extract_equation_system(std::string_view problem) {
  const std::string lower = core::ascii_lower(problem);
  if (!contains(lower, "system of equations") && !contains(lower, "unique solution") && !contains(lower, "gauss")) {
    return std::nullopt;
  }
  // Table rules become blanks and LaTeX row breaks become newlines, which is where split_rows
  // cuts.
  const std::string body = replace_all(replace_all(system_body(problem), "\\hline", " "), "\\\\", "\n");
  EquationSystem system;
  for (const std::string& row : split_rows(body)) {
    const std::size_t eq = row.find('=');
    if (eq == std::string::npos || contains(row, "[ANS]")) continue;
    const std::string_view before = std::string_view(row).substr(0, eq);
    const std::string_view after = std::string_view(row).substr(eq + 1);
    // A side in which the grammar finds no expression is kept whole after cleaning. The next check
    // drops rows with an empty side or with no one-letter symbol, such as "0 = 0".
    std::string lhs = trailing_math_expression(before).value_or(std::string(clean_math_text(before)));
    std::string rhs = leading_math_expression(after).value_or(std::string(clean_math_text(after)));
    if (lhs.empty() || rhs.empty() || !preferred_equation_variable(lhs, rhs)) continue;
    system.equations.push_back(EquationPair{std::move(lhs), std::move(rhs)});
  }
  if (system.equations.size() < 2) return std::nullopt;
  std::vector<std::string> symbols;
  for (const EquationPair& pair : system.equations) {
    for (auto& s : single_letter_symbols(pair.lhs)) symbols.push_back(std::move(s));
    for (auto& s : single_letter_symbols(pair.rhs)) symbols.push_back(std::move(s));
  }
  // Preferred letters go in first in their fixed order and the others follow in text order, each
  // once: symbols p, y, x become x, y, p.
  for (const char preferred : kSystemVariablePreference) {
    const std::string p(1, preferred);
    if (std::find(symbols.begin(), symbols.end(), p) != symbols.end()) system.variables.push_back(p);
  }
  for (const std::string& s : symbols) {
    if (std::find(system.variables.begin(), system.variables.end(), s) == system.variables.end()) {
      system.variables.push_back(s);
    }
  }
  if (system.variables.size() < 2 || system.variables.size() > kMaxSystemVariables) return std::nullopt;
  return system;
}

std::optional<SingleEquation> extract_single_equation(std::string_view text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string lower = core::ascii_lower(text);
  // In "roots of the polynomial P(x) = x^3 - 2" the right side is the polynomial, so it is paired
  // with "0", and x comes from the last parentheses before "=". If those hold no single letter,
  // the polynomial supplies the variable; failing that, the ordinary reading below is tried.
  if (contains(lower, "root") && contains(lower, "polynomial")) {
    if (auto polynomial = leading_math_expression(text.substr(eq + 1))) {
      std::optional<std::string> variable;
      const std::size_t open = text.substr(0, eq).rfind('(');
      if (open != std::string_view::npos) {
        const std::size_t close = text.substr(0, eq).find(')', open);
        if (close != std::string_view::npos) {
          const std::string_view inside = core::trim_white_space(text.substr(open + 1, close - open - 1));
          if (inside.size() == 1 && core::is_ascii_letter(inside[0])) variable = std::string(inside);
        }
      }
      if (!variable) variable = preferred_equation_variable("", *polynomial);
      if (variable) return SingleEquation{std::move(*polynomial), "0", std::move(*variable)};
    }
  }
  auto lhs = trailing_math_expression(text.substr(0, eq));
  auto rhs = leading_math_expression(text.substr(eq + 1));
  if (!lhs || !rhs) return std::nullopt;
  auto variable = preferred_equation_variable(*lhs, *rhs);
  if (!variable) return std::nullopt;
  return SingleEquation{std::move(*lhs), std::move(*rhs), std::move(*variable)};
}

// With P(x) = x^3 - 2 as the polynomial and f(r) = 1/(r+1) for each root r, the result is
// "RootSum(Poly((x^3 - 2) - (0), x), Lambda(x, 1/(x+1)))".
std::optional<std::string> extract_root_sum(std::string_view problem) {
  const std::string lower = core::ascii_lower(problem);
  if (!contains(lower, "root") || !contains(lower, "sum")) return std::nullopt;
  auto equation = extract_single_equation(problem);
  if (!equation) return std::nullopt;

  char index = 'r';
  // The first lead present in this order decides, and the index stays r when none is. Lower-casing
  // keeps byte offsets, so a position in `lower` also fits `problem`, from which the index takes
  // its original case.
  for (const std::string_view lead : {"for each ", "for every ", "sum_{"}) {
    const std::size_t at = lower.find(lead);
    if (at == std::string::npos) continue;
    const auto letter = std::find_if(problem.begin() + static_cast<std::ptrdiff_t>(at + lead.size()), problem.end(),
                                     core::is_ascii_letter);
    if (letter != problem.end()) index = *letter;
    break;
  }
  const char lower_index = core::ascii_lower(index);
  // The summand follows the first "=" after this marker. Searching the lower-cased text lets "(R)"
  // match as well.
  const std::string marker{'(', lower_index, ')'};
  const std::size_t marker_at = lower.find(marker);
  if (marker_at == std::string::npos) return std::nullopt;
  const std::size_t eq = problem.find('=', marker_at + marker.size());
  if (eq == std::string_view::npos) return std::nullopt;
  auto summand = leading_math_expression(problem.substr(eq + 1));
  if (!summand) return std::nullopt;

  const std::string& v = equation->variable;
  // Lambda binds the equation's variable, so an index of another name must be rewritten to it.
  // Only an index with no word character on either side is replaced, which leaves the "r" in
  // "sqrt" alone.
  if (std::string_view(&index, 1) != v) {
    std::string replaced;
    for (std::size_t i = 0; i < summand->size(); ++i) {
      const char c = (*summand)[i];
      const bool alone = c == index && (i == 0 || !core::is_word_char((*summand)[i - 1])) &&
                         (i + 1 >= summand->size() || !core::is_word_char((*summand)[i + 1]));
      if (alone) {
        replaced += v;
      } else {
        replaced += c;
      }
    }
    summand = std::move(replaced);
  }
  return "RootSum(Poly((" + equation->lhs + ") - (" + equation->rhs + "), " + v + "), Lambda(" + v + ", " + *summand +
         "))";
}

std::optional<std::string> extract_subset_parity_count(std::string_view problem) {
  const std::string lower = core::ascii_lower(problem);
  if (!contains(lower, "subset") || !(contains(lower, "even") || contains(lower, "odd")) || !contains(lower, "sum") ||
      !(contains(lower, "element") || contains(lower, "member") || contains(lower, "their"))) {
    return std::nullopt;
  }
  constexpr std::string_view kPrefix = "1,2,...,";
  std::size_t close = 0;
  for (std::size_t open = problem.find('{'); open != std::string_view::npos;) {
    // `close` is searched again only once `open` has passed it; until then the earlier hit is
    // still the nearest closing brace.
    if (close <= open) close = problem.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::size_t next_open = problem.find('{', open + 1);
    // A content holding another "{" cannot be "1,2,...,n"; skipping it keeps
    // every byte in at most one examined content (linear time).
    const std::size_t content_start = open + 1;
    const bool nested = next_open < close;
    // Advancing before any `continue` below keeps the loop moving.
    open = next_open;
    if (nested) continue;
    const std::string content =
        replace_all(collapse_whitespace(problem.substr(content_start, close - content_start)), kEllipsis, "...");
    if (!content.starts_with(kPrefix) || content.size() == kPrefix.size()) continue;
    std::string digits;
    bool ok = true;
    for (const char c : std::string_view(content).substr(kPrefix.size())) {
      if (core::is_ascii_digit(c)) {
        digits += c;
      } else if (c != '_') {
        ok = false;
        break;
      }
    }
    if (!ok || digits.empty()) continue;
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Zero and numbers too large for 64 bits are passed over and later braces are tried, whereas a
    // readable n above the limit ends the search.
    if (ec != std::errc() || end != digits.data() + digits.size() || n == 0) continue;
    if (n > kMaxParitySetSize) return std::nullopt;
    // Toggling the element 1, present for every n >= 1, pairs even-sum with odd-sum subsets, so
    // both parities share one count and need not be told apart. For n = 10 the text is
    // "2**(10-1)", that is 512.
    return "2**(" + std::to_string(n) + "-1)";
  }
  return std::nullopt;
}

}  // namespace pellrun::reasoning
