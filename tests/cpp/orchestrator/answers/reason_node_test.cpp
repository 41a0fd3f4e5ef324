#include "orchestrator/answers/reason_node.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/validated_json.h"
#include "json/parser.h"
#include "orchestrator/answers/reason_reply.h"
#include "scripted_model_port.h"

namespace pellrun::orchestrator {
namespace {

using core::PortError;
using core::PortErrorKind;
using testing::ScriptedModelPort;
using testing::test_context;

constexpr std::string_view kReasonInstructionText =
    "Return only one public JSON object. Do not reveal hidden chain-of-thought or a worked solution. A reason response "
    "must include exactly an explicit top-level `candidate`; synthesis must include top-level `answer`. Include a "
    "non-empty `reasoning_summary` of at most 240 characters. The candidate should be the final answer value, not a "
    "derivation. For [ANS] blanks, output only the value for each blank and omit labels, prose, and presentation-only "
    "units such as degrees or seconds unless the blank itself asks for a unit word. Do not author artifact_refs or "
    "evidence_refs; the runtime attaches authoritative receipts.";
constexpr std::string_view kSchemaLine =
    "\nREQUIRED_OUTPUT_SCHEMA: one public JSON object; the first non-whitespace character must be '{'.\n"
    "PUBLIC_INPUT_JSON: ";
constexpr std::string_view kAccepted =
    "Accepted a model-authored public candidate; the model omitted a public reasoning summary, so no additional "
    "mathematical claim was synthesized.";
constexpr std::string_view kFromTool =
    "Projected the candidate from the single committed trusted tool observation; the model response did not add a "
    "valid public summary.";
constexpr std::string_view kSynthesisNote =
    "Terminal synthesis callback returned an envelope requiring canonical validation.";

json::Value parse(std::string_view text) { return json::parse(text).value(); }
core::ValidatedJson artifact(std::string_view text) { return core::encode_json(parse(text)).value(); }

constexpr std::string_view kObservation7 =
    R"({"capability":"arith","evidence_refs":["embedded-tool-sha256:a"],"status":"completed",)"
    R"("tool_transaction_committed":true,"trusted":true,"typed_result":{"value":7}})";

ReasonNodeRequest plain_request() {
  ReasonNodeRequest request{
      .node_id = "n1",
      .kind = "reason",
      .input_refs = {"observation:t1"},
      .output_slots = {"candidate"},
      .problem = "What is 3+4?",
      .artifacts = {},
  };
  request.artifacts.emplace("observation:t1", artifact(kObservation7));
  return request;
}

// The plain node without tool observations.
ReasonNodeRequest bare_request() {
  ReasonNodeRequest request = plain_request();
  request.artifacts.clear();
  return request;
}

ReasonNodeRequest multi_blank_request() {
  return ReasonNodeRequest{
      .node_id = "blanks",
      .kind = "reason",
      .input_refs = {},
      .output_slots = {"candidate"},
      .problem = "Find $a = $ [ANS] and $b = $ [ANS]. Options for each [ANS] blank: none",
      .artifacts = {},
  };
}

ReasonNodeRequest tool_request() {
  return ReasonNodeRequest{
      .node_id = "prep",
      .kind = "reason",
      .input_refs = {},
      .output_slots = {"tool_arguments:sympy_solve:1", "notes"},
      .problem = "Solve x+1=3.",
      .artifacts = {},
  };
}

ReasonNodeRequest synthesize_request() {
  ReasonNodeRequest request{
      .node_id = "final",
      .kind = "synthesize",
      .input_refs = {"terminal_verified_candidate"},
      .output_slots = {"competition_result"},
      .problem = "What is 3+4?",
      .artifacts = {},
  };
  request.artifacts.emplace("terminal_verified_candidate", artifact("7"));
  return request;
}

TEST(ReasonNodePrompt, PlainNodeByteForByte) {
  ScriptedModelPort model;
  model.expect("reason", R"({"candidate":"7","reasoning_summary":"Added."})");
  ASSERT_TRUE(reason_node(model, test_context(), plain_request()).has_value());
  ASSERT_EQ(model.calls.size(), 1u);
  const std::string expected =
      "INSTRUCTION: " + std::string(kReasonInstructionText) + std::string(kSchemaLine) +
      R"({"artifacts":{"observation:t1":{"capability":"arith","evidence_refs":["embedded-tool-sha256:a"],)"
      R"("status":"completed","tool_transaction_committed":true,"trusted":true,"typed_result":{"value":7}}},)"
      R"("input_refs":["observation:t1"],"kind":"reason","node_id":"n1","output_slots":["candidate"],)"
      R"("problem":"What is 3+4?"})";
  EXPECT_EQ(model.calls[0].request.prompt, expected);
  EXPECT_EQ(model.calls[0].request.operation, "reason");
  EXPECT_EQ(model.calls[0].request.response_schema_id, "reason-node-public-result-v1");
}

TEST(ReasonNodePrompt, AnArtifactsIntegersPastSixtyFourBitsAreShownByTheirDigits) {
  // A synthesis copies the verified candidate from the prompt: it is shown as
  // the caller is given it, not as the double nearest to it (1e40).
  const core::ValidatedJson verified =
      core::parse_json_text("[10000000000000000000000000000000000000001,0.5]").value();
  const json::Object artifacts{{"terminal_verified_candidate", core::decode_validated_json(verified).value()}};
  const auto prompt = reason_node_prompt(synthesize_request(), artifacts);
  ASSERT_TRUE(prompt.has_value());
  EXPECT_NE(prompt->find(R"({"artifacts":{"terminal_verified_candidate":[10000000000000000000000000000000000000001,)"
                         R"(0.5]},)"),
            std::string::npos)
      << *prompt;
}

TEST(ReasonNodePrompt, MultiBlankNodeByteForByte) {
  ScriptedModelPort model;
  model.expect("reason", R"(["3","4"])");
  ASSERT_TRUE(reason_node(model, test_context(), multi_blank_request()).has_value());
  const std::string expected =
      "INSTRUCTION: Solve the multi-blank problem internally, but return only a concise public result. There are 2 "
      "`[ANS]` blanks. Output exactly one JSON array with 2 string elements, ordered by the blanks as they appear. Do "
      "not output hidden chain-of-thought, a worked solution, Markdown, or any object wrapper." +
      std::string(kSchemaLine) +
      R"({"artifacts":{},"input_refs":[],"kind":"reason","node_id":"blanks","output_slots":["candidate"],)"
      R"("problem":"Find $a = $ [ANS] and $b = $ [ANS]. Options for each [ANS] blank: none"})";
  EXPECT_EQ(model.calls[0].request.prompt, expected);
}

TEST(ReasonNodePrompt, InstructionChoice) {
  const std::vector<std::string> none = {"candidate"};
  const std::vector<std::string> tool = {"tool_arguments:a:1", "x", "tool_arguments:b:2"};
  const std::string tool_text =
      "Return only one public JSON object. Do not reveal hidden chain-of-thought or a worked solution. Include "
      "`reasoning_summary` of at most 160 characters; do not author artifact_refs or evidence_refs. The top-level "
      "`tool_arguments` field is mandatory and MUST be an object mapping each complete declared slot key to that "
      "tool's typed JSON object. Required keys: tool_arguments:a:1, tool_arguments:b:2. Never substitute "
      "`problem_text`, the artifacts envelope, or guessed arguments for a missing key.";
  const std::string suffix =
      " This is terminal synthesis: `artifacts.terminal_verified_candidate` is authoritative. copy that JSON value "
      "exactly into the top-level `answer`; never recalculate, normalize, or replace it.";
  EXPECT_EQ(reason_node_instruction("reason", none, 1), kReasonInstructionText);
  EXPECT_TRUE(reason_node_instruction("reason", none, 3)
                  .starts_with("Solve the multi-blank problem internally, but return only a concise public result. "
                               "There are 3 `[ANS]` blanks. Output exactly one JSON array with 3 string elements"));
  EXPECT_EQ(reason_node_instruction("reason", tool, 3), tool_text);  // never multi-blank with tool slots
  EXPECT_EQ(reason_node_instruction("synthesize", tool, 0), tool_text + suffix);
  EXPECT_EQ(reason_node_instruction("synthesize", none, 3), std::string(kReasonInstructionText) + suffix);
}

// One reply table row: the node, the scripted turns, and the outcome.
struct Row {
  std::string name;
  ReasonNodeRequest request;
  std::vector<ScriptedModelPort::Turn> turns;
  std::optional<std::string> output;  // JSON text of the output on success
  std::string summary;                // the output summary on success
  std::optional<PortError> error = std::nullopt;  // the error otherwise
};

void run_rows(std::vector<Row> rows) {
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedModelPort model(row.turns);
    const auto result = reason_node(model, test_context(), row.request);
    EXPECT_TRUE(model.exhausted());
    if (row.error) {
      ASSERT_FALSE(result.has_value()) << result->output.text();
      EXPECT_EQ(result.error(), *row.error);
      continue;
    }
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(core::decode_validated_json(result->output).value(), parse(*row.output));
    EXPECT_EQ(result->reasoning_summary, row.summary);
    EXPECT_TRUE(result->evidence_refs.empty());
  }
}

PortError invalid(std::string_view code, std::string_view message) {
  return PortError(PortErrorKind::InvalidInput, code, message);
}

const PortError kStrictError =
    invalid("reason_response_invalid_json", "reason-node response must be one strict public JSON object");
// A candidate member that is there but is no public answer.
const PortError kNoPublicCandidate = invalid(
    "reason_response_candidate_missing",
    "reason response candidate must be a public answer: a number, a non-blank string or a list of them (an object "
    "only as the problem's labelled blanks or a value envelope)");
const PortError kModelDown(PortErrorKind::Unavailable, "official_client_model_unavailable", "down");

std::string plain_projection(std::string_view candidate_json) {
  return R"({"candidate":)" + std::string(candidate_json) + R"(,"reasoning_summary":")" +
         std::string(kPlainCandidateSummary) + "\"}";
}

