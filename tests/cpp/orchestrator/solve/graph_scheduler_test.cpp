/*
 * Tests the loop that runs an executable graph node by node, from the choice of the next node to
 * the commit of its outcome. The readiness rules and the choice are checked as plain functions;
 * the other loop tests use scripted ports and read the result from the run state, the event sink
 * and the failure log. In each pass the loop checks for a stop, picks the ready node with the
 * smallest priority, and runs it in up to three attempts. A reason node may go to a portfolio
 * runner first, provided portfolio mode is on and a runner was given. The order of events is part
 * of what is tested, since it shows how far a stopped run got.
 */
#include "orchestrator/solve/graph_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph_loop_fixtures.h"
#include "orchestrator/graph/node_readiness.h"

namespace pellrun::orchestrator {
namespace {

using testing::edge_text;
using testing::graph_text;
using testing::GraphLoop;
using testing::node_text;
using testing::parse_value;
using testing::port_error;
using testing::reason_output;
using Names = std::vector<std::string>;

// Folds the three possible results into one text so that the case table can compare them: an
// error's display, "ready" with the priority, or "waiting". The artifacts all hold true, because
// the cases differ only in which names are present.
std::string readiness(std::string_view edges_json, const CompletionStatus& completed,
                      std::vector<std::string> artifact_names = {}) {
  const json::Value parsed = parse_value(edges_json);
  std::vector<GraphEdge> edges;
  for (const json::Value& edge : parsed.as_array()) edges.emplace_back(edge);
  json::Object artifacts;
  for (std::string& name : artifact_names) artifacts.insert_or_assign(std::move(name), json::Value(true));
  // The question is put for node "n" in each case, so an edge to "m" is not an incoming one, and
  // its missing fields raise no error.
  auto priority = dependency_ready_priority("n", edges, completed, artifacts);
  if (!priority) return priority.error().display();
  // The outer value tells success from a malformed edge; the inner one is empty while the node
  // still waits.
  return *priority ? "ready " + std::to_string(**priority) : "waiting";
}

// Each source contributes the smallest priority among its satisfied edges, and the node takes the
// largest of these contributions. One source with satisfied edges 9 and 4 gives 4; two sources
// giving 1 and 7 give 7. A source without a satisfied edge keeps the node waiting.
TEST(GraphScheduler, DependencyReadiness) {
  struct Case {
    const char* name;
    std::string edges;
    CompletionStatus completed;
    std::vector<std::string> artifacts;
    const char* expected;
  };
  // The flag means failed, not succeeded: false is a successful completion, and a source not in
  // the map has not completed.
  const CompletionStatus a_ok{{"a", false}};
  const CompletionStatus a_failed{{"a", true}};
  const CompletionStatus both_ok{{"a", false}, {"b", false}};
  // A condition names an artifact once its outer spaces are trimmed, its ending is removed and
  // each inner space has become an underscore. So "tool  result completed", with two spaces, asks
  // for `tool__result`. The priority is read only from a satisfied edge, which is why an edge
  // lacking one is an error after its source has completed but merely waits before that.
  const Case cases[] = {
      {"no incoming edge", "[]", {}, {}, "ready 0"},
      {"edges to other nodes", "[" + edge_text("a", "m") + R"(,{"from":"a","on_status":"success"}])", {}, {},
       "ready 0"},
      {"two sources: the largest contribution", "[" + edge_text("a", "n", "success", 1) + "," +
                                                    edge_text("b", "n", "success", 7) + "]",
       both_ok, {}, "ready 7"},
      {"one source: its smallest satisfied edge", "[" + edge_text("a", "n", "success", 9) + "," +
                                                      edge_text("a", "n", "always", 4) + "]",
       a_ok, {}, "ready 4"},
      {"an unsatisfied edge does not count", "[" + edge_text("a", "n", "failure", 1) + "," +
                                                 edge_text("a", "n", "success", 9) + "]",
       a_ok, {}, "ready 9"},
      {"failure edge after a failed source", "[" + edge_text("a", "n", "failure", 2) + "]", a_failed, {}, "ready 2"},
      {"success edge after a failed source", "[" + edge_text("a", "n", "success") + "]", a_failed, {}, "waiting"},
      {"failure edge after a successful source", "[" + edge_text("a", "n", "failure") + "]", a_ok, {}, "waiting"},
      {"always after a failed source", "[" + edge_text("a", "n", "always", 3) + "]", a_failed, {}, "ready 3"},
      {"always waits for its source", "[" + edge_text("a", "n", "always") + "]", {}, {}, "waiting"},
      {"every source must be satisfied", "[" + edge_text("a", "n") + "," + edge_text("b", "n") + "]", a_ok, {},
       "waiting"},
      {"artifact named by the condition missing", "[" + edge_text("a", "n", "success", 0, "final answer exists") + "]",
       a_ok, {}, "waiting"},
      {"artifact named by the condition present",
       "[" + edge_text("a", "n", "success", 5, " final answer exists ") + "]", a_ok, {"final_answer"}, "ready 5"},
      {"available and completed suffixes", "[" + edge_text("a", "n", "success", 1, "plan available") + "," +
                                               edge_text("b", "n", "success", 2, "tool  result completed") + "]",
       both_ok, {"plan", "tool__result"}, "ready 2"},
      {"always and empty conditions", "[" + edge_text("a", "n", "success", 1, "always") + "," +
                                          edge_text("b", "n", "success", 2, "  ") + "]",
       both_ok, {}, "ready 2"},
      {"unknown condition form", "[" + edge_text("a", "n", "success", 0, "final answer is ready") + "]", a_ok, {},
       "invalid executable graph: edge.condition"},
      {"unknown status rule", "[" + edge_text("a", "n", "sometimes") + "]", a_ok, {},
       "invalid executable graph: edge.on_status"},
      {"status rule not a text", R"([{"from":"a","to":"n","on_status":1,"condition":"","priority":0}])", a_ok, {},
       "invalid executable graph: on_status"},
      {"condition not a text", R"([{"from":"a","to":"n","on_status":"success","condition":[],"priority":0}])", a_ok,
       {}, "invalid executable graph: condition"},
      {"satisfied edge without a priority", R"([{"from":"a","to":"n","on_status":"success","condition":""}])", a_ok,
       {}, "invalid executable graph: edge.priority"},
      {"satisfied edge with a negative priority",
       R"([{"from":"a","to":"n","on_status":"success","condition":"","priority":-1}])", a_ok, {},
       "invalid executable graph: edge.priority"},
      {"unsatisfied edge needs no priority", R"([{"from":"a","to":"n","on_status":"success","condition":""}])", {},
       {}, "waiting"},
      {"edge without a source", R"([{"to":"n","on_status":"success","condition":"","priority":0}])", {}, {},
       "invalid executable graph: from"},
  };
  for (const Case& c : cases) EXPECT_EQ(readiness(c.edges, c.completed, c.artifacts), c.expected) << c.name;
}

TEST(GraphScheduler, NextNodeIsTheReadyOneWithTheSmallestPriority) {
  // b waits on a with priority 5, c on a with priority 2; d and e wait on
  // each other.
  GraphLoop f(graph_text(node_text("a", "reason") + "," + node_text("b", "reason") + "," + node_text("c", "reason") +
                             "," + node_text("d", "reason") + "," + node_text("e", "reason"),
                         edge_text("a", "b", "success", 5) + "," + edge_text("a", "c", "success", 2) + "," +
                             edge_text("d", "e") + "," + edge_text("e", "d")));
  // Node a has no incoming edge and so is ready with priority 0; the other four wait.
  EXPECT_EQ(choose_next_node(*f.graph, f.st()).value(), "a");
  // Completions are entered by hand, so the choice is tested without running a node.
  f.st().completion_status.emplace("a", false);
  // Both b and c are ready now, and 2 beats 5, although b comes first in the document and by id.
  EXPECT_EQ(choose_next_node(*f.graph, f.st()).value(), "c");
  f.st().completion_status.emplace("c", false);
  EXPECT_EQ(choose_next_node(*f.graph, f.st()).value(), "b");
  f.st().completion_status.emplace("b", false);
  // Only the cycle is left.
  EXPECT_EQ(choose_next_node(*f.graph, f.st()).error().kind(), SolveErrorKind::DependencyStall);
}

// Portfolio mode changes the kind for a reason node; a patch node stays an ordinary graph
// admission even with the mode on.
TEST(GraphScheduler, AdmissionKinds) {
  EXPECT_EQ(node_admission_kind("synthesize", true), AdmissionKind::Synthesis);
  EXPECT_EQ(node_admission_kind("verify", true), AdmissionKind::Verification);
  EXPECT_EQ(node_admission_kind("tool", true), AdmissionKind::Tool);
  EXPECT_EQ(node_admission_kind("reason", true), AdmissionKind::Portfolio);
  EXPECT_EQ(node_admission_kind("reason", false), AdmissionKind::Graph);
  EXPECT_EQ(node_admission_kind("patch", true), AdmissionKind::Graph);
}

TEST(GraphScheduler, NodesWithoutEdgesRunInAscendingIdOrder) {
  GraphLoop f(graph_text(node_text("c", "reason", R"(["candidate:c"])") + "," +
                         node_text("a", "reason", R"(["candidate:a"])") + "," +
                         node_text("b", "reason", R"(["candidate:b"])")));
  // Replies are handed out in call order, not by node. Since a runs first and b second, b receives
  // 2, which the artifact check below relies on.
  for (const char* value : {"1", "2", "3"}) f.reason->replies.push_back(reason_output(value));
  ASSERT_TRUE(f.loop());
  // The document lists c, a, b, and all three are ready with priority 0, so the id breaks the tie.
  EXPECT_EQ(f.st().completion_order, (Names{"a", "b", "c"}));
  EXPECT_EQ(f.reason->operation_ids, (Names{"a", "b", "c"}));
  EXPECT_EQ(f.st().artifacts.find("candidate:b")->find("candidate")->as_u64(), 2u);
  // The first preparation comes before any node; each node then starts,
  // runs one attempt and completes.
  const Names kinds = f.kinds();
  // One preparation plus four events for each of three nodes: 1 + 3 * 4 = 13.
  ASSERT_EQ(kinds.size(), 13u);
  EXPECT_EQ(kinds[0], "state_policy_prepared");
  EXPECT_EQ(Names(kinds.begin() + 1, kinds.begin() + 5),
            (Names{"node_started", "node_attempt_started", "node_attempt_completed", "reasoning_summary"}));
  EXPECT_EQ(f.sink->kept()[0].summary.find("Prepared algorithm-owned public state at plan boundary"), 0u);
  // Index 2 is the first attempt's start: index 0 is the preparation and index 1 the start of the
  // node.
  const PublicTraceEvent started = f.sink->kept()[2];
  EXPECT_EQ(started.summary, "Started attempt 1/3 for public graph node a.");
  EXPECT_EQ(f.events_of("node_attempt_completed")[0].summary, "Completed attempt 1/3 for node a with status success.");
  // Each node counts once in the usage, and each leaves one committed admission in the ledger.
  EXPECT_EQ(f.runtime->run_usage().snapshot().nodes, 3u);
  EXPECT_EQ(f.runtime->run_ledger()->committed_count(), 3u);
}

TEST(GraphScheduler, TransientFailuresAreRetriedWithTheSameIdempotencyKey) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
  f.reason->replies.push_back(std::unexpected(port_error(core::PortErrorKind::Transient, "reason_model_failed", "busy")));
  f.reason->replies.push_back(std::unexpected(port_error(core::PortErrorKind::Transient, "reason_model_failed", "busy")));
  f.reason->replies.push_back(reason_output("7"));
  ASSERT_TRUE(f.loop());
  // The operation id is the node id without the attempt number, so a port can recognise a retry as
  // the same operation.
  EXPECT_EQ(f.reason->operation_ids, (Names{"r", "r", "r"}));
  // The node starts once, while each attempt has its own start event. A retry is announced before
  // the attempt it leads to, and only the attempt that succeeds is reported as completed.
  EXPECT_EQ(f.kinds(), (Names{"state_policy_prepared", "node_started", "node_attempt_started", "node_retry_scheduled",
                              "node_attempt_started", "node_retry_scheduled", "node_attempt_started",
                              "node_attempt_completed", "reasoning_summary"}));
  const auto retries = f.events_of("node_retry_scheduled");
  EXPECT_EQ(retries[0].summary,
            "Node r failed transiently on attempt 1; scheduling bounded attempt 2 with the same idempotency key.");
  EXPECT_EQ(retries[1].summary,
            "Node r failed transiently on attempt 2; scheduling bounded attempt 3 with the same idempotency key.");
  EXPECT_EQ(f.events_of("node_attempt_completed")[0].summary, "Completed attempt 3/3 for node r with status success.");
  // One record for the repeated failure, and the two retries: the second
  // attempt failed again, the third recovered.
  const core::FailureTrace trace = f.trace();
  ASSERT_EQ(trace.failures().size(), 1u);
  EXPECT_EQ(trace.failures()[0].code, "reason_model_failed");
  ASSERT_EQ(trace.recovery_attempts().size(), 2u);
  EXPECT_EQ(trace.recovery_attempts()[0].operation, "retry:r:attempt:2");
  // The flag belongs to the retry, not to the node: attempt 2 failed in its turn and stays
  // unrecovered, although attempt 3 then saved the node.
  EXPECT_TRUE(trace.recovery_attempts()[0].unrecovered);
  EXPECT_EQ(trace.recovery_attempts()[1].operation, "retry:r:attempt:3");
  EXPECT_FALSE(trace.recovery_attempts()[1].unrecovered);
  EXPECT_EQ(trace.recovery_attempts()[1].action, core::FailureAction::Retry);
}

// Here the port returns errors rather than failed outcomes. A transient error is retried up to the
// node's bound, and a rejected one ends the node at once whatever the bound allows.
TEST(GraphScheduler, ANodeOutOfAttemptsIsAbortedAndStopsTheRun) {
  struct Case {
    const char* name;
    std::uint32_t bound;
    core::PortErrorKind kind;
    std::size_t attempts;
  };
  const Case cases[] = {
      {"transient until the bound", 3, core::PortErrorKind::Transient, 3},
      {"single attempt", 1, core::PortErrorKind::Transient, 1},
      {"not retryable", 3, core::PortErrorKind::Rejected, 1},
  };
  for (const Case& c : cases) {
    GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])", "[]", c.bound)));
    // Three replies are queued in each case, so a smaller number of requests shows the scheduler
    // stopping and not the script running out.
    for (std::size_t i = 0; i < 3; ++i) {
      f.reason->replies.push_back(std::unexpected(port_error(c.kind, "reason_model_failed", "no")));
    }
    auto stopped = f.loop();
    ASSERT_FALSE(stopped) << c.name;
    EXPECT_EQ(f.reason->requests.size(), c.attempts) << c.name;
    const auto aborted = f.events_of("node_attempt_aborted");
    ASSERT_EQ(aborted.size(), 1u) << c.name;
    // The event quotes the very error the loop returns, so the public trace and the caller agree
    // on the cause.
    EXPECT_EQ(aborted[0].summary, fmt::format("Node r aborted after attempt {}/{}: {}.", c.attempts, c.bound,
                                              stopped.error().display()))
        << c.name;
    // An aborted node is not entered as completed, not even as failed, so its failure edges cannot
    // be followed.
    EXPECT_TRUE(f.st().completion_status.empty()) << c.name;
  }
}

