/*
 * Drives materialize_tool_arguments down its different roads: reading a committed slot, using a
 * blueprint with or without an installed materializer, and asking the model for JSON. A test
 * builds a Road, optionally selects a dispatch mode, scripts the fake tool, materializer or model,
 * and then calls materialize. Results are compared as one display string, while the requests
 * recorded by the fakes and the usage on the harness ledger show what was called and charged. The
 * mode and the scripted replies must be in place before materialize runs.
 */
#include "orchestrator/tools/tool_argument_materialization.h"

#include <gtest/gtest.h>

#include "core/sha256.h"
#include "cpp/orchestrator/graph/graph_fakes.h"
#include "orchestrator/tools/argument_materializers.h"
#include "orchestrator/tools/tool_identity_records.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

using testing::GraphHarness;
using testing::parse_value;
using testing::port_error;
using testing::tool_contract;
using testing::validated;

// The node refers to two slots for the same capability, s1 and s2, which makes it ambiguous for
// the slot road. Tests that need a single slot replace the node.
constexpr std::string_view kNode =
    R"({"node_id":"t","kind":"tool","input_refs":["tool_arguments:sympy_solve:s1:0","tool_arguments:sympy_solve:s2:0"],
        "output_slots":["observation:sympy_solve:s1:0"],"failure_policy":{"action":"abort"}})";

// Only s1 is committed, so the second reference of kNode has no artifact. The slot reference
// appears twice: as the key of the artifact and again inside its tool_arguments mapping.
json::Object prepared() {
  json::Object committed;
  committed.insert_or_assign("tool_arguments:sympy_solve:s1:0",
                             parse_value(R"({"tool_arguments":{"tool_arguments:sympy_solve:s1:0":{"x":1}}})"));
  return committed;
}

// Holds everything one call needs, and tests change its fields between calls. The harness must
// stay the first member, because the context is derived from its root during initialization.
struct Road {
  GraphHarness h;
  json::Value node = parse_value(kNode);
  json::Object committed = prepared();
  core::OperationContext context = core::OperationContext::child_str(h.root, "t").value();

  // A failed ASSERT leaves only this function, so the calling test would still go on to
  // materialize. It also requires the function to return void.
  void dispatch(core::ToolDispatchMode mode) {
    ASSERT_TRUE(h.runtime
                    ->with_tool_dispatch(core::ToolDispatchDescriptorV1{
                        .schema_version = "v1", .mode = mode, .profile_hash = std::string(64, 'a')})
                    .has_value());
  }

  // Reads the node, the committed artifacts and the ledger afresh on each call, so a test may swap
  // them beforehand. The flag ends up inverted in the materializer request: true gives required =
  // false, and the default gives required = true.
  std::expected<core::ValidatedJson, SolveError> materialize(bool continue_to_reason = false) {
    return materialize_tool_arguments(*h.runtime, *h.ledger,
                                      ToolArgumentCall{
                                          .node = node,
                                          .node_id = "t",
                                          .context = context,
                                          .capability = "sympy_solve",
                                          .request = h.request,
                                          .committed = committed,
                                          .continue_to_reason = continue_to_reason,
                                      });
  }
};

// Folds success and failure into one string, so a single comparison checks the outcome and, on a
// mismatch, shows the whole error. The "ok:" prefix keeps arguments from being mistaken for an
// error text.
std::string display(const std::expected<core::ValidatedJson, SolveError>& result) {
  return result ? "ok:" + std::string(result->text()) : result.error().display();
}

