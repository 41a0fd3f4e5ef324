/*
 * Describes the feedback patch as a closed JSON record and writes it out as compact text.
 * encode_feedback_patch wraps the very text that feedback_patch_text produces, so the two forms
 * cannot drift apart.
 */
#include "contracts/feedback_patch.h"

namespace pellrun::contracts {

// The row order here is the member order of the written text. Moving a row changes the bytes a
// node keeps, even though the data is the same.
const json::RecordDesc& StrategyFeedbackPatch::json_record() {
  using R = StrategyFeedbackPatch;
  const json::RecordDesc& desc = json::made_once([&] {
    return json::record<R>("StrategyFeedbackPatch", json::Closed, {
        json::field<&R::schema_version>("schema_version"),
        json::field<&R::patch_id>("patch_id"),
        json::field<&R::target_node_id>("target_node_id"),
        json::field<&R::base_revision>("base_revision"),
        json::field<&R::revision>("revision"),
        json::field<&R::feedback_status>("feedback_status"),
        json::field<&R::feedback_source>("feedback_source"),
        json::field<&R::operation>("operation"),
        json::field<&R::public_summary>("public_summary"),
        json::field<&R::evidence_refs>("evidence_refs"),
        json::field<&R::candidate_hash>("candidate_hash"),
    });
  });
  return desc;
}

std::string feedback_patch_text(const StrategyFeedbackPatch& patch) { return json::to_text(patch); }

std::expected<core::ValidatedJson, core::PortError> encode_feedback_patch(const StrategyFeedbackPatch& patch) {
  return core::encode_json_text(feedback_patch_text(patch));
}

}  // namespace pellrun::contracts