// Cancellation, a passed deadline and an exhausted budget concern the whole run, not the node, so
// the node is not reported as aborted. The trace simply ends at the start of the attempt.
TEST(GraphScheduler, RunStoppingErrorsEndTheRunWithoutAnAbortEvent) {
  const SolveError errors[] = {SolveError::cancelled(), SolveError::deadline_exceeded(),
                               SolveError::budget_exhausted()};
  for (const SolveError& error : errors) {
    GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
    // Without this the loop would not call the runner, and the injected error would not be
    // reached.
    f.st().portfolio_mode = true;
    auto stopped = f.loop([&](const GraphRun&, const GraphNode&, const json::Object&, const CompletionStatus&)
                              -> std::expected<NodeExecution, SolveError> { return std::unexpected(error); });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().kind(), error.kind());
    EXPECT_TRUE(f.events_of("node_attempt_aborted").empty()) << error.display();
    EXPECT_EQ(f.kinds().back(), "node_attempt_started");
  }
}

// When the run is stopped during an attempt, the stop takes precedence over whatever the attempt
// returned. Otherwise the transient error would be retried, the cancelled call would be reported
// as the node's own failure, and the outcome would be committed after the stop.
TEST(GraphScheduler, ANodeStoppedWithTheRunReportsTheRunsStop) {
  struct Case {
    const char* name;
    std::expected<NodeExecution, SolveError> result;
  };
  const Case cases[] = {
      {"a transient error", std::unexpected(SolveError::node_failed(
                                "r", "reason_node", port_error(core::PortErrorKind::Transient, "busy")))},
      {"a cancelled port call", std::unexpected(SolveError::node_failed(
                                    "r", "reason_node", port_error(core::PortErrorKind::Cancelled, "stopped")))},
      {"an outcome", NodeExecution{}},
  };
  for (const Case& c : cases) {
    GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
    f.st().portfolio_mode = true;
    auto stopped = f.loop([&](const GraphRun& run, const GraphNode&, const json::Object&, const CompletionStatus&) {
      // Cancels from inside the attempt, after the checks that precede it have passed, so only a
      // check made after the runner returns can notice it.
      run.root.cancellation().cancel();
      return c.result;
    });
    ASSERT_FALSE(stopped) << c.name;
    EXPECT_EQ(stopped.error().kind(), SolveErrorKind::Cancelled) << c.name;
    // Neither retried nor aborted nor completed.
    EXPECT_EQ(f.kinds().back(), "node_attempt_started") << c.name;
    // No request reached the reason port, so there was neither a retry nor a fallback to the node
    // executor.
    EXPECT_TRUE(f.reason->requests.empty()) << c.name;
    EXPECT_TRUE(f.st().completion_status.empty()) << c.name;
  }
}

