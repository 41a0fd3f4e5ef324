/*
 * Checks how a recognised public problem replaces a planner's steps with a single tool call.
 * `route_backed_document` turns the problem text and the chosen tool into a document with
 * relations and a target. `lower_route_backed_relations` goes further: it lowers such a document,
 * admits the outcome and rewrites the blueprint in place. A failure at any of these stages is
 * reported as its own error and leaves the blueprint as it was.
 */
#include "reasoning/planning/route_backed_relations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.h"
#include "planner_fixtures.h"

namespace pellrun::reasoning {
namespace {

using Names = std::vector<std::string>;
using testing::plan;
using testing::step_text;

const Names kCaps = {"pari_factor", "sympy_solve", "sympy_simplify"};

// Expects a first step with at least one tool intent; the lookups are dereferenced unchecked.
std::string first_intent(const json::Value& p) {
  return json::to_compact_string(p.find("steps")->as_array()[0].find("tool_intents")->as_array()[0]);
}

TEST(RouteBackedRelationsTest, SystemBecomesOneStepSolve) {
  // Starts with two dependent steps, so the single step left afterwards shows that the plan was
  // replaced and not extended.
  json::Value p = plan(step_text("a") + "," + step_text("b", R"(["a"])"));
  const std::string problem = "Solve the system of equations x+y=3; x-y=1.";
  auto doc = route_backed_document(problem, "sympy_solve");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->target.kind, "solve_system");
  EXPECT_EQ(doc->target.relation_refs, (std::vector<std::string>{"eq1", "eq2"}));
  EXPECT_EQ(doc->relations[1].description, "route-backed public equation extracted for exact system solving");
  auto admitted = lower_route_backed_relations(p, problem, kCaps, "sympy_solve");
  ASSERT_TRUE(admitted);
  EXPECT_EQ(*admitted, "sympy_solve");
  EXPECT_EQ(p.find("steps")->as_array().size(), 1u);
  // Each equation is passed as left side minus right side, so x+y=3 becomes "(x+y) - (3)". The raw
  // string needs the extra delimiter j because its text contains a bracket followed by a quote,
  // which would end a plain one.
  EXPECT_NE(first_intent(p).find(R"j("args":{"equations":["(x+y) - (3)","(x-y) - (1)"],"vars":["x","y"]})j"),
            std::string::npos)
      << first_intent(p);
}

TEST(RouteBackedRelationsTest, DocumentsPerCase) {
  auto single = route_backed_document("Solve 2x + 1 = 7 for x", "sympy_solve");
  ASSERT_TRUE(single);
  EXPECT_EQ(single->target.kind, "solve_equation");
  EXPECT_EQ(single->target.variable, "x");
  EXPECT_EQ(single->target.relation_refs, (std::vector<std::string>{"eq1"}));

  const std::string both =
      "Simplify: the polynomial p(x) = x^2 - 3x + 2 has roots; find the sum of f(r) = r^3 over each root.";
  // The text asks to simplify and also describes a root sum; the root-sum reading wins.
  auto root_sum = route_backed_document(both, "sympy_simplify");
  ASSERT_TRUE(root_sum);
  EXPECT_EQ(root_sum->public_derivation_summary, "The public problem asks to simplify the displayed root-sum expression.");

  // The keyword is found in any case, while the expression keeps its capital X.
  auto simplify = route_backed_document("Please SIMPLIFY (X+1)^2 - X^2.", "sympy_simplify");
  ASSERT_TRUE(simplify);
  EXPECT_EQ(simplify->target.expression, "(X+1)^2 - X^2");  // from the text as written

  auto parity = route_backed_document("How many subsets of {1, 2, ..., 9} have an odd sum of their elements?",
                                      "sympy_simplify");
  ASSERT_TRUE(parity);
  EXPECT_EQ(parity->problem_kind, "combinatorics");
  // Odd sums are as frequent as even ones: half of the 2^9 = 512 subsets, that is 256.
  EXPECT_EQ(parity->target.expression, "2**(9-1)");

  EXPECT_FALSE(route_backed_document("What is 2 + 2?", "sympy_simplify"));
  // The tool matters as much as the text: the same system gives a document for sympy_solve and
  // none for pari_factor.
  EXPECT_FALSE(route_backed_document("Solve the system of equations x+y=3; x-y=1.", "pari_factor"));
}

TEST(RouteBackedRelationsTest, FailuresLeaveTheBlueprintUnchanged) {
  json::Value p = plan(step_text("a"));
  const json::Value before = p;
  EXPECT_EQ(lower_route_backed_relations(p, "Factor 91", kCaps, "pari_factor").error(), RouteBackedFailure::NoDocument);
  // An underscore standing alone is a one-letter symbol, never a variable name.
  EXPECT_EQ(lower_route_backed_relations(p, "Solve the system of equations: _ = 1; x + _ = 2", kCaps, "sympy_solve").error(),
            RouteBackedFailure::Lowering);
  // A document is made here, since the error is Lowering and not NoDocument, but a bare number
  // can't be lowered.
  EXPECT_EQ(lower_route_backed_relations(p, "Simplify 7", kCaps, "sympy_simplify").error(), RouteBackedFailure::Lowering);
  // The step has no tool_intents member, so the problem gets through document and lowering and
  // fails at admission.
  json::Value no_intents = plan(R"({"step_id":"a","goal":"g","depends_on":[],"method":"m","expected_artifact":"a","completion_condition":"c","fallback":"f"})");
  const json::Value no_intents_before = no_intents;
  EXPECT_EQ(lower_route_backed_relations(no_intents, "Solve 2x + 1 = 7", kCaps, "sympy_solve").error(),
            RouteBackedFailure::Admission);
  EXPECT_EQ(no_intents, no_intents_before);
  // The three failed calls above share `p`, so one comparison covers them all.
  EXPECT_EQ(p, before);
}

}  // namespace
}  // namespace pellrun::reasoning
