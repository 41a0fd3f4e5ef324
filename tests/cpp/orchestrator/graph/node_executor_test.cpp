/*
 * Runs single graph nodes through the executor and checks the helpers that build, merge and read
 * node outputs. The node tests hand JSON to a GraphHarness, which holds scripted ports, a runtime
 * and a budget ledger, and then compare the result with what the ports recorded and the ledger
 * committed. That pairing shows whether a refusal or a locally answered node cost anything. A test
 * that expects a model reply has to queue it on the reason port before the run.
 */
#include "orchestrator/graph/node_executor.h"

#include <gtest/gtest.h>

#include "cpp/orchestrator/answers/answers_fixtures.h"
#include "graph_fakes.h"
#include "orchestrator/answers/envelope_projections.h"
#include "orchestrator/graph/node_outputs.h"

namespace pellrun::orchestrator {
namespace {

using testing::GraphHarness;
using testing::parse_value;

// Folds both outcomes into one string, so a single comparison covers an unexpected success as well
// as a wrong error.
std::string display(const std::expected<NodeExecution, SolveError>& result) {
  return result ? "success" : result.error().display();
}

// The error names the first bad member in reading order: the case with node_id 1 also lacks
// output_slots and input_refs, yet node_id is reported. A missing kind gives "kind", while a text
// that names no accepted kind gives "node.kind"; matching is case-sensitive, so "Reason" is
// refused. The synthesize case is well formed and fails later, because no terminal commit is
// passed in.
TEST(NodeExecutor, ReadsTheNodeInOrderAndRefusesMalformedMembers) {
  struct Case {
    const char* node;
    const char* error;
  };
  const Case cases[] = {
      {R"({"kind":"reason","output_slots":[],"input_refs":[]})", "invalid executable graph: node_id"},
      {R"({"node_id":1,"kind":"reason"})", "invalid executable graph: node_id"},
      {R"({"node_id":"n","output_slots":[],"input_refs":[]})", "invalid executable graph: kind"},
      {R"({"node_id":"n","kind":"reason","input_refs":[]})", "invalid executable graph: output_slots"},
      {R"({"node_id":"n","kind":"reason","output_slots":["a",2],"input_refs":[]})",
       "invalid executable graph: output_slots"},
      {R"({"node_id":"n","kind":"reason","output_slots":[]})", "invalid executable graph: input_refs"},
      {R"({"node_id":"n","kind":"reason","output_slots":[],"input_refs":[null]})",
       "invalid executable graph: input_refs"},
      {R"({"node_id":"n","kind":"Reason","output_slots":[],"input_refs":[]})", "invalid executable graph: node.kind"},
      {R"({"node_id":"n","kind":"portfolio","output_slots":[],"input_refs":[]})",
       "invalid executable graph: node.kind"},
      {R"({"node_id":"n","kind":"synthesize","output_slots":["final"],"input_refs":[]})",
       "verification rejected at n with status missing_terminal_pass"},
  };
  for (const Case& c : cases) {
    // A new harness per case keeps the request and usage checks from seeing an earlier case.
    GraphHarness h;
    EXPECT_EQ(display(h.run(c.node)), c.error) << c.node;
    EXPECT_TRUE(h.reason->requests.empty());
    EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
  }
}

// The answer comes from the commit alone. The input ref "nowhere" names nothing committed and the
// node still succeeds.
TEST(NodeExecutor, SynthesizeProjectsTheTerminalCommitOnEverySlotWithoutBudgetOrPortCall) {
  GraphHarness h;
  const TerminalCandidateCommit commit = testing::intact_commit();
  auto result = h.run(R"({"node_id":"synth","kind":"synthesize","output_slots":["final","answer","final"],
                          "input_refs":["nowhere"]})",
                      {}, &commit);
  ASSERT_TRUE(result.has_value()) << display(result);
  const PublicEnvelopeProjection expected = project_terminal_verified_envelope(commit);
  EXPECT_EQ(result->evidence_refs, expected.evidence_refs);
  EXPECT_EQ(result->summary, expected.reasoning_summary);
  // Three slots are written but "final" appears twice, so two outputs remain, both holding the
  // same projected value.
  ASSERT_EQ(result->outputs.size(), 2u);
  EXPECT_EQ(*result->outputs.find("final"), expected.output);
  EXPECT_EQ(*result->outputs.find("answer"), expected.output);
  EXPECT_FALSE(result->failed || result->verified_candidate_reused || result->synthesis_format_recovered);
  EXPECT_FALSE(result->tool_transaction || result->verification);
  EXPECT_TRUE(h.reason->requests.empty());
  EXPECT_TRUE(h.model->requests.empty());
  EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
  EXPECT_EQ(h.ledger->open_reservations(), 0u);
}

