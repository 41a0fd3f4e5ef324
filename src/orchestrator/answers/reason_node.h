// The reason node: the one place where a language model authors public
// content while a graph runs. One call turns one node request into one
// prompt, calls the model once, reads the reply strictly, repairs a
// malformed reply of a plain reason node at most once with a second model
// call (the graph executor charges the node one model call for both),
// completes a missing candidate from deterministic sources and returns the
// public output with a non-empty public summary.
//
// A plain reason node (kind "reason", no "tool_arguments:" slot) of a
// problem with n >= 2 blanks is asked for a bare JSON array of n values; a
// reply that is exactly such an array (projectable, no private member or
// marker) becomes {"candidate": array} without a repair turn.
//
// The operation keeps no state; everything arrives in the request and the
// context. Errors are PortErrors whose codes name the cause
// ("reason_node_cancelled", "invalid_reason_node_kind",
// "validated_json_decode_failed", "reason_prompt_encode_failed",
// "reason_model_failed", "reason_response_*", "json_encode_failed").
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "json/value.h"
#include "orchestrator/run/model_port.h"
#include "orchestrator/run/reason_port.h"

namespace pellrun::orchestrator {

// The schema the model port screens a reason node's reply against.
inline constexpr std::string_view kReasonNodeResponseSchemaId = "reason-node-public-result-v1";

// The instruction of the prompt: the multi-blank one for a plain reason
// node with at least two blanks, else the tool-argument one when a slot
// begins with "tool_arguments:", else the reason one; the last two end with
// the terminal-synthesis sentence for kind "synthesize".
std::string reason_node_instruction(std::string_view kind, std::span<const std::string> output_slots,
                                    std::size_t blank_count);

// "INSTRUCTION: {instruction}\nREQUIRED_OUTPUT_SCHEMA: ...\nPUBLIC_INPUT_JSON:
// {input}", the input being the compact JSON object {artifacts, input_refs,
// kind, node_id, output_slots, problem} with the decoded artifacts.
// Internal "reason_prompt_encode_failed" when a text of the input is not
// valid UTF-8.
std::expected<std::string, core::PortError> reason_node_prompt(const ReasonNodeRequest& request,
                                                               const json::Object& artifacts);

// Runs one node through `model` (see above). The deadline is left to the
// model port; only cancellation is checked before any work.
std::expected<ReasonNodeOutput, core::PortError> reason_node(ModelPort& model, const core::OperationContext& context,
                                                             ReasonNodeRequest request);

// The runtime's ReasonPort: reason_node over one shared model port, held
// for the life of the runtime. Safe to call from several threads at once
// when the model port is.
class ModelReasonPort final : public ReasonPort {
 public:
  // `model` must not be null.
  explicit ModelReasonPort(std::shared_ptr<ModelPort> model) noexcept;

  std::expected<ReasonNodeOutput, core::PortError> run(const core::OperationContext& context,
                                                       ReasonNodeRequest request) override;

 private:
  std::shared_ptr<ModelPort> model_;
};

// A ModelReasonPort over `model` (not null), as the runtime's ports take it.
std::shared_ptr<ReasonPort> make_reason_port(std::shared_ptr<ModelPort> model);

}  // namespace pellrun::orchestrator
