/*
 * Covers three uses of the route tree: validating its shape, walking it with a list of decisions,
 * and turning its nodes into public JSON. A walk starts at the root, and each decision must name
 * the node the walk has reached and either pick one of its children or stop. The leaf where it
 * stops supplies the context mode, which low assessment confidence may replace with a fallback.
 * Failures are compared by kind and exact message, so rewording an error breaks these tests.
 */
#include "orchestrator/context_admission/context_route_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "json/writer.h"

namespace pellrun::orchestrator {
namespace {

using Kind = ContextAdmissionError::Kind;
using contracts::RouteContinuation;

ContextNeedAssessmentV1 assessment(double confidence) {
  ContextNeedAssessmentV1 a;
  a.schema_version = "context-need-assessment-v1";
  a.confidence = confidence;
  a.public_rationale_summary = "structure";
  return a;
}

// Builds a decision that moves from node to child. Its confidence belongs to this one step and is
// separate from the confidence of the assessment.
ContextRouteDecisionV1 go(std::string node, std::string child, double confidence = 0.9) {
  return ContextRouteDecisionV1{std::move(node), std::move(child), confidence, "fits", {}, RouteContinuation::Continue};
}
ContextRouteDecisionV1 stop(std::string node, double confidence = 0.9) {
  return ContextRouteDecisionV1{std::move(node), std::nullopt, confidence, "fits", {}, RouteContinuation::Stop};
}

// A chain n0 -> n1 -> ... of `length` nodes ending in a leaf.
ContextRouteTreeV1 chain(std::size_t length) {
  ContextRouteTreeV1 tree;
  tree.schema_version = "context-route-tree-v1";
  tree.root_node = "n0";
  for (std::size_t i = 0; i < length; ++i) {
    ContextRouteTreeNode node{"n" + std::to_string(i), ContextRouteCriterion::ContextMode, {}, std::nullopt};
    // Every node but the last gets one child. The last gets a target mode instead, because
    // validation rejects a leaf without one; chain(1) is therefore a lone n0 that is also the
    // leaf.
    if (i + 1 < length) {
      node.children.push_back("n" + std::to_string(i + 1));
    } else {
      node.target_mode = ContextMode::ShortPath;
    }
    tree.nodes.insert_or_assign(node.node_id, node);
  }
  return tree;
}

// Takes any result type with this error shape, so it serves both validation and walking. The
// ASSERT returns from this helper alone: it keeps error() from being read on a success, while the
// calling test carries on.
void expect_error(const auto& result, Kind kind, const std::string& message) {
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, kind);
  EXPECT_EQ(result.error().message, message);
}

TEST(ContextRouteTree, BuiltInTreeValidatesAndHasTheDocumentedShape) {
  const ContextRouteTreeV1 tree = default_context_route_tree();
  EXPECT_TRUE(validate_context_route_tree(tree));
  EXPECT_EQ(tree.root_node, "blueprint_integrity");
  EXPECT_EQ(tree.nodes.size(), 10u);
  // Children refer to nodes by map key while the records carry node_id, so the two must agree for
  // a child name to lead to the right record.
  for (const auto& [key, node] : tree.nodes) EXPECT_EQ(key, node.node_id);
  EXPECT_EQ(tree.nodes.at("dependency_depth").children,
            (std::vector<std::string>{"tool_obligation_density", "proof_context_path", "search_branch_path"}));
  EXPECT_EQ(tree.nodes.at("proof_context_path").criterion, ContextRouteCriterion::ProofVsComputationMix);
  EXPECT_EQ(tree.nodes.at("verified_memory_path").target_mode, ContextMode::VerifiedMemoryPath);
  // The document form: nodes keyed by id, absent target modes as null.
  const std::string text = json::to_compact_string(json::to_value(tree));
  EXPECT_NE(text.find(R"("blueprint_integrity":{"children":["dependency_depth","short_path"],)"
                      R"("criterion":"blueprint_integrity","node_id":"blueprint_integrity","target_mode":null})"),
            std::string::npos);
}

// Every case starts from a fresh built-in tree and breaks one thing, so the message can be traced
// to that change.
TEST(ContextRouteTree, ValidationFailures) {
  ContextRouteTreeV1 versioned = default_context_route_tree();
  versioned.schema_version = "context-route-tree-v2";
  expect_error(validate_context_route_tree(versioned), Kind::InvalidRouteTree, "unsupported schema_version");

  ContextRouteTreeV1 rootless = default_context_route_tree();
  rootless.root_node = "elsewhere";
  expect_error(validate_context_route_tree(rootless), Kind::InvalidRouteTree, "root_node is missing");

  ContextRouteTreeV1 dangling = default_context_route_tree();
  dangling.nodes.at("dependency_depth").children.push_back("ghost");
  expect_error(validate_context_route_tree(dangling), Kind::InvalidRouteTree, "missing node ghost");

  ContextRouteTreeV1 bare_leaf = default_context_route_tree();
  // This node has no children, so losing its target mode leaves a walk with nowhere to go and
  // nothing to select.
  bare_leaf.nodes.at("short_path").target_mode.reset();
  expect_error(validate_context_route_tree(bare_leaf), Kind::InvalidRouteTree,
               "leaf route node must declare target_mode");

  ContextRouteTreeV1 marked = default_context_route_tree();
  // Only the child list changes; no node of that name is added. The expected message is
  // nevertheless the one about the marker, not the one about a missing node.
  marked.nodes.at("blueprint_integrity").children.push_back("benchmark_lookup");
  expect_error(validate_context_route_tree(marked), Kind::InvalidRouteTree, "child contains forbidden route marker");

  ContextRouteTreeV1 cyclic = default_context_route_tree();
  // Closes a loop of three: dependency_depth leads to tool_obligation_density, that to
  // verifier_checkpoint_need, and that back to dependency_depth.
  cyclic.nodes.at("verifier_checkpoint_need").children.push_back("dependency_depth");
  expect_error(validate_context_route_tree(cyclic), Kind::InvalidRouteTree, "route tree contains a cycle");
}

TEST(ContextRouteTree, DepthBoundAllowsSevenLevelsAndSharedNodes) {
  // Depth counts nodes, not edges: n0 to n6 is seven levels and passes, while adding n7 fails.
  // Both chains end in a proper leaf, so depth is the only rule at stake.
  EXPECT_TRUE(validate_context_route_tree(chain(7)));
  expect_error(validate_context_route_tree(chain(8)), Kind::InvalidRouteTree, "route tree exceeds maximum depth");

  // A node listed under two parents is no cycle.
  ContextRouteTreeV1 shared = default_context_route_tree();
  // proof_context_path is now reachable both directly from dependency_depth and through
  // tool_obligation_density. Cycle detection must therefore look at the current path, not at
  // whether a node has been seen before.
  shared.nodes.at("tool_obligation_density").children.push_back("proof_context_path");
  EXPECT_TRUE(validate_context_route_tree(shared));
}

TEST(ContextRouteTree, WalkToALightLeaf) {
  const std::vector<ContextRouteDecisionV1> decisions{go("blueprint_integrity", "short_path"), stop("short_path")};
  auto artifact =
      walk_context_route_tree(assessment(0.9), default_context_route_tree(), decisions, ContextMode::ProofContextPath);
  ASSERT_TRUE(artifact) << artifact.error().display();
  EXPECT_EQ(artifact->schema_version, "context-route-tree-v1");
  EXPECT_EQ(artifact->selected_context_mode, ContextMode::ShortPath);
  EXPECT_FALSE(artifact->context_engineering_enabled);
  EXPECT_FALSE(artifact->low_confidence_bounded_fallback);
  // The path records the visited nodes in order, with the leaf where the walk stopped included.
  EXPECT_EQ(artifact->decision_path, (std::vector<std::string>{"blueprint_integrity", "short_path"}));
  EXPECT_EQ(artifact->public_summary,
            "context mode ShortPath selected from public blueprint structure with confidence 0.90");
}

TEST(ContextRouteTree, LowConfidenceBringsInTheBoundedFallback) {
  const ContextRouteTreeV1 tree = default_context_route_tree();
  // Both decisions carry the default confidence of 0.9, yet the fallback applies and the summary
  // below says 0.30. The assessment's confidence drives both, not that of the steps.
  const std::vector<ContextRouteDecisionV1> light{go("blueprint_integrity", "short_path"), stop("short_path")};
  auto replaced = walk_context_route_tree(assessment(0.3), tree, light, ContextMode::ProofContextPath);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->selected_context_mode, ContextMode::ProofContextPath);
  EXPECT_TRUE(replaced->context_engineering_enabled);
  EXPECT_TRUE(replaced->low_confidence_bounded_fallback);
  EXPECT_EQ(replaced->public_summary,
            "context mode ProofContextPath selected from public blueprint structure with confidence 0.30");

