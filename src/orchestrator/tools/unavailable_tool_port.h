// UnavailableToolPort: the ToolPort of a run without a tool callback. It
// offers no capabilities and answers every contract request and execution
// with Unavailable "embedded_tool_unavailable" (message: the capability), but
// it still honours the operation context and the argument limits first, so a
// graph that tries a tool fails in the same orderly way as with a real port.
//
// Stateless: no lock, safe from any thread; shared like any port
// (std::make_shared<UnavailableToolPort>()).
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/tool_port.h"

namespace pellrun::orchestrator {

class UnavailableToolPort final : public ToolPort {
 public:
  UnavailableToolPort() = default;

  // The context's error, else the empty list.
  std::expected<std::vector<std::string>, core::PortError> capabilities(const core::OperationContext& context) override;
  // The context's error, else Unavailable "embedded_tool_unavailable".
  std::expected<RuntimeToolContract, core::PortError> contract(const core::OperationContext& context,
                                                               std::string_view capability) override;
  // The context's error; then the argument limits (Rejected
  // embedded_tool_input_too_large, _too_complex or _string_too_large, or
  // Internal validated_json_decode_failed); else Unavailable
  // "embedded_tool_unavailable" with the request contract's capability.
  std::expected<ToolObservation, core::PortError> execute(const core::OperationContext& context,
                                                          ToolExecutionRequest request) override;
  // The context's check; nothing is recorded.
  std::expected<void, core::PortError> audit(const core::OperationContext& context,
                                             const ToolCallRecord& record) override;
};

}  // namespace pellrun::orchestrator
