// The portfolio runtime's branch lifecycle, winner selection and loser
// cancellation, driven by hand (no threads).
#include "orchestrator/portfolio/portfolio_runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"

namespace pellrun::orchestrator {
namespace {

using testing::parallel_plan;
using testing::plan_node;
using Selection = contracts::StrategyPortfolioConfigV1WinnerPolicySelection;
using TieBreaker = contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker;
using Cancellation = contracts::StrategyPortfolioConfigV1CancellationPolicyMode;

// Adding to or multiplying this value overflows 64 bits, which the saturation checks rely on.
constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// The status comes first here but last in BranchOutcome, so that a call can name just the status.
// Without further arguments the outcome has no evidence, a null candidate, no usage and a zero
// score.
BranchOutcome outcome(LineageStatus status, std::vector<std::string> evidence = {}, json::Value candidate = nullptr,
                      PortfolioUsage usage = {}, std::uint32_t score = 0) {
  return BranchOutcome{std::move(evidence), std::move(candidate), usage, score, status};
}
BranchOutcome passed(std::vector<std::string> evidence = {"evidence://a"}, json::Value candidate = 42,
                     PortfolioUsage usage = {}, std::uint32_t score = 1000000) {
  return outcome(LineageStatus::Pass, std::move(evidence), std::move(candidate), usage, score);
}
// Needs no evidence: that rule applies to passes.
BranchOutcome failed() { return outcome(LineageStatus::Fail); }

// Unwraps the result, so the plan must be valid. The default cap of 4 is enough for every node in
// the tests that rely on it; tests about the cap pass a smaller one.
PortfolioRuntime make(PortfolioRuntimePlan plan, std::uint16_t cap = 4) {
  return PortfolioRuntime::create(std::move(plan), cap).value();
}

std::vector<std::string> kinds(const PortfolioRuntime& runtime) {
  std::vector<std::string> out;
  for (const PortfolioEvent& e : runtime.events()) out.emplace_back(portfolio_event_kind_text(e.kind));
  return out;
}

// Drops the lease numbers, for tests that care only about which branches were admitted and in what
// order.
std::vector<std::string> ids(const std::vector<BranchLease>& leases) {
  std::vector<std::string> out;
  for (const BranchLease& l : leases) out.push_back(l.branch_id);
  return out;
}

// Finds a lease by name, so a test can complete branches in an order other than the plan's.
// ADD_FAILURE is used because the ASSERT macros cannot return from a function with a result; the
// test fails but carries on with an empty lease.
BranchLease lease_of(const std::vector<BranchLease>& leases, std::string_view id) {
  for (const BranchLease& l : leases) {
    if (l.branch_id == id) return l;
  }
  ADD_FAILURE() << "no lease for " << id;
  return {};
}

// The state is dereferenced unchecked, so `id` must be a node of the plan.
bool is_cancelled(const PortfolioRuntime& runtime, std::string_view id) {
  return std::holds_alternative<branch_state::Cancelled>(*runtime.branch_state(id));
}
bool is_pending(const PortfolioRuntime& runtime, std::string_view id) {
  return std::holds_alternative<branch_state::Pending>(*runtime.branch_state(id));
}

std::string winner_of(const WinnerSelection& selection) {
  const auto* winner = std::get_if<winner_selection::Winner>(&selection);
  return winner ? winner->branch_id : std::string("<none>");
}

TEST(PortfolioRuntime, RefusesAZeroCapAndAnInvalidPlan) {
  // Each half breaks one rule only: here the plan is valid and the cap is zero, below the cap is
  // fine and the plan has no nodes. The error message carries the refused cap as text.
  auto zero = PortfolioRuntime::create(parallel_plan({"a"}), 0);
  ASSERT_FALSE(zero.has_value());
  EXPECT_EQ(zero.error().code(), "portfolio_concurrency_zero");
  EXPECT_EQ(zero.error().message(), "0");

  auto empty = PortfolioRuntime::create(PortfolioRuntimePlan{}, 2);
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error().code(), "portfolio_runtime_plan_empty");
}

TEST(PortfolioRuntime, LeasesInPlanOrderUpToTheCap) {
  PortfolioRuntime runtime = make(parallel_plan({"a", "b", "c", "d"}), 2);
  auto first = runtime.admit_ready_branches(true);
  EXPECT_EQ(first, (std::vector<BranchLease>{{"a", 1}, {"b", 2}}));
  EXPECT_TRUE(runtime.admit_ready_branches(true).empty());  // the cap is taken
  // Both branches fail so that the portfolio stays undecided; once a winner is committed, nothing
  // more is admitted.
  ASSERT_TRUE(runtime.complete_branch(first[0], failed()).has_value());
  ASSERT_TRUE(runtime.complete_branch(first[1], failed()).has_value());
  // Lease numbers continue across admissions and count leases alone: the two completions in
  // between take no number, so "c" gets 3 although four events came before it.
  EXPECT_EQ(runtime.admit_ready_branches(true), (std::vector<BranchLease>{{"c", 3}, {"d", 4}}));
  EXPECT_EQ(kinds(runtime), (std::vector<std::string>{"branch_leased", "branch_leased", "branch_completed",
                                                       "branch_completed", "branch_leased", "branch_leased"}));
  EXPECT_EQ(runtime.events()[0].message, "Portfolio branch admitted under the shared concurrency cap.");
}

// A fallback, an escalation and a dependent node behind one entry node,
// completed with each status, with and without contingent work.
struct ReadinessCase {
  const char* name;
  LineageStatus entry_status;
  bool allow_contingent;
  std::vector<std::string> leased_next;
};

class ContingentReadiness : public ::testing::TestWithParam<ReadinessCase> {};

// The first admission yields only "entry", even when contingent work is allowed, because a
// fallback or an escalation needs a finished branch to react to. What the second call leases
// depends on how "entry" ended.
TEST_P(ContingentReadiness, DecidesWhatRunsNext) {
  const ReadinessCase& c = GetParam();
  PortfolioRuntimePlan plan = parallel_plan({"entry"});
  plan.nodes[0].escalation_level = 0;
  PortfolioPlanNode fallback = plan_node("fallback", 0);
  fallback.fallback_for = "entry";
  PortfolioPlanNode escalation = plan_node("escalation", 0);
  escalation.escalation_level = 1;
  // Should never appear in the expected leases: none of the statuses tried is a pass, and a
  // dependent waits for one.
  PortfolioPlanNode dependent = plan_node("dependent", 0);
  dependent.depends_on = {"entry"};
  // The order of these insertions is the order in which leases are expected, so "fallback" comes
  // before "escalation".
  plan.nodes.push_back(fallback);
  plan.nodes.push_back(escalation);
  plan.nodes.push_back(dependent);
  // Escalation has to be switched on and its level has to be within the maximum; level 1 with a
  // maximum of 1 just qualifies.
  plan.escalation_enabled = true;
  plan.max_escalation_levels = 1;
  PortfolioRuntime runtime = make(plan, 4);

  auto first = runtime.admit_ready_branches(c.allow_contingent);
  ASSERT_EQ(ids(first), std::vector<std::string>{"entry"});
  ASSERT_TRUE(runtime.complete_branch(first[0], outcome(c.entry_status)).has_value());
  EXPECT_EQ(ids(runtime.admit_ready_branches(c.allow_contingent)), c.leased_next);
}

// Fail and Unavailable open both the fallback and the escalation. Error opens neither, and neither
// does Fail when contingent work is not allowed. The case name becomes part of the test name, so
// it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ContingentReadiness,
    ::testing::Values(
        ReadinessCase{"fail_contingent", LineageStatus::Fail, true, {"fallback", "escalation"}},
        ReadinessCase{"unavailable_contingent", LineageStatus::Unavailable, true, {"fallback", "escalation"}},
        ReadinessCase{"error_never_triggers", LineageStatus::Error, true, {}},
        ReadinessCase{"fail_without_contingent", LineageStatus::Fail, false, {}}),
    [](const auto& info) { return info.param.name; });

