/*
 * Pins the planner prompt byte for byte and checks how its two limits behave. Capability names are
 * first cleaned, deduplicated and sorted, then cut to the name limit with a closing note, and only
 * then is the byte limit applied to the whole text. The expected text is built here from a fixed
 * head and a JSON sample, so a change of wording in the renderer needs the same change here. The
 * remaining tests cover the helper lookup, the check for a too general domain, and rendering from
 * several threads at once.
 */
#include "reasoning/planning/planner_prompt.h"

#include <gtest/gtest.h>

#include <thread>

#include "blueprint_fixture.h"

namespace pellrun::reasoning {
namespace {

// Ends with a space and no list, because expected_prompt appends the rendered capability names
// right after it.
const std::string kHead =
    "Produce exactly one compact public, inspectable JSON SolutionBlueprintV1 plan. Do not include prose, markdown, "
    "private chain-of-thought, hidden reasoning, or a worked solution. Required public fields: schema_version=v1, "
    "blueprint_id, problem_ref, revision (start at 0), math_signature, normalized_goal, assumptions, strategy, steps, "
    "verification_obligations, budgets. math_signature must be exactly {\"domain\":\"<exact_label>\"} with no other "
    "fields, where exact_label is one of [algebra, number_theory, combinatorics, geometry, differential_geometry, "
    "topology, real_analysis, complex_analysis, functional_analysis, ode, pde, linear_algebra, abstract_algebra, "
    "probability, statistics, optimization, numerical_analysis, calculus, general]. Classify only the mathematical "
    "content of the problem; never infer this signal from problem_ref, an expected answer, or tool output. Use "
    "general when the mathematical subdomain is genuinely ambiguous. The pre-plan signature below is an advisory "
    "prior only. Use at most 6 steps; each goal, method, completion_condition, fallback, and tool reason must be one "
    "short public phrase. Each step must include step_id, goal, depends_on, method, expected_artifact, tool_intents, "
    "completion_condition, and fallback. Every tool_intent must contain capability, reason, input_refs, required, "
    "parallel_group, and a typed args JSON object with the actual public tool inputs. Use args, never arguments, and "
    "never put answer, final_answer, candidate, ground_truth, known_answer, expected_answer, official_answer, or any "
    "*_answer field in the plan or tool args. Runtime-owned routing, macro-proposal, policy, and private extension "
    "fields are forbidden here. Tool capabilities must be selected only from ";

// The names and ref_literal arguments are ready-made JSON text, brackets, quotes and escapes
// included, so each test spells out the escaping it expects. The problem and prior follow the JSON
// sample as plain text and are not escaped. The helper digit becomes max_tool_calls: 1 when a
// reviewed helper is listed, otherwise 0.
std::string expected_prompt(const std::string& names, const std::string& ref_literal, char helper,
                            const std::string& problem, const std::string& prior) {
  return kHead + names +
         ". Use this compact JSON shape (replace values; do not add prose): {\"schema_version\":\"v1\","
         "\"blueprint_id\":\"bp-1\",\"problem_ref\":" +
         ref_literal +
         ",\"revision\":0,\"math_signature\":{\"domain\":\"general\"},\"normalized_goal\":\"goal\",\"assumptions\":[],"
         "\"strategy\":\"direct\",\"steps\":[{\"step_id\":\"solve\",\"goal\":\"derive the answer\",\"depends_on\":[],"
         "\"method\":\"direct reasoning with optional exact-tool support\",\"expected_artifact\":\"candidate\","
         "\"tool_intents\":[],\"completion_condition\":\"candidate established\",\"fallback\":\"check algebra "
         "manually\"}],\"verification_obligations\":[{\"obligation_id\":\"correctness\",\"description\":\"check the "
         "candidate against the problem\"}],\"budgets\":{\"max_model_calls\":2,\"max_tool_calls\":" +
         std::string(1, helper) + ",\"max_verifier_calls\":1,\"max_nodes\":8}}\nProblem: " + problem +
         "\nPre-plan math-signature prior: " + prior;
}

// The reference holds both a quote and a backslash, so a renderer that escapes only one of them
// fails the byte comparison.
const PlannerRequest kRequest{"problem:\"q\\1", "Solve x+1=2.", "general"};

TEST(PlannerPromptTest, RendersByteExact) {
  // Covers every cleaning rule at once: the empty and the all-space name vanish, the repeated
  // sympy_solve appears once, and " pad" keeps its leading space. Byte order then puts the space
  // before Z, and Z before the lower-case letters.
  const std::vector<std::string> names{"sympy_solve", " pad", "", "  ", "Zeta", "sympy_solve", "a\"b"};
  auto prompt = render_planner_prompt(kRequest, names, kPlannerPromptMaxBytes, kPlannerPromptMaxCapabilityNames);
  ASSERT_TRUE(prompt.has_value());
  EXPECT_EQ(*prompt, expected_prompt(R"([" pad", "Zeta", "a\"b", "sympy_solve"])", R"("problem:\"q\\1")", '1',
                                     "Solve x+1=2.", "general"));
}