// A typed failure is an outcome with its failed flag set, not an error. While attempts remain it
// leads to a retry, just as a transient error does.
TEST(GraphScheduler, ATypedFailureIsRetriedAndMayRecover) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
  f.st().portfolio_mode = true;
  int portfolio_calls = 0;
  f.reason->replies.push_back(reason_output("9"));
  ASSERT_TRUE(f.loop([&](const GraphRun&, const GraphNode&, const json::Object&, const CompletionStatus&)
                         -> std::expected<NodeExecution, SolveError> {
    // Counting the calls matters because the runner would fail again if asked: the run succeeds
    // only because the second attempt goes to the reason port.
    ++portfolio_calls;
    NodeExecution failed;
    failed.failed = true;
    failed.evidence_refs = {"artifact://attempt-1"};
    return failed;
  }));
  // The portfolio had the first attempt; the node executor the retry.
  EXPECT_EQ(portfolio_calls, 1);
  EXPECT_EQ(f.reason->requests.size(), 1u);
  const auto retry = f.events_of("node_retry_scheduled");
  ASSERT_EQ(retry.size(), 1u);
  EXPECT_EQ(retry[0].summary,
            "Node r returned a typed failure; scheduling bounded attempt 2 with the same idempotency key.");
  // The evidence of the failed attempt is carried by the retry event, so it stays visible although
  // that outcome is not committed.
  EXPECT_EQ(retry[0].evidence_refs, (Names{"artifact://attempt-1"}));
  const core::FailureTrace trace = f.trace();
  ASSERT_EQ(trace.failures().size(), 1u);
  // No port error exists for a typed failure, so the log entry is made for it, with the transient
  // kind that marks it as retryable.
  EXPECT_EQ(trace.failures()[0].code, "node_returned_retryable_failure");
  EXPECT_EQ(trace.failures()[0].message, "node r returned a typed retryable failure");
  EXPECT_EQ(trace.failures()[0].category, core::FailureCategory::Model);
  EXPECT_EQ(trace.failures()[0].kind, core::PortErrorKind::Transient);
  ASSERT_EQ(trace.recovery_attempts().size(), 1u);
  EXPECT_EQ(trace.recovery_attempts()[0].operation, "retry:r:attempt:2");
  EXPECT_FALSE(trace.recovery_attempts()[0].unrecovered);
  EXPECT_EQ(f.st().completion_status.at("r"), false);
}

