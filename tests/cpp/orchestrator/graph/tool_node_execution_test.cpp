/*
 * Follows a tool node from its output slot and failure policy through claim, budget, contract and
 * execution to the recorded transaction. "abort" marks the capability as required and
 * "continue_to_reason" as optional, and this decides which failures end the node and which become
 * an untrusted observation. A host-side claim is taken before any work, and is either counted when
 * the call goes out or given back. The tests script the tool port and then compare the node's
 * outputs, the transaction record, the ledger and the run's usage counters.
 */
#include "orchestrator/graph/tool_node_execution.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/sha256.h"
#include "graph_fakes.h"
#include "orchestrator/tools/tool_identity_records.h"

namespace pellrun::orchestrator {
namespace {

using testing::completed_observation;
using testing::GraphHarness;
using testing::parse_value;
using testing::port_error;
using testing::tool_contract;

// Capability, step and index in one slot name; the node reads its arguments from the committed
// output under this key.
constexpr std::string_view kSlot = "tool_arguments:sympy_solve:s1:0";

// The defaults describe a node whose input and output name the same capability. Slots and refs are
// raw JSON arrays, so a test can pass an empty or mismatched list.
std::string tool_node(std::string_view action, std::string_view slots = R"(["observation:sympy_solve:s1:0"])",
                      std::string_view input_refs = R"(["tool_arguments:sympy_solve:s1:0"])") {
  return std::string(R"({"node_id":"t","kind":"tool","output_slots":)") + std::string(slots) +
         R"(,"input_refs":)" + std::string(input_refs) + R"(,"failure_policy":{"action":")" + std::string(action) +
         R"("}})";
}

// The slot name appears twice: as the key of the committed output and, inside it, as the key of
// the actual arguments {"x":1}.
json::Object prepared_arguments() {
  json::Object committed;
  committed.insert_or_assign(std::string(kSlot),
                             parse_value(R"({"tool_arguments":{"tool_arguments:sympy_solve:s1:0":{"x":1}}})"));
  return committed;
}

std::string display(const std::expected<NodeExecution, SolveError>& result) {
  return result ? "success" : result.error().display();
}

// Shared start of the untrusted summaries. It says "Optional" for required capabilities too.
constexpr std::string_view kUntrustedPrefix = "Optional capability sympy_solve produced an untrusted ";

// One scripted port behaviour with the outcome expected under the given failure policy.
struct ToolCase {
  const char* name;
  const char* action;
  // Runs after the harness has a valid contract and a completed reply, so it only has to change
  // what the case is about.
  std::function<void(testing::ScriptedToolPort&)> script;
  // "trusted", "untrusted:{label}:{sentinel}" or the error display.
  std::string outcome;
};

