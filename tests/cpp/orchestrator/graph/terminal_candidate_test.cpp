/*
 * Checks how a passing terminal verification becomes the single answer of a run. The builder
 * projects the public answer out of the verified candidate and ties it to the run, graph and
 * strategy; commit_terminal_candidate first checks the record, then builds, then stores the result
 * in the runtime's cell. That cell takes one commit until it is reset, also when several threads
 * compete. The projection helpers for verify nodes and reused candidates are tested on their own.
 */
#include "orchestrator/graph/terminal_candidate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "graph_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::parse_value;

// The id is raw JSON, so callers add the quotes themselves; this is what lets 7 and null be tried
// as ids.
ExecutableGraph graph_with_id(std::string_view graph_id) {
  return ExecutableGraph::read(parse_value(std::string(R"({"graph_id":)") + std::string(graph_id) +
                                           R"(,"nodes":[],"edges":[]})"))
      .value();
}

ExecutionStrategy strategy_with_hash(std::string hash) {
  ExecutionStrategy strategy;
  strategy.profile_hash = std::move(hash);
  return strategy;
}

// A record that passes all the commit checks, from which the tests derive their refused variants.
VerificationRecord terminal_pass(std::string_view candidate) {
  VerificationRecord record;
  record.run_id = "run-1";
  record.trace_id = "trace-1";
  record.node_id = "verify-final";
  record.status = "pass";
  record.summary = "ok";
  record.evidence_refs = {"verifier-audit:x"};
  record.candidate = parse_value(candidate);
  record.terminal = true;
  // Set last, because the hash is computed from the record as filled in so far. Changing a field
  // afterwards does not update it.
  record.transaction_hash = verifier_transaction_hash(record);
  return record;
}

// Without a run or trace id, a commit falls back to the request id for both.
const SolveRequest kRequest{.request_id = "req-1", .problem = "p", .math_signature = "general",
                            .run_id = std::nullopt, .trace_id = std::nullopt};

// The answer is the "value" member alone: evidence_refs is dropped and the string " 2 " is trimmed
// to "2". The graph id is kept with its blanks. The run and trace ids come from the request, not
// from the record, which says run-1 and trace-1.
TEST(TerminalCandidate, TheCommitBindsTheProjectedAnswerToRunGraphAndStrategy) {
  auto commit = build_terminal_candidate_commit(kRequest, graph_with_id(R"(" graph-1 ")"),
                                                strategy_with_hash("effective"),
                                                terminal_pass(R"({"value":[1," 2 "],"evidence_refs":["mcp:x"]})"));
  ASSERT_TRUE(commit.has_value()) << commit.error().display();
  EXPECT_EQ(commit->graph_id, " graph-1 ");
  EXPECT_EQ(commit->answer, parse_value(R"([1,"2"])"));
  EXPECT_EQ(commit->candidate_id, candidate_id_for(commit->answer));
  EXPECT_EQ(commit->effective_strategy_config_hash, "effective");
  EXPECT_EQ(commit->run_id, "req-1");
  EXPECT_EQ(commit->trace_id, "req-1");
  // The record itself is stored whole, with the untrimmed candidate, so its transaction hash still
  // belongs to it.
  EXPECT_EQ(commit->verification, terminal_pass(R"({"value":[1," 2 "],"evidence_refs":["mcp:x"]})"));
}

TEST(TerminalCandidate, EqualAnswersInAnyMemberOrderShareTheirId) {
  EXPECT_EQ(candidate_id_for(parse_value(R"({"a":1,"b":2})")), candidate_id_for(parse_value(R"({"b":2,"a":1})")));
}

// An id of blanks only is refused like a number or null.
TEST(TerminalCandidate, RefusesBlankGraphIdsAndUnprojectableCandidates) {
  for (const char* id : {R"("   ")", "7", "null"}) {
    auto commit = build_terminal_candidate_commit(kRequest, graph_with_id(id), strategy_with_hash("h"),
                                                  terminal_pass("12"));
    ASSERT_FALSE(commit.has_value()) << id;
    EXPECT_EQ(commit.error().display(), "invalid executable graph: terminal graph_id");
  }
  // An unknown member next to "value" blocks the projection instead of being dropped, so private
  // data cannot slip by unnoticed.
  auto unprojectable = build_terminal_candidate_commit(kRequest, graph_with_id(R"("g")"), strategy_with_hash("h"),
                                                       terminal_pass(R"({"value":1,"private":2})"));
  ASSERT_FALSE(unprojectable.has_value());
  EXPECT_EQ(unprojectable.error().display(),
            "verification rejected at verify-final with status terminal_candidate_answer_not_projectable");
}

