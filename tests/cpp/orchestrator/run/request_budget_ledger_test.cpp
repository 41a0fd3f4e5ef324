/*
 * Drives the request budget ledger through its cycle: a caller reserves its worst case, then
 * commits it, releases it or drops the handle. Open reservations count against the limits together
 * with committed usage. The ledger shares a cancellation token and a usage snapshot with its
 * owner, and the tests watch both. Refusals differ in effect: a reservation or commit over a limit
 * records the exhaustion and cancels the run, a node over the limit cancels without a record, and
 * a missing concurrency slot does neither. Once the run is cancelled, further reservations, slots
 * and nodes are refused.
 */
#include "orchestrator/run/request_budget_ledger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "json/writer.h"

namespace pellrun::orchestrator {
namespace {

constexpr std::uint64_t kMax64 = UINT64_MAX;

// Limits wide enough that a test can lower one of them and know which one refuses. The cost limit
// is the largest 64-bit value, so by default cost can refuse only through overflow.
RequestBudgetLimits roomy_limits() {
  RequestBudgetLimits limits;
  limits.max_model_calls = 64;
  limits.max_tokens = 100000;
  limits.max_tool_calls = 8;
  limits.max_verifier_calls = 64;
  limits.max_nodes = 64;
  limits.max_internal_concurrency = 2;
  limits.max_wall_time_ms = 600000;
  limits.max_cost_micro_usd = kMax64;
  return limits;
}

// The single model call matters: tokens are costed just when a model call is present.
SearchBudgetUsage model_call(std::uint64_t tokens) {
  SearchBudgetUsage u;
  u.tokens = tokens;
  u.model_calls = 1;
  return u;
}

// Holds a ledger together with the token and snapshot it was created with, so a test can see
// cancellation and published usage from outside. The limits must be acceptable to create(), as its
// result is unwrapped unchecked.
struct Fixture {
  explicit Fixture(RequestBudgetLimits limits = roomy_limits())
      : snapshot(std::make_shared<LedgerUsageCell>()),
        ledger(RequestBudgetLedger::create("trace-1", limits, token, snapshot).value()) {}
  // Members are initialised in declaration order, so token and snapshot must stay above ledger,
  // whose creation uses both.
  core::CancellationToken token;
  std::shared_ptr<LedgerUsageCell> snapshot;
  std::shared_ptr<RequestBudgetLedger> ledger;
};

bool is_budget_exhausted(const SolveError& e) { return e.kind() == SolveErrorKind::BudgetExhausted; }

TEST(RequestBudgetLedger, ImpossibleLimitsRefuseTheLedger) {
  auto limits = roomy_limits();
  limits.max_internal_concurrency = 0;
  auto ledger = RequestBudgetLedger::create("trace", limits, core::CancellationToken(), nullptr);
  ASSERT_FALSE(ledger.has_value());
  EXPECT_TRUE(is_budget_exhausted(ledger.error()));
  // The limits are fine here; the blank trace id alone causes the refusal.
  EXPECT_FALSE(RequestBudgetLedger::create("  ", roomy_limits(), core::CancellationToken(), nullptr).has_value());
  limits = roomy_limits();
  limits.max_model_calls = 0;
  EXPECT_FALSE(RequestBudgetLedger::create("t", limits, core::CancellationToken(), nullptr).has_value());
}

TEST(RequestBudgetLedger, OpenReservationsCountBeforeAnyCommit) {
  auto limits = roomy_limits();
  // Two open reservations of one call each fill this limit. The third would make 3 calls and is
  // refused, although nothing has been committed.
  limits.max_model_calls = 2;
  Fixture f(limits);
  auto first = f.ledger->reserve(BudgetPhase::Plan, model_call(10));
  auto second = f.ledger->reserve(BudgetPhase::Plan, model_call(10));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->id(), second->id());
  auto third = f.ledger->reserve(BudgetPhase::Critic, model_call(10));
  ASSERT_FALSE(third.has_value());
  EXPECT_TRUE(is_budget_exhausted(third.error()));
  EXPECT_TRUE(f.token.is_cancelled());
  const auto exhaustion = f.ledger->exhaustion();
  ASSERT_TRUE(exhaustion.has_value());
  EXPECT_EQ(exhaustion->limit.name(), "Request(ModelCalls)");
  // The record carries the phase of the refused request, not that of the reservations holding the
  // budget.
  EXPECT_EQ(exhaustion->phase, BudgetPhase::Critic);
  EXPECT_EQ(exhaustion->attempted.model_calls, 1u);
  // 10 tokens at 10 micro-USD each.
  EXPECT_EQ(exhaustion->attempted_cost_micro_usd, 100u);
  EXPECT_EQ(exhaustion->committed, SearchBudgetUsage{});
}

TEST(RequestBudgetLedger, ExhaustionIsRecordedOnceAndLaterCallsFailFast) {
  auto limits = roomy_limits();
  limits.max_tokens = 100;
  Fixture f(limits);
  auto kept = f.ledger->reserve(BudgetPhase::Plan, model_call(60));
  ASSERT_TRUE(kept);
  // 60 tokens held plus 41 asked make 101, one over the limit.
  ASSERT_FALSE(f.ledger->reserve(BudgetPhase::Tool, model_call(41)));
  const auto first = f.ledger->exhaustion();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->limit.name(), "Request(Tokens)");
  // A second refusal does not overwrite the record.
  SearchBudgetUsage tools;
  // 100 tool calls would break the limit of 8 on their own, yet the record must keep naming
  // tokens, the first cause.
  tools.tool_calls = 100;
  auto again = f.ledger->reserve(BudgetPhase::Retry, tools);
  ASSERT_FALSE(again);
  EXPECT_TRUE(is_budget_exhausted(again.error()));
  EXPECT_EQ(f.ledger->exhaustion(), first);
  // Commits of reservations made before fail; slots and nodes are refused.
  auto committed = kept->commit();
  ASSERT_FALSE(committed);
  EXPECT_TRUE(is_budget_exhausted(committed.error()));
  // A failed commit still closes its reservation, so nothing stays held after the refusal.
  EXPECT_EQ(f.ledger->open_reservations(), 0u);
  EXPECT_TRUE(is_budget_exhausted(f.ledger->enter_concurrency().error()));
  EXPECT_TRUE(is_budget_exhausted(f.ledger->admit_node().error()));
  EXPECT_TRUE(is_budget_exhausted(f.ledger->check_node_demand(1).error()));
}

