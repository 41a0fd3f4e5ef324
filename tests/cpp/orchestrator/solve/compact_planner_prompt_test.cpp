/*
 * Checks the text of the compact planner prompt and the choice of capability names printed in it.
 * One test compares a whole prompt against an expected string built here; the others look for
 * single fragments, so they hold even where the rest of the text changes. The names pass through a
 * filter that drops blanks and stops at a limit, then through sorting and removal of duplicates,
 * and both stages are also tested alone. Whether any name survives decides the tool call budget in
 * the skeleton.
 */
#include "orchestrator/solve/compact_planner_prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/parser.h"
#include "json/writer.h"

namespace pellrun::orchestrator {
namespace {

using Names = std::vector<std::string>;

// Doubles as a ruler: a later test uses its size to find where the JSON skeleton begins, so it
// must match the prompt's opening to the byte, trailing space included.
constexpr std::string_view kInstruction =
    "Return exactly one compact JSON SolutionBlueprintV1 object and no prose. Do not include private reasoning, a "
    "worked solution, final_answer, answer, known_answer, or official_answer. Use this shape and replace public "
    "fields only: ";

// Pastes `problem_ref_json` in raw, so the caller passes a complete JSON string with its quotes
// and escapes. Only this value and the tool call budget vary; the key order is part of the exact
// comparison.
std::string skeleton_text(std::string_view problem_ref_json, int max_tool_calls) {
  return std::string(R"({"assumptions":[],"blueprint_id":"bp-compact-1","budgets":{"max_model_calls":2,)") +
         R"("max_nodes":8,"max_tool_calls":)" + std::to_string(max_tool_calls) +
         R"(,"max_verifier_calls":1},"math_signature":{"domain":"general"},)" +
         R"("normalized_goal":"derive the requested public answer","problem_ref":)" + std::string(problem_ref_json) +
         R"(,"revision":0,"schema_version":"v1","steps":[{"completion_condition":"candidate established",)" +
         R"("depends_on":[],"expected_artifact":"candidate","fallback":"derive directly and verify against the )" +
         R"(problem","goal":"derive the answer","method":"public mathematical reasoning with exact tools only when )" +
         R"(necessary","step_id":"solve","tool_intents":[]}],"strategy":"direct","verification_obligations":[)" +
         R"({"description":"check the candidate against the problem statement","obligation_id":"correctness"}]})";
}

TEST(CompactPlannerPrompt, FillsTheTemplateExactly) {
  const reasoning::PlannerRequest problem{"problem:r-1", "Find x such that x+1=2.", "general"};
  const std::string prompt = public_skeleton_blueprint(problem, Names{"  ", "sympy_solve", "pari_gcd", "sympy_solve"});
  // The budget is 1 although two names survive, so it is not a count of the names.
  EXPECT_EQ(prompt, std::string(kInstruction) + skeleton_text("\"problem:r-1\"", 1) +
                        "\nproblem_ref=\"problem:r-1\"\nmath_signature_prior=general\n"
                        "available_capabilities=[\"pari_gcd\",\"sympy_solve\"]\nproblem=Find x such that x+1=2.");
}

TEST(CompactPlannerPrompt, WithoutCapabilitiesAllowsNoToolCall) {
  const reasoning::PlannerRequest problem{"problem:r-1", "p", "general"};
  // Blank covers more than ASCII space: the last list holds a tab and U+3000, the ideographic
  // space.
  for (const Names& names : {Names{}, Names{"", " \t", "\u3000"}}) {
    const std::string prompt = public_skeleton_blueprint(problem, names);
    EXPECT_NE(prompt.find("\"max_tool_calls\":0"), std::string::npos);
    EXPECT_NE(prompt.find("\navailable_capabilities=[]\n"), std::string::npos);
  }
}

TEST(CompactPlannerPrompt, EscapesTheProblemRefInBothPlacesAndKeepsTheSkeletonGeneral) {
  const reasoning::PlannerRequest problem{"problem:a\"b", "Show that {x} holds.", "ComplexAnalysis"};
  const std::string prompt = public_skeleton_blueprint(problem, Names{});
  // The quote in the reference must be escaped here, or the skeleton would stop being valid JSON.
  EXPECT_NE(prompt.find(R"("problem_ref":"problem:a\"b")"), std::string::npos);
  EXPECT_NE(prompt.find("\nproblem_ref=\"problem:a\\\"b\"\n"), std::string::npos);
  EXPECT_NE(prompt.find("\nmath_signature_prior=ComplexAnalysis\n"), std::string::npos);
  // The request's own domain appears in the prior line only; the skeleton keeps its fixed value.
  EXPECT_NE(prompt.find(R"("math_signature":{"domain":"general"})"), std::string::npos);
  // The problem text is copied unchanged, braces included.
  EXPECT_TRUE(prompt.ends_with("\nproblem=Show that {x} holds."));
  // The skeleton shown is one JSON object.
  const std::size_t start = kInstruction.size();
  // The leading newline matters: the skeleton holds a `problem_ref` key too, but not at the start
  // of a line.
  const std::size_t end = prompt.find("\nproblem_ref=");
  EXPECT_TRUE(json::parse(std::string_view(prompt).substr(start, end - start)).has_value());
}

TEST(CompactPlannerPrompt, IsTheSameForTheSameInputs) {
  const reasoning::PlannerRequest problem{"problem:r-1", "p", "general"};
  EXPECT_EQ(public_skeleton_blueprint(problem, Names{"b", "a"}), public_skeleton_blueprint(problem, Names{"b", "a"}));
}

TEST(SkeletonCapabilities, TakesTheFirstEightNonBlankNamesSortedWithoutDuplicates) {
  struct Case {
    Names input;
    Names expected;
  };
  const Case cases[] = {
      {{"  ", "sympy_solve", "pari_gcd", "sympy_solve"}, {"pari_gcd", "sympy_solve"}},
      {{"l", "k", "j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}, {"e", "f", "g", "h", "i", "j", "k", "l"}},
      // Duplicates among the first eight leave fewer names; later names are
      // never looked at.
      {{"a", "a", "b", "b", "c", "c", "d", "d", "e"}, {"a", "b", "c", "d"}},
      {{}, {}},
  };
  // In the twelve-name case the first eight are l down to e, which sort to e through l; d to a are
  // dropped although they sort lower, because the cut comes before the sort.
  for (const Case& c : cases) EXPECT_EQ(skeleton_capabilities(c.input), c.expected);
}

TEST(CollectNonblankStringsLimited, KeepsNamesUntrimmedInOrder) {
  // Blanks do not use up the limit: " b " counts as one, "" is skipped, "a" is the second, and "c"
  // is not reached.
  EXPECT_EQ(collect_nonblank_strings_limited(Names{" b ", "", "a", "c"}, 2), (Names{" b ", "a"}));
  EXPECT_EQ(collect_nonblank_strings_limited(Names{"a"}, 0), Names{});
}

}  // namespace
}  // namespace pellrun::orchestrator
