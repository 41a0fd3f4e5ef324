// The feedback patch loop of a lineage: its bounds (attempts, the shared
// budget, repeated feedback, an unchanged candidate), the patches it sends
// and what a failure leaves behind.
#include "orchestrator/portfolio/feedback_patch_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"
#include "orchestrator/run/budget_charges.h"
#include "orchestrator/graph/reason_node_execution.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_reply;
using testing::decision;
using testing::parse;
using testing::request_candidate;

// The one output slot has the same name as the one execution_with() fills, so the answer to a
// patch replaces the candidate already there.
constexpr std::string_view kProjectedNode =
    R"({"node_id": "s1:reason:0:portfolio:a", "kind": "reason",
        "input_refs": ["lineage_context", "problem_text", "strategy_recipe"], "output_slots": ["artifact:s1"]})";

// Builds the state after the first reason call: a single artifact whose "candidate" member is the
// value under test.
NodeExecution execution_with(json::Value candidate) {
  NodeExecution execution;
  json::Object artifact;
  artifact.insert_or_assign("candidate", std::move(candidate));
  execution.outputs.insert_or_assign("artifact:s1", std::move(artifact));
  return execution;
}

// The patch calls answer with `revisions` in turn (the last one repeats);
// the verifier passes exactly the candidates listed in `passing`.
struct LoopFixture : testing::PortfolioFixture {
  // The callbacks use members that are constructed only after the base class, so they must not be
  // called before the constructor has finished.
  explicit LoopFixture(std::vector<json::Value> revisions, std::vector<json::Value> passing = {})
      : PortfolioFixture(
            [this](const core::OperationContext&, const ReasonNodeRequest&)
                -> std::expected<ReasonNodeOutput, core::PortError> {
              // A scripted error is returned before the script is touched, so it uses up no
              // revision and does not raise patch_calls.
              if (patch_error) return std::unexpected(*patch_error);
              std::lock_guard lock(script_mutex);
              // The front is taken while more than one answer is left, and the last one stays. A
              // script of 2, 3, 4 answers 2, 3, 4, 4 and so on, so it never runs empty.
              json::Value next = script.size() > 1 ? script.front() : script.back();
              if (script.size() > 1) script.pop_front();
              // Numbering the evidence shows in the execution which patch calls contributed and in
              // what order.
              return candidate_reply(std::move(next), {"patch-evidence://" + std::to_string(++patch_calls)});
            },
            [this](const core::OperationContext&, const VerificationRequest& request) {
              // The verdict depends only on the candidate, and its evidence reference is the same
              // each time. Two failing verdicts therefore differ in nothing, and only the
              // candidate can make two feedbacks differ.
              const json::Value candidate = request_candidate(request);
              const bool pass = std::find(accepted.begin(), accepted.end(), candidate) != accepted.end();
              return decision(pass ? VerificationStatus::Pass : VerificationStatus::Fail, {"verifier-audit:same"},
                              pass ? "Correct." : "Wrong value.");
            }),
        script(revisions.begin(), revisions.end()),
        accepted(std::move(passing)),
        node(parse(kProjectedNode)) {}

  // The execution and the verdict go in as the state to improve and come out as the loop left
  // them. The budget is passed by reference, so several runs can draw on the same one.
  std::expected<void, SolveError> run(NodeExecution& execution, VerifierDecision& verdict, std::uint32_t attempts,
                                      SharedPatchBudget& budget, std::string_view lineage = "a") {
    return run_feedback_patch_loop(PatchLoopRun{.runtime = *runtime,
                                                .parent = context,
                                                .request = request,
                                                .ledger = *ledger,
                                                .lineage_id = lineage,
                                                .current_node = node,
                                                .lineage_values = committed,
                                                .patch_attempts = attempts,
                                                .budget = budget},
                                   execution, verdict);
  }

  std::mutex script_mutex;
  std::deque<json::Value> script;
  std::vector<json::Value> accepted;
  std::optional<core::PortError> patch_error;
  int patch_calls = 0;  // guarded by script_mutex
  GraphNode node;
};

// Equal to what the fixture's verifier returns for a wrong candidate, so the first verdict and
// later failing ones look the same to the loop.
VerifierDecision failing() { return decision(VerificationStatus::Fail, {"verifier-audit:same"}, "Wrong value."); }

