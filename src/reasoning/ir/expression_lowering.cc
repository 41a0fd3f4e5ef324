/*
 * Turns a typed math request into one call of an exact tool: a helper name, a reason and JSON
 * arguments. The target kind selects a table row, the row's helper must be among those available,
 * and a procedure then builds the arguments from the target or from the document's equations.
 * Expression text, integers and variable names each pass through their own checker before they
 * enter the arguments, and the first failure ends the lowering. Relations are handled as pointers
 * into the document, so it must stay alive and unchanged while they are in use.
 */
#include "reasoning/ir/expression_lowering.h"

#include <algorithm>
#include <charconv>

#include "core/text.h"

namespace pellrun::reasoning {
namespace {

using Kind = MathRelationIrError::Kind;

std::unexpected<MathRelationIrError> fail(Kind kind) { return std::unexpected(MathRelationIrError::of(kind)); }

constexpr std::string_view kGcd = "pari_gcd";
constexpr std::string_view kFactor = "pari_factor";
constexpr std::string_view kSolve = "sympy_solve";
constexpr std::string_view kSimplify = "sympy_simplify";

// Kept apart from the capability because one helper can take different argument shapes:
// sympy_solve serves both a single equation and a system.
enum class Procedure : std::uint8_t { Gcd, Factor, SolveEquation, SolveSystem, Simplify };

struct HelperRow {
  std::string_view target_kind;
  std::string_view capability;
  Procedure procedure;
  std::string_view reason;
};

constexpr std::string_view kGcdReason =
    "compute the model-derived public integer gcd with the reviewed portable number-theory tool";
constexpr std::string_view kFactorReason =
    "factor the model-derived public integer with the reviewed portable number-theory tool";
constexpr std::string_view kSolveReason = "solve the model-authored public equation with a reviewed exact CAS tool";
constexpr std::string_view kSystemReason =
    "solve the model-authored public equation system with a reviewed exact CAS tool";
constexpr std::string_view kSimplifyReason =
    "evaluate the model-authored public relation expression with a reviewed exact CAS tool";

// Rows are searched from the top by exact target kind. Aliases repeat the capability, procedure
// and reason, so a change to one alias must be made in its siblings too.
constexpr HelperRow kRows[] = {
    {"gcd", kGcd, Procedure::Gcd, kGcdReason},
    {"gcd_integer", kGcd, Procedure::Gcd, kGcdReason},
    {"factor", kFactor, Procedure::Factor, kFactorReason},
    {"factor_integer", kFactor, Procedure::Factor, kFactorReason},
    {"integer_factorization", kFactor, Procedure::Factor, kFactorReason},
    {"solve_equation", kSolve, Procedure::SolveEquation, kSolveReason},
    {"solve_system", kSolve, Procedure::SolveSystem, kSystemReason},
    {"compute_expression", kSimplify, Procedure::Simplify, kSimplifyReason},
    {"evaluate_expression", kSimplify, Procedure::Simplify, kSimplifyReason},
    {"simplify_expression", kSimplify, Procedure::Simplify, kSimplifyReason},
};

// The fixed replacements, applied in this order to the whole text.
struct Replacement {
  std::string_view from;
  std::string_view to;
};
// Only these LaTeX commands are translated. Any other command keeps its backslash, which
// is_allowed refuses, so "\\frac" fails instead of being misread. Braces become parentheses to
// keep grouping: "x^{2}" ends as "x**(2)".
constexpr Replacement kReplacements[] = {
    {"^", "**"},   {"\xCF\x80", "pi"}, {"\xE2\x88\x92", "-"}, {"\\cdot", "*"},
    {"\\times", "*"}, {"\\sqrt", "sqrt"}, {"{", "("},          {"}", ")"},
};

// These names are exempt from the prose test only; this is not a list of permitted functions, and
// a single unlisted word still passes.
constexpr std::string_view kKnownNames[] = {
    "ln", "pi", "Abs", "cos", "cot", "csc", "exp", "log", "sec", "sin",
    "tan", "acos", "asin", "atan", "cosh", "sinh", "sqrt", "tanh", "factorial",
};

constexpr std::string_view kWordEndTrim = "()*+,-./[]";

bool is_ascii_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Of the white space, only blank and tab are allowed, so a line break inside an expression is
// refused. So are "=" and comparison signs, which keeps a whole equation out of a single
// expression.
bool is_allowed(char c) noexcept {
  return core::is_ascii_letter(c) || core::is_ascii_digit(c) || c == ' ' || c == '\t' ||
         std::string_view("()*+,-./[]_").find(c) != std::string_view::npos;
}

// Makes one pass from left to right and never rescans inserted text, so a replacement may contain
// its own pattern. The pattern must not be empty, or the search would never advance.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(text, pos);
  return out;
}

// Adds the "*" that written maths leaves out: "2x" becomes "2*x" and "(a)(b)" becomes "(a)*(b)".
// Only a single letter before "(" is taken as a factor, so "x(y)" becomes "x*(y)" while "sin(y)"
// stays a call.
std::string insert_implicit_multiplication(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  char previous = '\0';  // last character that is not white space; '\0' at the start
  std::size_t letter_run = 0;  // letters ending at `previous`
  for (const char c : text) {
    // White space is copied but does not change previous, so factors separated by a blank are
    // still joined: "2 x" becomes "2 *x".
    if (is_ascii_space(c)) {
      out += c;
      continue;
    }
    const bool letter = core::is_ascii_letter(c);
    const bool needs_sign = (core::is_ascii_digit(previous) && (letter || c == '(')) ||
                            (previous == ')' && (letter || core::is_ascii_digit(c) || c == '(')) ||
                            (core::is_ascii_letter(previous) && c == '(' && letter_run == 1);
    if (needs_sign) out += '*';
    out += c;
    letter_run = letter ? letter_run + 1 : 0;
    previous = c;
  }
  return out;
}

// A "." must lead into a digit, and "__" (a dunder name) never appears: the
// text may later be evaluated, so attribute access must be impossible.
bool has_attribute_syntax(std::string_view text) noexcept {
  if (text.find("__") != std::string_view::npos) return true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length test comes first so that a final "." is refused without reading past the end.
    // "2.5" and ".5" pass, while "2." and "a.b" do not.
    if (text[i] == '.' && (i + 1 >= text.size() || !core::is_ascii_digit(text[i + 1]))) return true;
  }
  return false;
}

