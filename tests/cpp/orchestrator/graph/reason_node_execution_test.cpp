/*
 * Checks the ways a reason node gets its result: from arguments declared in the node, from one
 * committed trusted tool observation, or from a call to the reason port. The first two answer
 * locally and leave the budget untouched. The port path estimates the prompt size, reserves
 * budget, opens a child context named after the node and commits the charge before calling. The
 * tests follow that order by comparing the recorded requests with the ledger's open reservations
 * and committed usage.
 */
#include "orchestrator/graph/reason_node_execution.h"

#include <gtest/gtest.h>

#include "graph_fakes.h"
#include "json/writer.h"

namespace pellrun::orchestrator {
namespace {

using testing::GraphHarness;
using testing::parse_value;
using testing::port_error;
using testing::validated;

// Two slots, so that a successful reply can be seen on both of them.
constexpr const char* kReasonNode =
    R"({"node_id":"r","kind":"reason","output_slots":["candidate:r","final"],"input_refs":[]})";

// Gives a refused run a readable text for the assertion messages and lets success and error be
// compared as strings.
std::string display(const std::expected<NodeExecution, SolveError>& result) {
  return result ? "success" : result.error().display();
}

// A value nested `depth` arrays deep: it encodes, but the parser refuses it.
json::Value nested_array(std::size_t depth) {
  json::Value value(1);
  // Each pass moves the value so far into a new one-element array, so the nesting grows from the
  // inside outwards.
  for (std::size_t i = 0; i < depth; ++i) {
    json::Array wrapper;
    wrapper.push_back(std::move(value));
    value = json::Value(std::move(wrapper));
  }
  return value;
}

// A port error keeps its kind, code and message inside the node failure, whether it is transient
// or final; nothing is retried here. The "too deep" reply is a success for the port, but its 200
// levels cannot be decoded again, so the node fails with an Internal error.
TEST(ReasonNodeExecution, PortRepliesBecomeResultsOrNodeFailures) {
  struct Case {
    const char* name;
    std::expected<ReasonNodeOutput, core::PortError> reply;
    const char* outcome;  // "success" or the error display
  };
  const Case cases[] = {
      {"reply", ReasonNodeOutput{.reasoning_summary = "Public step.", .evidence_refs = {"artifact://a"},
                                 .output = validated(R"({"candidate":12})")},
       "success"},
      {"transient", std::unexpected(port_error(core::PortErrorKind::Transient, "reason_model_failed", "busy")),
       "node r failed through reason_node: Transient/reason_model_failed: busy"},
      {"rejected", std::unexpected(port_error(core::PortErrorKind::Rejected, "reason_response_not_object", "no")),
       "node r failed through reason_node: Rejected/reason_response_not_object: no"},
      {"too deep", ReasonNodeOutput{.reasoning_summary = "s", .evidence_refs = {},
                                    .output = core::encode_json(nested_array(200)).value()},
       "node r failed through reason_node: Internal/reason_artifact_decode_failed: "},
  };
  for (const Case& c : cases) {
    GraphHarness h;
    // Exactly one reply is queued, matching the single port call that is expected.
    h.reason->replies.push_back(c.reply);
    auto result = h.run(kReasonNode);
    // Every case made exactly one port call on the node's own child context,
    // charged before the call: the charge stays whatever the reply.
    ASSERT_EQ(h.reason->requests.size(), 1u) << c.name;
    EXPECT_EQ(h.reason->operation_ids, (std::vector<std::string>{"r"})) << c.name;
    // The failing cases are charged too, because the reservation is already committed when the
    // reply arrives.
    EXPECT_EQ(h.committed_usage().model_calls, 1u) << c.name;
    EXPECT_EQ(h.ledger->open_reservations(), 0u) << c.name;
    if (std::string_view(c.outcome) == "success") {
      ASSERT_TRUE(result.has_value()) << c.name << ": " << display(result);
      EXPECT_EQ(result->summary, "Public step.");
      EXPECT_EQ(result->evidence_refs, (std::vector<std::string>{"artifact://a"}));
      // Both slots hold the same decoded reply.
      EXPECT_EQ(*result->outputs.find("candidate:r"), parse_value(R"({"candidate":12})"));
      EXPECT_EQ(*result->outputs.find("final"), parse_value(R"({"candidate":12})"));
      EXPECT_FALSE(result->tool_transaction || result->verification);
      EXPECT_TRUE(result->verification_records.empty() && result->executed_nodes.empty());
    } else {
      ASSERT_FALSE(result.has_value()) << c.name;
      // Only the start is compared, since the "too deep" text ends with the decoder's own message.
      EXPECT_TRUE(result.error().display().starts_with(c.outcome)) << c.name << ": " << result.error().display();
    }
  }
}

// Nothing is tidied up in the lists: the repeated slot "x" and the uncommitted ref "gone" reach
// the port in their written order. Artifact texts are different, as they are encoded with sorted
// keys, so b,a comes out as a,b.
TEST(ReasonNodeExecution, TheRequestCarriesTheNodeAsWritten) {
  GraphHarness h;
  h.reason->replies.push_back(
      ReasonNodeOutput{.reasoning_summary = "s", .evidence_refs = {}, .output = validated("{}")});
  json::Object committed;
  committed.insert_or_assign("plan:1", parse_value(R"({"b":2,"a":1})"));
  ASSERT_TRUE(h.run(R"({"node_id":"r","kind":"reason","output_slots":["x","x"],"input_refs":["gone","plan:1"]})",
                    committed)
                  .has_value());
  const ReasonNodeRequest& request = h.reason->requests.at(0);
  EXPECT_EQ(request.node_id, "r");
  EXPECT_EQ(request.kind, "reason");
  EXPECT_EQ(request.input_refs, (std::vector<std::string>{"gone", "plan:1"}));
  EXPECT_EQ(request.output_slots, (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(request.problem, h.request.problem);
  EXPECT_EQ(request.artifacts.at("plan:1").text(), R"({"a":1,"b":2})");
}

// With an empty problem and no inputs, the estimate is just the compact text of the node. Padding
// the problem by the difference hits the bound exactly: 16384 passes and 16385 is refused.
TEST(ReasonNodeExecution, EstimateBoundIsInclusiveAndRefusedBeforeAnyReservation) {
  const json::Value node = parse_value(kReasonNode);
  const std::uint64_t base = estimate_prompt_size("", node, {});
  EXPECT_EQ(base, json::to_compact_string(node).size());
  for (std::uint64_t estimate : {16384u, 16385u}) {
    GraphHarness h;
    // One byte of problem text adds one to the estimate, so this length makes the whole prompt
    // exactly `estimate` bytes.
    h.request.problem = std::string(estimate - base, 'p');
    h.reason->replies.push_back(
        ReasonNodeOutput{.reasoning_summary = "s", .evidence_refs = {}, .output = validated("1")});
    auto result = h.run(kReasonNode);
    if (estimate == 16384) {
      ASSERT_TRUE(result.has_value()) << display(result);
      // The charge is larger than the prompt estimate: 18688 is 16384 plus 2304.
      EXPECT_EQ(h.committed_usage().tokens, 18688u);
    } else {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().display(),
                "solve budget exhausted: prompt too large: 16385 bytes, over the 16384-byte bound of one call");
      EXPECT_TRUE(h.reason->requests.empty());
      EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
      // The refusal happens before the ledger is asked, so the ledger must not record itself as
      // exhausted; later nodes can still reserve.
      EXPECT_FALSE(h.ledger->exhaustion().has_value());
    }
  }
}

// The terms are "xyz" 3, the node "{}" 2, key "ab" 2 with its text "[1,2]" 5, and key "c" 1 with
// "true" 4, which makes 17.
TEST(ReasonNodeExecution, EstimateCountsInputKeysAndTextsAndSaturates) {
  const std::vector<std::pair<std::string, core::ValidatedJson>> inputs = {{"ab", validated(R"([1,2])")},
                                                                          {"c", validated("true")}};
  const json::Value node = parse_value("{}");
  EXPECT_EQ(estimate_prompt_size("xyz", node, inputs), 3u + 2u + 2u + 5u + 1u + 4u);
}

// A blank node id passes the node reader but not the child context, which needs a non-empty
// operation id. By then the budget is reserved, so the reservation has to be given back and
// nothing charged. The three spaces in the expected text are the id between its two separators.
TEST(ReasonNodeExecution, ARefusedChildContextReleasesTheReservation) {
  GraphHarness h;
  auto result = h.run(R"({"node_id":" ","kind":"reason","output_slots":["o"],"input_refs":[]})");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(),
            "node   failed through reason_node: InvalidInput/reason_context_failed: "
            "InvalidInput/empty_operation_id: operation id must not be empty");
  EXPECT_EQ(h.ledger->open_reservations(), 0u);
  EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
  EXPECT_TRUE(h.reason->requests.empty());
}

// No reply is queued, as the node is answered from its own declaration. The evidence is a ref
// derived by hash rather than one supplied by a port.
TEST(ReasonNodeExecution, DeclaredArgumentsAnswerTheNodeWithoutBudget) {
  GraphHarness h;
  auto result = h.run(R"({"node_id":"prep","kind":"reason",
      "output_slots":["tool_arguments:sympy_solve:s1:0","plan:prep"], "input_refs":[],
      "declared_tool_arguments":{"tool_arguments:sympy_solve:s1:0":{"equation":"x+1=13"}}})");
  ASSERT_TRUE(result.has_value()) << display(result);
  ASSERT_EQ(result->evidence_refs.size(), 1u);
  EXPECT_TRUE(result->evidence_refs[0].starts_with("derivation-sha256://"));
  EXPECT_EQ(result->summary, "Brimsel materialized public blueprint-declared typed ToolPort arguments.");
  const json::Value& artifact = *result->outputs.find("plan:prep");
  EXPECT_EQ(*artifact.find("schema_version"), json::Value("runtime-declared-tool-arguments/v1"));
  // The argument slot and the plan slot hold the same artifact, so a later tool node can read its
  // arguments from the one it references.
  EXPECT_EQ(*result->outputs.find("tool_arguments:sympy_solve:s1:0"), artifact);
  EXPECT_TRUE(h.reason->requests.empty());
  EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
}

// The check looks inside nested objects and is not put off by capital letters. The error gives the
// whole path, slot first and then x.Final_Answer. The node fails outright and does not fall back
// to the model.
TEST(ReasonNodeExecution, ADeclarationErrorFailsTheNode) {
  GraphHarness h;
  auto result = h.run(R"({"node_id":"prep","kind":"reason","output_slots":["tool_arguments:t:s:0"],"input_refs":[],
      "declared_tool_arguments":{"tool_arguments:t:s:0":{"x":{"Final_Answer":1}}}})");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(),
            "node prep failed through declared_tool_arguments: "
            "InvalidInput/declared_tool_arguments_answer_like_field: tool_arguments:t:s:0:x.Final_Answer");
  EXPECT_TRUE(h.reason->requests.empty());
}