TEST(ToolArgumentMaterialization, TheSlotRoadReadsTheCommittedSlotAndNothingElse) {
  // A runtime with no dispatch descriptor must behave exactly like one set to ModelToolCallCompat.
  for (std::optional<core::ToolDispatchMode> mode :
       {std::optional<core::ToolDispatchMode>(), std::optional(core::ToolDispatchMode::ModelToolCallCompat)}) {
    Road road;
    if (mode) road.dispatch(*mode);
    road.node = parse_value(R"({"input_refs":["tool_arguments:sympy_solve:s1:0"]})");
    EXPECT_EQ(display(road.materialize()), R"(ok:{"x":1})");
    // No contract lookup, no budget: an unknown capability still resolves.
    EXPECT_TRUE(road.h.tool->contract_calls.empty());
    EXPECT_EQ(road.h.committed_usage(), SearchBudgetUsage{});
  }
  // Keeps the default node with its two references. It is refused although only s1 was committed,
  // so the references are counted before artifacts are looked up.
  Road ambiguous;
  EXPECT_EQ(display(ambiguous.materialize()),
            "node t failed through tool: InvalidInput/tool_arguments_slot_ambiguous: sympy_solve");
}

TEST(ToolArgumentMaterialization, TheBlueprintRoadWithoutAnInstalledMaterializerUsesTheCommittedArtifact) {
  Road road;
  road.dispatch(core::ToolDispatchMode::BlueprintDirect);
  road.h.tool->contract_reply = tool_contract();
  road.node = parse_value(R"({"input_refs":["tool_arguments:sympy_solve:s1:0"]})");
  EXPECT_EQ(display(road.materialize()), R"(ok:{"x":1})");
  // Unlike the slot road, this one looks up the contract, exactly once, even though the arguments
  // come from the committed slot.
  EXPECT_EQ(road.h.tool->contract_calls, (std::vector<std::string>{"sympy_solve"}));

  // The reference is right but stands as a plain string instead of an array. The error names
  // tool-materializer here, where the slot road says tool.
  Road refs;
  refs.dispatch(core::ToolDispatchMode::BlueprintDirect);
  refs.h.tool->contract_reply = tool_contract();
  refs.node = parse_value(R"({"input_refs":"tool_arguments:sympy_solve:s1:0"})");
  EXPECT_EQ(display(refs.materialize()),
            "node t failed through tool-materializer: InvalidInput/tool_arguments_input_refs_invalid: "
            "tool node input_refs must be an array");

  // No contract reply is scripted, so the lookup fails. The default node is ambiguous as well, yet
  // the contract error is the one reported, which puts the lookup ahead of reading the references.
  Road no_contract;
  no_contract.dispatch(core::ToolDispatchMode::BlueprintDirect);
  EXPECT_EQ(display(no_contract.materialize()),
            "node t failed through tool-materializer: InvalidInput/embedded_tool_capability_unavailable: m");
}

