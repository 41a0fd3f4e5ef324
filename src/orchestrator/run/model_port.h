// ModelPort: the runtime's one road to the language model. One call sends
// one prompt and returns the model's reply text.
//
// Ports are shared (std::shared_ptr) for the life of one solve and must be
// safe to call from several threads of that solve at once (the solving
// thread and portfolio branch and lineage threads).
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "core/operation_context.h"
#include "core/port_error.h"

namespace pellrun::orchestrator {

struct ModelRequest {
  // The model operation name ("blueprint", "reason", "tool_arguments", ...);
  // it selects the port's per-operation prompt and output limits.
  std::string operation;
  std::string prompt;
  // When present the reply is screened as structured output of that schema
  // (e.g. "solution-blueprint.json", "reason-node-public-result-v1").
  std::optional<std::string> response_schema_id;

  friend bool operator==(const ModelRequest&, const ModelRequest&) = default;
};

class ModelPort {
 public:
  ModelPort() = default;
  ModelPort(const ModelPort&) = delete;
  ModelPort& operator=(const ModelPort&) = delete;
  virtual ~ModelPort() = default;

  // The reply text, or a PortError whose kind and code tell the cause. The
  // port checks `context` and applies its own limits; callers check the
  // context again after the call returns.
  virtual std::expected<std::string, core::PortError> complete(const core::OperationContext& context,
                                                               const ModelRequest& request) = 0;
};

}  // namespace pellrun::orchestrator