// A required capability still absorbs Transient, Unavailable and InvalidInput errors, labelled
// failed, unavailable and invalid. A deadline, an idempotency conflict or a completed reply
// without evidence ends its node. For an optional capability those last three become observations
// as well, the first two labelled failed and the third quarantined.
TEST(ToolNodeExecution, PortRepliesBecomeObservationsOrNodeFailures) {
  const std::string kCompleted = "Portable in-process capability sympy_solve completed.";
  const ToolCase cases[] = {
      {"completed, required", "abort", [](auto&) {}, "trusted"},
      {"completed, optional", "continue_to_reason", [](auto&) {}, "trusted"},
      {"transient, required", "abort",
       [](auto& p) { p.execute_reply = std::unexpected(port_error(core::PortErrorKind::Transient, "flaky")); },
       "untrusted:failed:Required tool execution failed recoverably with flaky."},
      {"unavailable, required", "abort",
       [](auto& p) { p.execute_reply = std::unexpected(port_error(core::PortErrorKind::Unavailable, "gone")); },
       "untrusted:unavailable:Required tool execution failed recoverably with gone."},
      {"invalid input, required", "abort",
       [](auto& p) { p.execute_reply = std::unexpected(port_error(core::PortErrorKind::InvalidInput, "bad_args")); },
       "untrusted:invalid:Required tool execution failed recoverably with bad_args."},
      {"deadline, required", "abort",
       [](auto& p) {
         p.execute_reply = std::unexpected(port_error(core::PortErrorKind::DeadlineExceeded, "too_slow", "late"));
       },
       "node t failed through tool: DeadlineExceeded/too_slow: late"},
      {"deadline, optional", "continue_to_reason",
       [](auto& p) { p.execute_reply = std::unexpected(port_error(core::PortErrorKind::DeadlineExceeded, "too_slow")); },
       "untrusted:failed:Optional tool execution failed with too_slow."},
      {"idempotency conflict, required", "abort",
       [](auto& p) {
         p.execute_reply =
             std::unexpected(port_error(core::PortErrorKind::IdempotencyConflict, "fake_conflict", "seen before"));
       },
       "node t failed through tool: IdempotencyConflict/fake_conflict: seen before"},
      {"idempotency conflict, optional", "continue_to_reason",
       [](auto& p) {
         p.execute_reply = std::unexpected(port_error(core::PortErrorKind::IdempotencyConflict, "fake_conflict"));
       },
       "untrusted:failed:Optional tool execution failed with fake_conflict."},
      {"quarantined, required", "abort", [](auto& p) { p.execute_reply->evidence_refs.clear(); },
       "node t failed through tool: Rejected/untrusted_tool_observation: "
       "Completed tool observation did not contain reviewed public evidence."},
      {"quarantined, optional", "continue_to_reason", [](auto& p) { p.execute_reply->evidence_refs.clear(); },
       "untrusted:quarantined:Completed tool observation did not contain reviewed public evidence."},
      {"precondition rejected, optional", "continue_to_reason",
       [](auto& p) { p.contract_reply->preconditions = {"input.equation exists"}; },
       "untrusted:rejected:Tool precondition failed: input.equation exists"},
      {"unknown capability, required", "abort", [](auto& p) { p.contract_reply.reset(); },
       "untrusted:invalid:Required tool execution failed recoverably with embedded_tool_capability_unavailable."},
  };
  for (const ToolCase& c : cases) {
    GraphHarness h;
    // The good replies are set first and the script second; the other way round the defaults would
    // overwrite the case.
    h.tool->contract_reply = tool_contract();
    h.tool->execute_reply = completed_observation();
    c.script(*h.tool);
    // Attempt 2 makes the attempt number visible in the call id and the record.
    auto result = h.run(tool_node(c.action), prepared_arguments(), nullptr, 2);
    // Every case reached the gate: the call was charged and counted.
    EXPECT_EQ(h.committed_usage().tool_calls, 1u) << c.name;
    EXPECT_EQ(h.runtime->run_usage().snapshot().tool_calls, 1u) << c.name;
    // A claim left open would keep taking up a call of the host limit after the node is done.
    EXPECT_EQ(h.runtime->run_usage().open_tool_call_claims(), 0u) << c.name;
    // Outcomes that start with "node " are complete error texts, so they are compared as a whole
    // and the output checks are skipped.
    if (c.outcome.starts_with("node ")) {
      ASSERT_FALSE(result.has_value()) << c.name;
      EXPECT_EQ(result.error().display(), c.outcome) << c.name;
      continue;
    }
    ASSERT_TRUE(result.has_value()) << c.name << ": " << display(result);
    ASSERT_TRUE(result->tool_transaction.has_value());
    const ToolTransactionRecord& record = *result->tool_transaction;
    const json::Value& object = *result->outputs.find("observation:sympy_solve:s1:0");
    EXPECT_EQ(result->outputs.size(), 1u);
    // Built from run, trace, node and attempt, so each attempt gets its own call id.
    EXPECT_EQ(record.call_id, "tool-call:run-1:trace-1:t:2") << c.name;
    EXPECT_EQ(record.attempt, 2u);
    // The hash covers only the arguments of the slot, not the artifact wrapped around them.
    EXPECT_EQ(record.input_hash, core::sha256_hex(R"({"x":1})")) << c.name;
    // The observation repeats the hash and call id of its transaction, which lets a later reader
    // match the two.
    EXPECT_EQ(*object.find("tool_transaction_hash"), json::Value(record.transaction_hash));
    EXPECT_EQ(*object.find("tool_call_id"), json::Value(record.call_id));
    EXPECT_FALSE(result->failed || result->verified_candidate_reused || result->synthesis_format_recovered);
    if (c.outcome == "trusted") {
      EXPECT_TRUE(record.committed);
      EXPECT_EQ(record.status, "completed");
      EXPECT_EQ(record.contract_hash, tool_contract_hash(tool_contract()));
      EXPECT_EQ(record.output_hash, core::sha256_hex(R"({"value":12})"));
      EXPECT_EQ(result->summary, "Math capability sympy_solve returned a trusted completed observation: " + kCompleted);
      EXPECT_EQ(*object.find("trusted"), json::Value(true));
      EXPECT_EQ(*object.find("typed_result"), parse_value(R"({"value":12})"));
      // The member is present with a null value; it is not left out.
      EXPECT_EQ(*object.find("artifact_ref"), json::Value());
      EXPECT_EQ(result->evidence_refs, (std::vector<std::string>{testing::embedded_tool_ref()}));
      continue;
    }
    // The label ends at the first colon and the sentinel may hold more of them:
    // "untrusted:rejected:Tool precondition failed: input.equation exists" gives the label
    // "rejected" and keeps the second colon in the sentinel.
    const std::string rest = c.outcome.substr(std::string_view("untrusted:").size());
    const std::string label = rest.substr(0, rest.find(':'));
    const std::string sentinel = rest.substr(rest.find(':') + 1);
    const std::string summary = std::string(kUntrustedPrefix) + label +
                                " observation; post-tool reasoning will receive only the explicit failure sentinel: " +
                                sentinel;
    EXPECT_FALSE(record.committed) << c.name;
    EXPECT_EQ(record.status, label) << c.name;
    EXPECT_EQ(record.summary, summary) << c.name;
    EXPECT_EQ(result->summary, summary) << c.name;
    EXPECT_TRUE(result->evidence_refs.empty());
    EXPECT_EQ(*object.find("status"), json::Value(label));
    EXPECT_EQ(*object.find("trusted"), json::Value(false));
    // The value of an untrusted call never reaches the output, even when the port returned one, as
    // in the quarantined case; later nodes see the sentinel alone.
    EXPECT_EQ(object.find("typed_result"), nullptr);
    EXPECT_EQ(*object.find("tool_transaction_committed"), json::Value(false));
  }
}