TEST(ToolArgumentMaterialization, TheBlueprintRoadHandsTheInstalledMaterializerTheRuntimePlan) {
  Road road;
  road.dispatch(core::ToolDispatchMode::BlueprintDirect);
  road.h.tool->contract_reply = tool_contract();
  // Shared with the runtime, so the test can change the reply between calls and read the recorded
  // requests afterwards.
  auto materializer = std::make_shared<testing::ScriptedMaterializer>();
  materializer->reply = core::ToolArgumentMaterialization{
      .readiness = core::MaterializationReadiness::UnresolvedOptional,
      .arguments = validated(R"({"y":2})"),
      .argument_bytes = 7,
      .reason = "host",
  };
  road.h.runtime->set_argument_materializer(materializer);
  // A result that carries arguments is used whatever its readiness.
  EXPECT_EQ(display(road.materialize(true)), R"(ok:{"y":2})");
  ASSERT_EQ(materializer->requests.size(), 1u);
  const core::ToolArgumentMaterializationRequest& request = materializer->requests[0];
  // The expected plan lists only the committed s1 artifact, although the node also names s2. The
  // required field is false because the call passed continue_to_reason as true, and parallel_group
  // is "serial" for a node that names no group.
  const json::Value plan = parse_value(std::string(R"({"artifacts":{"tool_arguments:sympy_solve:s1:0":)") +
                                       R"({"tool_arguments":{"tool_arguments:sympy_solve:s1:0":{"x":1}}}},)" +
                                       R"("capability":"sympy_solve","node":)" + std::string(kNode) +
                                       R"(,"parallel_group":"serial","required":false,)" +
                                       R"("schema_version":"runtime-tool-materialization/v1"})");
  EXPECT_EQ(request.plan.text(), core::encode_json(plan).value().text());
  // The plan hash is taken over the canonical form of the JSON value, while the schema hash below
  // is a plain SHA-256 of the schema text, so a change of spacing there would change it.
  EXPECT_EQ(request.plan_schema_hash, canonical_json_sha256(plan));
  EXPECT_EQ(request.invocation_id, "t");
  EXPECT_EQ(request.capability_schema_hash, core::sha256_hex(R"({"type":"object"})"));
  EXPECT_EQ(request.capability_contract_hash, tool_contract_hash(tool_contract()));
  EXPECT_EQ(request.mode, core::ToolDispatchMode::BlueprintDirect);
  EXPECT_FALSE(request.required);

  // Same readiness as before but without arguments, and now the call fails. The presence of
  // arguments decides, and the readiness only shows up in the message.
  materializer->reply = core::ToolArgumentMaterialization{
      .readiness = core::MaterializationReadiness::UnresolvedOptional, .arguments = std::nullopt,
      .argument_bytes = 0, .reason = "host"};
  EXPECT_EQ(display(road.materialize()),
            "node t failed through tool-materializer: InvalidInput/tool_materialization_unresolved: "
            "materialization status: UnresolvedOptional");
  EXPECT_TRUE(materializer->requests[1].required);
  // The plan is hashed in canonical form: the same on every attempt.
  EXPECT_EQ(materializer->requests[1].plan_schema_hash.size(), 64u);

  // With a materializer installed, a bad input_refs gets the code
  // tool_materializer_input_refs_invalid instead of tool_arguments_input_refs_invalid.
  road.node = parse_value(R"({"input_refs":"x"})");
  EXPECT_EQ(display(road.materialize()),
            "node t failed through tool-materializer: InvalidInput/tool_materializer_input_refs_invalid: "
            "tool node input_refs must be an array");
}

TEST(ToolArgumentMaterialization, TheJsonRoadIsBoundedAndChargedBeforeTheModelCall) {
  // Rendered with an empty problem to measure the fixed part of the prompt, so that the loop can
  // pad the problem to reach an exact total size.
  const std::string rendered =
      render_materialization_prompt("", parse_value(kNode), "sympy_solve", R"({"type":"object"})", prepared()).value();
  // The two sides of the limit: 16384 bytes is the largest prompt accepted, and one byte more is
  // refused.
  for (std::size_t size : {16384u, 16385u}) {
    Road road;
    road.dispatch(core::ToolDispatchMode::JsonArgumentMaterialization);
    road.h.tool->contract_reply = tool_contract();
    // Relies on each 'p' adding exactly one byte to the prompt. The fixed part must stay below
    // 16384 bytes, or this unsigned subtraction would wrap to a huge length.
    road.h.request.problem = std::string(size - rendered.size(), 'p');
    road.h.model->replies.push_back(R"({"x":3})");
    auto result = road.materialize();
    if (size == 16384) {
      EXPECT_EQ(display(result), R"(ok:{"x":3})");
      // The charge is 2304 above the 16384 bytes of the prompt, so it is not the prompt size
      // alone. A change to the prompt limit or to the charging rule shows up here.
      EXPECT_EQ(road.h.committed_usage().tokens, 18688u);
      EXPECT_EQ(road.h.committed_usage().model_calls, 1u);
      const std::string& prompt = road.h.model->requests.at(0).prompt;
      EXPECT_EQ(prompt.size(), 16384u);
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
      EXPECT_TRUE(road.h.model->requests.empty());
      EXPECT_EQ(road.h.committed_usage(), SearchBudgetUsage{});
      // A refusal must leave nothing held on the ledger, or later calls of the same request would
      // find less budget than was really spent.
      EXPECT_EQ(road.h.ledger->open_reservations(), 0u);
    }
  }
}