  // A fallback outside the two bounded modes gives compressed history.
  auto other = walk_context_route_tree(assessment(0.3), tree, light, ContextMode::SearchBranchPath);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->selected_context_mode, ContextMode::CompressedHistoryPath);

  // At the threshold nothing changes; a bounded leaf is never replaced.
  auto at_threshold = walk_context_route_tree(assessment(0.45), tree, light, ContextMode::ProofContextPath);
  ASSERT_TRUE(at_threshold);
  EXPECT_EQ(at_threshold->selected_context_mode, ContextMode::ShortPath);
  const std::vector<ContextRouteDecisionV1> proof{go("blueprint_integrity", "dependency_depth"),
                                                  go("dependency_depth", "proof_context_path"),
                                                  stop("proof_context_path")};
  // The fallback differs from the leaf on purpose of the check: at confidence 0.1 a wrongly
  // applied replacement would show up as CompressedHistoryPath.
  auto kept = walk_context_route_tree(assessment(0.1), tree, proof, ContextMode::CompressedHistoryPath);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->selected_context_mode, ContextMode::ProofContextPath);
  EXPECT_FALSE(kept->low_confidence_bounded_fallback);
}

// Five decisions lead from the root to the leaf. The sixth names no node of the tree and would
// fail the node match if it were looked at, so the walk has to end at the first stop on a leaf.
TEST(ContextRouteTree, DeepestLeafAndIgnoredTrailingDecisions) {
  const std::vector<ContextRouteDecisionV1> decisions{
      go("blueprint_integrity", "dependency_depth"), go("dependency_depth", "tool_obligation_density"),
      go("tool_obligation_density", "verifier_checkpoint_need"),
      go("verifier_checkpoint_need", "verified_memory_path"), stop("verified_memory_path"),
      stop("anything at all")};
  auto artifact =
      walk_context_route_tree(assessment(0.7), default_context_route_tree(), decisions, ContextMode::ProofContextPath);
  ASSERT_TRUE(artifact);
  EXPECT_EQ(artifact->selected_context_mode, ContextMode::VerifiedMemoryPath);
  EXPECT_EQ(artifact->decision_path.size(), 5u);
}

