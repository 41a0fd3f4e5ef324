#include "orchestrator/answers/envelope_projections.h"

#include <gtest/gtest.h>

#include <string>

#include "answers_fixtures.h"
#include "json/parser.h"

namespace pellrun::orchestrator {
namespace {

using testing::intact_commit;

json::Value parse(std::string_view text) { return json::parse(text).value(); }

json::Value observation(std::string_view capability, std::string_view value, std::string_view ref) {
  return parse(R"({"capability":")" + std::string(capability) + R"(","evidence_refs":[")" + std::string(ref) +
               R"(","not-a-ref"],"status":"completed","trusted":true,"tool_transaction_committed":true,)"
               R"("typed_result":{"value":)" +
               std::string(value) + "}}");
}

json::Object artifacts(std::initializer_list<std::pair<const char*, json::Value>> entries) {
  json::Object object;
  for (const auto& [key, value] : entries) object.insert_or_assign(key, value);
  return object;
}

constexpr std::string_view kToolSummary =
    "Projected the candidate from the single committed trusted tool observation; no additional model reasoning was "
    "required after ToolGate evidence.";

const json::Value kSympyPlan = parse(
    R"({"candidate_policy":"derived_by_post_tool_model_reasoning_from_committed_observation",)"
    R"("tool_arguments":{"tool_arguments:sympy_solve:1":{"equation":"x=1"}}})");

TEST(ProjectToolObservationEnvelope, ProjectsTheSingleTrustedValue) {
  const auto projection = project_tool_observation_envelope(
      artifacts({{"observation:t1", observation("arith", "7", "embedded-tool-sha256:one")},
                 {"observation:t2", observation("arith", R"("7")", "embedded-tool-sha256:two")}}),
      "What is 3+4?");
  ASSERT_TRUE(projection.has_value());
  const std::vector<std::string> refs = {"embedded-tool-sha256:one", "embedded-tool-sha256:two"};
  EXPECT_EQ(projection->evidence_refs, refs);
  EXPECT_EQ(projection->reasoning_summary,
            "Brimsel projected the public candidate from one committed trusted tool observation.");
  EXPECT_EQ(projection->output,
            parse(R"({"schema_version":"v1","status":"completed","candidate":7,"reasoning_summary":")" +
                  std::string(kToolSummary) +
                  R"(","evidence_refs":["embedded-tool-sha256:one","embedded-tool-sha256:two"]})"));
}

TEST(ProjectToolObservationEnvelope, DeclinesWithoutOneValueOrEvidence) {
  EXPECT_FALSE(project_tool_observation_envelope(json::Object{}, "p").has_value());
  EXPECT_FALSE(project_tool_observation_envelope(
                   artifacts({{"a", observation("arith", "7", "embedded-tool-sha256:one")},
                              {"b", observation("arith", "8", "embedded-tool-sha256:two")}}),
                   "p")
                   .has_value());
  EXPECT_FALSE(
      project_tool_observation_envelope(artifacts({{"a", observation("arith", "7", "no-known-scheme")}}), "p")
          .has_value());
}

TEST(ProjectToolObservationEnvelope, SympyPlansNeedACompleteMultiBlankAnswer) {
  const std::string problem = "Find x = [ANS].";
  // A plan that asks for post-tool reasoning: a scalar tool value is not enough.
  EXPECT_FALSE(project_tool_observation_envelope(
                   artifacts({{"plan:p1", kSympyPlan}, {"t", observation("sympy_solve", "1", "embedded-tool-sha256:s")}}),
                   problem)
                   .has_value());
  const auto projection = project_tool_observation_envelope(
      artifacts({{"plan:p1", kSympyPlan}, {"t", observation("sympy_solve", R"([{"x":1}])", "embedded-tool-sha256:s")}}),
      problem);
  ASSERT_TRUE(projection.has_value());
  EXPECT_EQ(*projection->output.find("candidate"), parse("[1]"));
  // The same plan under a key that is not a plan does not count.
  EXPECT_TRUE(project_tool_observation_envelope(
                  artifacts({{"notes", kSympyPlan}, {"t", observation("sympy_solve", "1", "embedded-tool-sha256:s")}}),
                  problem)
                  .has_value());
}

TEST(HasSympyPostToolPlan, NeedsPolicyAndSympySlot) {
  EXPECT_TRUE(has_sympy_post_tool_plan(artifacts({{"plan:p", kSympyPlan}})));
  EXPECT_FALSE(has_sympy_post_tool_plan(artifacts({{"plan:p", parse(R"({"candidate_policy":"other",)"
                                                                    R"("tool_arguments":{"tool_arguments:sympy_solve:1":{}}})")}})));
  EXPECT_FALSE(has_sympy_post_tool_plan(artifacts(
      {{"plan:p", parse(R"({"candidate_policy":"derived_by_post_tool_model_reasoning_from_committed_observation",)"
                        R"("tool_arguments":{"tool_arguments:arith:1":{}}})")}})));
  EXPECT_FALSE(has_sympy_post_tool_plan(json::Object{}));
}

TEST(ProjectTerminalVerifiedEnvelope, CopiesTheCommittedAnswer) {
  const TerminalCandidateCommit commit = intact_commit();
  const auto projection = project_terminal_verified_envelope(commit);
  const std::string summary =
      "Projected the immutable terminally verified candidate into the public Tarrowmere result envelope; no "
      "model-authored synthesis answer was accepted.";
  const std::vector<std::string> refs = {commit.candidate_id, "verifier-audit:abc"};
  EXPECT_EQ(projection.evidence_refs, refs);
  EXPECT_EQ(projection.reasoning_summary, summary);
  EXPECT_EQ(projection.output,
            parse(R"({"schema_version":"v1","status":"completed","answer":7,"reasoning_summary":")" + summary +
                  R"(","educational_explanation":"The answer is copied exactly from the terminal verifier commit. )"
                  R"(The public trace and evidence refs above provide the auditable reasoning, tool, and verifier )"
                  R"(path.","evidence_refs":[")" +
                  commit.candidate_id + R"(","verifier-audit:abc"],"candidate_ref":")" + commit.candidate_id + "\"}"));

  TerminalCandidateCommit listed = intact_commit();
  listed.verification.evidence_refs.push_back(listed.candidate_id);
  EXPECT_EQ(project_terminal_verified_envelope(listed).evidence_refs, refs);
}

}  // namespace
}  // namespace pellrun::orchestrator
