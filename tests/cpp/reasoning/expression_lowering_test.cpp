/*
 * Checks the path from expression text written by a model to the arguments of an exact tool call.
 * normalize_relation_expression turns text into plain arithmetic or refuses it, relation_zero_form
 * joins two normalised sides into one expression, and lower_math_relation_ir picks a helper by
 * target kind and builds its arguments. Refusals are compared by error kind, which separates text
 * that may not pass (UnsafeExpression, ForbiddenField) from a document that lacks or misuses a
 * member (UnsupportedShape) and from a helper the run does not have.
 */
#include "reasoning/ir/expression_lowering.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using Kind = MathRelationIrError::Kind;

// Offers all four helpers, so that availability does not decide the result in tests about
// something else.
const std::vector<std::string> kAllHelpers = {"pari_gcd", "pari_factor", "sympy_solve", "sympy_simplify"};

// A product sign is added where a number, name or bracket meets the next factor, but sin(x) stays
// a call while x(y+1) becomes x*(y+1). A digit after a letter belongs to the name, so x2 is
// unchanged, and 1e5 is read as 1 times e5 rather than as a power of ten. Runs of blanks shrink to
// one, and newlines are dropped at the ends only.
TEST(ExpressionLoweringTest, NormalisesToPlainArithmetic) {
  const std::pair<const char*, const char*> cases[] = {
      {"2x + 3(x-1)", "2*x + 3*(x-1)"},
      {"x(y+1)", "x*(y+1)"},
      {"sin(x)", "sin(x)"},
      {"(a+1)(a-1)", "(a+1)*(a-1)"},
      {"(a)2", "(a)*2"},
      {"x2", "x2"},
      {"x^{2} + \\sqrt{3}", "x**(2) + sqrt(3)"},
      {"2\\sqrt{3}", "2*sqrt(3)"},
      {"3 \\cdot 4", "3 * 4"},
      {"3\\times 4", "3* 4"},
      {"2\xCF\x80", "2*pi"},
      {"5 \xE2\x88\x92 2", "5 - 2"},
      {"$$x^2$$", "x**2"},
      {"2 x", "2 *x"},
      {"a \t\t +  b", "a + b"},
      {"1e5", "1*e5"},
      {"\nx+1\n", "x+1"},
      {"theta + phi", "theta + phi"},
      {"sin x", "sin x"},
      {"Sin(x)", "Sin(x)"},
      {"3.25*x", "3.25*x"},
      {"x_1 + y_2", "x_1 + y_2"},
  };
  for (const auto& [in, out] : cases) {
    auto n = normalize_relation_expression(in);
    ASSERT_TRUE(n) << in << " -> " << n.error().code();
    EXPECT_EQ(*n, out) << in;
  }
}

TEST(ExpressionLoweringTest, RefusesUnsafeText) {
  // Several rows sit close to accepted ones: the pi character passes but the \pi command does not,
  // and a newline is refused inside the text though not around it. Hidden_CoT shows that forbidden
  // markers are matched without regard to case. The literal for 2, the sign and 3 is split because
  // the hex escape would otherwise take in the digit 3.
  const std::pair<std::string, Kind> cases[] = {
      {"x = 2", Kind::UnsafeExpression},
      {"\\frac{1}{2}", Kind::UnsafeExpression},
      {"2\\pi", Kind::UnsafeExpression},
      {"2\xC3\x97" "3", Kind::UnsafeExpression},  // the multiplication sign
      {"x\xC2\xB2", Kind::UnsafeExpression},      // superscript two
      {"x\n+1", Kind::UnsafeExpression},
      {"the answer", Kind::UnsafeExpression},
      {"abs value", Kind::UnsafeExpression},
      {"", Kind::UnsafeExpression},
      {" $ $ ", Kind::UnsafeExpression},
      {"x + Hidden_CoT", Kind::ForbiddenField},
      {"problem_id", Kind::ForbiddenField},
      // Attribute chains and dunder names never survive.
      {"().__class__.__bases__", Kind::UnsafeExpression},
      {"x.real", Kind::UnsafeExpression},
      {"a__b", Kind::UnsafeExpression},
      {"__import__", Kind::UnsafeExpression},
      {"1.", Kind::UnsafeExpression},
      {"x . y", Kind::UnsafeExpression},
  };
  for (const auto& [in, kind] : cases) {
    auto n = normalize_relation_expression(in);
    // Reading *n here is sound because the message is built only when the assertion fails, which
    // means that n holds a value.
    ASSERT_FALSE(n) << in << " -> " << *n;
    EXPECT_EQ(n.error().kind, kind) << in;
  }
}

