/*
 * Answers tool requests without running any tool: each method first asks the operation context
 * whether it is still active, and contract and execute then end in the same Unavailable error.
 */
#include "orchestrator/tools/unavailable_tool_port.h"

#include <utility>

#include "orchestrator/tools/bounded_tool_json.h"

namespace pellrun::orchestrator {
namespace {

std::unexpected<core::PortError> unavailable(std::string_view capability) {
  return std::unexpected(core::PortError(core::PortErrorKind::Unavailable, "embedded_tool_unavailable", capability));
}

}  // namespace

std::expected<std::vector<std::string>, core::PortError> UnavailableToolPort::capabilities(
    const core::OperationContext& context) {
  // The context's error takes precedence, so a run that is no longer active reports that and not
  // an empty list.
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  return std::vector<std::string>{};
}

std::expected<RuntimeToolContract, core::PortError> UnavailableToolPort::contract(
    const core::OperationContext& context, std::string_view capability) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  return unavailable(capability);
}

std::expected<ToolObservation, core::PortError> UnavailableToolPort::execute(const core::OperationContext& context,
                                                                             ToolExecutionRequest request) {
  if (auto active = context.check_active(); !active) return std::unexpected(std::move(active.error()));
  // The decoded arguments are discarded; only a decoding failure matters, and it is returned ahead
  // of the Unavailable error.
  if (auto arguments = decode_bounded_tool_arguments(request.arguments); !arguments) {
    return std::unexpected(std::move(arguments.error()));
  }
  return unavailable(request.contract.capability);
}

std::expected<void, core::PortError> UnavailableToolPort::audit(const core::OperationContext& context,
                                                                const ToolCallRecord&) {
  // An active context yields success, so auditing a call does not itself fail for want of a tool.
  return context.check_active();
}

}  // namespace pellrun::orchestrator
