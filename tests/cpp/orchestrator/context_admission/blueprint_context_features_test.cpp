/*
 * Builds blueprint documents from JSON text, hands them to context_admission_features together
 * with a fixed tool list, and checks the structural counts that come back. Accepted documents go
 * through summary_of, which turns an error into a test failure. The refusal tests call the
 * function directly, because they need the error's kind and diagnostics. What is pinned down here
 * is how depth, terminal steps, verifier cues and tool intents are counted, and which documents
 * are refused before any count is returned.
 */
#include "orchestrator/context_admission/blueprint_context_features.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/orchestrator/context_admission/context_admission_fixtures.h"
#include "json/record.h"
#include "json/writer.h"
#include "orchestrator/run/runtime_routines.h"

namespace pellrun::orchestrator {
namespace {

using reasoning::ContextAdmissionError;
using testing::blueprint_step;
using testing::blueprint_text;
using testing::parse_json;
using Kind = ContextAdmissionError::Kind;

const std::vector<std::string> kTools{"sympy_solve", "z3_prove"};

contracts::BlueprintContextSummary summary_of(const std::string& steps, std::string_view domain = "algebra") {
  auto summary = context_admission_features(parse_json(blueprint_text(steps, domain)), kTools);
  // ADD_FAILURE is not fatal, so a value must still be returned. The caller then goes on with a
  // default summary, and its own expectations may fail as well; the error printed here is the one
  // to read first.
  if (!summary) ADD_FAILURE() << summary.error().display();
  return summary.value_or(contracts::BlueprintContextSummary{});
}

TEST(BlueprintContextFeatures, ChainOfThreeSteps) {
  const auto s = summary_of("[" + blueprint_step("a") + "," + blueprint_step("b", R"(["a"])") + "," +
                            blueprint_step("c", R"(["b"])") + "]");
  EXPECT_EQ(s.schema_version, "context-need-assessment-v1");
  EXPECT_EQ(s.step_count, 3u);
  // Depth counts steps, not edges: a, b, c gives 3 although there are two dependencies. Only c is
  // named in no depends_on list, hence one terminal step.
  EXPECT_EQ(s.max_dependency_depth, 3u);
  EXPECT_EQ(s.terminal_step_count, 1u);
  EXPECT_EQ(s.math_domain, "algebra");
  // All eight members are written, in key order.
  EXPECT_EQ(json::to_compact_string(json::to_value(s)),
            R"({"math_domain":"algebra","max_dependency_depth":3,"required_tool_intent_count":0,)"
            R"("schema_version":"context-need-assessment-v1","step_count":3,"terminal_step_count":1,)"
            R"("tool_intent_count":0,"verifier_obligation_count":0})");
}

TEST(BlueprintContextFeatures, TwoStepsOnOneRoot) {
  const auto s = summary_of("[" + blueprint_step("r") + "," + blueprint_step("x", R"(["r"])") + "," +
                            blueprint_step("y", R"(["r"])") + "]");
  // The longest path is r then x, or r then y, so siblings do not add up to 3. Nothing depends on
  // x or y, so both are terminal.
  EXPECT_EQ(s.max_dependency_depth, 2u);
  EXPECT_EQ(s.terminal_step_count, 2u);
}

TEST(BlueprintContextFeatures, VerifierObligationCues) {
  struct Case {
    std::string method;
    std::string completion;
    std::uint64_t counted;
  };
  // The two fields have different cue words, and case is ignored. In these rows verify and proof
  // count in a method, verify and prove in a completion condition. So prove_lemma as a method
  // gives 0, and so does "a proof" as a completion.
  const std::vector<Case> cases{
      {"Verify_Result", "done", 1},   {"prove_lemma", "done", 0},  {"direct", "prove it", 1},
      {"Proof sketch", "done", 1},    {"direct", "VERIFY sums", 1}, {"direct", "a proof", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " / " + c.completion);
    const auto s = summary_of("[" + blueprint_step("s", "[]", c.method, c.completion) + "]");
    EXPECT_EQ(s.verifier_obligation_count, c.counted);
  }
}

TEST(BlueprintContextFeatures, ToolIntentsAndRequiredOnes) {
  const std::string intents =
      R"([{"capability":"sympy_solve","reason":"r","input_refs":["problem_text"],"required":true,"parallel_group":"serial"},)"
      R"({"capability":"sympy_solve","reason":"r","input_refs":["problem_text"],"required":false,"parallel_group":"serial"},)"
      R"({"capability":"z3_prove","reason":"r","input_refs":["problem_text"],"required":false,"parallel_group":"serial"}])";
  const auto s = summary_of("[" + blueprint_step("s", "[]", "direct", "done", intents) + "]");
  // Intents are counted by entry and not by distinct capability: sympy_solve appears twice and the
  // total is still 3.
  EXPECT_EQ(s.tool_intent_count, 3u);
  EXPECT_EQ(s.required_tool_intent_count, 1u);
}

TEST(BlueprintContextFeatures, DomainFallsBackToGeneral) {
  json::Value blueprint = parse_json(blueprint_text("[" + blueprint_step("s") + "]"));
  // The text was built with the domain algebra, so "general" can come only from the fallback. The
  // validator has to accept a signature without a domain for this to hold.
  blueprint.as_object().find("math_signature")->as_object().erase("domain");
  auto summary = context_admission_features(blueprint, kTools);
  ASSERT_TRUE(summary) << summary.error().display();
  EXPECT_EQ(summary->math_domain, "general");
}

TEST(BlueprintContextFeatures, RefusedBlueprintCarriesTheValidatorsFindings) {
  json::Value blueprint = parse_json(blueprint_text("[" + blueprint_step("s") + "]"));
  blueprint.as_object().erase("steps");
  auto summary = context_admission_features(blueprint, kTools);
  ASSERT_FALSE(summary);
  EXPECT_EQ(summary.error().kind, Kind::InvalidBlueprint);
  // This must be fatal: the message check below relies on a finding that names the missing steps
  // member.
  ASSERT_FALSE(summary.error().diagnostics.empty());
  // The contract error spells every finding out.
  const core::PortError port = context_admission_contract_error(summary.error());
  EXPECT_EQ(port.code(), "context_admission_contract_invalid");
  EXPECT_TRUE(port.message().starts_with("invalid blueprint for context assessment: "));
  EXPECT_NE(port.message().find("steps"), std::string::npos);

  // A document that is not an object at all is refused with the same kind.
  auto scalar = context_admission_features(json::Value(3), kTools);
  ASSERT_FALSE(scalar);
  EXPECT_EQ(scalar.error().kind, Kind::InvalidBlueprint);
}

TEST(BlueprintContextFeatures, CapabilityUnknownToTheRunIsRefused) {
  // The intent has the same shape as the accepted ones above; what differs is pari_gcd, which is
  // not in kTools.
  const std::string intents =
      R"([{"capability":"pari_gcd","reason":"r","input_refs":["problem_text"],"required":true,"parallel_group":"serial"}])";
  auto summary = context_admission_features(
      parse_json(blueprint_text("[" + blueprint_step("s", "[]", "direct", "done", intents) + "]")), kTools);
  ASSERT_FALSE(summary);
  EXPECT_EQ(summary.error().kind, Kind::InvalidBlueprint);
}

}  // namespace
}  // namespace pellrun::orchestrator