// Whatever the model writes, an accepted expression stays inside the closed
// alphabet, has no dunder name and no "." except before a digit.
TEST(ExpressionLoweringTest, AcceptedTextsNeverCarryAttributeSyntax) {
  constexpr std::string_view kAlphabet = "x_1.()*+-/ ^{}$\\sqrtcdoteimsabcl,[]2_9=";
  // The fixed seed makes each run try the same texts, so a failure can be repeated. The state must
  // not start at zero, since shifts and xors would keep it there.
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t length = 1 + next() % 24;
    for (std::size_t i = 0; i < length; ++i) text += kAlphabet[next() % kAlphabet.size()];
    auto n = normalize_relation_expression(text);
    if (!n) continue;
    ++accepted;
    EXPECT_EQ(n->find("__"), std::string::npos) << text;
    for (std::size_t i = 0; i < n->size(); ++i) {
      const char c = (*n)[i];
      if (c == '.') {
        EXPECT_TRUE(i + 1 < n->size() && std::isdigit(static_cast<unsigned char>((*n)[i + 1]))) << text;
      }
      // The input alphabet also holds ^, braces, $, the backslash and =, none of which may remain:
      // a power becomes **, braces become parentheses, and an equals sign causes a refusal.
      EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) ||
                  std::string_view("()*+,-./[]_ ").find(c) != std::string_view::npos)
          << text;
    }
  }
  EXPECT_GT(accepted, 100);  // the property was exercised
}

// Both texts are plain digits, so the 1025th character alone causes the refusal.
TEST(ExpressionLoweringTest, LengthLimitIsInclusive) {
  EXPECT_TRUE(normalize_relation_expression(std::string(1024, '1')));
  EXPECT_FALSE(normalize_relation_expression(std::string(1025, '1')));
  // A marker is found only after the emptiness and length checks.
  EXPECT_EQ(normalize_relation_expression(std::string(1025, 'a') + "hidden_cot").error().kind,
            Kind::UnsafeExpression);
}