// A quarantined reply was received, so its record names the real contract and hashes the output. A
// failed call gives no output, and its record uses the "unavailable" identity, although the port
// had a contract to offer.
TEST(ToolNodeExecution, UntrustedContractIdentityFollowsWhetherAContractWasResolved) {
  GraphHarness h;
  h.tool->contract_reply = tool_contract();
  h.tool->execute_reply = completed_observation();
  // Removing the evidence is enough to turn a completed reply into a quarantined one.
  h.tool->execute_reply->evidence_refs.clear();
  auto quarantined = h.run(tool_node("continue_to_reason"), prepared_arguments());
  ASSERT_TRUE(quarantined.has_value());
  EXPECT_EQ(quarantined->tool_transaction->contract_version, "1.0.0");
  EXPECT_EQ(quarantined->tool_transaction->contract_hash, tool_contract_hash(tool_contract()));
  EXPECT_EQ(quarantined->tool_transaction->output_hash, core::sha256_hex(R"({"value":12})"));

  GraphHarness failed;
  failed.tool->contract_reply = tool_contract();
  failed.tool->execute_reply = std::unexpected(port_error(core::PortErrorKind::Transient, "flaky"));
  auto absorbed = failed.run(tool_node("abort"), prepared_arguments());
  ASSERT_TRUE(absorbed.has_value());
  EXPECT_EQ(absorbed->tool_transaction->contract_version, "unavailable");
  EXPECT_EQ(absorbed->tool_transaction->contract_hash, tool_contract_unavailable_hash("sympy_solve"));
  EXPECT_FALSE(absorbed->tool_transaction->output_hash.has_value());
  // The port audited the failed call before the node absorbed it.
  ASSERT_EQ(failed.tool->audits.size(), 1u);
  EXPECT_EQ(failed.tool->audits[0].observation.status, ToolTransactionStatus::Failed);
}

