// The context route tree: the built-in tree whose inner nodes name a
// criterion to weigh and whose leaves name the ContextMode a solve runs
// under, its validation, and the walk that turns the model's ordered route
// decisions into one ContextAdmissionArtifactV1. The walk checks every
// decision against the tree and applies the low-confidence fallback of the
// assessment.
//
// Pure and synchronous; safe on any thread. Failures are
// ContextAdmissionError values (InvalidRouteTree for the tree,
// InvalidRouteDecision for the decisions); the walk never builds a partial
// outcome.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "contracts/context_admission.h"
#include "json/value.h"
#include "reasoning/analysis/context_admission_readers.h"

namespace pellrun::orchestrator {

using contracts::ContextAdmissionArtifactV1;
using contracts::ContextMode;
using contracts::ContextRouteCriterion;
using contracts::ContextRouteTreeNode;
using contracts::ContextRouteTreeV1;
using reasoning::ContextAdmissionError;
using reasoning::ContextNeedAssessmentV1;
using reasoning::ContextRouteDecisionV1;

// The schema of the tree and of the walk's outcome record.
inline constexpr std::string_view kContextRouteTreeVersion = "context-route-tree-v1";
// Depths 0 to 6 are allowed: a tree has at most seven levels, enough for the
// built-in tree's four steps below the root with room for refinement.
inline constexpr std::size_t kMaxRouteTreeDepth = 7;
// Below this assessment confidence a light or search leaf gives way to the
// bounded fallback mode.
inline constexpr double kLowConfidenceThreshold = 0.45;

// The built-in tree, rooted at "blueprint_integrity"; every node's id equals
// its key.
ContextRouteTreeV1 default_context_route_tree();

// Schema, root, then a depth-first check of every path from the root: depth
// at most 6, no node reaching itself, every child known, no forbidden route
// marker in an id, a target mode on every leaf. A node reached through two
// parents is checked once per path. InvalidRouteTree with the first failure.
std::expected<void, ContextAdmissionError> validate_context_route_tree(const ContextRouteTreeV1& tree);

// The mode that replaces a leaf's mode under low confidence: the fallback
// itself when it is proof_context_path or compressed_history_path, else
// compressed_history_path.
ContextMode bounded_fallback_mode(ContextMode fallback) noexcept;

// The mode after the low-confidence rule: `mode` unchanged when `confidence`
// is at least the threshold (a NaN compares as not below it) or `mode` is
// proof_context_path or compressed_history_path; else the bounded fallback.
ContextMode low_confidence_mode(ContextMode mode, double confidence, ContextMode fallback) noexcept;

// Validates the tree, then consumes the decisions from the root until the
// first stop and builds the outcome record (schema "context-route-tree-v1",
// the chosen mode after the low-confidence rule, context engineering on for
// heavy modes, the consumed node ids, the public summary, the fallback flag).
// Decisions after the stop are not looked at. InvalidRouteTree from the
// tree's validation, otherwise InvalidRouteDecision.
std::expected<ContextAdmissionArtifactV1, ContextAdmissionError> walk_context_route_tree(
    const ContextNeedAssessmentV1& assessment, const ContextRouteTreeV1& tree,
    std::span<const ContextRouteDecisionV1> decisions, ContextMode fallback);

// "context mode {display name} selected from public blueprint structure with
// confidence {confidence, two decimals}".
std::string context_mode_public_summary(ContextMode mode, double confidence);

// The public record of one node, {node_id, criterion, is_terminal,
// target_mode (text or null)}, or nothing for an id that is not in the tree.
std::optional<json::Value> route_node_public_json(const ContextRouteTreeV1& tree, std::string_view node_id);

// The public records of the given child ids in order; ids that are not in
// the tree are left out.
json::Value collect_allowed_child_nodes(std::span<const std::string> child_ids, const ContextRouteTreeV1& tree);

}  // namespace pellrun::orchestrator
