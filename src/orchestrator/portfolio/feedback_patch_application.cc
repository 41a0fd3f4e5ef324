/*
 * Checks a feedback patch against the running operation, encodes it and passes it to the port as
 * one more input of the request. The checks and the encoding come before the request is changed,
 * so their failures return without a model call.
 */
#include "orchestrator/portfolio/feedback_patch_application.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/sort_unique.h"
#include "orchestrator/run/run_usage.h"

namespace pellrun::orchestrator {

namespace {

bool patch_contract_holds(const contracts::StrategyFeedbackPatch& patch, const core::OperationContext& context,
                          const ReasonNodeRequest& request) {
  // A base_revision of 0 needs revision 1. The id comparisons tie patch, context and request to
  // the same call, so a patch built for another one is refused.
  return patch.schema_version == contracts::kStrategyFeedbackPatchVersion &&
         patch.operation == contracts::kFeedbackPatchOperationReviseCandidate &&
         patch.revision == saturating_add(patch.base_revision, std::uint32_t{1}) &&
         patch.patch_id == context.operation_id() && request.node_id == patch.patch_id;
}

}  // namespace

std::expected<ReasonNodeOutput, core::PortError> apply_strategy_feedback_patch(ReasonPort& port,
                                                                               const core::OperationContext& context,
                                                                               ReasonNodeRequest request,
                                                                               contracts::StrategyFeedbackPatch patch) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active).error());
  if (!patch_contract_holds(patch, context, request)) {
    return std::unexpected(
        core::PortError(core::PortErrorKind::InvalidInput, kStrategyPatchContractInvalid, patch.patch_id));
  }
  auto text = contracts::encode_feedback_patch(patch);
  if (!text) return std::unexpected(std::move(text).error());

  const std::string name(contracts::kStrategyFeedbackPatchOutput);
  request.artifacts.insert_or_assign(name, std::move(*text));
  std::vector<std::string>& refs = request.input_refs;
  // The artifact key and the input reference must be the same name. Sorting is still needed after
  // this test, since the caller's references may arrive unordered or repeated.
  if (std::find(refs.begin(), refs.end(), name) == refs.end()) refs.push_back(name);
  core::sort_unique(refs);
  return port.run(context, std::move(request));
}

}  // namespace pellrun::orchestrator
