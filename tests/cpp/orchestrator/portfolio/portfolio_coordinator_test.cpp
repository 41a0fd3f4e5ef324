// The portfolio coordinator over configured portfolios of two or three
// strategies with scripted ports: the winner by policy, cancelled losers
// and their late results, admission at the concurrency limit, fan-out,
// failed branches, thread failures and the hand-off of the winner.
#include "orchestrator/portfolio/portfolio_coordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"
#include "orchestrator/portfolio/portfolio_thread_failure.h"
#include "orchestrator/strategy/strategy_facade.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_reply;
using testing::decision;
using testing::fanout_op;
using testing::lineage_of;
using testing::obligation_lineage;
using testing::parallel_plan;
using testing::plan_node;
using testing::reason_op;
using testing::recipe;
using testing::strategy_of;
using testing::verify_op;
using testing::wait_for_slots_at_most;
using Selection = contracts::StrategyPortfolioConfigV1WinnerPolicySelection;
using Cancellation = contracts::StrategyPortfolioConfigV1CancellationPolicyMode;

// How one branch behaves.
struct Behaviour {
  // The defaults describe a branch that answers 42 at once and passes, so a test sets just what
  // differs. Tests use designated initializers, which must follow declaration order; moving a
  // field can stop them compiling.
  json::Value candidate = 42;
  VerificationStatus verdict = VerificationStatus::Pass;
  std::optional<std::uint16_t> wait_for_slots = std::nullopt;  // answer once no more slots are in use
  // Returned from the reasoning port in place of a candidate, so the branch fails before
  // verification.
  std::optional<core::PortError> reason_error = std::nullopt;
  // Takes precedence over reason_error: the port throws instead of returning an error value.
  bool throws = false;
  // Runs inside the verifier call, before the verdict is returned, which lets a test act while the
  // branch is still in flight.
  std::function<void()> on_verify = nullptr;
};

// Maps a fan-out lineage to its branch: "swarm:lineage:0" becomes "swarm". An id without the
// marker, such as "beta", is already the branch id and comes back whole.
std::string branch_of(std::string_view lineage) {
  const std::size_t at = lineage.find(":lineage:");
  return std::string(at == std::string_view::npos ? lineage : lineage.substr(0, at));
}

// Both scripted ports find their branch from the id in the request and then act on that branch's
// Behaviour. They capture this before the derived members exist, so neither may be called until
// construction is complete. All lineages of a fanned-out branch share one Behaviour.
struct CoordinatorFixture : testing::PortfolioFixture {
  explicit CoordinatorFixture(RequestBudgetLimits limits = testing::roomy_limits())
      : PortfolioFixture(
            [this](const core::OperationContext&, const ReasonNodeRequest& request)
                -> std::expected<ReasonNodeOutput, core::PortError> {
              // A node id such as "s1:reason:0:portfolio:beta" has to lead to the key "beta",
              // under which the test stored the behaviour.
              const Behaviour b = behaviour(branch_of(lineage_of(request.node_id)));
              // The wait comes before the throw and the error return, so a branch can be held back
              // and then made to fail. It polls the fixture's current ledger, which matters to a
              // test that replaces the ledger.
              if (b.wait_for_slots) wait_for_slots_at_most(*ledger, *b.wait_for_slots);
              if (b.throws) throw std::runtime_error("a port broke its contract");
              if (b.reason_error) return std::unexpected(*b.reason_error);
              return candidate_reply(b.candidate, {"reason://" + request.node_id});
            },
            [this](const core::OperationContext&, const VerificationRequest& request) {
              const std::string lineage = obligation_lineage(request.obligation_id);
              const Behaviour b = behaviour(branch_of(lineage));
              if (b.on_verify) b.on_verify();
              // The lineage is written into both the evidence and the summary, so a test can tell
              // whose verdict ended up in a record.
              return decision(b.verdict, {"verifier-audit:" + lineage}, "Verdict for " + lineage + ".");
            },
            limits) {}

