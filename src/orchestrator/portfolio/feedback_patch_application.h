// Strategy feedback patch application: the gate between a lineage's
// feedback patch and the reason port. A patch that does not belong to the
// operation being run is refused; an accepted patch is attached to the
// reason request as the public input artifact "strategy_feedback_patch"
// (its compact typed text) and the request runs through the port. The
// model thereby sees the patch exactly as its JSON text, under a fixed
// name, among the node's inputs.
//
// Stateless; safe on any thread (the port guards itself).
#pragma once

#include <expected>

#include "contracts/feedback_patch.h"
#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/reason_port.h"

namespace pellrun::orchestrator {

// The refusal of a patch whose contract does not hold (its message is the
// patch id).
inline constexpr std::string_view kStrategyPatchContractInvalid = "strategy_patch_contract_invalid";

// Runs `request` with `patch` attached. In this order: the context must be
// active (its check's PortError, e.g. "operation_cancelled"); the patch
// must have schema_version "strategy-feedback-patch-v1", operation
// "revise_candidate", revision = base_revision + 1 (saturating at
// 4294967295), and a patch_id equal to the context's operation id and to
// the request's node id, else InvalidInput "strategy_patch_contract_invalid"
// with the patch id as message; the patch's text replaces any artifact of
// that name, "strategy_feedback_patch" joins input_refs (sorted by bytes,
// each once), and the port's result is returned unchanged. The port is not
// called when a check fails. Request and patch are consumed.
std::expected<ReasonNodeOutput, core::PortError> apply_strategy_feedback_patch(ReasonPort& port,
                                                                               const core::OperationContext& context,
                                                                               ReasonNodeRequest request,
                                                                               contracts::StrategyFeedbackPatch patch);

}  // namespace pellrun::orchestrator
