/*
 * Tests two ways of getting the arguments for a tool call: reading them from outputs already
 * committed under a slot, and asking a model for one JSON object. Both take the same request,
 * whose mode selects which one may serve it, and each refuses the other's mode. The tests pin the
 * order of the checks by sending requests with two faults and seeing which error wins. For the
 * model path they also count recorded model requests, which shows whether a refusal came before
 * the call. A last test fixes the prompt text byte for byte.
 */
#include "orchestrator/tools/argument_materializers.h"

#include <gtest/gtest.h>

#include "core/sha256.h"
#include "cpp/orchestrator/graph/graph_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse_value;
using testing::port_error;
using testing::ScriptedModelPort;
using testing::tool_contract;
using testing::validated;

// The plan declares one argument slot and one plain observation, so code that treats the two alike
// would be noticed.
constexpr std::string_view kToolNode =
    R"({"node_id":"t","kind":"tool","input_refs":["tool_arguments:sympy_solve:s1:0","observation:x"]})";

// The slot name appears twice: as the key of the committed output and again inside its
// tool_arguments object, where the arguments {"x":1} are found.
json::Object prepared() {
  json::Object committed;
  committed.insert_or_assign("tool_arguments:sympy_solve:s1:0",
                             parse_value(R"({"tool_arguments":{"tool_arguments:sympy_solve:s1:0":{"x":1}}})"));
  committed.insert_or_assign("observation:x", json::Value(5));
  return committed;
}

// Builds a request that passes the binding checks as it stands. Tests then spoil a single field,
// or pass another mode or plan.
core::ToolArgumentMaterializationRequest request_for(core::ToolDispatchMode mode,
                                                     std::string_view plan = kToolNode) {
  return core::ToolArgumentMaterializationRequest{
      .invocation_id = "t",
      .capability = "sympy_solve",
      .plan_schema_hash = std::string(64, 'a'),
      .capability_schema_hash = core::sha256_hex(tool_contract().args_schema.text()),
      .capability_contract_hash = std::string(64, 'b'),
      .plan = validated(plan),
      .mode = mode,
      .required = true,
  };
}

// Wraps the value in a loop and moves it each time, so the depth can go beyond what the JSON
// reader accepts in text form.
json::Value nested_array(std::size_t depth) {
  json::Value value(1);
  for (std::size_t i = 0; i < depth; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(value));
    value = json::Value(std::move(wrapper));
  }
  return value;
}

TEST(CommittedArtifactMaterializer, ResolvesTheSlotFromTheCommittedOutputs) {
  const json::Object committed = prepared();
  CommittedArtifactMaterializer materializer(committed);
  auto result = materializer.materialize(testing::test_root(), request_for(core::ToolDispatchMode::BlueprintDirect));
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(result->readiness, core::MaterializationReadiness::Ready);
  EXPECT_EQ(result->arguments->text(), R"({"x":1})");
  // The size is that of the compact argument text alone: {"x":1} has 7 bytes, while the committed
  // wrapper around it is much longer.
  EXPECT_EQ(result->argument_bytes, 7u);
  EXPECT_EQ(result->reason, "resolved_from_committed_blueprint_artifact");
}

TEST(CommittedArtifactMaterializer, ChecksContextIdentityModeAndPlanInOrder) {
  const json::Object committed = prepared();
  CommittedArtifactMaterializer materializer(committed);
  core::CancellationToken token;
  // The request also has the wrong mode, so getting operation_cancelled shows that the context is
  // looked at before the mode.
  token.cancel();
  auto cancelled = materializer.materialize(testing::test_root(token),
                                            request_for(core::ToolDispatchMode::JsonArgumentMaterialization));
  EXPECT_EQ(cancelled.error().code(), "operation_cancelled");
  auto blank = request_for(core::ToolDispatchMode::JsonArgumentMaterialization);
  // A lone space counts as missing, and this is reported although the mode is wrong too.
  blank.invocation_id = " ";
  EXPECT_EQ(materializer.materialize(testing::test_root(), blank).error().code(), "materialization_invocation_missing");
  auto wrong_mode = materializer.materialize(testing::test_root(),
                                             request_for(core::ToolDispatchMode::JsonArgumentMaterialization));
  EXPECT_EQ(wrong_mode.error().kind(), core::PortErrorKind::Unavailable);
  EXPECT_EQ(wrong_mode.error().code(), "json_argument_materializer_unavailable");
  EXPECT_EQ(wrong_mode.error().message(), "only explicit blueprint_direct artifact materialization is installed");
  auto deep = request_for(core::ToolDispatchMode::BlueprintDirect);
  // 200 nested arrays can be encoded but are refused when the plan is read back, which gives the
  // plan error and not one about input_refs.
  deep.plan = core::encode_json(nested_array(200)).value();
  EXPECT_EQ(materializer.materialize(testing::test_root(), deep).error().code(), "tool_materialization_plan_invalid");
  // Here the plan is readable JSON, but input_refs is a string where a list is needed, so the
  // failure moves on to the next check.
  auto string_refs = materializer.materialize(
      testing::test_root(), request_for(core::ToolDispatchMode::BlueprintDirect, R"({"input_refs":"x"})"));
  EXPECT_EQ(string_refs.error().code(), "tool_arguments_input_refs_invalid");
}

