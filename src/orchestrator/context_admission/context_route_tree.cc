/*
 * Builds and checks a tree of route nodes, then follows a list of decisions down it to one context
 * mode. The walk validates the tree first and relies on that: each step looks up the id the
 * previous decision selected, until a decision stops at a node with a target mode. The
 * low-confidence rule then has the last word on the mode, using the confidence of the assessment
 * and not that of the decisions. The JSON helpers at the end render single nodes without
 * validating the tree. No state is kept between calls.
 */
#include "orchestrator/context_admission/context_route_tree.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "json/record.h"

namespace pellrun::orchestrator {

namespace {

using Kind = ContextAdmissionError::Kind;
using contracts::RouteContinuation;

ContextAdmissionError tree_error(std::string message) {
  return ContextAdmissionError{Kind::InvalidRouteTree, std::move(message), {}};
}
ContextAdmissionError decision_error(std::string message) {
  return ContextAdmissionError{Kind::InvalidRouteDecision, std::move(message), {}};
}

bool confidence_in_unit_interval(double confidence) noexcept {
  return confidence >= 0.0 && confidence <= 1.0;  // false for NaN
}

// Writes the same id as map key and as node_id, so the two cannot drift apart; the walk looks
// nodes up by key, while messages and public records show node_id. Adding an id twice replaces the
// earlier node.
void add_node(ContextRouteTreeV1& tree, std::string_view id, ContextRouteCriterion criterion,
              std::vector<std::string> children, std::optional<ContextMode> target_mode) {
  tree.nodes.insert_or_assign(std::string(id), ContextRouteTreeNode{
                                                   .node_id = std::string(id),
                                                   .criterion = criterion,
                                                   .children = std::move(children),
                                                   .target_mode = target_mode,
                                               });
}

// Depth-first check of one path; the recursion is at most kMaxRouteTreeDepth
// frames deep.
std::expected<void, ContextAdmissionError> check_route_node(const ContextRouteTreeV1& tree, const std::string& id,
                                                            std::size_t depth, std::set<std::string>& path) {
  // The root has depth 0, so a node at depth 6 passes and one at depth 7 fails. This test runs
  // before the cycle test: a node that lists itself is reported as a cycle, but a loop through
  // more than seven nodes is reported as too deep.
  if (depth >= kMaxRouteTreeDepth) return std::unexpected(tree_error("route tree exceeds maximum depth"));
  if (!path.insert(id).second) return std::unexpected(tree_error("route tree contains a cycle"));
  const auto found = tree.nodes.find(id);
  if (found == tree.nodes.end()) return std::unexpected(tree_error("missing node " + id));
  const ContextRouteTreeNode& node = found->second;
  if (auto scanned = reasoning::scan_forbidden_route_markers("node_id", node.node_id); !scanned) {
    return std::unexpected(tree_error(std::move(scanned).error()));
  }
  // A node with both children and a target mode passes, and the walk may then either stop there or
  // continue below it.
  if (node.children.empty() && !node.target_mode) {
    return std::unexpected(tree_error("leaf route node must declare target_mode"));
  }
  for (const std::string& child : node.children) {
    if (auto scanned = reasoning::scan_forbidden_route_markers("child", child); !scanned) {
      return std::unexpected(tree_error(std::move(scanned).error()));
    }
    if (auto checked = check_route_node(tree, child, depth + 1, path); !checked) return checked;
  }
  // The set holds just the ids between the root and the current node. Without this erase, a node
  // shared by two parents would be reported as a cycle on the second visit. Failures skip it,
  // which does no harm because the whole check ends there.
  path.erase(id);
  return {};
}

// The decision's texts may carry no route marker.
std::expected<void, ContextAdmissionError> scan_decision_texts(const ContextRouteDecisionV1& decision) {
  if (auto scanned = reasoning::scan_forbidden_route_markers("public_reason", decision.public_reason); !scanned) {
    return std::unexpected(decision_error(std::move(scanned).error()));
  }
  for (const std::string& ref : decision.required_evidence_refs) {
    if (auto scanned = reasoning::scan_forbidden_route_markers("required_evidence_refs", ref); !scanned) {
      return std::unexpected(decision_error(std::move(scanned).error()));
    }
  }
  return {};
}

}  // namespace

ContextRouteTreeV1 default_context_route_tree() {
  using C = ContextRouteCriterion;
  using M = ContextMode;
  ContextRouteTreeV1 tree;
  tree.schema_version = std::string(kContextRouteTreeVersion);
  tree.root_node = "blueprint_integrity";
  // Children are named before their nodes are added; add_node does not check links, so a
  // misspelled id would surface only in validate_context_route_tree. The longest path runs through
  // dependency_depth, tool_obligation_density and verifier_checkpoint_need to a leaf at depth 4.
  add_node(tree, "blueprint_integrity", C::BlueprintIntegrity, {"dependency_depth", "short_path"}, std::nullopt);
  add_node(tree, "dependency_depth", C::DependencyDepth,
           {"tool_obligation_density", "proof_context_path", "search_branch_path"}, std::nullopt);
  add_node(tree, "tool_obligation_density", C::ToolObligationDensity,
           {"tool_precise_path", "verifier_checkpoint_need"}, std::nullopt);
  add_node(tree, "verifier_checkpoint_need", C::VerifierCheckpointNeed,
           {"compressed_history_path", "verified_memory_path"}, std::nullopt);
  add_node(tree, "short_path", C::ContextMode, {}, M::ShortPath);
  add_node(tree, "tool_precise_path", C::ContextMode, {}, M::ToolPrecisePath);
  add_node(tree, "proof_context_path", C::ProofVsComputationMix, {}, M::ProofContextPath);
  add_node(tree, "search_branch_path", C::ContextMode, {}, M::SearchBranchPath);
  add_node(tree, "compressed_history_path", C::ContextMode, {}, M::CompressedHistoryPath);
  add_node(tree, "verified_memory_path", C::ContextMode, {}, M::VerifiedMemoryPath);
  return tree;
}

// Only nodes reachable from the root are checked; an entry that no path leads to goes unnoticed.
std::expected<void, ContextAdmissionError> validate_context_route_tree(const ContextRouteTreeV1& tree) {
  if (tree.schema_version != kContextRouteTreeVersion) return std::unexpected(tree_error("unsupported schema_version"));
  if (!tree.nodes.contains(tree.root_node)) return std::unexpected(tree_error("root_node is missing"));
  std::set<std::string> path;
  return check_route_node(tree, tree.root_node, 0, path);
}

ContextMode bounded_fallback_mode(ContextMode fallback) noexcept {
  if (fallback == ContextMode::ProofContextPath || fallback == ContextMode::CompressedHistoryPath) return fallback;
  return ContextMode::CompressedHistoryPath;
}

// The negated comparison makes NaN keep the mode. With fallback ProofContextPath, ToolPrecisePath
// stays at confidence 0.45 but becomes ProofContextPath at 0.44. The two bounded modes tested here
// must match those in bounded_fallback_mode, so that a replacement is itself never replaced.
ContextMode low_confidence_mode(ContextMode mode, double confidence, ContextMode fallback) noexcept {
  const bool bounded = mode == ContextMode::CompressedHistoryPath || mode == ContextMode::ProofContextPath;
  if (bounded || !(confidence < kLowConfidenceThreshold)) return mode;
  return bounded_fallback_mode(fallback);
}

// Rounding can hide which side of the threshold a value was on: 0.449 prints as 0.45 yet counts as
// low confidence.
std::string context_mode_public_summary(ContextMode mode, double confidence) {
  return fmt::format("context mode {} selected from public blueprint structure with confidence {:.2f}",
                     reasoning::context_mode_display_name(mode), confidence);
}

std::expected<ContextAdmissionArtifactV1, ContextAdmissionError> walk_context_route_tree(
    const ContextNeedAssessmentV1& assessment, const ContextRouteTreeV1& tree,
    std::span<const ContextRouteDecisionV1> decisions, ContextMode fallback) {
  if (auto valid = validate_context_route_tree(tree); !valid) return std::unexpected(std::move(valid).error());
  if (decisions.empty()) return std::unexpected(decision_error("at least one route decision is required"));

  // The id the next decision must name: first the root, then the child selected by the decision
  // before.
  std::string expected = tree.root_node;
  std::vector<std::string> decision_path;
  std::optional<ContextMode> chosen;
  for (std::size_t i = 0; i < decisions.size() && !chosen; ++i) {
    const ContextRouteDecisionV1& decision = decisions[i];
    if (auto scanned = scan_decision_texts(decision); !scanned) return std::unexpected(std::move(scanned).error());
    if (decision.node_id != expected) {
      return std::unexpected(decision_error(
          fmt::format("decision node {} does not match expected node {}", decision.node_id, expected)));
    }
    // The decision's confidence is only range-checked; it has no influence on the selected mode.
    if (!confidence_in_unit_interval(decision.confidence)) {
      return std::unexpected(decision_error("confidence must be in [0, 1]"));
    }
    const auto found = tree.nodes.find(expected);
    if (found == tree.nodes.end()) return std::unexpected(decision_error("unknown route node " + expected));
    const ContextRouteTreeNode& node = found->second;
    // Recorded before the branch below, so the path also includes the node where the walk stops.
    decision_path.push_back(decision.node_id);

    if (decision.stop_or_continue == RouteContinuation::Continue) {
      if (!decision.selected_child) return std::unexpected(decision_error("continue decision requires selected_child"));
      const std::string& child = *decision.selected_child;
      if (std::find(node.children.begin(), node.children.end(), child) == node.children.end()) {
        return std::unexpected(
            decision_error(fmt::format("selected child {} is not allowed from node {}", child, node.node_id)));
      }
      expected = child;
      // A continue needs a following decision, even when the selected child is a leaf: selecting
      // short_path from the root must be followed by a stop decision for short_path. This return
      // also guarantees that chosen is set once the loop ends.
      if (i + 1 == decisions.size()) return std::unexpected(decision_error("decision path did not stop at a target mode"));
      continue;
    }
    // Any value other than Continue counts as a stop, which is valid only on a node with a target
    // mode.
    if (!node.target_mode) return std::unexpected(decision_error("decision path did not stop at a target mode"));
    chosen = *node.target_mode;
  }
  // The loop leaves only through a stop (a trailing continue returned above).

  const ContextMode selected = low_confidence_mode(*chosen, assessment.confidence, fallback);
  // Mode, enabled flag and summary describe the mode after the low-confidence rule, while
  // decision_path still ends at the node the decisions chose. A path ending in short_path with
  // confidence 0.30 and fallback ProofContextPath yields ProofContextPath with the fallback flag
  // set. Comparing the modes is enough for the flag, because the rule replaces only unbounded
  // modes and always with a bounded one.
  return ContextAdmissionArtifactV1{
      .schema_version = std::string(kContextRouteTreeVersion),
      .selected_context_mode = selected,
      .context_engineering_enabled = reasoning::is_heavy_context_mode(selected),
      .decision_path = std::move(decision_path),
      .public_summary = context_mode_public_summary(selected, assessment.confidence),
      .low_confidence_bounded_fallback = selected != *chosen,
  };
}

std::optional<json::Value> route_node_public_json(const ContextRouteTreeV1& tree, std::string_view node_id) {
  const auto found = tree.nodes.find(std::string(node_id));
  if (found == tree.nodes.end()) return std::nullopt;
  const ContextRouteTreeNode& node = found->second;
  json::Object record;
  record.insert_or_assign("node_id", json::Value(node.node_id));
  record.insert_or_assign("criterion", json::Value(json::spelling(node.criterion)));
  // Derived from the target mode, not from missing children, so a node that has both is reported
  // as terminal.
  record.insert_or_assign("is_terminal", json::Value(node.target_mode.has_value()));
  record.insert_or_assign("target_mode",
                          node.target_mode ? json::Value(json::spelling(*node.target_mode)) : json::Value(nullptr));
  return json::Value(std::move(record));
}

// Duplicate ids give duplicate records, and skipped ids shift later ones forward, so positions in
// the result need not match those in child_ids.
json::Value collect_allowed_child_nodes(std::span<const std::string> child_ids, const ContextRouteTreeV1& tree) {
  json::Array children;
  for (const std::string& id : child_ids) {
    if (auto record = route_node_public_json(tree, id)) children.push_back(std::move(*record));
  }
  return json::Value(std::move(children));
}

}  // namespace pellrun::orchestrator