// The pieces are views into the given text, which must outlive them.
std::vector<std::string_view> split_blanks(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_ascii_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_ascii_space(text[i])) ++i;
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

bool is_known_name(std::string_view word) {
  return std::find(std::begin(kKnownNames), std::end(kKnownNames), word) != std::end(kKnownNames);
}

// Two unlisted words next to each other read as prose.
bool reads_as_prose(const std::vector<std::string_view>& pieces) {
  bool previous_unlisted = false;
  for (std::string_view piece : pieces) {
    while (!piece.empty() && kWordEndTrim.find(piece.front()) != std::string_view::npos) piece.remove_prefix(1);
    while (!piece.empty() && kWordEndTrim.find(piece.back()) != std::string_view::npos) piece.remove_suffix(1);
    // Single letters do not count as words, so "x y" passes. A piece that trims to nothing also
    // breaks the chain: "area + width" passes because "+" stands between the words, while "find
    // the" is refused.
    const bool word = piece.size() >= 2 && std::all_of(piece.begin(), piece.end(), core::is_ascii_letter);
    if (!word || is_known_name(piece)) {
      previous_unlisted = false;
      continue;
    }
    if (previous_unlisted) return true;
    previous_unlisted = true;
  }
  return false;
}

// The second argument must already be in lower case, since only the first is folded.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view lower_b) {
  return a.size() == lower_b.size() && core::ascii_lower(a) == lower_b;
}