TEST(ContextRouteTree, DecisionFailures) {
  const ContextRouteTreeV1 tree = default_context_route_tree();
  // NaN compares false with everything, so a test for "below 0 or above 1" would let it through.
  // The range check has to require that the value lies inside the bounds.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<ContextRouteDecisionV1> decisions;
    std::string message;
  };
  // Stopping at the root would by itself fail for want of a target mode. The table expects the
  // marker message instead, so the text is checked before the stop is judged.
  ContextRouteDecisionV1 marked_reason = stop("blueprint_integrity");
  marked_reason.public_reason = "seen in the dataset";
  ContextRouteDecisionV1 marked_ref = go("blueprint_integrity", "short_path");
  // The first reference is acceptable and the second is not, so the check must read past the first
  // entry. The rejected text also has capitals and a space.
  marked_ref.required_evidence_refs = {"ok", "Answer Cache hit"};
  ContextRouteDecisionV1 childless = go("blueprint_integrity", "short_path");
  // The decision still says Continue, which makes the empty child a contradiction rather than a
  // stop.
  childless.selected_child.reset();
  // Some rows differ by one step only. proof_context_path exists in the tree but is a grandchild
  // of the root, so it is refused as a child there. The value 1.0000001 sits on the second
  // decision, which shows that confidence is checked beyond the first step.
  const std::vector<Case> cases{
      {{}, "at least one route decision is required"},
      {{stop("blueprint_integrity")}, "decision path did not stop at a target mode"},
      {{go("blueprint_integrity", "short_path")}, "decision path did not stop at a target mode"},
      {{stop("short_path")}, "decision node short_path does not match expected node blueprint_integrity"},
      {{go("blueprint_integrity", "proof_context_path"), stop("proof_context_path")},
       "selected child proof_context_path is not allowed from node blueprint_integrity"},
      {{childless, stop("short_path")}, "continue decision requires selected_child"},
      {{go("blueprint_integrity", "short_path"), stop("short_path", 1.0000001)}, "confidence must be in [0, 1]"},
      {{go("blueprint_integrity", "short_path", nan), stop("short_path")}, "confidence must be in [0, 1]"},
      {{marked_reason}, "public_reason contains forbidden route marker"},
      {{marked_ref, stop("short_path")}, "required_evidence_refs contains forbidden route marker"},
  };
  for (const Case& c : cases) {
    // Failures inside expect_error are reported at the helper's own lines, so the trace is what
    // tells which row failed.
    SCOPED_TRACE(c.message);
    expect_error(walk_context_route_tree(assessment(0.9), tree, c.decisions, ContextMode::ProofContextPath),
                 Kind::InvalidRouteDecision, c.message);
  }
  // A confidence of exactly 1 passes.
  const std::vector<ContextRouteDecisionV1> certain{go("blueprint_integrity", "short_path", 1.0),
                                                    stop("short_path", 1.0)};
  EXPECT_TRUE(walk_context_route_tree(assessment(0.9), tree, certain, ContextMode::ProofContextPath));
}

