/*
 * Exercises admission tokens from opening to commit. A ledger hands out tokens, and the static
 * commit call takes only the token, finds the ledger through it and moves one admission from the
 * open count to the committed count. A refused commit comes back as a NodeFailed solve error that
 * carries the admission kind's name as its node id, and the code tells a second commit from a
 * token that is not open. Reset begins a new run and cuts off the tokens of the earlier one.
 */
#include "orchestrator/run/run_ledger.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace pellrun::orchestrator {
namespace {

// A fatal assertion leaves only this helper, so the calling test goes on after a failure here.
void expect_admission_failure(const std::expected<void, SolveError>& result, std::string_view node_id,
                              std::string_view code) {
  ASSERT_FALSE(result.has_value());
  const auto* failed = result.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->node_id, node_id);
  EXPECT_EQ(failed->component, "admission");
  EXPECT_EQ(failed->error.kind(), core::PortErrorKind::Internal);
  EXPECT_EQ(failed->error.code(), code);
}

TEST(AdmissionKind, Names) {
  const std::pair<AdmissionKind, std::string_view> names[] = {
      {AdmissionKind::Planning, "planning"},         {AdmissionKind::Graph, "graph"},
      {AdmissionKind::Portfolio, "portfolio"},       {AdmissionKind::Tool, "tool"},
      {AdmissionKind::Verification, "verification"}, {AdmissionKind::Synthesis, "synthesis"},
      {AdmissionKind::Publication, "publication"},
  };
  for (const auto& [kind, name] : names) EXPECT_EQ(admission_kind_name(kind), name);
}

TEST(RunLedger, TokensOpenWithGrowingIdsAndCommitOnce) {
  auto ledger = RunLedger::create();
  EXPECT_FALSE(ledger->trace_id().has_value());
  ledger->reset("trace-1");
  EXPECT_EQ(ledger->trace_id(), std::optional<std::string>("trace-1"));

  AdmissionToken planning = ledger->open(AdmissionKind::Planning);
  AdmissionToken graph = ledger->open(AdmissionKind::Graph);
  // Ids start at 1 and are shared by the kinds: the graph token gets 2, not a first id of its own.
  EXPECT_EQ(planning.id(), 1U);
  EXPECT_EQ(graph.id(), 2U);
  EXPECT_FALSE(planning.committed());
  EXPECT_EQ(ledger->open_count(), 2U);

  // The later token commits first, so commits need not follow the order of opening.
  ASSERT_TRUE(RunLedger::commit(graph));
  EXPECT_TRUE(graph.committed());
  EXPECT_EQ(ledger->committed_count(), 1U);
  EXPECT_EQ(ledger->open_count(), 1U);

  expect_admission_failure(RunLedger::commit(graph), "graph", "admission_double_commit");
  EXPECT_EQ(ledger->committed_count(), 1U);
  EXPECT_EQ(RunLedger::commit(graph).error().failure_record().error.message(),
            "runtime admission token was committed twice");
}

TEST(RunLedger, TokenOfAnEarlierRunIsNotOpen) {
  auto ledger = RunLedger::create();
  ledger->reset("run-a");
  AdmissionToken stale = ledger->open(AdmissionKind::Planning);
  ledger->reset("run-b");
  expect_admission_failure(RunLedger::commit(stale), "planning", "admission_token_missing");
  EXPECT_FALSE(stale.committed());

  // Even once the new run has opened a token with the same id, the stale
  // token cannot commit it.
  AdmissionToken fresh = ledger->open(AdmissionKind::Planning);
  // Both ids are 1 because reset restarts the numbering. Without this match the next check would
  // show no more than the one before it.
  ASSERT_EQ(fresh.id(), stale.id());
  expect_admission_failure(RunLedger::commit(stale), "planning", "admission_token_missing");
  EXPECT_EQ(ledger->open_count(), 1U);
  EXPECT_TRUE(RunLedger::commit(fresh));
}

// No reset has named a run here, yet opening and committing work. The moved-from token still
// reports its kind, which gives the error its node id.
TEST(RunLedger, AMovedFromTokenCannotCommit) {
  auto ledger = RunLedger::create();
  AdmissionToken token = ledger->open(AdmissionKind::Tool);
  AdmissionToken moved = std::move(token);
  // NOLINTNEXTLINE(bugprone-use-after-move): committing a moved-from token is the case under test
  expect_admission_failure(RunLedger::commit(token), "tool", "admission_token_missing");
  EXPECT_TRUE(RunLedger::commit(moved));
}

TEST(RunLedger, TokensCommitOnOtherThreadsAndOutliveTheirOpener) {
  std::vector<AdmissionToken> tokens;
  {
    auto ledger = RunLedger::create();
    for (int i = 0; i < 64; ++i) tokens.push_back(ledger->open(AdmissionKind::Verification));
  }  // the tokens keep the ledger alive
  std::vector<std::jthread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&tokens, t] {
      // Thread t takes every eighth token, so thread 3 commits 3, 11, up to 59. No token is
      // shared, since a second commit of it would fail.
      for (std::size_t i = t; i < tokens.size(); i += 8) EXPECT_TRUE(RunLedger::commit(tokens[i]));
    });
  }
  // Destroying the jthreads joins them, so the reads below cannot race with the commits.
  threads.clear();
  for (const auto& token : tokens) EXPECT_TRUE(token.committed());
}

}  // namespace
}  // namespace pellrun::orchestrator