TEST(RequestBudgetLedger, SumEqualToTheLimitPasses) {
  auto limits = roomy_limits();
  limits.max_tokens = 1000;
  Fixture f(limits);
  auto a = f.ledger->reserve(BudgetPhase::Plan, model_call(400));
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->commit());
  // 400 committed plus 600 asked is exactly 1000. Reaching a limit is allowed; going past it is
  // not.
  auto b = f.ledger->reserve(BudgetPhase::Plan, model_call(600));
  ASSERT_TRUE(b);
  const auto totals = b->commit();
  ASSERT_TRUE(totals);
  // commit() returns the running totals of the ledger, not the 600 tokens of this one charge.
  EXPECT_EQ(totals->tokens, 1000u);
  EXPECT_EQ(totals->model_calls, 2u);
  EXPECT_FALSE(f.token.is_cancelled());
  // The published snapshot follows every commit.
  EXPECT_EQ(f.snapshot->load().tokens, 1000u);
  // 1000 tokens at 10 micro-USD each.
  EXPECT_EQ(f.snapshot->load().cost_micro_usd, 10000u);
}

TEST(RequestBudgetLedger, OverflowingSumIsExhaustionNotASaturatedPass) {
  auto limits = roomy_limits();
  // With the limit at the largest 64-bit value, a sum clamped to that value would pass. The ledger
  // has to notice the overflow itself to refuse one more token.
  limits.max_tokens = kMax64;
  Fixture f(limits);
  SearchBudgetUsage huge;
  huge.tokens = kMax64;  // no model call: no local cost
  auto first = f.ledger->reserve(BudgetPhase::Plan, huge);
  ASSERT_TRUE(first);
  SearchBudgetUsage one;
  // Again without a model call, so the cost stays zero and tokens are the dimension that refuses.
  one.tokens = 1;
  auto second = f.ledger->reserve(BudgetPhase::Plan, one);
  ASSERT_FALSE(second);
  EXPECT_TRUE(is_budget_exhausted(second.error()));
  ASSERT_TRUE(f.ledger->exhaustion());
  EXPECT_EQ(f.ledger->exhaustion()->limit.name(), "Request(Tokens)");
  EXPECT_TRUE(f.token.is_cancelled());
}

