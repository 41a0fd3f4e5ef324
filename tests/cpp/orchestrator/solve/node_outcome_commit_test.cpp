/*
 * Checks how the finished outcome of one graph node is folded into a run. Most tests build a
 * GraphLoop from graph text, hand commit a NodeExecution, then compare three things: the returned
 * error, the run state and the ordered kinds of trace events. Terminal passes are shared between
 * that state and the runtime, so synthesis tests must have one committed before a recovery can
 * succeed. The last tests call the helpers directly: the lemma builder, the reuse of a portfolio
 * verifier pass, and the merge of outputs into artifacts.
 */
#include "orchestrator/solve/node_outcome_commit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph_loop_fixtures.h"
#include "orchestrator/answers/terminal_candidate_commit.h"
#include "orchestrator/answers/synthesis_checks.h"

namespace pellrun::orchestrator {
namespace {

using testing::graph_text;
using testing::GraphLoop;
using testing::node_text;
using testing::parse_value;
using testing::pass_record;
using Names = std::vector<std::string>;

// Two verifiers claim the terminal slot for the same candidate, so a test can commit v1 and then
// try a competing pass from v2. The synthesize node s is there for the fallback and recovery
// tests.
const std::string kVerifyGraph =
    graph_text(node_text("v1", "verify", R"(["verification:terminal"])", R"(["candidate:r"])") + "," +
               node_text("v2", "verify", R"(["verification:terminal"])", R"(["candidate:r"])") + "," +
               node_text("s", "synthesize", R"(["competition_result"])"));

// Wraps a verifier record the way a verify node would return it, with the record's evidence
// repeated on the outcome. The evidence is copied before the record is moved; in the other order
// it would be read from a moved-from object.
NodeExecution decided(VerificationRecord record) {
  NodeExecution outcome;
  outcome.evidence_refs = record.evidence_refs;
  outcome.verification = std::move(record);
  return outcome;
}

// Every branch carries the same summary and candidate, so differences in the results can come only
// from the id, status, selection flag and evidence.
OutcomeRecord branch(std::string id, std::string status, bool selected, std::vector<std::string> evidence) {
  return OutcomeRecord{.branch_id = std::move(id), .status = std::move(status), .summary = "s",
                       .candidate = json::Value(12), .evidence_refs = std::move(evidence), .selected = selected};
}

// A terminal pass is written to the run state, the runtime and the ledger in one commit. A later
// pass with a different answer must disturb none of what the first one stored.
TEST(NodeOutcomeCommit, ATerminalPassBecomesTheRunsOneCommit) {
  GraphLoop f(kVerifyGraph);
  ASSERT_TRUE(f.commit("v1", decided(pass_record("v1", json::Value(12), true))));
  // This has to be an ASSERT, because the next line dereferences the commit and a null one must
  // end the test first.
  ASSERT_NE(f.st().terminal_commit, nullptr);
  EXPECT_EQ(f.st().terminal_commit->answer, json::Value(12));
  // Compares the handles, not the answers: the state and the runtime must refer to the same commit
  // object.
  EXPECT_EQ(f.st().terminal_commit, f.runtime->terminal_candidate_commit());
  ASSERT_TRUE(f.ledger->best_candidate().has_value());
  // The ledger traces its best candidate back to the verifier evidence reference, not to the id of
  // the node that produced it.
  EXPECT_EQ(f.ledger->best_candidate()->source_ref, "verifier-audit:memory:1");
  // The order is part of the contract: the attempt is reported first, then the decision, and
  // prompt state is prepared only after the decision.
  EXPECT_EQ(f.kinds(), (Names{"node_attempt_completed", "verification_completed", "state_policy_prepared"}));
  EXPECT_NE(f.events_of("state_policy_prepared")[0].summary.find(" at verify boundary: "), std::string::npos);
  EXPECT_EQ(f.st().verification_records.size(), 1u);
  EXPECT_EQ(f.st().completion_order, (Names{"v1"}));

  // A second terminal pass stops the run; the first commit stays.
  const auto first = f.st().terminal_commit;
  // The candidate is 13 rather than 12, so an overwritten first commit would show up in the answer
  // as well as in the handle.
  auto second = f.commit("v2", decided(pass_record("v2", json::Value(13), true)));
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().display(), "verification rejected at v2 with status multiple_terminal_candidate_commits");
  EXPECT_EQ(f.st().terminal_commit, first);
  EXPECT_EQ(f.runtime->terminal_candidate_commit(), first);
  // A refused verifier stays open; only the node whose pass was accepted counts as completed.
  EXPECT_FALSE(f.st().completed("v2"));
}

TEST(NodeOutcomeCommit, ATerminalPassWithoutEvidenceIsRefused) {
  GraphLoop f(kVerifyGraph);
  // The explicit empty list replaces the evidence that the fixture otherwise supplies. Status,
  // candidate and terminal flag are the same as in the accepted case, so the missing evidence
  // alone causes the refusal.
  auto refused = f.commit("v1", decided(pass_record("v1", json::Value(12), true, {})));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(),
            "verification rejected at v1 with status terminal_pass_requires_non_neutral_evidence");
  EXPECT_EQ(f.st().terminal_commit, nullptr);
}

