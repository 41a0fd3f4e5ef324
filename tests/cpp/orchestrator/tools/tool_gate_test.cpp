/*
 * Tests the tool gate against scripted fakes. The transaction tests give a fake port a contract
 * and an execution reply, run execute_tool_transaction, and compare the outcome with what the port
 * was asked to execute and audit. The record and event tests start from a hand-built set of facts,
 * turn it into a hashed record, and pass that to a fake runtime whose sink keeps or refuses
 * events. The order of steps matters throughout: receipt, contract, preconditions, execution,
 * checks on the observation, audit.
 */
#include "orchestrator/tools/tool_gate.h"

#include <gtest/gtest.h>

#include <functional>

#include "cpp/orchestrator/graph/graph_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::completed_observation;
using testing::port_error;
using testing::ScriptedToolPort;
using testing::tool_contract;
using testing::validated;

constexpr core::PortErrorKind kDeadline = core::PortErrorKind::DeadlineExceeded;

// One row of the transaction table. The defaults fit a call that runs once and is audited once
// without a commit, so rows spell out only what differs.
struct GateCase {
  const char* name;
  // Changes the port after it has been given a matching contract and a completed reply, so each
  // row departs from a working call by just what it sets.
  std::function<void(ScriptedToolPort&)> script;
  // A transaction: its status, summary and whether it committed; an error:
  // its code.
  std::optional<ToolTransactionStatus> status;
  // Compared with the observation's summary when status is set, and with the error's code when it
  // is empty.
  const char* summary_or_code;
  bool committed = false;
  // Stays 1 for a rejected precondition, which is audited though nothing ran. Only the unknown
  // capability expects 0, as there is no contract to build a record from.
  std::size_t audits = 1;
  std::size_t executes = 1;
};