// Refs are tried in order and those without a usable candidate are skipped: a has no candidate,
// "missing" is not an input, b carries the extra member "junk", so c supplies 9.
TEST(TerminalCandidate, TheVerifyNodesCandidateIsTheFirstProjectableInput) {
  json::Object inputs;
  inputs.insert_or_assign("a", parse_value(R"({"summary":"no candidate"})"));
  inputs.insert_or_assign("b", parse_value(R"({"candidate":{"value":5,"junk":1}})"));
  inputs.insert_or_assign("c", parse_value(R"({"candidate":{"value":9}})"));
  GraphNode node(parse_value(R"({"node_id":"v","input_refs":["a","missing","b","c"]})"));
  EXPECT_EQ(project_terminal_candidate_answer(node, &inputs).value(), json::Value(9));

  GraphNode anonymous(parse_value(R"({"input_refs":["a"]})"));
  // A node without an id is reported under the name "verify".
  EXPECT_EQ(project_terminal_candidate_answer(anonymous, &inputs).error().display(),
            "verification rejected at verify with status terminal_candidate_answer_not_projectable");
  // Null inputs count as no candidate found.
  EXPECT_EQ(project_terminal_candidate_answer(node, nullptr).error().display(),
            "verification rejected at v with status terminal_candidate_answer_not_projectable");
  // The list of refs is read as a whole first, so the 3 is an error although "c" before it could
  // be projected.
  GraphNode numbered(parse_value(R"({"node_id":"v","input_refs":["c",3]})"));
  EXPECT_EQ(project_terminal_candidate_answer(numbered, &inputs).error().display(),
            "invalid executable graph: input_refs");

  EXPECT_EQ(project_reused_portfolio_candidate(node, parse_value(R"({"value":[1,2]})")).value(),
            parse_value("[1,2]"));
  EXPECT_EQ(project_reused_portfolio_candidate(anonymous, parse_value(R"({"x":1})")).error().display(),
            "verification rejected at verify with status portfolio_reuse_candidate_not_projectable");
}

// The steps build on each other: refusals must leave the cell empty, the first commit fills it,
// the second is turned away, and a reset empties it again.
TEST(TerminalCandidate, TheRuntimeKeepsExactlyOneCommit) {
  testing::FakeRuntime fake;
  CanonicalRuntime& runtime = *fake.runtime;
  const ExecutableGraph graph = graph_with_id(R"("g")");
  const ExecutionStrategy strategy = strategy_with_hash("h");

  VerificationRecord not_terminal = terminal_pass("12");
  not_terminal.terminal = false;
  VerificationRecord failing = terminal_pass("12");
  failing.status = "fail";
  VerificationRecord upper = terminal_pass("12");
  upper.status = "Pass";
  VerificationRecord no_evidence = terminal_pass("12");
  no_evidence.evidence_refs.clear();
  // All four are refused with the same status. The status text is case-sensitive, so "Pass" is not
  // a pass.
  for (const VerificationRecord& record : {not_terminal, failing, upper, no_evidence}) {
    auto refused = commit_terminal_candidate(runtime, kRequest, graph, strategy, record);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().display(),
              "verification rejected at verify-final with status terminal_pass_requires_non_neutral_evidence");
  }
  // The builder's refusal leaves the cell empty.
  auto bad_graph = commit_terminal_candidate(runtime, kRequest, graph_with_id(R"("")"), strategy, terminal_pass("12"));
  ASSERT_FALSE(bad_graph.has_value());
  EXPECT_EQ(runtime.terminal_candidate_commit(), nullptr);

  auto first = commit_terminal_candidate(runtime, kRequest, graph, strategy, terminal_pass("12"));
  ASSERT_TRUE(first.has_value()) << first.error().display();
  EXPECT_EQ((*first)->answer, json::Value(12));
  // A different answer, so a silent overwrite would be noticed; the stored pointer must still be
  // that of the first commit.
  auto second = commit_terminal_candidate(runtime, kRequest, graph, strategy, terminal_pass("13"));
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error().display(),
            "verification rejected at verify-final with status multiple_terminal_candidate_commits");
  EXPECT_EQ(runtime.terminal_candidate_commit(), *first);
  runtime.reset_terminal_candidate();
  EXPECT_EQ(runtime.terminal_candidate_commit(), nullptr);
}

// Each thread offers its own answer, 0 to 7. Which one wins is left open; only the number of
// successes is fixed.
TEST(TerminalCandidate, OfRacingCommitsExactlyOneIsStored) {
  testing::FakeRuntime fake;
  const ExecutableGraph graph = graph_with_id(R"("g")");
  const ExecutionStrategy strategy = strategy_with_hash("h");
  std::atomic<int> stored{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    // The loop variable is captured by value since it changes while the threads run. The rest is
    // captured by reference and outlives the threads because they are joined before the test ends.
    threads.emplace_back([&, i] {
      if (commit_terminal_candidate(*fake.runtime, kRequest, graph, strategy, terminal_pass(std::to_string(i)))) {
        ++stored;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(stored.load(), 1);
  EXPECT_NE(fake.runtime->terminal_candidate_commit(), nullptr);
}

}  // namespace
}  // namespace pellrun::orchestrator