  // Returns a copy so that the port works on it after the lock is released. Holding the lock
  // through a wait for slots would block the other branches' ports, and the slot being waited for
  // might never come back. A branch nobody configured gets the defaults and therefore passes with
  // 42.
  Behaviour behaviour(const std::string& branch) {
    std::lock_guard lock(mutex);
    auto it = behaviours.find(branch);
    return it == behaviours.end() ? Behaviour{} : it->second;
  }
  // Replaces the whole entry: fields left out of b return to their defaults rather than keeping
  // earlier values.
  void set(const std::string& branch, Behaviour b) {
    std::lock_guard lock(mutex);
    behaviours[branch] = std::move(b);
  }

  // Parallel branches `ids`, each running a reason-and-verify recipe.
  void portfolio(std::vector<std::string> ids, Selection selection = Selection::FirstVerified,
                 Cancellation mode = Cancellation::CancelLosers) {
    // Recipes and plan nodes are matched by id, so both are built from the same list. The call
    // overwrites the fixture's strategy; changes to the plan, such as a quorum, have to follow it.
    std::vector<contracts::StrategyRecipe> recipes;
    for (const std::string& id : ids) recipes.push_back(recipe(id, {reason_op(), verify_op()}));
    PortfolioRuntimePlan plan = parallel_plan(ids);
    plan.selection = selection;
    plan.cancellation_mode = mode;
    strategy = strategy_of(std::move(recipes), std::move(plan));
  }

  // The kept events as "kind@node".
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    // An event about the portfolio as a whole has no node id and ends in a bare "@", as in
    // "portfolio_partial_quorum@".
    for (const PublicTraceEvent& e : sink->kept()) out.push_back(e.kind + "@" + e.node_id.value_or(""));
    return out;
  }

  // Guards behaviours, which the ports read from the branch threads.
  std::mutex mutex;
  std::map<std::string, Behaviour> behaviours;
};

// All counters are zero because the lease event is published before the branch has done any work.
const std::string kLeasedMessage =
    "Portfolio branch admitted under the shared concurrency cap. usage(tokens=0, tools=0, nodes=0, wall_ms=0, "
    "cost_micro_usd=0).";