// Covers a transaction's outcomes. An unmet precondition rejects the call before execution; a
// completed observation with the wrong capability, no output, bad evidence or an unmet
// postcondition is quarantined after it. One blank reference spoils the whole evidence list, even
// beside a good one. The input is {"x":1}, so "input.x equals 1" holds and "input.equation exists"
// does not.
TEST(ToolGate, TransactionsReviewEveryObservationAndAuditOnce) {
  const GateCase cases[] = {
      {"committed", [](ScriptedToolPort&) {}, ToolTransactionStatus::Completed,
       "Portable in-process capability sympy_solve completed.", true},
      {"precondition unmet",
       [](ScriptedToolPort& p) { p.contract_reply->preconditions = {"input.equation exists"}; },
       ToolTransactionStatus::Rejected, "Tool precondition failed: input.equation exists", false, 1, 0},
      {"precondition with the result prefix",
       [](ScriptedToolPort& p) { p.contract_reply->preconditions = {"result.x exists"}; },
       ToolTransactionStatus::Rejected, "Tool precondition failed: result.x exists", false, 1, 0},
      {"precondition met", [](ScriptedToolPort& p) { p.contract_reply->preconditions = {"input.x equals 1"}; },
       ToolTransactionStatus::Completed, "Portable in-process capability sympy_solve completed.", true},
      {"capability mismatch",
       [](ScriptedToolPort& p) { p.execute_reply = completed_observation("other_tool"); },
       ToolTransactionStatus::Quarantined, "Tool observation capability did not match the resolved contract."},
      {"contract of another capability",
       [](ScriptedToolPort& p) { p.contract_reply->capability = "other_tool"; }, ToolTransactionStatus::Quarantined,
       "Tool observation capability did not match the resolved contract."},
      {"failed with output kept uncommitted",
       [](ScriptedToolPort& p) {
         // Only status and summary change, so the observation still carries its output; the row
         // shows that a failed status alone prevents the commit.
         p.execute_reply->status = ToolTransactionStatus::Failed;
         p.execute_reply->summary = "tool said no";
       },
       ToolTransactionStatus::Failed, "tool said no"},
      {"no typed result", [](ScriptedToolPort& p) { p.execute_reply->output.reset(); },
       ToolTransactionStatus::Quarantined, "Completed tool observation did not contain a typed result."},
      {"no evidence", [](ScriptedToolPort& p) { p.execute_reply->evidence_refs.clear(); },
       ToolTransactionStatus::Quarantined, "Completed tool observation did not contain reviewed public evidence."},
      {"one mcp reference", [](ScriptedToolPort& p) { p.execute_reply->evidence_refs = {"mcp:sympy/solve"}; },
       ToolTransactionStatus::Completed, "Portable in-process capability sympy_solve completed.", true},
      {"a blank reference beside a good one",
       [](ScriptedToolPort& p) { p.execute_reply->evidence_refs = {"mcp:sympy/solve", " "}; },
       ToolTransactionStatus::Quarantined, "Completed tool observation did not contain reviewed public evidence."},
      {"postcondition unmet",
       [](ScriptedToolPort& p) { p.contract_reply->postconditions = {"result.value equals 13"}; },
       ToolTransactionStatus::Quarantined, "Tool postcondition failed: result.value equals 13"},
      {"postcondition met", [](ScriptedToolPort& p) { p.contract_reply->postconditions = {"result.value equals 12"}; },
       ToolTransactionStatus::Completed, "Portable in-process capability sympy_solve completed.", true},
      {"deadline", [](ScriptedToolPort& p) { p.execute_reply = std::unexpected(port_error(kDeadline, "too_slow")); },
       std::nullopt, "too_slow"},
      {"idempotency conflict",
       [](ScriptedToolPort& p) {
         p.execute_reply = std::unexpected(port_error(core::PortErrorKind::IdempotencyConflict, "fake_conflict"));
       },
       std::nullopt, "fake_conflict"},
      {"audit refused",
       [](ScriptedToolPort& p) { p.audit_error = port_error(core::PortErrorKind::Internal, "embedded_tool_lock_poisoned"); },
       std::nullopt, "embedded_tool_lock_poisoned"},
      {"execute error with the audit refused",
       [](ScriptedToolPort& p) {
         // Both steps fail here, and the audit's code is the one expected back: "flaky" is lost
         // when the failure itself cannot be audited.
         p.execute_reply = std::unexpected(port_error(core::PortErrorKind::Transient, "flaky"));
         p.audit_error = port_error(core::PortErrorKind::Internal, "embedded_tool_lock_poisoned");
       },
       std::nullopt, "embedded_tool_lock_poisoned"},
      {"unknown capability", [](ScriptedToolPort& p) { p.contract_reply.reset(); }, std::nullopt,
       "embedded_tool_capability_unavailable", false, 0, 0},
  };
  for (const GateCase& c : cases) {
    // A fresh port for each row, so that audits and executions counted for one case do not leak
    // into the next.
    ScriptedToolPort port;
    port.contract_reply = tool_contract();
    port.execute_reply = completed_observation();
    // Runs after the defaults are in place, because most scripts edit the contract or reply
    // through the optional or expected that holds it.
    c.script(port);
    auto outcome = execute_tool_transaction(port, testing::test_root(), "sympy_solve", validated(R"({"x":1})"),
                                            std::nullopt);
    // Checked for errors and transactions alike, including rows where the port refuses the audit:
    // the refused attempt counts as well.
    EXPECT_EQ(port.audits.size(), c.audits) << c.name;
    EXPECT_EQ(port.executed.size(), c.executes) << c.name;
    if (!c.status) {
      ASSERT_FALSE(outcome.has_value()) << c.name;
      EXPECT_EQ(outcome.error().code(), c.summary_or_code) << c.name;
      // An error has no call record, so the comparisons below do not apply.
      continue;
    }
    // The streamed error is evaluated only if the assertion fails, so error() is not read on a
    // successful outcome.
    ASSERT_TRUE(outcome.has_value()) << c.name << ": " << outcome.error().display();
    EXPECT_EQ(outcome->call.observation.status, *c.status) << c.name;
    EXPECT_EQ(outcome->call.observation.summary, c.summary_or_code) << c.name;
    EXPECT_EQ(outcome->call.committed_output.has_value(), c.committed) << c.name;
    ASSERT_EQ(port.audits.size(), 1u);
    // The audited record must equal the returned one in full, so a change made to the call after
    // the audit would show up here.
    EXPECT_EQ(port.audits[0], outcome->call) << c.name;
    if (c.committed) {
      // What is committed is the observed output itself, not a reworked copy.
      EXPECT_EQ(outcome->call.committed_output, outcome->call.observation.output);
    }
  }
}