// A record marked terminal is still stopped when its status is not pass. The second half sends a
// decision through verification_records, the path for decisions reused from another node, and
// expects the same stop.
TEST(NodeOutcomeCommit, ANonPassDecisionStopsTheRunAndLeavesTheNodeOpen) {
  GraphLoop f(kVerifyGraph);
  auto stopped = f.commit("v1", decided(pass_record("v1", json::Value(12), true, {"verifier-audit:a"}, "fail")));
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().display(), "verification rejected at v1 with status fail");
  // The attempt and the decision are published before the rejection, so the trace explains why the
  // run stopped even though commit returns an error. No state_policy_prepared follows, unlike
  // after a pass.
  EXPECT_EQ(f.kinds(), (Names{"node_attempt_completed", "verification_completed", "verification_rejected"}));
  const PublicTraceEvent rejected = f.events_of("verification_rejected")[0];
  EXPECT_EQ(rejected.summary, "Verifier rejected v1 with status fail.");
  EXPECT_EQ(rejected.evidence_refs, (Names{"verifier-audit:a"}));
  EXPECT_FALSE(f.st().completed("v1"));
  // The rejected decision lives on in the trace only; it must not enter the run's verification
  // records.
  EXPECT_TRUE(f.st().verification_records.empty());

  // A reused decision is announced before it is judged.
  GraphLoop g(kVerifyGraph);
  NodeExecution reused;
  reused.verification_records.push_back(pass_record("v2", json::Value(12), false, {"verifier-audit:b"}, "unavailable"));
  ASSERT_FALSE(g.commit("v1", std::move(reused)));
  const auto completed = g.events_of("verification_completed");
  // The reused decision is the second of the two events, hence index 1 below. Its event names v2,
  // where the decision was made, although v1 is the node being committed.
  ASSERT_EQ(completed.size(), 2u);
  EXPECT_EQ(completed[1].summary, "Reused selected portfolio verifier decision for v2 with status unavailable: checked");
  EXPECT_EQ(completed[1].node_id, "v2");
  EXPECT_EQ(g.kinds().back(), "verification_rejected");
}

// Each strategy branch gets an event and an outcome record, whatever its status, but the selected
// portfolio outcome changes only for a selected branch that brings evidence.
TEST(NodeOutcomeCommit, BranchOutcomesAndFeedbackPatchesAreRecorded) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
  NodeExecution outcome;
  // The order matters: a comes before b, so if b's lack of evidence were ignored, b would be the
  // later selected branch and replace a.
  outcome.strategy_candidates = {branch("a", "pass", true, {"verifier-audit:a"}),
                                 branch("b", "pass", true, {}), branch("c", "fail", false, {"verifier-audit:c"})};
  contracts::StrategyFeedbackPatch patch;
  patch.patch_id = "patch-1";
  patch.target_node_id = "r";
  patch.revision = 2;
  patch.evidence_refs = {"artifact://p"};
  outcome.applied_patches = {patch};
  ASSERT_TRUE(f.commit("r", std::move(outcome)));

  // b is announced as selected but, without evidence, does not replace a.
  ASSERT_TRUE(f.st().selected_portfolio_outcome.has_value());
  EXPECT_EQ(f.st().selected_portfolio_outcome->branch_id, "a");
  const auto evaluated = f.events_of("strategy_candidate_evaluated");
  ASSERT_EQ(evaluated.size(), 3u);
  EXPECT_EQ(evaluated[0].summary, "Strategy branch a was pass and selected: s");
  EXPECT_EQ(evaluated[1].summary, "Strategy branch b was pass and selected: s");
  // An unselected branch leaves out the words "and selected", and its event is filed under the
  // branch id, not under the committing node r.
  EXPECT_EQ(evaluated[2].summary, "Strategy branch c was fail: s");
  EXPECT_EQ(evaluated[2].node_id, "c");
  EXPECT_EQ(f.st().outcome_records.size(), 3u);
  const PublicTraceEvent patched = f.events_of("plan_patched")[0];
  EXPECT_EQ(patched.summary, "Admitted generic strategy feedback patch patch-1 at revision 2.");
  EXPECT_EQ(patched.node_id, "r");
  EXPECT_EQ(patched.evidence_refs, (Names{"artifact://p"}));
  EXPECT_EQ(f.st().feedback_patches.size(), 1u);
  // A reason node prepares no prompt state.
  EXPECT_TRUE(f.events_of("state_policy_prepared").empty());
}

