/*
 * Exercises the step that turns arguments declared on a plan node into a completed artifact for
 * the tool slots that follow. Declared values are matched against the requested slots, searched
 * for field names that look like an answer, and given a derivation reference that depends on the
 * content. There are three outcomes to keep apart: an artifact, an empty optional when the step
 * does not apply, and an error when a declaration is present but unusable.
 */
#include "orchestrator/tools/declared_tool_arguments.h"

#include <gtest/gtest.h>

#include "cpp/orchestrator/graph/graph_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse_value;

// One argument slot and one ordinary reference; the ordinary one is neither filled nor reported as
// missing.
const std::vector<std::string> kSlots = {"tool_arguments:sympy_solve:s1:0", "plan:prep"};

// Splices both texts into a node object. Because extra is placed after the declared value, it has
// to begin with its own comma.
std::expected<std::optional<DeclaredToolArguments>, core::PortError> declare(std::string_view declared,
                                                                             std::string_view extra = "") {
  return materialize_declared_tool_arguments(
      "req-1", "prep",
      parse_value(std::string(R"({"node_id":"prep","declared_tool_arguments":)") + std::string(declared) +
                  std::string(extra) + "}"),
      kSlots);
}

TEST(DeclaredToolArguments, BuildsTheArtifactAndBindsItToRequestAndNode) {
  // "unused" is not a requested slot, so it is dropped. Its "answer" field is not refused either,
  // which shows that the name search covers the requested slots.
  auto declared = declare(R"({"tool_arguments:sympy_solve:s1:0":{"equation":"x+1=13"},"unused":{"answer":1}})");
  ASSERT_TRUE(declared.has_value() && declared->has_value());
  const DeclaredToolArguments& result = **declared;
  ASSERT_EQ(result.derivation_refs.size(), 1u);
  const std::string& ref = result.derivation_refs[0];
  EXPECT_TRUE(ref.starts_with("derivation-sha256://"));
  EXPECT_EQ(ref.size(), std::string_view("derivation-sha256://").size() + 64);
  // The computed reference is spliced into the expected text, so the comparison still covers the
  // whole artifact without a digest written into the test.
  const json::Value expected = parse_value(R"({
    "schema_version": "runtime-declared-tool-arguments/v1", "status": "completed",
    "tool_arguments": {"tool_arguments:sympy_solve:s1:0": {"equation": "x+1=13"}},
    "argument_source": "solution_blueprint_public_tool_intents",
    "candidate_policy": "derived_by_post_tool_model_reasoning_from_committed_observation",
    "artifact_refs": ["artifact://req-1/prep/declared-tool-arguments"],
    "evidence_refs": [")" + ref + R"("],
    "reasoning_summary": "Brimsel materialized public SolutionBlueprintV1 tool_intents args as typed ToolPort inputs; no hidden CoT or answer was executed.",
    "educational_explanation": "The public plan identifies the mathematical tool and its input object. The following tool node must still compute an observation and the verifier must commit evidence before any result is usable."})");
  EXPECT_EQ(result.artifact, expected);

  // The same inputs give the same reference; the source takes part in it,
  // a source that is not a string does not.
  EXPECT_EQ((**declare(R"({"tool_arguments:sympy_solve:s1:0":{"equation":"x+1=13"}})")).derivation_refs[0], ref);
  EXPECT_EQ(
      (**declare(R"({"tool_arguments:sympy_solve:s1:0":{"equation":"x+1=13"}})", R"(,"declared_tool_arguments_source":5)"))
          .derivation_refs[0],
      ref);
  auto sourced = declare(R"({"tool_arguments:sympy_solve:s1:0":{"equation":"x+1=13"}})",
                         R"(,"declared_tool_arguments_source":"host")");
  EXPECT_NE((**sourced).derivation_refs[0], ref);
  EXPECT_EQ(*(**sourced).artifact.find("argument_source"), json::Value("host"));
}

