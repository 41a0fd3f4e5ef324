// One lineage of a strategy recipe: the projected reason step, the tool
// and post-tool steps, the candidate verification and the outcome.
#include "orchestrator/portfolio/recipe_lineage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpp/orchestrator/portfolio/portfolio_fakes.h"
#include "orchestrator/portfolio/dispatch_shape.h"

namespace pellrun::orchestrator {
namespace {

using testing::candidate_reply;
using testing::decision;
using testing::parse;
using testing::PortfolioFixture;
using testing::reason_op;
using testing::recipe;
using testing::tool_op;
using testing::verify_op;

// A portfolio node followed by an optional tool node and its post-tool
// reason node; `action` is the tool node's failure policy action and
// `post_tool` whether the post-tool node is declared.
std::string tool_graph(std::string_view action = "continue_to_reason", bool post_tool = true) {
  // Each optional fragment starts with its own comma, so it can be spliced straight after the
  // preceding element. The empty string leaves the JSON valid when the post-tool step is left out.
  std::string post = post_tool ? R"(, {"node_id": "s1:reason:1", "kind": "reason", "reason_phase": "post_tool_candidate",
       "input_refs": ["observation:sympy_solve:s1"], "output_slots": ["artifact:s1:post"]})"
                               : "";
  // The edge has to disappear together with the node, otherwise the graph would hold an edge to an
  // undeclared "s1:reason:1".
  std::string post_edge = post_tool ? R"(, {"from": "s1:tool:0", "to": "s1:reason:1", "on_status": "success",
       "condition": "upstream completed", "priority": 0})"
                                    : "";
  // The slots chain the steps: the portfolio node fills "artifact:s1", which the tool node reads,
  // and the tool node fills "observation:sympy_solve:s1", which the post-tool node reads. The
  // action is spliced in unescaped, so it must be plain text without quotes.
  return std::string(R"({"graph_id": "graph-1", "nodes": [
      {"node_id": "s1:reason:0", "kind": "reason", "input_refs": ["problem_text"], "output_slots": ["artifact:s1"]},
      {"node_id": "s1:tool:0", "kind": "tool", "input_refs": ["artifact:s1"],
       "output_slots": ["observation:sympy_solve:s1"], "failure_policy": {"action": ")") +
         std::string(action) + R"("}})" + post + R"(],
    "edges": [{"from": "s1:reason:0", "to": "s1:tool:0", "on_status": "success", "condition": "upstream completed",
               "priority": 0})" + post_edge + "]}";
}

// Scripts the reason and verifier fakes so that every value in a lineage's result can be traced to
// the step that produced it. The verdict is fixed per fixture, whatever candidate is submitted.
struct LineageFixture : PortfolioFixture {
  explicit LineageFixture(std::string_view graph = testing::kSimpleGraph,
                          VerificationStatus verdict = VerificationStatus::Pass)
      : PortfolioFixture(
            [](const core::OperationContext&, const ReasonNodeRequest& request) {
              // The two reason steps give different answers, 43 after the tool and 42 otherwise,
              // so a test can tell whose candidate the lineage kept. The match is on the prefix
              // because the request's id carries a suffix, as in "s1:reason:1:portfolio:a".
              return candidate_reply(request.node_id.find("s1:reason:1") == 0 ? 43 : 42, {"reason://" + request.node_id});
            },
            [verdict](const core::OperationContext&, const VerificationRequest& request) {
              // Putting the obligation id into the evidence lets a test read back which obligation
              // was checked, for example "verifier-audit:portfolio-candidate:b:lineage:2".
              return decision(verdict, {"verifier-audit:" + request.obligation_id}, "Checked publicly.");
            },
            testing::roomy_limits(), graph) {}

  // Calls the lineage directly, without a coordinator. The default id "a" is what shows up in the
  // expected errors and in suffixed node ids such as "s1:reason:1:portfolio:a".
  std::expected<LineageAttempt, SolveError> run(const contracts::StrategyRecipe& r, std::string lineage = "a",
                                                std::uint32_t index = 0) {
    // Each call gets a fresh budget of 8 on the stack, so runs within one test cannot use up each
    // other's patch units.
    SharedPatchBudget budget(8);
    return execute_recipe_lineage(shared(), r, dispatch_shape_of(r), budget, index, std::move(lineage));
  }
};