// One commit of r also completes the nodes its winning portfolio branch already ran. Each kind of
// lineage node reports differently: t as a tool completion, v as a terminal verifier and w as a
// plain graph node.
TEST(NodeOutcomeCommit, LineageNodesCompleteOnceWithTheirOwnEvents) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])") + "," +
                         node_text("t", "tool", R"(["observation:t"])") + "," +
                         node_text("v", "verify", R"(["verification:terminal"])", R"(["candidate:r"])") + "," +
                         node_text("w", "reason", R"(["candidate:w"])") + "," +
                         node_text("x", "reason", R"(["candidate:x"])")));
  // Marks x as known before the commit, with the status false. The outcome later lists x with
  // true, so an overwritten status would be visible.
  f.st().completion_status.emplace("x", false);
  NodeExecution outcome;
  outcome.summary = "Portfolio winner.";
  outcome.evidence_refs = {"verifier-audit:memory:1"};
  ToolTransactionRecord transaction;
  transaction.call_id = "call-1";
  transaction.node_id = "t";
  transaction.capability = "sympy_solve";
  transaction.status = "completed";
  transaction.summary = "x = 12";
  transaction.evidence_refs = {"embedded-tool-sha256:abc"};
  transaction.committed = true;
  outcome.tool_transaction = transaction;
  // This record belongs to v, not to the committing node r, yet as a terminal pass with evidence
  // it still becomes the run's terminal commit, as checked at the end.
  outcome.verification_records = {pass_record("v", json::Value(12), true)};
  // The flag beside each id is the status stored on completion. Whether a node is skipped depends
  // on its id already being present: x is passed over although its stored status is false.
  outcome.executed_nodes = {{"t", false}, {"v", false}, {"w", true}, {"x", true}};
  outcome.outputs.insert_or_assign("candidate:r", parse_value(R"({"candidate":12})"));
  ASSERT_TRUE(f.commit("r", std::move(outcome)));

  // Events of the whole outcome come first: the attempt, the three tool gate steps, the summary
  // and the verification. The lineage nodes follow in the order of executed_nodes, here t, v and
  // w.
  EXPECT_EQ(f.kinds(), (Names{"node_attempt_completed", "tool_gate_precondition_checked",
                              "tool_gate_execution_recorded", "tool_gate_transaction_committed", "reasoning_summary",
                              "verification_completed", "tool_completed", "portfolio_graph_node_committed",
                              "portfolio_graph_node_committed"}));
  EXPECT_EQ(f.events_of("reasoning_summary")[0].summary, "Portfolio winner.");
  const PublicTraceEvent tool = f.events_of("tool_completed")[0];
  EXPECT_EQ(tool.summary, "Math capability sympy_solve returned a selected portfolio observation: x = 12");
  EXPECT_EQ(tool.evidence_refs, (Names{"embedded-tool-sha256:abc"}));
  EXPECT_EQ(tool.node_id, "t");
  const auto committed = f.events_of("portfolio_graph_node_committed");
  EXPECT_EQ(committed[0].summary, "Committed selected portfolio terminal verifier node v from prior Pass evidence.");
  EXPECT_EQ(committed[1].summary, "Committed selected portfolio lineage graph node w.");
  // The outcome's own evidence, verifier-audit:memory:1, is not lent to w, which has none of its
  // own.
  EXPECT_TRUE(committed[1].evidence_refs.empty());
  // x was complete already: no event, no admission, its status kept.
  EXPECT_EQ(f.st().completion_order, (Names{"r", "t", "v", "w"}));
  EXPECT_FALSE(f.st().completion_status.at("x"));
  EXPECT_TRUE(f.st().completion_status.at("w"));
  // Three admissions stand for t, v and w. The commit does not charge r itself, and x costs
  // nothing because it was already complete.
  EXPECT_EQ(f.runtime->run_usage().snapshot().nodes, 3u);
  EXPECT_EQ(f.st().tool_transactions.size(), 1u);
  ASSERT_NE(f.st().terminal_commit, nullptr);
  // Outputs of the outcome end up among the run's artifacts under their own names, where later
  // nodes can look them up.
  EXPECT_EQ(f.st().artifacts.find("candidate:r")->find("candidate")->as_u64(), 12u);
}

