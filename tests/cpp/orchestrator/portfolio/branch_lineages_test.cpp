// A branch's dispatch shape, its lineage waves on scoped threads and the
// reduction of the lineage attempts to one branch result.
#include "orchestrator/portfolio/branch_lineages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"
#include "orchestrator/portfolio/dispatch_shape.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_reply;
using testing::decision;
using testing::fanout_op;
using testing::lineage_of;
using testing::obligation_lineage;
using testing::patch_op;
using testing::plan_node;
using testing::quorum_op;
using testing::reason_op;
using testing::recipe;
using testing::tool_op;
using testing::verify_op;

// Each field of the shape is reduced on its own, across all operations of the recipe. In "largest"
// the fanouts 2 and 5 give 5, the quorums (3, 1) and (1, 2) give 3 and 2 although no single quorum
// asks for both, and the patches 4 and 1 give 4.
TEST(DispatchShape, TakesTheLargestOfEachOperation) {
  struct Case {
    const char* name;
    std::vector<contracts::StrategyOperation> ops;
    DispatchShape shape;
  };
  // The last field has three states: nullopt without a tool operation, false when the tools are
  // all optional, and true as soon as one is required, wherever it stands in the list. Fanout,
  // outcomes and agreement never drop below 1, even when an operation says 0, while the patch
  // count starts at 0.
  const Case cases[] = {
      {"plain", {reason_op(), verify_op()}, DispatchShape{1, 1, 1, 0, std::nullopt}},
      {"optional_tool", {reason_op(), tool_op(false)}, DispatchShape{1, 1, 1, 0, false}},
      {"any_required_tool", {tool_op(false), tool_op(true), tool_op(false)}, DispatchShape{1, 1, 1, 0, true}},
      {"largest",
       {fanout_op(2), fanout_op(5), quorum_op(3, 1), quorum_op(1, 2), patch_op(4), patch_op(1)},
       DispatchShape{5, 3, 2, 4, std::nullopt}},
      {"zero_fanout_counts_one", {fanout_op(0), quorum_op(0, 0)}, DispatchShape{1, 1, 1, 0, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(dispatch_shape_of(recipe("m", c.ops)), c.shape) << c.name;
  // A fanout of 1 gives the same shape as no fanout at all, so a recipe counts as fanning out from
  // 2 upwards.
  EXPECT_FALSE(recipe_fans_out(recipe("m", {fanout_op(1)})));
  EXPECT_TRUE(recipe_fans_out(recipe("m", {fanout_op(2)})));
}

// The arguments are branch id, fanout and lineage index. With a fanout of 0 or 1 the index is
// dropped and the branch id is used as it stands; only a wider fanout appends ":lineage:" and the
// index, so 3 lineages at index 2 give "node-a:lineage:2".
TEST(LineageIds, AreTheBranchIdOrIndexedByLineage) {
  EXPECT_EQ(lineage_id_of("node-a", 1, 0), "node-a");
  EXPECT_EQ(lineage_id_of("node-a", 0, 0), "node-a");
  EXPECT_EQ(lineage_id_of("node-a", 3, 2), "node-a:lineage:2");
}

// Lineages answer 42 and pass unless listed otherwise; every reason call
// counts how many run at once.
struct BranchFixture : testing::PortfolioFixture {
  // Both callbacks are handed to the base class before the members below exist. The first one
  // captures this and reads those members, so it may run only after construction has finished,
  // which holds because the model is first called from run().
  explicit BranchFixture(RequestBudgetLimits limits = testing::roomy_limits())
      : PortfolioFixture(
            [this](const core::OperationContext&, const ReasonNodeRequest& request)
                -> std::expected<ReasonNodeOutput, core::PortError> {
              // The pre-increment returns the count including this call, so a lone call sees 1.
              const int now = ++in_flight;
              int seen = peak.load();
              // Raises peak to at least now without a lock. When another thread changes peak
              // first, the exchange fails and reloads seen, so the loop either retries or stops
              // because a value as high as now is already stored. The body is empty because the
              // condition does all the work.
              while (now > seen && !peak.compare_exchange_weak(seen, now)) {
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let siblings overlap
              // Counted down before the branches below, because the throw and the error return
              // would otherwise leave in_flight raised and inflate the peak of later calls.
              --in_flight;
              const std::string lineage = lineage_of(request.node_id);
              // The exception unwinds out of the port, whereas the case below returns an error
              // through the port's normal result. The two take different paths through the branch
              // and end in different errors.
              if (lineage == throwing_lineage) throw std::runtime_error("reason port broke its contract");
              if (lineage == failing_lineage) {
                return std::unexpected(core::PortError(core::PortErrorKind::Rejected, "model_refused", "refused"));
              }
              return candidate_reply(42);
            },
            [](const core::OperationContext&, const VerificationRequest& request) {
              // The evidence reference carries the lineage's own id, so passing lineages do not
              // share the same evidence.
              return decision(VerificationStatus::Pass, {"verifier-audit:" + obligation_lineage(request.obligation_id)});
            },
            limits) {}

  // Every run uses the same plan node, so the lineage ids in these tests all start with "node-a".
  std::expected<BranchLineageResult, SolveError> run(const contracts::StrategyRecipe& r) {
    return run_branch_lineages(shared(), plan_node("node-a", 0), r);
  }

  // Atomic because the lineage threads of a wave update both counters at the same time. The two
  // strings below are plain, so a test must set them before run() starts any thread.
  std::atomic<int> in_flight{0};
  std::atomic<int> peak{0};
  std::string throwing_lineage;
  std::string failing_lineage;
};

// Without a fanout operation the shape's fanout is 1, so the lineage id is the branch id with no
// index added.
TEST(BranchLineages, ARecipeWithoutFanoutRunsOneLineageNamedAfterTheBranch) {
  BranchFixture f;
  auto result = f.run(recipe("direct", {reason_op(), verify_op()}));
  ASSERT_TRUE(result.has_value()) << result.error().display();
  // The operation id is the graph node id "s1:reason:0", then ":portfolio:", then the lineage id.
  EXPECT_EQ(f.reason->operation_ids(), std::vector<std::string>{"s1:reason:0:portfolio:node-a"});
  EXPECT_EQ(result->selected_lineage_id, "node-a");
  EXPECT_EQ(result->outcome.status, LineageStatus::Pass);
  // A selected pass scores 1000000; a reduction that selects nothing reports 0, as
  // StatusWithoutASelection checks.
  EXPECT_EQ(result->outcome.score, 1000000u);
  EXPECT_EQ(result->outcome.usage.nodes, 1u);
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);  // a single lineage takes no slot of its own
}

// Five lineages under a limit of 2 cannot start together. They need at least three waves, for
// example 2, 2 and 1, and each wave has to return its slots before the next can take them.
TEST(BranchLineages, FanoutRunsInWavesNoWiderThanTheConcurrencyLimit) {
  BranchFixture f(testing::roomy_limits(2));
  auto result = f.run(recipe("swarm", {fanout_op(5), reason_op(), verify_op()}));
  ASSERT_TRUE(result.has_value()) << result.error().display();
  // Threads of one wave reach the port in an order the scheduler decides, so the ids are sorted
  // before they are compared.
  std::vector<std::string> ids = f.reason->operation_ids();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{
                     "s1:reason:0:portfolio:node-a:lineage:0", "s1:reason:0:portfolio:node-a:lineage:1",
                     "s1:reason:0:portfolio:node-a:lineage:2", "s1:reason:0:portfolio:node-a:lineage:3",
                     "s1:reason:0:portfolio:node-a:lineage:4"}));
  // An upper bound rather than an equality: the sleep in the callback makes overlap likely, but
  // the scheduler does not guarantee that two calls ever run at once.
  EXPECT_LE(f.peak.load(), 2);
  EXPECT_EQ(result->outcomes.size(), 5u);
  EXPECT_EQ(result->outcome.usage.nodes, 5u);
  EXPECT_EQ(result->selected_lineage_id, "node-a:lineage:0");  // the smallest passing index
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);
}