TEST(PortfolioRuntime, ADependentOfAPassingBranchRunsAndOfAFailedOneEndsUnreachable) {
  PortfolioRuntimePlan plan = parallel_plan({"entry"});
  // As a non-terminal branch, "entry" cannot win when it passes, so the portfolio goes on to its
  // dependent instead of being decided there.
  plan.nodes[0].terminal = false;
  PortfolioPlanNode dependent = plan_node("dependent", 0);
  dependent.depends_on = {"entry"};
  plan.nodes.push_back(dependent);

  // make() takes the plan by value, so the same plan can start a second, independent runtime
  // below.
  PortfolioRuntime passing = make(plan);
  ASSERT_TRUE(passing.complete_branch(passing.admit_ready_branches(true)[0], passed()).has_value());
  EXPECT_EQ(ids(passing.admit_ready_branches(true)), std::vector<std::string>{"dependent"});

  PortfolioRuntime failing = make(plan);
  ASSERT_TRUE(failing.complete_branch(failing.admit_ready_branches(true)[0], failed()).has_value());
  EXPECT_TRUE(failing.admit_ready_branches(true).empty());
  // Settling cancels the dependent that can no longer run and then reports that no candidate
  // passed.
  EXPECT_EQ(failing.settle(true), WinnerSelection(winner_selection::NoWinner{"portfolio_no_verified_candidate"}));
  EXPECT_TRUE(is_cancelled(failing, "dependent"));
  // Branch_unreachable is the last event here: a result of NoWinner puts no event after it,
  // whereas a partial quorum has an event of its own.
  const PortfolioEvent& unreachable = failing.events()[failing.events().size() - 1];
  EXPECT_EQ(portfolio_event_kind_text(unreachable.kind), "branch_unreachable");
  EXPECT_EQ(unreachable.message, "Branch prerequisites or shared escalation budget were not satisfied.");
  EXPECT_EQ(unreachable.status, PortfolioEventStatus::Cancelled);
}