TEST(RequestBudgetLedger, CostOverflowAndUncostableTokens) {
  auto limits = roomy_limits();
  limits.max_tokens = kMax64;
  Fixture f(limits);
  // Tokens too large to cost: refused, nothing recorded, nothing cancelled.
  auto uncostable = f.ledger->reserve(BudgetPhase::Plan, model_call(kMaxCostedTokens + 1));
  ASSERT_FALSE(uncostable);
  EXPECT_TRUE(is_budget_exhausted(uncostable.error()));
  // This request fails before any limit is compared, so the run remains usable and the next
  // reservation can succeed.
  EXPECT_FALSE(f.ledger->exhaustion());
  EXPECT_FALSE(f.token.is_cancelled());
  // Two costly reservations whose costs overflow 64 bits together.
  auto a = f.ledger->reserve(BudgetPhase::Plan, model_call(kMaxCostedTokens));
  ASSERT_TRUE(a);
  // The token sum, about one and a half times kMaxCostedTokens, still fits the token limit. The
  // sum of the two costs does not fit in 64 bits, so cost is named.
  auto b = f.ledger->reserve(BudgetPhase::Plan, model_call(kMaxCostedTokens / 2 + 1));
  ASSERT_FALSE(b);
  ASSERT_TRUE(f.ledger->exhaustion());
  EXPECT_EQ(f.ledger->exhaustion()->limit.name(), "LocalAdmissionCost");
}

TEST(RequestBudgetLedger, CostLimitNamesLocalAdmissionCost) {
  auto limits = roomy_limits();
  limits.max_cost_micro_usd = 10000;
  Fixture f(limits);
  // 1000 tokens cost 10000 and fill the limit exactly.
  auto held = f.ledger->reserve(BudgetPhase::Plan, model_call(1000));
  ASSERT_TRUE(held);
  // A model call costs at least 1 even with no tokens, so the total would be 10001.
  ASSERT_FALSE(f.ledger->reserve(BudgetPhase::Plan, model_call(0)));
  EXPECT_EQ(f.ledger->exhaustion()->limit, BudgetLimit::local_admission_cost());
}

TEST(RequestBudgetLedger, LocalAdmissionCost) {
  SearchBudgetUsage no_model;
  no_model.tokens = 5000;
  // Without a model call the cost is zero, however many tokens are named.
  EXPECT_EQ(local_admission_cost(no_model), 0u);
  EXPECT_EQ(local_admission_cost(model_call(0)), 1u);
  EXPECT_EQ(local_admission_cost(model_call(1000)), 10000u);
  EXPECT_EQ(local_admission_cost(model_call(kMaxCostedTokens)), kMaxCostedTokens * 10);
  // One token more gives no cost at all, so callers have to handle the empty result instead of
  // getting a wrapped number.
  EXPECT_EQ(local_admission_cost(model_call(kMaxCostedTokens + 1)), std::nullopt);
}

TEST(RequestBudgetLedger, ReleasingOrDroppingFreesTheWorstCase) {
  auto limits = roomy_limits();
  // With a single call allowed, each later reservation can succeed only if the earlier one was
  // given back.
  limits.max_model_calls = 1;
  Fixture f(limits);
  {
    // The handle releases its reservation when it goes out of scope at the end of this block.
    auto dropped = f.ledger->reserve(BudgetPhase::Plan, model_call(1));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(f.ledger->open_reservations(), 1u);
  }
  EXPECT_EQ(f.ledger->open_reservations(), 0u);
  auto released = f.ledger->reserve(BudgetPhase::Plan, model_call(1));
  ASSERT_TRUE(released);
  // Released through the ledger by id, while the handle is still alive. The handle's later commit
  // must therefore be refused.
  f.ledger->release(released->id());
  f.ledger->release(424242);  // unknown ids are ignored
  // A released reservation can no longer be committed.
  auto late = released->commit();
  ASSERT_FALSE(late);
  EXPECT_TRUE(is_budget_exhausted(late.error()));
  auto fresh = f.ledger->reserve(BudgetPhase::Plan, model_call(1));
  // Success here shows that the refused late commit did not cancel the run.
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->commit());
  // Committing twice is refused.
  auto twice = fresh->commit();
  ASSERT_FALSE(twice);
  EXPECT_TRUE(is_budget_exhausted(twice.error()));
}