TEST(ToolArgumentMaterialization, TheJsonRoadKeepsTheChargeWhenTheModelFails) {
  Road road;
  road.dispatch(core::ToolDispatchMode::JsonArgumentMaterialization);
  road.h.tool->contract_reply = tool_contract();
  road.h.model->replies.push_back(std::unexpected(port_error(core::PortErrorKind::Transient, "model_busy", "later")));
  EXPECT_EQ(display(road.materialize()), "node t failed through argument_materializer: Transient/model_busy: later");
  // The call reached the model, so it counts even though it failed. A retry loop therefore cannot
  // run for free.
  EXPECT_EQ(road.h.committed_usage().model_calls, 1u);

  Road prose;
  prose.dispatch(core::ToolDispatchMode::JsonArgumentMaterialization);
  prose.h.tool->contract_reply = tool_contract();
  prose.h.model->replies.push_back("the arguments are x=1");
  EXPECT_EQ(display(prose.materialize()),
            "node t failed through argument_materializer: InvalidInput/tool_argument_materialization_not_json: "
            "bounded argument materialization must return one JSON object");

  Road bad_refs;
  bad_refs.dispatch(core::ToolDispatchMode::JsonArgumentMaterialization);
  bad_refs.h.tool->contract_reply = tool_contract();
  // The array is fine but its element is not a string. This is caught while preparing the prompt,
  // before anything is charged, so no model reply is scripted.
  bad_refs.node = parse_value(R"({"input_refs":[1]})");
  EXPECT_EQ(display(bad_refs.materialize()),
            "node t failed through argument_materializer: InvalidInput/tool_materialization_input_refs_invalid: "
            "invalid executable graph: input_refs");
  EXPECT_EQ(bad_refs.h.committed_usage(), SearchBudgetUsage{});

  Road exhausted;
  RequestBudgetLimits tight = testing::roomy_request_limits();
  tight.max_model_calls = 1;
  // Replaces the harness ledger before the first call. With room for one model call, the first
  // materialize uses it up and the second is refused without reaching the model, which still has
  // one recorded request.
  exhausted.h.ledger = RequestBudgetLedger::create("trace-1", tight, core::CancellationToken(), nullptr).value();
  exhausted.dispatch(core::ToolDispatchMode::JsonArgumentMaterialization);
  exhausted.h.tool->contract_reply = tool_contract();
  exhausted.h.model->replies.push_back(R"({"x":3})");
  ASSERT_TRUE(exhausted.materialize().has_value());
  auto refused = exhausted.materialize();
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(exhausted.h.model->requests.size(), 1u);
}

TEST(ToolArgumentMaterialization, TheJsonRoadRequestNamesTheNodeAsPlan) {
  Road road;
  road.dispatch(core::ToolDispatchMode::JsonArgumentMaterialization);
  road.h.tool->contract_reply = tool_contract();
  // An empty object is a complete answer on this road. The reply has to be a JSON object, not a
  // filled one.
  road.h.model->replies.push_back("{}");
  ASSERT_TRUE(road.materialize().has_value());
  const ModelRequest& request = road.h.model->requests.at(0);
  EXPECT_EQ(request.operation, "tool_arguments");
  // Rebuilds the prompt from the same fields the call used. The whole node goes in as the plan, so
  // a change in which fields are passed breaks the equality.
  EXPECT_EQ(request.prompt, render_materialization_prompt(road.h.request.problem, road.node, "sympy_solve",
                                                          R"({"type":"object"})", road.committed)
                                .value());
}

}  // namespace
}  // namespace pellrun::orchestrator