// Unlike an error, a failed outcome on the last attempt still completes the node, marked as
// failed. That lets the graph continue along failure edges.
TEST(GraphScheduler, AFailedLastAttemptCompletesTheNodeAlongItsFailureEdges) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])", "[]", 1) + "," +
                             node_text("on-failure", "reason", R"(["candidate:f"])") + "," +
                             node_text("on-success", "reason", R"(["candidate:s"])"),
                         edge_text("r", "on-failure", "failure") + "," + edge_text("r", "on-success", "success")));
  f.st().portfolio_mode = true;
  // One reply is enough: the runner takes r, on-failure uses the port, and on-success does not
  // run.
  f.reason->replies.push_back(reason_output("1"));
  auto stopped = f.loop([](const GraphRun&, const GraphNode&, const json::Object&, const CompletionStatus&)
                            -> std::expected<NodeExecution, SolveError> {
    NodeExecution failed;
    failed.failed = true;
    return failed;
  });
  // The failure branch ran; the success branch can never become ready.
  ASSERT_FALSE(stopped);
  // The loop does not end quietly with a node left over: on-success needs r to have succeeded, so
  // the rest of the graph counts as stalled.
  EXPECT_EQ(stopped.error().kind(), SolveErrorKind::DependencyStall);
  EXPECT_EQ(f.st().completion_order, (Names{"r", "on-failure"}));
  // True here means that r completed as failed, which is what satisfies its failure edge.
  EXPECT_TRUE(f.st().completion_status.at("r"));
  EXPECT_FALSE(f.st().completion_status.at("on-failure"));
  EXPECT_EQ(f.events_of("node_attempt_completed")[0].summary, "Completed attempt 1/1 for node r with status failure.");
  EXPECT_TRUE(f.events_of("node_retry_scheduled").empty());
  // The failure log stays empty because no retry was scheduled; the failure is carried by the
  // completion status instead.
  EXPECT_TRUE(f.trace().failures().empty());
}