TEST(RequestBudgetLedger, CancelledRunWithoutExhaustionIsCancelled) {
  Fixture f;
  auto reservation = f.ledger->reserve(BudgetPhase::Plan, model_call(5));
  ASSERT_TRUE(reservation);
  // The cancellation comes from outside the ledger. With no exhaustion on record the errors say
  // Cancelled, not BudgetExhausted, which lets a caller tell the two apart.
  f.token.cancel();
  auto committed = reservation->commit();
  ASSERT_FALSE(committed);
  EXPECT_EQ(committed.error().kind(), SolveErrorKind::Cancelled);
  EXPECT_EQ(f.ledger->open_reservations(), 0u);
  EXPECT_EQ(f.ledger->reserve(BudgetPhase::Plan, model_call(1)).error().kind(), SolveErrorKind::Cancelled);
  EXPECT_EQ(f.ledger->enter_concurrency().error().kind(), SolveErrorKind::Cancelled);
  EXPECT_EQ(f.ledger->admit_node().error().kind(), SolveErrorKind::Cancelled);
  EXPECT_FALSE(f.ledger->exhaustion());
}

TEST(RequestBudgetLedger, RefusedChargeAtCommitRecordsTheSearchDimension) {
  auto limits = roomy_limits();
  // Time is charged as it passes, so the reservation can be accepted first. The sleep of 5 ms then
  // puts the run over 1 ms, and the refusal comes at commit.
  limits.max_wall_time_ms = 1;
  Fixture f(limits);
  auto reservation = f.ledger->reserve(BudgetPhase::Tool, model_call(5));
  ASSERT_TRUE(reservation);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto committed = reservation->commit();
  ASSERT_FALSE(committed);
  EXPECT_TRUE(is_budget_exhausted(committed.error()));
  ASSERT_TRUE(f.ledger->exhaustion());
  EXPECT_EQ(f.ledger->exhaustion()->limit.name(), "Request(WallTime)");
  // commit() takes no phase; the one given to reserve() is what gets recorded.
  EXPECT_EQ(f.ledger->exhaustion()->phase, BudgetPhase::Tool);
  EXPECT_EQ(f.ledger->exhaustion()->attempted_cost_micro_usd, 50u);
  EXPECT_TRUE(f.token.is_cancelled());
}

TEST(RequestBudgetLedger, SlotsAtTheLimitAreRefusedWithoutCancelling) {
  Fixture f;  // two slots
  auto a = f.ledger->enter_concurrency();
  auto b = f.ledger->enter_concurrency();
  ASSERT_TRUE(a && b);
  auto c = f.ledger->enter_concurrency();
  ASSERT_FALSE(c);
  EXPECT_TRUE(is_budget_exhausted(c.error()));
  EXPECT_FALSE(f.token.is_cancelled());
  EXPECT_FALSE(f.ledger->exhaustion());
  a->release();
  // A second release that counted again would bring the number to 0 and hand out a slot still held
  // by b.
  a->release();  // once only
  EXPECT_EQ(f.ledger->active_concurrency(), 1u);
  auto d = f.ledger->enter_concurrency();
  ASSERT_TRUE(d);
  {
    // Moving hands over ownership without taking another slot. The count stays 2, and it drops
    // once when moved is destroyed, not again when d is.
    ConcurrencySlot moved = std::move(*d);
    EXPECT_EQ(f.ledger->active_concurrency(), 2u);
  }
  EXPECT_EQ(f.ledger->active_concurrency(), 1u);
  // The peak keeps the highest count seen, although one slot is active by now.
  EXPECT_EQ(f.ledger->final_usage()->peak_internal_concurrency, 2u);
}

TEST(RequestBudgetLedger, NodeAdmissionCancelsAtTheLimitWithoutARecord) {
  auto limits = roomy_limits();
  limits.max_nodes = 3;
  Fixture f(limits);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.ledger->admit_node());
  EXPECT_EQ(f.snapshot->load().nodes, 3u);
  // No slot was entered in this test: admitting a node is enough to raise the peak to 1.
  EXPECT_EQ(f.snapshot->load().peak_internal_concurrency, 1u);
  auto fourth = f.ledger->admit_node();
  ASSERT_FALSE(fourth);
  EXPECT_TRUE(is_budget_exhausted(fourth.error()));
  EXPECT_TRUE(f.token.is_cancelled());
  EXPECT_FALSE(f.ledger->exhaustion());
}

