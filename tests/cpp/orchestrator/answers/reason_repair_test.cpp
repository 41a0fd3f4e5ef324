#include "orchestrator/answers/reason_repair.h"

#include <gtest/gtest.h>

#include <string>

#include "core/operation_context.h"
#include "json/parser.h"
#include "orchestrator/answers/reason_reply.h"
#include "scripted_model_port.h"

namespace pellrun::orchestrator {
namespace {

using testing::ScriptedModelPort;
using testing::test_context;

ReasonNodeRequest plain_request() {
  return ReasonNodeRequest{
      .node_id = "n1",
      .kind = "reason",
      .input_refs = {"observation:t1"},
      .output_slots = {"candidate"},
      .problem = "What is 2+3?",
      .artifacts = {},
  };
}

constexpr std::string_view kRepairPromptHead =
    R"({"artifacts":{},"constraints":{"allowed_top_level_fields":["candidate","reasoning_summary"],)"
    R"("first_character_must_be_left_brace":true,"forbidden":["private_reasoning","hidden_cot","chain_of_thought",)"
    R"("artifact_refs","evidence_refs"],"json_object_only":true},"example_shape":{"candidate":"123",)"
    R"("reasoning_summary":"Computed the requested public quantity."},"node":{"kind":"reason","node_id":"n1",)"
    R"("output_slots":["candidate"]},"previous_public_output_excerpt":)";
constexpr std::string_view kRepairPromptTail =
    R"(,"problem":"What is 2+3?","required_shape":{"candidate":"the explicit final answer value if present in the )"
    R"(prior public output","reasoning_summary":"one concise public sentence, at most 160 characters"},"task":)"
    R"("Return a concise public answer for the same reason node. Prefer exactly two lines: `Final answer: <value>` )"
    R"(and `Public summary: <one sentence>`. If the prior public output contains a candidate, copy it. If it does )"
    R"(not, derive a concise candidate from the public problem and artifacts. Do not include a worked solution, )"
    R"(hidden chain-of-thought, or invented evidence."})";

TEST(RepairReasonOutput, SendsTheRepairDocumentAndReadsLeniently) {
  ScriptedModelPort model;
  model.expect("reason_repair", "Final answer: 5\nPublic summary: Added the two numbers.");
  const auto before = core::now_unix_ms().value();
  const auto repaired = repair_reason_output(model, test_context(), "reason", plain_request(), "  I added them: five  ");
  ASSERT_TRUE(repaired.has_value()) << repaired.error();
  EXPECT_EQ(*repaired, project_plain_candidate(json::Value("5")));

  ASSERT_EQ(model.calls.size(), 1u);
  const auto& call = model.calls[0];
  EXPECT_EQ(call.request.prompt,
            std::string(kRepairPromptHead) + R"("I added them: five")" + std::string(kRepairPromptTail));
  EXPECT_EQ(call.request.response_schema_id, std::nullopt);
  EXPECT_EQ(call.operation_id, "n1:reason-repair");
  ASSERT_TRUE(call.deadline.has_value());
  EXPECT_GE(*call.deadline, before + kReasonRepairTimeoutMs);
  EXPECT_LE(*call.deadline, core::now_unix_ms().value() + kReasonRepairTimeoutMs);
}

TEST(RepairReasonOutput, QuotesTheFirst512CharactersAndKeepsANearerDeadline) {
  std::string prior;
  for (int i = 0; i < 600; ++i) prior += "\xc3\xa9";  // é, two bytes each
  ScriptedModelPort model;
  model.expect("reason_repair", R"({"candidate":"1","reasoning_summary":"r"})");
  const std::uint64_t near = core::now_unix_ms().value() + 5'000;
  ASSERT_TRUE(repair_reason_output(model, test_context(core::CancellationToken(), near), "reason", plain_request(), prior)
                  .has_value());
  std::string excerpt;
  for (int i = 0; i < 512; ++i) excerpt += "\xc3\xa9";
  EXPECT_EQ(model.calls[0].request.prompt,
            std::string(kRepairPromptHead) + "\"" + excerpt + "\"" + std::string(kRepairPromptTail));
  EXPECT_EQ(model.calls[0].deadline, near);
}

TEST(RepairReasonOutput, RefusesUnsafeInputWithoutAModelCall) {
  const std::string rows[] = {
      "",
      "   \n ",
      std::string(kMaxRepairInputBytes + 1, 'a'),
      "the hidden_cot says 5",
      "Final answer: 5 \xff",
  };
  for (const std::string& prior : rows) {
    ScriptedModelPort model;  // no turn scripted: any call fails the test
    const auto repaired = repair_reason_output(model, test_context(), "reason", plain_request(), prior);
    ASSERT_FALSE(repaired.has_value());
    EXPECT_EQ(repaired.error(), core::PortError(core::PortErrorKind::InvalidInput, "reason_repair_input_rejected",
                                                "malformed reason output was not safe for public JSON repair"));
  }
  // Exactly the limit is still sent.
  ScriptedModelPort model;
  model.expect("reason_repair", "{\"candidate\":\"1\",\"reasoning_summary\":\"r\"}");
  EXPECT_TRUE(repair_reason_output(model, test_context(), "reason", plain_request(),
                                   std::string(kMaxRepairInputBytes, 'a'))
                  .has_value());
}

TEST(RepairReasonOutput, PassesModelAndReadingFailuresOn) {
  const core::PortError down(core::PortErrorKind::Unavailable, "official_client_model_unavailable", "down");
  ScriptedModelPort failing;
  failing.expect_failure("reason_repair", down);
  EXPECT_EQ(repair_reason_output(failing, test_context(), "reason", plain_request(), "five").error(), down);

  ScriptedModelPort prose;
  prose.expect("reason_repair", "I cannot tell.");
  const auto read = repair_reason_output(prose, test_context(), "reason", plain_request(), "five");
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().code(), "reason_response_invalid_json");

  ReasonNodeRequest bad = plain_request();
  bad.problem = "What is \xff?";
  ScriptedModelPort unused;
  EXPECT_EQ(repair_reason_output(unused, test_context(), "reason", bad, "five").error().code(),
            "reason_repair_prompt_encode_failed");
}

}  // namespace
}  // namespace pellrun::orchestrator