// A partial quorum is the portfolio's way of saying that no candidate was verified, and it is
// treated as a reason to run the node normally. The fallback costs no attempt, so a node with a
// bound of 1 would have it too.
TEST(GraphScheduler, APortfolioWithoutAVerifiedCandidateFallsBackInTheSameAttempt) {
  GraphLoop f(graph_text(node_text("r1", "reason", R"(["candidate:r1"])") + "," +
                         node_text("r2", "reason", R"(["candidate:r2"])")));
  f.st().portfolio_mode = true;
  int portfolio_calls = 0;
  f.reason->replies.push_back(reason_output("1"));
  f.reason->replies.push_back(reason_output("2"));
  ASSERT_TRUE(f.loop([&](const GraphRun&, const GraphNode&, const json::Object&, const CompletionStatus&)
                         -> std::expected<NodeExecution, SolveError> {
    ++portfolio_calls;
    return std::unexpected(SolveError::verification_rejected("r1", "portfolio_partial_quorum:1/1/2"));
  }));
  // Only the first reason node went to the portfolio.
  EXPECT_EQ(portfolio_calls, 1);
  EXPECT_EQ(f.reason->operation_ids, (Names{"r1", "r2"}));
  // Only one attempt start appears for r1, with the fallback between it and the completion. The
  // events of r2 show no fallback, since the portfolio is not asked a second time.
  EXPECT_EQ(f.kinds(), (Names{"state_policy_prepared", "node_started", "node_attempt_started",
                              "portfolio_fallback_to_blueprint_reason", "node_attempt_completed", "reasoning_summary",
                              "node_started", "node_attempt_started", "node_attempt_completed", "reasoning_summary"}));
  EXPECT_EQ(f.events_of("portfolio_fallback_to_blueprint_reason")[0].summary,
            "No portfolio branch produced a verified candidate; falling back to the canonical blueprint reason node "
            "within the same Brimsel run.");
  const core::FailureTrace trace = f.trace();
  ASSERT_EQ(trace.failures().size(), 1u);
  // The rejection is logged although the run goes on, and the fallback is recorded as its
  // recovery.
  EXPECT_EQ(trace.failures()[0].code, "terminal_verification_rejected");
  ASSERT_EQ(trace.recovery_attempts().size(), 1u);
  EXPECT_EQ(trace.recovery_attempts()[0].operation, "portfolio:fallback-to-blueprint-reason");
  EXPECT_EQ(trace.recovery_attempts()[0].action, core::FailureAction::Recover);
}