// Lineage nodes use the same node budget as nodes the loop starts itself, so a portfolio cannot
// add completed nodes past the limit.
TEST(NodeOutcomeCommit, LineageNodesAreAdmittedAgainstTheBudget) {
  RequestBudgetLimits limits = testing::roomy_request_limits();
  limits.max_nodes = 1;
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])") + "," +
                             node_text("a", "reason", R"(["candidate:a"])") + "," +
                             node_text("b", "reason", R"(["candidate:b"])")),
              std::nullopt, limits);
  // Uses up the single permitted node. The commit then has to refuse at a, the first lineage node,
  // and must not mark it complete.
  ASSERT_TRUE(f.ledger->admit_node());
  NodeExecution outcome;
  outcome.executed_nodes = {{"a", false}, {"b", false}};
  auto refused = f.commit("r", std::move(outcome));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_FALSE(f.st().completed("a"));
}

// When the budget runs out after a terminal pass, synthesis can still finish by reusing the
// verified candidate. Because exhaustion cancels the run's token, the remaining events need a
// context of their own.
TEST(NodeOutcomeCommit, ABudgetFallbackReusesTheVerifiedCandidateInAFreshContext) {
  RequestBudgetLimits limits = testing::roomy_request_limits();
  limits.max_tokens = 100;
  GraphLoop f(kVerifyGraph, std::nullopt, limits);
  // The pass must be in place before the fallback. It adds nothing to the event list, which is why
  // the kinds checked below start with the fallback itself.
  f.commit_terminal(pass_record("v1", json::Value(12), true));
  // The synthesis call would cross the token limit: the exhaustion is
  // recorded and the run's token cancelled.
  ASSERT_FALSE(f.ledger->reserve(BudgetPhase::TerminalSynthesis,
                                 SearchBudgetUsage{.tokens = 500, .wall_time_ms = 0, .model_calls = 1}));
  ASSERT_TRUE(f.root.cancellation().is_cancelled());

  NodeExecution outcome;
  outcome.verified_candidate_reused = true;
  outcome.summary = "Reused the terminally verified candidate.";
  outcome.outputs.insert_or_assign("competition_result", parse_value(R"({"answer":12})"));
  ASSERT_TRUE(f.commit("s", std::move(outcome)));

  // There is no node_attempt_completed here: the fallback event takes its place, in contrast to a
  // format recovery, which reports both.
  EXPECT_EQ(f.kinds(), (Names{"run_budget_exhausted_verified_candidate_reused", "synthesis_completed"}));
  const PublicTraceEvent reused = f.events_of("run_budget_exhausted_verified_candidate_reused")[0];
  EXPECT_EQ(reused.summary,
            "Request budget exhausted at Some(Request(Tokens))/Some(TerminalSynthesis); attempted(model_calls=1, "
            "tokens=500, tools=0, verifiers=0, local_admission_cost_micro_usd=5000); committed_usage(model_calls=0, "
            "tokens=0, tools=0, verifiers=0, wall_ms=0, local_admission_cost_micro_usd=0); "
            "cost_usage_source=local_admission_budget, cost_model_version=local-reserved-token-ceiling-v1; no new "
            "callback was dispatched and the terminally verified candidate was reused.");
  EXPECT_EQ(reused.evidence_refs, (Names{"budget://req-1/terminal-fallback"}));
  EXPECT_EQ(reused.node_id, "s");
  ASSERT_TRUE(f.st().portfolio_budget_context.has_value());
  // The replacement context is neither cancelled nor bound by a deadline, although the root was
  // cancelled above.
  EXPECT_FALSE(f.st().portfolio_budget_context->cancellation().is_cancelled());
  EXPECT_EQ(f.st().portfolio_budget_context->deadline(), std::nullopt);
  // Compares addresses, so event_context must hand out the stored replacement itself and not the
  // root or a copy.
  EXPECT_EQ(&f.st().event_context(f.root), &*f.st().portfolio_budget_context);
  EXPECT_TRUE(f.st().completed("s"));

  // The exhaustion and the way out of it are also written to the failure trace, as one budget
  // failure paired with one recovery attempt.
  const core::FailureTrace trace = f.trace();
  ASSERT_EQ(trace.failures().size(), 1u);
  EXPECT_EQ(trace.failures()[0].category, core::FailureCategory::Budget);
  ASSERT_EQ(trace.recovery_attempts().size(), 1u);
  EXPECT_EQ(trace.recovery_attempts()[0].operation, "terminal-synthesis:reuse-verified-candidate");
}