// Members are initialised in the order they are declared, so materializer has to stay below model,
// problem, contract and committed, from which it is built.
struct BoundedFixture {
  std::shared_ptr<ScriptedModelPort> model = std::make_shared<ScriptedModelPort>();
  RuntimeToolContract contract = tool_contract();
  json::Object committed = prepared();
  std::string problem = "Solve x + 1 = 13.";
  BoundedJsonArgumentMaterializer materializer{model, problem, "sympy_solve", contract, committed};

  // Queues one scripted model answer and then runs a valid request, so the outcome depends on the
  // answer text alone.
  std::expected<core::ToolArgumentMaterialization, core::PortError> reply(std::string text) {
    model->replies.push_back(std::move(text));
    return materializer.materialize(testing::test_root(),
                                    request_for(core::ToolDispatchMode::JsonArgumentMaterialization));
  }
};

TEST(BoundedJsonArgumentMaterializer, AcceptsExactlyOneJsonObject) {
  struct Case {
    std::string reply;
    std::string outcome;  // "ok:{arguments}" or the error code
  };
  // The wrapping {"k":" and "} take 8 bytes, so 16376 letters give exactly 16384 bytes, the
  // largest size accepted, and one more letter gives 16385.
  const std::string long_text_16384 = R"({"k":")" + std::string(16376, 'x') + R"("})";
  const std::string long_text_16385 = R"({"k":")" + std::string(16377, 'x') + R"("})";
  // Together with the object around them, the 129 arrays make 130 nested containers. The text is
  // well formed, but such depth is reported as not being JSON.
  std::string deep_reply;
  for (int i = 0; i < 129; ++i) deep_reply += "[";
  for (int i = 0; i < 129; ++i) deep_reply += "]";
  // Whitespace around the object is allowed, while code fences, leading prose and trailing words
  // are not. Valid JSON of another type gets its own error code. The first case also shows that
  // keys come back in sorted order.
  const Case cases[] = {
      {R"({"b":2,"a":1})", R"(ok:{"a":1,"b":2})"},
      {" \n\t{}\r\n ", "ok:{}"},
      {"```json\n{\"a\":1}\n```", "tool_argument_materialization_not_json"},
      {R"(Here: {"a":1})", "tool_argument_materialization_not_json"},
      {R"({"a":1} trailing)", "tool_argument_materialization_not_json"},
      {R"([1,2])", "tool_argument_materialization_not_object"},
      {"7", "tool_argument_materialization_not_object"},
      {R"({"a":)" + deep_reply + "}", "tool_argument_materialization_not_json"},
      {long_text_16384, "ok:" + long_text_16384},
      {long_text_16385, "materialized_arguments_too_large"},
  };
  for (const Case& c : cases) {
    BoundedFixture f;
    auto result = f.reply(c.reply);
    const std::string got = result ? "ok:" + std::string(result->arguments->text()) : result.error().code();
    // Comparing the first 64 characters keeps a failure message readable for the 16 KB replies;
    // the separate size check catches a text that was cut or extended.
    EXPECT_EQ(got.substr(0, 64), c.outcome.substr(0, 64)) << c.reply.substr(0, 40);
    EXPECT_EQ(got.size(), c.outcome.size()) << c.reply.substr(0, 40);
    if (result) {
      EXPECT_EQ(result->reason, "resolved_by_bounded_json_model_materializer");
    }
    // One request per reply also for the refused ones: a bad answer is not followed by a second
    // attempt.
    ASSERT_EQ(f.model->requests.size(), 1u);
    EXPECT_EQ(f.model->requests[0].operation, "tool_arguments");
  }
  BoundedFixture f;
  auto not_json = f.reply("nope");
  EXPECT_EQ(not_json.error().message(), "bounded argument materialization must return one JSON object");
}