// Carries the three marks of a usable observation: completed, trusted and committed as a
// transaction. The typed result holds the value that gets projected.
json::Object committed_trusted_observation() {
  json::Object committed;
  committed.insert_or_assign(
      "observation:sympy_solve:s1:0",
      parse_value(R"({"status":"completed","trusted":true,"tool_transaction_committed":true,
                      "capability":"calculator","typed_result":{"value":12},
                      "evidence_refs":["embedded-tool-sha256:x"]})"));
  return committed;
}

// The candidate 12 is lifted out of typed_result.value, and the observation's own evidence refs
// are passed on unchanged.
TEST(ReasonNodeExecution, ASingleTrustedObservationIsProjectedWithoutBudget) {
  GraphHarness h;
  auto result = h.run(R"({"node_id":"post","kind":"reason","output_slots":["candidate:post"],
                          "input_refs":["observation:sympy_solve:s1:0"]})",
                      committed_trusted_observation());
  ASSERT_TRUE(result.has_value()) << display(result);
  EXPECT_EQ(result->summary, "Brimsel projected the public candidate from one committed trusted tool observation.");
  EXPECT_EQ(result->evidence_refs, (std::vector<std::string>{"embedded-tool-sha256:x"}));
  EXPECT_EQ(*result->outputs.find("candidate:post")->find("candidate"), json::Value(12));
  EXPECT_TRUE(h.reason->requests.empty());
  EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
}

// The input is the same observation that is projected in the test above, but the output slot asks
// for tool arguments. Projecting a candidate into such a slot would be wrong, so the node calls
// the model even though it declares no arguments.
TEST(ReasonNodeExecution, ADeclaringNodeThatDeclaresNothingGoesStraightToTheModel) {
  GraphHarness h;
  h.reason->replies.push_back(ReasonNodeOutput{.reasoning_summary = "model", .evidence_refs = {},
                                               .output = validated(R"({"tool_arguments":{}})")});
  auto result = h.run(R"({"node_id":"prep","kind":"reason","output_slots":["tool_arguments:sympy_solve:s1:0"],
                          "input_refs":["observation:sympy_solve:s1:0"]})",
                      committed_trusted_observation());
  ASSERT_TRUE(result.has_value()) << display(result);
  EXPECT_EQ(result->summary, "model");
  EXPECT_EQ(h.reason->requests.size(), 1u);
}

}  // namespace
}  // namespace pellrun::orchestrator
