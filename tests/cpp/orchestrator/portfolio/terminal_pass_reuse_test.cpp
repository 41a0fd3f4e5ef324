// The terminal verifier Pass reuse after a portfolio join.
#include "orchestrator/portfolio/terminal_pass_reuse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"
#include "orchestrator/answers/terminal_candidate_commit.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse;

SolveRequest run_request() {
  SolveRequest request;
  request.request_id = "req-1";
  request.problem = "p";
  request.run_id = "run-1";  // no trace id: the request id stands for it
  return request;
}

// Slots and inputs are raw JSON text instead of vectors, so that a test can also pass a value of
// the wrong type, such as a bare string or a number.
std::string verify_node(std::string_view id, std::string_view slots = R"(["verification:terminal"])",
                        std::string_view inputs = R"(["artifact:s1"])") {
  return "{\"node_id\": \"" + std::string(id) + "\", \"kind\": \"verify\", \"input_refs\": " + std::string(inputs) +
         ", \"output_slots\": " + std::string(slots) + "}";
}

// Every edge fires on success. The condition can be replaced to build an edge that the join has to
// reject.
std::string link(std::string_view from, std::string_view to, std::string_view condition = "upstream completed") {
  return "{\"from\": \"" + std::string(from) + "\", \"to\": \"" + std::string(to) +
         "\", \"on_status\": \"success\", \"condition\": \"" + std::string(condition) + "\", \"priority\": 0}";
}

// Node "p" is always present and stands for the portfolio node whose join is tested. Calling
// value() throws if the graph cannot be read, so the malformed graphs below must get through
// reading and be refused by the join itself.
ExecutableGraph graph_of(const std::vector<std::string>& nodes, const std::vector<std::string>& edges) {
  std::string text = R"({"graph_id": "g", "nodes": [{"node_id": "p", "kind": "reason", "input_refs": [],
      "output_slots": ["artifact:s1"]})";
  for (const std::string& node : nodes) text += "," + node;
  text += "], \"edges\": [";
  for (std::size_t i = 0; i < edges.size(); ++i) text += (i ? "," : "") + edges[i];
  text += "]}";
  return ExecutableGraph::read(parse(text)).value();
}

OutcomeRecord winner(std::string status = "pass", std::vector<std::string> evidence = {"verifier-audit:w", "e://b"},
                     json::Value candidate = parse(R"({"value": 42, "evidence_refs": ["e://c"]})")) {
  return OutcomeRecord{.branch_id = "w",
                       .status = std::move(status),
                       .summary = "Winner verdict.",
                       .candidate = std::move(candidate),
                       .evidence_refs = std::move(evidence),
                       .selected = true};
}

NodeExecution portfolio_execution() {
  NodeExecution execution;
  // Deliberately out of order, so that a sorted record next to an unchanged list shows the union
  // was built in a copy.
  execution.evidence_refs = {"e://b", "e://a"};
  execution.outputs.insert_or_assign("artifact:s1", parse(R"({"candidate": 42})"));
  return execution;
}

// Holds the state a join works on. The execution is changed in place, so tests read the results
// from it after run().
struct Reuse {
  std::expected<void, SolveError> run(const ExecutableGraph& graph, const OutcomeRecord& outcome,
                                      const CompletionStatus& completed = {}) {
    // The pointer is dereferenced unchecked, so the graph must contain "p". The reference points
    // into the graph, which has to outlive the call.
    const GraphNode& portfolio = *graph.find_node("p");
    return reuse_terminal_pass_at_join(request, graph, portfolio, committed, completed, execution, outcome);
  }
  SolveRequest request = run_request();
  json::Object committed;
  NodeExecution execution = portfolio_execution();
};

TEST(TerminalPassReuse, CommitsAReusedPassForAReadyTerminalVerifyNode) {
  Reuse reuse;
  ExecutableGraph graph = graph_of({verify_node("v")}, {link("p", "v")});
  ASSERT_TRUE(reuse.run(graph, winner()).has_value());

  // Node "v" is ready because its only edge comes from "p", the portfolio node whose execution has
  // just succeeded.
  ASSERT_EQ(reuse.execution.verification_records.size(), 1u);
  const VerificationRecord& record = reuse.execution.verification_records[0];
  EXPECT_EQ(record.run_id, "run-1");
  EXPECT_EQ(record.trace_id, "req-1");
  EXPECT_EQ(record.node_id, "v");
  EXPECT_EQ(record.status, "pass");
  EXPECT_EQ(record.summary, "Reused selected portfolio verifier Pass for terminal commit: Winner verdict.");
  // The execution's references united with the outcome's, sorted, once.
  EXPECT_EQ(record.evidence_refs, (std::vector<std::string>{"e://a", "e://b", "verifier-audit:w"}));
  EXPECT_EQ(record.candidate, json::Value(42));  // the envelope's public answer
  EXPECT_TRUE(record.terminal);
  // Recomputing the hash from the stored record must give the stored value, so no field the hash
  // covers may change after it was taken.
  EXPECT_EQ(record.transaction_hash, verifier_transaction_hash(record));

  EXPECT_EQ(*reuse.execution.outputs.find("verification:terminal"),
            parse(R"({"status": "pass", "summary": "Reused selected portfolio verifier Pass for terminal commit: )"
                  R"(Winner verdict.", "evidence_refs": ["e://a", "e://b", "verifier-audit:w"], "candidate": 42})"));
  EXPECT_EQ(reuse.execution.executed_nodes, (std::vector<ExecutedNode>{{"v", false}}));
  EXPECT_EQ(reuse.execution.evidence_refs, (std::vector<std::string>{"e://b", "e://a"}));  // untouched
}

