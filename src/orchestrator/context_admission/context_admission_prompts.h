// The two prompts of the context admission sidecar and the public figures
// they carry: the capability catalogue digest, the request budget headroom,
// the context-need assessment prompt and the route decision prompt. The
// model sees only these structural figures, never the problem text, the
// blueprint's prose, tool arguments or any answer.
//
// Every prompt is a JSON object written as compact text with members in key
// order. Pure; safe on any thread; writing cannot fail.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/budget.h"
#include "contracts/context_admission.h"
#include "json/value.h"
#include "orchestrator/strategy/execution_strategy.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kContextAssessmentPromptVersion = "context-admission-prompt-v1";
inline constexpr std::string_view kRouteDecisionPromptVersion = "context-route-decision-prompt-v1";
inline constexpr std::string_view kRouteDecisionOutputSchema = "context-route-decision-v1";
inline constexpr std::string_view kContextAssessmentInstruction =
    "Return exactly one public ContextNeedAssessmentV1 JSON object. Use only the supplied blueprint structure "
    "summary, capability digest, verifier-obligation summary and request budget headroom. Do not include private "
    "reasoning, terminal candidates, tool arguments, verifier evidence, raw problem text, dataset labels, benchmark "
    "names, question identifiers, content fingerprints, stored results or any cache signal.";
inline constexpr std::string_view kRouteDecisionInstruction =
    "Return exactly one public ContextRouteDecisionV1 JSON object for the current route node. Choose only a listed "
    "child or stop at a terminal target node. Do not emit terminal answers, tool arguments, verifier evidence, "
    "private reasoning, raw problem text, source labels, stable identifiers, content fingerprints, stored results, "
    "or cache signals.";

// {capability_count, capabilities_sha256}: the number of graph capabilities
// and the canonical hash of their array in the given order.
json::Value capability_catalog_digest(std::span<const std::string> graph_capabilities);

// Each limit minus its committed usage, never below 0: remaining_model_calls,
// remaining_tokens, remaining_tool_calls, remaining_verifier_calls,
// remaining_nodes and, with `with_wall_time_and_cost`,
// remaining_wall_time_ms and remaining_local_cost_micro_usd.
json::Value request_budget_headroom(const contracts::RequestBudgetLimits& limits,
                                    const contracts::RequestBudgetUsage& usage, bool with_wall_time_and_cost);

// "CompressedHistoryPath" or "ProofContextPath".
std::string_view fallback_mode_display_name(ContextFallbackMode mode) noexcept;

// The assessment prompt {schema_version, instruction,
// blueprint_context_summary, capability_catalog_digest,
// request_budget_headroom (seven members), route_tree_policy
// {max_route_decisions, low_confidence_fallback_mode (display name)},
// required_output_schema "context-need-assessment-v1"}, as compact text.
std::string context_assessment_prompt(const contracts::BlueprintContextSummary& summary,
                                      std::span<const std::string> graph_capabilities,
                                      const contracts::RequestBudgetLimits& limits,
                                      const contracts::RequestBudgetUsage& usage, const ContextAdmissionRoute& settings);

// What one route decision prompt shows.
struct RouteDecisionPromptInput {
  const contracts::ContextNeedAssessmentV1& assessment;
  const contracts::BlueprintContextSummary& summary;
  std::string_view route_tree_hash;
  const contracts::ContextRouteTreeNode& current_node;
  const contracts::ContextRouteTreeV1& tree;  // for the allowed children
  std::span<const contracts::ContextRouteDecisionV1> decisions_so_far;
  const contracts::RequestBudgetLimits& limits;
  const contracts::RequestBudgetUsage& usage;  // a fresh snapshot
};

// The route decision prompt {schema_version, instruction, assessment,
// blueprint_context_summary, route_tree_hash, current_node,
// allowed_child_nodes, decision_path_so_far, request_budget_headroom (five
// members), required_output_schema "context-route-decision-v1"}, as compact
// text.
std::string route_decision_prompt(const RouteDecisionPromptInput& input);

}  // namespace pellrun::orchestrator