// A ref without a committed output stays in the request's input_refs but gets no artifact. The
// prepared state policy is added although the node doesn't list it, and "unrelated" is left out,
// which gives two artifacts from three committed entries.
TEST(NodeExecutor, InputsSkipUncommittedRefsAndReasonNodesGetThePreparedStatePolicy) {
  GraphHarness h;
  h.reason->replies.push_back(ReasonNodeOutput{.reasoning_summary = "s", .evidence_refs = {},
                                               .output = testing::validated(R"({"candidate":13})")});
  json::Object committed;
  committed.insert_or_assign("plan:a", parse_value(R"({"x":1})"));
  committed.insert_or_assign("state_policy:prepared", parse_value(R"({"prompt":"p"})"));
  committed.insert_or_assign("unrelated", json::Value(3));
  auto result = h.run(R"({"node_id":"r","kind":"reason","output_slots":["out"],
                          "input_refs":["plan:a","missing:b"]})",
                      committed);
  ASSERT_TRUE(result.has_value()) << display(result);
  ASSERT_EQ(h.reason->requests.size(), 1u);
  const ReasonNodeRequest& request = h.reason->requests[0];
  EXPECT_EQ(request.input_refs, (std::vector<std::string>{"plan:a", "missing:b"}));
  ASSERT_EQ(request.artifacts.size(), 2u);
  EXPECT_EQ(request.artifacts.at("plan:a").text(), R"({"x":1})");
  EXPECT_EQ(request.artifacts.at("state_policy:prepared").text(), R"({"prompt":"p"})");
}

// A node object with a member nested `depth` arrays deep.
json::Value deep_node(std::string_view node, std::size_t depth) {
  json::Value deep(1);
  // Wrapping in a loop, with a move at each step, builds 100000 levels without recursion or copies
  // of the growing value.
  for (std::size_t i = 0; i < depth; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(deep));
    deep = json::Value(std::move(wrapper));
  }
  json::Value object = parse_value(node);
  object.as_object().insert_or_assign("extra", std::move(deep));
  return object;
}

// Each array level adds two bracket bytes, so 100000 levels encode to over 200000 bytes, far
// beyond the 16384-byte prompt bound of one call. The refusal is therefore a budget error and not
// a parse error.
TEST(NodeExecutor, HostileDepthInANodeIsMeasuredAndRefusedWithoutRecursion) {
  GraphHarness h;
  const GraphNode reason(deep_node(R"({"node_id":"r","kind":"reason","output_slots":["o"],"input_refs":[]})", 100000));
  // The executor is called directly because the nested node exists only as a value; as text, the
  // parser would refuse its depth.
  auto refused = execute_graph_node(*h.runtime, h.root, h.request, reason, {}, *h.ledger, nullptr, 1);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), SolveErrorKind::BudgetExhausted);

  // The built-in materializer cannot read a plan deeper than the parser
  // allows: a boundary failure the tool node absorbs.
  ASSERT_TRUE(h.runtime
                  ->with_tool_dispatch(core::ToolDispatchDescriptorV1{
                      .schema_version = "v1", .mode = core::ToolDispatchMode::BlueprintDirect,
                      .profile_hash = std::string(64, 'a')})
                  .has_value());
  h.tool->contract_reply = testing::tool_contract();
  const GraphNode tool(deep_node(R"({"node_id":"t","kind":"tool","output_slots":["observation:sympy_solve"],
                                     "input_refs":[],"failure_policy":{"action":"abort"}})",
                                 100000));
  // The same depth ends differently for a tool node: it succeeds with an untrusted transaction,
  // even though its failure policy is "abort".
  auto absorbed = execute_graph_node(*h.runtime, h.root, h.request, tool, {}, *h.ledger, nullptr, 1);
  ASSERT_TRUE(absorbed.has_value()) << display(absorbed);
  EXPECT_TRUE(absorbed->tool_transaction->summary.ends_with(
      "Tool boundary failed before dispatch at tool-materializer with tool_materialization_plan_invalid."));
}