// The candidate goes from 1 to 2, 3 and 4, one patch for each step. Three units of the shared
// budget are used, which leaves 5 of 8.
TEST(FeedbackPatchLoop, PatchesUpToTheAttemptsWithRevisionsFromOne) {
  LoopFixture f({json::Value(2), json::Value(3), json::Value(4)});
  NodeExecution e = execution_with(1);
  VerifierDecision d = failing();
  SharedPatchBudget budget(8);
  ASSERT_TRUE(f.run(e, d, 3, budget).has_value());

  ASSERT_EQ(e.applied_patches.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const contracts::StrategyFeedbackPatch& p = e.applied_patches[i];
    EXPECT_EQ(p.patch_id, "a:patch:" + std::to_string(i + 1));
    EXPECT_EQ(p.base_revision, i);
    EXPECT_EQ(p.revision, i + 1);
    EXPECT_EQ(p.schema_version, "strategy-feedback-patch-v1");
    EXPECT_EQ(p.target_node_id, "a");
    EXPECT_EQ(p.feedback_status, "Fail");
    EXPECT_EQ(p.feedback_source, "verification");
    EXPECT_EQ(p.operation, "revise_candidate");
    EXPECT_EQ(p.public_summary, "Wrong value.");
    EXPECT_EQ(p.evidence_refs, std::vector<std::string>{"verifier-audit:same"});
    // The hash is that of the candidate the patch asks to revise, not of the answer to it: patch 1
    // carries the hash of 1, patch 2 that of 2 and patch 3 that of 3.
    EXPECT_EQ(p.candidate_hash, canonical_json_sha256(json::Value(i + 1)));
  }
  EXPECT_EQ(f.reason->operation_ids(), (std::vector<std::string>{"a:patch:1", "a:patch:2", "a:patch:3"}));
  const ReasonNodeRequest first = f.reason->requests().at(0);
  EXPECT_EQ(first.node_id, "a:patch:1");
  EXPECT_EQ(first.input_refs, (std::vector<std::string>{"lineage_context", "problem_text", "strategy_feedback_patch",
                                                        "strategy_recipe"}));
  EXPECT_EQ(first.output_slots, std::vector<std::string>{"artifact:s1"});
  EXPECT_TRUE(first.artifacts.contains("artifact:s1"));  // the execution's outputs go with the lineage values
  EXPECT_EQ(f.verifier->requests().size(), 3u);
  // The last answer, 4, has replaced the candidate in the execution's output slot.
  EXPECT_EQ(testing::candidate_reply(4).output.text(), json::to_compact_string(*e.outputs.find("artifact:s1")));
  // The evidence of each patch call is added to what is there, so none is lost when the output is
  // replaced.
  EXPECT_EQ(e.evidence_refs,
            (std::vector<std::string>{"patch-evidence://1", "patch-evidence://2", "patch-evidence://3"}));
  EXPECT_EQ(d.status, VerificationStatus::Fail);
  EXPECT_EQ(budget.remaining(), 5u);
}

TEST(FeedbackPatchLoop, StopsWhenTheSameFeedbackWouldBeSentAgain) {
  // X -> Y -> X with the same failing verdict: the third feedback repeats
  // the first.
  LoopFixture f({json::Value("Y"), json::Value("X")});
  NodeExecution e = execution_with("X");
  VerifierDecision d = failing();
  SharedPatchBudget budget(8);
  // Patch 1 is sent for X and patch 2 for Y. The answer to patch 2 is X again, so a third patch
  // would repeat the first. The loop stops there without an error, although 5 attempts are
  // allowed, and takes no budget unit for the patch it did not send, leaving 6 of 8.
  ASSERT_TRUE(f.run(e, d, 5, budget).has_value());
  EXPECT_EQ(e.applied_patches.size(), 2u);
  EXPECT_EQ(budget.remaining(), 6u);
}