// Reuse can be committed without any refused reservation. The phase and the limit then print as
// None and the attempted usage as zeros, rather than the commit failing.
TEST(NodeOutcomeCommit, ABudgetFallbackWithoutARecordedExhaustionPrintsNone) {
  GraphLoop f(kVerifyGraph);
  f.commit_terminal(pass_record("v1", json::Value(12), true));
  NodeExecution outcome;
  outcome.verified_candidate_reused = true;
  ASSERT_TRUE(f.commit("s", std::move(outcome)));
  EXPECT_TRUE(f.events_of("run_budget_exhausted_verified_candidate_reused")[0].summary.starts_with(
      "Request budget exhausted at None/None; attempted(model_calls=0, tokens=0, tools=0, verifiers=0, "
      "local_admission_cost_micro_usd=0); committed_usage(model_calls=0, tokens=0, tools=0, verifiers=0, wall_ms=0, "
      "local_admission_cost_micro_usd=0);"));
  // The outcome has no summary, so the completion event falls back to a text built from the node
  // id.
  EXPECT_EQ(f.events_of("synthesis_completed")[0].summary, "Completed public graph node s.");
}

// Both kinds of recovery copy a verified answer, so without a terminal commit there is nothing to
// copy. Each refusal has its own status, and the first leaves s open, so the second commit on the
// same run reaches its own check.
TEST(NodeOutcomeCommit, RecoveriesNeedACommittedTerminalPass) {
  GraphLoop f(kVerifyGraph);
  NodeExecution fallback;
  fallback.verified_candidate_reused = true;
  EXPECT_EQ(f.commit("s", std::move(fallback)).error().display(),
            "verification rejected at s with status missing_terminal_pass");
  NodeExecution recovered;
  recovered.synthesis_format_recovered = true;
  EXPECT_EQ(f.commit("s", std::move(recovered)).error().display(),
            "verification rejected at s with status terminal_synthesis_recovery_requires_committed_pass");
  EXPECT_FALSE(f.st().completed("s"));
  // The pass is checked before the fallback is announced; otherwise the trace would report a reuse
  // that never took place.
  EXPECT_TRUE(f.events_of("run_budget_exhausted_verified_candidate_reused").empty());
}

// The outcome lists no evidence of its own, so the reference in the event can only have come from
// the terminal commit.
TEST(NodeOutcomeCommit, AFormatRecoveryIsAnnouncedWithTheCommitsEvidence) {
  GraphLoop f(kVerifyGraph);
  f.commit_terminal(pass_record("v1", json::Value(12), true, {"verifier-audit:memory:7"}));
  NodeExecution outcome;
  outcome.synthesis_format_recovered = true;
  ASSERT_TRUE(f.commit("s", std::move(outcome)));
  EXPECT_EQ(f.kinds(), (Names{"node_attempt_completed", "terminal_synthesis_format_recovered", "synthesis_completed"}));
  const PublicTraceEvent recovered = f.events_of("terminal_synthesis_format_recovered")[0];
  EXPECT_EQ(recovered.summary,
            "Recovered only the public synthesis envelope by copying the exact terminally verified candidate; no "
            "mathematical candidate was generated or replaced.");
  EXPECT_EQ(recovered.evidence_refs, (Names{"verifier-audit:memory:7"}));
}