TEST(PortfolioRuntime, FallbackOfAnErroredTargetIsNeverLeasedAndEndsUnreachable) {
  PortfolioRuntimePlan plan = parallel_plan({"entry"});
  PortfolioPlanNode fallback = plan_node("fallback", 0);
  fallback.fallback_for = "entry";
  plan.nodes.push_back(fallback);
  PortfolioRuntime runtime = make(plan);
  ASSERT_TRUE(runtime.complete_branch(runtime.admit_ready_branches(true)[0], outcome(LineageStatus::Error)));
  EXPECT_TRUE(runtime.admit_ready_branches(true).empty());
  // An empty admission shows only that the fallback was not leased. Settling gives it a final
  // state, so the check for Cancelled comes after it.
  runtime.settle(true);
  EXPECT_TRUE(is_cancelled(runtime, "fallback"));
}

TEST(PortfolioRuntime, AnEscalationBeyondTheLevelsIsNeverReady) {
  PortfolioRuntimePlan plan = parallel_plan({"entry"});
  plan.nodes[0].escalation_level = 0;
  PortfolioPlanNode high = plan_node("high", 0);
  high.escalation_level = 2;
  PortfolioPlanNode low = plan_node("low", 0);
  low.escalation_level = 1;
  // "high" is put before "low" on purpose: if its level were ignored, plan order would offer it
  // first.
  plan.nodes.push_back(high);
  plan.nodes.push_back(low);
  plan.escalation_enabled = true;
  plan.max_escalation_levels = 1;
  PortfolioRuntime runtime = make(plan);
  ASSERT_TRUE(runtime.complete_branch(runtime.admit_ready_branches(true)[0], failed()));
  auto next = runtime.admit_ready_branches(true);
  ASSERT_EQ(ids(next), std::vector<std::string>{"low"});
  // The lower level fails as well, so the maximum of 1 is what still holds back level 2.
  ASSERT_TRUE(runtime.complete_branch(next[0], failed()));
  // Index 1 is "high". Asking about it directly ties the refusal to this node, which an empty
  // admission alone would not do.
  EXPECT_FALSE(runtime.branch_ready(runtime.plan().nodes[1], true));
  EXPECT_TRUE(runtime.admit_ready_branches(true).empty());
}