// When the port returns an error there is no observation, so the gate makes one up for the audit.
// Deadline and cancellation keep their own statuses; the two other kinds tried here both become
// Failed.
TEST(ToolGate, ExecutionErrorsAreAuditedAsFailureObservationsThenReturnedUnchanged) {
  struct Case {
    core::PortErrorKind kind;
    ToolTransactionStatus audited;
  };
  const Case cases[] = {{kDeadline, ToolTransactionStatus::TimedOut},
                        {core::PortErrorKind::Cancelled, ToolTransactionStatus::Cancelled},
                        {core::PortErrorKind::IdempotencyConflict, ToolTransactionStatus::Failed},
                        {core::PortErrorKind::Internal, ToolTransactionStatus::Failed}};
  for (const Case& c : cases) {
    ScriptedToolPort port;
    port.contract_reply = tool_contract();
    // The message "detail" is there to be missed: the audited summary below names the code alone.
    const core::PortError error = port_error(c.kind, "port_code", "detail");
    port.execute_reply = std::unexpected(error);
    auto outcome = execute_tool_transaction(port, testing::test_root(), "sympy_solve", validated("{}"), std::nullopt);
    ASSERT_FALSE(outcome.has_value());
    // The caller receives the port's own error, message included, and not one derived from the
    // audited observation.
    EXPECT_EQ(outcome.error(), error);
    ASSERT_EQ(port.audits.size(), 1u);
    const ToolObservation& audited = port.audits[0].observation;
    EXPECT_EQ(audited.status, c.audited);
    EXPECT_EQ(audited.summary, "Tool execution failed with port_code.");
    EXPECT_EQ(audited.capability, "sympy_solve");
    EXPECT_TRUE(audited.evidence_refs.empty());
    // One check for both: a failure observation carries neither an output nor an artifact.
    EXPECT_FALSE(audited.output.has_value() || audited.artifact_ref.has_value());
    EXPECT_FALSE(port.audits[0].committed_output.has_value());
  }
}

TEST(ToolGate, AReceiptIsCheckedFirstAndCarriedIntoTheAuditedRecord) {
  ScriptedToolPort port;
  port.contract_reply = tool_contract();
  port.execute_reply = completed_observation();
  // 63 characters is one short of a full hash, so the receipt is refused.
  auto refused = execute_tool_transaction(port, testing::test_root(), "sympy_solve", validated("{}"),
                                          ToolDispatchReceipt{.profile_hash = std::string(63, 'a')});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code(), "invalid_tool_dispatch_receipt_profile_hash");
  // The contract was not even asked for, which shows that the receipt is checked before the port
  // is touched.
  EXPECT_TRUE(port.contract_calls.empty());
  // Upper-case hex is accepted at the right length, and the comparisons below expect it back in
  // the same case.
  const ToolDispatchReceipt receipt{.profile_hash = std::string(64, 'C'),
                                    .mode = core::ToolDispatchMode::JsonArgumentMaterialization};
  auto outcome = execute_tool_transaction(port, testing::test_root(), "sympy_solve", validated("{}"), receipt);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->call.receipt, receipt);
  EXPECT_EQ(port.audits.at(0).receipt, receipt);
  // The port is shared with the refused call above, so a count of 1 also shows that the refused
  // call did not execute.
  ASSERT_EQ(port.executed.size(), 1u);
  EXPECT_EQ(port.executed[0].contract, tool_contract());
  EXPECT_EQ(port.executed[0].arguments.text(), "{}");
}

// Facts of an uncommitted, timed-out call. The run, trace and call ids and the transaction hash
// are left unset, because tool_gate_transaction_record fills them in.
ToolTransactionRecord sample_facts() {
  ToolTransactionRecord facts;
  facts.node_id = "tool-node";
  facts.attempt = 2;
  facts.capability = "sympy_solve";
  facts.contract_version = "1.0.0";
  facts.contract_hash = std::string(64, 'c');
  facts.status = "timedout";
  facts.summary = "s";
  facts.evidence_refs = {"mcp:a"};
  facts.input_hash = std::string(64, 'd');
  facts.committed = false;
  return facts;
}

// Shows which facts feed the hash by changing them and comparing with the first record.
TEST(ToolGate, TransactionRecordsNameTheCallAndHashAllButSummaryAndArtifact) {
  const ToolTransactionRecord record = tool_gate_transaction_record(testing::test_root(), sample_facts());
  EXPECT_EQ(record.run_id, "run-1");
  EXPECT_EQ(record.trace_id, "trace-1");
  // Built from run, trace, node and attempt; the trailing 2 is the attempt from the facts, so a
  // retry of the same node gets a different call id.
  EXPECT_EQ(record.call_id, "tool-call:run-1:trace-1:tool-node:2");
  // Recomputed over the finished record, which already holds its hash, and still equal: the stored
  // hash is not part of its own input.
  EXPECT_EQ(record.transaction_hash, tool_transaction_hash(record));
  EXPECT_EQ(record.transaction_hash.size(), 64u);

  ToolTransactionRecord other = sample_facts();
  other.summary = "another summary";
  other.artifact_ref = "artifact://x";
  EXPECT_EQ(tool_gate_transaction_record(testing::test_root(), other).transaction_hash, record.transaction_hash);
  // The summary and artifact changes stay in place. They were just shown to leave the hash alone,
  // so the difference comes from output_hash.
  other.output_hash = std::string(64, 'e');
  EXPECT_NE(tool_gate_transaction_record(testing::test_root(), other).transaction_hash, record.transaction_hash);
  ToolTransactionRecord committed = sample_facts();
  committed.committed = true;
  EXPECT_NE(tool_gate_transaction_record(testing::test_root(), committed).transaction_hash, record.transaction_hash);
}

