/*
 * Turns a finished admission record into one JSON object. Typed parts go through their own
 * serializers, while the stored hashes are copied and not recomputed, so they match their values
 * only if the record stays unchanged after assembly.
 */
#include "orchestrator/context_admission/context_admission_record.h"

#include "json/record.h"
#include "orchestrator/run/request_budget_ledger.h"

namespace pellrun::orchestrator {

json::Value ContextAdmissionRecord::to_json() const {
  // The mode is read from route_admission, so it cannot disagree with it. An absent branch becomes
  // null.
  return json::Value(json::Object{
      {"schema_version", json::Value(kContextAdmissionRecordVersion)},
      {"assessment", json::to_value(assessment)},
      {"assessment_hash", json::Value(assessment_hash)},
      {"route_tree", json::to_value(route_tree)},
      {"route_tree_hash", json::Value(route_tree_hash)},
      {"route_decisions", contracts::route_decisions_to_value(route_decisions)},
      {"route_admission", json::to_value(route_admission)},
      {"context_branch", context_branch ? context_branch->to_json() : json::Value(nullptr)},
      {"selected_context_mode", json::Value(json::spelling(selected_context_mode()))},
      {"profile_hash", json::Value(profile_hash)},
      {"budget_usage_after_assessment", request_budget_usage_to_value(budget_usage_after_assessment)},
      {"max_route_decisions", json::Value(max_route_decisions)},
  });
}

}  // namespace pellrun::orchestrator
