/*
 * Carries one model request through context checks, the operation's prompt and token limits, a
 * single chat call and the reply screen, returning at the first error.
 */
#include "orchestrator/verification/model_callback_port.h"

#include <cassert>

#include "orchestrator/verification/failure_mapping.h"
#include "orchestrator/verification/model_call_policy.h"

namespace pellrun::orchestrator {

ModelCallbackPort::ModelCallbackPort(std::shared_ptr<OfficialChatClient> client) : client_(std::move(client)) {
  // complete dereferences client_ with no null test of its own, so the pointer has to be set here.
  assert(client_ != nullptr);
}

std::expected<std::string, core::PortError> ModelCallbackPort::complete(const core::OperationContext& context,
                                                                        const ModelRequest& request) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  if (context.cancellation().is_cancelled()) {
    return std::unexpected(
        core::PortError(core::PortErrorKind::Cancelled, "callback_model_cancelled", context.operation_id()));
  }
  // An unlisted operation has a 12000-byte limit, so a longer prompt keeps at most 5967 bytes of
  // head and 5967 of tail around the 66-byte marker.
  const std::string prompt = compact_prompt_for_operation(request.operation, request.prompt);
  const std::uint32_t max_tokens = max_output_tokens_for_operation(request.operation);

  auto reply = client_->chat(prompt, max_tokens, kModelTemperature);
  if (!reply) {
    return std::unexpected(port_error_from_official_client_failure(ModelCallSide::Model, std::move(reply.error())));
  }
  // A reply that comes back after cancellation or the deadline is dropped.
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  // Success does not mean the reply parses: malformed output of a repairable operation such as
  // "reason" passes unless it names a sensitive marker, and the caller repairs it.
  if (auto screened = guard_structured_model_output(request, *reply); !screened) {
    return std::unexpected(std::move(screened.error()));
  }
  return std::move(*reply);
}

}  // namespace pellrun::orchestrator