// The error has the same type as the one that triggers the fallback and differs only in its status
// text. That text decides, so this status must not be taken for a missing candidate.
TEST(GraphScheduler, OtherPortfolioErrorsAbortTheNode) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
  f.st().portfolio_mode = true;
  auto stopped = f.loop([](const GraphRun&, const GraphNode&, const json::Object&, const CompletionStatus&)
                            -> std::expected<NodeExecution, SolveError> {
    return std::unexpected(SolveError::verification_rejected("r", "portfolio_winner_not_pass"));
  });
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error().display(), "verification rejected at r with status portfolio_winner_not_pass");
  EXPECT_EQ(f.kinds().back(), "node_attempt_aborted");
  // The node executor was not tried as a substitute.
  EXPECT_TRUE(f.reason->requests.empty());
}

// The mode flag alone is not enough: with an empty runner the loop clears it, and the reason node
// goes straight to its port.
TEST(GraphScheduler, WithoutARunnerThePortfolioModeIsOff) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
  f.st().portfolio_mode = true;
  f.reason->replies.push_back(reason_output("1"));
  ASSERT_TRUE(f.loop());
  EXPECT_FALSE(f.st().portfolio_mode);
  EXPECT_EQ(f.reason->requests.size(), 1u);
}

// Follows a candidate through the three kinds of node: the reason node produces 12, the verify
// node passes it and makes it the terminal commit, and the synthesize node turns that commit into
// the result artifact.
TEST(GraphScheduler, VerifyAndSynthesizeNodesMoveTheRunThroughItsStates) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])") + "," +
                             node_text("v", "verify", R"(["verification:terminal"])", R"(["candidate:r"])") + "," +
                             node_text("s", "synthesize", R"(["competition_result"])", R"(["verification:terminal"])"),
                         edge_text("r", "v") + "," + edge_text("v", "s")));
  f.reason->replies.push_back(reason_output("12"));
  f.verifier->replies.push_back(
      VerifierDecision{.status = VerificationStatus::Pass, .summary = "ok", .evidence_refs = {"verifier-audit:a"}});
  ASSERT_TRUE(f.loop());
  EXPECT_EQ(f.state, SolveState::Synthesizing);
  std::vector<std::string> states;
  for (const PublicTraceEvent& e : f.events_of("run_state_changed")) states.push_back(e.summary);
  // The reason node causes no change, as the run is already in Running. The verify node enters
  // verifying and returns to running; the synthesize node passes through selecting before
  // synthesizing and does not return, which is why the run ends in that state.
  EXPECT_EQ(states, (Names{"Solve request entered verifying state.", "Solve request entered running state.",
                           "Solve request entered selecting state.", "Solve request entered synthesizing state."}));
  ASSERT_NE(f.st().terminal_commit, nullptr);
  EXPECT_EQ(f.st().terminal_commit->answer, json::Value(12));
  EXPECT_EQ(f.st().completion_order, (Names{"r", "v", "s"}));
  ASSERT_NE(f.st().artifacts.find("competition_result"), nullptr);
  // The verify node's preparation follows its commit.
  const Names kinds = f.kinds();
  const auto verified = std::find(kinds.begin(), kinds.end(), "verification_completed");
  ASSERT_NE(verified, kinds.end());
  // The preparation sits between the verification and the return to running, so the state policy
  // sees the committed verdict before another node is chosen.
  EXPECT_EQ(*(verified + 1), "state_policy_prepared");
  EXPECT_EQ(*(verified + 2), "run_state_changed");
}

