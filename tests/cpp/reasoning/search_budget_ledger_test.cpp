/*
 * Checks the ledger that meters a search against fixed limits. A ledger is created from a trace
 * name and a config, hands out branch handles, and takes charges and candidates through them,
 * while an event list records what happened in order. The first charge over a limit is refused,
 * marks the ledger exhausted and cancels every running branch; later calls fail without adding
 * events. The tests therefore compare the event list and totals as well as the returned errors.
 */
#include "reasoning/analysis/search_budget_ledger.h"

#include <gtest/gtest.h>

#include <thread>

namespace pellrun::reasoning {
namespace {

// The tests rely on a token limit of 100 and a tool-call limit of zero; cases that need another
// concurrency limit change their own copy.
SearchBudgetConfig config() {
  return SearchBudgetConfig{"request-budget://canonical-exact-v1", 100, 1000, 10, 0, 0, 4};
}

SearchBudgetUsage tokens(std::uint64_t n) {
  SearchBudgetUsage u;
  u.tokens = n;
  return u;
}

std::vector<std::string> kinds(const SearchBudgetLedger& l) {
  std::vector<std::string> out;
  for (const auto& e : l.events()) out.push_back(e.kind);
  return out;
}

TEST(SearchBudgetLedgerTest, ConstructionChecks) {
  EXPECT_TRUE(SearchBudgetLedger::create("trace", config()).has_value());
  for (const char* blank : {"", "   ", "\t\n"}) {
    EXPECT_EQ(SearchBudgetLedger::create(blank, config()).error(), SearchBudgetError::InvalidInput);
    auto c = config();
    c.budget_ref = blank;
    EXPECT_EQ(SearchBudgetLedger::create("trace", c).error(), SearchBudgetError::InvalidInput);
  }
  // Returns whether creation succeeded after `mutate` has changed a good config. The limits set to
  // 0 below must be positive, whereas the tool-call limit of zero in `config` is accepted.
  auto zero = [](auto mutate) {
    auto c = config();
    mutate(c);
    return SearchBudgetLedger::create("trace", c).has_value();
  };
  EXPECT_FALSE(zero([](auto& c) { c.max_model_calls = 0; }));
  EXPECT_FALSE(zero([](auto& c) { c.max_tokens = 0; }));
  EXPECT_FALSE(zero([](auto& c) { c.max_concurrency = 0; }));
  EXPECT_FALSE(zero([](auto& c) { c.max_wall_time_ms = 0; }));
  EXPECT_TRUE(zero([](auto& c) { c.max_concurrency = 1; }));
}

TEST(SearchBudgetLedgerTest, InstanceNumbersSkipRefusedConstructions) {
  const std::uint64_t first = SearchBudgetLedger::create("t", config())->ledger_instance();
  EXPECT_GE(first, 1u);
  EXPECT_FALSE(SearchBudgetLedger::create(" ", config()).has_value());
  // A refused creation uses up no number. The exact + 1 holds as long as nothing else in the
  // process creates a ledger in between.
  EXPECT_EQ(SearchBudgetLedger::create("t", config())->ledger_instance(), first + 1);

  std::vector<std::uint64_t> seen(64);
  {
    std::vector<std::jthread> threads;
    // Each thread writes to its own element, so the vector needs no lock. The inner scope ends
    // before the sort because the jthread destructors join there; sorting earlier would race with
    // the writes.
    for (auto& s : seen) threads.emplace_back([&s] { s = SearchBudgetLedger::create("t", config())->ledger_instance(); });
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(SearchBudgetLedgerTest, NewLedgerStartsEmpty) {
  auto l = *SearchBudgetLedger::create("trace", config());
  EXPECT_TRUE(l.events().empty());
  EXPECT_TRUE(l.branches().empty());
  EXPECT_EQ(l.totals(), SearchBudgetUsage{});
  EXPECT_FALSE(l.exhaustion().has_value());
  EXPECT_EQ(l.start_branch("owner", "1.0.0")->branch_id, "budget-branch-1");
  EXPECT_EQ(l.start_branch("owner", "1.0.0")->branch_id, "budget-branch-2");
  EXPECT_EQ(l.start_branch(" ", "1").error(), SearchBudgetError::InvalidInput);
  // The start with a blank owner is refused without an event, so just the two good starts are
  // listed.
  EXPECT_EQ(l.events().size(), 2u);
}

TEST(SearchBudgetLedgerTest, ConcurrencyLimit) {
  auto c = config();
  c.max_concurrency = 1;
  auto l = *SearchBudgetLedger::create("trace", c);
  ASSERT_TRUE(l.start_branch("o", "v").has_value());
  EXPECT_EQ(l.start_branch("o", "v").error(), SearchBudgetError::ConcurrencyLimit);
  // Unlike blank input, a start refused for concurrency does leave an event, but it uses no branch
  // number: the next one is still 2.
  EXPECT_EQ(kinds(l), (std::vector<std::string>{"branch_started", "concurrency_rejected"}));
  EXPECT_EQ(l.next_branch_number(), 2u);
}

TEST(SearchBudgetLedgerTest, ChargesUpToTheLimitThenExhausts) {
  auto l = *SearchBudgetLedger::create("trace", config());
  auto a = *l.start_branch("o", "v");
  auto b = *l.start_branch("o", "v");
  // Reaching the limit exactly is allowed; the next single token makes 101 and is refused.
  EXPECT_EQ(l.charge(a, BudgetPhase::Plan, tokens(100))->tokens, 100u);
  EXPECT_EQ(l.charge(a, BudgetPhase::Plan, tokens(1)).error(), SearchBudgetError::TokensExceeded);
  // One refused charge on `a` also cancels `b`, which had charged nothing.
  EXPECT_EQ(kinds(l), (std::vector<std::string>{"branch_started", "branch_started", "charged", "charge_rejected",
                                                "branch_cancelled", "branch_cancelled"}));
  EXPECT_EQ(l.totals().tokens, 100u);
  ASSERT_TRUE(l.exhaustion().has_value());
  EXPECT_EQ(l.exhaustion()->dimension, SearchBudgetDimension::Tokens);
  EXPECT_EQ(l.exhaustion()->phase, BudgetPhase::Plan);
  // The refused token isn't counted: the committed amount stays at 100.
  EXPECT_EQ(l.exhaustion()->committed.tokens, 100u);
  for (std::size_t i = 0; i < l.events().size(); ++i) EXPECT_EQ(l.events()[i].sequence, i + 1);
  // Even a charge of zero fails now, because cancelled branches are no longer known to the ledger.
  EXPECT_EQ(l.charge(b, BudgetPhase::Plan, tokens(0)).error(), SearchBudgetError::UnknownBranch);
  EXPECT_EQ(l.start_branch("o", "v").error(), SearchBudgetError::LedgerExhausted);
  // The two refusals after exhaustion add nothing: two starts, one charge, one rejection and two
  // cancellations make 6.
  EXPECT_EQ(l.events().size(), 6u);
  EXPECT_TRUE(running_branch_ids(l).empty());
}

TEST(SearchBudgetLedgerTest, CheckOrderOverflowAndWallTime) {
  auto l = *SearchBudgetLedger::create("trace", config());
  auto a = *l.start_branch("o", "v");
  SearchBudgetUsage u;
  u.wall_time_ms = 500;
  ASSERT_TRUE(l.charge(a, BudgetPhase::Tool, u).has_value());
  u.wall_time_ms = 10;
  // Wall time is kept as a maximum and not added up: 10 after 500 leaves 500, where a sum would
  // give 510.
  EXPECT_EQ(l.charge(a, BudgetPhase::Tool, u)->wall_time_ms, 500u);
  // Breaks two limits at once; the token error is the one reported.
  SearchBudgetUsage both = tokens(1000);
  both.tool_calls = 1;
  EXPECT_EQ(l.charge(a, BudgetPhase::Tool, both).error(), SearchBudgetError::TokensExceeded);

  auto m = *SearchBudgetLedger::create("trace", config());
  auto h = *m.start_branch("o", "v");
  SearchBudgetUsage calls;
  calls.model_calls = 1;
  ASSERT_TRUE(m.charge(h, BudgetPhase::Direct, calls).has_value());
  // With 1 call already counted, adding UINT32_MAX would wrap a 32-bit counter round to 0 and seem
  // to fit the limit. The overflow is caught as an error of its own, and the total stays at 1.
  calls.model_calls = UINT32_MAX;
  EXPECT_EQ(m.charge(h, BudgetPhase::Direct, calls).error(), SearchBudgetError::ArithmeticOverflow);
  EXPECT_EQ(m.exhaustion()->dimension, SearchBudgetDimension::ModelCalls);
  EXPECT_EQ(m.totals().model_calls, 1u);
  EXPECT_EQ(m.events()[2].kind, "charge_overflow_rejected");

  auto t = *SearchBudgetLedger::create("trace", config());
  auto th = *t.start_branch("o", "v");
  SearchBudgetUsage tool;
  tool.tool_calls = 1;
  // With a limit of zero, the very first tool call is over budget.
  EXPECT_EQ(t.charge(th, BudgetPhase::Tool, tool).error(), SearchBudgetError::ToolCallsExceeded);
}

TEST(SearchBudgetLedgerTest, ForeignHandlesAndCandidates) {
  auto l = *SearchBudgetLedger::create("trace", config());
  auto other = *SearchBudgetLedger::create("trace", config());
  auto a = *l.start_branch("o", "v");
  auto foreign = *other.start_branch("o", "v");
  // Both ledgers number their branches from 1, so the ids are equal and the refusal below can't
  // rest on the branch id alone.
  EXPECT_EQ(foreign.branch_id, a.branch_id);
  EXPECT_EQ(l.charge(foreign, BudgetPhase::Plan, tokens(1)).error(), SearchBudgetError::ForeignBranch);
  EXPECT_EQ(l.record_candidate(a, {"", "t", "s", 1, false}).error(), SearchBudgetError::InvalidCandidate);
  EXPECT_EQ(l.record_candidate(a, {"c", "t", "s", 1, true}).error(), SearchBudgetError::InvalidCandidate);
  ASSERT_TRUE(l.record_candidate(a, {"candidate-b", "t", "s", 5, false}).has_value());
  ASSERT_TRUE(l.record_candidate(a, {"candidate-a", "t", "s2", 5, false}).has_value());
  ASSERT_TRUE(l.record_candidate(a, {"candidate-a", "t", "s3", 5, false}).has_value());
  ASSERT_TRUE(l.record_candidate(a, {"candidate-z", "t", "s", 6, false}).has_value());
  // The entries with 5 beat the one with 6. Between equal values the smaller candidate_ref wins,
  // and for the same ref the first record stays, which is why the source is s2 and not s3.
  EXPECT_EQ(l.best_candidate()->candidate_ref, "candidate-a");
  EXPECT_EQ(l.best_candidate()->source_ref, "s2");
  // One start and four accepted candidates; the foreign charge and the two invalid candidates
  // leave no events.
  EXPECT_EQ(l.events().size(), 5u);
}

TEST(SearchBudgetLedgerTest, CancellationInByteOrderOfIds) {
  auto c = config();
  // Raised so that ten branches can run together.
  c.max_concurrency = 20;
  auto l = *SearchBudgetLedger::create("trace", c);
  std::vector<BudgetBranchHandle> handles;
  for (int i = 0; i < 10; ++i) handles.push_back(*l.start_branch("o", "v"));
  EXPECT_EQ(running_branch_ids(l).front(), "budget-branch-1");
  // Ids are ordered as strings, not by number: "budget-branch-10" comes before "budget-branch-2".
  EXPECT_EQ(running_branch_ids(l)[1], "budget-branch-10");
  // 101 tokens are over the limit of 100, so this single charge cancels all ten branches.
  ASSERT_FALSE(l.charge(handles[0], BudgetPhase::Retry, tokens(101)).has_value());
  std::vector<std::string> cancelled;
  for (const auto& e : l.events()) {
    if (e.kind == "branch_cancelled") cancelled.push_back(*e.branch_id);
  }
  ASSERT_EQ(cancelled.size(), 10u);
  EXPECT_EQ(cancelled[0], "budget-branch-1");
  EXPECT_EQ(cancelled[1], "budget-branch-10");
  EXPECT_EQ(cancelled[2], "budget-branch-2");
}

}  // namespace
}  // namespace pellrun::reasoning