TEST(PortfolioCoordinator, TheFirstVerifiedBranchWinsAndTheLosersAreCancelledAndTheirResultsDiscarded) {
  CoordinatorFixture f;
  f.portfolio({"alpha", "beta", "gamma"});
  // Three slots are held while the cycle runs: "beta" answers at once,
  // "alpha" and "gamma" only after beta's slot came back (so after beta's
  // result was sent).
  f.set("alpha", Behaviour{.candidate = 41, .wait_for_slots = 2});
  // With three slots taken, the limit of 2 is met once a single slot is returned. Only beta can
  // return one, since the other two are waiting, so beta finishes first on every run.
  f.set("gamma", Behaviour{.candidate = 43, .wait_for_slots = 2});
  auto execution = f.run();
  ASSERT_TRUE(execution.has_value()) << execution.error().display();

  const std::vector<std::string> events = f.events();
  // Three leases, one completion, two cancellations, one commit and two late results make nine.
  // The first seven have a fixed order: leases and cancellations follow plan order, and the winner
  // is committed before the late losers are recorded.
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 7),
            (std::vector<std::string>{"portfolio_branch_leased@alpha", "portfolio_branch_leased@beta",
                                      "portfolio_branch_leased@gamma", "portfolio_branch_completed@beta",
                                      "portfolio_loser_cancelled@alpha", "portfolio_loser_cancelled@gamma",
                                      "portfolio_winner_committed@beta"}));
  // The losers' results arrive in either order; each is discarded once.
  std::vector<std::string> late(events.begin() + 7, events.end());
  std::sort(late.begin(), late.end());
  EXPECT_EQ(late, (std::vector<std::string>{"portfolio_late_result_discarded@alpha",
                                            "portfolio_late_result_discarded@gamma"}));

  const std::vector<PublicTraceEvent> kept = f.sink->kept();
  EXPECT_EQ(kept[0].summary, kLeasedMessage);
  // A loser that was already running is reported with one node used. The comparison stops at
  // wall_ms because the elapsed time differs from run to run.
  EXPECT_TRUE(kept[4].summary.starts_with(
      "Loser branch cancelled; grace=0ms. In-flight synchronous callbacks may finish but cannot commit. "
      "usage(tokens=0, tools=0, nodes=1, wall_ms="))
      << kept[4].summary;
  EXPECT_EQ(kept[7].summary, "A cancelled portfolio branch finished, but its artifacts were not committed.");
  // The winner does have evidence, as checked further down, but the public events carry none of
  // it.
  for (const PublicTraceEvent& e : kept) EXPECT_TRUE(e.evidence_refs.empty());
  // Sequence numbers rise one by one from the run's counter.
  EXPECT_EQ(kept.front().sequence, 1u);
  EXPECT_EQ(kept.back().sequence, 9u);
  EXPECT_EQ(f.event_sequence, 9u);

  // The winner's execution: only accepted outcomes, the winner selected.
  ASSERT_EQ(execution->strategy_candidates.size(), 1u);
  EXPECT_EQ(execution->strategy_candidates[0].branch_id, "beta");
  EXPECT_TRUE(execution->strategy_candidates[0].selected);
  // Beta kept the default 42, whereas alpha answers 41 and gamma 43, so the value shows whose
  // candidate was taken.
  EXPECT_EQ(execution->strategy_candidates[0].candidate, json::Value(42));
  // The reasoning evidence comes first and the verifier's audit ref follows it.
  EXPECT_EQ(execution->evidence_refs,
            (std::vector<std::string>{"reason://s1:reason:0:portfolio:beta", "verifier-audit:beta"}));
  // Every object output carries the winner's evidence.
  EXPECT_EQ(*execution->outputs.find("artifact:s1")->find("evidence_refs"),
            json::Value(json::Array{json::Value("verifier-audit:beta")}));
  // The losers' slots must be back as well when the call returns, not just the winner's.
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);
}

TEST(PortfolioCoordinator, RunsTheBuiltInStrategyAsAFallbackPortfolio) {
  // The facade's strategy: direct, then plan-execute, then react-tool, each
  // a fallback for the one before. The first fails, the second passes.
  CoordinatorFixture f;
  f.strategy = build_builtin_strategy_facade(contracts::CanonicalHostLimits{}).value();
  ASSERT_EQ(f.strategy.plan.nodes.size(), 3u);
  // Just the first node is configured. The second gets the default Pass, so the third is never
  // needed.
  f.set("portfolio-node-0", Behaviour{.verdict = VerificationStatus::Fail});
  auto execution = f.run();
  ASSERT_TRUE(execution.has_value()) << execution.error().display();
  // Node 2 is cancelled without ever having been leased, and as it never ran there is no late
  // result to discard.
  EXPECT_EQ(f.events(), (std::vector<std::string>{
                            "portfolio_branch_leased@portfolio-node-0", "portfolio_branch_completed@portfolio-node-0",
                            "portfolio_branch_leased@portfolio-node-1", "portfolio_branch_completed@portfolio-node-1",
                            "portfolio_loser_cancelled@portfolio-node-2",
                            "portfolio_winner_committed@portfolio-node-1"}));
  // A failed verdict is still an accepted outcome, so node 0 keeps an unselected record beside the
  // winner. Node 2 has no outcome and no record.
  ASSERT_EQ(execution->strategy_candidates.size(), 2u);
  EXPECT_EQ(execution->strategy_candidates[0].status, "fail");
  EXPECT_FALSE(execution->strategy_candidates[0].selected);
  EXPECT_TRUE(execution->strategy_candidates[1].selected);
}

