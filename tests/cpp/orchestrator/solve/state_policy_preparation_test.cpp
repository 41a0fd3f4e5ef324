/*
 * Pins down how the records of a run become the public state handed to the state policy. Graph
 * nodes, completed ids, tool transactions, verifications, usage and trace go into one prompt
 * input, where passed checks turn into lemmas, unfinished verify nodes into obligations and
 * uncommitted transactions into failed attempts. The remaining cases cover the event that
 * announces a prepared prompt, the key that separates one run's state from another's, and the
 * error for a failed projection. References are built from the request id, so the expected strings
 * all contain "r-1".
 */
#include "orchestrator/solve/state_policy_preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/orchestrator/run/runtime_fakes.h"
#include "cpp/reasoning/blueprint_fixture.h"

namespace pellrun::orchestrator {
namespace {

using reasoning::testing::parse_or_die;
using testing::FakeRuntime;
using Names = std::vector<std::string>;

// Carries no run id on purpose: the isolation test relies on that to see the request id used in
// its place.
const SolveRequest kRequest{.request_id = "r-1", .problem = "p", .math_signature = "general", .run_id = std::nullopt,
                            .trace_id = std::nullopt};

// The last two nodes are malformed, one without a node_id and one whose kind is a number. They
// have to be passed over without an error, which leaves verify:terminal as the one verify node
// that can still be open.
std::vector<json::Value> graph_nodes() {
  return parse_or_die(
             R"([{"node_id":"s:reason:0","kind":"reason"},{"node_id":"s:verify:0","kind":"verify"},)"
             R"({"node_id":"verify:terminal","kind":"verify"},{"kind":"verify"},{"node_id":"x","kind":7}])")
      .as_array();
}

VerificationRecord verification(std::string node, std::string status, Names evidence) {
  VerificationRecord record;
  record.node_id = std::move(node);
  record.status = std::move(status);
  record.summary = "checked";
  record.evidence_refs = std::move(evidence);
  return record;
}

// The status is "rejected" for committed records too, so a test can tell that the committed flag
// decides what counts as a failed attempt. The evidence is given in reverse order to make sorting
// visible.
ToolTransactionRecord transaction(std::string call, bool committed) {
  ToolTransactionRecord record;
  record.call_id = std::move(call);
  record.status = "rejected";
  record.summary = "contract refused";
  record.evidence_refs = {"z-evidence", "a-evidence"};
  record.transaction_hash = std::string(64, 'f');
  record.committed = committed;
  return record;
}

TEST(StatePolicyPreparationTest, NothingYetStillGivesAnInput) {
  const StatePolicyPromptInput input = build_state_policy_prompt_input(kRequest, {}, {}, {}, {}, {}, 128, "plan", {});
  EXPECT_EQ(input.problem_ref, "problem:r-1");
  EXPECT_TRUE(input.lemmas.empty());
  EXPECT_TRUE(input.open_obligations.empty());
  EXPECT_TRUE(input.failed_attempts.empty());
  EXPECT_TRUE(input.priority_refs.empty());
  EXPECT_TRUE(input.avoid_refs.empty());
  EXPECT_EQ(input.continuation, "plan");
  EXPECT_EQ(input.remaining_units, 128u);
}

TEST(StatePolicyPreparationTest, FactsOfTheRun) {
  const std::vector<VerificationRecord> verifications = {
      verification("s:verify:0", "pass", {"verification://r-1/s:verify:0", "b"}),
      verification("v2", "Pass", {"c"}),
      verification("v3", "fail", {"d"}),
  };
  const std::vector<ToolTransactionRecord> transactions = {transaction("call-1", true), transaction("call-2", false)};
  const std::vector<StatePolicyTraceEntry> trace = {{"run_state_changed", "Solve request entered received state.", {}, 1}};
  const reasoning::SearchBudgetUsage usage{.tokens = 5, .wall_time_ms = 6, .model_calls = 1, .tool_calls = 2,
                                           .verifier_calls = 3};
  // Three ids count as finished work, including "x", whose node has an unusable kind. Finishing
  // s:verify:0 also keeps that node out of the open obligations.
  const std::set<std::string> completed = {"s:reason:0", "s:verify:0", "x"};
  const StatePolicyPromptInput input = build_state_policy_prompt_input(
      kRequest, graph_nodes(), completed, transactions, verifications, usage, 128, "verify", trace);

  ASSERT_EQ(input.lemmas.size(), 1u);  // only exactly "pass"
  EXPECT_EQ(input.lemmas[0].lemma_ref, "lemma://r-1/s:verify:0");
  EXPECT_EQ(input.lemmas[0].verification_ref, "verification://r-1/s:verify:0");
  // The record already lists its own verification reference, so adding that reference again must
  // not double it.
  EXPECT_EQ(input.lemmas[0].evidence_refs, (Names{"b", "verification://r-1/s:verify:0"}));  // once

  ASSERT_EQ(input.open_obligations.size(), 1u);
  EXPECT_EQ(input.open_obligations[0].obligation_ref, "obligation://r-1/verify:terminal");
  EXPECT_EQ(input.open_obligations[0].description, "Complete public verification obligation verify:terminal.");
  EXPECT_EQ(input.open_obligations[0].evidence_refs, (Names{"graph-node://r-1/verify:terminal"}));
  EXPECT_EQ(input.priority_refs, (Names{"obligation://r-1/verify:terminal"}));

  ASSERT_EQ(input.failed_attempts.size(), 1u);
  const StatePolicyFailedAttempt& attempt = input.failed_attempts[0];
  EXPECT_EQ(attempt.attempt_ref, "tool-attempt://r-1/call-2");
  EXPECT_EQ(attempt.module, "brimsel-canonical");
  EXPECT_EQ(attempt.code, "tool_rejected");
  // The transaction hash joins the evidence as a reference of its own, and the whole list is then
  // in sorted order: "a", "tool", "z".
  EXPECT_EQ(attempt.evidence_refs,
            (Names{"a-evidence", "tool-transaction-sha256://" + std::string(64, 'f'), "z-evidence"}));
  EXPECT_EQ(input.avoid_refs, (Names{"tool-attempt://r-1/call-2"}));

  // Only the message of a trace entry reaches the history; its kind is left out.
  EXPECT_EQ(input.public_history, (Names{"Solve request entered received state."}));
  EXPECT_EQ(input.committed_usage, usage);
  // Each completed id costs one unit: 128 - 3 = 125. The usage counters do not enter into it, as
  // the last check shows with empty usage.
  EXPECT_EQ(input.remaining_units, 125u);

  // Three completed ids against a limit of 2 must stop at zero, because an unsigned subtraction
  // would wrap to a huge allowance. The ids count even though the graph passed here is empty.
  EXPECT_EQ(build_state_policy_prompt_input(kRequest, {}, completed, {}, {}, {}, 2, "c", {}).remaining_units, 0u);
}

TEST(StatePolicyPreparationTest, PreparedEvent) {
  FakeRuntime f;
  const core::OperationContext root = testing::test_root();
  std::uint64_t sequence = 0;
  contracts::StatePolicyPromptRecord record;
  record.evidence_refs = {"x", "y", "z"};
  record.invalidated_lemma_refs = {"lemma://r-1/a"};
  record.estimated_prompt_tokens = 600;
  record.source_trace_events = 4;
  record.prompt_state_hash = std::string(64, '0');  // sorts before the other references
  ASSERT_TRUE(record_state_policy_prepared(*f.runtime, root, sequence, "plan", record));
  const PublicTraceEvent event = f.sink->kept().back();
  EXPECT_EQ(event.kind, "state_policy_prepared");
  EXPECT_EQ(event.summary,
            "Prepared algorithm-owned public state at plan boundary: prompt_tokens=600, trace_events=4, "
            "recalled_evidence=3, invalidated_lemmas=1.");
  // The state hash is added as a fourth reference, while the summary still says
  // recalled_evidence=3 because it counts the record's own list. The invalidated lemma shows up as
  // a count only.
  EXPECT_EQ(event.evidence_refs, (Names{"state-policy-sha256://" + std::string(64, '0'), "x", "y", "z"}));
  EXPECT_EQ(event.node_id, "state-policy");
}

TEST(StatePolicyPreparationTest, IsolationOfARun) {
  ExecutionStrategy strategy;
  strategy.source_profile_hash = "source";
  strategy.profile_hash = "effective";
  SolveRequest request = kRequest;
  request.run_id = "run-7";
  // An explicit run id replaces the first part alone; the problem reference still comes from the
  // request id. The hash is that of the effective profile, not of its source.
  EXPECT_EQ(state_policy_isolation_of(request, strategy),
            (StatePolicyIsolation{"run-7", "problem:r-1", "v1", "effective"}));
  EXPECT_EQ(state_policy_isolation_of(kRequest, strategy).run_id, "r-1");
}

TEST(StatePolicyPreparationTest, ProjectionFailure) {
  const SolveError error = state_policy_projection_failure("writer broke");
  // get_if gives null when the error holds another alternative, so the pointer is asserted before
  // it is read.
  const auto* rejected = error.get_if<solve_error::StatePolicyRejected>();
  ASSERT_NE(rejected, nullptr);
  EXPECT_EQ(rejected->error.kind(), core::PortErrorKind::Internal);
  EXPECT_EQ(rejected->error.code(), "state_policy_projection_failed");
  EXPECT_EQ(rejected->error.message(), "writer broke");
}

}  // namespace
}  // namespace pellrun::orchestrator