TEST(NodeOutcomeCommit, PassingResultsTeachTheMemoryAndFailedToolsWithdrawThem) {
  // The verifier v reads observation:t, so the lemma learned from its pass rests on the tool node
  // t. That link is what lets a failure of t withdraw the lemma.
  GraphLoop f(graph_text(node_text("t", "tool", R"(["observation:t"])") + "," +
                         node_text("v", "verify", R"(["verification:v"])", R"(["observation:t","candidate:r"])", 3,
                                   R"("source_step_id":"step-1")")),
              testing::single_run_memory());
  ASSERT_TRUE(f.st().session.memory_enabled());
  // The pass is not terminal, yet it still yields a lemma: admission depends on a passing result,
  // not on the terminal slot.
  ASSERT_TRUE(f.commit("v", decided(pass_record("v", json::Value(12), false))));
  EXPECT_EQ(f.st().session.snapshot().admitted_lemmas, 1u);

  NodeExecution failed_tool;
  failed_tool.failed = true;
  // A failed tool is an outcome to record, not an error of the commit, so the call succeeds. One
  // check finds the dependent lemma and invalidates it.
  ASSERT_TRUE(f.commit("t", std::move(failed_tool)));
  const contracts::StatePolicyRunRecord record = f.st().session.snapshot();
  EXPECT_EQ(record.invalidation_checks, 1u);
  EXPECT_EQ(record.invalidated_lemmas, 1u);
  EXPECT_EQ(record.invalidated_lemma_refs, (Names{"lemma://req-1/v"}));
  EXPECT_NE(f.events_of("state_policy_prepared").back().summary.find(" at tool boundary: "), std::string::npos);

  // Without memory nothing is admitted.
  GraphLoop g(graph_text(node_text("v", "verify", R"(["verification:v"])", R"(["candidate:r"])")));
  ASSERT_TRUE(g.commit("v", decided(pass_record("v", json::Value(12), false))));
  EXPECT_EQ(g.st().session.snapshot().admitted_lemmas, 0u);
}

TEST(NodeOutcomeCommit, ContinuationLemmas) {
  // The inputs are deliberately unsorted, with a candidate between two observations, to show both
  // the filtering and the ordering of the references.
  const GraphNode node(parse_value(
      node_text("v", "verify", "[]", R"(["observation:b","candidate:r","observation:a"])", 3,
                R"("source_step_id":"step-1")")));
  const VerificationRecord record =
      pass_record("v", json::Value(12), false, {"verification://req-1/v", "verifier-audit:z", "artifact://a"});
  // No run id is given, so the lemma has to take the request id, req-1, as its run id.
  const SolveRequest request{.request_id = "req-1", .problem = "p", .math_signature = "general",
                             .run_id = std::nullopt, .trace_id = "trace-1"};
  auto lemma = build_continuation_lemma(request, "hash", node, record);
  ASSERT_TRUE(lemma);
  EXPECT_EQ(lemma->lemma_ref, "lemma://req-1/v");
  EXPECT_EQ(lemma->run_id, "req-1");
  EXPECT_EQ(lemma->trace_id, "trace-1");
  EXPECT_EQ(lemma->problem_ref, "problem:req-1");
  EXPECT_EQ(lemma->version, "v1");
  EXPECT_EQ(lemma->strategy_config_hash, "hash");
  EXPECT_EQ(lemma->source_step_id, "step-1");
  EXPECT_EQ(lemma->candidate_ref, "candidate://req-1/v");
  // The record already lists its verification reference: it appears once.
  EXPECT_EQ(lemma->evidence_refs, (Names{"artifact://a", "verification://req-1/v", "verifier-audit:z"}));
  // Observations, unlike evidence, keep the order of the node's inputs, so b stays ahead of a;
  // candidate:r is left out.
  EXPECT_EQ(lemma->observation_refs, (Names{"observation:b", "observation:a"}));
  EXPECT_TRUE(lemma->depends_on.empty());
  EXPECT_EQ(lemma->continuation, "Continue only from this passing public result.");
  EXPECT_EQ(lemma->recall_count, 0u);

  const GraphNode without_step(parse_value(node_text("v", "verify")));
  // Without a source_step_id, the node id serves as the source step.
  EXPECT_EQ(build_continuation_lemma(request, "hash", without_step, record)->source_step_id, "v");
  // A string where a list is expected is reported as a malformed graph, not treated as a single
  // reference or as no input.
  const GraphNode malformed(parse_value(R"({"node_id":"v","kind":"verify","input_refs":"observation:a"})"));
  EXPECT_EQ(build_continuation_lemma(request, "hash", malformed, record).error().display(),
            "invalid executable graph: input_refs");
}