// The recipe's own verify node is satisfied from the winning branch's verdict instead of by
// another verifier call. Beta's verification still takes place although it loses, which is why two
// requests, one per branch, are expected at the end.
TEST(PortfolioCoordinator, TheJoinReusesTheWinnersPassForTheTerminalVerifyNode) {
  CoordinatorFixture f;
  f.portfolio({"alpha", "beta"});
  // Two slots are taken at the start, so beta goes on only after alpha has returned its slot,
  // which makes alpha the winner.
  f.set("beta", Behaviour{.wait_for_slots = 1});
  auto execution = f.run();
  ASSERT_TRUE(execution.has_value()) << execution.error().display();
  ASSERT_EQ(execution->verification_records.size(), 1u);
  const VerificationRecord& record = execution->verification_records[0];
  EXPECT_EQ(record.node_id, "s1:verify:0");
  EXPECT_EQ(record.status, "pass");
  EXPECT_TRUE(record.terminal);
  // The text after the colon is the summary that the scripted verifier returned for alpha, kept
  // word for word behind the fixed prefix.
  EXPECT_EQ(record.summary, "Reused selected portfolio verifier Pass for terminal commit: Verdict for alpha.");
  EXPECT_EQ(record.evidence_refs,
            (std::vector<std::string>{"reason://s1:reason:0:portfolio:alpha", "verifier-audit:alpha"}));
  EXPECT_EQ(execution->executed_nodes, (std::vector<ExecutedNode>{{"s1:verify:0", false}}));
  EXPECT_TRUE(execution->outputs.contains("verification:terminal"));
  // The verifier was asked once per branch and never for the terminal node.
  EXPECT_EQ(f.verifier->requests().size(), 2u);
}

TEST(PortfolioCoordinator, AwaitAllChoosesTheCheapestOnceEveryBranchIsIn) {
  CoordinatorFixture f;
  // "wide" fans out to two lineages, so its outcome counts two nodes and
  // costs more than the single-lineage branches; under await_all nothing
  // is cancelled and the cheapest verified branch wins, whatever the order.
  std::vector<contracts::StrategyRecipe> recipes = {recipe("wide", {fanout_op(2), reason_op()}),
                                                    recipe("narrow", {reason_op()}), recipe("other", {reason_op()})};
  PortfolioRuntimePlan plan = parallel_plan({"wide", "narrow", "other"});
  // "wide" drops out on cost with its two nodes, which leaves "narrow" and "other" tied at one
  // node each, so the tie-breaker decides.
  plan.selection = Selection::LowestCostVerified;
  plan.tie_breaker = contracts::StrategyPortfolioConfigV1WinnerPolicyTieBreaker::StableInstanceId;
  // Indexes follow the order of the ids given to parallel_plan, so 1 is "narrow" and 2 is "other".
  // The refs reverse that order: "aa-other" sorts before "zz-narrow", while by plan position or by
  // branch id "narrow" would have come first.
  plan.nodes[1].module_ref = "zz-narrow";
  plan.nodes[2].module_ref = "aa-other";
  plan.cancellation_mode = Cancellation::AwaitAll;
  f.strategy = strategy_of(recipes, plan);
  auto execution = f.run();
  ASSERT_TRUE(execution.has_value()) << execution.error().display();
  // Fan-out caps the portfolio at one branch per cycle.
  EXPECT_EQ(f.events(), (std::vector<std::string>{
                            "portfolio_branch_leased@wide", "portfolio_branch_completed@wide",
                            "portfolio_branch_leased@narrow", "portfolio_branch_completed@narrow",
                            "portfolio_branch_leased@other", "portfolio_branch_completed@other",
                            "portfolio_winner_committed@other"}));
  EXPECT_EQ(execution->strategy_candidates.size(), 4u);  // two lineages of "wide", one each of the others
  // The two "wide" records have lineage ids as their branch ids, so the comparison with "other"
  // also demands that neither lineage is selected.
  for (const OutcomeRecord& record : execution->strategy_candidates) {
    EXPECT_EQ(record.selected, record.branch_id == "other") << record.branch_id;
  }
}