TEST(RequestBudgetLedger, NodeDemandIsWhatTheNodeLimitLeaves) {
  auto limits = roomy_limits();
  limits.max_nodes = 3;
  Fixture f(limits);
  EXPECT_TRUE(f.ledger->check_node_demand(0));
  EXPECT_TRUE(f.ledger->check_node_demand(3));
  EXPECT_TRUE(is_budget_exhausted(f.ledger->check_node_demand(4).error()));
  EXPECT_TRUE(is_budget_exhausted(f.ledger->check_node_demand(kMax64).error()));
  ASSERT_TRUE(f.ledger->admit_node());
  // One of three nodes is used, so a demand for 2 fits and a demand for 3 does not.
  EXPECT_TRUE(f.ledger->check_node_demand(2));
  EXPECT_TRUE(is_budget_exhausted(f.ledger->check_node_demand(3).error()));
  // Asking admits, records and cancels nothing.
  EXPECT_EQ(f.snapshot->load().nodes, 1u);
  EXPECT_FALSE(f.token.is_cancelled());
  EXPECT_FALSE(f.ledger->exhaustion());
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(f.ledger->admit_node());
  // Asking for nothing passes even when no node is left.
  EXPECT_TRUE(f.ledger->check_node_demand(0));
  EXPECT_TRUE(is_budget_exhausted(f.ledger->check_node_demand(1).error()));
}

TEST(RequestBudgetLedger, TerminalCandidate) {
  Fixture f;
  SearchBudgetUsage usage;
  usage.tokens = 500;
  usage.model_calls = 1;
  usage.tool_calls = 1;
  usage.verifier_calls = 1;
  ASSERT_TRUE(reserve_and_commit(*f.ledger, usage));
  const json::Value candidate(json::Object{{"value", json::Value(42)}});
  // A candidate without evidence is refused, but the ledger stays usable: the same candidate is
  // accepted below once a reference is given.
  auto missing = f.ledger->record_terminal_candidate("trace-1", candidate, std::nullopt);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().display(),
            "node terminal-verifier failed through verifier: Rejected/terminal_pass_without_evidence: a terminal Pass "
            "candidate requires public verification evidence");
  ASSERT_TRUE(f.ledger->record_terminal_candidate("trace-1", candidate, "verifier-audit:memory:1"));
  const auto best = f.ledger->best_candidate();
  ASSERT_TRUE(best);
  // This cost is a plain sum of usage, 500 tokens + 1 model call + 1 tool call + 1 verifier call,
  // not an amount in micro-USD.
  EXPECT_EQ(best->cost, 503u);
  // SHA-256 of {"value":42}, computed independently.
  EXPECT_EQ(best->candidate_ref,
            "candidate-sha256://dc60e632a90329ccfd34fbe904d94704dbbb6669575185e26389854ff64139c3");
  EXPECT_EQ(best->trace_ref, "trace://trace-1");
  EXPECT_EQ(best->source_ref, "verifier-audit:memory:1");
}

TEST(RequestBudgetLedger, FinalUsageAndValueForms) {
  Fixture f;
  ASSERT_TRUE(reserve_and_commit(*f.ledger, model_call(7)));
  ASSERT_TRUE(f.ledger->admit_node());
  const RequestBudgetUsage usage = f.ledger->final_usage().value();
  EXPECT_EQ(usage.model_calls, 1u);
  EXPECT_EQ(usage.tokens, 7u);
  EXPECT_EQ(usage.nodes, 1u);
  EXPECT_EQ(usage.cost_micro_usd, 70u);
  EXPECT_EQ(f.snapshot->load(), usage);
  // Members appear in alphabetical order. The wall time differs between runs, so it is spliced in
  // from the usage value read above.
  EXPECT_EQ(json::to_compact_string(request_budget_usage_to_value(usage)),
            "{\"cost_micro_usd\":70,\"model_calls\":1,\"nodes\":1,\"peak_internal_concurrency\":1,\"tokens\":7,"
            "\"tool_calls\":0,\"verifier_calls\":0,\"wall_time_ms\":" +
                std::to_string(usage.wall_time_ms) + "}");
  // 10000000 micro-USD per million tokens is the 10 per token that the cost checks in these tests
  // rely on.
  EXPECT_EQ(json::to_compact_string(local_admission_cost_model_to_value(LocalAdmissionCostModel::standard())),
            "{\"micro_usd_per_million_reserved_tokens\":10000000,\"source\":\"local_admission_budget\","
            "\"version\":\"local-reserved-token-ceiling-v1\"}");
}