TEST(ContextRouteTree, InvalidTreeIsReportedBeforeAnyDecision) {
  ContextRouteTreeV1 tree = default_context_route_tree();
  tree.schema_version = "other";
  // The empty decision list is an error too, of kind InvalidRouteDecision. Getting
  // InvalidRouteTree proves that the tree is validated first.
  expect_error(walk_context_route_tree(assessment(0.9), tree, {}, ContextMode::ProofContextPath),
               Kind::InvalidRouteTree, "unsupported schema_version");
}

TEST(ContextRouteTree, PublicNodeRecords) {
  const ContextRouteTreeV1 tree = default_context_route_tree();
  auto leaf = route_node_public_json(tree, "proof_context_path");
  ASSERT_TRUE(leaf);
  EXPECT_EQ(json::to_compact_string(*leaf),
            R"({"criterion":"proof_vs_computation_mix","is_terminal":true,"node_id":"proof_context_path",)"
            R"("target_mode":"proof_context_path"})");
  // An unknown id gives an empty result here, whereas the collection below drops it and keeps
  // going.
  EXPECT_FALSE(route_node_public_json(tree, "ghost"));
  const std::vector<std::string> children{"dependency_depth", "ghost", "short_path"};
  const json::Value allowed = collect_allowed_child_nodes(children, tree);
  // Three ids go in and two records come out, in the order given, because "ghost" is skipped. The
  // size is asserted before the array is indexed.
  ASSERT_EQ(allowed.as_array().size(), 2u);
  EXPECT_EQ(json::to_compact_string(allowed.as_array()[0]),
            R"({"criterion":"dependency_depth","is_terminal":false,"node_id":"dependency_depth","target_mode":null})");
}

}  // namespace
}  // namespace pellrun::orchestrator
