/*
 * Defines the JSON tables for the context admission records, from the blueprint summary through
 * the assessment, route tree and route decisions to the final outcome. The tables for the
 * assessment and the route decision serve two directions, reading model replies and writing the
 * records back as values, so a change to either alters which replies are accepted as well as what
 * is written. A list of decisions is written in one call by route_decisions_to_value.
 */
#include "contracts/context_admission.h"

#include "json/record.h"

namespace pellrun::contracts {

const json::RecordDesc& BlueprintContextSummary::json_record() {
  using R = BlueprintContextSummary;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("BlueprintContextSummary", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::step_count>("step_count"),
        json::field<&R::max_dependency_depth>("max_dependency_depth"),
        json::field<&R::tool_intent_count>("tool_intent_count"),
        json::field<&R::required_tool_intent_count>("required_tool_intent_count"),
        json::field<&R::verifier_obligation_count>("verifier_obligation_count"),
        json::field<&R::terminal_step_count>("terminal_step_count"),
        json::field<&R::math_domain>("math_domain"),
    });
  });
  return desc;
}

const json::RecordDesc& ContextNeedAssessmentV1::json_record() {
  using R = ContextNeedAssessmentV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // Marking evidence_refs optional affects reading: a reply without it gives an empty list,
    // whereas a reply that lacks, say, confidence is not accepted. Once read, a left-out list and
    // an empty one are the same, so both are written back alike.
    return json::record<R>("ContextNeedAssessmentV1", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::reasoning_horizon>("reasoning_horizon"),
        json::field<&R::estimated_dependency_depth>("estimated_dependency_depth"),
        json::field<&R::branching_risk>("branching_risk"),
        json::field<&R::obligation_density>("obligation_density"),
        json::field<&R::tool_dependency_risk>("tool_dependency_risk"),
        json::field<&R::verifier_risk>("verifier_risk"),
        json::field<&R::recommended_context_mode>("recommended_context_mode"),
        json::field<&R::confidence>("confidence"),
        json::field<&R::public_rationale_summary>("public_rationale_summary"),
        json::field<&R::evidence_refs>("evidence_refs").optional(),
    });
  });
  return desc;
}

const json::RecordDesc& ContextRouteDecisionV1::json_record() {
  using R = ContextRouteDecisionV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // The two markers differ. With null_when_absent, selected_child is written as null when there
    // is no child, yet a reply still has to contain the member; with optional,
    // required_evidence_refs may be missing from a reply altogether.
    return json::record<R>("ContextRouteDecisionV1", json::Closed, {
        json::field<&R::node_id>("node_id"),
        json::field<&R::selected_child>("selected_child").null_when_absent(),
        json::field<&R::confidence>("confidence"),
        json::field<&R::public_reason>("public_reason"),
        json::field<&R::required_evidence_refs>("required_evidence_refs").optional(),
        json::field<&R::stop_or_continue>("stop_or_continue"),
    });
  });
  return desc;
}

const json::RecordDesc& ContextRouteTreeNode::json_record() {
  using R = ContextRouteTreeNode;
  const json::RecordDesc& desc = json::made_once([&] {
    // The children are identifiers, not nested nodes, so this table does not recurse and the tree
    // stays flat: a child is found by looking its identifier up in the nodes map of
    // ContextRouteTreeV1.
    return json::record<R>("ContextRouteTreeNode", json::Closed, {
        json::field<&R::node_id>("node_id"),
        json::field<&R::criterion>("criterion"),
        json::field<&R::children>("children"),
        json::field<&R::target_mode>("target_mode").null_when_absent(),
    });
  });
  return desc;
}

const json::RecordDesc& ContextRouteTreeV1::json_record() {
  using R = ContextRouteTreeV1;
  const json::RecordDesc& desc = json::made_once([&] {
    // Each node's identifier appears twice, as the map key and as node_id inside the node. Nothing
    // in this table compares the two or checks that root_node and the children name existing
    // entries, so code that builds or edits a tree must keep them in step.
    return json::record<R>("ContextRouteTreeV1", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::root_node>("root_node"),
        json::field<&R::nodes, json::MapOf<json::Codec<ContextRouteTreeNode>>>("nodes"),
    });
  });
  return desc;
}

const json::RecordDesc& ContextAdmissionArtifactV1::json_record() {
  using R = ContextAdmissionArtifactV1;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("ContextAdmissionArtifactV1", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::selected_context_mode>("selected_context_mode"),
        json::field<&R::context_engineering_enabled>("context_engineering_enabled"),
        json::field<&R::decision_path>("decision_path"),
        json::field<&R::public_summary>("public_summary"),
        json::field<&R::low_confidence_bounded_fallback>("low_confidence_bounded_fallback"),
    });
  });
  return desc;
}

// Each element is written through ContextRouteDecisionV1's table, so a decision without a child
// keeps its selected_child member as null. With no decisions taken yet, the result is an empty
// array, not null.
json::Value route_decisions_to_value(const std::vector<ContextRouteDecisionV1>& decisions) {
  return json::to_value(decisions);
}

}  // namespace pellrun::contracts