// The key is made of run, trace and node without the attempt, so the port can recognise a retry of
// the same call. The call id, by contrast, does change with the attempt.
TEST(ToolNodeExecution, EveryAttemptSharesTheNodesIdempotencyKey) {
  GraphHarness h;
  h.tool->contract_reply = tool_contract();
  h.tool->execute_reply = completed_observation();
  for (std::uint32_t attempt : {1u, 2u, 3u}) ASSERT_TRUE(h.run(tool_node("abort"), prepared_arguments(), nullptr, attempt));
  EXPECT_EQ(h.tool->execute_operation_ids, (std::vector<std::string>{"t", "t", "t"}));
  EXPECT_EQ(h.tool->execute_keys, (std::vector<std::string>{"run-1:trace-1:t", "run-1:trace-1:t", "run-1:trace-1:t"}));
}

// These failures occur while the arguments are being located: no slot is referenced, or the slot
// belongs to the capability "other". Both are absorbed under either policy, before any budget is
// charged and before the port executes anything.
TEST(ToolNodeExecution, BoundaryFailuresBecomeUntrustedObservationsWithoutCountingACall) {
  struct Case {
    const char* action;
    const char* input_refs;
    const char* sentinel;
    const char* label;
  };
  const Case cases[] = {
      {"abort", "[]", "Tool boundary failed before dispatch at tool with tool_arguments_slot_missing.", "invalid"},
      {"continue_to_reason", R"(["tool_arguments:other:s1:0"])",
       "Tool boundary failed before dispatch at tool with tool_arguments_capability_mismatch.", "invalid"},
  };
  for (const Case& c : cases) {
    GraphHarness h;
    auto result = h.run(tool_node(c.action, R"(["observation:sympy_solve:s1:0"])", c.input_refs), prepared_arguments());
    ASSERT_TRUE(result.has_value()) << display(result);
    const ToolTransactionRecord& record = *result->tool_transaction;
    EXPECT_EQ(record.status, c.label);
    EXPECT_TRUE(record.summary.ends_with(c.sentinel)) << record.summary;
    EXPECT_EQ(record.contract_version, "unavailable");
    EXPECT_EQ(record.contract_hash, tool_contract_unavailable_hash("sympy_solve"));
    // Cuts the error code out of the sentinel. "... at tool with tool_arguments_slot_missing."
    // becomes "tool_arguments_slot_missing.", and the final dot is dropped below.
    const std::string code = std::string(c.sentinel).substr(std::string_view("Tool boundary failed before dispatch at tool with ").size());
    // There are no arguments to hash, so the input hash is derived from the node, the capability,
    // the boundary stage and the error.
    EXPECT_EQ(record.input_hash,
              tool_boundary_failure_input_hash("t", "sympy_solve", "tool",
                                               port_error(core::PortErrorKind::InvalidInput, code.substr(0, code.size() - 1))));
    EXPECT_FALSE(record.output_hash.has_value());
    EXPECT_TRUE(h.tool->executed.empty());
    EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
    EXPECT_EQ(h.runtime->run_usage().snapshot().tool_calls, 0u);
    // The claim was taken before the arguments were read, so this path has to give it back.
    EXPECT_EQ(h.runtime->run_usage().open_tool_call_claims(), 0u);
  }
}

// In BlueprintDirect mode the arguments go through the materializer first. An Unavailable error
// from it is absorbed for both policies, and the summary names the stage as tool-materializer
// instead of tool.
TEST(ToolNodeExecution, AnUnavailableMaterializerIsAbsorbedForRequiredAndOptionalCapabilities) {
  for (const char* action : {"abort", "continue_to_reason"}) {
    GraphHarness h;
    ASSERT_TRUE(h.runtime
                    ->with_tool_dispatch(core::ToolDispatchDescriptorV1{
                        .schema_version = "v1", .mode = core::ToolDispatchMode::BlueprintDirect,
                        .profile_hash = std::string(64, 'a')})
                    .has_value());
    // Its reply is left at the default, which reports that the materializer is unavailable.
    auto materializer = std::make_shared<testing::ScriptedMaterializer>();
    h.runtime->set_argument_materializer(materializer);
    h.tool->contract_reply = tool_contract();
    auto result = h.run(tool_node(action), prepared_arguments());
    ASSERT_TRUE(result.has_value()) << display(result);
    const ToolTransactionRecord& record = *result->tool_transaction;
    EXPECT_EQ(record.status, "unavailable");
    EXPECT_EQ(record.contract_version, "unavailable");
    EXPECT_FALSE(record.output_hash.has_value());
    EXPECT_TRUE(record.summary.ends_with(
        "Tool boundary failed before dispatch at tool-materializer with python_blueprint_materializer_unavailable."));
    // Asked once and not retried, and the tool itself is not run without arguments.
    EXPECT_EQ(materializer->requests.size(), 1u);
    EXPECT_TRUE(h.tool->executed.empty());
  }
}