TEST(PortfolioRuntime, RefusesCompletionsThatDoNotBelongAndChangesNothing) {
  // A cap of 1 leaves "b" Pending while "a" is leased, which the third case below needs.
  PortfolioRuntime runtime = make(parallel_plan({"a", "b"}), 1);
  auto leases = runtime.admit_ready_branches(true);
  ASSERT_EQ(leases, (std::vector<BranchLease>{{"a", 1}}));
  const std::size_t events = runtime.events().size();

  // The first three cases carry a failed outcome, so only the lease can be at fault: a wrong
  // number, an unknown branch, and a branch that holds no lease. The last has the valid lease of
  // "a", so only the missing evidence can be.
  const struct {
    BranchLease lease;
    BranchOutcome outcome;
    std::string_view code;
  } cases[] = {
      {{"a", 7}, failed(), "portfolio_branch_lease_stale"},
      {{"zz", 1}, failed(), "portfolio_branch_lease_stale"},
      {{"b", 1}, failed(), "portfolio_branch_lease_stale"},  // Pending, not leased
      {{"a", 1}, passed({}), "portfolio_pass_without_evidence"},
  };
  // All cases use the same runtime. A refusal that changed the state of "a" would spoil the later
  // ones, since the last case needs lease 1 to be current still.
  for (const auto& c : cases) {
    auto refused = runtime.complete_branch(c.lease, c.outcome);
    ASSERT_FALSE(refused.has_value()) << c.code;
    EXPECT_EQ(refused.error().code(), c.code);
    EXPECT_EQ(refused.error().message(), c.lease.branch_id);
    EXPECT_EQ(refused.error().kind(), core::PortErrorKind::InvalidInput);
  }
  // Events, usage and branch state are checked separately, because a refused completion must leave
  // no trace in any of them.
  EXPECT_EQ(runtime.events().size(), events);
  EXPECT_EQ(runtime.usage(), PortfolioUsage{});
  EXPECT_TRUE(std::holds_alternative<branch_state::Leased>(*runtime.branch_state("a")));
}

TEST(PortfolioRuntime, UsageSaturatesAndKeepsTheLongestWallTime) {
  PortfolioRuntime runtime = make(parallel_plan({"a", "b"}), 2);
  auto leases = runtime.admit_ready_branches(true);
  BranchOutcome first = failed();
  // The first field would wrap to 4 when 5 is added, but stays at the maximum. The fourth takes
  // the larger value, max(300, 120) = 300, and the others add up: 1+1, 2+1 and 4+1.
  first.usage = PortfolioUsage{kMax64, 1, 2, 300, 4};
  BranchOutcome second = failed();
  second.usage = PortfolioUsage{5, 1, 1, 120, 1};
  ASSERT_TRUE(runtime.complete_branch(leases[0], first));
  ASSERT_TRUE(runtime.complete_branch(leases[1], second));
  EXPECT_EQ(runtime.usage(), (PortfolioUsage{kMax64, 2, 3, 300, 5}));
  // Each branch_completed event carries its sequence, the usage so far and
  // the outcome's status; the branch keeps that sequence.
  const PortfolioEvent& third = runtime.events()[2];
  EXPECT_EQ(third.sequence, 3u);
  EXPECT_EQ(third.status, PortfolioEventStatus::Fail);
  EXPECT_EQ(third.usage, (PortfolioUsage{kMax64, 1, 2, 300, 4}));
  EXPECT_EQ(std::get<branch_state::Completed>(*runtime.branch_state("a")).completion_sequence, 3u);
}

TEST(PortfolioRuntime, CandidateCostWeighsToolsAndNodesAndSaturates) {
  // One unit of the second field costs 1000: 10 + 1 * 1000 = 1010. The 999 in the fourth field
  // adds nothing. Next, the third field costs 100 a unit, 20 * 100 = 2000. The last product would
  // overflow and is held at the maximum.
  EXPECT_EQ(portfolio_candidate_cost(PortfolioUsage{10, 1, 0, 999, 0}), 1010u);
  EXPECT_EQ(portfolio_candidate_cost(PortfolioUsage{0, 0, 20, 0, 0}), 2000u);
  EXPECT_EQ(portfolio_candidate_cost(PortfolioUsage{1, kMax64, 0, 0, 0}), kMax64);
}

// ---- Winner selection ----

PortfolioRuntimePlan policy_plan(Selection selection, TieBreaker tie, Cancellation mode,
                                 std::vector<std::string> ids = {"a", "b"}) {
  PortfolioRuntimePlan plan = parallel_plan(std::move(ids));
  plan.selection = selection;
  plan.tie_breaker = tie;
  plan.cancellation_mode = mode;
  return plan;
}