// Outer blanks and underscores between digits are dropped, so 1_000 is 1000, and leading zeros do
// not mean octal. Both ends of the signed 64-bit range are accepted and one past the top is
// refused. A product such as 7*8 is not evaluated. Variable names are trimmed as well, but may not
// start with an underscore, hold a double one or reach 33 characters.
TEST(ExpressionLoweringTest, IntegersAndVariableNames) {
  EXPECT_EQ(parse_integer_literal(" 1_000 "), 1000);
  EXPECT_EQ(parse_integer_literal("-12"), -12);
  EXPECT_EQ(parse_integer_literal("007"), 7);
  EXPECT_EQ(parse_integer_literal("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(parse_integer_literal("-9223372036854775808"), INT64_MIN);
  for (const char* bad : {"9223372036854775808", "+5", "1 2", "1.0", "-", "", "__", "7*8", "123456789012345678901"}) {
    EXPECT_FALSE(parse_integer_literal(bad)) << bad;
  }
  EXPECT_EQ(validate_variable_name(" x "), "x");
  EXPECT_EQ(validate_variable_name("pi"), "pi");
  EXPECT_EQ(validate_variable_name("x_1"), "x_1");
  for (const std::string& bad : std::vector<std::string>{"2x", "", "x y", "_", "_x", "__class__", "a__b", "x.y", std::string(33, 'a')}) {
    EXPECT_FALSE(validate_variable_name(bad)) << bad;
  }
}

// Leaves the optional parts open, so a test can drop a side or pass std::nullopt as op, which
// differs from the default equals sign.
MathRelationV1 equation(std::string id, std::optional<std::string> lhs, std::optional<std::string> rhs,
                        std::optional<std::string> op = "=") {
  MathRelationV1 r;
  r.relation_id = std::move(id);
  r.kind = "equation";
  r.lhs = std::move(lhs);
  r.rhs = std::move(rhs);
  r.op = std::move(op);
  return r;
}

// An equation lhs = rhs becomes (lhs) - (rhs), an expression that is zero when the equation holds.
// The brackets matter when the right side is a sum: x = 1 - y has to give (x) - (1 - y), or the
// sign of y would flip. An unset op counts as equality, while == and a padded = are refused, and
// each side must pass the normaliser.
TEST(ExpressionLoweringTest, ZeroForm) {
  EXPECT_EQ(relation_zero_form(equation("r", "x^2", "4")), "(x**2) - (4)");
  EXPECT_EQ(relation_zero_form(equation("r", "x", "1", std::nullopt)), "(x) - (1)");
  EXPECT_EQ(relation_zero_form(equation("r", "x", "1", "==")).error().kind, Kind::UnsupportedShape);
  EXPECT_EQ(relation_zero_form(equation("r", "x", "1", " = ")).error().kind, Kind::UnsupportedShape);
  EXPECT_EQ(relation_zero_form(equation("r", std::nullopt, "1")).error().kind, Kind::UnsupportedShape);
  EXPECT_EQ(relation_zero_form(equation("r", "x=", "1")).error().kind, Kind::UnsafeExpression);
  EXPECT_EQ(relation_zero_form(equation("r", "x", std::nullopt)).error().kind, Kind::UnsupportedShape);
}

// Gives a document with no relations, variables or target members, so each test adds just what its
// target kind needs.
MathRelationIrV1 document(std::string kind) {
  MathRelationIrV1 d;
  d.schema_version = "math-relation-ir/v1";
  d.problem_kind = "algebra";
  d.target.kind = std::move(kind);
  return d;
}

std::string args_text(const LoweredExactToolCall& call) { return json::to_compact_string(call.args); }

// Each row's document carries the members for all target kinds at once, so the kind alone selects
// the helper and the reason. Several kinds are synonyms, such as gcd and gcd_integer.
TEST(ExpressionLoweringTest, EveryTargetKindHasItsHelperAndReason) {
  struct Row {
    const char* kind;
    const char* capability;
    const char* reason;
  };
  const Row rows[] = {
      {"gcd", "pari_gcd", "compute the model-derived public integer gcd with the reviewed portable number-theory tool"},
      {"gcd_integer", "pari_gcd", "compute the model-derived public integer gcd with the reviewed portable number-theory tool"},
      {"factor", "pari_factor", "factor the model-derived public integer with the reviewed portable number-theory tool"},
      {"factor_integer", "pari_factor", "factor the model-derived public integer with the reviewed portable number-theory tool"},
      {"integer_factorization", "pari_factor",
       "factor the model-derived public integer with the reviewed portable number-theory tool"},
      {"solve_equation", "sympy_solve", "solve the model-authored public equation with a reviewed exact CAS tool"},
      {"solve_system", "sympy_solve", "solve the model-authored public equation system with a reviewed exact CAS tool"},
      {"compute_expression", "sympy_simplify",
       "evaluate the model-authored public relation expression with a reviewed exact CAS tool"},
      {"evaluate_expression", "sympy_simplify",
       "evaluate the model-authored public relation expression with a reviewed exact CAS tool"},
      {"simplify_expression", "sympy_simplify",
       "evaluate the model-authored public relation expression with a reviewed exact CAS tool"},
  };
  for (const Row& row : rows) {
    MathRelationIrV1 d;
    d.schema_version = "math-relation-ir/v1";
    d.target.kind = row.kind;
    d.target.integers = std::vector<std::string>{"4", "6"};
    d.target.integer = "12";
    d.target.expression = "x+1";
    d.target.variable = "x";
    // Positional initialisation puts the operator between the two sides, unlike the equation
    // function above, which takes it last.
    d.relations = {MathRelationV1{"r1", "equation", "x", "=", "1", std::nullopt, std::nullopt}};
    d.variables = {"x"};
    auto call = lower_math_relation_ir(d, kAllHelpers);
    ASSERT_TRUE(call) << row.kind << " -> " << call.error().code();
    EXPECT_EQ(call->capability, row.capability) << row.kind;
    EXPECT_EQ(call->reason, row.reason) << row.kind;
  }
}

TEST(ExpressionLoweringTest, GcdAndFactorRows) {
  auto gcd = document("gcd_integer");
  gcd.target.integers = std::vector<std::string>{"144", "60"};
  auto call = lower_math_relation_ir(gcd, kAllHelpers);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->capability, "pari_gcd");
  EXPECT_EQ(call->reason,
            "compute the model-derived public integer gcd with the reviewed portable number-theory tool");
  EXPECT_EQ(args_text(*call), R"({"a":144,"b":60})");

  // A well-formed integer in an unusable request, such as two zeros or three values, is
  // UnsupportedShape; text that is not an integer literal, such as +5, is UnsafeExpression.
  const std::pair<std::vector<std::string>, std::optional<Kind>> gcd_cases[] = {
      {{"-12", "18"}, std::nullopt}, {{"12", "1_000"}, std::nullopt}, {{"0", "0"}, Kind::UnsupportedShape},
      {{"1", "2", "3"}, Kind::UnsupportedShape}, {{"12", "+5"}, Kind::UnsafeExpression},
  };
  for (const auto& [ints, kind] : gcd_cases) {
    gcd.target.integers = ints;
    auto c = lower_math_relation_ir(gcd, kAllHelpers);
    if (kind) {
      ASSERT_FALSE(c);
      EXPECT_EQ(c.error().kind, *kind);
    } else {
      EXPECT_TRUE(c);
    }
  }
  gcd.target.integers = std::vector<std::string>{"-12", "1_000"};
  EXPECT_EQ(args_text(*lower_math_relation_ir(gcd, kAllHelpers)), R"({"a":-12,"b":1000})");

  // The same document is changed step by step, so the order of these checks matters. The
  // expression serves only when integer is unset: once integer is 1, the error is UnsupportedShape
  // for a value below 2, not the UnsafeExpression that the leftover 7*8 would give.
  auto factor = document("factor_integer");
  factor.target.integer = "56";
  EXPECT_EQ(args_text(*lower_math_relation_ir(factor, kAllHelpers)), R"({"n":56})");
  factor.target.integer = std::nullopt;
  factor.target.expression = "56";
  EXPECT_EQ(args_text(*lower_math_relation_ir(factor, kAllHelpers)), R"({"n":56})");
  factor.target.expression = "7*8";
  EXPECT_EQ(lower_math_relation_ir(factor, kAllHelpers).error().kind, Kind::UnsafeExpression);
  factor.target.integer = "1";
  EXPECT_EQ(lower_math_relation_ir(factor, kAllHelpers).error().kind, Kind::UnsupportedShape);
  factor.target.integer = "9223372036854775808";
  EXPECT_EQ(lower_math_relation_ir(factor, kAllHelpers).error().kind, Kind::UnsafeExpression);
  factor.target.integer = std::nullopt;
  factor.target.expression = std::nullopt;
  EXPECT_EQ(lower_math_relation_ir(factor, kAllHelpers).error().kind, Kind::UnsupportedShape);
}

TEST(ExpressionLoweringTest, SolveRows) {
  auto one = document("solve_equation");
  one.variables = {"x", "y"};
  one.relations = {equation("r1", "x^2", "4")};
  // With two variables and no target variable, there is no telling which one to solve for.
  EXPECT_EQ(lower_math_relation_ir(one, kAllHelpers).error().kind, Kind::UnsupportedShape);
  one.target.variable = " x ";
  auto call = lower_math_relation_ir(one, kAllHelpers);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->capability, "sympy_solve");
  EXPECT_EQ(args_text(*call), R"j({"equation":"(x**2) - (4)","var":"x"})j");
  one.target.variable = "2x";
  EXPECT_EQ(lower_math_relation_ir(one, kAllHelpers).error().kind, Kind::UnsafeExpression);
  one.target.variable = "_x";
  EXPECT_EQ(lower_math_relation_ir(one, kAllHelpers).error().kind, Kind::UnsafeExpression);

  auto system = document("solve_system");
  system.variables = {"x", "y"};
  system.relations = {equation("eq1", "x+y", "3"), equation("eq2", "x-y", "1")};
  // The definition is not an equation, so it stays out of the lowered system even though no
  // relation_refs narrow the choice.
  system.relations.push_back(MathRelationV1{"note", "definition", "z", "=", "1", std::nullopt, std::nullopt});
  call = lower_math_relation_ir(system, kAllHelpers);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->reason, "solve the model-authored public equation system with a reviewed exact CAS tool");
  EXPECT_EQ(args_text(*call), R"j({"equations":["(x+y) - (3)","(x-y) - (1)"],"vars":["x","y"]})j");
  // References select relations by id, and naming eq2 twice yields it once. The target's own
  // variables take the place of the document's x and y.
  system.target.relation_refs = std::vector<std::string>{"eq2", "eq2"};
  system.target.variables = std::vector<std::string>{"y"};
  EXPECT_EQ(args_text(*lower_math_relation_ir(system, kAllHelpers)), R"j({"equations":["(x-y) - (1)"],"vars":["y"]})j");
  // An empty reference list is refused rather than read as unset, which would mean all equations.
  system.target.relation_refs = std::vector<std::string>{};
  EXPECT_EQ(lower_math_relation_ir(system, kAllHelpers).error().kind, Kind::UnsupportedShape);
  system.target.relation_refs = std::nullopt;
  system.target.variables = std::vector<std::string>{};
  system.variables = {};
  EXPECT_EQ(lower_math_relation_ir(system, kAllHelpers).error().kind, Kind::UnsupportedShape);
}