// A cancellation must stop the node even when the capability is optional; absorbing it would let
// the graph carry on after a stop.
TEST(ToolNodeExecution, MaterializerErrorsOfOtherKindsEndTheNode) {
  GraphHarness h;
  ASSERT_TRUE(h.runtime
                  ->with_tool_dispatch(core::ToolDispatchDescriptorV1{
                      .schema_version = "v1", .mode = core::ToolDispatchMode::BlueprintDirect,
                      .profile_hash = std::string(64, 'a')})
                  .has_value());
  auto materializer = std::make_shared<testing::ScriptedMaterializer>();
  // The kind decides the outcome here, since the code and message are only passed through to the
  // error text.
  materializer->reply = std::unexpected(port_error(core::PortErrorKind::Cancelled, "operation_cancelled", "stop"));
  h.runtime->set_argument_materializer(materializer);
  h.tool->contract_reply = tool_contract();
  auto result = h.run(tool_node("continue_to_reason"), prepared_arguments());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(), "node t failed through tool-materializer: Cancelled/operation_cancelled: stop");
  // The claim is given back on the error path too, not just when a node result is returned.
  EXPECT_EQ(h.runtime->run_usage().open_tool_call_claims(), 0u);
}

// The capability is the text between "observation:" and the next colon, or up to the end if there
// is none.
TEST(ToolNodeExecution, TheCapabilityComesFromTheFirstNamingSlot) {
  // The first two slots have an empty name and are skipped, so the third one decides.
  const std::string slots[] = {"observation:", "observation::more", "observation:sympy_solve:x"};
  EXPECT_EQ(tool_output_capability(slots), "sympy_solve");
  const std::string only_bare[] = {"observation:", "answer"};
  EXPECT_FALSE(tool_output_capability(only_bare).has_value());
  const std::string whole[] = {"observation:calc"};
  EXPECT_EQ(tool_output_capability(whole), "calc");

  // No contract or reply is scripted, as these graph errors are found before the port is needed.
  GraphHarness h;
  auto no_capability = h.run(tool_node("abort", R"(["observation:"])"), prepared_arguments());
  ASSERT_FALSE(no_capability.has_value());
  EXPECT_EQ(no_capability.error().display(), "invalid executable graph: tool output capability");
  // An unknown action and a missing policy give the same error; there is no default action.
  auto bad_policy = h.run(tool_node("retry"), prepared_arguments());
  ASSERT_FALSE(bad_policy.has_value());
  EXPECT_EQ(bad_policy.error().display(), "invalid executable graph: node.failure_policy.action");
  auto no_policy = h.run(R"({"node_id":"t","kind":"tool","output_slots":["observation:c"],"input_refs":[]})");
  ASSERT_FALSE(no_policy.has_value());
  EXPECT_EQ(no_policy.error().display(), "invalid executable graph: node.failure_policy.action");
}