// Follows one lineage id through everything derived from it: the reason step's node and operation
// ids, the verifier's operation id, the obligation, the evidence and the outcome's branch id.
TEST(RecipeLineage, RunsOneReasonStepAndOneVerificationWithoutATool) {
  LineageFixture f;
  // The id itself contains colons, which shows that it is carried into the derived ids whole. The
  // index is passed separately and not parsed from the id.
  auto attempt = f.run(recipe("direct", {reason_op(), verify_op()}), "b:lineage:2", 2);
  ASSERT_TRUE(attempt.has_value()) << attempt.error().display();

  const auto requests = f.reason->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].node_id, "s1:reason:0:portfolio:b:lineage:2");
  // Two references are added to the node's own "problem_text", and the list arrives in sorted
  // order.
  EXPECT_EQ(requests[0].input_refs, (std::vector<std::string>{"lineage_context", "problem_text", "strategy_recipe"}));
  EXPECT_EQ(requests[0].artifacts.at("lineage_context").text(), R"({"lineage_id":"b:lineage:2","lineage_index":2})");
  EXPECT_TRUE(requests[0].artifacts.contains("strategy_recipe"));
  EXPECT_EQ(f.reason->operation_ids(), std::vector<std::string>{"s1:reason:0:portfolio:b:lineage:2"});
  EXPECT_EQ(f.verifier->operation_ids(), std::vector<std::string>{"b:lineage:2:candidate-verifier"});

  EXPECT_EQ(attempt->status, LineageStatus::Pass);
  EXPECT_EQ(attempt->lineage_index, 2u);
  EXPECT_EQ(attempt->candidate, json::Value(42));
  EXPECT_EQ(attempt->verifier_evidence_refs,
            std::vector<std::string>{"verifier-audit:portfolio-candidate:b:lineage:2"});
  // The verifier's summary and evidence become the outcome's. A passing lineage is still not
  // marked selected, as a pass alone does not make it the winner.
  EXPECT_EQ(attempt->outcome, (OutcomeRecord{.branch_id = "b:lineage:2",
                                             .status = "pass",
                                             .summary = "Checked publicly.",
                                             .candidate = json::Value(42),
                                             .evidence_refs = attempt->verifier_evidence_refs,
                                             .selected = false}));
  // The verifier's evidence is merged into the execution and its outputs.
  EXPECT_EQ(attempt->execution.evidence_refs,
            (std::vector<std::string>{"reason://s1:reason:0:portfolio:b:lineage:2",
                                      "verifier-audit:portfolio-candidate:b:lineage:2"}));
  EXPECT_TRUE(attempt->execution.outputs.contains("artifact:s1"));
}

// The node lists "strategy_recipe" twice and the lineage adds it once more, yet the request
// carries it a single time, in sorted order.
TEST(RecipeLineage, AnInputRefAlreadyNamingTheRecipeIsKeptOnce) {
  LineageFixture f(R"({"graph_id": "g", "nodes": [{"node_id": "s1:reason:0", "kind": "reason",
      "input_refs": ["strategy_recipe", "problem_text", "strategy_recipe"], "output_slots": ["artifact:s1"]}],
      "edges": []})");
  ASSERT_TRUE(f.run(recipe("direct", {reason_op()})).has_value());
  EXPECT_EQ(f.reason->requests().at(0).input_refs,
            (std::vector<std::string>{"lineage_context", "problem_text", "strategy_recipe"}));
}

TEST(RecipeLineage, SummarisesTheRecipeForTheModel) {
  // The reason step appears twice here to show that operation kinds are listed once each and
  // sorted: reason, verify, reason, patch becomes patch, reason, verify.
  contracts::StrategyRecipe r = recipe("plan-execute", {reason_op(), verify_op(), reason_op(), testing::patch_op(2)});
  // Six different numbers make a mix-up between two limits visible: 1 has to come out as
  // max_reason_operations, 4 as max_patch_operations and 6 as max_node_visits.
  r.limits = contracts::StrategyRecipeLimits{1, 2, 3, 4, 5, 6};
  // The whole text is compared, so a key added to the summary or renamed in it fails here. Without
  // a tool step, tool_required is null.
  EXPECT_EQ(json::to_compact_string(strategy_recipe_summary(r, dispatch_shape_of(r))),
            R"({"contract_version":"strategy-recipe-v1","dispatch_shape":{"fanout_branches":1,"patch_attempts":2,)"
            R"("required_agreement":1,"required_outcomes":1,"tool_required":null},"entry_node_count":1,)"
            R"("limits":{"max_node_visits":6,"max_parallel_branches":5,"max_patch_operations":4,)"
            R"("max_reason_operations":1,"max_tool_operations":2,"max_verify_operations":3},)"
            R"("operation_kinds":["patch","reason","verify"],"profile_ref":"strategy-profile://plan-execute",)"
            R"("public_note":"Bounded model-facing summary only; Brimsel runtime retains and executes the full )"
            R"(strategy recipe.","strategy":{"module_id":"plan-execute","version":"1.0.0"},"terminal_node_count":1})");
  // An optional tool gives false, which stays distinct from the null of a recipe that has no tool
  // at all.
  EXPECT_EQ(*strategy_recipe_summary(recipe("t", {tool_op(false)}), dispatch_shape_of(recipe("t", {tool_op(false)})))
                 .find("dispatch_shape")
                 ->find("tool_required"),
            json::Value(false));
}