// Each block stops the loop for a different cause, and the recorded events or completions show
// that the stop falls between nodes.
TEST(GraphScheduler, PassesStopAtTheirChecks) {
  const std::string one_node = graph_text(node_text("r", "reason", R"(["candidate:r"])"));
  {
    // The runtime's own token.
    GraphLoop f(one_node);
    f.runtime->with_request_controls(RequestControls{.deadline = std::nullopt,
                                                     .cancellation = core::CancellationToken(),
                                                     .host_limits = CanonicalHostLimits{}});
    // Cancels the token the runtime holds, not the one of the root context, so this covers a
    // separate check. The preparation has already been recorded by then, but no node has started.
    f.runtime->cancellation().cancel();
    EXPECT_EQ(f.loop().error().kind(), SolveErrorKind::Cancelled);
    EXPECT_EQ(f.kinds(), (Names{"state_policy_prepared"}));
  }
  {
    // The root context, cancelled once the first node has completed.
    GraphLoop f(graph_text(node_text("a", "reason", R"(["candidate:a"])") + "," +
                           node_text("b", "reason", R"(["candidate:b"])")));
    f.reason->replies.push_back(reason_output("1"));
    // The reasoning summary is the last event of a completed reason node, so cancelling on it
    // lands after the commit of a and before the start of b.
    f.sink->after_record = [&](const PublicTraceEvent& event) {
      if (event.kind == "reasoning_summary") f.root.cancellation().cancel();
    };
    EXPECT_EQ(f.loop().error().kind(), SolveErrorKind::Cancelled);
    EXPECT_EQ(f.st().completion_order, (Names{"a"}));
    EXPECT_EQ(f.kinds().back(), "reasoning_summary");
  }
  {
    // The host limits: the second node would be the third counted.
    GraphLoop f(graph_text(node_text("a", "reason", R"(["candidate:a"])") + "," +
                           node_text("b", "reason", R"(["candidate:b"])")));
    f.runtime->with_request_controls(RequestControls{.deadline = std::nullopt,
                                                     .cancellation = core::CancellationToken(),
                                                     .host_limits = CanonicalHostLimits{.max_nodes = 1}});
    // One node is counted in advance against a limit of 1. The count may equal the limit, so a
    // still runs; it brings the count to 2, and the check before b stops the run.
    f.runtime->run_usage().record_node();
    f.reason->replies.push_back(reason_output("1"));
    EXPECT_EQ(f.loop().error().kind(), SolveErrorKind::BudgetExhausted);
    EXPECT_EQ(f.st().completion_order, (Names{"a"}));
  }
  {
    // A node nothing can make ready.
    GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])"), edge_text("missing", "r")));
    // The source of the edge is not a node of the graph, so it cannot complete and r waits for
    // good.
    EXPECT_EQ(f.loop().error().kind(), SolveErrorKind::DependencyStall);
  }
}

