/*
 * Checks how waves of attempts and pending branches take concurrency slots from a
 * RequestBudgetLedger, and how result channels are drained. A slot belongs to the entry returned
 * for it, so clearing the entries gives the slots back; the tests follow this through
 * active_concurrency(). Admission either keeps what it got before a refusal or returns all of it,
 * depending on the function called.
 */
#include "orchestrator/run/concurrency_admissions.h"

#include <gtest/gtest.h>

#include <deque>

namespace pellrun::orchestrator {
namespace {

// Only the slot count varies between tests; the other limits are fixed so that concurrency is what
// runs out.
std::shared_ptr<RequestBudgetLedger> ledger_with_slots(std::uint16_t slots, core::CancellationToken token = {}) {
  RequestBudgetLimits limits;
  limits.max_model_calls = 8;
  limits.max_tokens = 1000;
  limits.max_tool_calls = 1;
  limits.max_verifier_calls = 1;
  limits.max_nodes = 8;
  limits.max_internal_concurrency = slots;
  limits.max_wall_time_ms = 60000;
  limits.max_cost_micro_usd = 1000000;
  return RequestBudgetLedger::create("trace", limits, std::move(token), nullptr).value();
}

// A receiving end that hands out scripted messages, then reports that every
// sender is gone.
template <class Message>
struct ScriptedReceiver {
  std::deque<Message> messages;
  // Receives the number of unread messages on destruction, because the drain functions take the
  // receiver over and the test cannot inspect it afterwards.
  std::size_t* left_unread = nullptr;
  std::optional<Message> receive() {
    if (messages.empty()) return std::nullopt;
    Message m = std::move(messages.front());
    messages.pop_front();
    return m;
  }
  // Declaring a destructor suppresses the implicit move, so std::move on a receiver copies it. The
  // drained copy reports first; the named original reports its own count only at the end of the
  // test, after the checks.
  ~ScriptedReceiver() {
    if (left_unread) *left_unread = messages.size();
  }
};

TEST(WaveSlots, SingleAttemptTakesNoSlot) {
  auto ledger = ledger_with_slots(1);
  auto held = ledger->enter_concurrency();  // the ledger has no free slot
  // The wave has one attempt in total, so it passes without asking the ledger, whose only slot is
  // taken.
  auto wave = acquire_wave_concurrency_slots(*ledger, 1, 0, 1);
  ASSERT_TRUE(wave);
  ASSERT_EQ(wave->size(), 1u);
  EXPECT_FALSE((*wave)[0].slot.has_value());
  EXPECT_EQ(ledger->active_concurrency(), 1u);
}

TEST(WaveSlots, RefusalReturnsTheSlotsAlreadyTaken) {
  auto ledger = ledger_with_slots(3);
  auto held = ledger->enter_concurrency();
  ASSERT_EQ(ledger->active_concurrency(), 1u);
  // One of three slots is held, so two attempts get one and the third is refused. The count
  // falling back to 1 shows that both were returned.
  auto wave = acquire_wave_concurrency_slots(*ledger, 3, 0, 3);
  ASSERT_FALSE(wave);
  EXPECT_EQ(wave.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(ledger->active_concurrency(), 1u);
  // The last two arguments form a half-open range: attempts 2 and 3 out of five. They need exactly
  // the two slots that are free.
  auto fits = acquire_wave_concurrency_slots(*ledger, 5, 2, 4);
  ASSERT_TRUE(fits);
  EXPECT_EQ((*fits)[0].attempt_index, 2u);
  EXPECT_EQ((*fits)[1].attempt_index, 3u);
  EXPECT_EQ(ledger->active_concurrency(), 3u);
  fits->clear();
  EXPECT_EQ(ledger->active_concurrency(), 1u);
}

TEST(AdmitUntilRefused, SlotsInLeaseOrderUntilTheFirstRefusal) {
  auto ledger = ledger_with_slots(2);
  std::vector<BranchLease> leases = {{"a", 1}, {"b", 2}, {"c", 3}};
  // "a" and "b" take both slots and "c" is refused. The pass reports the refusal and still keeps
  // the two admitted leases with their slots.
  auto pass = admit_until_refused(leases, false, *ledger);
  ASSERT_EQ(pass.admitted.size(), 2u);
  EXPECT_EQ(pass.admitted[0].item.branch_id, "a");
  EXPECT_EQ(pass.admitted[1].item.branch_id, "b");
  ASSERT_TRUE(pass.refusal.has_value());
  EXPECT_EQ(pass.refusal->kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(ledger->active_concurrency(), 2u);

  // No slot is free at this point, so the first lease is already refused.
  auto all_or_nothing = admit_pending_branches(leases, false, *ledger);
  ASSERT_FALSE(all_or_nothing);
  pass.admitted.clear();
  EXPECT_EQ(ledger->active_concurrency(), 0u);
  // With both slots free again, two leases get in before the third is refused, so this call has
  // something to give back.
  auto refused = admit_pending_branches(leases, false, *ledger);
  ASSERT_FALSE(refused);
  EXPECT_EQ(ledger->active_concurrency(), 0u);  // nothing partial left behind
}

TEST(AdmitUntilRefused, FanOutPassesEveryLeaseWithoutSlots) {
  auto ledger = ledger_with_slots(1);
  // The flag selects fan-out, where two leases pass a ledger with a single slot because none is
  // taken.
  auto admitted = admit_pending_branches(std::vector<BranchLease>{{"a", 1}, {"b", 2}}, true, *ledger);
  ASSERT_TRUE(admitted);
  ASSERT_EQ(admitted->size(), 2u);
  EXPECT_FALSE((*admitted)[1].slot.has_value());
  EXPECT_EQ(ledger->active_concurrency(), 0u);
}

TEST(AdmitUntilRefused, CancelledRunIsCancelled) {
  core::CancellationToken token;
  auto ledger = ledger_with_slots(2, token);
  // Cancelling after creation still reaches the ledger, since it shares the token. Both slots are
  // free, so the refusal cannot come from the budget.
  token.cancel();
  auto refused = admit_pending_branches(std::vector<BranchLease>{{"a", 1}}, false, *ledger);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind(), SolveErrorKind::Cancelled);
}

LineageAttempt attempt(std::uint32_t index) {
  LineageAttempt a;
  a.lineage_index = index;
  return a;
}

TEST(DrainResults, LineageResultsStopAtTheFirstError) {
  using Message = std::expected<LineageAttempt, SolveError>;
  ScriptedReceiver<Message> empty;
  EXPECT_TRUE(drain_lineage_results(std::move(empty)).value().empty());

  // A starting value that differs from the 1 expected later, so the final check needs a real
  // write.
  std::size_t unread = 99;
  ScriptedReceiver<Message> rx;
  rx.left_unread = &unread;
  rx.messages.push_back(attempt(2));
  rx.messages.push_back(attempt(0));
  auto ok = drain_lineage_results(std::move(rx));
  ASSERT_TRUE(ok);
  ASSERT_EQ(ok->size(), 2u);
  EXPECT_EQ((*ok)[0].lineage_index, 2u);  // arrival order

  ScriptedReceiver<Message> failing;
  failing.left_unread = &unread;
  failing.messages.push_back(attempt(0));
  failing.messages.push_back(std::unexpected(SolveError::budget_exhausted()));
  // Placed after the error on purpose: of three messages two are read, which leaves one.
  failing.messages.push_back(attempt(1));
  auto failed = drain_lineage_results(std::move(failing));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(unread, 1u);  // later messages stay on the channel
}

TEST(DrainResults, BranchResultsInArrivalOrder) {
  ScriptedReceiver<BranchLease> rx;
  // Attempt 2 comes before attempt 1, so any sorting by branch or attempt would change the result.
  rx.messages = {{"b", 2}, {"a", 1}};
  const auto results = drain_branch_results(std::move(rx));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].branch_id, "b");
  EXPECT_EQ(results[1].branch_id, "a");
  EXPECT_TRUE(drain_branch_results(ScriptedReceiver<BranchLease>{}).empty());
}

}  // namespace
}  // namespace pellrun::orchestrator