TEST(WinnerSelection, FirstVerifiedTakesTheEarliestCompletion) {
  PortfolioRuntime runtime = make(policy_plan(Selection::FirstVerified, TieBreaker::ConfigOrder, Cancellation::AwaitAll));
  auto leases = runtime.admit_ready_branches(true);
  // "b" completes before "a", although it comes second in the plan. The winner is "b" once both
  // are in, so the order of completion decides here and not the plan order named by the
  // tie-breaker.
  EXPECT_EQ(runtime.complete_branch(lease_of(leases, "b"), passed()).value(),
            WinnerSelection(winner_selection::Pending{}));  // await_all: "a" still leased
  EXPECT_EQ(winner_of(runtime.complete_branch(lease_of(leases, "a"), passed()).value()), "b");
  EXPECT_EQ(runtime.winner(), "b");
}

// The module references matter for the StableInstanceId tie-breaker; the other cases give both
// branches the same one.
struct PolicyCase {
  const char* name;
  Selection selection;
  TieBreaker tie;
  PortfolioUsage usage_a;
  PortfolioUsage usage_b;
  std::string module_a;
  std::string module_b;
  std::string winner;
};

class PolicyWinner : public ::testing::TestWithParam<PolicyCase> {};

// Both branches pass under await_all, "b" completes first; the policy
// decides once both are in.
TEST_P(PolicyWinner, ChoosesByThePolicy) {
  const PolicyCase& c = GetParam();
  PortfolioRuntimePlan plan = policy_plan(c.selection, c.tie, Cancellation::AwaitAll);
  plan.nodes[0].module_ref = c.module_a;
  plan.nodes[1].module_ref = c.module_b;
  PortfolioRuntime runtime = make(plan);
  auto leases = runtime.admit_ready_branches(true);
  // Both branches keep the default score, so HighestVerificationScore always ends in a tie and the
  // tie-breaker decides. Completing "b" first sets completion order against plan order, so a
  // policy that used the wrong one would pick the other branch.
  ASSERT_TRUE(runtime.complete_branch(lease_of(leases, "b"), passed({"e://b"}, 1, c.usage_b)));
  auto selection = runtime.complete_branch(lease_of(leases, "a"), passed({"e://a"}, 1, c.usage_a));
  ASSERT_TRUE(selection.has_value());
  EXPECT_EQ(winner_of(*selection), c.winner);
  EXPECT_EQ(kinds(runtime).back(), "winner_committed");
}

// With equal costs of 5 the smaller id "a" wins, while 5 beats 9 for "b". StableInstanceId prefers
// "alpha" to "zeta". In the case of tools against nodes, "a" costs 20 * 100 = 2000 and "b" costs
// 10 + 1000 = 1010, so "b" wins. The first_verified case follows completion order and all_complete
// follows plan order.
INSTANTIATE_TEST_SUITE_P(
    Policies, PolicyWinner,
    ::testing::Values(
        PolicyCase{"score_config_order", Selection::HighestVerificationScore, TieBreaker::ConfigOrder, {}, {}, "m",
                   "m", "a"},
        PolicyCase{"score_lowest_cost_equal_cost_smaller_id", Selection::HighestVerificationScore,
                   TieBreaker::LowestCost, {5, 0, 0, 0, 0}, {5, 0, 0, 0, 0}, "m", "m", "a"},
        PolicyCase{"score_lowest_cost_cheaper", Selection::HighestVerificationScore, TieBreaker::LowestCost,
                   {9, 0, 0, 0, 0}, {5, 0, 0, 0, 0}, "m", "m", "b"},
        PolicyCase{"score_stable_instance", Selection::HighestVerificationScore, TieBreaker::StableInstanceId, {}, {},
                   "zeta", "alpha", "b"},
        PolicyCase{"lowest_cost_tools_against_nodes", Selection::LowestCostVerified, TieBreaker::ConfigOrder,
                   {0, 0, 20, 0, 0}, {10, 1, 0, 0, 0}, "m", "m", "b"},
        PolicyCase{"first_verified", Selection::FirstVerified, TieBreaker::ConfigOrder, {}, {}, "m", "m", "b"},
        PolicyCase{"all_complete", Selection::AllComplete, TieBreaker::ConfigOrder, {}, {}, "m", "m", "a"}),
    [](const auto& info) { return info.param.name; });