TEST(ExpressionLoweringTest, SimplifyRowAndKindTable) {
  auto simplify = document("evaluate_expression");
  // A lone number leaves nothing to simplify and is refused, including inf and NaN in either case,
  // whereas 2+3 is still passed on as an expression.
  for (const char* plain : {"2.5", "-7", "inf", "NaN", ".5"}) {
    simplify.target.expression = plain;
    EXPECT_EQ(lower_math_relation_ir(simplify, kAllHelpers).error().kind, Kind::UnsupportedShape) << plain;
  }
  simplify.target.expression = "2+3";
  auto call = lower_math_relation_ir(simplify, kAllHelpers);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->capability, "sympy_simplify");
  EXPECT_EQ(args_text(*call), R"({"expr":"2+3"})");
  simplify.target.expression = "().__class__.__bases__[0].__subclasses__()";
  EXPECT_EQ(lower_math_relation_ir(simplify, kAllHelpers).error().kind, Kind::UnsafeExpression);
  simplify.target.expression = std::nullopt;
  EXPECT_EQ(lower_math_relation_ir(simplify, kAllHelpers).error().kind, Kind::UnsupportedShape);

  for (const char* kind : {"unsupported", "Solve_Equation", "simplify"}) {
    EXPECT_EQ(lower_math_relation_ir(document(kind), kAllHelpers).error().kind, Kind::UnsupportedShape);
  }
  // Availability is decided before the target's members are looked at.
  const std::vector<std::string> only_gcd = {"pari_gcd"};
  // This factor document has neither integer nor expression, which gives UnsupportedShape when the
  // helper is present. Getting CapabilityUnavailable instead proves the order of the checks, and
  // the error names the absent helper.
  auto missing = lower_math_relation_ir(document("factor"), only_gcd);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, Kind::CapabilityUnavailable);
  EXPECT_EQ(missing.error().helper, "pari_factor");
  EXPECT_EQ(missing.error().code(), "capability_unavailable");
}

}  // namespace
}  // namespace pellrun::reasoning