// "v2" depends on "v1", so reusing the Pass for "v1" has to count as a completion that makes "v2"
// ready within the same call.
TEST(TerminalPassReuse, AChainOfTerminalVerifyNodesIsReusedInOneOrTwoPasses) {
  for (const bool dependent_first : {false, true}) {
    Reuse reuse;
    std::vector<std::string> nodes = {verify_node("v1"), verify_node("v2", R"(["verification:terminal", "x"])")};
    // With "v2" listed first, it is not yet ready when it is first reached, and a single walk in
    // node order would miss it. The records must come out as "v1", "v2" in both orders.
    if (dependent_first) std::swap(nodes[0], nodes[1]);
    ExecutableGraph graph = graph_of(nodes, {link("p", "v1"), link("v1", "v2")});
    ASSERT_TRUE(reuse.run(graph, winner()).has_value());
    ASSERT_EQ(reuse.execution.verification_records.size(), 2u);
    EXPECT_EQ(reuse.execution.verification_records[0].node_id, "v1");
    EXPECT_EQ(reuse.execution.verification_records[1].node_id, "v2");
    // "v2" declares two slots, and the reused result is written to the extra one as well.
    EXPECT_TRUE(reuse.execution.outputs.contains("x"));
  }
}

// A node that does not qualify is left alone without an error: the call succeeds and adds neither
// a record nor an executed node.
TEST(TerminalPassReuse, LeavesWhatItMustNotReuse) {
  struct Case {
    const char* name;
    std::vector<std::string> nodes;
    std::vector<std::string> edges;
    OutcomeRecord outcome;
    CompletionStatus completed;
  };
  // Each case departs from the reusable setup in one respect. The slot "verification:step" is not
  // the terminal one, "other" never completes, "Pass" does not equal "pass", and {"answer": 1}
  // lacks the "value" member that the default candidate has.
  const Case cases[] = {
      {"already_completed", {verify_node("v")}, {link("p", "v")}, winner(), {{"v", false}}},
      {"not_terminal", {verify_node("v", R"(["verification:step"])")}, {link("p", "v")}, winner(), {}},
      {"not_ready", {verify_node("v")}, {link("other", "v")}, winner(), {}},
      {"status_case_differs", {verify_node("v")}, {link("p", "v")}, winner("Pass"), {}},
      {"no_evidence", {verify_node("v")}, {link("p", "v")}, winner("pass", {}), {}},
      {"unprojectable_candidate", {verify_node("v")}, {link("p", "v")},
       winner("pass", {"e://x"}, parse(R"({"answer": 1})")), {}},
  };
  for (const Case& c : cases) {
    Reuse reuse;
    ASSERT_TRUE(reuse.run(graph_of(c.nodes, c.edges), c.outcome, c.completed).has_value()) << c.name;
    EXPECT_TRUE(reuse.execution.verification_records.empty()) << c.name;
    EXPECT_TRUE(reuse.execution.executed_nodes.empty()) << c.name;
  }
}

TEST(TerminalPassReuse, TheExecutionsOwnCompletionsCount) {
  // "v" waits on the lineage's tool node, which the execution ran.
  Reuse reuse;
  // Only the execution knows that "t" ran, since the completion map passed in is empty. Both
  // incoming edges must be satisfied before "v" is ready.
  reuse.execution.executed_nodes = {{"t", false}};
  ExecutableGraph graph = graph_of({verify_node("v")}, {link("p", "v"), link("t", "v")});
  ASSERT_TRUE(reuse.run(graph, winner()).has_value());
  EXPECT_EQ(reuse.execution.verification_records.size(), 1u);
  // A failed portfolio execution does not satisfy a success edge.
  Reuse failed;
  // The outcome still says pass here, so the execution's failed flag alone is enough to keep "v"
  // from being reused.
  failed.execution.failed = true;
  ASSERT_TRUE(failed.run(graph_of({verify_node("v")}, {link("p", "v")}), winner()).has_value());
  EXPECT_TRUE(failed.execution.verification_records.empty());
}

TEST(TerminalPassReuse, MalformedGraphMembersEndTheJoin) {
  struct Case {
    std::vector<std::string> nodes;
    std::vector<std::string> edges;
    std::string field;
  };
  // In turn: a bare string where a list of slots belongs, a number in place of the input list, and
  // an edge condition that is not recognised. Unlike a node that merely does not qualify, these
  // return an error naming the faulty member.
  const Case cases[] = {
      {{verify_node("v", "\"verification:terminal\"")}, {link("p", "v")}, "output_slots"},
      {{verify_node("v", R"(["verification:terminal"])", "7")}, {link("p", "v")}, "input_refs"},
      {{verify_node("v")}, {link("p", "v", "answer pending")}, "edge.condition"},
  };
  for (const Case& c : cases) {
    Reuse reuse;
    auto result = reuse.run(graph_of(c.nodes, c.edges), winner());
    ASSERT_FALSE(result.has_value()) << c.field;
    EXPECT_EQ(result.error().display(), SolveError::invalid_graph(c.field).display());
  }
  Reuse reuse;
  const ExecutableGraph graph = graph_of({verify_node("v")}, {link("p", "v")});
  // The node is built by hand and passed directly, because Reuse::run looks up "p" by its id and
  // so cannot supply a node without one.
  const GraphNode nameless(parse(R"({"kind": "reason"})"));
  auto result = reuse_terminal_pass_at_join(reuse.request, graph, nameless, reuse.committed, {}, reuse.execution,
                                            winner());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(), SolveError::invalid_graph("node_id").display());
}

}  // namespace
}  // namespace pellrun::orchestrator