TEST(ReasonNode, PlainNodeReplies) {
  const std::string huge(10'000, 'x');
  run_rows({
      {"good JSON", plain_request(), {{"reason", R"({"candidate":"7","reasoning_summary":"Added 3 and 4."})"}},
       R"({"candidate":"7","reasoning_summary":"Added 3 and 4."})", "Added 3 and 4."},
      {"fenced", plain_request(), {{"reason", "```json\n{\"candidate\":7,\"reasoning_summary\":\" Added. \"}\n```"}},
       R"({"candidate":7,"reasoning_summary":" Added. "})", " Added. "},
      {"object in prose", plain_request(), {{"reason", "Sure. {\"answer\":7,\"reasoning_summary\":\"Added.\"} Done."}},
       R"({"answer":7,"candidate":7,"reasoning_summary":"Added."})", "Added."},
      {"receipts removed", plain_request(),
       {{"reason", R"({"candidate":7,"reasoning_summary":"s","evidence_refs":["x"],"artifact_refs":["y"]})"}},
       R"({"candidate":7,"reasoning_summary":"s"})", "s"},
      {"summary holds the answer", plain_request(), {{"reason", R"({"reasoning_summary":"Final answer: 42"})"}},
       R"({"candidate":"42","reasoning_summary":"Final answer: 42"})", "Final answer: 42"},
      {"no summary", plain_request(), {{"reason", R"({"candidate":7})"}},
       R"({"candidate":7,"reasoning_summary":")" + std::string(kAccepted) + "\"}", std::string(kAccepted)},
      {"prose repaired", plain_request(),
       {{"reason", "Adding gives seven.\nFinal answer: 7"},
        {"reason_repair", R"({"candidate":"7","reasoning_summary":"Added the numbers."})"}},
       R"({"candidate":"7","reasoning_summary":"Added the numbers."})", "Added the numbers."},
      {"prose read leniently when the repair fails", plain_request(),
       {{"reason", "Adding gives seven.\nFinal answer: 7"}, {"reason_repair", std::unexpected(kModelDown)}},
       plain_projection(R"("7")"), std::string(kPlainCandidateSummary)},
      {"prose without any answer", plain_request(),
       {{"reason", "I am not sure."}, {"reason_repair", "Still not sure."}}, std::nullopt, "", kStrictError},
      {"object without candidate repaired", plain_request(),
       {{"reason", R"({"reasoning_summary":"no answer here"})"},
        {"reason_repair", R"({"candidate":"9","reasoning_summary":"Fixed."})"}},
       R"({"candidate":"9","reasoning_summary":"Fixed."})", "Fixed."},
      {"failed repair keeps the first reading", bare_request(),
       {{"reason", R"({"reasoning_summary":"no answer here","candidate":null})"},
        {"reason_repair", "still nothing"}},
       std::nullopt, "",
       invalid("reason_response_candidate_missing", "reason response must include the exact top-level candidate field")},
      {"bare array repaired", plain_request(),
       {{"reason", R"(["7"])"}, {"reason_repair", "Final answer: 7\nPublic summary: Added."}},
       plain_projection(R"("7")"), std::string(kPlainCandidateSummary)},
      {"bare array whose repair fails", plain_request(),
       {{"reason", R"(["7"])"}, {"reason_repair", std::unexpected(kModelDown)}}, std::nullopt, "",
       invalid("reason_response_not_object", "reason-node response must be one strict public JSON object")},
      {"private marker: no repair", plain_request(), {{"reason", "hidden reasoning: the answer is 7"}}, std::nullopt,
       "", kStrictError},
      {"private field in a fenced block", plain_request(),
       {{"reason", "```json\n{\"candidate\":7,\"Hidden_CoT\":\"x\",\"reasoning_summary\":\"s\"}\n```"}}, std::nullopt,
       "",
       invalid("reason_response_private_field", "reason-node response contained a forbidden private reasoning field")},
      {"huge prose: repair refused, no call", plain_request(), {{"reason", huge}}, std::nullopt, "", kStrictError},
      {"invalid UTF-8: repair refused, lenient reading", plain_request(),
       {{"reason", "\xff\xfe Final answer: 7"}}, plain_projection(R"("7")"), std::string(kPlainCandidateSummary)},
      {"deep JSON repaired", plain_request(),
       {{"reason", std::string(200, '[') + std::string(200, ']')},
        {"reason_repair", R"({"candidate":"7","reasoning_summary":"r"})"}},
       R"({"candidate":"7","reasoning_summary":"r"})", "r"},
  });
}