TEST(PlannerPromptTest, NoNamesRendersAnEmptyList) {
  auto prompt = render_planner_prompt(kRequest, {}, kPlannerPromptMaxBytes, 0);
  ASSERT_TRUE(prompt.has_value());
  EXPECT_EQ(*prompt, expected_prompt("[]", R"("problem:\"q\\1")", '0', "Solve x+1=2.", "general"));
  // Blank names, including one made of the wide space U+3000, are dropped before the limit is
  // looked at, so a limit of 0 is no error here. With real names the same limit fails, as the next
  // test shows.
  const std::vector<std::string> blanks{"", " \t", "\u3000"};
  EXPECT_TRUE(render_planner_prompt(kRequest, blanks, kPlannerPromptMaxBytes, 0).has_value());
}

TEST(PlannerPromptTest, NameLimitTruncatesWithANote) {
  std::vector<std::string> forty;
  // The suffix runs from 'A' (65) to 'h' (104), so the names are already in byte order and the cut
  // is easy to place: index 31 is the backquote (96) and index 32 is 'a' (97).
  for (int i = 0; i < 40; ++i) forty.push_back("tool_" + std::string(1, static_cast<char>('A' + i)));
  auto prompt = render_planner_prompt(kRequest, forty, kPlannerPromptMaxBytes, 32);
  ASSERT_TRUE(prompt.has_value());
  EXPECT_TRUE(prompt->ends_with(
      "\nCapability snapshot truncated; 8 names are unavailable to this planner turn. Use only the listed exact "
      "names."));
  EXPECT_NE(prompt->find("\"tool_`\""), std::string::npos);   // 32nd in byte order
  EXPECT_EQ(prompt->find("\"tool_a\""), std::string::npos);   // 33rd dropped

  // 33 names against a limit of 32 leave one out; the note keeps its plural wording.
  std::vector<std::string> thirty_three(forty.begin(), forty.begin() + 33);
  EXPECT_NE(render_planner_prompt(kRequest, thirty_three, kPlannerPromptMaxBytes, 32)->find("; 1 names are"),
            std::string::npos);
  std::vector<std::string> duplicated;
  // The index i % 20 gives 20 distinct names, each twice. Duplicates go before the limit of 32 is
  // applied, so no note may appear.
  for (int i = 0; i < 40; ++i) duplicated.push_back(forty[i % 20]);
  EXPECT_EQ(render_planner_prompt(kRequest, duplicated, kPlannerPromptMaxBytes, 32)->find("truncated"),
            std::string::npos);
  EXPECT_EQ(render_planner_prompt(kRequest, forty, kPlannerPromptMaxBytes, 0).error(),
            PlannerEnvelopeError::EmptyCapabilityEnvelope);
  // A helper cut by the limit does not count.
  const std::vector<std::string> cut{"aa", "sympy_solve"};
  EXPECT_NE(render_planner_prompt(kRequest, cut, kPlannerPromptMaxBytes, 1)->find("\"max_tool_calls\":0"),
            std::string::npos);
}

TEST(PlannerPromptTest, ByteLimitAppliesAfterTheNote) {
  const std::vector<std::string> names{"b", "a"};
  // A name limit of 1 for two names forces the note, so full.size() counts the note's bytes too. A
  // byte limit of exactly that size passes, and one byte less gives an error instead of a
  // shortened prompt.
  const std::string full = render_planner_prompt(kRequest, names, 1 << 20, 1).value();
  EXPECT_TRUE(full.ends_with("Use only the listed exact names."));
  EXPECT_EQ(render_planner_prompt(kRequest, names, full.size(), 1).value(), full);
  EXPECT_EQ(render_planner_prompt(kRequest, names, full.size() - 1, 1).error(),
            PlannerEnvelopeError::ProblemExceedsPromptEnvelope);
  EXPECT_EQ(display(PlannerEnvelopeError::ProblemExceedsPromptEnvelope), "problem exceeds planner prompt envelope");
  EXPECT_EQ(display(PlannerEnvelopeError::EmptyCapabilityEnvelope), "planner capability envelope is empty");
}

// The match is on the exact name: upper case or a trailing space defeats it, while other names in
// the list do no harm.
TEST(PlannerPromptTest, ReviewedHelperTest) {
  EXPECT_TRUE(has_reviewed_exact_helper(std::vector<std::string>{"x", "pari_factor"}));
  EXPECT_FALSE(has_reviewed_exact_helper(std::vector<std::string>{"SYMPY_SOLVE", "sympy_solve "}));
  EXPECT_EQ(math_domain_label(MathDomain::NumberTheory), "number_theory");
}

// The finding needs both the exact label "general" and a problem text that points to a narrower
// domain. The sum 2+3 gives no such hint, "General" is not the same label, and a plan that is not
// an object yields nothing instead of failing.
TEST(PlannerPromptTest, DomainSpecificityCheck) {
  json::Value plan = testing::valid_blueprint();
  plan.as_object().insert_or_assign("math_signature", testing::parse_or_die(R"({"domain":"general"})"));
  const auto found = check_domain_specificity(plan, "Prove that there are infinitely many primes.");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(format_diagnostic(found[0]),
            "InvalidMathSignature: math_signature.domain=general is too low-information for this public problem; use "
            "exact domain number_theory or another exact reviewed label");
  EXPECT_TRUE(check_domain_specificity(plan, "Compute 2+3.").empty());
  plan.as_object().insert_or_assign("math_signature", testing::parse_or_die(R"({"domain":"General"})"));
  EXPECT_TRUE(check_domain_specificity(plan, "Prove that there are infinitely many primes.").empty());
  EXPECT_TRUE(check_domain_specificity(json::Value("x"), "primes").empty());
}

TEST(PlannerPromptTest, SamePromptOnEveryThread) {
  // Three names with a limit of 2 put the truncation note into the compared text as well.
  const std::vector<std::string> names{"sympy_solve", "pari_gcd", "z"};
  const PlannerRequest request{"p", "求证：对任意正整数n，n^2+n是偶数 ΣΟΦΟΣ", "general"};
  const std::string expected = render_planner_prompt(request, names, 1 << 20, 2).value();
  std::vector<std::string> results(8);
  {
    // The inner block matters: the jthread destructors join at its end, so all results are written
    // before the comparison below.
    std::vector<std::jthread> threads;
    for (auto& r : results) {
      threads.emplace_back([&] { r = render_planner_prompt(request, names, 1 << 20, 2).value(); });
    }
  }
  for (const auto& r : results) EXPECT_EQ(r, expected);
}

}  // namespace
}  // namespace pellrun::reasoning