// One record yields three events in a fixed order: admission, execution, then rejection or commit
// according to the committed flag. The admission text also names the runtime's dispatch mode.
TEST(ToolGate, EventsFollowTheTransaction) {
  testing::FakeRuntime fake;
  std::uint64_t sequence = 0;
  const ToolTransactionRecord record = tool_gate_transaction_record(testing::test_root(), sample_facts());
  ASSERT_TRUE(record_tool_gate_events(*fake.runtime, testing::test_root(), sequence, record).has_value());
  // The counter is passed by reference and moves on by one for each event, from 0 to 3.
  EXPECT_EQ(sequence, 3u);
  const auto events = fake.sink->kept();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, "tool_gate_precondition_checked");
  // No dispatch descriptor has been bound to this runtime yet, hence dispatch_unbound.
  EXPECT_EQ(events[0].summary, "ToolGate admitted call tool-call:run-1:trace-1:tool-node:2 input " +
                                   std::string(64, 'd') + " for capability sympy_solve (dispatch_mode=dispatch_unbound).");
  EXPECT_EQ(events[1].kind, "tool_gate_execution_recorded");
  EXPECT_EQ(events[1].summary, "ToolGate recorded call tool-call:run-1:trace-1:tool-node:2 with status timedout.");
  EXPECT_EQ(events[2].kind, "tool_gate_transaction_rejected");
  EXPECT_EQ(events[2].summary,
            "ToolGate rejected transaction tool-call:run-1:trace-1:tool-node:2 with hash " + record.transaction_hash + ".");
  for (const auto& event : events) {
    EXPECT_EQ(event.node_id, "tool-node");
    EXPECT_EQ(event.evidence_refs, (std::vector<std::string>{"mcp:a"}));
  }

  ToolTransactionRecord committed_facts = sample_facts();
  committed_facts.committed = true;
  committed_facts.status = "completed";
  const ToolTransactionRecord committed = tool_gate_transaction_record(testing::test_root(), committed_facts);
  // Bound between the two batches, so only the second admission event reports blueprint_direct.
  ASSERT_TRUE(fake.runtime
                  ->with_tool_dispatch(core::ToolDispatchDescriptorV1{
                      .schema_version = "v1", .mode = core::ToolDispatchMode::BlueprintDirect,
                      .profile_hash = std::string(64, 'a')})
                  .has_value());
  // Carries on with the same counter instead of starting again from 0.
  ASSERT_TRUE(record_tool_gate_events(*fake.runtime, testing::test_root(), sequence, committed).has_value());
  const auto more = fake.sink->kept();
  // The sink still holds the first batch, so the second one sits at indexes 3 to 5.
  ASSERT_EQ(more.size(), 6u);
  EXPECT_TRUE(more[3].summary.ends_with("(dispatch_mode=blueprint_direct)."));
  EXPECT_EQ(more[5].kind, "tool_gate_transaction_committed");
  EXPECT_EQ(more[5].summary, "ToolGate committed transaction tool-call:run-1:trace-1:tool-node:2 with hash " +
                                 committed.transaction_hash + ".");
}

TEST(ToolGate, AFailedEventStopsTheRest) {
  testing::FakeRuntime fake;
  // Refuses the second of the three events, which leaves one before it to succeed and one after it
  // that must not be tried.
  fake.sink->refused_kinds = {"tool_gate_execution_recorded"};
  std::uint64_t sequence = 0;
  const ToolTransactionRecord record = tool_gate_transaction_record(testing::test_root(), sample_facts());
  auto result = record_tool_gate_events(*fake.runtime, testing::test_root(), sequence, record);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(),
            "node tool-node failed through event_sink: IdempotencyConflict/fake_sink_refused: event refused");
  // Two attempts: the kept admission event and the refused one. The closing event was never
  // offered to the sink.
  EXPECT_EQ(fake.sink->attempts.size(), 2u);
  // Only the kept event used up a number; the refused one left the counter where it was.
  EXPECT_EQ(sequence, 1u);
}

}  // namespace
}  // namespace pellrun::orchestrator