TEST(ReasonNode, MultiBlankReplies) {
  ReasonNodeRequest three = multi_blank_request();
  three.problem = "x = [ANS], y = [ANS], z = [ANS]";
  // Blanks that the problem gives units after.
  ReasonNodeRequest with_units = multi_blank_request();
  with_units.problem = "Find $a = $ [ANS]\xc2\xb0 and $b = $ [ANS]\\%. Options for each [ANS] blank: none";
  const std::string accepted = R"(,"reasoning_summary":")" + std::string(kAccepted) + "\"}";
  run_rows({
      {"bare array accepted without a repair", with_units, {{"reason", "[\"30\xc2\xb0\", \" 5 \"]"}},
       R"({"candidate":["30","5"],"reasoning_summary":")" + std::string(kAccepted) + "\"}", std::string(kAccepted)},
      {"a unit the problem does not give its blank stays", multi_blank_request(),
       {{"reason", "[\"30\xc2\xb0\", \" 5 \"]"}}, "{\"candidate\":[\"30\xc2\xb0\",\"5\"]" + accepted,
       std::string(kAccepted)},
      {"nor does a unit other than the blank's", with_units, {{"reason", R"(["30 seconds", "45%"])"}},
       R"({"candidate":["30 seconds","45"])" + accepted, std::string(kAccepted)},
      {"an object of the labelled blanks, without a repair", multi_blank_request(),
       {{"reason", R"({"candidate":{"b":" 4 ","a":3},"reasoning_summary":"Both."})"}},
       R"({"candidate":[3,"4"],"reasoning_summary":"Both."})", "Both."},
      {"a repaired object of the labelled blanks", multi_blank_request(),
       {{"reason", "Both are found."}, {"reason_repair", R"({"candidate":{"a":3,"b":4},"reasoning_summary":"r"})"}},
       R"({"candidate":[3,4],"reasoning_summary":"r"})", "r"},
      {"an object that names other blanks is no candidate", multi_blank_request(),
       {{"reason", R"({"candidate":{"a":3,"c":4},"reasoning_summary":"Both."})"},
        {"reason_repair", std::unexpected(kModelDown)}},
       std::nullopt, "", kNoPublicCandidate},
      {"nor is an object of letters where the problem has no blanks", bare_request(),
       {{"reason", R"({"candidate":{"x":1,"y":2},"reasoning_summary":"Solved."})"},
        {"reason_repair", R"({"candidate":{"answer":5},"reasoning_summary":"Solved."})"}},
       std::nullopt, "", kNoPublicCandidate},
      {"numbers accepted as they are", multi_blank_request(), {{"reason", "[3, 4.5]"}},
       R"({"candidate":[3,4.5],"reasoning_summary":")" + std::string(kAccepted) + "\"}", std::string(kAccepted)},
      {"wrong count goes to the repair", three,
       {{"reason", R"(["3","4"])"},
        {"reason_repair", R"({"candidate":["3","4","5"],"reasoning_summary":"All three."})"}},
       R"({"candidate":["3","4","5"],"reasoning_summary":"All three."})", "All three."},
      {"private marker in the array", multi_blank_request(), {{"reason", R"(["3","hidden_cot"])"}}, std::nullopt, "",
       invalid("reason_response_not_object", "reason-node response must be one strict public JSON object")},
      {"object reply with units", with_units,
       {{"reason", R"({"candidate":["90 degrees","45%"],"reasoning_summary":"Angles."})"}},
       R"({"candidate":["90","45"],"reasoning_summary":"Angles."})", "Angles."},
  });
}