TEST(WinnerSelection, CancelLosersCommitsTheFirstVerifiedAndRefusesTheRestAsLate) {
  PortfolioRuntimePlan plan =
      policy_plan(Selection::LowestCostVerified, TieBreaker::ConfigOrder, Cancellation::CancelLosers, {"a", "b", "c"});
  // The grace period is checked only through the text of the cancellation event; no time passes in
  // this test.
  plan.grace_period_ms = 250;
  PortfolioRuntime runtime = make(plan);
  auto leases = runtime.admit_ready_branches(true);
  // "c" is dearer but completes first: it is the only candidate then, wins
  // and is committed at once.
  EXPECT_EQ(winner_of(runtime.complete_branch(lease_of(leases, "c"), passed({"e://c"}, 1, {900, 0, 0, 0, 0})).value()),
            "c");
  EXPECT_TRUE(is_cancelled(runtime, "a"));
  EXPECT_TRUE(is_cancelled(runtime, "b"));
  // The losers are cancelled in plan order, before the winner's own event, which is why the checks
  // below use indexes 4, 5 and 6.
  EXPECT_EQ(kinds(runtime), (std::vector<std::string>{"branch_leased", "branch_leased", "branch_leased",
                                                       "branch_completed", "loser_cancelled", "loser_cancelled",
                                                       "winner_committed"}));
  EXPECT_EQ(runtime.events()[4].node_id, "a");
  EXPECT_EQ(runtime.events()[5].node_id, "b");
  EXPECT_EQ(runtime.events()[4].message,
            "Loser branch cancelled; grace=250ms. In-flight synchronous callbacks may finish but cannot commit.");
  EXPECT_EQ(runtime.events()[6].message, "Verified portfolio winner committed.");
  EXPECT_EQ(runtime.events()[6].status, PortfolioEventStatus::Pass);

  // The lease was valid when issued and the outcome is a proper pass. "a" is also Cancelled by
  // now, but a committed winner takes precedence in the error code; the next test shows the code
  // used when there is no winner.
  auto late = runtime.complete_branch(lease_of(leases, "a"), passed({"e://a"}, 1));
  ASSERT_FALSE(late.has_value());
  EXPECT_EQ(late.error().code(), "portfolio_late_result_after_winner");
  EXPECT_TRUE(runtime.admit_ready_branches(true).empty());
  // Selecting again returns the committed winner and does not weigh the candidates anew.
  EXPECT_EQ(winner_of(runtime.select_winner(true)), "c");
}

TEST(PortfolioRuntime, AResultForACancelledBranchIsALateCommit) {
  PortfolioRuntimePlan plan = parallel_plan({"a"});
  PortfolioPlanNode dependent = plan_node("b", 0);
  dependent.depends_on = {"a"};
  plan.nodes.push_back(dependent);
  PortfolioRuntime runtime = make(plan);
  ASSERT_TRUE(runtime.complete_branch(runtime.admit_ready_branches(true)[0], failed()));
  runtime.settle(true);  // "b" can never run: Cancelled
  // "b" was never leased, so this lease is made up by hand. A Cancelled branch gets its own error
  // code here, not the stale-lease code that a Pending branch gets.
  auto late = runtime.complete_branch(BranchLease{"b", 2}, passed());
  ASSERT_FALSE(late.has_value());
  EXPECT_EQ(late.error().code(), "portfolio_cancelled_branch_late_commit");
  EXPECT_EQ(late.error().message(), "b");
}

TEST(WinnerSelection, ASecondCommitDoesNothing) {
  PortfolioRuntime runtime =
      make(policy_plan(Selection::FirstVerified, TieBreaker::ConfigOrder, Cancellation::CancelLosers));
  runtime.admit_ready_branches(true);
  // Called directly, with no branch completed: the commit takes the id it is given, so choosing a
  // branch that has passed is left to the selection step.
  runtime.commit_winner("a");  // "b" is cancelled
  const std::size_t events = runtime.events().size();
  // The first commit stands: the second adds no event, does not replace the winner and does not
  // revive "b".
  runtime.commit_winner("b");
  EXPECT_EQ(runtime.events().size(), events);
  EXPECT_EQ(runtime.winner(), "a");
  EXPECT_TRUE(is_cancelled(runtime, "b"));
}