// Items that are not strings are skipped one by one. A member that is not an array, or a value
// that is not an object, yields an empty list and no error.
TEST(NodeOutputs, EvidenceRefsOfReadsStringItemsOnly) {
  EXPECT_EQ(evidence_refs_of(parse_value(R"({"evidence_refs":["a",1,"b",null]})")),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(evidence_refs_of(parse_value(R"({"evidence_refs":"a"})")).empty());
  EXPECT_TRUE(evidence_refs_of(parse_value(R"([1])")).empty());
  const json::Value values[] = {parse_value(R"({"evidence_refs":["a"]})"), parse_value(R"({"evidence_refs":["b"]})")};
  // Refs follow the order of the values they came from.
  EXPECT_EQ(collect_evidence_ref_strings(values), (std::vector<std::string>{"a", "b"}));
}

// The execution's own refs become the sorted union without duplicates: z,a with b,a gives a,b,z.
// An object output receives only the verifier refs plus its own strings, so "with" loses the 7 and
// becomes a,b,m, and "obj" does not pick up z. A number has no place for refs and stays as it is.
TEST(NodeOutputs, MergeVerifierEvidenceSortsAndAddsToObjectOutputsOnly) {
  NodeExecution execution;
  execution.evidence_refs = {"z", "a"};
  execution.outputs.insert_or_assign("obj", parse_value(R"({"value":1})"));
  execution.outputs.insert_or_assign("with", parse_value(R"({"evidence_refs":["m",7,"b"]})"));
  execution.outputs.insert_or_assign("num", json::Value(5));
  const std::vector<std::string> refs = {"b", "a"};
  merge_verifier_evidence(execution, refs);
  EXPECT_EQ(execution.evidence_refs, (std::vector<std::string>{"a", "b", "z"}));
  EXPECT_EQ(*execution.outputs.find("obj"), parse_value(R"({"value":1,"evidence_refs":["a","b"]})"));
  EXPECT_EQ(*execution.outputs.find("with"), parse_value(R"({"evidence_refs":["a","b","m"]})"));
  EXPECT_EQ(*execution.outputs.find("num"), json::Value(5));
}

TEST(NodeOutputs, SlotOutputsKeepOneEntryPerSlot) {
  const std::vector<std::string> slots = {"b", "a", "b"};
  json::Object outputs = slot_outputs(slots, json::Value("v"));
  EXPECT_EQ(outputs.size(), 2u);
  EXPECT_TRUE(slot_outputs({}, json::Value(1)).empty());
  json::Object inputs;
  inputs.insert_or_assign("k", json::Value(1));
  json::Object committed;
  committed.insert_or_assign("k", json::Value(2));
  committed.insert_or_assign("j", json::Value(3));
  // Inputs win over committed outputs on a shared key: "k" is 1 and not 2, while "j" is carried
  // over from the committed side.
  json::Object merged = merge_outputs_and_inputs(inputs, committed);
  EXPECT_EQ(*merged.find("k"), json::Value(1));
  EXPECT_EQ(*merged.find("j"), json::Value(3));
}

}  // namespace
}  // namespace pellrun::orchestrator