TEST(ReasonNode, ToolArgumentReplies) {
  const std::string good =
      R"({"reasoning_summary":"Set up.","tool_arguments":{"tool_arguments:sympy_solve:1":{"equation":"x+1=3"}}})";
  run_rows({
      {"complete arguments", tool_request(), {{"tool_arguments", good}}, good, "Set up."},
      {"missing slot", tool_request(),
       {{"tool_arguments", R"({"reasoning_summary":"Set up.","tool_arguments":{"other":{}}})"}}, std::nullopt, "",
       invalid("reason_response_tool_arguments_incomplete",
               "tool_arguments must contain an object for every declared output slot")},
      {"slot not an object", tool_request(),
       {{"tool_arguments",
         R"({"reasoning_summary":"Set up.","tool_arguments":{"tool_arguments:sympy_solve:1":"x+1=3"}})"}},
       std::nullopt, "",
       invalid("reason_response_tool_arguments_incomplete",
               "tool_arguments must contain an object for every declared output slot")},
      {"no arguments", tool_request(), {{"tool_arguments", R"({"reasoning_summary":"Set up."})"}}, std::nullopt, "",
       invalid("reason_response_tool_arguments_missing",
               "tool-argument reason response must include a tool_arguments object")},
      {"prose is never repaired", tool_request(), {{"tool_arguments", "I would call sympy."}}, std::nullopt, "",
       kStrictError},
  });
}