TEST(WinnerSelection, KeepFallbacksCancelsOnlyNonFallbackLosers) {
  PortfolioRuntimePlan plan =
      policy_plan(Selection::FirstVerified, TieBreaker::ConfigOrder, Cancellation::KeepFallbacks, {"a", "b"});
  PortfolioPlanNode fallback = plan_node("fallback", 0);
  fallback.fallback_for = "a";
  plan.nodes.push_back(fallback);
  PortfolioRuntime runtime = make(plan);
  auto leases = runtime.admit_ready_branches(true);
  // The fallback holds no lease because "a" has not failed. It is therefore still Pending when the
  // winner is committed, and this mode leaves it that way instead of cancelling it.
  ASSERT_EQ(ids(leases), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(winner_of(runtime.complete_branch(lease_of(leases, "a"), passed()).value()), "a");
  EXPECT_TRUE(is_cancelled(runtime, "b"));
  EXPECT_TRUE(is_pending(runtime, "fallback"));
  // Index 3 follows two leases and the completion of "a". The event has a kind of its own,
  // distinct from loser_cancelled.
  const PortfolioEvent& cancelled = runtime.events()[3];
  EXPECT_EQ(portfolio_event_kind_text(cancelled.kind), "non_fallback_loser_cancelled");
  EXPECT_EQ(cancelled.message,
            "Non-fallback loser cancelled; configured fallback leases were retained until terminal selection.");
}

TEST(WinnerSelection, AwaitAllDecidesOnlyWhenNothingRunsAndCancelsNothing) {
  PortfolioRuntime runtime =
      make(policy_plan(Selection::LowestCostVerified, TieBreaker::ConfigOrder, Cancellation::AwaitAll));
  auto leases = runtime.admit_ready_branches(true);
  // "a" costs 50 and is the only candidate so far, but nothing is decided while "b" runs. "b" then
  // costs 5 and wins. Under CancelLosers, "a" would have been committed at this point.
  EXPECT_EQ(runtime.complete_branch(lease_of(leases, "a"), passed({"e://a"}, 1, {50, 0, 0, 0, 0})).value(),
            WinnerSelection(winner_selection::Pending{}));
  EXPECT_EQ(winner_of(runtime.complete_branch(lease_of(leases, "b"), passed({"e://b"}, 1, {5, 0, 0, 0, 0})).value()),
            "b");
  for (const PortfolioEvent& e : runtime.events()) {
    EXPECT_NE(portfolio_event_kind_text(e.kind), "loser_cancelled");
  }
}

TEST(WinnerSelection, AllCompleteWaitsForALeasedBranch) {
  // CancelLosers is chosen on purpose: it commits early under other policies, but AllComplete
  // still has to wait for "b".
  PortfolioRuntime runtime = make(policy_plan(Selection::AllComplete, TieBreaker::ConfigOrder, Cancellation::CancelLosers));
  auto leases = runtime.admit_ready_branches(true);
  EXPECT_EQ(runtime.complete_branch(lease_of(leases, "a"), passed()).value(),
            WinnerSelection(winner_selection::Pending{}));
  // Asking for the selection directly gives the same answer as completing a branch does.
  EXPECT_EQ(runtime.select_winner(true), WinnerSelection(winner_selection::Pending{}));
}

TEST(WinnerSelection, APassingNonTerminalBranchIsNoCandidate) {
  PortfolioRuntimePlan plan = parallel_plan({"a"});
  // Only terminal branches can win, so this pass leads nowhere. Completing it still returns
  // Pending; it takes settle() to turn that into NoWinner.
  plan.nodes[0].terminal = false;
  PortfolioRuntime runtime = make(plan);
  EXPECT_EQ(runtime.complete_branch(runtime.admit_ready_branches(true)[0], passed()).value(),
            WinnerSelection(winner_selection::Pending{}));
  EXPECT_EQ(runtime.settle(true), WinnerSelection(winner_selection::NoWinner{"portfolio_no_verified_candidate"}));
}

// Two of three branches must agree. AwaitAll holds the decision back until all running branches
// are in; the test of early commitment replaces that mode.
PortfolioRuntimePlan quorum_plan() {
  PortfolioRuntimePlan plan =
      policy_plan(Selection::QuorumEquivalent, TieBreaker::ConfigOrder, Cancellation::AwaitAll, {"a", "b", "c"});
  plan.quorum = 2;
  return plan;
}

TEST(WinnerSelection, QuorumOfIndependentAgreementPicksTheEarlierAgreeingCompletion) {
  PortfolioRuntime runtime = make(quorum_plan());
  auto leases = runtime.admit_ready_branches(true);
  // "c" and "a" agree on 42 with separate evidence, which meets the quorum of 2, while "b" stands
  // alone with 41. Of the agreeing pair, "c" completed first and wins, although "a" comes first in
  // the plan.
  ASSERT_TRUE(runtime.complete_branch(lease_of(leases, "c"), passed({"e://c"}, 42)));
  ASSERT_TRUE(runtime.complete_branch(lease_of(leases, "b"), passed({"e://b"}, 41)));
  auto selection = runtime.complete_branch(lease_of(leases, "a"), passed({"e://a"}, 42));
  EXPECT_EQ(winner_of(selection.value()), "c");
}

TEST(WinnerSelection, QuorumCommitsAsSoonAsTwoAgreeWhileOthersArePending) {
  PortfolioRuntimePlan plan = quorum_plan();
  plan.cancellation_mode = Cancellation::CancelLosers;
  // The cap of 2 keeps "c" Pending, so the quorum has to be reached without it.
  PortfolioRuntime runtime = make(plan, 2);
  auto leases = runtime.admit_ready_branches(true);
  ASSERT_EQ(ids(leases), (std::vector<std::string>{"a", "b"}));
  // One answer of 7 is one agreement out of two, so the result is still Pending. The second 7
  // completes the quorum, the earlier "a" wins, and "c" is cancelled without ever having run.
  EXPECT_EQ(runtime.complete_branch(leases[0], passed({"e://a"}, 7)).value(),
            WinnerSelection(winner_selection::Pending{}));
  EXPECT_EQ(winner_of(runtime.complete_branch(leases[1], passed({"e://b"}, 7)).value()), "a");
  EXPECT_TRUE(is_cancelled(runtime, "c"));
}

TEST(WinnerSelection, QuorumCountsEqualEvidenceOnceAndSettlesAsPartial) {
  PortfolioRuntime runtime = make(quorum_plan());
  auto leases = runtime.admit_ready_branches(true);
  ASSERT_TRUE(runtime.complete_branch(lease_of(leases, "a"), passed({"e://x", "e://y"}, 42)));
  // The same two references as for "a", in another order and with one repeated. Evidence is
  // compared as a set, so "a" and "b" count as one independent source although both answered 42.
  ASSERT_TRUE(runtime.complete_branch(lease_of(leases, "b"), passed({"e://y", "e://x", "e://x"}, 42)));
  ASSERT_TRUE(runtime.complete_branch(lease_of(leases, "c"), passed({"e://z"}, 41)));
  // Three branches passed, the best independent agreement is 1, and 2 were needed. The event below
  // reports the same numbers and concerns the whole portfolio, so it has no node id and no status.
  EXPECT_EQ(runtime.settle(true), WinnerSelection(winner_selection::PartialQuorum{3, 1, 2}));
  const PortfolioEvent& partial = runtime.events().back();
  EXPECT_EQ(portfolio_event_kind_text(partial.kind), "partial_quorum");
  EXPECT_EQ(partial.message, "Portfolio stopped with 3 passing outcomes and 1/2 independent agreement.");
  EXPECT_FALSE(partial.node_id.has_value());
  EXPECT_FALSE(partial.status.has_value());
}

TEST(WinnerSelection, SettlingIsPendingWhileABranchIsLeased) {
  // With a cap of 1, "a" is leased and "b" waits for its slot.
  PortfolioRuntime runtime = make(parallel_plan({"a", "b"}), 1);
  runtime.admit_ready_branches(true);
  EXPECT_EQ(runtime.settle(true), WinnerSelection(winner_selection::Pending{}));
  // "b" can still run once "a" has finished, so settling too early must not cancel it as
  // unreachable.
  EXPECT_TRUE(is_pending(runtime, "b"));
}

}  // namespace
}  // namespace pellrun::orchestrator