TEST(DeclaredToolArguments, DeclinesWithoutADeclarationOrASlot) {
  EXPECT_FALSE(materialize_declared_tool_arguments("r", "n", parse_value(R"({})"), kSlots)->has_value());
  // A declaration that is not an object counts as no declaration and yields an empty optional, not
  // an error.
  EXPECT_FALSE(declare("[1]")->has_value());
  const std::vector<std::string> no_slot = {"plan:prep"};
  EXPECT_FALSE(materialize_declared_tool_arguments(
                   "r", "n", parse_value(R"({"declared_tool_arguments":{"plan:prep":{}}})"), no_slot)
                   ->has_value());
}

TEST(DeclaredToolArguments, RefusesMissingMalformedAndAnswerLikeDeclarations) {
  struct Case {
    const char* declared;
    const char* code;
    const char* message;
  };
  // The message locates the fault: the slot name alone, or the slot, a colon and a dotted path.
  // List positions appear as numbers, so the second element of items gives
  // items.1.expected_answer.
  const Case cases[] = {
      {"{}", "declared_tool_arguments_missing_slot", "tool_arguments:sympy_solve:s1:0"},
      {R"({"tool_arguments:sympy_solve:s1:0":[1]})", "declared_tool_arguments_value_not_object",
       "tool_arguments:sympy_solve:s1:0"},
      {R"({"tool_arguments:sympy_solve:s1:0":{"x":{"Final_Answer":1}}})", "declared_tool_arguments_answer_like_field",
       "tool_arguments:sympy_solve:s1:0:x.Final_Answer"},
      {R"({"tool_arguments:sympy_solve:s1:0":{"items":[0,{"expected_answer":2}]}})",
       "declared_tool_arguments_answer_like_field", "tool_arguments:sympy_solve:s1:0:items.1.expected_answer"},
  };
  for (const Case& c : cases) {
    auto declared = declare(c.declared);
    ASSERT_FALSE(declared.has_value()) << c.declared;
    EXPECT_EQ(declared.error().kind(), core::PortErrorKind::InvalidInput);
    EXPECT_EQ(declared.error().code(), c.code);
    EXPECT_EQ(declared.error().message(), c.message);
  }
}

TEST(DeclaredToolArguments, AnswerLikeNamesAreFoundDepthFirstInKeyOrder) {
  struct Case {
    const char* value;
    std::optional<std::string> path;
  };
  // Names match without regard to case, either as a whole or by ending in "_answer"; plurals and
  // longer names such as final_answer_text do not match. Keys are visited in sorted order and a
  // nested value is finished before the next key, so a_answer wins over b.answer, and
  // a.b.Candidate over the top-level answer. Text inside string values is not searched.
  const Case cases[] = {
      {R"({"candidates":1,"answers":2,"final_answer_text":3})", std::nullopt},
      {R"({"_answer":1})", "_answer"},
      {R"({"my_Answer":1})", "my_Answer"},
      {R"({"b":{"answer":1},"a_answer":2})", "a_answer"},
      {R"({"a":{"b":{"Candidate":1}},"answer":2})", "a.b.Candidate"},
      {R"([{"x":[1,{"ground_truth":1}]}])", "0.x.1.ground_truth"},
      {R"("answer")", std::nullopt},
      {R"({"text":"the answer is 7"})", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(find_answer_like_field(parse_value(c.value)), c.path) << c.value;
}

TEST(DeclaredToolArguments, TheSearchWalksAnyDepthWithoutRecursion) {
  json::Value value(json::Object{{"official_answer", json::Value(1)}});
  // Each round moves the value into a new array, which builds 100000 levels without copying; a
  // search that recursed once per level could exhaust the stack.
  for (int i = 0; i < 100000; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(value));
    value = json::Value(std::move(wrapper));
  }
  auto path = find_answer_like_field(value);
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->ends_with("0.0.official_answer"));
  // Each level adds "0." to the path, so the length is 200000 plus the 15 characters of the name,
  // 200015 in total.
  EXPECT_EQ(path->size(), 100000 * 2 + std::string_view("official_answer").size());
}

}  // namespace
}  // namespace pellrun::orchestrator