TEST(RequestBudgetLedger, PrintedNames) {
  EXPECT_EQ(budget_phase_name(BudgetPhase::RStar), "RStar");
  EXPECT_EQ(budget_phase_name(BudgetPhase::TerminalSynthesis), "TerminalSynthesis");
  EXPECT_EQ(BudgetLimit::of(SearchBudgetDimension::VerifierCalls).name(), "Request(VerifierCalls)");
  EXPECT_EQ(optional_name(BudgetLimit::of(SearchBudgetDimension::Tokens).name()), "Some(Request(Tokens))");
  EXPECT_EQ(optional_name(std::nullopt), "None");
}

// Eight threads reserve and commit at once; the committed totals never pass
// a limit and every accepted reservation is accounted for.
TEST(RequestBudgetLedger, ConcurrentReservationsNeverOverspend) {
  auto limits = roomy_limits();
  // Without a refusal the threads would commit 8 x 320 = 2560 calls, well above 1000, so the run
  // is sure to end in exhaustion.
  limits.max_model_calls = 1000;
  limits.max_tokens = 30000;
  limits.max_internal_concurrency = 8;
  Fixture f(limits);
  std::atomic<std::uint64_t> committed_calls{0};
  std::atomic<std::uint64_t> committed_tokens{0};
  std::vector<std::thread> threads;
  // Each thread is admitted by a slot taken before any thread starts and
  // moved into it.
  std::vector<ConcurrencySlot> slots;
  for (int t = 0; t < 8; ++t) {
    // Taking all eight slots up front means no thread can be refused a slot because another has
    // already exhausted the budget.
    auto slot = f.ledger->enter_concurrency();
    ASSERT_TRUE(slot);
    slots.push_back(std::move(*slot));
  }
  for (int t = 0; t < 8; ++t) {
    // t is copied because the loop changes it while threads run. The slot is moved in, and the
    // lambda is mutable so that it can release it.
    threads.emplace_back([&, t, slot = std::move(slots[t])]() mutable {
      for (int i = 0; i < 400; ++i) {
        // Gives 7 to 29 tokens, varied by thread and step without shared random state.
        const std::uint64_t tokens = 7 + static_cast<std::uint64_t>((t * 31 + i) % 23);
        auto reservation = f.ledger->reserve(BudgetPhase::Swarm, model_call(tokens));
        if (!reservation) break;
        if (i % 5 == 0) continue;  // dropped: released without charge
        auto totals = reservation->commit();
        // Another thread may exhaust the budget between this thread's reserve and its commit, so a
        // failure here is expected and ends the loop.
        if (!totals) break;
        EXPECT_LE(totals->tokens, limits.max_tokens);
        EXPECT_LE(totals->model_calls, limits.max_model_calls);
        // Counted after a successful commit, so these sums must equal the ledger's own totals once
        // the threads are joined.
        committed_calls += 1;
        committed_tokens += tokens;
      }
      slot.release();
    });
  }
  for (auto& thread : threads) thread.join();
  const SearchBudgetUsage totals = f.ledger->committed_usage().value();
  EXPECT_LE(totals.tokens, limits.max_tokens);
  EXPECT_LE(totals.model_calls, limits.max_model_calls);
  EXPECT_EQ(totals.model_calls, committed_calls.load());
  EXPECT_EQ(totals.tokens, committed_tokens.load());
  EXPECT_EQ(f.ledger->open_reservations(), 0u);
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);
  EXPECT_EQ(f.ledger->final_usage()->peak_internal_concurrency <= 8, true);
  // The token budget runs out long before 8 x 400 calls.
  ASSERT_TRUE(f.ledger->exhaustion());
  EXPECT_TRUE(f.token.is_cancelled());
}

}  // namespace
}  // namespace pellrun::orchestrator