TEST(FeedbackPatchLoop, AnUnchangedCandidateStopsWithoutASecondVerificationAndIsChargedOnce) {
  // The model answers with the candidate it was asked to revise, so there is nothing new to
  // verify. The patch still counts as applied, because the call was made and paid for.
  LoopFixture f({json::Value(1)});
  NodeExecution e = execution_with(1);
  VerifierDecision d = failing();
  SharedPatchBudget budget(8);
  ASSERT_TRUE(f.run(e, d, 3, budget).has_value());
  EXPECT_EQ(e.applied_patches.size(), 1u);
  EXPECT_TRUE(f.verifier->requests().empty());
  // Without a new verification the caller gets the first verdict back unchanged.
  EXPECT_EQ(d, failing());

  // The charge: the estimate of the current node with the lineage values
  // and the execution's outputs, plus the verdict's summary, plus 2304.
  std::vector<std::pair<std::string, core::ValidatedJson>> inputs;
  // The outputs are laid over the lineage values by name, which is what a patch call sends, so the
  // estimate must cover both.
  json::Object merged = f.committed;
  merged.insert_or_assign("artifact:s1", *execution_with(1).outputs.find("artifact:s1"));
  for (const auto& [name, value] : merged) inputs.emplace_back(name, core::encode_json(value).value());
  const std::uint64_t prompt = estimate_prompt_size(f.request.problem, f.node.object(), inputs) + d.summary.size();
  const SearchBudgetUsage used = f.ledger->committed_usage().value();
  EXPECT_EQ(used.tokens, prompt + 2304);
  EXPECT_EQ(used.model_calls, 1u);
  // The reservation made for the call has been turned into the charge; nothing stays open.
  EXPECT_EQ(f.ledger->open_reservations(), 0u);
}

// The first patch turns 7 into 42, which the verifier accepts. The loop ends on the pass, so two
// of the three attempts are left unused.
TEST(FeedbackPatchLoop, APassingRevisionEndsTheLoop) {
  LoopFixture f({json::Value(42)}, {json::Value(42)});
  NodeExecution e = execution_with(7);
  VerifierDecision d = failing();
  SharedPatchBudget budget(8);
  ASSERT_TRUE(f.run(e, d, 3, budget).has_value());
  EXPECT_EQ(d.status, VerificationStatus::Pass);
  EXPECT_EQ(e.applied_patches.size(), 1u);
}

// A tool transaction that was not committed changes the source of the feedback and adds its
// evidence to the verdict's. The reference both have in common appears once, which gives two
// entries from three. Once the transaction is committed, its evidence stays out of the patch.
TEST(FeedbackPatchLoop, AnUncommittedToolTransactionMakesToolFailureFeedback) {
  for (const bool committed : {false, true}) {
    LoopFixture f({json::Value(2)});
    NodeExecution e = execution_with(1);
    e.tool_transaction = ToolTransactionRecord{};
    e.tool_transaction->committed = committed;
    e.tool_transaction->evidence_refs = {"tool-sha256://t", "verifier-audit:same"};
    VerifierDecision d = failing();
    SharedPatchBudget budget(1);
    ASSERT_TRUE(f.run(e, d, 1, budget).has_value());
    ASSERT_EQ(e.applied_patches.size(), 1u);
    const contracts::StrategyFeedbackPatch& p = e.applied_patches[0];
    if (committed) {
      EXPECT_EQ(p.feedback_source, "verification");
      EXPECT_EQ(p.evidence_refs, std::vector<std::string>{"verifier-audit:same"});
    } else {
      EXPECT_EQ(p.feedback_source, "tool_failure");
      EXPECT_EQ(p.evidence_refs, (std::vector<std::string>{"tool-sha256://t", "verifier-audit:same"}));
    }
  }
}

// Only a Fail can be patched. An Unavailable or Error verdict says nothing about the candidate, so
// the loop leaves it alone, and in all four cases it returns success without calling the model.
TEST(FeedbackPatchLoop, NoAttemptsOrNoBudgetOrNoFailureMeansNoPatch) {
  struct Case {
    const char* name;
    std::uint32_t attempts;
    std::uint32_t budget;
    VerificationStatus status;
  };
  for (const Case& c : {Case{"no_attempts", 0, 8, VerificationStatus::Fail},
                        Case{"no_budget", 3, 0, VerificationStatus::Fail},
                        Case{"unavailable_verdict", 3, 8, VerificationStatus::Unavailable},
                        Case{"error_verdict", 3, 8, VerificationStatus::Error}}) {
    LoopFixture f({json::Value(2)});
    NodeExecution e = execution_with(1);
    VerifierDecision d = decision(c.status, {"verifier-audit:same"});
    SharedPatchBudget budget(c.budget);
    ASSERT_TRUE(f.run(e, d, c.attempts, budget).has_value()) << c.name;
    EXPECT_TRUE(e.applied_patches.empty()) << c.name;
    EXPECT_TRUE(f.reason->requests().empty()) << c.name;
  }
}