// With a limit of 2 and one slot held outside, a fanout of 2 finds room for one lineage and is
// refused the second. The whole branch then ends in BudgetExhausted instead of running with fewer
// lineages.
TEST(BranchLineages, ARefusedLineageSlotEndsTheBranchAndGivesTheWaveBack) {
  BranchFixture f(testing::roomy_limits(2));
  // Must stay alive until the end of the test, because the final count of 1 is this slot.
  auto held = f.ledger->enter_concurrency();  // one of two slots is taken from outside
  ASSERT_TRUE(held.has_value());
  auto result = f.run(recipe("swarm", {fanout_op(2), reason_op()}));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind(), SolveErrorKind::BudgetExhausted);
  // The refusal comes before any lineage of the wave calls the model, even the one for which a
  // slot was free.
  EXPECT_TRUE(f.reason->requests().empty());
  // A count of 2 would mean that the slot already taken for the wave was not given back.
  EXPECT_EQ(f.ledger->active_concurrency(), 1u);
}

// The failing lineage is the middle one of three, and a limit of 4 lets all three run in one wave.
// The requests counted below therefore show that lineages 0 and 2 still made their calls.
TEST(BranchLineages, ALineageErrorIsTheBranchsAfterTheWholeWaveHasRun) {
  BranchFixture f(testing::roomy_limits(4));
  f.failing_lineage = "node-a:lineage:1";
  auto result = f.run(recipe("swarm", {fanout_op(3), reason_op()}));
  ASSERT_FALSE(result.has_value());
  // get_if yields null when the error is of another kind, so the pointer is checked before it is
  // read.
  const auto* failed = result.error().get_if<solve_error::NodeFailed>();
  ASSERT_NE(failed, nullptr);
  // The error names the reason operation with its graph node prefix, not the bare lineage id.
  EXPECT_EQ(failed->node_id, "s1:reason:0:portfolio:node-a:lineage:1");
  EXPECT_EQ(failed->component, "reason_node");
  EXPECT_EQ(f.reason->requests().size(), 3u);  // no lineage cancelled another
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);
}