// The claim comes first, so a refusal leaves no reservation, no charge, and not even a contract
// lookup.
TEST(ToolNodeExecution, TheHostToolCallLimitIsClaimedBeforeAnyWork) {
  GraphHarness h;
  h.tool->contract_reply = tool_contract();
  h.tool->execute_reply = completed_observation();
  // Eight recorded calls use up the harness's limit, which makes the next run the ninth.
  for (int i = 0; i < 8; ++i) h.runtime->run_usage().record_tool_call();
  auto ninth = h.run(tool_node("abort"), prepared_arguments());
  ASSERT_FALSE(ninth.has_value());
  EXPECT_EQ(ninth.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(h.ledger->open_reservations(), 0u);
  EXPECT_EQ(h.committed_usage(), SearchBudgetUsage{});
  EXPECT_TRUE(h.tool->contract_calls.empty() && h.tool->executed.empty());

  // A limit of 0 switches the check off.
  h.set_max_tool_calls(0);
  ASSERT_TRUE(h.run(tool_node("abort"), prepared_arguments()).has_value());
  // Without a limit the call is still counted: eight recorded plus this one.
  EXPECT_EQ(h.runtime->run_usage().snapshot().tool_calls, 9u);
}

// An open claim takes up room under the limit before it is counted. With a limit of 1 the run is
// refused although the number of calls is still 0.
TEST(ToolNodeExecution, AnOpenClaimHoldsTheLastCallUntilItIsGivenBack) {
  GraphHarness h;
  h.set_max_tool_calls(1);
  h.tool->contract_reply = tool_contract();
  h.tool->execute_reply = completed_observation();
  std::optional<ToolCallClaim> other = h.runtime->run_usage().claim_tool_call(1);
  ASSERT_TRUE(other.has_value());
  auto refused = h.run(tool_node("abort"), prepared_arguments());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), SolveErrorKind::BudgetExhausted);
  // Giving the claim back frees the only call, and the following run can take it.
  other->release();
  ASSERT_TRUE(h.run(tool_node("abort"), prepared_arguments()).has_value());
  EXPECT_EQ(h.runtime->run_usage().snapshot().tool_calls, 1u);
}

// Here the request budget allows one call while the host limit leaves room for more. The second
// run gets its claim and is then refused by the ledger, so the claim has to be returned and the
// count stays at 1.
TEST(ToolNodeExecution, ARefusedBudgetGivesTheClaimBack) {
  RequestBudgetLimits limits = testing::roomy_request_limits();
  limits.max_tool_calls = 1;
  GraphHarness h(limits);
  h.tool->contract_reply = tool_contract();
  h.tool->execute_reply = completed_observation();
  ASSERT_TRUE(h.run(tool_node("abort"), prepared_arguments()).has_value());
  auto refused = h.run(tool_node("abort"), prepared_arguments());
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(h.runtime->run_usage().snapshot().tool_calls, 1u);
  EXPECT_EQ(h.runtime->run_usage().open_tool_call_claims(), 0u);
  EXPECT_EQ(h.tool->executed.size(), 1u);
}

// The limit is compared with counted calls plus open claims, so two open claims fill a limit of 2
// while the count is still 0.
TEST(ToolCallClaim, CommitCountsReleaseGivesBackAndResetDropsClaims) {
  // Declared before the claims, so it is destroyed after them; a claim that is still open can give
  // itself back to it.
  RunUsage usage;
  auto first = usage.claim_tool_call(2);
  auto second = usage.claim_tool_call(2);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(usage.claim_tool_call(2).has_value());
  EXPECT_EQ(usage.snapshot().tool_calls, 0u);
  first->commit();
  // Committing again does nothing; a double count would show up as 2 in the next check.
  first->commit();
  EXPECT_EQ(usage.snapshot().tool_calls, 1u);
  EXPECT_EQ(usage.open_tool_call_claims(), 1u);
  // Destroying a claim that was not committed releases it.
  second.reset();
  EXPECT_EQ(usage.open_tool_call_claims(), 0u);
  // One counted call leaves room for one more. The claim is a temporary and is given back at the
  // end of the statement.
  EXPECT_TRUE(usage.claim_tool_call(2).has_value());
  // A limit of 0 grants a claim without a check.
  auto stale = usage.claim_tool_call(0);
  usage.reset();
  // The reset has already dropped this claim. Releasing it afterwards must have no effect, as
  // subtracting from an open count of zero would corrupt it.
  stale->release();
  EXPECT_EQ(usage.open_tool_call_claims(), 0u);
  EXPECT_EQ(usage.snapshot().tool_calls, 0u);
}

}  // namespace
}  // namespace pellrun::orchestrator
