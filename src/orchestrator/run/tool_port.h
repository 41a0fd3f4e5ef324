// ToolPort: the runtime's one road to the project's tools. Four operations
// in this slot order: capabilities, contract, execute, audit. The tool gate
// is its only caller.
//
// Ports are shared (std::shared_ptr) for the life of one solve and must be
// safe to call from several threads of that solve at once.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/operation_context.h"
#include "core/port_error.h"
#include "orchestrator/run/tool_call_records.h"

namespace pellrun::orchestrator {

class ToolPort {
 public:
  ToolPort() = default;
  ToolPort(const ToolPort&) = delete;
  ToolPort& operator=(const ToolPort&) = delete;
  virtual ~ToolPort() = default;

  // The capability names of the run's tools (empty without tools).
  virtual std::expected<std::vector<std::string>, core::PortError> capabilities(
      const core::OperationContext& context) = 0;
  // The published contract of one capability; a PortError for an unknown
  // capability or when the run has no tools.
  virtual std::expected<RuntimeToolContract, core::PortError> contract(const core::OperationContext& context,
                                                                       std::string_view capability) = 0;
  // Runs one call; consumes the request.
  virtual std::expected<ToolObservation, core::PortError> execute(const core::OperationContext& context,
                                                                  ToolExecutionRequest request) = 0;
  // Records one reviewed call; nothing to return.
  virtual std::expected<void, core::PortError> audit(const core::OperationContext& context,
                                                     const ToolCallRecord& record) = 0;
};

}  // namespace pellrun::orchestrator
