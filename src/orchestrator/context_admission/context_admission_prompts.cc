#include "orchestrator/context_admission/context_admission_prompts.h"

#include <utility>

#include "json/record.h"
#include "json/writer.h"
#include "orchestrator/context_admission/context_route_tree.h"
#include "orchestrator/run/canonical_json.h"

namespace pellrun::orchestrator {

namespace {

template <class U>
constexpr U remaining(U limit, U used) noexcept {
  return used >= limit ? U{0} : static_cast<U>(limit - used);
}

}  // namespace

json::Value capability_catalog_digest(std::span<const std::string> graph_capabilities) {
  json::Array names;
  names.reserve(graph_capabilities.size());
  for (const std::string& name : graph_capabilities) names.emplace_back(name);
  return json::Value(json::Object{
      {"capability_count", json::Value(static_cast<std::uint64_t>(graph_capabilities.size()))},
      {"capabilities_sha256", json::Value(canonical_json_sha256(json::Value(std::move(names))))},
  });
}

json::Value request_budget_headroom(const contracts::RequestBudgetLimits& limits,
                                    const contracts::RequestBudgetUsage& usage, bool with_wall_time_and_cost) {
  json::Object headroom{
      {"remaining_model_calls", json::Value(remaining(limits.max_model_calls, usage.model_calls))},
      {"remaining_tokens", json::Value(remaining(limits.max_tokens, usage.tokens))},
      {"remaining_tool_calls", json::Value(remaining(limits.max_tool_calls, usage.tool_calls))},
      {"remaining_verifier_calls", json::Value(remaining(limits.max_verifier_calls, usage.verifier_calls))},
      {"remaining_nodes", json::Value(remaining(limits.max_nodes, usage.nodes))},
  };
  if (with_wall_time_and_cost) {
    headroom.insert_or_assign("remaining_wall_time_ms",
                              json::Value(remaining(limits.max_wall_time_ms, usage.wall_time_ms)));
    headroom.insert_or_assign("remaining_local_cost_micro_usd",
                              json::Value(remaining(limits.max_cost_micro_usd, usage.cost_micro_usd)));
  }
  return json::Value(std::move(headroom));
}

std::string_view fallback_mode_display_name(ContextFallbackMode mode) noexcept {
  return mode == ContextFallbackMode::ProofContextPath ? "ProofContextPath" : "CompressedHistoryPath";
}

std::string context_assessment_prompt(const contracts::BlueprintContextSummary& summary,
                                      std::span<const std::string> graph_capabilities,
                                      const contracts::RequestBudgetLimits& limits,
                                      const contracts::RequestBudgetUsage& usage,
                                      const ContextAdmissionRoute& settings) {
  const json::Value prompt(json::Object{
      {"schema_version", json::Value(kContextAssessmentPromptVersion)},
      {"instruction", json::Value(kContextAssessmentInstruction)},
      {"blueprint_context_summary", json::to_value(summary)},
      {"capability_catalog_digest", capability_catalog_digest(graph_capabilities)},
      {"request_budget_headroom", request_budget_headroom(limits, usage, true)},
      {"route_tree_policy",
       json::Value(json::Object{
           {"max_route_decisions", json::Value(settings.max_route_decisions)},
           {"low_confidence_fallback_mode", json::Value(fallback_mode_display_name(settings.low_confidence_fallback_mode))},
       })},
      {"required_output_schema", json::Value(reasoning::kContextNeedAssessmentVersion)},
  });
  return json::to_compact_string(prompt);
}

std::string route_decision_prompt(const RouteDecisionPromptInput& input) {
  json::Array decisions;
  decisions.reserve(input.decisions_so_far.size());
  for (const contracts::ContextRouteDecisionV1& decision : input.decisions_so_far) {
    decisions.push_back(json::to_value(decision));
  }
  const json::Value prompt(json::Object{
      {"schema_version", json::Value(kRouteDecisionPromptVersion)},
      {"instruction", json::Value(kRouteDecisionInstruction)},
      {"assessment", json::to_value(input.assessment)},
      {"blueprint_context_summary", json::to_value(input.summary)},
      {"route_tree_hash", json::Value(input.route_tree_hash)},
      {"current_node", json::to_value(input.current_node)},
      {"allowed_child_nodes", collect_allowed_child_nodes(input.current_node.children, input.tree)},
      {"decision_path_so_far", json::Value(std::move(decisions))},
      {"request_budget_headroom", request_budget_headroom(input.limits, input.usage, false)},
      {"required_output_schema", json::Value(kRouteDecisionOutputSchema)},
  });
  return json::to_compact_string(prompt);
}

}  // namespace pellrun::orchestrator