// A lineage that throws leaves no result behind. The branch turns that gap into an internal error
// naming the thread, so it cannot be mistaken for a Fail from the verifier or for a model error of
// the reason node.
TEST(BranchLineages, ALineageThreadThatUnwindsIsAThreadFailureNotAVerdict) {
  BranchFixture f(testing::roomy_limits(4));
  f.throwing_lineage = "node-a:lineage:2";
  auto result = f.run(recipe("swarm", {fanout_op(3), reason_op()}));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(),
            "node node-a:lineage:2 failed through portfolio_thread: Internal/portfolio_thread_unwound: "
            "portfolio thread node-a:lineage:2 ended without reporting its result");
  EXPECT_EQ(f.ledger->active_concurrency(), 0u);  // the unwound thread's slot went back too
}

// ---- Reduction ----

LineageAttempt attempt(std::uint32_t index, LineageStatus status, json::Value candidate = 42,
                       std::vector<std::string> evidence = {}) {
  // Builds one finished attempt of branch "b". The index goes into the lineage id, the execution
  // summary and the default evidence, so a test can tell from a result which attempt was selected.
  LineageAttempt a;
  a.lineage_index = index;
  a.status = status;
  // Copied here because the same value is moved into the outcome below; moving it first would
  // leave a.candidate with a moved-from value.
  a.candidate = candidate;
  a.verifier_evidence_refs = evidence.empty() ? std::vector<std::string>{"ev://" + std::to_string(index)} : evidence;
  a.outcome = OutcomeRecord{.branch_id = "b:lineage:" + std::to_string(index),
                            .status = std::string(lineage_status_text(status)),
                            .summary = "s",
                            .candidate = std::move(candidate),
                            .evidence_refs = a.verifier_evidence_refs,
                            .selected = false};
  a.execution.summary = "execution " + std::to_string(index);
  return a;
}

// The parameters follow the field order of DispatchShape: lineages started, passing outcomes
// needed, and outcomes that must agree. With both defaults a single pass is enough.
DispatchShape shape(std::uint32_t fanout, std::uint32_t outcomes = 1, std::uint32_t agreement = 1) {
  return DispatchShape{fanout, outcomes, agreement, 0, std::nullopt};
}

// Lineage 1 arrives first with answer 5 and lineage 0 second with 6. Index 0 wins, and its answer,
// evidence and execution are the ones handed on, so the checks below would expose a mix of the two
// attempts.
TEST(ReduceLineageAttempts, SelectsTheSmallestPassingIndexWhateverTheArrivalOrder) {
  auto result = reduce_lineage_attempts(
      "b", shape(2), {attempt(1, LineageStatus::Pass, 5), attempt(0, LineageStatus::Pass, 6)}, 17);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->selected_lineage_id, "b:lineage:0");
  EXPECT_EQ(result->outcome.candidate, json::Value(6));
  EXPECT_EQ(result->outcome.evidence_refs, std::vector<std::string>{"ev://0"});
  // The third field counts the two attempts, and the fourth is the 17 passed as the last argument.
  EXPECT_EQ(result->outcome.usage, (PortfolioUsage{0, 0, 2, 17, 0}));
  EXPECT_EQ(result->execution->summary, "execution 0");
  ASSERT_EQ(result->outcomes.size(), 2u);
  EXPECT_EQ(result->outcomes[0].branch_id, "b:lineage:1");  // attempt-list order
  EXPECT_FALSE(result->outcomes[0].selected);
  // This is the record of lineage 0, the winner. The reduction leaves its selected flag false, so
  // the choice can be read only from selected_lineage_id.
  EXPECT_FALSE(result->outcomes[1].selected);
}