TEST(BoundedJsonArgumentMaterializer, RefusesBeforeTheModelCall) {
  struct Case {
    const char* name;
    std::function<void(core::ToolArgumentMaterializationRequest&)> change;
    const char* code;
  };
  const Case cases[] = {
      {"blueprint mode", [](auto& r) { r.mode = core::ToolDispatchMode::BlueprintDirect; },
       "json_argument_materializer_unavailable"},
      {"blank invocation first", [](auto& r) {
         // Two faults at once, with the missing invocation reported, so identity is checked before
         // mode here as in the other materializer.
         r.invocation_id = "";
         r.mode = core::ToolDispatchMode::BlueprintDirect;
       },
       "materialization_invocation_missing"},
      {"other capability", [](auto& r) { r.capability = "other"; }, "json_argument_materializer_binding_mismatch"},
      {"upper-case schema hash",
       [](auto& r) {
         // The hash is compared as exact text; the same digest in upper-case letters does not
         // match.
         for (char& ch : r.capability_schema_hash) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
       },
       "json_argument_materializer_binding_mismatch"},
      {"input_refs with a number", [](auto& r) { r.plan = validated(R"({"input_refs":["a",1]})"); },
       "tool_materialization_input_refs_invalid"},
  };
  for (const Case& c : cases) {
    BoundedFixture f;
    auto request = request_for(core::ToolDispatchMode::JsonArgumentMaterialization);
    c.change(request);
    auto result = f.materializer.materialize(testing::test_root(), request);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().code(), c.code) << c.name;
    // No recorded request means the refusal cost no model call.
    EXPECT_TRUE(f.model->requests.empty()) << c.name;
  }
  BoundedFixture f;
  auto request = request_for(core::ToolDispatchMode::JsonArgumentMaterialization);
  request.plan = validated(R"({"input_refs":["a",1]})");
  // The message comes from reading the graph node, while the code belongs to the materialization
  // step.
  EXPECT_EQ(f.materializer.materialize(testing::test_root(), request).error().message(),
            "invalid executable graph: input_refs");
}

TEST(BoundedJsonArgumentMaterializer, AModelErrorIsReturnedUnchanged) {
  BoundedFixture f;
  // Compares the whole error, so wrapping it or changing its kind, code or message would fail the
  // test; Transient must survive for a caller that looks at the kind.
  const core::PortError error = port_error(core::PortErrorKind::Transient, "model_busy", "later");
  f.model->replies.push_back(std::unexpected(error));
  auto result =
      f.materializer.materialize(testing::test_root(), request_for(core::ToolDispatchMode::JsonArgumentMaterialization));
  EXPECT_EQ(result.error(), error);
}

TEST(MaterializationPrompt, StatesSchemaCapabilityConstraintsAndCommittedSlotInputs) {
  json::Object committed = prepared();
  // Of the three declared references, the second is a slot with no committed output and the third
  // is committed but is not an argument slot. Both are left out of declared_inputs, and the absent
  // slot is no error.
  auto text = render_materialization_prompt(
      "P", parse_value(R"({"input_refs":["tool_arguments:sympy_solve:s1:0","tool_arguments:c:s:9","observation:x"]})"),
      "sympy_solve", R"({"type":"object"})", committed);
  ASSERT_TRUE(text.has_value());
  // Members stand in alphabetical order, and the schema is embedded as a string, which is why its
  // quotes are escaped. The byte limit quoted to the model is the same 16384 that replies are held
  // to.
  EXPECT_EQ(*text,
            R"({"argument_schema":"{\"type\":\"object\"}","capability":"sympy_solve",)"
            R"("constraints":{"json_object_only":true,"max_bytes":16384,"no_explanation":true,"no_tool_call":true},)"
            R"("declared_inputs":{"tool_arguments:sympy_solve:s1:0":{"tool_arguments":{"tool_arguments:sympy_solve:s1:0":{"x":1}}}},)"
            R"("problem":"P","task":"Return only one JSON object containing arguments for the admitted mathematical capability."})");
  auto empty = render_materialization_prompt("P", parse_value(R"({"input_refs":[]})"), "c", "{}", committed);
  EXPECT_NE(empty->find(R"("declared_inputs":{})"), std::string::npos);
  // An empty list is a valid statement of no inputs, but a plan without input_refs is refused.
  auto refused = render_materialization_prompt("P", parse_value(R"({})"), "c", "{}", committed);
  EXPECT_EQ(refused.error().code(), "tool_materialization_input_refs_invalid");
}

}  // namespace
}  // namespace pellrun::orchestrator