TEST(PortfolioCoordinator, FanOutRunsOneBranchPerCycleAndItsLineagesTakeTheSlots) {
  // Three slots for three lineages: had the branch taken a slot of its own,
  // a lineage would have been refused.
  CoordinatorFixture f(testing::roomy_limits(3));
  std::vector<contracts::StrategyRecipe> recipes = {recipe("swarm", {fanout_op(3), reason_op()}),
                                                    recipe("direct", {reason_op()})};
  f.strategy = strategy_of(recipes, parallel_plan({"swarm", "direct"}));
  auto execution = f.run();
  ASSERT_TRUE(execution.has_value()) << execution.error().display();
  // Swarm has the first cycle to itself and passes, so "direct" is cancelled without a lease
  // event.
  EXPECT_EQ(f.events(), (std::vector<std::string>{"portfolio_branch_leased@swarm", "portfolio_branch_completed@swarm",
                                                  "portfolio_loser_cancelled@direct",
                                                  "portfolio_winner_committed@swarm"}));
  // All three lineages pass with the same candidate, yet just one may be marked selected.
  // Collecting the ids, rather than looking for one, would reveal a second selection.
  std::vector<std::string> selected;
  for (const OutcomeRecord& record : execution->strategy_candidates) {
    if (record.selected) selected.push_back(record.branch_id);
  }
  EXPECT_EQ(selected, std::vector<std::string>{"swarm:lineage:0"});
  // One reasoning request for each of the three lineages.
  EXPECT_EQ(f.reason->requests().size(), 3u);  // "direct" never ran
}

TEST(PortfolioCoordinator, SlotsHeldFromOutsideRefuseAdmissionAndTheTakenSlotsGoBack) {
  CoordinatorFixture f(testing::roomy_limits(2));
  f.portfolio({"alpha", "beta"});
  // The slot has to stay taken for the whole run. Of the two slots one is then left: alpha gets it
  // and beta is refused.
  auto held = f.ledger->enter_concurrency();
  ASSERT_TRUE(held.has_value());
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(f.ledger->active_concurrency(), 1u);  // alpha's slot went back; only the outside one remains
  // Alpha had its slot, yet its port was never called: no branch starts until the whole cycle has
  // been admitted.
  EXPECT_TRUE(f.reason->requests().empty());
  // Beta's lease event is there although it got no slot, so the event alone doesn't prove that a
  // branch was admitted.
  EXPECT_EQ(f.events(),
            (std::vector<std::string>{"portfolio_branch_leased@alpha", "portfolio_branch_leased@beta"}));
}

TEST(PortfolioCoordinator, ARecordedExhaustionRefusesTheBranchSlots) {
  CoordinatorFixture f;
  // A ledger whose token is not the run's: the exhaustion it records does
  // not cancel the run, so admission itself meets it.
  f.ledger = RequestBudgetLedger::create("trace-1", testing::roomy_limits(), core::CancellationToken(), nullptr).value();
  SearchBudgetUsage too_much;
  too_much.model_calls = 1;
  // One token above the limit is enough for the reservation to be refused, and the refusal leaves
  // the exhaustion recorded in the ledger.
  too_much.tokens = testing::roomy_limits().max_tokens + 1;
  ASSERT_FALSE(f.ledger->reserve(BudgetPhase::Direct, too_much).has_value());
  ASSERT_TRUE(f.ledger->exhaustion().has_value());
  f.portfolio({"alpha", "beta"});
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  // Slots are free here, unlike in the test with a slot held from outside; the recorded exhaustion
  // alone causes the refusal.
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_TRUE(f.reason->requests().empty());
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);
}

