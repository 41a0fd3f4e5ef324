// The single repair turn a reason node may spend on a malformed reply: the
// prior reply's public excerpt goes back to the model with the problem and
// the shape asked for, and the answer is read with the plain-text fallback
// on.
//
// Thread safety: as safe as the model port it calls; no state is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/reason_port.h"

namespace pellrun::orchestrator {

inline constexpr std::string_view kReasonRepairOperation = "reason_repair";
inline constexpr std::string_view kReasonRepairInputRejected = "reason_repair_input_rejected";
inline constexpr std::string_view kReasonRepairPromptEncodeFailed = "reason_repair_prompt_encode_failed";
// A prior reply longer than this (bytes, trimmed) is not sent back: a reply
// that long is a derivation, not a malformed answer.
inline constexpr std::size_t kMaxRepairInputBytes = 8192;
// Characters of the prior reply the repair prompt quotes.
inline constexpr std::size_t kRepairExcerptChars = 512;
// The repair turn's own time bound; the parent's deadline still applies
// when it is nearer.
inline constexpr std::uint64_t kReasonRepairTimeoutMs = 60'000;

// The repair prompt's document for a node (members written in key order):
// artifacts {}, constraints, example_shape, node {kind, node_id,
// output_slots}, previous_public_output_excerpt, problem, required_shape,
// task.
json::Value reason_repair_document(std::string_view kind, const ReasonNodeRequest& request, std::string_view excerpt);

// One repair turn: the reply read by parse_reason_response with the
// fallback on. Refused without a model call, with InvalidInput
// "reason_repair_input_rejected", when the trimmed prior reply is empty,
// longer than kMaxRepairInputBytes, not valid UTF-8 or holds a
// private-reasoning marker. A document that cannot be written as UTF-8 JSON
// gives Internal "reason_repair_prompt_encode_failed". The child context
// ("{node_id}:reason-repair", at most kReasonRepairTimeoutMs) and the model
// call return their errors unchanged.
std::expected<json::Value, core::PortError> repair_reason_output(ModelPort& model,
                                                                 const core::OperationContext& context,
                                                                 std::string_view kind,
                                                                 const ReasonNodeRequest& request,
                                                                 std::string_view prior_reply);

}  // namespace pellrun::orchestrator
