/*
 * Runs whole solves on scripted ports and checks the result, the order of public events and the
 * way each failure ends. Most tests script the model's replies, call solve and then compare the
 * returned result with what the event sink received. Others pass their own driver to
 * solve_canonical, to take the waits out of planning or to change the run state between the last
 * node and the result commit. The remaining tests call small helpers directly, or go through the
 * facade that delivers a run to its caller.
 */
#include "orchestrator/solve/canonical_solve.h"
#include "orchestrator/delivery/canonical_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cpp/orchestrator/strategy/portfolio_config_fixtures.h"
#include "json/parser.h"
#include "orchestrator/delivery/canonical_facade.h"
#include "orchestrator/solve/planning_stage.h"
#include "orchestrator/solve/result_commit.h"
#include "whole_run_fixtures.h"

namespace pellrun::orchestrator {
namespace {

using testing::arithmetic_request;
using testing::WholeRun;
using Names = std::vector<std::string>;

// The kept events from the first of `kind` on, as kinds.
Names kinds_from(const WholeRun& f, std::string_view kind) {
  // If the kind never occurred, find returns the end and the result is empty, so a comparison
  // fails with a readable list.
  const Names kinds = f.kinds();
  return Names(std::find(kinds.begin(), kinds.end(), kind), kinds.end());
}

// Looks at kept events in their order of arrival. Tests that must also see what the sink refused
// read its attempts instead.
std::vector<PublicTraceEvent> events_of(const WholeRun& f, std::string_view kind) {
  std::vector<PublicTraceEvent> found;
  for (const PublicTraceEvent& e : f.sink->kept()) {
    if (e.kind == kind) found.push_back(e);
  }
  return found;
}

// A configuration whose one module is direct answering, with room for a
// whole run.
contracts::StrategyPortfolioConfigV1 direct_config() {
  // The ids have to match: node n-a refers to module a and is the only entry node. The node id
  // comes back in the tests as the branch id.
  auto config = testing::fallback_config();
  config.modules = {testing::module_item("a", "direct")};
  config.composition.mode = testing::CompositionMode::Single;
  config.composition.entry_nodes = {"n-a"};
  config.composition.nodes = {testing::node_item("n-a", "a")};
  // The same generous budget serves as the initial one and as each escalation step, so these tests
  // do not stop for lack of budget. All changes are made before sealed() takes the configuration.
  config.budget.initial = testing::complete_budget(400000, 4, 64, 600000, 10000000);
  config.budget.escalation.per_level = config.budget.initial;
  return testing::sealed(std::move(config));
}

// The tool dispatch is derived from the same configuration that the runtime gets, so the two
// agree. The fatal assertion is why this returns void; it ends only this helper, not the calling
// test.
void configure(WholeRun& f, const contracts::StrategyPortfolioConfigV1& config) {
  f.runtime->set_strategy_config(config);
  ASSERT_TRUE(f.runtime->with_tool_dispatch(derived_tool_dispatch(config)).has_value());
}

// The real stages with a planner that does not wait between attempts.
SolvePipelineStages stages_without_waits() {
  // Only the planning stage is replaced. Its wait callback returns at once, so retries take no
  // real time.
  SolvePipelineStages stages = canonical_pipeline_stages();
  stages.planning = planning_stage([](std::chrono::milliseconds, const core::CancellationToken&) {});
  return stages;
}

// The nodes of the one-step blueprint in the order they start and complete: reason, check the
// step, check the final answer, synthesize.
const Names kArithmeticGraph = {"evaluate:reason:0", "evaluate:verify:0", "verify:terminal", "synthesize:final"};

TEST(CanonicalSolve, AnArithmeticRunCompletesWithItsVerifiedAnswer) {
  WholeRun f;
  f.script_arithmetic();
  auto result = solve(*f.runtime, arithmetic_request());
  ASSERT_TRUE(result.has_value()) << result.error().display();

  // The planner and the reason node went through the model port; the
  // deterministic public check settled both verify nodes.
  EXPECT_EQ(f.model->operations(), (Names{"blueprint", "reason"}));
  EXPECT_EQ(f.inner_verifier->calls, 0);

  // The whole sequence is compared, so an event added, dropped or moved after compilation fails
  // here. state_policy_prepared occurs three times, once after compiling and once after each
  // verification, which matches prepare_calls below.
  EXPECT_EQ(kinds_from(f, "graph_compiled"),
            (Names{"graph_compiled", "run_state_changed", "state_policy_prepared",
                   // the reason node
                   "node_started", "node_attempt_started", "node_attempt_completed", "reasoning_summary",
                   // the step's verify node
                   "run_state_changed", "node_started", "node_attempt_started", "node_attempt_completed",
                   "verification_completed", "state_policy_prepared", "run_state_changed",
                   // the terminal verify node
                   "run_state_changed", "node_started", "node_attempt_started", "node_attempt_completed",
                   "verification_completed", "state_policy_prepared", "run_state_changed",
                   // the synthesis and the result
                   "run_state_changed", "run_state_changed", "node_started", "node_attempt_started",
                   "node_attempt_completed", "synthesis_completed", "run_state_changed", "run_completed"}));
  std::vector<std::string> started;
  for (const PublicTraceEvent& e : events_of(f, "node_started")) started.push_back(*e.node_id);
  EXPECT_EQ(started, kArithmeticGraph);
  // Synthesis is given a single attempt, hence 1/1.
  EXPECT_EQ(events_of(f, "node_attempt_started").back().summary,
            "Started attempt 1/1 for public graph node synthesize:final.");

  const CanonicalRunResult& run = *result;
  EXPECT_EQ(run.outcome, core::RunOutcome::Completed);
  EXPECT_EQ(run.result.answer, json::Value(14));
  EXPECT_EQ(run.completion_order, kArithmeticGraph);
  // One record for each verify node, in running order; the size is asserted first because both are
  // indexed.
  ASSERT_EQ(run.verification_records.size(), 2u);
  EXPECT_FALSE(run.verification_records[0].terminal);
  EXPECT_TRUE(run.verification_records[1].terminal);
  ASSERT_NE(run.terminal_commit, nullptr);
  // The commit must hold the very record that the terminal verify node produced, as the result is
  // later checked against it.
  EXPECT_EQ(run.terminal_commit->verification, run.verification_records[1]);
  EXPECT_EQ(run.terminal_commit->answer, json::Value(14));
  EXPECT_EQ(run.failure_trace.final_stop_reason, core::RunOutcome::Completed);
  EXPECT_TRUE(run.failure_trace.records.empty());
  EXPECT_EQ(run.effective_blueprint.find("blueprint_id")->as_string(), "bp-arith");
  EXPECT_EQ(run.executable_graph.find("nodes")->as_array().size(), 4u);
  EXPECT_EQ(run.blueprint_binding.blueprint_id, "bp-arith");
  EXPECT_EQ(run.routing_decision.router_id, "competition_math_router");
  EXPECT_TRUE(run.strategy_outcomes.empty());
  EXPECT_EQ(run.state_policy.prepare_calls, 3u);
  // Each of the four graph nodes is counted once.
  EXPECT_EQ(run.run_usage.nodes, 4u);
  EXPECT_EQ(run.run_usage.wall_ms, run.final_usage.wall_time_ms);
  // Both verify nodes are charged to the budget, although the inner verifier port was never
  // called.
  EXPECT_EQ(run.final_usage.verifier_calls, 2u);
  EXPECT_EQ(run.request_limits.max_nodes, 128u);
  EXPECT_EQ(run.model_label, "unbound-model-port");
  EXPECT_EQ(f.runtime->ledger_usage()->load(), run.final_usage);

  const PublicTraceEvent completed = events_of(f, "run_completed")[0];
  // The event refers to the result by its hash, so the reference can be recomputed from the
  // returned result. 64 is the length of a SHA-256 digest in hex.
  EXPECT_EQ(completed.evidence_refs, (Names{"result-sha256://" + result_hash(run.result)}));
  EXPECT_EQ(completed.evidence_refs[0].size(), std::string_view("result-sha256://").size() + 64);
  EXPECT_EQ(completed.node_id, "result");
  // The cost in the text equals the final usage, so usage has to be settled before this event is
  // written.
  EXPECT_EQ(completed.summary,
            "Terminally verified competition result committed; request_budget(local_admission_cost_micro_usd=" +
                std::to_string(run.final_usage.cost_micro_usd) +
                "); cost_usage_source=local_admission_budget; cost_model_version=local-reserved-token-ceiling-v1.");
}

TEST(CanonicalSolve, ATransientReasonFailureIsRetriedAndTheRunCompletes) {
  WholeRun f;
  f.model->reply("blueprint", testing::one_step_blueprint());
  // The scripted outcomes of an operation are used in order: the first reason call fails with a
  // transient error, the second answers.
  f.model->fail("reason", core::PortError(core::PortErrorKind::Transient, "model_busy", "busy"));
  f.model->reply("reason", testing::reason_reply("14"));
  auto result = solve(*f.runtime, arithmetic_request());
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(f.model->operations(), (Names{"blueprint", "reason", "reason"}));
  const auto retry = events_of(f, "node_retry_scheduled");
  ASSERT_EQ(retry.size(), 1u);
  EXPECT_EQ(retry[0].node_id, "evaluate:reason:0");
  // The retried failure is on record and recovered, so the run completes.
  ASSERT_EQ(result->failure_trace.records.size(), 1u);
  ASSERT_EQ(result->failure_trace.recovery_attempts.size(), 1u);
  // The operation names the attempt it leads to, so the first retry is attempt 2.
  EXPECT_EQ(result->failure_trace.recovery_attempts[0].operation, "retry:evaluate:reason:0:attempt:2");
  // This flag is what lets the run complete; a failure left unrecovered blocks the commit, as a
  // later test shows.
  EXPECT_FALSE(result->failure_trace.recovery_attempts[0].unrecovered);
  EXPECT_EQ(result->result.answer, json::Value(14));
}

TEST(CanonicalSolve, AConfiguredPortfolioRunsTheFirstReasonNodeAsBranches) {
  WholeRun f;
  configure(f, direct_config());
  f.script_arithmetic();
  auto result = solve(*f.runtime, arithmetic_request());
  ASSERT_TRUE(result.has_value()) << result.error().display();

  // Between the start and the end of the reason node's attempt come the branch events: leased,
  // completed, winner committed. From there the graph goes on as it does without a portfolio.
  EXPECT_EQ(kinds_from(f, "node_started"),
            (Names{"node_started", "node_attempt_started", "portfolio_branch_leased", "portfolio_branch_completed",
                   "portfolio_winner_committed", "node_attempt_completed", "reasoning_summary",
                   "strategy_candidate_evaluated",
                   // both verify nodes take the winner's Pass over
                   "run_state_changed", "node_started", "node_attempt_started", "node_attempt_completed",
                   "verification_completed", "state_policy_prepared", "run_state_changed", "run_state_changed",
                   "node_started", "node_attempt_started", "node_attempt_completed", "verification_completed",
                   "state_policy_prepared", "run_state_changed", "run_state_changed", "run_state_changed",
                   "node_started", "node_attempt_started", "node_attempt_completed", "synthesis_completed",
                   "run_state_changed", "run_completed"}));
  // A find result of 0 means the summary starts with this text.
  EXPECT_EQ(events_of(f, "strategy_candidate_evaluated")[0].summary.find("Strategy branch n-a was pass and selected"),
            0u);
  const auto reused = events_of(f, "verification_completed");
  // Index 1 is the terminal verify node; index 0 belongs to the step's verify node.
  EXPECT_EQ(reused[1].summary,
            "Reused selected portfolio verifier Pass for graph verifier verify:terminal; no duplicate verifier "
            "callback was dispatched.");
  // One model reason call, inside the branch; no verifier call beyond it.
  EXPECT_EQ(f.model->operations(), (Names{"blueprint", "reason"}));
  EXPECT_EQ(f.inner_verifier->calls, 0);

  const CanonicalRunResult& run = *result;
  EXPECT_EQ(run.result.answer, json::Value(14));
  ASSERT_EQ(run.strategy_outcomes.size(), 1u);
  EXPECT_TRUE(run.strategy_outcomes[0].selected);
  EXPECT_EQ(run.strategy_outcomes[0].branch_id, "n-a");
  ASSERT_EQ(run.verification_records.size(), 2u);
  EXPECT_EQ(run.verification_records[1].summary.find("Reused selected portfolio verifier Pass for terminal graph "
                                                     "verifier verify:terminal: "),
            0u);
  // A reused Pass still yields a record of its own for the terminal node, and the commit is bound
  // to that record.
  EXPECT_EQ(run.terminal_commit->verification, run.verification_records[1]);
  EXPECT_EQ(run.completion_order, kArithmeticGraph);
}

TEST(CanonicalSolve, APlannerThatNeverRepliedLeavesThePortfolioOff) {
  WholeRun f;
  configure(f, direct_config());
  // Three transient failures and no blueprint reply leave the planner with nothing from the model,
  // so it goes on with the public skeleton.
  for (int i = 0; i < 3; ++i) {
    f.model->fail("blueprint", core::PortError(core::PortErrorKind::Transient, "model_busy", "busy"));
  }
  // The reason model does answer, so only the planner's failure can account for the missing
  // portfolio branches.
  for (int i = 0; i < 8; ++i) f.model->reply("reason", testing::reason_reply("14"));
  const CanonicalRunDriver driver = [](const RunScope& scope) {
    return run_canonical_solve(scope, stages_without_waits(), canonical_portfolio_runner());
  };
  auto result = solve_canonical<CanonicalRunResult>(*f.runtime, arithmetic_request(), driver);
  // The events are checked before the result is asserted, so they are reported even if the run
  // failed.
  EXPECT_EQ(f.sink->attempts_of("planner_public_skeleton_fallback"), 1u);
  EXPECT_EQ(f.sink->attempts_of("portfolio_branch_leased"), 0u);
  EXPECT_GE(f.sink->attempts_of("node_started"), 1u);
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_TRUE(result->strategy_outcomes.empty());
}

// One trace is used throughout, so the records add up. An empty trace counts as replied, and so
// does one with a repaired skeleton. Only the planner skeleton operation turns the answer to
// false, and the earlier repair record does not hide it.
TEST(CanonicalSolve, PlannerReplies) {
  core::FailureTrace trace;
  EXPECT_TRUE(planner_model_replied(trace));
  ASSERT_TRUE(trace.record_recovery_attempt(core::FailureAction::Recover, kRepairSkeletonOperation, false));
  EXPECT_TRUE(planner_model_replied(trace));
  ASSERT_TRUE(trace.record_recovery_attempt(core::FailureAction::Recover, kPlannerSkeletonOperation, false));
  EXPECT_FALSE(planner_model_replied(trace));
}

// How each way of failing ends a run: its error, and the one terminal
// event after everything else.
TEST(CanonicalSolve, TerminalEvents) {
  struct Case {
    const char* name;
    std::function<void(WholeRun&, SolveRequest&)> arrange;
    SolveErrorKind error;
    const char* terminal;  // the last event's kind; empty: no event at all
    const char* outcome;
  };
  // Each row prepares one way to fail. An id of only whitespace counts as blank and stops the run
  // before any event, since there is no usable identity to report under. The row with the
  // unavailable reason model scripts the blueprint and nothing else, so the first reason call
  // finds no reply. The wrong answer is 15 where 14 is correct, and it is stopped by verification,
  // not by a node failure.
  const Case cases[] = {
      {"blank trace id",
       [](WholeRun&, SolveRequest& r) {
         r.trace_id = " ";
       },
       SolveErrorKind::PlannerModel, "", ""},
      {"blank run id",
       [](WholeRun&, SolveRequest& r) {
         r.run_id = "\t";
       },
       SolveErrorKind::PlannerModel, "", ""},
      {"cancelled before the run",
       [](WholeRun& f, SolveRequest&) {
         core::CancellationToken token;
         // The token is cancelled before the run starts, yet the run still reports its one
         // terminal event.
         token.cancel();
         f.set_controls(token, std::nullopt);
       },
       SolveErrorKind::Cancelled, "run_cancelled", "Cancelled"},
      {"deadline passed",
       [](WholeRun& f, SolveRequest&) { f.set_controls(core::CancellationToken(), 1); },
       SolveErrorKind::DeadlineExceeded, "run_timed_out", "BudgetExhausted"},
      {"cancelled during the reason node",
       [](WholeRun& f, SolveRequest&) {
         f.script_arithmetic();
         const core::CancellationToken token = f.runtime->cancellation();
         // The hook runs inside the model call, so the cancellation arrives while the reason node
         // is at work. Planning has to pass first, hence the check on the operation.
         f.model->during = [token](const ModelRequest& request) {
           if (request.operation == "reason") token.cancel();
         };
       },
       SolveErrorKind::Cancelled, "run_cancelled", "Cancelled"},
      {"node limit",
       [](WholeRun& f, SolveRequest&) {
         // The graph has four nodes and the limit is 2, so the run starts and then runs out on the
         // way. The other limits are left wide so that nodes are what stops it.
         f.script_arithmetic();
         f.set_controls(core::CancellationToken(), std::nullopt,
                        CanonicalHostLimits{.max_tokens = 1250000, .max_tool_calls = 8, .max_nodes = 2,
                                            .max_wall_time_ms = 1200000, .max_cost_micro_usd = 12500000});
       },
       SolveErrorKind::BudgetExhausted, "run_budget_exhausted", "BudgetExhausted"},
      {"planner model refuses",
       [](WholeRun& f, SolveRequest&) {
         // A rejection is final, unlike the transient failures above, which end in the fallback
         // skeleton.
         f.model->fail("blueprint", core::PortError(core::PortErrorKind::Rejected, "model_refused", "no"));
       },
       SolveErrorKind::PlannerModel, "run_failed", "UnrecoverableError"},
      {"reason model unavailable",
       [](WholeRun& f, SolveRequest&) { f.model->reply("blueprint", testing::one_step_blueprint()); },
       SolveErrorKind::NodeFailed, "run_failed", "UnrecoverableError"},
      {"wrong answer",
       [](WholeRun& f, SolveRequest&) { f.script_arithmetic("15"); },
       SolveErrorKind::VerificationRejected, "run_verification_rejected", "VerificationRejected"},
  };
  for (const Case& c : cases) {
    // A fresh run for each row keeps events and scripted replies from mixing.
    WholeRun f;
    SolveRequest request = arithmetic_request();
    c.arrange(f, request);
    auto result = solve(*f.runtime, request);
    ASSERT_FALSE(result.has_value()) << c.name;
    EXPECT_EQ(result.error().kind(), c.error) << c.name << ": " << result.error().display();
    // Attempts are checked rather than kept events, so not even a refused event may have been
    // sent.
    if (std::string_view(c.terminal).empty()) {
      EXPECT_TRUE(f.sink->attempts.empty()) << c.name;
      continue;
    }
    const Names kinds = f.kinds();
    ASSERT_FALSE(kinds.empty()) << c.name;
    EXPECT_EQ(kinds.back(), c.terminal) << c.name;
    const auto terminal_kinds = {"run_cancelled", "run_timed_out", "run_budget_exhausted", "run_failed",
                                 "run_verification_rejected", "run_completed"};
    // The last event is terminal and the total is one, so together these checks prove that no
    // terminal event came earlier.
    std::size_t terminals = 0;
    for (const std::string& kind : kinds) {
      terminals += std::count(terminal_kinds.begin(), terminal_kinds.end(), kind);
    }
    EXPECT_EQ(terminals, 1u) << c.name;
    const PublicTraceEvent last = f.sink->kept().back();
    EXPECT_TRUE(last.summary.starts_with(std::string("Canonical solve stopped as ") + c.outcome + ";"))
        << c.name << ": " << last.summary;
    // A failed run reports under the node id runtime, while a completed one uses result.
    EXPECT_EQ(last.node_id, "runtime") << c.name;
    EXPECT_EQ(f.sink->attempts_of("run_completed"), 0u) << c.name;
  }
}

// Drives a whole run, lets `tamper` change the run state after the last
// node, then commits the result.
std::expected<CanonicalRunResult, SolveError> commit_after(WholeRun& f,
                                                           std::function<void(const GraphRun&, GraphRunState&)> tamper) {
  // Takes the steps of a run one by one so that tamper can act between the graph loop and the
  // commit: pipeline, open the graph, loop, commit. An error in an earlier step returns at once,
  // so tamper only sees a run whose graph has finished.
  const CanonicalRunDriver driver = [&](const RunScope& scope) -> std::expected<CanonicalRunResult, SolveError> {
    auto compiled = run_pipeline_to_running(scope, canonical_pipeline_stages());
    if (!compiled) return std::unexpected(std::move(compiled).error());
    auto opened = open_graph_run(scope, *compiled, false);
    if (!opened) return std::unexpected(std::move(opened).error());
    const GraphRun run = graph_run_of(scope, *compiled, *opened);
    if (auto finished = run_graph_loop(run, opened->state, {}); !finished) {
      return std::unexpected(std::move(finished).error());
    }
    tamper(run, opened->state);
    // The commit reads the same state that tamper changed, while the facts still come from the
    // untouched compiled run.
    return commit_run_result(run, opened->state, result_facts_of(*compiled));
  };
  return solve_canonical<CanonicalRunResult>(*f.runtime, arithmetic_request(), driver);
}

TEST(CanonicalSolve, TheResultCommitRefusesWhatTheRunDoesNotBack) {
  struct Case {
    const char* name;
    std::function<void(const GraphRun&, GraphRunState&)> tamper;
    const char* error;
  };
  // Each row spoils one fact in a run that would otherwise complete, so the error shows which
  // check caught it. Both identity rows give the same status, whether the run id or the trace id
  // differs.
  const Case cases[] = {
      {"no terminal commit", [](const GraphRun&, GraphRunState& s) { s.terminal_commit = nullptr; },
       "verification rejected at terminal-verifier with status terminal_candidate_commit_missing"},
      {"a commit of another run",
       [](const GraphRun&, GraphRunState& s) {
         // The commit is replaced by a copy with one field changed. Everything else still matches,
         // and the original object stays as it was.
         auto other = std::make_shared<TerminalCandidateCommit>(*s.terminal_commit);
         other->run_id = "run-2";
         s.terminal_commit = other;
       },
       "verification rejected at verify:terminal with status terminal_candidate_identity_mismatch"},
      {"a commit of another trace",
       [](const GraphRun&, GraphRunState& s) {
         auto other = std::make_shared<TerminalCandidateCommit>(*s.terminal_commit);
         // One trailing space is enough to be refused: the ids are compared exactly, without
         // trimming.
         other->trace_id = "trace-1 ";
         s.terminal_commit = other;
       },
       "verification rejected at verify:terminal with status terminal_candidate_identity_mismatch"},
      {"no competition result", [](const GraphRun&, GraphRunState& s) { s.artifacts.erase("competition_result"); },
       "graph completed without competition_result"},
      {"another answer",
       [](const GraphRun&, GraphRunState& s) {
         // The verified candidate is 14, so a synthesized 15 has no verification behind it.
         s.artifacts.find("competition_result")->as_object().insert_or_assign("answer", json::Value(15));
       },
       "synthesis answer does not match the terminally verified candidate"},
      {"a verification record of another run",
       [](const GraphRun&, GraphRunState& s) { s.verification_records[0].run_id = "run-2"; },
       "node synthesize failed through result_assembler: Rejected/verifier_fact_chain_identity_invalid: "},
      {"an unrecovered failure on record",
       [](const GraphRun& run, GraphRunState&) {
         // The failure is recorded with no recovery attempt to go with it, unlike the retried
         // failure above. All nodes succeeded, but the run still may not complete.
         run.runtime.failure_log().record_failure(SolveError::result_missing());
       },
       "node result failed through failure_trace: Rejected/unrecovered_failure_cannot_complete: a run with an "
       "unrecovered causal failure cannot complete"},
  };
  for (const Case& c : cases) {
    WholeRun f;
    f.script_arithmetic();
    auto result = commit_after(f, c.tamper);
    ASSERT_FALSE(result.has_value()) << c.name;
    // Only the start of the text is compared, as some rows leave out the detail that follows.
    EXPECT_TRUE(result.error().display().starts_with(c.error)) << c.name << ": " << result.error().display();
    // Every check comes before the completion: the run never reports it.
    EXPECT_EQ(f.sink->attempts_of("run_completed"), 0u) << c.name;
    // This goes through all attempts, kept or not, so a move to completed would be seen even if
    // the sink had refused it.
    for (const PublicTraceEvent& e : f.sink->attempts) {
      EXPECT_NE(e.summary, "Solve request entered completed state.") << c.name;
    }
    // The terminal kind follows the kind of error: a failed node or a missing result gives
    // run_failed, and the remaining rows, including the answer mismatch, give
    // run_verification_rejected.
    EXPECT_EQ(f.kinds().back(), result.error().kind() == SolveErrorKind::NodeFailed ||
                                        result.error().kind() == SolveErrorKind::ResultMissing
                                    ? "run_failed"
                                    : "run_verification_rejected")
        << c.name;
  }
}

TEST(CanonicalSolve, AnEquivalentAnswerIsReboundToTheExactCandidate) {
  WholeRun f;
  f.script_arithmetic();
  // The answer becomes an object that wraps the text "14" with evidence references. It counts as
  // equal to the candidate, but the result must carry the verified value itself, the number 14,
  // and not the wrapper.
  auto result = commit_after(f, [](const GraphRun&, GraphRunState& s) {
    s.artifacts.find("competition_result")->as_object().insert_or_assign(
        "answer", json::parse(R"({"value":"14","evidence_refs":["artifact://a"]})").value());
  });
  ASSERT_TRUE(result.has_value()) << result.error().display();
  EXPECT_EQ(result->result.answer, json::Value(14));
}

TEST(CanonicalSolve, AfterABudgetFallbackTheRunCompletesInTheFallbackContext) {
  WholeRun f;
  f.script_arithmetic();
  auto result = commit_after(f, [](const GraphRun& run, GraphRunState& s) {
    // The fallback context hangs on the runtime's token, not on the run's own. That is why it
    // stays usable when the run's context is cancelled next; a child of the run's token would be
    // cancelled with it.
    s.portfolio_budget_context =
        core::OperationContext::root("run-1", "trace-1", std::nullopt, run.runtime.cancellation().child()).value();
    // The run's own context is spent; the fallback context carries the end.
    run.root.cancellation().cancel();
  });
  ASSERT_TRUE(result.has_value()) << result.error().display();
  // The closing events are the usual ones, with no sign of the cancelled context.
  EXPECT_EQ(kinds_from(f, "synthesis_completed"), (Names{"synthesis_completed", "run_state_changed", "run_completed"}));
}

TEST(CanonicalSolve, ARefusedCompletionEventFailsTheRunAfterTheFact) {
  // The one way left for a run to fail after completing: the sink refuses
  // the completion itself. The run stays Completed and still gets its
  // terminal event.
  WholeRun f;
  f.script_arithmetic();
  // Only this kind is refused, so the later run_failed event can still get through.
  f.sink->refused_kinds.insert("run_completed");
  auto result = solve(*f.runtime, arithmetic_request());
  ASSERT_FALSE(result.has_value());
  // The refusal is reported as a failed node whose component is the event sink.
  EXPECT_EQ(result.error().get_if<solve_error::NodeFailed>()->component, "event_sink");
  EXPECT_EQ(f.kinds().back(), "run_failed");
  // The completion is sent once and not tried again.
  EXPECT_EQ(f.sink->attempts_of("run_completed"), 1u);
  // The state stays Completed: no move to Failed is even attempted.
  Names states;
  // Attempts are read here, so a state change that the sink turned down would show up too.
  for (const PublicTraceEvent& e : f.sink->attempts) {
    if (e.kind == "run_state_changed") states.push_back(e.summary);
  }
  EXPECT_EQ(states.back(), "Solve request entered completed state.");
}

TEST(CanonicalSolve, ProviderTokenAccounting) {
  using Source = contracts::ProviderTokenUsageSource;
  struct Case {
    const char* name;
    ProviderTokenUsage usage;
    std::uint64_t run_tokens;
    const char* error;  // empty: consistent
  };
  // Without a provider response, no counter may be set and the run may have counted nothing. With
  // one, all three counters are required, and input plus output must equal both the total and the
  // run's own count: 10 + 5 = 15 passes with 15 and 15, but fails with a total of 16 or a run
  // count of 14. The sum saturates: UINT64_MAX + 5 stays at UINT64_MAX, where plain unsigned
  // addition would wrap to 4 and disagree.
  const Case cases[] = {
      {"unavailable, nothing counted", {std::nullopt, std::nullopt, std::nullopt, Source::OfficialClientUnavailable},
       0, ""},
      {"unavailable with a count", {10, std::nullopt, std::nullopt, Source::OfficialClientUnavailable}, 0,
       "unavailable provider usage carried numeric counters"},
      {"unavailable while the run counted tokens",
       {std::nullopt, std::nullopt, std::nullopt, Source::OfficialClientUnavailable}, 3,
       "unavailable provider usage carried numeric counters"},
      {"split and total agree", {10, 5, 15, Source::ProviderResponse}, 15, ""},
      {"total disagrees with the split", {10, 5, 16, Source::ProviderResponse}, 16,
       "provider token split and aggregate usage disagree"},
      {"total disagrees with the run", {10, 5, 15, Source::ProviderResponse}, 14,
       "provider token split and aggregate usage disagree"},
      {"input missing", {std::nullopt, 5, 5, Source::ProviderResponse}, 5, "provider input token usage is missing"},
      {"output missing", {10, std::nullopt, 10, Source::ProviderResponse}, 10,
       "provider output token usage is missing"},
      {"total missing", {10, 5, std::nullopt, Source::ProviderResponse}, 15, "provider total token usage is missing"},
      {"saturating split", {UINT64_MAX, 5, UINT64_MAX, Source::ProviderResponse}, UINT64_MAX, ""},
  };
  for (const Case& c : cases) {
    auto checked = check_provider_token_usage(c.usage, c.run_tokens);
    // An empty text marks a consistent row; it must return before error() is read.
    if (std::string_view(c.error).empty()) {
      EXPECT_TRUE(checked.has_value()) << c.name;
      continue;
    }
    ASSERT_FALSE(checked.has_value()) << c.name;
    EXPECT_EQ(checked.error().display(),
              std::string("node result failed through usage_ledger: Internal/provider_token_usage_inconsistent: ") +
                  c.error)
        << c.name;
  }
  // The two helpers name different nodes. A hash that cannot be encoded is an internal error of
  // node result, while an assembler failure belongs to node synthesize and keeps the kind and code
  // of the port error it was given.
  EXPECT_EQ(result_hash_encode_failed("bad").display(),
            "node result failed through result_assembler: Internal/result_hash_encode_failed: bad");
  EXPECT_EQ(result_assembler_failed(core::PortError(core::PortErrorKind::Rejected, "x", "y")).display(),
            "node synthesize failed through result_assembler: Rejected/x: y");
}

TEST(CanonicalSolve, TheFacadeDeliversAWholeRun) {
  // The ports are put together by hand here, without WholeRun, because the facade builds its own
  // runtime from them.
  auto model = std::make_shared<testing::OperationModelPort>();
  model->reply("blueprint", testing::one_step_blueprint());
  model->reply("reason", testing::reason_reply("14"));
  auto sink = std::make_shared<InMemoryPublicEventSink>();
  auto verifier = std::make_shared<LayeredVerifier>(std::make_shared<testing::InnerVerifierPort>(),
                                                    std::make_shared<InMemoryVerifierAuditSink>());
  auto facade = CanonicalFacade::builder(model, std::make_shared<testing::FakeToolPort>(), verifier, sink);
  ASSERT_TRUE(facade.has_value());
  // With only the scope given, run_canonical_solve uses its default stages and portfolio runner.
  const CanonicalRunDriver driver = [](const RunScope& scope) { return run_canonical_solve(scope); };
  // The facade is moved out of its result and used up by this call, so it must not be touched
  // afterwards.
  auto delivered = std::move(*facade).with_driver(driver).solve_and_deliver(arithmetic_request());
  ASSERT_TRUE(delivered.has_value()) << delivered.error().display();
  EXPECT_EQ(delivered->internal_result.answer, json::Value(14));
  // The delivered trace has one entry for each event in the sink, so nothing is lost or added on
  // the way out.
  EXPECT_EQ(delivered->public_trace.size(), sink->events().value().size());
  // Delivered events are JSON objects, not PublicTraceEvent values, so the kind is looked up by
  // key.
  EXPECT_EQ(delivered->public_trace.back().find("kind")->as_string(), "run_completed");
}

}  // namespace
}  // namespace pellrun::orchestrator