TEST(PortfolioCoordinator, ACancelledRunStartsNoBranch) {
  CoordinatorFixture f;
  f.portfolio({"alpha", "beta"});
  // Cancelled before the run begins, so not even a lease event may appear.
  f.runtime->cancellation().cancel();
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::Cancelled);
  EXPECT_TRUE(f.events().empty());
  EXPECT_TRUE(f.reason->requests().empty());
}

// "first" fails, so its fallback would run in the next cycle.
ExecutionStrategy first_with_fallback() {
  // The plan starts with "first" alone, and "second" is appended with fallback_for naming it. That
  // link keeps "second" out of the first cycle, so tests see its lease only after "first" has
  // completed without a pass.
  std::vector<contracts::StrategyRecipe> recipes = {recipe("first", {reason_op()}), recipe("second", {reason_op()})};
  PortfolioRuntimePlan plan = parallel_plan({"first"});
  PortfolioPlanNode fallback = plan_node("second", 1);
  fallback.fallback_for = "first";
  plan.nodes.push_back(fallback);
  return strategy_of(std::move(recipes), std::move(plan));
}

TEST(PortfolioCoordinator, CancellingBetweenCyclesEndsBeforeTheNextBranchStarts) {
  CoordinatorFixture f;
  f.strategy = first_with_fallback();
  f.set("first", Behaviour{.verdict = VerificationStatus::Fail});
  // The hook fires once the completion event has been kept, so that event still shows in the list.
  // The cancel thus falls after the outcome of "first" is published and before "second" is leased.
  f.sink->after_record = [&](const PublicTraceEvent& event) {
    if (event.kind == "portfolio_branch_completed") f.runtime->cancellation().cancel();
  };
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  // Noticed between cycles, the cancel is reported as the run's own Cancelled error, unlike a
  // cancel that lands during a cycle.
  EXPECT_EQ(result.error().kind(), SolveErrorKind::Cancelled);
  EXPECT_EQ(f.events(), (std::vector<std::string>{"portfolio_branch_leased@first", "portfolio_branch_completed@first"}));
  EXPECT_EQ(f.reason->requests().size(), 1u);
}

TEST(PortfolioCoordinator, ACancelDuringACycleStopsAtTheEventsOfThatCycle) {
  // The run's context is cancelled while "first" is verified: its outcome
  // cannot be published any more, and the sink's refusal ends the call.
  CoordinatorFixture f;
  f.strategy = first_with_fallback();
  // Cancelling from inside the verifier call puts the cancel before the completion event, not
  // after it. The verdict still returns normally.
  f.set("first", Behaviour{.verdict = VerificationStatus::Fail, .on_verify = [&] { f.runtime->cancellation().cancel(); }});
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  // The outer error is NodeFailed, not Cancelled: the cancellation appears only as the kind of the
  // wrapped port error. Code that tests just the outer kind would miss it.
  const auto* failed = result.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr) << result.error().display();
  EXPECT_EQ(failed->component, "event_sink");
  EXPECT_EQ(failed->error.kind(), core::PortErrorKind::Cancelled);
  EXPECT_EQ(f.reason->requests().size(), 1u);
}

TEST(PortfolioCoordinator, ATransientBranchFailureIsUnavailableAndTriggersItsFallback) {
  CoordinatorFixture f;
  f.strategy = first_with_fallback();
  // The error is returned by the reasoning port, so "first" never has a candidate to verify.
  f.set("first", Behaviour{.reason_error = core::PortError(core::PortErrorKind::Transient, "model_busy", "busy")});
  auto execution = f.run();
  ASSERT_TRUE(execution.has_value()) << execution.error().display();
  // A branch that failed with an error still gets an ordinary completion event, and its fallback
  // is leased in the cycle after it.
  EXPECT_EQ(f.events(), (std::vector<std::string>{"portfolio_branch_leased@first", "portfolio_branch_completed@first",
                                                  "portfolio_branch_leased@second", "portfolio_branch_completed@second",
                                                  "portfolio_winner_committed@second"}));
  ASSERT_EQ(execution->strategy_candidates.size(), 2u);
  const OutcomeRecord& failed = execution->strategy_candidates[0];
  EXPECT_EQ(failed.branch_id, "first");
  EXPECT_EQ(failed.status, "unavailable");
  // The summary is the displayed error: node id, component, then the port error's kind, code and
  // message.
  EXPECT_EQ(failed.summary,
            "node s1:reason:0:portfolio:first failed through reason_node: Transient/model_busy: busy");
  // With no answer to record, the candidate is JSON null, and the record is kept all the same.
  EXPECT_EQ(failed.candidate, json::Value(nullptr));
  EXPECT_FALSE(failed.selected);
  EXPECT_TRUE(execution->strategy_candidates[1].selected);
}