TEST(ReasonNode, SynthesizeReplies) {
  ReasonNodeRequest with_tool_slot = synthesize_request();
  with_tool_slot.output_slots = {"tool_arguments:sympy_solve:1"};
  run_rows({
      {"a tool slot keeps the operation name", with_tool_slot, {{"synthesize", R"({"answer":7})"}}, std::nullopt, "",
       invalid("reason_response_tool_arguments_missing",
               "tool-argument reason response must include a tool_arguments object")},
      {"bare number", synthesize_request(), {{"synthesize", "42"}}, "42", std::string(kSynthesisNote)},
      {"envelope", synthesize_request(), {{"synthesize", R"({"answer":7,"reasoning_summary":"Copied."})"}},
       R"({"answer":7,"reasoning_summary":"Copied."})", "Copied."},
      {"envelope without summary", synthesize_request(), {{"synthesize", R"({"answer":7,"evidence_refs":["e"]})"}},
       R"({"answer":7})", std::string(kSynthesisNote)},
      {"prose is never repaired", synthesize_request(), {{"synthesize", "The answer is 7."}}, std::nullopt, "",
       kStrictError},
  });
}

TEST(ReasonNode, TrustedToolValueCompletesACandidate) {
  ReasonNodeRequest same_key = plain_request();
  same_key.artifacts.emplace("observation:t2",
                             artifact(R"({"status":"completed","trusted":true,"tool_transaction_committed":true,)"
                                      R"("typed_result":{"value":" 7 "}})"));
  ReasonNodeRequest different = plain_request();
  different.artifacts.emplace("observation:t2",
                              artifact(R"({"status":"completed","trusted":true,"tool_transaction_committed":true,)"
                                       R"("typed_result":{"value":8}})"));
  run_rows({
      {"one answer key", same_key,
       {{"reason", R"({"reasoning_summary":"  "})"}, {"reason_repair", std::unexpected(kModelDown)}},
       R"({"candidate":7,"reasoning_summary":")" + std::string(kFromTool) + "\"}", std::string(kFromTool)},
      {"two answer keys", different,
       {{"reason", R"({"reasoning_summary":"  "})"}, {"reason_repair", std::unexpected(kModelDown)}}, std::nullopt,
       "",
       invalid("reason_response_summary_missing", "reason-node response must include a non-empty reasoning_summary")},
  });
}