// The last event shows how far each malformed node got. A missing kind is found before the node
// starts, a bad attempt bound after the start but before any attempt, and a missing terminal
// commit inside an attempt, which is then aborted.
TEST(GraphScheduler, MalformedNodesStopTheRun) {
  struct Case {
    const char* name;
    std::string node;
    const char* error;
    const char* last_event;
  };
  // The bound must be a JSON number no greater than 3: the text "3" is refused just as 4 is.
  const Case cases[] = {
      {"attempt bound above 3", node_text("r", "reason", "[]", "[]", 4),
       "invalid executable graph: node.retry_policy.max_attempts", "node_started"},
      {"attempt bound as text", R"({"node_id":"r","kind":"reason","retry_policy":{"max_attempts":"3"}})",
       "invalid executable graph: node.retry_policy.max_attempts", "node_started"},
      {"no kind", R"({"node_id":"r","output_slots":[],"input_refs":[]})", "invalid executable graph: kind",
       "state_policy_prepared"},
      {"a synthesize node without a terminal commit", node_text("s", "synthesize", R"(["competition_result"])"),
       "verification rejected at s with status missing_terminal_pass", "node_attempt_aborted"},
  };
  for (const Case& c : cases) {
    GraphLoop f(graph_text(c.node));
    auto stopped = f.loop();
    ASSERT_FALSE(stopped) << c.name;
    EXPECT_EQ(stopped.error().display(), c.error) << c.name;
    EXPECT_EQ(f.kinds().back(), c.last_event) << c.name;
  }
}

// A node does not run unless the start of its attempt could be recorded, so no work goes on that
// the public trace does not show.
TEST(GraphScheduler, ARefusedEventStopsTheRun) {
  GraphLoop f(graph_text(node_text("r", "reason", R"(["candidate:r"])")));
  f.sink->refused_kinds.insert("node_attempt_started");
  auto stopped = f.loop();
  ASSERT_FALSE(stopped);
  const auto* failed = stopped.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  // The error names the sink as the failing component, which tells it apart from a failure of the
  // node's own port.
  EXPECT_EQ(failed->component, "event_sink");
  EXPECT_TRUE(f.reason->requests.empty());
}

}  // namespace
}  // namespace pellrun::orchestrator