// The first lineage takes the only unit. The second finds none left and ends normally: an empty
// budget is a limit for the loop and not an error of the lineage.
TEST(FeedbackPatchLoop, TwoLineagesShareTheLastUnit) {
  LoopFixture f({json::Value(2)});
  SharedPatchBudget budget(1);
  NodeExecution first = execution_with(1);
  NodeExecution second = execution_with(1);
  VerifierDecision d1 = failing();
  VerifierDecision d2 = failing();
  ASSERT_TRUE(f.run(first, d1, 3, budget, "a:lineage:0").has_value());
  ASSERT_TRUE(f.run(second, d2, 3, budget, "a:lineage:1").has_value());
  EXPECT_EQ(first.applied_patches.size() + second.applied_patches.size(), 1u);
  EXPECT_EQ(d2, failing());  // the lineage left with its first verdict
}

// Eight threads take units until try_take() refuses. A unit given out twice would push the sum
// above 100, and a lost one would leave it below.
TEST(FeedbackPatchLoop, ARacingBudgetGivesEachUnitOnce) {
  SharedPatchBudget budget(100);
  std::atomic<int> taken{0};
  {
    // The enclosing block matters: a jthread joins when it is destroyed, so all threads have ended
    // before the two totals are read.
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t) {
      threads.emplace_back([&] {
        while (budget.try_take()) ++taken;
      });
    }
  }
  EXPECT_EQ(taken.load(), 100);
  EXPECT_EQ(budget.remaining(), 0u);
}

// The three blocks fail at different points: during the model call, before anything is reserved,
// and between the reservation and the call. What has been charged differs, but no reservation may
// stay open in any of them.
TEST(FeedbackPatchLoop, FailuresEndTheLineageWithoutAnOpenReservation) {
  {
    LoopFixture f({json::Value(2)});
    f.patch_error = core::PortError(core::PortErrorKind::Rejected, "strategy_patch_contract_invalid", "a:patch:1");
    NodeExecution e = execution_with(1);
    VerifierDecision d = failing();
    SharedPatchBudget budget(8);
    auto failed = f.run(e, d, 3, budget);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().display(),
              SolveError::node_failed("a:patch:1", "strategy_patch", *f.patch_error).display());
    EXPECT_EQ(f.ledger->committed_usage()->model_calls, 1u);  // the call was charged before it was made
    EXPECT_EQ(f.ledger->open_reservations(), 0u);
    // A patch is recorded only once its call has succeeded, so the failed one leaves no trace in
    // the execution.
    EXPECT_TRUE(e.applied_patches.empty());
  }
  {
    // A verdict summary that makes the prompt exceed 16,384 bytes.
    LoopFixture f({json::Value(2)});
    NodeExecution e = execution_with(1);
    // The summary counts towards the prompt size, and its 16,384 bytes use up the whole limit. The
    // problem text and the inputs then push the prompt over it.
    VerifierDecision d = decision(VerificationStatus::Fail, {"verifier-audit:same"}, std::string(16384, 's'));
    SharedPatchBudget budget(8);
    auto failed = f.run(e, d, 3, budget);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind(), SolveErrorKind::BudgetExhausted);
    EXPECT_TRUE(f.reason->requests().empty());
    // The refusal comes before the call, so unlike in the block above nothing is charged.
    EXPECT_EQ(f.ledger->committed_usage()->tokens, 0u);
    EXPECT_EQ(f.ledger->open_reservations(), 0u);
  }
  {
    // A current node without output slots: the reservation is released.
    LoopFixture f({json::Value(2)});
    // The patch request takes its output slots from this node. Their absence is noticed only after
    // the budget has been reserved, so this error path has to release the reservation itself.
    f.node = GraphNode(parse(R"({"node_id": "n", "kind": "reason", "input_refs": []})"));
    NodeExecution e = execution_with(1);
    VerifierDecision d = failing();
    SharedPatchBudget budget(8);
    auto failed = f.run(e, d, 3, budget);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().display(), SolveError::invalid_graph("output_slots").display());
    EXPECT_EQ(f.ledger->committed_usage()->tokens, 0u);
    EXPECT_EQ(f.ledger->open_reservations(), 0u);
  }
}

}  // namespace
}  // namespace pellrun::orchestrator