TEST(ReasonNode, RefusalsBeforeAnyModelCall) {
  ReasonNodeRequest verify = plain_request();
  verify.kind = "verify";
  ReasonNodeRequest deep = plain_request();
  json::Value nested(1);
  for (int i = 0; i < 200; ++i) nested = json::Value(json::Array{std::move(nested)});
  deep.artifacts.emplace("deep", core::encode_json(nested).value());
  ReasonNodeRequest bad_text = plain_request();
  bad_text.problem = "What is \xc0\xaf?";

  ScriptedModelPort model;  // nothing scripted: any model call fails the test
  EXPECT_EQ(reason_node(model, test_context(), verify).error(), invalid("invalid_reason_node_kind", "verify"));
  const auto decode = reason_node(model, test_context(), deep);
  EXPECT_EQ(decode.error().kind(), PortErrorKind::Internal);
  EXPECT_EQ(decode.error().code(), "validated_json_decode_failed");
  const auto encode = reason_node(model, test_context(), bad_text);
  EXPECT_EQ(encode.error().kind(), PortErrorKind::Internal);
  EXPECT_EQ(encode.error().code(), "reason_prompt_encode_failed");

  core::CancellationToken token;
  const core::OperationContext root = test_context(token);
  const core::OperationContext node = core::OperationContext::child(root, "n1").value();
  token.cancel();
  EXPECT_EQ(reason_node(model, node, plain_request()).error(),
            PortError(PortErrorKind::Cancelled, "reason_node_cancelled", "n1"));
  EXPECT_TRUE(model.calls.empty());
}

TEST(ReasonNode, ModelFailuresKeepOnlyRetryableKinds) {
  struct Case {
    PortErrorKind from;
    PortErrorKind to;
  } cases[] = {
      {PortErrorKind::Unavailable, PortErrorKind::Unavailable},
      {PortErrorKind::Transient, PortErrorKind::Transient},
      {PortErrorKind::DeadlineExceeded, PortErrorKind::Rejected},
      {PortErrorKind::InvalidInput, PortErrorKind::Rejected},
      {PortErrorKind::Internal, PortErrorKind::Rejected},
  };
  for (const Case& c : cases) {
    const PortError cause(c.from, "official_client_model_x", "the cause");
    ScriptedModelPort model;
    model.expect_failure("reason", cause);
    const auto result = reason_node(model, test_context(), plain_request());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), PortError(c.to, "reason_model_failed", cause.display()));
  }
}

TEST(ReasonNode, TheRuntimePortDelegatesToTheNode) {
  auto model = std::make_shared<ScriptedModelPort>();
  model->expect("reason", R"({"candidate":"7","reasoning_summary":"Added."})");
  const std::shared_ptr<ReasonPort> port = make_reason_port(model);
  const auto result = port->run(test_context(), plain_request());
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->reasoning_summary, "Added.");
  EXPECT_TRUE(model->exhausted());
}

}  // namespace
}  // namespace pellrun::orchestrator