// A failed branch run counts as the outcome of its kind: fail and
// unavailable let its fallback run, error does not.
TEST(PortfolioCoordinator, BranchErrorsBecomeOutcomesByKind) {
  struct Case {
    const char* name;
    Behaviour failing;
    std::string status;  // of the failed branch's outcome; empty: the fallback never runs
  };
  // Transient and Unavailable both become "unavailable". The object {"x": 1} is returned without
  // any port error but isn't a typed candidate, so it counts as "fail". Rejected and Internal
  // become errors, for which the empty status means that "rescue" must not run.
  const Case cases[] = {
      {"transient_unavailable",
       Behaviour{.reason_error = core::PortError(core::PortErrorKind::Transient, "x", "m")}, "unavailable"},
      {"unavailable", Behaviour{.reason_error = core::PortError(core::PortErrorKind::Unavailable, "x", "m")},
       "unavailable"},
      {"no_typed_candidate_is_fail", Behaviour{.candidate = json::Value(json::Object{{"x", 1}})}, "fail"},
      {"rejected_is_error", Behaviour{.reason_error = core::PortError(core::PortErrorKind::Rejected, "x", "m")}, ""},
      {"internal_is_error", Behaviour{.reason_error = core::PortError(core::PortErrorKind::Internal, "x", "m")}, ""},
  };
  for (const Case& c : cases) {
    CoordinatorFixture f;
    std::vector<contracts::StrategyRecipe> recipes = {recipe("first", {reason_op()}), recipe("rescue", {reason_op()})};
    PortfolioRuntimePlan plan = parallel_plan({"first"});
    PortfolioPlanNode fallback = plan_node("rescue", 1);
    fallback.fallback_for = "first";
    plan.nodes.push_back(fallback);
    f.strategy = strategy_of(recipes, plan);
    f.set("first", c.failing);
    auto result = f.run();
    // When the fallback is barred, the portfolio ends with no verified candidate. The failed
    // branch's port error isn't what the caller sees, and the last event marks "rescue" as
    // unreachable instead of leaving it out silently.
    if (c.status.empty()) {
      ASSERT_FALSE(result.has_value()) << c.name;
      EXPECT_EQ(result.error().display(),
                "verification rejected at s1:reason:0 with status portfolio_no_verified_candidate")
          << c.name;
      EXPECT_EQ(f.events().back(), "portfolio_branch_unreachable@rescue") << c.name;
    } else {
      ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error().display();
      // Exactly two records, in the order of running: the failed branch first, then the selected
      // fallback.
      ASSERT_EQ(result->strategy_candidates.size(), 2u) << c.name;
      EXPECT_EQ(result->strategy_candidates[0].status, c.status) << c.name;
      EXPECT_EQ(result->strategy_candidates[1].branch_id, "rescue") << c.name;
      EXPECT_TRUE(result->strategy_candidates[1].selected) << c.name;
    }
  }
}