// The skipped verdict is not an error: the call still returns an attempt, whose typed status and
// outcome text both say fail.
TEST(RecipeLineage, SkippedByPolicyCountsAsFail) {
  LineageFixture f(testing::kSimpleGraph, VerificationStatus::SkippedByPolicy);
  auto attempt = f.run(recipe("direct", {reason_op()}));
  ASSERT_TRUE(attempt.has_value());
  EXPECT_EQ(attempt->status, LineageStatus::Fail);
  EXPECT_EQ(attempt->outcome.status, "fail");
}

// The simple graph has no tool successor, which is accepted because the recipe's tool is optional.
// The required counterpart is the first refusal case in the next test.
TEST(RecipeLineage, AnOptionalToolWithoutSuccessorRunsAsIfThereWereNone) {
  LineageFixture f;
  auto attempt = f.run(recipe("react", {reason_op(), tool_op(false)}));
  ASSERT_TRUE(attempt.has_value()) << attempt.error().display();
  EXPECT_EQ(f.reason->requests().size(), 1u);
  EXPECT_TRUE(attempt->execution.executed_nodes.empty());
}

TEST(RecipeLineage, RefusesToolStepsTheGraphDoesNotDeclare) {
  struct Case {
    const char* name;
    std::string graph;
    bool required;
    SolveError expected;
  };
  // The first case fails because the tool is required and absent. The second fails although its
  // tool is optional: once the graph declares the tool node, the post-tool reason node must exist
  // too. The third has both nodes but a failure action that is not recognised.
  const Case cases[] = {
      {"required_tool_missing", std::string(testing::kSimpleGraph), true,
       SolveError::node_failed("a", "tool",
                               core::PortError(core::PortErrorKind::Unavailable, "recipe_declared_tool_intent_missing",
                                               "required recipe tool has no blueprint-declared successor"))},
      {"post_tool_missing", tool_graph("continue_to_reason", false), false,
       SolveError::node_failed(
           "a", "reason_node",
           core::PortError(core::PortErrorKind::InvalidInput, "recipe_post_tool_reason_missing",
                           "a tool-backed recipe requires a blueprint-declared post-tool reason node"))},
      {"unknown_action", tool_graph("retry"), true, SolveError::invalid_graph("node.failure_policy.action")},
  };
  for (const Case& c : cases) {
    LineageFixture f(c.graph);
    auto attempt = f.run(recipe("react", {reason_op(), tool_op(c.required)}));
    ASSERT_FALSE(attempt.has_value()) << c.name;
    EXPECT_EQ(attempt.error().display(), c.expected.display()) << c.name;
    // A refused lineage must end before verification, so no candidate from a half-run recipe gets
    // a verdict.
    EXPECT_TRUE(f.verifier->requests().empty()) << c.name;
  }
}

// The recipe's tool is optional, but the graph declares it, so it runs. The lineage then makes two
// reason requests around one tool call.
TEST(RecipeLineage, RunsTheToolAndPostToolStepsUnderLineageIdsAndMergesThem) {
  LineageFixture f(tool_graph());
  auto attempt = f.run(recipe("react", {reason_op(), tool_op(false), verify_op()}));
  ASSERT_TRUE(attempt.has_value()) << attempt.error().display();

  const auto requests = f.reason->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].node_id, "s1:reason:1:portfolio:a");
  // The post-tool step sees the tool's observation.
  EXPECT_TRUE(requests[1].artifacts.contains("observation:sympy_solve:s1"));

  const NodeExecution& e = attempt->execution;
  // Executed nodes keep the graph's own ids, while the tool transaction below carries the lineage
  // suffix. Code that matches graph edges against completions needs the unsuffixed form.
  EXPECT_EQ(e.executed_nodes, (std::vector<ExecutedNode>{{"s1:tool:0", false}, {"s1:reason:1", false}}));
  ASSERT_TRUE(e.tool_transaction.has_value());
  EXPECT_FALSE(e.tool_transaction->committed);  // the fake tool port has no contract: an absorbed failure
  EXPECT_EQ(e.tool_transaction->node_id, "s1:tool:0:portfolio:a");
  // The outputs of all three steps end up in one execution, including the observation left by the
  // absorbed tool failure.
  EXPECT_TRUE(e.outputs.contains("artifact:s1"));
  EXPECT_TRUE(e.outputs.contains("observation:sympy_solve:s1"));
  EXPECT_TRUE(e.outputs.contains("artifact:s1:post"));
  EXPECT_EQ(e.summary, "Scripted public step.");
  EXPECT_TRUE(std::is_sorted(e.evidence_refs.begin(), e.evidence_refs.end()));
  // "artifact:s1" sorts before "artifact:s1:post": the reason step's
  // candidate is the typed one.
  EXPECT_EQ(attempt->candidate, json::Value(42));
}

}  // namespace
}  // namespace pellrun::orchestrator