// An optional sign, then a decimal number with optional exponent, or inf,
// infinity or nan in any letter case.
bool is_float_literal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (equals_ignoring_ascii_case(text, "inf") || equals_ignoring_ascii_case(text, "infinity") ||
      equals_ignoring_ascii_case(text, "nan")) {
    return true;
  }
  std::size_t i = 0;
  std::size_t int_digits = 0;
  while (i < text.size() && core::is_ascii_digit(text[i])) ++i, ++int_digits;
  std::size_t frac_digits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && core::is_ascii_digit(text[i])) ++i, ++frac_digits;
  }
  // Digits on either side of the point are enough, so "5." and ".5" are numbers and a lone "." is
  // not.
  if (int_digits == 0 && frac_digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < text.size() && core::is_ascii_digit(text[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  // The whole text must be used up; "2*3" stops at the "*" and is therefore not a literal.
  return i == text.size();
}

bool is_available(std::span<const std::string> helpers, std::string_view name) {
  return std::find(helpers.begin(), helpers.end(), name) != helpers.end();
}

using Lowered = std::expected<json::Value, MathRelationIrError>;

Lowered gcd_args(const MathTargetV1& target) {
  if (!target.integers || target.integers->size() != 2) return fail(Kind::UnsupportedShape);
  auto a = parse_integer_literal((*target.integers)[0]);
  if (!a) return std::unexpected(a.error());
  auto b = parse_integer_literal((*target.integers)[1]);
  if (!b) return std::unexpected(b.error());
  // Only the pair of two zeros is refused; 0 and 12 go through.
  if (*a == 0 && *b == 0) return fail(Kind::UnsupportedShape);
  json::Object args;
  args.insert_or_assign("a", json::Value(*a));
  args.insert_or_assign("b", json::Value(*b));
  return json::Value(std::move(args));
}

Lowered factor_args(const MathTargetV1& target) {
  // The integer member wins when present, and a malformed one fails without falling back to the
  // expression. An expression used here must itself be a plain integer: "12*5" is refused, not
  // evaluated.
  const std::optional<std::string>& source = target.integer ? target.integer : target.expression;
  if (!source) return fail(Kind::UnsupportedShape);
  auto n = parse_integer_literal(*source);
  if (!n) return std::unexpected(n.error());
  // Refuses 0, 1 and negative numbers, so the smallest n passed on is 2.
  if (*n < 2) return fail(Kind::UnsupportedShape);
  json::Object args;
  args.insert_or_assign("n", json::Value(*n));
  return json::Value(std::move(args));
}

Lowered solve_equation_args(const MathRelationIrV1& document) {
  // Only the first selected equation is used; any further ones are ignored.
  const MathRelationV1* relation = first_equation_relation(document);
  if (relation == nullptr) return fail(Kind::UnsupportedShape);
  auto zero = relation_zero_form(*relation);
  if (!zero) return std::unexpected(zero.error());
  std::string_view variable;
  // An explicit target variable takes precedence and is not compared with the document's list.
  // Without one, the document must declare exactly one variable, because choosing among several
  // would be a guess.
  if (document.target.variable) {
    variable = *document.target.variable;
  } else if (document.variables.size() == 1) {
    variable = document.variables.front();
  } else {
    return fail(Kind::UnsupportedShape);
  }
  auto name = validate_variable_name(variable);
  if (!name) return std::unexpected(name.error());
  json::Object args;
  args.insert_or_assign("equation", json::Value(std::move(*zero)));
  args.insert_or_assign("var", json::Value(std::move(*name)));
  return json::Value(std::move(args));
}

Lowered solve_system_args(const MathRelationIrV1& document) {
  const std::vector<const MathRelationV1*> relations = select_equation_relations(document);
  if (relations.empty()) return fail(Kind::UnsupportedShape);
  // An empty target list is treated like an absent one and falls back to the document's variables.
  const std::vector<std::string>& sources =
      document.target.variables && !document.target.variables->empty() ? *document.target.variables
                                                                       : document.variables;
  json::Array vars;
  for (const std::string& source : sources) {
    auto name = validate_variable_name(source);
    if (!name) return std::unexpected(name.error());
    vars.emplace_back(std::move(*name));
  }
  if (vars.empty()) return fail(Kind::UnsupportedShape);
  json::Array equations;
  for (const MathRelationV1* relation : relations) {
    // One equation that cannot be converted fails the whole system, so the tool does not receive a
    // partial one.
    auto zero = relation_zero_form(*relation);
    if (!zero) return std::unexpected(zero.error());
    equations.emplace_back(std::move(*zero));
  }
  json::Object args;
  args.insert_or_assign("equations", json::Value(std::move(equations)));
  args.insert_or_assign("vars", json::Value(std::move(vars)));
  return json::Value(std::move(args));
}

Lowered simplify_args(const MathTargetV1& target) {
  if (!target.expression) return fail(Kind::UnsupportedShape);
  auto expr = normalize_relation_expression(*target.expression);
  if (!expr) return std::unexpected(expr.error());
  // A bare number is refused: "42" fails here, while "6*7" goes on to the tool. The test runs on
  // the normalized text, so dollar signs and outer blanks cannot hide a literal.
  if (is_float_literal(*expr)) return fail(Kind::UnsupportedShape);
  json::Object args;
  args.insert_or_assign("expr", json::Value(std::move(*expr)));
  return json::Value(std::move(args));
}

}  // namespace

// Cleans, rewrites and then checks the text, in that order. For example, "$2x^{2}$" loses its
// dollar signs, becomes "2x**(2)" through the replacements and "2*x**(2)" once the missing sign is
// added.
std::expected<std::string, MathRelationIrError> normalize_relation_expression(std::string_view expression) {
  std::string_view outer = core::trim_white_space(expression);
  while (!outer.empty() && outer.front() == '$') outer.remove_prefix(1);
  while (!outer.empty() && outer.back() == '$') outer.remove_suffix(1);
  // The second trim removes blanks that stood inside the dollar signs, as in "$ x $".
  outer = core::trim_white_space(outer);
  // The limit applies to the text before rewriting; the result can be longer, since "^" grows to
  // "**" and signs are added.
  if (outer.empty() || outer.size() > kMaxRelationExpressionBytes) return fail(Kind::UnsafeExpression);
  // The markers are searched before the replacements, which could change the very text they look
  // for.
  if (contains_private_reasoning_marker(outer) || contains_answer_leak_marker(outer)) {
    return fail(Kind::ForbiddenField);
  }
  std::string text(outer);
  for (const Replacement& r : kReplacements) text = replace_all(std::move(text), r.from, r.to);
  text = insert_implicit_multiplication(text);
  // Checked after rewriting, so that translated symbols are accepted and whatever was left
  // untranslated is refused.
  if (!std::all_of(text.begin(), text.end(), is_allowed) || has_attribute_syntax(text)) {
    return fail(Kind::UnsafeExpression);
  }
  const std::vector<std::string_view> pieces = split_blanks(text);
  if (reads_as_prose(pieces)) return fail(Kind::UnsafeExpression);
  // Joining the pieces with single blanks gives the same result for texts that differ only in the
  // width of their gaps.
  std::string out;
  out.reserve(text.size());
  for (std::string_view piece : pieces) {
    if (!out.empty()) out += ' ';
    out += piece;
  }
  return out;
}

// Writes an equation as a difference that equals zero. The parentheses keep each side whole: "x +
// 1" and "y - 2" give "(x + 1) - (y - 2)", where the last sign would otherwise be wrong. A missing
// operator is read as "=".
std::expected<std::string, MathRelationIrError> relation_zero_form(const MathRelationV1& relation) {
  if (relation.op && *relation.op != "=") return fail(Kind::UnsupportedShape);
  if (!relation.lhs) return fail(Kind::UnsupportedShape);
  auto lhs = normalize_relation_expression(*relation.lhs);
  if (!lhs) return std::unexpected(lhs.error());
  if (!relation.rhs) return fail(Kind::UnsupportedShape);
  auto rhs = normalize_relation_expression(*relation.rhs);
  if (!rhs) return std::unexpected(rhs.error());
  return "(" + *lhs + ") - (" + *rhs + ")";
}

std::expected<std::int64_t, MathRelationIrError> parse_integer_literal(std::string_view text) {
  std::string digits;
  for (const char c : core::trim_white_space(text)) {
    // Underscores are dropped wherever they stand, so "1_000" reads as 1000.
    if (c != '_') digits += c;
  }
  // Twenty characters fit the longest 64-bit value, a minus sign with 19 digits. A leading "+" is
  // refused by the digit test below.
  if (digits.empty() || digits.size() > 20) return fail(Kind::UnsafeExpression);
  const std::size_t first_digit = digits.front() == '-' ? 1 : 0;
  if (first_digit == digits.size() ||
      !std::all_of(digits.begin() + static_cast<std::ptrdiff_t>(first_digit), digits.end(), core::is_ascii_digit)) {
    return fail(Kind::UnsafeExpression);
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Catches numbers that are short enough but too large: 9223372036854775808 has 19 digits and is
  // one above the maximum.
  if (ec != std::errc() || end != digits.data() + digits.size()) return fail(Kind::UnsafeExpression);
  return value;
}

std::expected<std::string, MathRelationIrError> validate_variable_name(std::string_view text) {
  const std::string_view name = core::trim_white_space(text);
  // The length is counted in bytes after trimming.
  if (name.empty() || name.size() > kMaxVariableNameBytes) return fail(Kind::UnsafeExpression);
  if (!std::all_of(name.begin(), name.end(), core::is_word_char)) return fail(Kind::UnsafeExpression);
  // No leading digit, and no leading "_" or "__" inside: private and dunder
  // names must never reach a tool that builds symbols from them.
  if (core::is_ascii_digit(name.front()) || name.front() == '_' || name.find("__") != std::string_view::npos) {
    return fail(Kind::UnsafeExpression);
  }
  return std::string(name);
}

// The result follows the document's order, not that of the references. Absent references select
// every equation, whereas a present but empty list selects none. A reference to a relation of
// another kind is skipped without an error.
std::vector<const MathRelationV1*> select_equation_relations(const MathRelationIrV1& document) {
  std::vector<const MathRelationV1*> out;
  const auto& refs = document.target.relation_refs;
  for (const MathRelationV1& relation : document.relations) {
    if (relation.kind != "equation") continue;
    if (refs && std::find(refs->begin(), refs->end(), relation.relation_id) == refs->end()) continue;
    out.push_back(&relation);
  }
  return out;
}

const MathRelationV1* first_equation_relation(const MathRelationIrV1& document) {
  const auto selected = select_equation_relations(document);
  // The pointer stays valid after the local vector is gone, because it points into the document.
  return selected.empty() ? nullptr : selected.front();
}

// The checks run from general to specific: unknown target kind, then missing helper, then bad
// arguments. A request with bad arguments for an unavailable helper therefore reports the helper.
std::expected<LoweredExactToolCall, MathRelationIrError> lower_math_relation_ir(
    const MathRelationIrV1& document, std::span<const std::string> available_helpers) {
  const HelperRow* row = nullptr;
  for (const HelperRow& r : kRows) {
    if (r.target_kind == document.target.kind) {
      row = &r;
      break;
    }
  }
  if (row == nullptr) return fail(Kind::UnsupportedShape);
  if (!is_available(available_helpers, row->capability)) {
    return std::unexpected(MathRelationIrError::capability_unavailable(std::string(row->capability)));
  }
  // Starts as a failure, so a procedure without a case below gives UnsupportedShape instead of
  // empty arguments.
  Lowered args = fail(Kind::UnsupportedShape);
  switch (row->procedure) {
    case Procedure::Gcd: args = gcd_args(document.target); break;
    case Procedure::Factor: args = factor_args(document.target); break;
    case Procedure::SolveEquation: args = solve_equation_args(document); break;
    case Procedure::SolveSystem: args = solve_system_args(document); break;
    case Procedure::Simplify: args = simplify_args(document.target); break;
  }
  if (!args) return std::unexpected(std::move(args.error()));
  return LoweredExactToolCall{std::string(row->capability), std::string(row->reason), std::move(*args)};
}

}  // namespace pellrun::reasoning
