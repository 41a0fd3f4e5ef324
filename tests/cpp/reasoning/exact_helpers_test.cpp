/*
 * Checks the functions that decide, without a model, which exact helpers a run has and whether one
 * is needed. They filter capability names, test whether an intent's arguments are complete, build
 * the catalogue and menu entries, and pick a helper from the problem text, the prior and the
 * blueprint. Most cases are tables of input and expected result, with JSON inputs read through
 * parse.
 */
#include "reasoning/planning/exact_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::reasoning {
namespace {

using Names = std::vector<std::string>;

// Dereferences the parse result unchecked, so the text must be valid JSON; a malformed table row
// is an error in the test itself.
json::Value parse(std::string_view text) { return *json::parse(text); }

// Names match exactly, so the variants with a leading space or upper case drop out, and a repeated
// name is kept twice.
TEST(ExactHelpersTest, HelperNames) {
  EXPECT_EQ(collect_exact_helper_names(Names{"sympy_solve", " sympy_solve", "SYMPY_SOLVE", "web", "sympy_solve"}),
            (Names{"sympy_solve", "sympy_solve"}));
}

// Integers must be JSON integers within 64 bits: 12.0 fails, and so does 9223372036854775808, one
// above the maximum. A gcd of two zeros and a factor input below 2 are incomplete too. Strings
// must not be blank, equation lists must not be empty, and the arguments must be an object under
// args, not arguments.
TEST(ExactHelpersTest, CompleteArguments) {
  const std::pair<const char*, bool> cases[] = {
      {R"({"capability":"pari_gcd","args":{"a":-12,"b":18}})", true},
      {R"({"capability":"pari_gcd","args":{"a":0,"b":0}})", false},
      {R"({"capability":"pari_gcd","args":{"a":12.0,"b":18}})", false},
      {R"({"capability":"pari_gcd","args":{"a":12}})", false},
      {R"({"capability":"pari_gcd","args":{"a":9223372036854775808,"b":1}})", false},
      {R"({"capability":"pari_factor","args":{"n":1}})", false},
      {R"({"capability":"pari_factor","args":{"n":2}})", true},
      {R"({"capability":"sympy_solve","args":{"equation":"x-1","var":"  "}})", false},
      {R"({"capability":"sympy_solve","args":{"equation":"x-1","var":"x"}})", true},
      {R"({"capability":"sympy_solve","args":{"equations":["x-1","y"],"vars":["x","y"]}})", true},
      {R"({"capability":"sympy_solve","args":{"equations":["x-1",""],"vars":["x","y"]}})", false},
      {R"({"capability":"sympy_solve","args":{"equations":[],"vars":["x"]}})", false},
      {R"({"capability":"sympy_simplify","arguments":{"expr":"x"}})", false},
      {R"({"capability":"sympy_simplify","args":{"expr":"x"}})", true},
      {R"({"capability":"Sympy_simplify","args":{"expr":"x"}})", false},
      {R"({"capability":"sympy_simplify","args":[]})", false},
      {R"([])", false},
  };
  for (const auto& [json, complete] : cases) EXPECT_EQ(tool_intent_args_complete(parse(json)), complete) << json;

  // Malformed steps and intents are passed over, not treated as an end to the search: the number
  // 1, the object in place of a list and the intent without args all come before the one that
  // counts.
  EXPECT_TRUE(blueprint_has_args_tool_intent(parse(
      R"({"steps":[1,{"tool_intents":{}},{"tool_intents":[{"capability":"x"},{"capability":"pari_factor","args":{"n":91}}]}]})")));
  EXPECT_FALSE(blueprint_has_args_tool_intent(parse(R"({"steps":{"a":{"tool_intents":[]}}})")));
  EXPECT_FALSE(blueprint_has_args_tool_intent(parse(R"({"steps":[{"tool_intents":{"capability":"pari_factor","args":{"n":91}}}]})")));
}

TEST(ExactHelpersTest, CatalogueAndMenu) {
  // The catalogue folds the repeated pari_factor into one entry and does not follow the order
  // passed in: equation_solution comes first although pari_factor was listed first.
  const auto catalogue = collect_exact_operation_catalogue(Names{"pari_factor", "sympy_solve", "pari_factor"});
  ASSERT_EQ(catalogue.size(), 2u);
  EXPECT_EQ(catalogue[0].operation, "equation_solution");
  EXPECT_EQ(catalogue[1].operation, "integer_factorization");
  EXPECT_EQ(json::to_compact_string(collect_exact_operation_catalogue(Names{"pari_gcd"})[0].to_value()),
            R"({"mapped_helper":"pari_gcd","meaning":"The public task or derivation requires the exact greatest common divisor of two explicit public integers.","operation":"integer_gcd"})");
  const auto menu = describe_exact_helpers(Names{"pari_gcd", "pari_gcd"});
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(json::to_compact_string(menu[0].to_value()),
            R"({"choice":"pari_gcd","output_needed_next":"If selected, a later MathRelationIRV1 step will describe the public expression or relation; do not write tool arguments here.","use_when":"Use when public reasoning requires the exact greatest common divisor of two explicit integers."})");
}

TEST(ExactHelpersTest, HeuristicChoice) {
  const json::Value plain = parse(R"({"strategy":"direct","math_signature":{"domain":"general"}})");
  struct Case {
    std::string problem;
    std::string prior;
    Names helpers;
    std::optional<std::string> expected;
  };
  // The blueprint is neutral here, so problem, prior and helpers decide. Text without a variable,
  // such as 2 + 2 = 4 or 3 + 4, gets no helper even under an algebra prior. Counting subsets and
  // summing a function over roots choose sympy_simplify although sympy_solve is also on offer.
  const Case cases[] = {
      {"Solve x + 2 = 5", "LinearAlgebra", {"sympy_solve"}, "sympy_solve"},
      {"Solve 2 + 2 = 4", "algebra", {"sympy_solve"}, std::nullopt},
      {"Simplify 3 + 4", "algebra", {"sympy_simplify"}, std::nullopt},
      {"Simplify (x+1)^2", "algebra", {"sympy_simplify"}, "sympy_simplify"},
      {"Solve x + 2 = 5", "geometry", {"pari_gcd", "pari_factor"}, std::nullopt},
      {"How many subsets of {1, 2, ..., 12} have an even sum of their elements?", "combinatorics",
       {"sympy_simplify", "sympy_solve"}, "sympy_simplify"},
      {"Find the polynomial p(x) = x^2 - 3x + 2 roots and the sum of f(r) = r^3 over them", "algebra",
       {"sympy_simplify", "sympy_solve"}, "sympy_simplify"},
  };
  for (const Case& c : cases) {
    const PlannerRequest request{"p1", c.problem, c.prior};
    EXPECT_EQ(choose_exact_helper_heuristically(request, plain, c.helpers), c.expected) << c.problem;
  }
  // The blueprint's strategy may open the algebraic gate.
  const PlannerRequest unlabeled{"p1", "Please solve: x = 2 y", "general"};
  // The prior is general, so the strategy text has to supply the algebra hint, in mixed case and
  // with a further word after it. The numeric domain must be tolerated rather than read as a
  // string.
  const json::Value symbolic = parse(R"({"strategy":"Symbolic_Algebra first","math_signature":{"domain":7}})");
  EXPECT_EQ(choose_exact_helper_heuristically(unlabeled, symbolic, Names{"sympy_solve"}), "sympy_solve");
}

}  // namespace
}  // namespace pellrun::reasoning
