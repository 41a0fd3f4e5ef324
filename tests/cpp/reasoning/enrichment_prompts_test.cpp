/*
 * Pins the text of the prompts that ask a model for an operation, a helper or a relation document,
 * and checks how the first two kinds of reply are read back. A prompt is built from fixed wording,
 * the offered helpers, the problem text and a JSON summary of the blueprint. Looser checks on
 * starts, ends and fragments come first, followed by a byte-for-byte comparison against literals
 * kept in the test. The reply readers turn model text into a decision and answer unusable input
 * with an undecided or empty result.
 */
#include "reasoning/planning/enrichment_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/parser.h"

namespace pellrun::reasoning {
namespace {

using Names = std::vector<std::string>;
using Kind = OperationDecision::Kind;

// The helpers on offer to the reply readers. sympy_simplify is absent, so replies that would need
// it cannot select a helper.
const Names kHelpers = {"pari_gcd", "pari_factor", "sympy_solve"};

// Dereferences the parse result without a check, so callers must pass valid JSON.
json::Value parse(std::string_view text) { return *json::parse(text); }

TEST(EnrichmentPromptsTest, Summaries) {
  // Values are copied whatever their type, here a number as the strategy and an array as the goal.
  // Missing members become null, and the output is in alphabetical order rather than input order.
  EXPECT_EQ(blueprint_summary(parse(R"({"strategy":3,"steps":[{"goal":["x"]}],"math_signature":{"domain":"algebra"}})")),
            R"({"first_step_goal":["x"],"math_signature":{"domain":"algebra"},"normalized_goal":null,"strategy":3})");
  // An object under steps has no first element, so the step goal is null and no error is raised.
  EXPECT_EQ(blueprint_summary(parse(R"({"steps":{}})")),
            R"({"first_step_goal":null,"math_signature":null,"normalized_goal":null,"strategy":null})");
  const PlannerRequest request{"p", "Solve x.", "algebra"};
  // Of the five goals, the number and the missing one are skipped, the empty string is kept, and
  // the fifth step is left out. What remains is ["a",""].
  const std::string prompt = render_relation_ir_prompt(
      request, parse(R"({"steps":[{"goal":"a"},{"goal":7},{},{"goal":""},{"goal":"e"}],"strategy":"s"})"),
      Names{"sympy_solve"});
  EXPECT_TRUE(prompt.starts_with("Return one compact public MathRelationIRV1 JSON object only."));
  EXPECT_NE(prompt.find("Downstream CAS capabilities: sympy_solve. Shape: {\"schema_version\""), std::string::npos);
  // The blueprint summary ends the prompt with nothing after it, so the check covers the exact
  // tail, including the two step goals that survive.
  EXPECT_TRUE(prompt.ends_with(
      "\nProblem:\nSolve x.\nBlueprint summary:\n"
      R"({"math_signature":null,"normalized_goal":null,"step_goals":["a",""],"strategy":"s"})"));
}

TEST(EnrichmentPromptsTest, ChoicePrompts) {
  // The summary is passed in as ready text, here "{}", whereas the other two prompts take the
  // parsed blueprint and build their own.
  const std::string op = render_operation_choice_prompt(Names{"sympy_solve", "pari_factor"}, "P?", "{}");
  EXPECT_NE(op.find(R"(Available operation branches: [{"mapped_helper":"sympy_solve","meaning":)"), std::string::npos);
  // The closing bracket straight after this entry shows that pari_factor comes last, so branches
  // keep the order in which the helpers were given.
  EXPECT_NE(op.find(R"("operation":"integer_factorization"}]; always also allowed: proof_only, unsupported.)"),
            std::string::npos);
  EXPECT_TRUE(op.ends_with("tool arguments.\nProblem:\nP?\nBlueprint summary:\n{}"));

  const PlannerRequest request{"p", "Factor 91.", "number_theory"};
  // The helper names appear in three forms that must agree: a quoted list starting with "none", a
  // menu with an entry per helper, and alternatives joined by bars in the reply shape.
  const std::string helper = render_helper_choice_prompt(request, parse("{}"), Names{"pari_gcd", "pari_factor"});
  EXPECT_NE(helper.find(R"(Available choices: ["none", "pari_gcd", "pari_factor"]. Tool menu: [{"choice":"pari_gcd",)"),
            std::string::npos);
  EXPECT_NE(helper.find(R"({"choice":"none|pari_gcd|pari_factor","confidence":0.0,)"), std::string::npos);
  EXPECT_TRUE(helper.ends_with(
      "\nProblem:\nFactor 91.\nBlueprint summary:\n"
      R"({"first_step_goal":null,"math_signature":null,"normalized_goal":null,"strategy":null})"));
  // The note starts with a line break, so it can be appended directly to a finished prompt.
  EXPECT_TRUE(kHelperChoiceReviewNote.starts_with("\nReview instruction: "));
  EXPECT_TRUE(kRelationIrReviewNote.ends_with("return target.kind=\"unsupported\"."));
}


// The three enrichment prompts and the two review notes, byte for byte, for
// a two-helper run (helpers in capability order, sympy_solve first).
const std::string kOperationHead =
    "Classify the public mathematical operation before choosing any tool. This is a route-tree "
    "decision, not a tool call and not a solution. Available operation branches: ";
// Starts with a semicolon because it continues the sentence after the branch list, and ends with a
// line break so that the problem text follows directly. Adjacent literals are joined as they are,
// sometimes in the middle of a word, as in "unsuppor" and "ted", so an extra space at a seam would
// change the text.
const std::string kOperationRules =
    "; always also allowed: proof_only, unsupported. Return exactly one compact JSON object: "
    "{\"operation\":\"symbolic_expression|equation_solution|integer_factorization|integer_gcd|proof_only|unsuppor"
    "ted\",\"confidence\":0.0,\"public_rationale_summary\":\"short public reason\"}. Pick integer_factorization "
    "for finite integer divisibility, modular arithmetic, or base-arithmetic reductions that "
    "derive one public integer to factor; pick integer_gcd when two public integers require a "
    "Euclidean check. Pick symbolic_expression or equation_solution when that public operation "
    "is present and mapped_helper is available; pick proof_only only for conceptual proof tasks. "
    "Do not include markdown, private chain-of-thought, worked solution, final answer, candidate "
    "answer, problem_id, ground_truth, expected/known/official answer, *_answer fields, equations, "
    "expressions, or tool arguments.\nProblem:\n";
// The leading line break ends the problem text, which is inserted without one of its own.
const std::string kSummaryHead =
    "\nBlueprint summary:\n";
// Stops inside the list of choices, after "none" and its comma, so that the quoted helper names
// can follow.
const std::string kHelperHead =
    "Choose whether one exact CAS helper should be used before public reasoning continues. This "
    "is a multiple-choice routing decision, not a tool call and not a solution. Use the helper "
    "when it can reduce symbolic algebra mistakes or make a finite equation-solution set auditable; "
    "choose none only for proof-only, conceptual, or unsupported tasks. Available choices: [\"none\", ";
// Closes the list of choices before the menu is inserted.
const std::string kHelperMenuHead =
    "]. Tool menu: ";
// Ends inside an open JSON string, after "none|". The helper names joined by bars come next, and
// the following piece supplies the closing quote.
const std::string kHelperShapeHead =
    ". Return exactly one compact JSON object: {\"choice\":\"none|";
const std::string kHelperRules =
    "\",\"confidence\":0.0,\"public_rationale_summary\":\"short public reason\"}. Do not include "
    "markdown, private chain-of-thought, worked solution, final answer, candidate answer, problem_id, "
    "ground_truth, expected/known/official answer, or *_answer fields. Do not write equations, "
    "expressions, or tool arguments in this response.\nProblem:\n";
// Ends after the colon and space, where the comma-free single helper name of the test is inserted.
const std::string kRelationHead =
    "Return one compact public MathRelationIRV1 JSON object only. Describe mathematical relations, "
    "not tool syntax. No SymPy `**`, Python code, prose, markdown, hidden chain-of-thought, worked "
    "solution, answer/candidate, problem_id, ground_truth, expected/known/official answer, or "
    "*_answer fields. Downstream CAS capabilities: ";
// Opens with the full stop that ends the capability sentence. The sample relation writes x^2,
// which agrees with the rule to use ^ for powers and with the ban on ** stated at the start of the
// prompt.
const std::string kRelationShape =
    ". Shape: {\"schema_version\":\"math-relation-ir/v1\",\"problem_kind\":\"algebra|number_theory|geometry|analy"
    "tic_geometry|combinatorics|...\",\"variables\":[\"x\"],\"relations\":[{\"relation_id\":\"r1\",\"kind\":\"equ"
    "ation\",\"lhs\":\"x^2\",\"op\":\"=\",\"rhs\":\"4\"}],\"target\":{\"kind\":\"evaluate_expression|solve_equati"
    "on|solve_system|factor_integer|gcd_integer|unsupported\",\"expression\":\"ordinary math "
    "notation\",\"integer\":\"56\",\"integers\":[\"144\",\"60\"],\"variable\":\"x\",\"variables\":[\"x\"],\"relat"
    "ion_refs\":[\"r1\"],\"quantity\":\"computed quantity\"},\"public_derivation_summary\":\"one "
    "short public reason\"}. For finite integer divisibility, modular arithmetic, or base-arithmetic "
    "reductions, do a short public algebraic reduction before answering: convert public base "
    "notation or congruence notation into ordinary integer expressions, isolate the exact integer "
    "whose divisors/factors/gcd control the finite cases, then use factor_integer or gcd_integer "
    "when that integer is explicit. For example, a condition of the public form A_b divides C_b "
    "should be reduced symbolically to an ordinary divisibility statement over b before choosing "
    "the integer helper. Use factor_integer only when it derives one explicit integer to factor; "
    "use gcd_integer only for two explicit integers. Use ^ for powers. If the listed exact tools "
    "are not useful for this problem, use target.kind=\"unsupported\" rather than forcing a tool "
    "call.\nProblem:\n";
// An independent copy of the production note kHelperChoiceReviewNote. A wording change there has
// to be repeated here.
const std::string kHelperReviewNote =
    "\nReview instruction: the prior bounded choice did not select an exact helper. Confirm that "
    "none is safe only if no listed helper can make a symbolic expression, algebraic simplification, "
    "finite equation-solution set, integer factorization, or integer gcd check auditable. For "
    "base arithmetic, divisibility, congruence, finite divisor enumeration, or modular integer "
    "checks, prefer a number-theory helper when the public derivation can expose explicit integers "
    "for it. If a listed helper clearly matches the public operation, choose that helper now. "
    "Return the same compact JSON object shape and still do not write equations, expressions, "
    "tool arguments, or answers.";
const std::string kRelationReviewNote =
    "\nSecond-pass review: the prior public relation document did not lower to an available exact "
    "helper. Do not answer the problem. Do not write a final value. If a finite algebra, divisibility, "
    "modular, base-arithmetic, equation-solving, or exact expression subtask can be exposed, "
    "return a corrected MathRelationIRV1 with target.kind mapped to one listed helper. For number "
    "theory, prefer deriving the explicit integer for factor_integer or the two explicit integers "
    "for gcd_integer. If no such public helper input exists after a short reduction, return target.kind=\"unsuppo"
    "rted\".";
// Expected branch list for sympy_solve followed by pari_factor. It is compact JSON with
// alphabetical members, so the order of helpers and of members both matter to the comparison.
const std::string kCatalogue =
    "[{\"mapped_helper\":\"sympy_solve\",\"meaning\":\"The public task asks to find roots or "
    "a finite solution set for an explicit equation or algebraic relation.\",\"operation\":\"equation_solution\""
    "},{\"mapped_helper\":\"pari_factor\",\"meaning\":\"The public task or derivation reduces "
    "finite divisibility, modular arithmetic, or base arithmetic to factoring one explicit "
    "public integer.\",\"operation\":\"integer_factorization\"}]";
// Expected tool menu for the same two helpers. The output_needed_next text is the same in both
// entries, while use_when differs by helper.
const std::string kMenu =
    "[{\"choice\":\"sympy_solve\",\"output_needed_next\":\"If selected, a later MathRelationIRV1 "
    "step will describe the public expression or relation; do not write tool arguments here.\",\"use_when\":\"U"
    "se when the public problem or plan asks for roots, equation solutions, or a finite exact "
    "solution set for an algebraic relation.\"},{\"choice\":\"pari_factor\",\"output_needed_next\":\"If "
    "selected, a later MathRelationIRV1 step will describe the public expression or relation; "
    "do not write tool arguments here.\",\"use_when\":\"Use when public reasoning reduces a "
    "number-theory, divisibility, modular-arithmetic, or base-arithmetic step to factoring "
    "one explicit integer.\"}]";

// Joins the literal pieces with the variable parts in prompt order and compares whole strings, so
// a changed space or line break fails the test.
TEST(EnrichmentPromptsTest, PromptsAreByteExact) {
  const Names helpers{"sympy_solve", "pari_factor"};
  // The line break inside the problem shows that the text is inserted as it is, without JSON
  // escaping. The first field, "ref-1", appears in none of the expected prompts.
  const PlannerRequest request{"ref-1", "Solve x^2=4.\nThen stop.", "algebra"};
  // The steps mix a usable goal, a number, a missing goal, an empty string and a fifth step, so
  // the two kinds of summary differ: one takes "g1", the other the list ["g1",""].
  const json::Value plan = parse(
      R"({"math_signature":{"domain":"algebra"},"normalized_goal":"g","strategy":"s",)"
      R"("steps":[{"goal":"g1"},{"goal":3},{"x":1},{"goal":""},{"goal":"g5"}]})");
  const std::string summary =
      R"({"first_step_goal":"g1","math_signature":{"domain":"algebra"},"normalized_goal":"g","strategy":"s"})";
  // Checked before the prompts because the same text is then used both as input to the operation
  // prompt and as the expected tail of the helper prompt.
  EXPECT_EQ(blueprint_summary(plan), summary);
  EXPECT_EQ(render_operation_choice_prompt(helpers, request.problem, summary),
            kOperationHead + kCatalogue + kOperationRules + request.problem + kSummaryHead + summary);
  EXPECT_EQ(render_helper_choice_prompt(request, plan, helpers),
            kHelperHead + R"("sympy_solve", "pari_factor")" + kHelperMenuHead + kMenu + kHelperShapeHead +
                "sympy_solve|pari_factor" + kHelperRules + request.problem + kSummaryHead + summary);
  // This prompt ends with its own summary, which carries step_goals in place of first_step_goal.
  EXPECT_EQ(render_relation_ir_prompt(request, plan, Names{"sympy_solve"}),
            kRelationHead + "sympy_solve" + kRelationShape + request.problem + kSummaryHead +
                R"({"math_signature":{"domain":"algebra"},"normalized_goal":"g","step_goals":["g1",""],"strategy":"s"})");
  EXPECT_EQ(kHelperChoiceReviewNote, kHelperReviewNote);
  EXPECT_EQ(kRelationIrReviewNote, kRelationReviewNote);
}

// A reply can choose a helper, choose no tool, or leave the matter undecided. "none" and
// "proof_only" are real decisions against a tool, whereas "unsupported", low confidence and
// unreadable replies count as undecided.
TEST(EnrichmentPromptsTest, OperationChoiceReader) {
  // Confidence 0.25 and 1.0 are accepted, 0.2 and 1.01 are not, and a missing or non-numeric value
  // does not block the choice. The choice member is read when operation is absent, but not when
  // operation is present with the wrong type. Names are trimmed yet keep their case, so " gcd "
  // works and "GCD" does not. A fenced JSON block is accepted, while text after the object is not.
  const std::pair<const char*, OperationDecision> cases[] = {
      {R"({"operation":"none","confidence":0.9})", {Kind::NoTool, {}}},
      {R"({"operation":"proof_only"})", {Kind::NoTool, {}}},
      {R"({"operation":"none","confidence":0.2})", {Kind::Undecided, {}}},
      {R"({"operation":3,"choice":"gcd"})", {Kind::Undecided, {}}},
      {R"({"choice":" gcd "})", {Kind::Helper, "pari_gcd"}},
      {R"({"operation":"GCD"})", {Kind::Undecided, {}}},
      {R"({"operation":"factor","confidence":0.25})", {Kind::Helper, "pari_factor"}},
      {R"({"operation":"roots","confidence":1.0})", {Kind::Helper, "sympy_solve"}},
      {R"({"operation":"roots","confidence":1.01})", {Kind::Undecided, {}}},
      {R"({"operation":"roots","confidence":"high"})", {Kind::Helper, "sympy_solve"}},
      {R"({"operation":"symbolic_expression"})", {Kind::Undecided, {}}},  // sympy_simplify not offered
      {R"({"operation":"unsupported"})", {Kind::Undecided, {}}},
      {R"({"operation":"gcd","public_rationale_summary":"my chain_of_thought"})", {Kind::Undecided, {}}},
      {"```json\n{\"operation\":\"gcd\"}\n```", {Kind::Helper, "pari_gcd"}},
      {R"({"operation":"gcd"} extra)", {Kind::Undecided, {}}},
      {"[\"gcd\"]", {Kind::Undecided, {}}},
      {"", {Kind::Undecided, {}}},
  };
  // Streams the reply into the failure message, since the loop would otherwise not show which row
  // failed.
  for (const auto& [reply, expected] : cases) EXPECT_EQ(parse_operation_choice(reply, kHelpers), expected) << reply;
}

// The result here is a helper name or nothing, so declining a tool and sending an unusable reply
// look the same to the caller.
TEST(EnrichmentPromptsTest, HelperChoiceReader) {
  // A choice that is present but null still hides capability, so the second name is used when
  // choice is absent and not as a repair. The name must match an offered helper with its case,
  // after trimming. A forbidden member such as "Final_Answer" discards the whole reply even when
  // the choice itself is valid.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {R"({"choice":"sympy_solve","confidence":0.1})", std::nullopt},
      {R"({"choice":"sympy_solve","confidence":-0.5})", std::nullopt},
      {R"({"choice":"sympy_solve"})", "sympy_solve"},
      {R"({"capability":" pari_gcd "})", "pari_gcd"},
      {R"({"choice":null,"capability":"pari_gcd"})", std::nullopt},
      {R"({"choice":"proof_only"})", std::nullopt},
      {R"({"choice":"none"})", std::nullopt},
      {R"({"choice":"sympy_simplify"})", std::nullopt},
      {R"({"choice":"Pari_gcd"})", std::nullopt},
      {R"({"choice":"pari_gcd","Final_Answer":1})", std::nullopt},
  };
  for (const auto& [reply, expected] : cases) EXPECT_EQ(parse_exact_helper_choice(reply, kHelpers), expected) << reply;
}

}  // namespace
}  // namespace pellrun::reasoning