// A reduction without a winner is still a value, not an error; its status tells why nothing was
// selected. One pass where two are needed gives Fail, attempts that are all Unavailable give
// Unavailable, and a mix of Unavailable and Error gives Error.
TEST(ReduceLineageAttempts, StatusWithoutASelection) {
  struct Case {
    const char* name;
    std::vector<LineageAttempt> attempts;
    DispatchShape shape;
    LineageStatus status;
  };
  // Evidence lists are compared as sets, so both lists here count as the same evidence. In the
  // agreement case lineages 0 and 1 both answer 42 but count as one voice, and 41 stands alone.
  // Three passes meet the two outcomes needed, yet no group reaches an agreement of 2, and the
  // status is Error rather than Fail.
  const std::vector<std::string> same = {"ev://same", "ev://other"};
  const std::vector<std::string> same_reordered = {"ev://other", "ev://same", "ev://same"};
  const Case cases[] = {
      {"too_few_passing", {attempt(0, LineageStatus::Pass), attempt(1, LineageStatus::Fail)}, shape(2, 2),
       LineageStatus::Fail},
      {"all_unavailable", {attempt(0, LineageStatus::Unavailable), attempt(1, LineageStatus::Unavailable)}, shape(2),
       LineageStatus::Unavailable},
      {"unavailable_and_error", {attempt(0, LineageStatus::Unavailable), attempt(1, LineageStatus::Error)}, shape(2),
       LineageStatus::Error},
      {"agreement_needs_distinct_evidence",
       {attempt(0, LineageStatus::Pass, 42, same), attempt(1, LineageStatus::Pass, 42, same_reordered),
        attempt(2, LineageStatus::Pass, 41)},
       shape(3, 2, 2), LineageStatus::Error},
  };
  for (const Case& c : cases) {
    auto result = reduce_lineage_attempts("b", c.shape, c.attempts, 0);
    ASSERT_TRUE(result.has_value()) << c.name;
    EXPECT_EQ(result->outcome.status, c.status) << c.name;
    EXPECT_EQ(result->outcome.score, 0u) << c.name;
    EXPECT_EQ(result->outcome.candidate, json::Value(nullptr)) << c.name;
    EXPECT_TRUE(result->outcome.evidence_refs.empty()) << c.name;
    EXPECT_FALSE(result->execution.has_value()) << c.name;
    // With no winner the id falls back to the first attempt in the list, so the field is still
    // filled in.
    EXPECT_EQ(result->selected_lineage_id, c.attempts.front().outcome.branch_id) << c.name;
  }
}

// Each answer has two passes with distinct evidence, so both groups meet the agreement of 2 and
// only the tie rule decides. Arrival order must not matter: lineage 3 comes first in the list, yet
// its group loses.
TEST(ReduceLineageAttempts, AgreementPicksTheLargestGroupOfDistinctEvidence) {
  // 7 from lineages 3 and 1, 8 from lineages 0 and 2: equal sizes, the
  // group whose first member has the smaller index wins (8, first member
  // 0), and its smallest index is selected.
  auto result = reduce_lineage_attempts(
      "b", shape(4, 2, 2),
      {attempt(3, LineageStatus::Pass, 7), attempt(0, LineageStatus::Pass, 8), attempt(1, LineageStatus::Pass, 7),
       attempt(2, LineageStatus::Pass, 8)},
      0);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->selected_lineage_id, "b:lineage:0");
  EXPECT_EQ(result->outcome.status, LineageStatus::Pass);
  // Answers compare by their answer key: "7" and 7 agree.
  auto keyed = reduce_lineage_attempts(
      "b", shape(2, 2, 2), {attempt(1, LineageStatus::Pass, "7"), attempt(0, LineageStatus::Pass, 7)}, 0);
  ASSERT_TRUE(keyed.has_value());
  EXPECT_EQ(keyed->selected_lineage_id, "b:lineage:0");
}

// Unlike attempts that merely fail, an empty list leaves no lineage to report on, so it comes back
// as an error naming the branch.
TEST(ReduceLineageAttempts, NoAttemptIsARejection) {
  auto result = reduce_lineage_attempts("b", shape(1), {}, 0);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(), "verification rejected at b with status recipe_lineage_missing");
}

}  // namespace
}  // namespace pellrun::orchestrator
