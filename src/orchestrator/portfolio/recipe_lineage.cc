/*
 * Runs one lineage of a portfolio node through to a verified outcome, and builds the short recipe
 * summary that its nodes receive as input. The portfolio node is copied under a lineage-specific
 * id and run first; tool and post-tool steps may follow, then verification, then a patch loop if
 * the verdict is a failure. A single NodeExecution is carried through all of this and gathers
 * outputs, evidence and executed nodes. A SolveError from any step ends the lineage, whereas a
 * failed verification is an ordinary result that becomes the status of the returned attempt.
 */
#include "orchestrator/portfolio/recipe_lineage.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/sort_unique.h"
#include "json/helpers.h"
#include "orchestrator/graph/node_executor.h"
#include "orchestrator/graph/node_outputs.h"
#include "orchestrator/portfolio/lineage_verification.h"

namespace pellrun::orchestrator {

namespace {

constexpr std::string_view kRecipePublicNote =
    "Bounded model-facing summary only; Brimsel runtime retains and executes the full strategy recipe.";
constexpr std::string_view kPostToolReasonPhase = "post_tool_candidate";
constexpr std::string_view kToolActionContinue = "continue_to_reason";
constexpr std::string_view kToolActionAbort = "abort";
// Every node of a lineage runs once, as the first attempt of its own id.
constexpr std::uint32_t kLineageNodeAttempt = 1;

// Node "draft" in lineage "b1" becomes "draft:portfolio:b1". Lineages run copies of the same graph
// nodes with the same attempt number, so the suffix is what keeps their ids apart.
std::string projected_id(std::string_view node_id, std::string_view lineage_id) {
  return fmt::format("{}:portfolio:{}", node_id, lineage_id);
}

// A copy of the node object with "node_id" replaced.
json::Object renamed_copy(const GraphNode& node, std::string new_id) {
  // Works on a copy, so the graph shared by the lineages stays unchanged. A node that is not an
  // object yields an object holding only the new id.
  json::Object copy = node.object().is_object() ? node.object().as_object() : json::Object{};
  copy.insert_or_assign("node_id", std::move(new_id));
  return copy;
}

// The portfolio node as the lineage runs it: its own id suffixed with the
// lineage, and the two lineage inputs among its sorted, distinct input refs.
std::expected<GraphNode, SolveError> project_portfolio_node(const GraphNode& node, std::string_view lineage_id) {
  auto node_id = node.node_id();
  if (!node_id) return std::unexpected(std::move(node_id).error());
  auto refs = node.input_refs();
  if (!refs) return std::unexpected(std::move(refs).error());
  std::vector<std::string> inputs(refs->begin(), refs->end());
  inputs.emplace_back(kStrategyRecipeInput);
  inputs.emplace_back(kLineageContextInput);
  // A node that already lists one of the two lineage inputs would otherwise name it twice.
  core::sort_unique(inputs);
  json::Object copy = renamed_copy(node, projected_id(*node_id, lineage_id));
  copy.insert_or_assign("input_refs", json::json_string_array(inputs));
  return GraphNode(json::Value(std::move(copy)));
}

// The "to" texts of the edges leaving `node_id` (edges whose members are
// not texts are skipped).
std::set<std::string, std::less<>> successors_of(const ExecutableGraph& graph, std::string_view node_id) {
  std::set<std::string, std::less<>> successors;
  for (const GraphEdge& edge : graph.edges()) {
    auto from = edge.from();
    std::optional<std::string_view> to = edge.to();
    if (from && to && *from == node_id) successors.emplace(*to);
  }
  return successors;
}

bool node_has_kind(const GraphNode& node, std::string_view kind) {
  auto text = node.kind_text();
  return text && *text == kind;
}

// The first node in graph order that `accept`s and whose id is a successor.
template <class Accept>
const GraphNode* first_successor(const ExecutableGraph& graph, const std::set<std::string, std::less<>>& successors,
                                 Accept accept) {
  for (const GraphNode& node : graph.nodes()) {
    // A node whose id cannot be read is passed over here and not reported as an error.
    auto id = node.node_id();
    if (id && successors.contains(*id) && accept(node)) return &node;
  }
  return nullptr;
}

bool is_post_tool_reason(const GraphNode& node) {
  // Both tests must hold: a reason node with no reason_phase, or with one that is not a string,
  // does not count as the post-tool step.
  if (!node_has_kind(node, "reason")) return false;
  const json::Value* phase = node.object().find("reason_phase");
  return phase != nullptr && phase->is_string() && phase->as_string() == kPostToolReasonPhase;
}

// On a shared name the output replaces the value. The object is taken by value, so the caller's
// lineage values can be reused for the next step.
json::Object with_outputs(json::Object values, const json::Object& outputs) {
  for (const auto& [name, value] : outputs) values.insert_or_assign(name, value);
  return values;
}

std::expected<NodeExecution, SolveError> run_node(const PortfolioRunContext& run, const GraphNode& node,
                                                  const json::Object& values) {
  return execute_graph_node(run.runtime, run.context, run.request, node, values, run.ledger, nullptr,
                            kLineageNodeAttempt);
}

// The tool and post-tool steps, merged into `execution`. Returns the node
// the patch loop revises (the projected post-tool node), or none when the
// recipe's optional tool has no successor to run.
std::expected<std::optional<GraphNode>, SolveError> run_tool_steps(const PortfolioRunContext& run,
                                                                   const DispatchShape& shape,
                                                                   std::string_view lineage_id,
                                                                   const json::Object& lineage_values,
                                                                   NodeExecution& execution) {
  auto portfolio_id = run.node.node_id();
  if (!portfolio_id) return std::unexpected(std::move(portfolio_id).error());
  const GraphNode* tool = first_successor(run.graph, successors_of(run.graph, *portfolio_id),
                                          [](const GraphNode& node) { return node_has_kind(node, "tool"); });
  if (tool == nullptr) {
    // The caller enters only when tool_required is set, which makes this dereference valid. False
    // means that a tool is run if the graph has one, and the empty result leaves `execution`
    // untouched; true makes the absent successor an error.
    if (!*shape.tool_required) return std::optional<GraphNode>{};
    return std::unexpected(SolveError::node_failed(
        lineage_id, component::kTool,
        core::PortError(core::PortErrorKind::Unavailable, "recipe_declared_tool_intent_missing",
                        "required recipe tool has no blueprint-declared successor")));
  }
  auto tool_id = tool->node_id();
  if (!tool_id) return std::unexpected(std::move(tool_id).error());
  auto action = tool->failure_policy_action();
  if (!action) return std::unexpected(std::move(action).error());
  // The action and the post-tool node are both checked before the tool runs, so a graph that
  // cannot finish these steps fails before the tool is started.
  if (*action != kToolActionContinue && *action != kToolActionAbort) {
    return std::unexpected(SolveError::invalid_graph("node.failure_policy.action"));
  }
  const GraphNode* post_tool = first_successor(run.graph, successors_of(run.graph, *tool_id), is_post_tool_reason);
  // This applies to an optional tool as well: once a tool successor is found, a post-tool reason
  // node must follow it.
  if (post_tool == nullptr) {
    return std::unexpected(SolveError::node_failed(
        lineage_id, component::kReasonNode,
        core::PortError(core::PortErrorKind::InvalidInput, "recipe_post_tool_reason_missing",
                        "a tool-backed recipe requires a blueprint-declared post-tool reason node")));
  }
  auto post_tool_id = post_tool->node_id();
  if (!post_tool_id) return std::unexpected(std::move(post_tool_id).error());

  json::Object tool_copy = renamed_copy(*tool, projected_id(*tool_id, lineage_id));
  json::Object policy;
  if (const json::Value* existing = tool_copy.find("failure_policy"); existing && existing->is_object()) {
    policy = existing->as_object();
  }
  // Stores the action that was just checked and keeps the other members of the policy. If the node
  // has no policy object, the copy gets one with the action alone.
  policy.insert_or_assign("action", std::string(*action));
  tool_copy.insert_or_assign("failure_policy", std::move(policy));
  const GraphNode projected_tool(json::Value(std::move(tool_copy)));
  // The tool sees the lineage values overlaid with the first reasoning run's outputs. A tool run
  // that returns with `failed` set does not stop the lineage here; the post-tool node still runs.
  auto tool_run = run_node(run, projected_tool, with_outputs(lineage_values, execution.outputs));
  if (!tool_run) return std::unexpected(std::move(tool_run).error());

  GraphNode projected_post(json::Value(renamed_copy(*post_tool, projected_id(*post_tool_id, lineage_id))));
  // Later layers win: a name present in all three sources reaches the post-tool node with the
  // tool's value, then the first run's, then the lineage value.
  auto post_run =
      run_node(run, projected_post, with_outputs(with_outputs(lineage_values, execution.outputs), tool_run->outputs));
  if (!post_run) return std::unexpected(std::move(post_run).error());

  // Merging starts only after both runs have returned without an error, so an early return leaves
  // `execution` as it was. The tool's outputs go in first, so that the post-tool node's value
  // stands where both wrote the same name.
  for (const auto& [name, value] : tool_run->outputs) execution.outputs.insert_or_assign(name, value);
  for (const auto& [name, value] : post_run->outputs) execution.outputs.insert_or_assign(name, value);
  std::vector<std::string>& evidence = execution.evidence_refs;
  evidence.insert(evidence.end(), tool_run->evidence_refs.begin(), tool_run->evidence_refs.end());
  evidence.insert(evidence.end(), post_run->evidence_refs.begin(), post_run->evidence_refs.end());
  // The two appends can repeat refs and break the order, so the list is sorted and made distinct
  // again.
  core::sort_unique(evidence);
  // Summary and failure flag now describe the post-tool run and replace those of the first one. A
  // failed tool followed by a successful post-tool node leaves `failed` false; the tool's failure
  // is still visible in executed_nodes.
  execution.summary = post_run->summary;
  execution.tool_transaction = std::move(tool_run->tool_transaction);
  execution.failed = post_run->failed;
  // Records the graph's own ids, not the suffixed ones under which the copies ran.
  execution.executed_nodes.push_back(ExecutedNode{std::string(*tool_id), tool_run->failed});
  execution.executed_nodes.push_back(ExecutedNode{std::string(*post_tool_id), post_run->failed});
  for (OutcomeRecord& record : post_run->strategy_candidates) execution.strategy_candidates.push_back(std::move(record));
  for (auto& patch : post_run->applied_patches) execution.applied_patches.push_back(std::move(patch));
  return std::optional<GraphNode>(std::move(projected_post));
}

}  // namespace

json::Value strategy_recipe_summary(const contracts::StrategyRecipe& recipe, const DispatchShape& shape) {
  // The set makes the kinds distinct and sorted, so three nodes of two kinds give two entries,
  // whatever their order in the recipe.
  std::set<std::string_view> kinds;
  for (const contracts::StrategyRecipeNode& node : recipe.nodes) {
    std::visit([&](const auto& op) { kinds.insert(std::decay_t<decltype(op)>::kKind); }, node.operation.value);
  }
  json::Array kind_names;
  for (std::string_view kind : kinds) kind_names.emplace_back(kind);

  const contracts::StrategyRecipeLimits& l = recipe.limits;
  json::Object limits{
      {"max_reason_operations", l.max_reason_operations}, {"max_tool_operations", l.max_tool_operations},
      {"max_verify_operations", l.max_verify_operations}, {"max_patch_operations", l.max_patch_operations},
      {"max_parallel_branches", l.max_parallel_branches}, {"max_node_visits", l.max_node_visits},
  };
  // tool_required keeps three states: null means that no tool steps run, while false and true tell
  // an optional tool from a required one.
  json::Object dispatch{
      {"fanout_branches", shape.fanout_branches},
      {"required_outcomes", shape.required_outcomes},
      {"required_agreement", shape.required_agreement},
      {"patch_attempts", shape.patch_attempts},
      {"tool_required", shape.tool_required ? json::Value(*shape.tool_required) : json::Value(nullptr)},
  };
  // Entry and terminal nodes appear as counts only, and operations only by kind, so the recipe's
  // single nodes are not exposed to the model.
  json::Object summary{
      {"contract_version", recipe.contract_version},
      {"strategy", json::Object{{"module_id", recipe.strategy.module_id}, {"version", recipe.strategy.version}}},
      {"profile_ref", recipe.profile_ref},
      {"operation_kinds", std::move(kind_names)},
      {"entry_node_count", recipe.entry_nodes.size()},
      {"terminal_node_count", recipe.terminal_nodes.size()},
      {"limits", std::move(limits)},
      {"dispatch_shape", std::move(dispatch)},
      {"public_note", kRecipePublicNote},
  };
  return json::Value(std::move(summary));
}

std::expected<LineageAttempt, SolveError> execute_recipe_lineage(const PortfolioRunContext& run,
                                                                 const contracts::StrategyRecipe& recipe,
                                                                 const DispatchShape& shape,
                                                                 SharedPatchBudget& patch_budget,
                                                                 std::uint32_t lineage_index, std::string lineage_id) {
  auto projected = project_portfolio_node(run.node, lineage_id);
  if (!projected) return std::unexpected(std::move(projected).error());

  // A private copy, because the committed outputs are shared by every lineage. The two inputs set
  // below replace any committed value of the same name.
  json::Object lineage_values = run.committed;
  lineage_values.insert_or_assign(std::string(kStrategyRecipeInput), strategy_recipe_summary(recipe, shape));
  lineage_values.insert_or_assign(std::string(kLineageContextInput),
                                  json::Object{{"lineage_id", lineage_id}, {"lineage_index", lineage_index}});

  // Only an error ends the lineage here. A run that returns with `failed` set goes on to the later
  // steps and to verification.
  auto reasoned = run_node(run, *projected, lineage_values);
  if (!reasoned) return std::unexpected(std::move(reasoned).error());
  NodeExecution execution = std::move(*reasoned);

  std::optional<GraphNode> current;
  // Tests whether the optional is set, not its value, so false also enters the tool steps. The
  // result may still be empty, when an optional tool has no successor.
  if (shape.tool_required) {
    auto post_tool = run_tool_steps(run, shape, lineage_id, lineage_values, execution);
    if (!post_tool) return std::unexpected(std::move(post_tool).error());
    current = std::move(*post_tool);
  }
  // The patch loop revises the node that produced the latest candidate: the post-tool copy if it
  // ran, otherwise the projected portfolio node. Both are locals that outlive the loop, so the
  // reference stays valid.
  const GraphNode& current_node = current ? *current : *projected;

  auto decision = verify_lineage_candidate(run.runtime, run.context, run.request, run.ledger, lineage_id, execution);
  if (!decision) return std::unexpected(std::move(decision).error());
  // Only a Fail verdict is worked on. Any other status, or a recipe with 0 patch attempts, keeps
  // the first verdict.
  if (shape.patch_attempts > 0 && decision->status == VerificationStatus::Fail) {
    const PatchLoopRun loop{
        .runtime = run.runtime,
        .parent = run.context,
        .request = run.request,
        .ledger = run.ledger,
        .lineage_id = lineage_id,
        .current_node = current_node,
        .lineage_values = lineage_values,
        .patch_attempts = shape.patch_attempts,
        .budget = patch_budget,
    };
    if (auto patched = run_feedback_patch_loop(loop, execution, *decision); !patched) {
      return std::unexpected(std::move(patched).error());
    }
  }

  // Read after the patch loop, so the verdict that stands in `decision` at that point is the one
  // that counts.
  const LineageStatus status = lineage_status_of(decision->status);
  // Built before the verifier's evidence is merged into `execution`, so those refs are not among
  // what it reads. It is needed for every status, and an error here ends the lineage even after a
  // pass.
  auto candidate = typed_portfolio_candidate(execution);
  if (!candidate) return std::unexpected(std::move(candidate).error());
  merge_verifier_evidence(execution, decision->evidence_refs);

  // The candidate and the evidence refs are copied into the record, because the attempt below also
  // keeps them and moves out the originals. No lineage marks itself as selected.
  OutcomeRecord outcome{
      .branch_id = lineage_id,
      .status = std::string(lineage_status_text(status)),
      .summary = decision->summary,
      .candidate = *candidate,
      .evidence_refs = decision->evidence_refs,
      .selected = false,
  };
  return LineageAttempt{
      .execution = std::move(execution),
      .outcome = std::move(outcome),
      .verifier_evidence_refs = std::move(decision->evidence_refs),
      .candidate = std::move(*candidate),
      .lineage_index = lineage_index,
      .status = status,
  };
}

}  // namespace pellrun::orchestrator