TEST(PortfolioCoordinator, ABranchThreadThatUnwindsEndsThePortfolioAfterEveryThreadEnded) {
  CoordinatorFixture f;
  f.portfolio({"alpha", "beta"});
  f.set("alpha", Behaviour{.throws = true});
  // Beta goes on once at most one slot is taken, that is after alpha's has come back. The test
  // therefore also needs a thread that unwinds to give up its slot.
  f.set("beta", Behaviour{.wait_for_slots = 1});  // beta still runs to its end
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  EXPECT_TRUE(is_portfolio_thread_failure(result.error()));
  // The exception's own text, "a port broke its contract", isn't passed on. The error names the
  // branch and says that its thread ended without a result.
  EXPECT_EQ(result.error().display(),
            "node alpha failed through portfolio_thread: Internal/portfolio_thread_unwound: portfolio thread alpha "
            "ended without reporting its result");
  // No outcome was taken from the cycle, beta's included.
  EXPECT_EQ(f.events(), (std::vector<std::string>{"portfolio_branch_leased@alpha", "portfolio_branch_leased@beta"}));
  // The one request is beta's, as alpha threw before reaching verification. Beta was still waiting
  // when alpha failed, so its request shows that the run waited for beta too.
  EXPECT_EQ(f.verifier->requests().size(), 1u);
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);
}

// Alpha passes within the budget, but the exhaustion met by beta in the same cycle voids that pass
// as well: neither branch gets a completion event, and the caller sees BudgetExhausted.
TEST(PortfolioCoordinator, BudgetExhaustionDuringACycleDiscardsItsResults) {
  RequestBudgetLimits limits = testing::roomy_limits();
  limits.max_verifier_calls = 1;  // the second branch's verification is refused
  CoordinatorFixture f(limits);
  f.portfolio({"alpha", "beta"}, Selection::FirstVerified, Cancellation::AwaitAll);
  // Holds beta until alpha has returned its slot, so alpha always uses the single verifier call
  // and beta's is the one refused.
  f.set("beta", Behaviour{.wait_for_slots = 1});
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
  EXPECT_EQ(f.events(), (std::vector<std::string>{"portfolio_branch_leased@alpha", "portfolio_branch_leased@beta"}));
}

TEST(PortfolioCoordinator, SettlingWithoutAgreementIsAPartialQuorum) {
  CoordinatorFixture f;
  f.portfolio({"a", "b", "c"}, Selection::QuorumEquivalent, Cancellation::AwaitAll);
  // Set after portfolio(), which installs a new plan. Two equal candidates are now needed to win.
  f.strategy.plan.quorum = 2;
  f.set("a", Behaviour{.candidate = 1});
  f.set("b", Behaviour{.candidate = 2});
  f.set("c", Behaviour{.candidate = 3});
  auto result = f.run();
  ASSERT_FALSE(result.has_value());
  // All three branches pass, but 1, 2 and 3 differ, so no answer has more than one branch behind
  // it where two are required. The suffix 3/1/2 reports this.
  EXPECT_EQ(result.error().display(), "verification rejected at s1:reason:0 with status portfolio_partial_quorum:3/1/2");
  EXPECT_EQ(f.events().back(), "portfolio_partial_quorum@");
}

TEST(PortfolioCoordinator, RefusesAPlanTheRuntimeRefusesOrWhoseRecipeIsMissing) {
  {
    CoordinatorFixture f;
    // With neither recipes nor nodes, the refusal names the plan itself, since there is no branch
    // to point to.
    f.strategy = strategy_of({}, PortfolioRuntimePlan{});
    auto result = f.run();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(),
              "strategy profile rejected before model dispatch: InvalidInput/portfolio_runtime_plan_empty: plan");
  }
  {
    CoordinatorFixture f;
    // Branch "a" is complete and could run, but the missing recipe for "b" refuses the whole plan
    // before "a" is leased, and the error ends with the id that has no recipe.
    f.strategy = strategy_of({recipe("a", {reason_op()})}, parallel_plan({"a", "b"}));
    auto result = f.run();
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(),
              "strategy profile rejected before model dispatch: InvalidInput/portfolio_recipe_binding_missing: b");
    EXPECT_TRUE(f.events().empty());
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