// A portfolio winner can stand in for a verifier call: the helper builds a complete NodeExecution,
// with a record and outputs, as if the node had run.
TEST(NodeOutcomeCommit, ReusedPortfolioVerifierPass) {
  const core::OperationContext root = testing::test_root();
  json::Object artifacts;
  artifacts.insert_or_assign("candidate:r", parse_value(R"({"candidate":12,"evidence_refs":["artifact://r"]})"));
  artifacts.insert_or_assign("tool", parse_value(R"({"evidence_refs":["verifier-audit:t","plain"]})"));
  const OutcomeRecord winner{.branch_id = "b", .status = "pass", .summary = "won",
                             .candidate = parse_value(R"({"value":12,"evidence_refs":["artifact://w"]})"),
                             .evidence_refs = {"verifier-audit:w", "artifact://r"}, .selected = true};
  const GraphNode terminal(parse_value(
      node_text("v", "verify", R"(["verification:terminal","verification:copy"])", R"(["candidate:r"])")));

  // The result has two layers: an error means the graph is malformed, while an empty optional
  // means the pass does not apply to this node. Both are checked before the double dereference
  // below.
  auto reused = reuse_portfolio_verifier_pass(root, terminal, artifacts, winner);
  ASSERT_TRUE(reused) << reused.error().display();
  ASSERT_TRUE(reused->has_value());
  const NodeExecution& execution = **reused;
  ASSERT_TRUE(execution.verification.has_value());
  const VerificationRecord& record = *execution.verification;
  EXPECT_TRUE(record.terminal);
  EXPECT_EQ(record.run_id, "run-1");
  EXPECT_EQ(record.trace_id, "trace-1");
  EXPECT_EQ(record.status, "pass");
  EXPECT_EQ(record.summary, "Reused selected portfolio verifier Pass for terminal graph verifier v: won");
  EXPECT_EQ(record.evidence_refs, (Names{"artifact://r", "verifier-audit:t", "verifier-audit:w"}));
  EXPECT_EQ(record.candidate, json::Value(12));
  // Recomputing the hash over the finished record must give the stored one, which fails if a
  // hashed field is changed after the hash is taken.
  EXPECT_EQ(record.transaction_hash, verifier_transaction_hash(record));
  EXPECT_EQ(execution.evidence_refs, record.evidence_refs);
  EXPECT_EQ(execution.summary,
            "Reused selected portfolio verifier Pass for graph verifier v; no duplicate verifier callback was "
            "dispatched.");
  // Both declared output slots are filled, so nodes reading either one find the decision.
  ASSERT_EQ(execution.outputs.size(), 2u);
  const json::Value* output = execution.outputs.find("verification:terminal");
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->find("status")->as_string(), "pass");
  EXPECT_EQ(output->find("summary")->as_string(), record.summary);
  EXPECT_EQ(output->find("candidate")->as_u64(), 12u);
  EXPECT_EQ(output->find("evidence_refs")->as_array().size(), 3u);

  // Without the terminal slot the decision is not terminal.
  const GraphNode plain(parse_value(node_text("p", "verify", R"(["verification:p"])", R"(["candidate:r"])")));
  auto plain_reuse = reuse_portfolio_verifier_pass(root, plain, artifacts, winner);
  ASSERT_TRUE(plain_reuse && plain_reuse->has_value());
  EXPECT_FALSE((*plain_reuse)->verification->terminal);
  EXPECT_EQ((*plain_reuse)->verification->summary, "Reused selected portfolio verifier Pass for graph verifier p: won");
}

// The artifacts expect 13 while the winner answers 12. A selected winner applies despite the
// mismatch; an unselected one applies only if its answer equals the expected one. Pass status,
// evidence and an answer are required even of a selected winner.
TEST(NodeOutcomeCommit, ReusedPortfolioVerifierPassApplicability) {
  const core::OperationContext root = testing::test_root();
  json::Object artifacts;
  artifacts.insert_or_assign("candidate:r", parse_value(R"({"candidate":13})"));
  const GraphNode node(parse_value(node_text("v", "verify", R"(["verification:terminal"])", R"(["candidate:r"])")));
  const OutcomeRecord winner{.branch_id = "b", .status = "pass", .summary = "won", .candidate = json::Value(12),
                             .evidence_refs = {"verifier-audit:w"}, .selected = true};
  struct Case {
    const char* name;
    OutcomeRecord outcome;
    bool applies;
  };
  // Edits a copy, so each case differs from the winner only in what its lambda changes.
  auto changed = [&](auto edit) {
    OutcomeRecord copy = winner;
    edit(copy);
    return copy;
  };
  const Case cases[] = {
      {"selected winner, other expected answer", winner, true},
      {"not selected, other expected answer", changed([](OutcomeRecord& o) { o.selected = false; }), false},
      {"not selected, same answer", changed([](OutcomeRecord& o) {
         o.selected = false;
         o.candidate = json::Value(13);
       }),
       true},
      {"not a pass", changed([](OutcomeRecord& o) { o.status = "fail"; }), false},
      {"no evidence", changed([](OutcomeRecord& o) { o.evidence_refs.clear(); }), false},
      {"no public answer", changed([](OutcomeRecord& o) { o.candidate = json::Value(); }), false},
  };
  for (const Case& c : cases) {
    auto reused = reuse_portfolio_verifier_pass(root, node, artifacts, c.outcome);
    // A pass that does not apply is still a successful call; only the inner optional tells the
    // cases apart.
    ASSERT_TRUE(reused) << c.name;
    EXPECT_EQ(reused->has_value(), c.applies) << c.name;
  }
  // A pass of a double of 2^53 or more holds for the same double, not for the
  // text of its key, whose digits are exact.
  const OutcomeRecord double_pass = changed([](OutcomeRecord& o) {
    // Selection has to be off here, since a selected winner would apply without its answer being
    // compared at all.
    o.selected = false;
    o.candidate = parse_value("9007199254740992.0");
  });
  // Both expected values denote 2^53, once as a string and once as a number. Only the number
  // matches the double; the string must not match merely because it reads as the same quantity.
  for (const auto& [expected, applies] : {std::pair{R"({"candidate":"9.007199254740992e15"})", false},
                                          std::pair{R"({"candidate":9007199254740992.0})", true}}) {
    json::Object large;
    large.insert_or_assign("candidate:r", parse_value(expected));
    auto reused = reuse_portfolio_verifier_pass(root, node, large, double_pass);
    ASSERT_TRUE(reused) << expected;
    EXPECT_EQ(reused->has_value(), applies) << expected;
  }
  // The same winner applies to a well-formed node, so the error comes from the absent output_slots
  // alone. An empty input_refs list is accepted.
  const GraphNode malformed(parse_value(R"({"node_id":"v","kind":"verify","input_refs":[]})"));
  EXPECT_EQ(reuse_portfolio_verifier_pass(root, malformed, artifacts, winner).error().display(),
            "invalid executable graph: output_slots");
}

// On a shared key the incoming value wins: b goes from 2 to 3, while a is kept and c is added. A
// node's new output therefore replaces an earlier artifact of that name.
TEST(NodeOutcomeCommit, OutputsReplaceArtifactsOfTheSameName) {
  json::Object into;
  into.insert_or_assign("a", json::Value(1));
  into.insert_or_assign("b", json::Value(2));
  json::Object from;
  from.insert_or_assign("b", json::Value(3));
  from.insert_or_assign("c", json::Value(4));
  json_map_append(into, std::move(from));
  EXPECT_EQ(json::Value(into), parse_value(R"({"a":1,"b":3,"c":4})"));
}

}  // namespace
}  // namespace pellrun::orchestrator
